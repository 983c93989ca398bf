#include "unicode.h"

#include <gtest/gtest.h>

#include <string_view>

namespace corvane {
namespace {

struct DecodeCase {
  std::string_view bytes;
  char32_t code_point;
  int length;
};

TEST(Unicode, DecodesWellFormedAndRejectsIllFormedUtf8) {
  const DecodeCase cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x86\x92", 0x2192, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", kReplacementCharacter, 1},          // stray continuation byte
      {"\xC0\xA0", kReplacementCharacter, 1},      // overlong space
      {"\xC1\xBF", kReplacementCharacter, 1},      // overlong
      {"\xE0\x80\x8B", kReplacementCharacter, 1},  // overlong vertical tab
      {"\xED\xA0\x80", kReplacementCharacter, 1},  // surrogate
      {"\xF0\x80\x80\x80", kReplacementCharacter, 1},
      {"\xF4\x90\x80\x80", kReplacementCharacter, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", kReplacementCharacter, 1},
      {"\xE2\x80", kReplacementCharacter, 1},      // truncated
      {"\xE2\x41\x80", kReplacementCharacter, 1},  // second byte not a continuation
      {"\xE2\x80\x41", kReplacementCharacter, 1},  // third byte not a continuation
      {"\xFF", kReplacementCharacter, 1},
  };
  for (const auto& c : cases) {
    const Utf8Char ch = decode_utf8(c.bytes, 0);
    EXPECT_EQ(ch.code_point, c.code_point) << ::testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(ch.length, c.length) << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(Unicode, WhiteSpaceIsTheUnicodeProperty) {
  for (const char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A,
                           0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
  }
  for (const char32_t c : {0x00, 0x08, 0x0E, 0x1C, 0x1F, 0x21, 0x180E, 0x200B, 0x2060, 0xFEFF}) {
    EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(Unicode, AlphabeticIsTheUnicodeProperty) {
  const char32_t alphabetic[] = {
      'A',     'Z', 'a', 'z',
      0xAA,     // feminine ordinal indicator (Lo)
      0xB5,     // micro sign
      0xE9,     // é
      0x0345,   // combining ypogegrammeni (Other_Alphabetic)
      0x0416,   // Cyrillic Ж
      0x05D0,   // Hebrew alef
      0x0627,   // Arabic alef
      0x0905,   // Devanagari a
      0x2160,   // Roman numeral one (Nl)
      0x3042,   // Hiragana a
      0x4E2D,   // CJK 中
      0x9FFF,   // last of the CJK block (Unicode 14)
      0xAC00,   // Hangul syllable
      0x10400,  // Deseret
      0x20000,  // CJK extension B
      0x2A6DF,
      0x30000,  // CJK extension G
  };
  const char32_t not_alphabetic[] = {
      0,        '0', '9', '=', '@', '[', '`', '{', 0x7F, 0xA0, 0xD7, 0xF7,
      0x0301,   // combining acute accent (Mn, not Other_Alphabetic)
      0x0660,   // Arabic-Indic digit zero
      0x2192,   // arrow
      0x3000,   // ideographic space
      0xD800,   // surrogate
      0xFFFD,   // replacement character
      0x1F600,  // emoji
      0x2A6E0,  // just past CJK extension B
      0x10FFFF,
  };
  for (const char32_t c : alphabetic) {
    EXPECT_TRUE(is_alphabetic(c)) << std::hex << static_cast<unsigned>(c);
  }
  for (const char32_t c : not_alphabetic) {
    EXPECT_FALSE(is_alphabetic(c)) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace corvane
