// The one-line reason of one command analysis.
#pragma once

#include <string>

#include "corvane/types.h"

namespace corvane {

void append_reason(const CommandAnalysis& analysis, std::string& out);
std::string generate_reason(const CommandAnalysis& analysis);

}  // namespace corvane
