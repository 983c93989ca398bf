// The guard's tables of destructive, read-only, filter and cleanup operations and the
// user's block/allow rules, as the guard calls them. These declarations stand in for
// rules/destructive.h, rules/read_only.h and guard/user_rules.h, which are built on
// their own branch; at the merge this header includes those three instead and
// tables_stub.cpp goes away.
#pragma once

#include <optional>
#include <vector>

#include "corvane/rule_config.h"
#include "corvane/types.h"
#include "guard/command.h"

namespace corvane::guarding {

struct BlockRule {};
struct AllowRule {};

struct GuardRules {
  std::optional<RuleConfig> classify_rules;
  std::vector<BlockRule> block;
  std::vector<AllowRule> allow;
};

GuardRules discover_guard_rules(const ClassifyContext* context);

std::optional<RowMatch> match_destructive(const SimpleCommand& command,
                                          const ClassifyContext* context);
std::optional<RowMatch> match_read_only(const SimpleCommand& command,
                                        const ClassifyContext* context);
std::optional<RowMatch> match_filter(const SimpleCommand& command);
std::optional<RowMatch> match_cleanup(const SimpleCommand& command, const ClassifyContext* context);
std::optional<RowMatch> match_block_rule(const SimpleCommand& command, const GuardRules& rules);
std::optional<RowMatch> match_allow_rule(const SimpleCommand& command, const GuardRules& rules);

}  // namespace corvane::guarding
