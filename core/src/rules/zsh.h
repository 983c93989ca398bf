// Built-in zsh-specific detectors; consulted only for commands run under zsh.
#pragma once

#include <span>
#include <string_view>

#include "rules/injection.h"

namespace corvane {

std::span<const DetectorRule> zsh_rules();

RuleMask match_zsh_rules(std::string_view text);

}  // namespace corvane
