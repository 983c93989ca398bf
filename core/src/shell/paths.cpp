// What a path operand designates.
#include "shell/paths.h"

#include <algorithm>
#include <string>

#include "rules/paths.h"

namespace corvane::shell {
namespace {

// Some scratch folders and the home folders lie below entries of this list, so classify_absolute
// consults it last. /home itself is System, while /home/ann is a home.
constexpr std::string_view kSystemFolders[] = {
    "/etc",    "/usr",     "/bin",          "/sbin",   "/lib",   "/lib32", "/lib64",
    "/libx32", "/var",     "/opt",          "/proc",   "/sys",   "/boot",  "/dev",
    "/srv",    "/snap",    "/run",          "/mnt",    "/media", "/home",  "/Users",
    "/System", "/Library", "/Applications", "/private"};
constexpr std::string_view kScratchFolders[] = {"/tmp", "/var/tmp", "/private/tmp", "/dev/shm"};
constexpr std::string_view kHomeParents[] = {"/home/", "/Users/"};
// Files under /dev that are not disks: writing to them destroys nothing.
constexpr std::string_view kHarmlessDevices[] = {
    "/dev/null",  "/dev/zero",   "/dev/full",   "/dev/random", "/dev/urandom",
    "/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/ptmx",   "/dev/console"};
// Compared as plain prefixes: "/dev/tty" has no closing slash so that it also covers names such as
// /dev/tty0 and /dev/ttyS0.
constexpr std::string_view kHarmlessDevicePrefixes[] = {
    "/dev/fd/", "/dev/pts/", "/dev/shm/", "/dev/tcp/", "/dev/udp/", "/dev/mqueue/", "/dev/tty"};

// `path` is `folder` or lies below it.
bool is_within(std::string_view path, std::string_view folder) {
  // The general test below would look for a second slash at index 1 and reject "/etc" as lying
  // below "/".
  if (folder == "/") return path.starts_with('/');
  // The character after the prefix must be a slash, so "/etcetera" is not within "/etc". This
  // relies on `folder` having no trailing slash, which lexically_normal ensures for the context's
  // folders.
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The first folder of `folders` that holds `path`, or nothing.
std::optional<std::string_view> folder_holding(std::string_view path,
                                               std::span<const std::string_view> folders) {
  for (std::string_view folder : folders) {
    if (is_within(path, folder)) return folder;
  }
  return std::nullopt;
}

std::optional<std::string> absolute_normal(const std::optional<std::string>& path) {
  // A relative or empty context path is dropped rather than guessed at, which leaves that part of
  // the Place unset.
  if (!path || path->empty() || !path->starts_with('/')) return std::nullopt;
  return lexically_normal(*path);
}

// The home folder holding `path` (the context's, /root or /home/NAME), or nothing.
std::optional<std::string_view> home_holding(std::string_view path, const Place& place) {
  if (place.home && is_within(path, *place.home)) return *place.home;
  if (is_within(path, "/root")) return "/root";
  for (std::string_view parent : kHomeParents) {
    if (!path.starts_with(parent) || path.size() == parent.size()) continue;
    // Cuts after the user's name: in "/home/ann/x" the search starts at 6 and finds the slash at
    // 9, giving "/home/ann". Without a further slash the whole path is the home. The result is a
    // view into `path`.
    return path.substr(0, path.find('/', parent.size()));
  }
  return std::nullopt;
}

PathKind classify_in_home(std::string_view path, std::string_view home) {
  if (path.size() == home.size()) return PathKind::Home;
  // Only the first part below the home counts: ".ssh/id" is HomeDot, "work/.cache" is InHome.
  return path.substr(home.size() + 1).starts_with('.') ? PathKind::HomeDot : PathKind::InHome;
}

// Expects a path already through lexically_normal, since the checks compare text. Their order
// matters: the project comes before the home so that a project kept in a home is Inside, and
// scratch comes before system so that /var/tmp/x is not taken for a part of /var.
PathKind classify_absolute(std::string_view path, const Place& place) {
  if (path == "/") return PathKind::Root;
  if (is_block_device(path)) return PathKind::Device;
  if (place.project) {
    const std::string& root = *place.project;
    if (path == root) return PathKind::Project;
    // Removing the root leaves "/.git/config" for a file of the repository, while "/.github" fails
    // the slash test of is_within and stays Inside.
    if (path.starts_with(root) && is_within(path.substr(root.size()), "/.git")) {
      return PathKind::VersionControl;  // root/.git or below it
    }
    if (is_within(path, root)) return PathKind::Inside;
  }
  if (const auto home = home_holding(path, place)) return classify_in_home(path, *home);
  if (const auto scratch = folder_holding(path, kScratchFolders)) {
    return path.size() == scratch->size() ? PathKind::ScratchRoot : PathKind::Scratch;
  }
  if (folder_holding(path, kSystemFolders)) return PathKind::System;
  return PathKind::Outside;
}

// A relative path with no folder to place it in: only its first parts tell.
PathKind classify_unplaced(std::string_view path) {
  const std::string normal = lexically_normal(path);  // "/x" form, ".." clipped
  if (path.starts_with("..")) return PathKind::Outside;
  if (normal == "/") return PathKind::Project;
  if (is_within(normal, "/.git")) return PathKind::VersionControl;
  if (path.find("/../") != std::string_view::npos || path.ends_with("/..")) {
    // "a/../../b" climbs out; "a/../b" stays.
    int depth = 0;
    std::size_t i = 0;
    while (i < path.size()) {
      std::size_t end = path.find('/', i);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view part = path.substr(i, end - i);
      if (part == "..")
        --depth;
      else if (!part.empty() && part != ".")
        ++depth;
      // Tested after each part, not at the end: "a/../../b" runs through depths 1, 0, -1 and back
      // to 0, so the final depth would hide the climb.
      if (depth < 0) return PathKind::Outside;
      i = end + 1;
    }
  }
  return PathKind::Relative;
}

bool is_glob_char(char c) {
  return c == '*' || c == '?' || c == '[';
}

// The kind of an entry named by a pattern (not all of them) in a folder of kind `where`.
PathKind some_entries_of(PathKind where, std::string_view component) {
  switch (where) {
    case PathKind::Project:
      return PathKind::Inside;  // entries of the project, not the project itself
    case PathKind::Root:
      // A partial pattern directly under "/", such as "/e*", can hit the top-level system folders.
      return PathKind::System;
    case PathKind::Home:
      return component.starts_with('.') ? PathKind::HomeDot : PathKind::InHome;
    case PathKind::ScratchRoot:
      return PathKind::Scratch;
    default:
      // For other kinds an entry shares the kind of its folder, as with System or Inside.
      return where;
  }
}

// For a word with wildcards or braces: the folder its matches lie in decides, and a
// pattern that matches everything there (or dot files, among them .git) is a bare glob.
PathKind classify_pattern(std::string_view value, const Place& place) {
  const std::size_t first = value.find_first_of("*?[{");
  const std::size_t slash = value.rfind('/', first);
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : value.substr(0, slash + 1);
  std::string_view component = value.substr(folder.size());
  component = component.substr(0, component.find('/'));
  const bool matches_all =
      std::all_of(component.begin(), component.end(), is_glob_char) ||
      (component.starts_with('.') && component.size() > 1 && is_glob_char(component[1]));
  // A leading brace may hold alternatives in unrelated places, as in "{/etc,src}", so no single
  // folder can stand for them.
  if (value.find('{') < value.find_first_of("*?[") && folder.empty()) return PathKind::Unknown;
  const PathKind where = classify_path(folder.empty() ? std::string_view(".") : folder, place);
  if (matches_all) {
    if (where == PathKind::Project || where == PathKind::Relative) return PathKind::BareGlob;
    return where;
  }
  // Must come before some_entries_of, which would report a pattern that reaches .git as merely
  // Inside.
  if (where == PathKind::Project && component.starts_with('.') && path_matches(".git", component)) {
    return PathKind::VersionControl;
  }
  return some_entries_of(where, component);
}

// "$HOME/x", "${HOME}/x", "$PWD/x": the expansions whose meaning the guard knows.
std::optional<std::string> known_expansion(std::string_view value) {
  for (const auto& [variable, replacement] :
       {std::pair<std::string_view, std::string_view>{"${HOME}", "~"},
        {"$HOME", "~"},
        {"${PWD}", "."},
        {"$PWD", "."}}) {
    if (!value.starts_with(variable)) continue;
    const std::string_view rest = value.substr(variable.size());
    // Whatever follows the variable must start a new path part; "$HOMEDIR" is a different
    // variable, not "$HOME" plus "DIR".
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    // A further expansion in the rest makes the whole path unknowable, even though its start is
    // known.
    if (rest.find_first_of("$`") != std::string_view::npos) return std::nullopt;
    return std::string(replacement) + std::string(rest);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> expanded_value(const Word& word) {
  if (!word.has_expansion) return word.value;
  return known_expansion(word.value);
}

namespace {

// The absolute form of a path as written, when the place tells.
std::optional<std::string> absolute_of(std::string_view path, const Place& place) {
  // The "~" and absolute forms are settled before the cwd is looked at, so they still resolve
  // after a cd to an unknown folder.
  if (path == "~" || path.starts_with("~/")) {
    if (!place.home) return std::nullopt;
    return lexically_normal(*place.home + std::string(path.substr(1)));
  }
  if (path.starts_with('~')) return std::nullopt;  // another user's home
  if (path.starts_with('/')) return lexically_normal(path);
  if (!place.cwd || place.cwd_unknown || path.empty()) return std::nullopt;
  std::string joined;
  joined.reserve(place.cwd->size() + 1 + path.size());
  joined.append(*place.cwd).append("/").append(path);
  return lexically_normal(joined);
}

}  // namespace

// Works on the text alone, without following symbolic links. The result starts with "/" even for
// relative input and has no trailing slash unless it is "/" itself.
std::string lexically_normal(std::string_view path) {
  std::string out;
  out.reserve(path.size() + 1);
  out.push_back('/');
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Drops the last part: "/a/b" has its last slash at 2 and shrinks to "/a". For "/a" that
      // slash is at 0, and the max keeps the leading "/", so ".." at the root stays there.
      if (out.size() > 1) out.resize(std::max<std::size_t>(1, out.rfind('/')));
      continue;
    }
    if (out.size() > 1) out += '/';
    out.append(part);
  }
  return out;
}

Place Place::of(const ClassifyContext* context) {
  Place place;
  if (context == nullptr) return place;
  // The cwd and the project root stand in for each other when one is missing.
  place.cwd = absolute_normal(context->cwd ? context->cwd : context->project_root);
  place.project = absolute_normal(context->project_root ? context->project_root : context->cwd);
  place.home = absolute_normal(context->home_dir);
  place.protected_paths = context->protected_paths;
  return place;
}

Place Place::after_cd(const std::optional<std::string>& directory) const {
  Place next = *this;
  std::optional<std::string> to;
  // A relative directory is joined to the current cwd: from "/w/app", "../lib" leads to "/w/lib".
  // "-" depends on the previous folder, which Place doesn't keep.
  if (directory && *directory != "-") to = absolute_of(*directory, *this);
  if (to) {
    next.cwd = std::move(to);
    next.cwd_unknown = false;
  } else {
    // The old cwd stays in place, so readers must check this flag before using it. A later cd to
    // an absolute path clears it.
    next.cwd_unknown = true;
  }
  return next;
}

bool is_block_device(std::string_view path) {
  // Whatever lies below /dev counts as a disk unless listed as harmless, so an unfamiliar name
  // falls on the cautious side.
  if (!path.starts_with("/dev/") || path.size() == 5) return false;
  const auto is = [path](std::string_view name) { return path == name; };
  const auto under = [path](std::string_view prefix) { return path.starts_with(prefix); };
  return std::none_of(std::begin(kHarmlessDevices), std::end(kHarmlessDevices), is) &&
         std::none_of(std::begin(kHarmlessDevicePrefixes), std::end(kHarmlessDevicePrefixes),
                      under);
}

PathKind classify_path(std::string_view path, const Place& place) {
  if (path.empty()) return PathKind::Unknown;
  if (const auto absolute = absolute_of(path, place)) return classify_absolute(*absolute, place);
  if (path == "~" || path.starts_with("~/")) {
    if (path.size() <= 2) return PathKind::Home;  // no home known
    return path.substr(2).starts_with('.') ? PathKind::HomeDot : PathKind::InHome;
  }
  if (path.starts_with('~')) return PathKind::Outside;  // another user's home
  // An unknown cwd differs from an absent one: after an unresolved cd a relative path could be
  // anywhere, while without a cwd its own parts are still judged.
  if (place.cwd_unknown) return PathKind::Unknown;
  return classify_unplaced(path);
}

PathKind classify_word(const Word& word, const Place& place) {
  if (!word.has_expansion) {
    return word.has_glob || word.has_brace ? classify_pattern(word.value, place)
                                           : classify_path(word.value, place);
  }
  const std::optional<std::string> value = expanded_value(word);
  if (!value) return PathKind::Unknown;
  if (word.has_glob || word.has_brace) return classify_pattern(*value, place);
  return classify_path(*value, place);
}

std::optional<std::string> resolve_word(const Word& word, const Place& place) {
  // A pattern can stand for several paths, so it has no single resolved form, though classify_word
  // still gives it a kind.
  if (word.has_glob || word.has_brace) return std::nullopt;
  if (!word.has_expansion) return absolute_of(word.value, place);
  const std::optional<std::string> value = expanded_value(word);
  if (!value) return std::nullopt;
  return absolute_of(*value, place);
}

std::optional<std::string> resolve_path(std::string_view path, const Place& place) {
  return absolute_of(path, place);
}

bool is_protected(std::string_view path, const Place& place) {
  return std::any_of(place.protected_paths.begin(), place.protected_paths.end(),
                     [path](const std::string& part) {
                       // Matches the entry anywhere in the path's text, not by whole parts. An
                       // empty entry would be found in every path, hence the check.
                       return !part.empty() && path.find(part) != std::string_view::npos;
                     });
}

}  // namespace corvane::shell
