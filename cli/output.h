// Output of the command: colour choice and writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "corvane/display.h"

namespace corvane::cli {

enum class ColorChoice : std::uint8_t { Auto, Always, Never };

bool wants_colour(std::FILE* stream, ColorChoice choice);

// Writes all of `text` to the stream; false when the stream failed.
bool write_all(std::FILE* stream, std::string_view text);

}  // namespace corvane::cli
