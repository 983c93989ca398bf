// The built-in command rule table and its dangerous-flag rules.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "corvane/types.h"

namespace corvane {

struct FlagRule {
  std::span<const std::string_view> flags;  // pattern words, 1 to 3
  std::string_view description;
  std::int8_t weight;
  RiskFactor risk_factor;
};

struct CommandRule {
  std::string_view name;
  std::string_view mitre;  // empty: no technique
  Intent intent;
  Reversibility reversibility;
  std::span<const FlagRule> dangerous_flags;
};

std::span<const CommandRule> command_rules();

// First rule whose name equals `base_name` byte for byte, or null.
const CommandRule* lookup_command_rule(std::string_view base_name);

}  // namespace corvane
