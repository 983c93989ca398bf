// How the guard's tables read a command's arguments: the program a row names, its
// subcommand, the options a row names, and what a path operand designates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/types.h"
#include "guard/command.h"
#include "guard/options.h"

namespace corvane::guarding {

// A string literal usable as a template argument, so that every list of words in a
// table row is a constant array of its own.
template <std::size_t N>
struct Literal {
  char text[N]{};
  constexpr Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Literal... Words>
inline constexpr std::array<std::string_view, sizeof...(Words)> kList{Words.view()...};

// What a path operand designates, as far as the text and the context tell.
enum class Target : std::uint8_t {
  Root,            // "/"
  Home,            // the home folder itself, "~", "$HOME", /root, /home/NAME
  System,          // /etc, /usr, /bin, /var, /boot, /dev, /home, ... and below
  Outside,         // any other absolute path that is not inside the project
  Project,         // the project root itself (or "." without a context)
  VersionControl,  // the project's .git folder or anything in it
  BareGlob,        // "*", "./*", ".*": everything in the working directory
  Unknown,         // known only when the command runs ($DIR, $(cmd))
  Device,          // a disk or other device: /dev/sda, /dev/nvme0n1, /dev/usb_drive, ...
  Scratch,         // /tmp and /var/tmp and below
  Inside,          // inside the project, below its root
  Relative,        // a relative path with no context to place it
};
inline constexpr std::array<std::string_view, 12> kTargetNames{
    "root",      "home",    "system", "outside", "project", "version_control",
    "bare_glob", "unknown", "device", "scratch", "inside",  "relative"};
constexpr std::string_view name(Target v) {
  return kTargetNames[static_cast<std::size_t>(v)];
}

using TargetSet = std::uint16_t;
constexpr TargetSet targets(std::initializer_list<Target> list) {
  TargetSet set = 0;
  for (Target t : list) set = static_cast<TargetSet>(set | (1U << static_cast<unsigned>(t)));
  return set;
}
inline constexpr TargetSet kAnyTarget = 0xFFFF;
constexpr bool contains(TargetSet set, Target t) {
  return (set & (1U << static_cast<unsigned>(t))) != 0;
}

// Relative paths are placed against the context's cwd (else its project root); the
// project is its project root (else its cwd).
Target classify_path(std::string_view path, const ClassifyContext* context);
Target classify_target(const Word& word, const ClassifyContext* context);
// A disk or other device under /dev, as written: not /dev/null, /dev/zero, /dev/stdout,
// /dev/fd/N, /dev/pts/N, /dev/tty*, /dev/shm/..., /dev/tcp/... and the like.
bool is_block_device(std::string_view path);
// The file name part of a path: "rm" for "/bin/rm".
std::string_view base_name(std::string_view path);

// A program the tables know: how its options read, and whether a subcommand follows
// its own (global) options.
struct Program {
  const OptionSpec* global = nullptr;  // null: no subcommands, every word is an argument
  const OptionSpec* args = nullptr;    // options after the subcommand
};

// Where the subcommand starts: after the program's global options; nothing for a program
// without subcommands.
std::optional<std::size_t> subcommand_at(std::span<const Word> args, const OptionSpec* global);

// The words after the program name and its subcommand (space-separated words such as
// "stash drop") given where the subcommand starts, or nothing when the command does not
// have that subcommand. An empty subcommand of a program with subcommands means "no
// subcommand word at all".
std::optional<std::span<const Word>> after_subcommand(std::span<const Word> args,
                                                      std::optional<std::size_t> at,
                                                      std::string_view subcommand);

// A row names an option as "-f", "--force" or "--prune=now" (that value).
bool has_option(const ParsedArgs& parsed, std::string_view named);
bool has_any(const ParsedArgs& parsed, std::span<const std::string_view> named);

}  // namespace corvane::guarding
