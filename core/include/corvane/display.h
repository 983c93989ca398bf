// Text shown to people: escaping of what a terminal would act on, colour, numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view text);

// `text` with control, format, separator (other than the space), private-use and
// surrogate characters written as escapes (\t \n \r \xHH \uHHHH \UHHHHHHHH), so a
// command cannot rewrite the terminal it is shown on. Bytes that are not UTF-8 are
// written as \xHH.
std::string printable(std::string_view text);

// Python's str.strip() of bytes: ASCII whitespace only.
bool blank(std::string_view line);

inline constexpr std::string_view kReset = "\x1b[0m";
inline constexpr std::string_view kDim = "\x1b[2m";
std::string_view level_colour(RiskLevel level);
std::string paint(std::string_view text, std::string_view code, bool colour);

// 1234567 -> "1,234,567".
std::string grouped(std::uint64_t value);

}  // namespace corvane
