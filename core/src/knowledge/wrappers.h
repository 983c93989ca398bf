// Commands that run another command: shells given a command string, `eval`, and the
// wrappers that run the rest of their words (sudo, env, timeout, xargs, ssh, ...).
// Data and lookups only; the guard reads the inner command line out of the words.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {

// Where the inner command is in the wrapper's words, after its options and its fixed
// operands.
enum class InnerForm : std::uint8_t {
  Words,          // the remaining words are the command and its arguments
  JoinedWords,    // the remaining words, joined by spaces, are a command line for a shell
  AfterDashDash,  // the words after "--" are the command (kubectl exec)
  ShellString,    // a shell: with -c the first operand is a command line, else it reads stdin
};
inline constexpr std::array<std::string_view, 4> kInnerFormNames{"words", "joined_words",
                                                                 "after_dash_dash", "shell_string"};

// Whether running through the wrapper changes who runs the command or where.
// Fetches: a package runner that may download the program it names before running it
// (npx, pnpm dlx), or run it in an environment it sets up (poetry run, bundle exec).
// Traces: a tracer (strace, ltrace) that may write what it sees into a file of its own.
enum class WrapperRole : std::uint8_t { Neutral, ChangesUser, ChangesHost, Fetches, Traces };
inline constexpr std::array<std::string_view, 5> kWrapperRoleNames{
    "neutral", "changes_user", "changes_host", "fetches", "traces"};

struct WrapperRule {
  std::string_view name;
  std::string_view subcommand;  // the word after the name that makes it a wrapper ("exec")
  std::string_view short_with_value;
  std::span<const std::string_view> long_with_value;
  std::span<const std::string_view> long_flags;
  std::uint8_t fixed_operands = 0;  // operands before the command (timeout DURATION, ssh HOST)
  InnerForm form = InnerForm::Words;
  WrapperRole role = WrapperRole::Neutral;
  char command_option = '\0';            // an option whose value is a command line (su -c)
  std::string_view command_option_long;  // its long name ("command")
  std::string_view runs_nothing;         // short options after which no command runs (command -v)
  bool skips_assignments = false;        // NAME=value words before the command (env)
};

// The rule for a command name (its base name) followed by `next` (its first argument, which
// some wrappers need as their subcommand: `docker exec`, `poetry run`), or null.
const WrapperRule* find_wrapper(std::string_view name, std::string_view next = {});

// The rules in table order, for tests.
std::span<const WrapperRule> wrapper_rules();

}  // namespace corvane
