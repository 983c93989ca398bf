// Small byte-exact text helpers shared by the units.
#pragma once

#include <string_view>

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

// The text after the last "/" of an executable as written; all of it when it has
// no "/"; empty when it ends in "/".
constexpr std::string_view base_name(std::string_view executable) {
  const auto slash = executable.rfind('/');
  return slash == std::string_view::npos ? executable : executable.substr(slash + 1);
}

}  // namespace corvane
