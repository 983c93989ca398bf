// Lookup by name in a constant table whose names are unique: the row indices sorted by
// name at compile time, searched by bisection. With unique names the row found is the
// one a search in table order would find first.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {

template <std::size_t N>
class NameIndex {
 public:
  template <typename Row>
  consteval explicit NameIndex(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) names_[i] = {rows[i].name, static_cast<std::uint16_t>(i)};
    std::sort(names_.begin(), names_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < N; ++i) {
      if (names_[i - 1].name == names_[i].name) throw "table names must be unique";
    }
  }

  // Row index of `name`, or N when no row has it.
  constexpr std::size_t find(std::string_view name) const {
    const auto it = std::lower_bound(names_.begin(), names_.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.name < n; });
    return it != names_.end() && it->name == name ? it->row : N;
  }

 private:
  struct Entry {
    std::string_view name;
    std::uint16_t row = 0;
  };
  std::array<Entry, N> names_{};
};

}  // namespace corvane
