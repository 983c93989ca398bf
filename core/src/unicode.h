// UTF-8 decoding and the two Unicode properties the detectors test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

// One character decoded from UTF-8. An ill-formed byte decodes as U+FFFD of
// length 1, so a scan resumes at the next byte.
struct Utf8Char {
  char32_t code_point;
  std::uint8_t length;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool is_continuation_byte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

namespace utf8_detail {

// Well-formed sequences only: no overlong forms, no surrogates, nothing past U+10FFFF.
constexpr Utf8Char decode_multibyte(std::string_view text, std::size_t pos) {
  constexpr Utf8Char kInvalid{kReplacementCharacter, 1};
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return kInvalid;
  }
  if (text.size() - pos < length) return kInvalid;
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (second < second_min || second > second_max) return kInvalid;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[pos + k]);
    if (!is_continuation_byte(byte)) return kInvalid;
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, static_cast<std::uint8_t>(length)};
}

}  // namespace utf8_detail

// The character that starts at `pos` (which must be inside `text`).
constexpr Utf8Char decode_utf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  return utf8_detail::decode_multibyte(text, pos);
}

// True when the character stands for a byte that starts no well-formed sequence
// (a real U+FFFD in the text is three bytes long).
constexpr bool is_ill_formed(Utf8Char c) {
  return c.length == 1 && c.code_point == kReplacementCharacter;
}

constexpr bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = decode_utf8(text, pos);
    if (is_ill_formed(c)) return false;
    pos += c.length;
  }
  return true;
}

// The Unicode White_Space property.
constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Length in bytes of the Unicode white space character that starts at `pos`, or 0.
// Every multi-byte white space character begins with a lead byte, which never
// occurs inside another character, so matching the exact byte sequences gives the
// same answer as decoding; bytes that are not valid UTF-8 are not white space.
constexpr std::size_t white_space_length(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t k) -> unsigned {
    return pos + k < text.size() ? static_cast<unsigned char>(text[pos + k]) : 0u;
  };
  const unsigned b0 = byte(0);
  const unsigned b1 = byte(1);
  const unsigned b2 = byte(2);
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  if (b0 == 0xC2) return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;  // U+0085, U+00A0
  if (b0 == 0xE1) return b1 == 0x9A && b2 == 0x80 ? 3 : 0;  // U+1680
  if (b0 == 0xE3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;  // U+3000
  if (b0 != 0xE2) return 0;
  if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
    return 3;                               // U+2000..200A, 2028, 2029, 202F
  return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
}

// The Unicode Alphabetic property.
bool is_alphabetic(char32_t c);

}  // namespace corvane
