// What a path operand designates, as far as the text, the context and the line's own
// `cd`s tell: the root, a home folder, the project, scratch space, a disk, ...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/types.h"
#include "shell/command.h"

namespace corvane::shell {

enum class PathKind : std::uint8_t {
  Root,            // "/"
  Home,            // the home folder itself, "~", "$HOME", /root, /home/NAME
  System,          // /etc, /usr, /bin, /var, /boot, /dev, /home, ... and below
  Outside,         // any other absolute path that is not inside the project
  Project,         // the project root itself (or "." without a context)
  VersionControl,  // the project's .git folder or anything in it
  BareGlob,        // "*", "./*", ".*": everything in the working directory
  Unknown,         // known only when the command runs ($DIR, $(cmd), after `cd $X`)
  Device,          // a disk or other device: /dev/sda, /dev/nvme0n1, /dev/usb_drive, ...
  Scratch,         // an entry below /tmp or /var/tmp
  ScratchRoot,     // /tmp or /var/tmp itself, or a wildcard over all of it
  Inside,          // inside the project, below its root
  Relative,        // a relative path with no context to place it
  HomeDot,         // a dot entry of a home folder (~/.ssh, ~/.bashrc) or below it
  InHome,          // any other path below a home folder, outside the project
};
inline constexpr std::array<std::string_view, 15> kPathKindNames{
    "root",      "home",     "system", "outside", "project",      "version_control",
    "bare_glob", "unknown",  "device", "scratch", "scratch_root", "inside",
    "relative",  "home_dot", "in_home"};
constexpr std::string_view name(PathKind v) {
  return kPathKindNames[static_cast<std::size_t>(v)];
}

using PathKinds = std::uint16_t;
constexpr PathKinds path_kinds(std::initializer_list<PathKind> list) {
  PathKinds set = 0;
  for (PathKind k : list) set = static_cast<PathKinds>(set | (1U << static_cast<unsigned>(k)));
  return set;
}
inline constexpr PathKinds kAnyPath = 0xFFFF;
constexpr bool contains(PathKinds set, PathKind k) {
  return (set & (1U << static_cast<unsigned>(k))) != 0;
}
// Outside the project, in someone's home or elsewhere.
inline constexpr PathKinds kOutsideProject =
    path_kinds({PathKind::Outside, PathKind::HomeDot, PathKind::InHome});

// Where the paths of a command are read: the context's folders, normalised once, and the
// working directory as the line's `cd`s have left it.
struct Place {
  std::optional<std::string> cwd;      // relative paths are read against it
  std::optional<std::string> project;  // the project root (else the working directory)
  std::optional<std::string> home;
  bool cwd_unknown = false;  // a `cd` went where the text cannot tell: relative paths unknown
  std::span<const std::string> protected_paths;

  static Place of(const ClassifyContext* context);
  // The same place after `cd DIR` (DIR as the program receives it, or nothing when unknown).
  Place after_cd(const std::optional<std::string>& directory) const;
};

// "/a/./b//c/../d/" as "/a/b/d": ".." above the root stays at the root.
std::string lexically_normal(std::string_view path);

PathKind classify_path(std::string_view path, const Place& place);
PathKind classify_word(const Word& word, const Place& place);

// The value of a word with its known expansions replaced ("$HOME/x" as "~/x", "$PWD/x" as
// "./x"), or nothing when it has another.
std::optional<std::string> expanded_value(const Word& word);

// The absolute, normal path a word names, when the text and the place tell (~, $HOME and
// relative paths included); nothing for globs, braces and other expansions.
std::optional<std::string> resolve_word(const Word& word, const Place& place);
// The same for a path as written, wildcards kept as characters.
std::optional<std::string> resolve_path(std::string_view path, const Place& place);

// A disk or other device under /dev, as written: not /dev/null, /dev/zero, /dev/stdout,
// /dev/fd/N, /dev/pts/N, /dev/tty*, /dev/shm/..., /dev/tcp/... and the like.
bool is_block_device(std::string_view path);

// A path that contains a protected path of the context.
bool is_protected(std::string_view path, const Place& place);

}  // namespace corvane::shell
