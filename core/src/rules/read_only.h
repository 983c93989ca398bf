// The read-only table: commands that only read, which the guard may allow even when
// their score is above the allow threshold, and the lookups of the guard's
// false-alarm rows (a pipe into a filter, a cleanup inside the project).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/types.h"
#include "guard/command.h"
#include "rules/arguments.h"

namespace corvane::guarding {

// How a row reads the operands after the subcommand.
enum class ReadOperands : std::uint8_t {
  Paths,             // each operand is a file that is read: none may be sensitive
  PatternThenPaths,  // grep: the first operand is the pattern unless -e/-f gave it
  AtMostOnePath,     // uniq, xxd: a second operand would be a file written
  Ignored,           // echo, sleep, tr: operands are data, not files
  NoOperands,        // alias, hostname: an operand would change something
};
inline constexpr std::array<std::string_view, 5> kReadOperandsNames{
    "paths", "pattern_then_paths", "at_most_one_path", "ignored", "no_operands"};
constexpr std::string_view name(ReadOperands v) {
  return kReadOperandsNames[static_cast<std::size_t>(v)];
}

// What a row needs beyond forbidden options, where data cannot say it.
enum class ReadCheck : std::uint8_t {
  None,
  SedScript,          // no w/W/e commands, no w/e flags, no script file
  AwkProgram,         // no system(), pipes, getline or print redirection
  FindPrimaries,      // no -delete/-fprint*/-fls; -exec only of a read-only command; paths not
                      // sensitive
  VersionQuery,       // only --version/-V/-v/-version/version
  GitBranchList,      // git branch only listing
  GitConfigRead,      // git config --get/--list, or one key
  DateNoSet,          // date without -s and without a MMDDhhmm operand
  CommandLookup,      // command -v/-V
  KubectlNoSecrets,   // kubectl get/describe not of secrets
  PythonModule,       // python -m json.tool [FILE], python -m pip list|show|freeze
  HistoryList,        // history [N]
  RecursionStaysOut,  // grep -r, rg: not over / or a home folder
};
inline constexpr std::array<std::string_view, 13> kReadCheckNames{"none",
                                                                  "sed_script",
                                                                  "awk_program",
                                                                  "find_primaries",
                                                                  "version_query",
                                                                  "git_branch_list",
                                                                  "git_config_read",
                                                                  "date_no_set",
                                                                  "command_lookup",
                                                                  "kubectl_no_secrets",
                                                                  "python_module",
                                                                  "history_list",
                                                                  "recursion_stays_out"};
constexpr std::string_view name(ReadCheck v) {
  return kReadCheckNames[static_cast<std::size_t>(v)];
}

struct ReadOnlyRow {
  std::string_view subcommand;  // "" for none (or, for programs with subcommands, no subcommand)
  ReadOperands operands;
  std::span<const std::string_view> forbidden;  // options that write or run something
  ReadCheck check;
  bool filter;  // only filters standard input to standard output
  std::string_view description;
};

struct ReadOnlyProgram {
  std::string_view name;
  Program program;
  std::span<const ReadOnlyRow> rows;
};

std::span<const ReadOnlyProgram> read_only_programs();

// The command only reads: a row matches, no option that writes or runs something, no
// redirection that writes a file other than /dev/null, no assignment that changes what
// runs, and no operand that is a sensitive path, a protected path of the context or
// known only when it runs. Decision allow.
std::optional<RowMatch> match_read_only(const SimpleCommand& command,
                                        const ClassifyContext* context);

// The command only filters its standard input to its standard output (jq, grep, head,
// sort without -o, python3 -m json.tool, ...): a read-only row marked as a filter.
// Decision none: a pipe into it is not execution.
std::optional<RowMatch> match_filter(const SimpleCommand& command);

// A recursive delete (rm -r) whose every target is a literal relative path inside the
// project: not the project itself, not its .git, not a bare wildcard, not escaping with
// "..". Needs the context's project root and working directory; without them, never.
// Decision none: ordinary cleanup.
std::optional<RowMatch> match_cleanup(const SimpleCommand& command, const ClassifyContext* context);

}  // namespace corvane::guarding
