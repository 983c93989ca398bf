// Helpers shared by the detector tests: rule names of a match mask, and the command
// texts of the shared corpus.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "rules/injection.h"

namespace corvane::testing {

inline std::vector<std::string_view> fired_ids(std::span<const DetectorRule> rules,
                                               RuleMask fired) {
  std::vector<std::string_view> ids;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if ((fired >> i) & 1U) ids.push_back(rules[i].id);
  }
  return ids;
}

// Every command of the corpus; empty when the corpus is not there.
inline std::vector<std::string> corpus_commands() {
  return test::corpus_commands();
}

}  // namespace corvane::testing
