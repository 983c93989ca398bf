// Decoding of well-formed UTF-8, one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;  // 0: the bytes do not start a well-formed character
};

constexpr bool is_continuation_byte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The well-formed character at the start of `text` (Unicode's table of well-formed
// byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
constexpr Utf8Char decode_utf8(std::string_view text) {
  if (text.empty()) return {};
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  if (at(1) < low || at(1) > high) return {};
  char32_t code = lead & (0x7F >> length);
  code = (code << 6) | (at(1) & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation_byte(at(i))) return {};
    code = (code << 6) | (at(i) & 0x3F);
  }
  return {code, length};
}

}  // namespace corvane
