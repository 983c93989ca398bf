// One planned file read within bounds, its commands extracted and judged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/display.h"
#include "corvane/scan.h"
#include "scan/walk.h"

namespace corvane {
namespace {

// Where the commands of a format run: its own folder, or the repository's root (git
// hooks, CI, dev containers, editors and agents start there).
bool runs_in_own_folder(ScanFormat format) {
  switch (format) {
    case ScanFormat::PackageJson:
    case ScanFormat::Envrc:
    case ScanFormat::Shell:
    case ScanFormat::Makefile:
    case ScanFormat::Justfile:
    case ScanFormat::Dockerfile:
      return true;
    default:
      return false;
  }
}

struct Read {
  std::string text;
  std::string skipped;  // why it was not read
};

std::string size_text(std::uint64_t bytes) {
  return grouped(bytes) + " bytes";
}

// The file's bytes, or why it is not read: a symlink out of the tree, not a regular
// file, over the size limit, unreadable, binary or not UTF-8.
Read read_file(const std::string& root, const std::string& relative, std::uint64_t max_bytes) {
  Read read;
  const std::string path = scanning::joined(root, relative);
  const std::optional<std::string> real = scanning::real_path(path);
  if (!real) {
    read.skipped = std::string("cannot be opened: ") + std::strerror(errno);
    return read;
  }
  if (!scanning::inside(root, *real)) {
    read.skipped = "a symlink out of the tree, not followed";
    return read;
  }
  const int fd = ::open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    read.skipped = std::string("cannot be opened: ") + std::strerror(errno);
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    read.skipped = "not a regular file";
  } else if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    read.skipped = size_text(static_cast<std::uint64_t>(info.st_size)) +
                   ", over the size limit of " + size_text(max_bytes);
  } else {
    read.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < read.text.size()) {
      const ssize_t got = ::read(fd, read.text.data() + done, read.text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read.skipped = std::string("cannot be read: ") + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    read.text.resize(done);
  }
  ::close(fd);
  if (read.skipped.empty() && read.text.find('\0') != std::string::npos) {
    read.skipped = "binary (holds NUL bytes)";
  } else if (read.skipped.empty() && !valid_utf8(read.text)) {
    read.skipped = "not valid UTF-8";
  }
  return read;
}

FileScan read_and_judge(const ScanTarget& target, const ScanSettings& settings) {
  FileScan scan;
  scan.path = target.path;
  scan.format = target.format;
  Read read = read_file(settings.root, target.path, settings.max_bytes);
  if (!read.skipped.empty()) {
    scan.skipped = std::move(read.skipped);
    return scan;
  }
  Extraction extraction = extract_commands(target.format, read.text);
  scan.problem = std::move(extraction.problem);
  if (extraction.commands.empty()) return scan;

  ClassifyContext context = settings.context;
  context.project_root = settings.root;
  const std::size_t slash = target.path.rfind('/');
  context.cwd = runs_in_own_folder(target.format) && slash != std::string::npos
                    ? scanning::joined(settings.root, target.path.substr(0, slash))
                    : settings.root;
  // Each distinct command judged once: scripts repeat their lines.
  std::vector<std::string_view> distinct;
  std::vector<std::size_t> verdict_of;
  std::unordered_map<std::string_view, std::size_t> seen;
  for (const ExtractedCommand& command : extraction.commands) {
    const auto [at, added] = seen.try_emplace(command.command, distinct.size());
    if (added) distinct.push_back(command.command);
    verdict_of.push_back(at->second);
  }
  const std::vector<GuardVerdict> verdicts = guard_batch(distinct, &context, settings.policy);
  scan.findings.reserve(extraction.commands.size());
  for (std::size_t i = 0; i < extraction.commands.size(); ++i) {
    scan.findings.push_back({std::move(extraction.commands[i]), verdicts[verdict_of[i]]});
  }
  return scan;
}

}  // namespace

FileScan scan_file(const ScanTarget& target, const ScanSettings& settings) {
  try {
    return read_and_judge(target, settings);
  } catch (...) {
    // Out of memory: reported as not read, so not known to be harmless.
    FileScan scan;
    scan.path = target.path;
    scan.format = target.format;
    scan.skipped = "could not be scanned (out of memory)";
    return scan;
  }
}

}  // namespace corvane
