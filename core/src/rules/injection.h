// Built-in injection and obfuscation detectors: the rows. The scan that fires them is
// detectors/injection.cpp; each row names the text that triggers it there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

// Bit i set: rule i of the table (in table order) fired.
using RuleMask = std::uint32_t;

struct DetectorRule {
  std::uint8_t rule;  // its position in the table, as its enumeration names it
  std::string_view id;
  std::string_view description;
  std::uint8_t weight;
  RiskFactor risk_factor;
  std::string_view trigger;  // what the scan looks for
};

// The rows of the injection table, in table order.
enum class InjectionRule : std::uint8_t {
  CommandSubstitutionDollar,
  CommandSubstitutionBacktick,
  ProcessSubstitutionIn,
  ProcessSubstitutionOut,
  ParameterExpansion,
  IfsInjection,
  ArithmeticExpansion,
  UnicodeWhitespace,
  ControlCharacters,
  CarriageReturn,
  AnsiCQuoting,
  EscapedSemicolon,
  EscapedPipe,
  EscapedAmpersand,
  BraceExpansion,
  ProcEnvironAccess,
  DevTcpUdp,
  Base64Pipe,
  EvalUsage,
  DotSourcing,
  HexEscapeSequences,
  LdPreload,
  PathInjection,
  HistoryManipulation,
  NullByte,
  PipeToShell,
};

template <typename Rule>
constexpr std::uint8_t row(Rule rule) {
  return static_cast<std::uint8_t>(rule);
}

template <typename Rule>
constexpr RuleMask bit(Rule rule) {
  return RuleMask{1} << static_cast<unsigned>(rule);
}

// Whether every row stands at the position its enumeration gives it.
template <typename Rows>
constexpr bool rows_in_order(const Rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].rule != i) return false;
  }
  return rows.size() <= sizeof(RuleMask) * 8;
}

std::span<const DetectorRule> injection_rules();

// Largest weight among the fired rules of `rules`; 0 when none fired.
std::uint8_t max_weight(std::span<const DetectorRule> rules, RuleMask fired);

}  // namespace corvane
