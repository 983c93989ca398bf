// Built-in sensitive path rules.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

struct SensitivePathRule {
  std::string_view pattern;
  std::string_view description;
  Sensitivity sensitivity;
};

std::span<const SensitivePathRule> sensitive_path_rules();

bool path_matches(std::string_view text, std::string_view pattern);

// Level of the best matching rule for a path as written, or nothing.
std::optional<Sensitivity> match_sensitivity(std::string_view path);

}  // namespace corvane
