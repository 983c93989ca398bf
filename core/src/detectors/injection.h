// The scan that fires the injection detector rows of rules/injection.h over a text.
#pragma once

#include <string_view>

#include "rules/injection.h"

namespace corvane {

RuleMask match_injection_rules(std::string_view text);

}  // namespace corvane
