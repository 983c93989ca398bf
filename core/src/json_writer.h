// The JSON writer shared by the result and verdict texts: compact, keys in the order
// written, enumerations as their serialized names, absent optionals as null. Texts are
// copied byte for byte apart from the escapes JSON needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::json {

// Escape of each byte: 0 = copied unchanged, 'u' = \u00XX, anything else = backslash + it.
constexpr std::array<char, 256> make_escape_table() {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}
inline constexpr std::array<char, 256> kEscape = make_escape_table();

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void raw(std::string_view text) { out_.append(text); }
  void raw(char c) { out_.push_back(c); }

  // Appends `text` as a JSON string, copying each run of bytes that need no escape at once.
  void string(std::string_view text) {
    out_.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char escape = kEscape[static_cast<unsigned char>(text[i])];
      if (escape == 0) continue;
      out_.append(text.data() + run, i - run);
      run = i + 1;
      if (escape == 'u') {
        constexpr std::string_view kHex = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(text[i]);
        const char code[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xf]};
        out_.append(code, sizeof code);
      } else {
        const char code[2] = {'\\', escape};
        out_.append(code, sizeof code);
      }
    }
    out_.append(text.data() + run, text.size() - run);
    out_.push_back('"');
  }

  void optional_string(const std::optional<std::string>& text) {
    if (text) {
      string(*text);
    } else {
      raw("null");
    }
  }

  void number(std::uint8_t value) {
    char digits[3];
    std::size_t n = 0;
    unsigned v = value;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n != 0) out_.push_back(digits[--n]);
  }

  void number(std::int8_t value) {
    if (value < 0) out_.push_back('-');
    const int magnitude = value < 0 ? -static_cast<int>(value) : value;
    number(static_cast<std::uint8_t>(magnitude));
  }

  // Enumerations are written by name; the names never need escaping.
  template <typename Enum>
  void name_of(Enum value) {
    out_.push_back('"');
    out_.append(name(value));
    out_.push_back('"');
  }

  template <typename Item, typename WriteItem>
  void list(const std::vector<Item>& items, WriteItem write_item) {
    out_.push_back('[');
    bool first = true;
    for (const Item& item : items) {
      if (!first) out_.push_back(',');
      first = false;
      write_item(item);
    }
    out_.push_back(']');
  }

  template <typename Enum>
  void name_list(const std::vector<Enum>& values) {
    list(values, [this](Enum v) { name_of(v); });
  }

 private:
  std::string& out_;
};

}  // namespace corvane::json
