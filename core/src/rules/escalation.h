// Built-in taint escalation rules.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

enum class SourceClass : std::uint8_t { SensitiveFile, EnvVar, AnyRead, NetworkDownload };
enum class SinkClass : std::uint8_t { Network, Execution, FileWrite };

struct EscalationRule {
  std::string_view name;
  std::string_view technique_id;
  std::string_view description;
  SourceClass source;  // AnyRead matches every source class
  SinkClass sink;
  bool requires_encoding;
  std::uint8_t score;
  RiskFactor risk_factor;
};

std::span<const EscalationRule> escalation_rules();

// Highest-scoring candidate; on ties the later rule. Null when there is none.
const EscalationRule* find_taint_escalation(SourceClass source, SinkClass sink, bool has_encoding);

}  // namespace corvane
