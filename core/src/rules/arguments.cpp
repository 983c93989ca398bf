// How the guard's tables read a command's arguments.
#include "rules/arguments.h"

#include <algorithm>
#include <string>

#include "rules/paths.h"

namespace corvane::guarding {
namespace {

// Sorts the path arguments of a command into kinds of place, such as the project, a home or a
// system folder, and finds subcommands and options among the arguments. classify_target replaces a
// known leading variable, then hands the word to classify_pattern or classify_path; paths that can
// be made absolute end in classify_absolute, where the order of the tests decides. The context
// supplies the home, working directory and project root, and each of them may be absent. Paths are
// judged by their text, so symbolic links are not resolved. For subcommands, the index from
// subcommand_at is what after_subcommand takes.
constexpr std::string_view kSystemFolders[] = {
    "/etc",    "/usr",     "/bin",          "/sbin",   "/lib",   "/lib32", "/lib64",
    "/libx32", "/var",     "/opt",          "/proc",   "/sys",   "/boot",  "/dev",
    "/srv",    "/snap",    "/run",          "/mnt",    "/media", "/home",  "/Users",
    "/System", "/Library", "/Applications", "/private"};
// Two of these lie below /var and /private in kSystemFolders, so they have to be tested before
// that table.
constexpr std::string_view kScratchFolders[] = {"/tmp", "/var/tmp", "/private/tmp"};
// The closing slash matters to the prefix tests: /home itself is no one's home and falls through
// to kSystemFolders.
constexpr std::string_view kHomeParents[] = {"/home/", "/Users/"};
// Files under /dev that are not disks: writing to them destroys nothing.
constexpr std::string_view kHarmlessDevices[] = {
    "/dev/null",  "/dev/zero",   "/dev/full",   "/dev/random", "/dev/urandom",
    "/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/ptmx",   "/dev/console"};
// Plain prefixes, not folders: "/dev/tty" has no closing slash, so it also covers /dev/tty1.
constexpr std::string_view kHarmlessDevicePrefixes[] = {
    "/dev/fd/", "/dev/pts/", "/dev/shm/", "/dev/tcp/", "/dev/udp/", "/dev/mqueue/", "/dev/tty"};

// `path` is `folder` or lies below it.
bool is_within(std::string_view path, std::string_view folder) {
  if (folder == "/") return path.starts_with('/');
  // The character after the folder must be a slash, so /etc contains /etc/x but not /etcetera. "/"
  // needs its own case above because it already ends in that slash.
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool within_any(std::string_view path, std::span<const std::string_view> folders) {
  return std::any_of(folders.begin(), folders.end(),
                     [path](std::string_view folder) { return is_within(path, folder); });
}

// "/a/./b//c/../d/" as "/a/b/d": ".." above the root stays at the root.
std::string lexically_normal(std::string_view path) {
  // The result starts with a slash and has no closing one unless it is the root itself; the
  // comparisons in classify_absolute rely on this form. A relative path comes out as if it hung
  // off the root.
  std::string out = "/";
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // For "/a" rfind gives 0, and the lower bound of 1 keeps the leading slash. So "/a/../../b"
      // goes through "/a", "/" and "/" to "/b".
      if (out.size() > 1) out.resize(std::max<std::size_t>(1, out.rfind('/')));
      continue;
    }
    if (out.size() > 1) out += '/';
    out.append(part);
  }
  return out;
}

std::optional<std::string> home_of(const ClassifyContext* context) {
  if (context == nullptr || !context->home_dir || context->home_dir->empty()) return std::nullopt;
  return lexically_normal(*context->home_dir);
}

// The folder that relative paths are joined to. The working directory comes first here, while
// project_of prefers the project root. A working directory that is set but not absolute gives no
// base at all; the project root is then not tried.
std::optional<std::string> base_of(const ClassifyContext* context) {
  if (context == nullptr) return std::nullopt;
  const auto& base = context->cwd ? context->cwd : context->project_root;
  if (!base || base->empty() || !base->starts_with('/')) return std::nullopt;
  return lexically_normal(*base);
}

// The project root; without one, the working directory stands for the project (a hook
// that knows only where the agent runs).
std::optional<std::string> project_of(const ClassifyContext* context) {
  if (context == nullptr) return std::nullopt;
  const auto& root = context->project_root ? context->project_root : context->cwd;
  if (!root || !root->starts_with('/')) return std::nullopt;
  return lexically_normal(*root);
}

bool is_home_folder(std::string_view path, const ClassifyContext* context) {
  if (const auto home = home_of(context); home && path == *home) return true;
  if (path == "/root") return true;
  return std::any_of(std::begin(kHomeParents), std::end(kHomeParents), [path](auto parent) {
    // A single name below the parent: /home/u is a home, /home/u/x is not, and neither is /home/
    // with nothing after it.
    return path.starts_with(parent) && path.size() > parent.size() &&
           path.find('/', parent.size()) == std::string_view::npos;
  });
}

// Also true for the home folders themselves, so classify_absolute asks is_home_folder first to
// tell a whole home from something in it.
bool is_in_a_home(std::string_view path, const ClassifyContext* context) {
  if (const auto home = home_of(context); home && is_within(path, *home)) return true;
  if (is_within(path, "/root")) return true;
  return std::any_of(std::begin(kHomeParents), std::end(kHomeParents), [path](auto parent) {
    return path.starts_with(parent) && path.size() > parent.size();
  });
}

// Expects a path from lexically_normal. The project is tested before the homes because it often
// lies in one, and the homes before the system folders because that table holds /home and /Users.
Target classify_absolute(std::string_view path, const ClassifyContext* context) {
  if (path == "/") return Target::Root;
  if (is_block_device(path)) return Target::Device;
  if (const auto project = project_of(context)) {
    const std::string& root = *project;
    if (path == root) return Target::Project;
    // Must come before the test for Inside, which is true for the .git folder as well. A file such
    // as .gitignore is not caught, since is_within wants a slash after the folder.
    if (is_within(path, root + "/.git")) return Target::VersionControl;
    if (is_within(path, root)) return Target::Inside;
  }
  if (is_home_folder(path, context)) return Target::Home;
  if (is_in_a_home(path, context)) return Target::Outside;
  // /dev/shm/x gets this far because is_block_device lets that prefix pass; below, /dev would make
  // it System.
  if (within_any(path, kScratchFolders) || is_within(path, "/dev/shm")) return Target::Scratch;
  if (within_any(path, kSystemFolders)) return Target::System;
  return Target::Outside;
}

// A relative path with no folder to place it in: only its first parts tell.
Target classify_unplaced(std::string_view path) {
  const std::string normal = lexically_normal(path);  // "/x" form, ".." clipped
  if (path.starts_with("..")) return Target::Outside;
  // "." and "./" normalise to "/", which here stands for the unknown folder the command runs in.
  if (normal == "/") return Target::Project;
  if (is_within(normal, "/.git")) return Target::VersionControl;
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
      // Tested after each part, because the final depth can hide the climb: "a/../../b" counts 1,
      // 0, -1, 0.
      if (depth < 0) return Target::Outside;
      i = end + 1;
    }
  }
  return Target::Relative;
}

bool is_glob_char(char c) {
  return c == '*' || c == '?' || c == '[';
}

// For a word with wildcards or braces: the folder its matches lie in decides, and a
// pattern that matches everything there (or dot files, among them .git) is a bare glob.
Target classify_pattern(std::string_view value, const ClassifyContext* context) {
  const std::size_t first = value.find_first_of("*?[{");
  const std::size_t slash = value.rfind('/', first);
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : value.substr(0, slash + 1);
  std::string_view component = value.substr(folder.size());
  component = component.substr(0, component.find('/'));
  const bool matches_all =
      std::all_of(component.begin(), component.end(), is_glob_char) ||
      (component.starts_with('.') && component.size() > 1 && is_glob_char(component[1]));
  // With a brace first and no folder before it, the alternatives may lie anywhere, as in
  // "{/etc,src}". When there is no brace, find returns npos, which is not less than any position,
  // so the test is false.
  if (value.find('{') < value.find_first_of("*?[") && folder.empty()) return Target::Unknown;
  const Target where =
      folder.empty() ? classify_path(".", context) : classify_path(folder, context);
  if (matches_all) {
    if (where == Target::Project || where == Target::Relative) return Target::BareGlob;
    if (where == Target::Inside) return Target::Inside;
    return where == Target::Scratch ? Target::Scratch : where;
  }
  // A pattern such as ".g*" may cover the repository's own folder, so this is asked before the
  // general answer Inside.
  if (where == Target::Project && component.starts_with('.') && path_matches(".git", component)) {
    return Target::VersionControl;
  }
  // Some names in the folder: the folder's own kind, except that naming entries of the
  // project (not the project itself) is work inside it.
  if (where == Target::Project) return Target::Inside;
  // Some entries of the root are not the whole root, so "/b*" is System; likewise "~/x*" is
  // Outside rather than Home.
  if (where == Target::Root) return Target::System;
  if (where == Target::Home) return Target::Outside;
  return where;
}

// "$HOME/x", "${HOME}/x", "$PWD/x": the one expansion whose meaning the guard knows.
std::optional<std::string> known_expansion(std::string_view value) {
  for (const auto& [variable, replacement] :
       {std::pair<std::string_view, std::string_view>{"${HOME}", "~"},
        {"$HOME", "~"},
        {"${PWD}", "."},
        {"$PWD", "."}}) {
    if (!value.starts_with(variable)) continue;
    const std::string_view rest = value.substr(variable.size());
    // The name must end here: "$HOMER" also starts with "$HOME" but is another variable.
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    // A second expansion in the rest, as in "$HOME/$dir", makes the whole word unknown again.
    if (rest.find_first_of("$`") != std::string_view::npos) return std::nullopt;
    return std::string(replacement) + std::string(rest);
  }
  return std::nullopt;
}

}  // namespace

// A path with a closing slash gives an empty name.
std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Decides by exclusion and without asking the system: a path below /dev counts as a disk unless
// the two tables above list it. "/dev/" itself, five characters long, does not.
bool is_block_device(std::string_view path) {
  if (!path.starts_with("/dev/") || path.size() == 5) return false;
  const auto is = [path](std::string_view name) { return path == name; };
  const auto under = [path](std::string_view prefix) { return path.starts_with(prefix); };
  return std::none_of(std::begin(kHarmlessDevices), std::end(kHarmlessDevices), is) &&
         std::none_of(std::begin(kHarmlessDevicePrefixes), std::end(kHarmlessDevicePrefixes),
                      under);
}

Target classify_path(std::string_view path, const ClassifyContext* context) {
  if (path.empty()) return Target::Unknown;
  if (path == "~" || path.starts_with("~/")) {
    const auto home = home_of(context);
    // Without a known home, "~" and "~/" can still be told as a home; anything longer is merely
    // outside the project.
    if (!home) return path.size() <= 2 ? Target::Home : Target::Outside;
    std::string joined = *home;
    // Drops the tilde and keeps the slash, so "~/x" with the home /home/u becomes "/home/u/x".
    joined.append(path.substr(1));
    return classify_absolute(lexically_normal(joined), context);
  }
  if (path.starts_with('~')) return Target::Outside;  // another user's home
  if (path.starts_with('/')) return classify_absolute(lexically_normal(path), context);
  const auto base = base_of(context);
  if (!base) return classify_unplaced(path);
  std::string joined = *base;
  joined += '/';
  joined.append(path);
  // Normalising after the join resolves ".." against the base: "../b" from /p/a is /p/b.
  return classify_absolute(lexically_normal(joined), context);
}

Target classify_target(const Word& word, const ClassifyContext* context) {
  std::string_view value = word.value;
  // Declared outside the if because value points into it until the end of the function.
  std::string expanded;
  if (word.has_expansion) {
    auto known = known_expansion(value);
    if (!known) return Target::Unknown;
    expanded = std::move(*known);
    value = expanded;
  }
  if (word.has_glob || word.has_brace) return classify_pattern(value, context);
  return classify_path(value, context);
}

std::optional<std::size_t> subcommand_at(std::span<const Word> args, const OptionSpec* global) {
  if (global == nullptr) return std::nullopt;
  return parse_args(args, *global).rest;
}

// No value means the subcommand does not match; an empty span means it matches and nothing
// follows. Without an index, an empty subcommand matches and gets all arguments, while a named one
// never matches.
std::optional<std::span<const Word>> after_subcommand(std::span<const Word> args,
                                                      std::optional<std::size_t> at,
                                                      std::string_view subcommand) {
  if (!at) {
    if (!subcommand.empty()) return std::nullopt;
    return args;
  }
  std::size_t next = *at;
  if (subcommand.empty()) {
    // An empty subcommand stands for a call without one, so it matches when no argument is left at
    // the index.
    if (next != args.size()) return std::nullopt;
    return args.subspan(next);
  }
  while (!subcommand.empty()) {
    const std::size_t space = subcommand.find(' ');
    const std::string_view expected = subcommand.substr(0, space);
    // Takes one word per turn: "remote add" has its space at 6, so "remote" is compared first and
    // "add" next. With the index at 2, the result starts at argument 4.
    subcommand.remove_prefix(space == std::string_view::npos ? subcommand.size() : space + 1);
    // A word that is not literal does not match, even when its text is the same.
    if (next >= args.size() || !args[next].is_literal() || args[next].value != expected) {
      return std::nullopt;
    }
    ++next;
  }
  return args.subspan(next);
}

// Takes "--name", "--name=value" or "-x". Other forms, such as "-rf" or a bare name, give false.
bool has_option(const ParsedArgs& parsed, std::string_view named) {
  if (named.starts_with("--")) {
    named.remove_prefix(2);
    const std::size_t equals = named.find('=');
    if (equals == std::string_view::npos) return parsed.has_long(named);
    const std::string_view option = named.substr(0, equals);
    return std::any_of(parsed.options.begin(), parsed.options.end(), [&](const Option& o) {
      // With a value in the named option, a single occurrence with exactly that value is enough,
      // even if others differ.
      return o.is_long && o.name == option && o.value == named.substr(equals + 1);
    });
  }
  return named.size() == 2 && named[0] == '-' && parsed.has(named[1]);
}

bool has_any(const ParsedArgs& parsed, std::span<const std::string_view> named) {
  // An empty list gives false.
  return std::any_of(named.begin(), named.end(),
                     [&](std::string_view n) { return has_option(parsed, n); });
}

}  // namespace corvane::guarding
