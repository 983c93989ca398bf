// Classification of a line that is already parsed, for a caller that needs the parse
// too (the guard); classify_inner is parse() followed by this.
#pragma once

#include <cstdint>
#include <string_view>

#include "corvane/corvane.h"

namespace corvane {

AnalysisResult classify_parsed(std::string_view command, ParsedCommand parsed,
                               const ClassifyContext* context, const RuleConfig* rules);

// A score raised by the penalty of an incomplete parse (partial +5, fallback +10), at most 100.
std::uint8_t with_parse_penalty(int score, ParseConfidence confidence);

}  // namespace corvane
