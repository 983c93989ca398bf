// What the guard knows, as a list: every row with its id, what it decides and the lines it
// is written for. For documentation, reports (SARIF rules) and `corvane rules`.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "corvane/guard.h"

namespace corvane {

struct KnowledgeRow {
  std::string_view id;       // "git.reset-hard"
  std::string_view family;   // "git"
  std::string_view program;  // "git"; empty for rows about any command
  std::string_view verb;     // "reset"; empty without one
  std::string_view effect;   // "floor", "cap", "proof", "runs", "variable", "file"
  GuardDecision decision = GuardDecision::None;  // for a proof: allow
  std::string_view description;
  std::span<const std::string_view> examples;
  std::span<const std::string_view> near_misses;
};

// Every row once, by family in a fixed order, then the guard's own rows, the environment
// variables and the notable files.
std::vector<KnowledgeRow> knowledge_rows();

}  // namespace corvane
