// Finding and safely reading the custom rule files, and the messages about them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/rule_config.h"
#include "custom_rules.h"
#include "unicode.h"

namespace corvane {
namespace {

constexpr std::string_view kProjectFile = ".corvane.toml";
constexpr std::string_view kUserFile = ".config/corvane/rules.toml";

// A rule file is written by hand and holds a few kilobytes. The project file comes
// from whatever repository the caller works in, so it may be hostile: toml++ needs
// some 40 bytes of memory and 60 ns per byte of input, and the file is read afresh
// on every call. 1 MiB keeps one call under about 50 MB and 100 ms.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";
constexpr std::string_view kNotRegular = "not a regular file";
constexpr std::string_view kTooLarge = "file too large";

// ---------------------------------------------------------------------------
// Text and file system helpers

std::string join_path(std::string_view base, std::string_view name) {
  std::string path;
  path.reserve(base.size() + 1 + name.size());
  path.append(base);
  if (!base.empty() && base.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// "HOME", when it is set and valid UTF-8.
std::optional<std::string_view> home_variable() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return std::nullopt;
  const std::string_view value(home);
  if (!is_valid_utf8(value)) return std::nullopt;
  return value;
}

bool has_nul(const std::string& path) {
  return path.find('\0') != std::string::npos;
}

// Metadata query that follows symbolic links; any failure means "absent".
bool metadata_readable(const std::string& path) {
  struct stat info {};
  return !has_nul(path) && ::stat(path.c_str(), &info) == 0;
}

// strerror_r comes in a GNU flavour (returns the text) and an XSI one (fills buffer).
[[maybe_unused]] const char* strerror_text(const char* text, const char* /*buffer*/) {
  return text;
}
[[maybe_unused]] const char* strerror_text(int status, const char* buffer) {
  return status == 0 ? buffer : "Unknown error";
}

std::string error_text(int errnum) {
  std::array<char, 256> buffer{};
  return strerror_text(strerror_r(errnum, buffer.data(), buffer.size()), buffer.data());
}

// One line on standard error, in a single write so that concurrent lines stay whole.
void report(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

void report_read_failure(std::string_view path, std::string_view error) {
  std::string line = "corvane: failed to read ";
  line.append(path).append(": ").append(error).push_back('\n');
  report(line);
}

void report_parse_failure(std::string_view path) {
  std::string line = "corvane: failed to parse ";
  line.append(path).append(": invalid TOML or rule format\n");
  report(line);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Why a file with these attributes cannot serve as a rule file; empty when it can.
std::string unusable_kind(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return error_text(EISDIR);
  if (!S_ISREG(info.st_mode)) return std::string(kNotRegular);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) return std::string(kTooLarge);
  return {};
}

// Reads at most kMaxFileBytes + 1 bytes, so a file that grows while being read is
// still caught as too large.
std::optional<std::string> read_all(int fd, std::size_t size_hint, std::string& error) {
  std::string text(std::min(size_hint, kMaxFileBytes) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == text.size()) {
      if (length > kMaxFileBytes) {
        error = kTooLarge;
        return std::nullopt;
      }
      text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
    }
    const ssize_t count = ::read(fd, text.data() + length, text.size() - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = error_text(errno);
      return std::nullopt;
    }
    if (count == 0) break;
    length += static_cast<std::size_t>(count);
  }
  text.resize(length);
  return text;
}

// The whole content of a regular file as UTF-8 text. Only regular files are opened
// for reading: a FIFO would block and a device such as /dev/zero never ends. The
// attributes are checked again on the opened descriptor, so a file swapped in between
// cannot slip through.
std::optional<std::string> read_rule_text(const std::string& path, std::string& error) {
  if (has_nul(path)) {
    error = error_text(EINVAL);
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (error = unusable_kind(info); !error.empty()) return std::nullopt;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (::fstat(file.get(), &info) != 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (error = unusable_kind(info); !error.empty()) return std::nullopt;
  auto text = read_all(file.get(), static_cast<std::size_t>(info.st_size), error);
  if (text && !is_valid_utf8(*text)) {
    error = kInvalidUtf8;
    return std::nullopt;
  }
  return text;
}

std::optional<RuleConfig> load_rules(const std::string& path) {
  std::string error;
  const auto text = read_rule_text(path, error);
  if (!text) {
    report_read_failure(path, error);
    return std::nullopt;
  }
  auto config = parse_rules(*text);
  if (!config) report_parse_failure(path);
  return config;
}

// The first candidate whose metadata can be read decides, even when it cannot be
// loaded; the rest are not looked at.
std::optional<RuleConfig> discover_rules(const ClassifyContext* context) {
  if (context != nullptr) {
    for (const auto* base : {&context->project_root, &context->cwd}) {
      if (!base->has_value()) continue;
      const std::string path = join_path(**base, kProjectFile);
      if (metadata_readable(path)) return load_rules(path);
    }
  }
  if (const auto home = home_variable()) {
    const std::string path = join_path(*home, kUserFile);
    if (metadata_readable(path)) return load_rules(path);
  }
  return std::nullopt;
}

}  // namespace

// The public functions never throw: running out of memory means no custom rules.

// The public functions never throw: running out of memory means no custom rules.

std::optional<RuleConfig> RuleConfig::discover(const ClassifyContext* context) {
  try {
    return discover_rules(context);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<RuleConfig> RuleConfig::from_file(const std::string& path) {
  try {
    return load_rules(path);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace corvane
