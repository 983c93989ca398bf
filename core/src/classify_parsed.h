// Classification of a line that is already parsed, for a caller that needs the parse
// too (the guard); classify_inner is parse() followed by this.
#pragma once

#include <string_view>

#include "corvane/corvane.h"

namespace corvane {

AnalysisResult classify_parsed(std::string_view command, ParsedCommand parsed,
                               const ClassifyContext* context, const RuleConfig* rules);

}  // namespace corvane
