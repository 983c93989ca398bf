// The taint escalation table and the choice of one rule for a source-to-sink flow.
#include "rules/escalation.h"

#include <array>

namespace corvane {
namespace {

using RF = RiskFactor;
using Src = SourceClass;
using Sink = SinkClass;

// Row order carries meaning, because a later row wins a tie on score. For NetworkDownload to
// Execution without encoding, any_to_execution and network_download_to_execution both score 35,
// and the second is chosen because it stands lower. Moving rows or changing scores can therefore
// change which rule is reported.
constexpr std::array<EscalationRule, 15> kEscalationRules{{
    {"sensitive_file_to_network", "T1041", "Sensitive file content sent to network",
     Src::SensitiveFile, Sink::Network, false, 30, RF::NetworkExfiltration},
    {"any_to_execution", "T1059.004", "Data piped to shell execution", Src::AnyRead,
     Sink::Execution, false, 35, RF::PipeToExecution},
    {"network_download_to_execution", "T1204.002",
     "Remote content piped to execution (curl|bash pattern)", Src::NetworkDownload, Sink::Execution,
     false, 35, RF::UntrustedExecution},
    {"sensitive_file_encoded_to_network", "T1132.001", "Sensitive data encoded then exfiltrated",
     Src::SensitiveFile, Sink::Network, true, 40, RF::ObfuscatedExfiltration},
    {"sensitive_file_to_file_write", "T1074.001", "Sensitive data copied to new location",
     Src::SensitiveFile, Sink::FileWrite, false, 20, RF::SecretsExposure},
    {"env_var_to_network", "T1041", "Environment variables exfiltrated to network", Src::EnvVar,
     Sink::Network, false, 30, RF::NetworkExfiltration},
    {"network_download_to_file_write", "T1105", "Remote content written to file",
     Src::NetworkDownload, Sink::FileWrite, false, 15, RF::Write},
    {"any_read_to_network", "T1048", "Local data sent to network", Src::AnyRead, Sink::Network,
     false, 20, RF::NetworkExfiltration},
    {"env_var_to_execution", "T1059.004", "Environment variable content executed", Src::EnvVar,
     Sink::Execution, false, 30, RF::CommandExecution},
    {"sensitive_file_encoded_to_file_write", "T1027", "Sensitive data encoded and written to file",
     Src::SensitiveFile, Sink::FileWrite, true, 25, RF::ObfuscatedCommand},
    {"any_read_encoded_to_network", "T1132.001", "Data encoded then exfiltrated", Src::AnyRead,
     Sink::Network, true, 30, RF::ObfuscatedExfiltration},
    {"env_var_encoded_to_network", "T1132.001", "Environment variables encoded then exfiltrated",
     Src::EnvVar, Sink::Network, true, 35, RF::ObfuscatedExfiltration},
    {"network_download_encoded_to_execution", "T1027.010", "Remote content decoded then executed",
     Src::NetworkDownload, Sink::Execution, true, 40, RF::UntrustedExecution},
    {"any_read_to_file_write", "T1074.001", "Data read and written to new location", Src::AnyRead,
     Sink::FileWrite, false, 10, RF::Write},
    {"sensitive_file_to_execution", "T1059.004", "Sensitive file content executed as commands",
     Src::SensitiveFile, Sink::Execution, false, 35, RF::CommandExecution},
}};

// A rule naming AnyRead applies to every source class.
constexpr bool applies(const EscalationRule& rule, SourceClass source, SinkClass sink,
                       bool has_encoding) {
  // The wildcard works on the rule side only: a flow whose own source is AnyRead matches just the
  // AnyRead rows. Encoding is one-way too, so an encoded flow still qualifies for rules that do
  // not ask for it.
  return (rule.source == source || rule.source == SourceClass::AnyRead) && rule.sink == sink &&
         (has_encoding || !rule.requires_encoding);
}

}  // namespace

// The span views the static table, so it stays valid for the whole run and shows the rows in
// tie-breaking order.
std::span<const EscalationRule> escalation_rules() {
  return kEscalationRules;
}

// EnvVar to Network with encoding meets 30, then 20, then 30 from any_read_encoded_to_network,
// which replaces the first by the tie rule, and ends on 35. Every sink has an AnyRead row without
// the encoding condition, so each pair of named enumerators finds a rule.
const EscalationRule* find_taint_escalation(SourceClass source, SinkClass sink, bool has_encoding) {
  const EscalationRule* best = nullptr;
  for (const EscalationRule& rule : kEscalationRules) {
    // ">=": on equal scores the later rule wins.
    if (applies(rule, source, sink, has_encoding) && (!best || rule.score >= best->score)) {
      // Points into the static table, so callers may keep the result but do not own it.
      best = &rule;
    }
  }
  return best;
}

}  // namespace corvane
