// Small helpers shared by the unit tests.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "corvane/corvane.h"

namespace corvane::test {

inline std::string to_json(const AnalysisResult& result) {
  std::string out;
  write_json(result, out);
  return out;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline std::string repeat(std::string_view unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

}  // namespace corvane::test
