// Built-in injection and obfuscation detectors.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

// Bit i set: rule i of the table (in table order) fired.
using RuleMask = std::uint32_t;

struct DetectorRule {
  std::string_view id;
  std::string_view description;
  std::uint8_t weight;
  RiskFactor risk_factor;
};

std::span<const DetectorRule> injection_rules();

RuleMask match_injection_rules(std::string_view text);

// Largest weight among the fired rules of `rules`; 0 when none fired.
std::uint8_t max_weight(std::span<const DetectorRule> rules, RuleMask fired);

}  // namespace corvane
