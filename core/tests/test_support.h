// Small helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// Compares a table rendered as text with its checked-in copy in core/tests/tables/, so
// that a change to a table shows as one readable diff. CORVANE_WRITE_TABLES=1 rewrites
// the copies:
//   CORVANE_WRITE_TABLES=1 ./build/dev/corvane_tests --gtest_filter='Tables*'
inline void expect_rendered_table(std::string_view name, const std::string& rendered) {
  const std::filesystem::path file =
      std::filesystem::path(CORVANE_TESTS_DIR) / "tables" / (std::string(name) + ".txt");
  if (std::getenv("CORVANE_WRITE_TABLES") != nullptr) {
    std::ofstream(file, std::ios::binary) << rendered;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << file;
  std::stringstream recorded;
  recorded << in.rdbuf();
  EXPECT_EQ(rendered, recorded.str()) << "table " << name << " differs from " << file;
}

}  // namespace corvane::test
