// What the rest of the core knows of parse() beyond its result.
#pragma once

#include <string_view>

namespace corvane {

// The message of the ParseError warning of a line that was not parsed whole. Its
// first segment is the whole line; any others come from parsing it piece by piece.
inline constexpr std::string_view kNotParsedWhole = "tree-sitter parse returned None";

}  // namespace corvane
