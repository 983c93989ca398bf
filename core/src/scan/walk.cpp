// The walk over a tree for the files that hold commands: iterative, in name order,
// honouring .gitignore, never following a symlink out of the tree nor into a folder.
// Only files: it runs no program (git would run the repository's own configuration).
#include "scan/walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "corvane/scan.h"
#include "scan/gitignore.h"

namespace corvane {
namespace scanning {

// Lists the files under a root that hold commands, reading no more of them than the start of some
// executables. plan_scan resolves the root and runs a Walker, which loads the hooks path and the
// root's ignore rules first and then takes folders from a stack. A folder's ignore file is read
// before its entries are tested, so the shared rules already cover them. Entries reach file(),
// directly or through entry() and link(), and become targets there. Paths are kept relative to the
// root and joined to it only for access to the disk.
std::string joined(std::string_view root, std::string_view relative) {
  if (root.empty()) return std::string(relative);
  std::string path(root);
  if (!relative.empty()) {
    // Keeps a root of "/" from giving "//etc".
    if (path.empty() || path.back() != '/') path += '/';
    path += relative;
  }
  return path;
}

// With a null buffer realpath allocates the result, which must go to free. After a null result
// link() and plan_scan() report errno, so nothing that may change it belongs in between.
std::optional<std::string> real_path(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

// Compares text only, so both paths must already be resolved. The '/' test keeps
// "/srv/application" out of "/srv/app". The root "/" needs its own case because it already ends in
// the slash looked for.
bool inside(std::string_view root, std::string_view path) {
  if (root == "/") return true;
  return path == root ||
         (path.starts_with(root) && path.size() > root.size() && path[root.size()] == '/');
}

// Null means not opened or not a regular file; an empty file gives an empty string. A file longer
// than the limit is cut there without notice, and a read error keeps what was read before it.
std::optional<std::string> read_small_file(const std::string& path, std::size_t limit) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOFOLLOW refuses a
  // symlink as the last component. The type is then checked on the open descriptor, so it is that
  // of the very file being read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    text.emplace();
    char buffer[4096];
    while (text->size() < limit) {
      const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - text->size()));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      text->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return text;
}

}  // namespace scanning

namespace {

using scanning::IgnoreRules;

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

constexpr std::size_t kMaxIgnoreFileBytes = 1024 * 1024;
constexpr std::size_t kShebangBytes = 256;

// core.hooksPath of the repository's own configuration, relative to the root when it lies
// inside the tree.
std::string hooks_path(const std::string& root) {
  // The result is empty when there is no such config file (also when .git is itself a file), no
  // such key, or a folder that does not exist or lies outside the tree.
  const std::optional<std::string> config =
      scanning::read_small_file(scanning::joined(root, ".git/config"), kMaxIgnoreFileBytes);
  if (!config) return {};
  std::string_view text = *config;
  bool in_core = false;
  std::string found;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The last line may lack its newline; taking the whole rest then ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.starts_with('[')) {
      in_core = line.starts_with("[core]");
      continue;
    }
    if (!in_core) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    // 9 is the length of "hookspath". The size is tested first because key is a view into the text
    // with no terminator of its own.
    if (key.size() != 9 || strncasecmp(key.data(), "hookspath", 9) != 0) continue;
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '"')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '"' || value.back() == '\r')) {
      value.remove_suffix(1);
    }
    // No early exit: a later value replaces an earlier one, as in git.
    found = std::string(value);
  }
  if (found.empty()) return {};
  const std::string absolute = found.front() == '/' ? found : scanning::joined(root, found);
  const std::optional<std::string> real = scanning::real_path(absolute);
  // The root itself has to be refused here, because the substr below would start one past its end
  // and throw.
  if (!real || !scanning::inside(root, *real) || *real == root) return {};
  // Root "/srv/app" and "/srv/app/tools/hooks" give "tools/hooks". For "/" the slash is already
  // counted in the root's size.
  return real->substr(root.size() + (root == "/" ? 0 : 1));
}

bool is_source_name(std::string_view relative, const std::string& hooks_dir) {
  return format_of(relative, hooks_dir).has_value();
}

// Good for a single run(), which moves the plan out. The root must be a resolved path, since
// link() compares resolved targets with it.
class Walker {
 public:
  Walker(std::string root, const ScanOptions& options) : root_(std::move(root)), options_(options) {
    // The parameter has been moved from by now, so only root_ may be used here and below.
    plan_.root = root_;
    hooks_dir_ = hooks_path(root_);
    if (options_.gitignore) {
      read_ignore_file("", ".gitignore");
      read_ignore_file("", ".git/info/exclude");
    }
    // Applies even when .gitignore files are not honoured.
    for (const std::string& pattern : options_.exclude) rules_.add_pattern("", pattern);
  }

  ScanPlan run() {
    std::vector<std::string> folders;
    // An empty string stands for the root itself.
    if (options_.paths.empty()) folders.emplace_back();
    for (const std::string& path : options_.paths) start_at(path, folders);
    std::reverse(folders.begin(), folders.end());
    while (!folders.empty()) {
      // Taken out of the stack before the visit, which pushes onto the same vector and may
      // reallocate it.
      const std::string folder = std::move(folders.back());
      folders.pop_back();
      visit(folder, folders);
    }
    std::sort(plan_.targets.begin(), plan_.targets.end(),
              [](const ScanTarget& a, const ScanTarget& b) { return a.path < b.path; });
    const auto same = [](const ScanTarget& a, const ScanTarget& b) { return a.path == b.path; };
    // A file can be reached twice, for example when the caller names both a folder and a file in
    // it. unique drops only neighbours, so the sort has to come first.
    plan_.targets.erase(std::unique(plan_.targets.begin(), plan_.targets.end(), same),
                        plan_.targets.end());
    std::sort(plan_.skipped.begin(), plan_.skipped.end(),
              [](const SkippedFile& a, const SkippedFile& b) { return a.path < b.path; });
    return std::move(plan_);
  }

 private:
  void read_ignore_file(const std::string& folder, std::string_view name) {
    // start_at() and visit() can both come to the same folder; the second time must not add its
    // rules again.
    if (!ignore_files_read_.insert(scanning::joined(folder, name)).second) return;
    const std::string path = scanning::joined(root_, scanning::joined(folder, name));
    if (std::optional<std::string> text = scanning::read_small_file(path, kMaxIgnoreFileBytes)) {
      rules_.add_file(folder, *text);
    }
  }

  // A path named by the caller: a folder walked (with the ignore files of the folders
  // above it), or a file read whatever the ignore files say.
  void start_at(const std::string& path, std::vector<std::string>& folders) {
    if (path.empty()) {
      folders.emplace_back();
      return;
    }
    struct stat info {};
    // lstat, so that a symlink is seen as one and goes through link() with its checks.
    if (::lstat(scanning::joined(root_, path).c_str(), &info) != 0) {
      plan_.skipped.push_back({path, std::strerror(errno)});
      return;
    }
    if (!S_ISDIR(info.st_mode)) {
      entry(path, info);
      return;
    }
    if (options_.gitignore) {
      // For "a/b/c" this reads the files of "a" and "a/b". The root's were read by the
      // constructor, and visit() reads that of "a/b/c".
      for (std::size_t slash = path.find('/'); slash != std::string::npos;
           slash = path.find('/', slash + 1)) {
        read_ignore_file(path.substr(0, slash), ".gitignore");
      }
    }
    folders.push_back(path);
  }

  void visit(const std::string& folder, std::vector<std::string>& folders) {
    const std::string path = scanning::joined(root_, folder);
    const std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
    if (!dir) {
      plan_.skipped.push_back({folder.empty() ? "." : folder, std::strerror(errno)});
      return;
    }
    if (options_.gitignore && !folder.empty()) read_ignore_file(folder, ".gitignore");
    std::vector<std::pair<std::string, unsigned char>> names;  // with the entry's type
    while (const dirent* entry = readdir(dir.get())) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == ".." || name == ".git") continue;
      names.emplace_back(name, entry->d_type);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> below;
    for (const auto& [name, type] : names) {
      const std::string relative = scanning::joined(folder, name);
      // Most files are known by their name and type alone, without a stat.
      if (type == DT_DIR) {
        // An ignored folder is never entered, so nothing below it is looked at.
        if (!rules_.ignored(relative, true)) below.push_back(relative);
        continue;
      }
      // A file with an extension is a script only by that extension.
      const bool extension = name.find('.', 1) != std::string::npos;
      if (type == DT_REG && (extension || format_of(relative, hooks_dir_))) {
        if (!rules_.ignored(relative, false)) {
          ++plan_.files_seen;
          // Passing false loses nothing: file() needs the executable bit only for a name without
          // an extension and without a known format, and such names take the stat below.
          file(relative, false);
        }
        continue;
      }
      struct stat info {};
      // Gets here for links, for plain names that may be scripts, and where the file system gives
      // no type. An entry that has vanished since the listing is passed over.
      if (fstatat(dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        if (!rules_.ignored(relative, true)) below.push_back(relative);
      } else if (!rules_.ignored(relative, false)) {
        entry(relative, info);
      }
    }
    // Name order: the stack takes the last first.
    folders.insert(folders.end(), below.rbegin(), below.rend());
  }

  void entry(const std::string& relative, const struct stat& info) {
    if (S_ISLNK(info.st_mode)) {
      link(relative);
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      // A FIFO or socket is worth reporting only under a name such as "Makefile"; others are
      // dropped silently.
      if (is_source_name(relative, hooks_dir_)) {
        plan_.skipped.push_back({relative, "not a regular file"});
      }
      return;
    }
    ++plan_.files_seen;
    file(relative, (info.st_mode & S_IXUSR) != 0);
  }

  void file(const std::string& relative, bool executable) {
    if (std::optional<ScanFormat> format = format_of(relative, hooks_dir_)) {
      plan_.targets.push_back({relative, *format});
      return;
    }
    // An executable without an extension is a script when its first line says so.
    const std::string_view name = std::string_view(relative).substr(relative.rfind('/') + 1);
    // For a file at the root rfind gives npos, and npos + 1 wraps to 0, so the name is the whole
    // path.
    if (!executable || name.find('.', 1) != std::string_view::npos) return;
    const std::optional<std::string> head =
        scanning::read_small_file(scanning::joined(root_, relative), kShebangBytes);
    if (head && shell_shebang(*head)) plan_.targets.push_back({relative, ScanFormat::Shell});
  }

  // A link to a file inside the tree is read under its own name; a link out of the tree
  // is reported when its name is one that holds commands; links to folders are not
  // followed (what they point to inside the tree is walked anyway).
  void link(const std::string& relative) {
    const bool source = is_source_name(relative, hooks_dir_);
    const std::optional<std::string> target =
        scanning::real_path(scanning::joined(root_, relative));
    // A broken link is reported only when its name is one that holds commands.
    if (!target) {
      if (source) {
        plan_.skipped.push_back(
            {relative, std::string("a symlink that cannot be resolved: ") + std::strerror(errno)});
      }
      return;
    }
    if (!scanning::inside(root_, *target)) {
      if (source) plan_.skipped.push_back({relative, "a symlink out of the tree, not followed"});
      return;
    }
    struct stat info {};
    // The target is resolved, so this stat tells what the link leads to, and folders end here.
    if (::stat(target->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    ++plan_.files_seen;
    // The format comes from the link's name, the executable bit from its target.
    file(relative, (info.st_mode & S_IXUSR) != 0);
  }

  std::string root_;
  // A reference: the caller's options must outlive the Walker. plan_scan ensures it by running a
  // temporary.
  const ScanOptions& options_;
  std::string hooks_dir_;
  IgnoreRules rules_;
  // Holds names already tried, including those with no file behind them.
  std::set<std::string> ignore_files_read_;
  ScanPlan plan_;
};

}  // namespace

ScanPlan plan_scan(std::string_view root, const ScanOptions& options) {
  const std::optional<std::string> real = scanning::real_path(std::string(root));
  if (!real) {
    ScanPlan plan;
    plan.root = std::string(root);
    // A root that cannot be resolved is not thrown as an error: the plan comes back without
    // targets and with the root as its one skipped entry.
    plan.skipped.push_back({std::string(root), std::strerror(errno)});
    return plan;
  }
  return Walker(*real, options).run();
}

}  // namespace corvane
