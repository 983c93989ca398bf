// The user's own rules for the guard: [[block]] entries of every rule file, and [[allow]]
// entries of the user's own file only.
//
// Pattern words are split at blanks; single or double quotes group words ("git commit -m
// 'wip x'"). Patterns are matched on a simple command's parsed words, never on its text:
//
// - block: the first pattern word names the command by its base name (`rm` also blocks
//   `/bin/rm`); every option word of the pattern is present anywhere in the command,
//   with short clusters split (`-rf` also blocks `-r -f` and `-fr`) and a long option
//   also matching its `--name=value` form; the other pattern words appear among the
//   command's words in the same order, a `*` in one of them matching any run of
//   characters within that word. A block can only make the guard stricter.
// - allow: the command's words equal the pattern's words one for one, each a literal
//   word (no expansion, glob, ~ or brace), the first compared as written (`git` does not
//   allow `./git`); a final `*` matches any rest, also none. The command must not carry
//   assignments (`LD_PRELOAD=... npm test`) or redirections that write a file other
//   than /dev/null.
#pragma once

#include <optional>
#include <vector>

#include "corvane/rule_config.h"
#include "corvane/types.h"
#include "guard/model.h"

namespace corvane::guarding {

struct GuardRules {
  std::optional<RuleConfig> classify_rules;  // what RuleConfig::discover gives, for classify
  std::vector<BlockRule> block;              // from every rule file found
  std::vector<AllowRule> allow;              // from the user's own file only
};

// Looks at the project root's and the working directory's .corvane.toml and at
// $HOME/.config/corvane/rules.toml, reading each existing file once (a file that cannot
// be read or parsed is reported on standard error as RuleConfig does, and gives no rules).
// An allow entry of a project file is ignored: the project comes from the repository the
// agent works in and may be hostile.
GuardRules discover_guard_rules(const ClassifyContext* context);

// Rulings "user.block" (deny) and "user.allow" (allow) with the rule's reason.
std::optional<Ruling> match_block_rule(const SimpleCommand& command, const GuardRules& rules);
std::optional<Ruling> match_allow_rule(const SimpleCommand& command, const GuardRules& rules);

}  // namespace corvane::guarding
