// Lists of words as constant data: `kWords<"-r", "--recursive">` is a constant array of its
// own, so table rows can hold spans of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace corvane {

// A string literal usable as a template argument.
template <std::size_t N>
struct Literal {
  char text[N]{};
  constexpr Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Literal... Words>
inline constexpr std::array<std::string_view, sizeof...(Words)> kWords{Words.view()...};

}  // namespace corvane
