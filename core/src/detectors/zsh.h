// The scan that fires the zsh detector rows of rules/zsh.h over a text.
#pragma once

#include <string_view>

#include "rules/zsh.h"

namespace corvane {

RuleMask match_zsh_rules(std::string_view text);

}  // namespace corvane
