// Stand-ins for the guard's tables with a few rows each, so that the guard's
// composition can be built and tested before the real tables arrive; removed at the
// merge (see tables.h).
#include <algorithm>
#include <array>
#include <string_view>

#include "guard/options.h"
#include "guard/tables.h"
#include "text.h"

namespace corvane::guarding {
namespace {

bool one_of(std::string_view name, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// True if at least one redirect opens a target for writing, appending or both reading and writing.
// A target whose value is exactly /dev/null does not count, so `ls > /dev/null` still passes as a
// command that writes nothing, while `ls > out` does not.
bool writes_a_file(const SimpleCommand& command) {
  return std::any_of(command.redirects.begin(), command.redirects.end(), [](const Redirect& r) {
    const bool writes =
        r.op == RedirectOp::Write || r.op == RedirectOp::Append || r.op == RedirectOp::ReadWrite;
    return writes && r.target.value != "/dev/null";
  });
}

// Index 0 is the command name, so index 1 is the first argument. An index past the end gives
// false, which lets callers ask about `git` on its own without checking the length first.
bool word_is(const SimpleCommand& command, std::size_t index, std::string_view value) {
  return index < command.words.size() && command.words[index].value == value;
}

constexpr std::array<std::string_view, 1> kRmLongFlags{"recursive"};
constexpr OptionSpec kRmSpec{"", {}, kRmLongFlags, true, true};

// On true, args holds the parsed arguments, and its operands are positions in command.args(), not
// in command.words. For a name other than rm, args is left as the caller passed it, so read it
// only after a true result.
bool is_recursive_rm(const SimpleCommand& command, ParsedArgs& args) {
  if (base_name(command.name()) != "rm") return false;
  args = parse_args(command.args(), kRmSpec);
  // 'r' is asked for together with its long form; 'R' needs its own query.
  return args.has('r', "recursive") || args.has('R');
}

}  // namespace

GuardRules discover_guard_rules(const ClassifyContext* context) {
  return GuardRules{RuleConfig::discover(context), {}, {}};
}

std::optional<RowMatch> match_destructive(const SimpleCommand& command,
                                          const ClassifyContext* /*context*/) {
  // The subcommand must be the second word, but --hard may stand anywhere: `git reset HEAD~1
  // --hard` matches as well as `git reset --hard HEAD~1`.
  if (base_name(command.name()) == "git" && word_is(command, 1, "reset") &&
      std::any_of(command.words.begin(), command.words.end(),
                  [](const Word& w) { return w.value == "--hard"; })) {
    return RowMatch{GuardDecision::Deny, "destructive",
                    "git reset --hard: discards uncommitted work",
                    RiskFactor::GitHistoryDestruction};
  }
  ParsedArgs args;
  if (is_recursive_rm(command, args)) {
    // One matching operand is enough, so `rm -r build /` is denied for its second one. The
    // comparison is on the whole word: `/tmp` does not match `/`.
    for (std::size_t index : args.operands) {
      const std::string_view target = command.args()[index].value;
      if (target == "/" || target == "/*" || target == "~" || target == "$HOME") {
        return RowMatch{GuardDecision::Deny, "destructive",
                        "rm -r: recursive delete of root or home", RiskFactor::RecursiveDelete};
      }
    }
  }
  return std::nullopt;
}

std::optional<RowMatch> match_read_only(const SimpleCommand& command,
                                        const ClassifyContext* /*context*/) {
  static constexpr std::array<std::string_view, 7> kReaders{"ls",   "pwd",  "cat", "echo",
                                                            "grep", "head", "wc"};
  // This has to come before the name lookup: `echo x > notes` names a reader but changes a file,
  // so it gets no row.
  if (writes_a_file(command)) return std::nullopt;
  const std::string_view name = base_name(command.name());
  if (one_of(name, kReaders)) return RowMatch{GuardDecision::Allow, "read-only", name, {}};
  if (name == "git" && (word_is(command, 1, "status") || word_is(command, 1, "log"))) {
    return RowMatch{GuardDecision::Allow, "read-only", "git status/log", {}};
  }
  return std::nullopt;
}

std::optional<RowMatch> match_filter(const SimpleCommand& command) {
  static constexpr std::array<std::string_view, 8> kFilters{"grep", "jq",  "head", "tail",
                                                            "wc",   "cut", "tr",   "uniq"};
  if (writes_a_file(command) || !one_of(base_name(command.name()), kFilters)) return std::nullopt;
  // The decision is None, not Allow. grep, head and wc are also in the read-only table, where the
  // same command gets Allow.
  return RowMatch{GuardDecision::None, "filter", "a pipe into a filter is not execution", {}};
}

std::optional<RowMatch> match_cleanup(const SimpleCommand& command,
                                      const ClassifyContext* context) {
  // Operands are accepted below by their text alone, as relative paths, which says something about
  // the project only when the working directory is the project root. Without a context, or with
  // either path unset, there is no match.
  if (context == nullptr || !context->project_root || !context->cwd ||
      *context->project_root != *context->cwd) {
    return std::nullopt;
  }
  ParsedArgs args;
  // The order matters: is_recursive_rm fills args, and only then can operands be tested. An rm
  // without operands is no cleanup.
  if (!is_recursive_rm(command, args) || args.operands.empty()) return std::nullopt;
  for (std::size_t index : args.operands) {
    const Word& target = command.args()[index];
    // Each operand must pass, or the whole command gets no row: `rm -r build dist` matches, `rm -r
    // build ../dist` does not. A non-literal word is refused because its final value is not known
    // here, a leading dot rules out `.`, `./x` and `.git`, and the search for `..` catches
    // `a/../../b`.
    if (!target.is_literal() || target.value.empty() || target.value.starts_with('/') ||
        target.value.starts_with('.') || contains(target.value, "..")) {
      return std::nullopt;
    }
  }
  return RowMatch{GuardDecision::None, "cleanup", "recursive delete inside the project", {}};
}

std::optional<RowMatch> match_block_rule(const SimpleCommand& /*command*/,
                                         const GuardRules& /*rules*/) {
  return std::nullopt;
}

std::optional<RowMatch> match_allow_rule(const SimpleCommand& /*command*/,
                                         const GuardRules& /*rules*/) {
  return std::nullopt;
}

}  // namespace corvane::guarding
