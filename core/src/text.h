// Small byte-exact text helpers shared by the units.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace corvane {

constexpr bool contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

// A C0 control character or DEL, other than the tab, line feed and carriage return
// that command lines hold as layout.
constexpr bool is_control_byte(unsigned char byte) {
  return byte <= 0x08 || byte == 0x0B || byte == 0x0C || (byte >= 0x0E && byte <= 0x1F) ||
         byte == 0x7F;
}

// The number of a file descriptor as a redirection writes it ("2" in 2>&1), when the
// text is one.
inline std::optional<std::uint32_t> descriptor_number(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The text after the last "/" of an executable as written; all of it when it has
// no "/"; empty when it ends in "/".
constexpr std::string_view base_name(std::string_view executable) {
  const auto slash = executable.rfind('/');
  return slash == std::string_view::npos ? executable : executable.substr(slash + 1);
}

// A word as the shell must see it to receive it unchanged: as it is when it holds only
// plain characters, single-quoted otherwise.
inline std::string shell_quoted(std::string_view word) {
  constexpr std::string_view kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./=:@%+,-";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string_view::npos) {
    return std::string(word);
  }
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace corvane
