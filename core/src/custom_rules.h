// The custom rule files' internal pieces: the TOML reading and the nesting pre-check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "corvane/rule_config.h"

namespace corvane {

// The rule model of a TOML text; absent when the text is not valid TOML or nests too
// deep for the TOML reader.
std::optional<RuleConfig> parse_rules(std::string_view text);

// Whether the text could nest deeper than the TOML reader can take, judged in one pass
// before it is parsed.
bool nests_too_deep(std::string_view text);

// The text as ASCII of the same meaning for the TOML reader; absent when a non-ASCII
// character stands where TOML allows none, or is not well-formed UTF-8.
std::optional<std::string> ascii_toml(std::string_view text);

}  // namespace corvane
