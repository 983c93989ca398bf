/*
 * Holds the table of programs that run another command, such as sudo, env, sh, ssh and npx, and
 * says how to read each one's options so that the inner command can be found behind them. A caller
 * passes a program's name and the word after it to find_wrapper, which searches an index sorted by
 * name and returns the matching rule or null. The parsing itself is left to the caller, guided by
 * the rule. Table and index are built at compile time and never change, so returned pointers and
 * spans stay valid for the whole run.
 */
#include "knowledge/wrappers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvane {
namespace {

using Names = std::span<const std::string_view>;

// Options that use up the next word. In `sudo --user root rm x`, `root` belongs to --user and `rm`
// is the inner command; without the entry `root` could be taken for the command. The array sizes
// are written out by hand: too small a number does not compile, while too large a one compiles and
// leaves empty names at the end.
constexpr std::array<std::string_view, 11> kSudoLongValues{
    "user", "group",      "host",   "prompt",          "chdir",     "role",
    "type", "close-from", "chroot", "command-timeout", "other-user"};
// These use up no further word, so in `sudo --login ls` the command starts right after the flag. A
// list for --preserve-env is joined with `=` and does not change that.
constexpr std::array<std::string_view, 12> kSudoLongFlags{
    "login", "shell", "preserve-env", "non-interactive", "background",       "askpass",
    "edit",  "list",  "validate",     "reset-timestamp", "remove-timestamp", "set-home"};
// split-string is special among these: its value is itself a command line, so env's rule names it
// again, with its short form S, as the option that carries the command.
constexpr std::array<std::string_view, 4> kEnvLongValues{"unset", "chdir", "split-string",
                                                         "block-signal"};
constexpr std::array<std::string_view, 4> kEnvLongFlags{"ignore-environment", "null", "debug",
                                                        "default-signal"};
// In `timeout --signal KILL 5 make`, KILL is the option's value, 5 the duration and `make` the
// command. Missing the first step would shift the other two.
constexpr std::array<std::string_view, 2> kTimeoutLongValues{"signal", "kill-after"};
constexpr std::array<std::string_view, 3> kTimeoutLongFlags{"preserve-status", "foreground",
                                                            "verbose"};
constexpr std::array<std::string_view, 1> kNiceLongValues{"adjustment"};
constexpr std::array<std::string_view, 3> kIoniceLongValues{"class", "classdata", "pid"};
constexpr std::array<std::string_view, 3> kStdbufLongValues{"input", "output", "error"};
constexpr std::array<std::string_view, 3> kSetsidLongFlags{"ctty", "fork", "wait"};
// Shared by chrt and taskset. cpu-list is a flag although a list follows it: in `taskset
// --cpu-list 0-3 make` it changes how the mask operand is written, and `0-3` fills that operand's
// place.
constexpr std::array<std::string_view, 3> kTaskFlags{"all-tasks", "cpu-list", "pid"};
// command appears here because it takes a value, and again in flock's rule because that value is
// the command to run.
constexpr std::array<std::string_view, 3> kFlockLongValues{"timeout", "conflict-exit-code",
                                                           "command"};
constexpr std::array<std::string_view, 2> kWatchLongValues{"interval", "differences"};
constexpr std::array<std::string_view, 3> kTimeLongValues{"format", "output", "append"};
// In `xargs --max-procs 4 rm`, the 4 is a value and `rm` is what xargs runs on its input.
constexpr std::array<std::string_view, 10> kXargsLongValues{
    "arg-file", "delimiter", "eof",       "replace",          "max-lines",
    "max-args", "max-procs", "max-chars", "process-slot-var", "show-limits"};
constexpr std::array<std::string_view, 6> kXargsLongFlags{
    "null", "no-run-if-empty", "verbose", "interactive", "exit", "open-tty"};
constexpr std::array<std::string_view, 5> kParallelLongValues{"jobs", "sshlogin", "arg-file",
                                                              "delay", "sshloginfile"};
// Used for both `docker exec` and `podman exec`, so a change affects the two alike. In `docker
// exec --user root web rm x`, `root` is a value, `web` the container and `rm` the command.
constexpr std::array<std::string_view, 5> kContainerLongValues{"env", "env-file", "user", "workdir",
                                                               "detach-keys"};
constexpr std::array<std::string_view, 4> kContainerLongFlags{"privileged", "interactive", "tty",
                                                              "detach"};
// Shared by su and runuser. As with flock, command is listed as taking a value and named again in
// both rules as the option that holds the command.
constexpr std::array<std::string_view, 4> kSuLongValues{"command", "group", "supp-group", "shell"};
constexpr std::array<std::string_view, 3> kSuLongFlags{"login", "preserve-environment", "pty"};
constexpr std::array<std::string_view, 3> kScriptLongValues{"command", "log-io", "timing"};
// shell() hands this list to every shell in the table. In `bash --rcfile f -c 'ls'`, `f` must be
// skipped, or it would pass for a script to run.
constexpr std::array<std::string_view, 2> kShellLongValues{"rcfile", "init-file"};
constexpr std::array<std::string_view, 8> kShellLongFlags{
    "norc", "noprofile", "login", "posix", "verbose", "restricted", "noediting", "debugger"};

constexpr std::array<std::string_view, 3> kChrootLongValues{"userspec", "groups", "skip-chdir"};
constexpr std::array<std::string_view, 14> kStraceLongValues{"output",     "attach",
                                                             "trace-path", "string-limit",
                                                             "user",       "env",
                                                             "trace",      "signal",
                                                             "status",     "summary-sort-by",
                                                             "columns",    "decode-fds",
                                                             "quiet",      "instruction-pointer"};
constexpr std::array<std::string_view, 4> kLtraceLongValues{"output", "library", "align", "indent"};

// Shared by npx, bunx, pnpx and the dlx forms of pnpm and yarn. The package and the command can
// differ, so the value of --package must not be judged as the command.
constexpr std::array<std::string_view, 4> kNpxLongValues{"package", "call", "registry", "cache"};
// Serves `uv run` and `uvx`. In `uv run --with requests python x.py`, `requests` is only a
// dependency and `python` is the command.
constexpr std::array<std::string_view, 7> kUvLongValues{
    "python", "with", "from", "project", "directory", "env-file", "index-url"};
constexpr std::array<std::string_view, 3> kCondaLongValues{"name", "prefix", "cwd"};

// Fills in what the package runners have in common: the inner command is given as plain words, and
// the role is Fetches because it may be downloaded first. The rule only views the list of names it
// is given, so that list must be a constant that outlives it.
constexpr WrapperRule runner(std::string_view name, std::string_view subcommand,
                             std::string_view short_with_value, Names long_with_value) {
  // The values go in by position and several neighbours are strings, so swapping two of them would
  // still compile. A field added to WrapperRule must be followed here, in shell() and in the
  // entries written out in full.
  return {name,
          subcommand,
          short_with_value,
          long_with_value,
          {},
          0,
          InnerForm::Words,
          WrapperRole::Fetches,
          '\0',
          "",
          "",
          false};
}

// Shells differ from the other wrappers in their form, ShellString: what `sh -c` receives is text
// to be parsed again, not a list of words. o and O take a value, so in `bash -o pipefail -c 'ls'`
// the word `pipefail` is passed over.
constexpr WrapperRule shell(std::string_view name) {
  return {name,
          "",
          "oO",
          Names(kShellLongValues),
          Names(kShellLongFlags),
          0,
          InnerForm::ShellString,
          WrapperRole::Neutral,
          '\0',
          "",
          "",
          false};
}

// In the order of their names.
constexpr std::array<WrapperRule, 54> kWrappers{{
    shell("ash"),
    {"builtin", "", "", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "", false},
    shell("bash"),
    {"busybox", "", "", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "", false},
    {"chrt",
     "",
     "",
     {},
     Names(kTaskFlags),
     1,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "p",
     false},
    {"chroot",
     "",
     "",
     Names(kChrootLongValues),
     {},
     1,
     InnerForm::Words,
     WrapperRole::ChangesHost,
     '\0',
     "",
     "",
     false},
    {"command", "", "", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "vV", false},
    shell("dash"),
    {"docker", "exec", "euw", Names(kContainerLongValues), Names(kContainerLongFlags), 1,
     InnerForm::Words, WrapperRole::ChangesHost, '\0', "", "", false},
    {"doas", "", "uC", {}, {}, 0, InnerForm::Words, WrapperRole::ChangesUser, '\0', "", "L", false},
    {"env", "", "uCS", Names(kEnvLongValues), Names(kEnvLongFlags), 0, InnerForm::Words,
     WrapperRole::Neutral, 'S', "split-string", "", true},
    {"eval", "", "", {}, {}, 0, InnerForm::JoinedWords, WrapperRole::Neutral, '\0', "", "", false},
    {"exec", "", "a", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "", false},
    {"flock",
     "",
     "wEc",
     Names(kFlockLongValues),
     {},
     1,
     InnerForm::Words,
     WrapperRole::Neutral,
     'c',
     "command",
     "",
     false},
    {"ionice",
     "",
     "cnp",
     Names(kIoniceLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "p",
     false},
    shell("ksh"),
    {"kubectl",
     "exec",
     "cn",
     {},
     {},
     0,
     InnerForm::AfterDashDash,
     WrapperRole::ChangesHost,
     '\0',
     "",
     "",
     false},
    shell("mksh"),
    {"ltrace",
     "",
     "aAelLnopsuxX",
     Names(kLtraceLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Traces,
     '\0',
     "",
     "p",
     false},
    {"nice",
     "",
     "n",
     Names(kNiceLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    {"nohup", "", "", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "", false},
    {"parallel",
     "",
     "jS",
     Names(kParallelLongValues),
     {},
     0,
     InnerForm::JoinedWords,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    {"podman", "exec", "euw", Names(kContainerLongValues), Names(kContainerLongFlags), 1,
     InnerForm::Words, WrapperRole::ChangesHost, '\0', "", "", false},
    {"runuser", "", "cgGsu", Names(kSuLongValues), Names(kSuLongFlags), 0, InnerForm::Words,
     WrapperRole::ChangesUser, 'c', "command", "", false},
    {"script",
     "",
     "cEIOTB",
     Names(kScriptLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     'c',
     "command",
     "",
     false},
    {"setsid",
     "",
     "",
     {},
     Names(kSetsidLongFlags),
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    shell("sh"),
    {"ssh",
     "",
     "BbcDEeFIiJLlmOopQRSWw",
     {},
     {},
     1,
     InnerForm::JoinedWords,
     WrapperRole::ChangesHost,
     '\0',
     "",
     "",
     false},
    {"stdbuf",
     "",
     "ioe",
     Names(kStdbufLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    {"strace",
     "",
     "abeEIoOpPsSuUX",
     Names(kStraceLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Traces,
     '\0',
     "",
     "p",
     false},
    {"su", "", "cgGsw", Names(kSuLongValues), Names(kSuLongFlags), 0, InnerForm::Words,
     WrapperRole::ChangesUser, 'c', "command", "", false},
    {"sudo", "", "CDghpRrTUu", Names(kSudoLongValues), Names(kSudoLongFlags), 0, InnerForm::Words,
     WrapperRole::ChangesUser, '\0', "", "elvKk", false},
    {"taskset",
     "",
     "",
     {},
     Names(kTaskFlags),
     1,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "p",
     false},
    {"time",
     "",
     "foa",
     Names(kTimeLongValues),
     {},
     0,
     InnerForm::Words,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    {"timeout", "", "sk", Names(kTimeoutLongValues), Names(kTimeoutLongFlags), 1, InnerForm::Words,
     WrapperRole::Neutral, '\0', "", "", false},
    {"unbuffer", "", "", {}, {}, 0, InnerForm::Words, WrapperRole::Neutral, '\0', "", "", false},
    {"watch",
     "",
     "n",
     Names(kWatchLongValues),
     {},
     0,
     InnerForm::JoinedWords,
     WrapperRole::Neutral,
     '\0',
     "",
     "",
     false},
    {"xargs", "", "aEIiLnPsd", Names(kXargsLongValues), Names(kXargsLongFlags), 0, InnerForm::Words,
     WrapperRole::Neutral, '\0', "", "", false},
    shell("zsh"),
    // Package runners: the command they run is judged; they may fetch it first.
    runner("npx", "", "pc", kNpxLongValues),
    runner("bunx", "", "p", kNpxLongValues),
    runner("pnpx", "", "p", kNpxLongValues),
    runner("pnpm", "dlx", "p", kNpxLongValues),
    runner("pnpm", "exec", "", {}),
    runner("yarn", "dlx", "p", kNpxLongValues),
    runner("yarn", "exec", "", {}),
    runner("bundle", "exec", "", {}),
    runner("poetry", "run", "", {}),
    runner("uv", "run", "p", kUvLongValues),
    runner("uvx", "", "p", kUvLongValues),
    runner("pipenv", "run", "", {}),
    runner("pdm", "run", "", {}),
    runner("hatch", "run", "", {}),
    runner("conda", "run", "np", kCondaLongValues),
}};

// The rules' positions sorted by name, in table order within a name: a name is looked up
// for every command the guard reads.
static_assert(kWrappers.size() <= 256);
// Sorting positions leaves the rules where they are, so the table may list them in any order. The
// index begins 0, 2, 1, because `bash` at position 2 sorts before `builtin` at position 1.
constexpr auto kByName = [] {
  std::array<std::uint8_t, kWrappers.size()> order{};
  // Starts with each position in its own place. The cast loses nothing, as the assertion above
  // keeps the highest position at 255 or less.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i);
  // std::sort does not keep equal elements in order, so positions break ties between equal names.
  // That keeps `pnpm dlx` ahead of `pnpm exec`, as in the table.
  std::sort(order.begin(), order.end(), [](std::uint8_t a, std::uint8_t b) {
    return kWrappers[a].name != kWrappers[b].name ? kWrappers[a].name < kWrappers[b].name : a < b;
  });
  return order;
}();

}  // namespace

// `next` matters only for rules with a subcommand: `docker exec` finds a rule and `docker ps` does
// not. When `next` is empty, only a rule without a subcommand can match.
const WrapperRule* find_wrapper(std::string_view name, std::string_view next) {
  // std::lower_bound passes the element first and the sought value second, so the position comes
  // before the name.
  const auto named = [](std::uint8_t i, std::string_view wanted) {
    return kWrappers[i].name < wanted;
  };
  // The search stops at the first name not less than the one sought, which may be another name:
  // `ls` lands on `ltrace`, and the comparison ends the loop at once. The end is tested first
  // because a name beyond the last rule leaves nothing to read.
  for (auto at = std::lower_bound(kByName.begin(), kByName.end(), name, named);
       at != kByName.end() && kWrappers[*at].name == name; ++at) {
    const WrapperRule& rule = kWrappers[*at];
    // For `pnpm exec` the dlx rule comes first and fails, then the exec rule matches. A rule
    // without a subcommand accepts any next word, so for a name that had both kinds it would have
    // to stand last in the table.
    if (rule.subcommand.empty() || rule.subcommand == next) return &rule;
  }
  // Null covers an unknown program as well as a known one used with a subcommand that runs nothing
  // here, such as `uv pip`.
  return nullptr;
}

// Gives the rules in table order, not in kByName's, and a name such as pnpm or yarn appears once
// for each of its subcommands.
std::span<const WrapperRule> wrapper_rules() {
  return kWrappers;
}

}  // namespace corvane
