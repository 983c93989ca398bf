// Helpers shared by the detector tests: rule names of a match mask.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "rules/injection.h"

namespace corvane::test {

inline std::vector<std::string_view> fired_ids(std::span<const DetectorRule> rules,
                                               RuleMask fired) {
  std::vector<std::string_view> ids;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if ((fired >> i) & 1U) ids.push_back(rules[i].id);
  }
  return ids;
}

}  // namespace corvane::test
