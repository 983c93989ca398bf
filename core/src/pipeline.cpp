/*
 * Traces how data may pass from a command that reads or fetches something to a later one that
 * runs, sends or stores it. analyze_pipeline gives the commands before the last an optional source
 * class, collects the sinks, and looks up an escalation rule for pairs of a source and a later
 * sink. A loop over the pairs fills the capped list of flows, while highest_escalation finds the
 * score's increase in a single pass; both must agree on what counts as encoded.
 */
#include "pipeline.h"

#include <algorithm>
#include <array>
#include <optional>

#include "rules/escalation.h"
#include "text.h"

namespace corvane {
namespace {

constexpr std::array<std::string_view, 3> kDownloadTools{"curl", "wget", "fetch"};
constexpr std::array<std::string_view, 4> kRawNetworkTools{"nc", "ncat", "socat", "telnet"};
constexpr std::array<std::string_view, 12> kEncodingTools{"base64", "xxd",     "od",    "hexdump",
                                                          "gzip",   "gunzip",  "bzip2", "bunzip2",
                                                          "xz",     "openssl", "gpg",   "uuencode"};

// A line can hold millions of segments; the flows of every source-sink pair would grow
// with the square of that. The list keeps the first flows; the score still weighs all pairs.
constexpr std::size_t kMaxTaintFlows = 10000;

template <std::size_t N>
bool executable_in(const CommandAnalysis& a, const std::array<std::string_view, N>& names) {
  if (!a.executable) return false;
  const std::string_view base = base_name(*a.executable);
  return std::find(names.begin(), names.end(), base) != names.end();
}

bool has_intent(const CommandAnalysis& a, Intent intent) {
  return std::find(a.intent.begin(), a.intent.end(), intent) != a.intent.end();
}

bool has_factor(const CommandAnalysis& a, RiskFactor factor) {
  return std::find(a.risk_factors.begin(), a.risk_factors.end(), factor) != a.risk_factors.end();
}

bool reads_sensitive_target(const CommandAnalysis& a) {
  return std::any_of(a.targets.begin(), a.targets.end(), [](const Target& t) {
    return t.sensitivity == Sensitivity::System || t.sensitivity == Sensitivity::Secrets ||
           t.sensitivity == Sensitivity::Protected;
  });
}

FlowType flow_type_of(std::span<const SegmentOperator> operators) {
  // No operators at all counts as a pipe, in line with find_sinks, which also takes a missing
  // operator as one.
  if (operators.empty()) return FlowType::Pipe;
  std::array<bool, 4> seen{};
  for (SegmentOperator op : operators) {
    // Background is left out of the count: Pipe with Background stays Pipe, and Background alone
    // ends up as Sequence below. Pipe with And gives two distinct kinds and so Mixed.
    if (op != SegmentOperator::Background) seen[static_cast<std::size_t>(op)] = true;
  }
  const auto distinct = std::count(seen.begin(), seen.end(), true);
  if (distinct >= 2) return FlowType::Mixed;
  if (distinct == 0) return FlowType::Sequence;
  // Pipe, And, Or and Sequence share their numbers with the flow types of the same name.
  return static_cast<FlowType>(std::find(seen.begin(), seen.end(), true) - seen.begin());
}

std::optional<SourceClass> source_class(const CommandAnalysis& a) {
  const bool reads = has_intent(a, Intent::Read);
  // The order of the tests decides when several classes fit: reading a secrets file is
  // SensitiveFile even if the command contains "$", while an ordinary read with "$" in it is
  // EnvVar and not AnyRead.
  if (reads && reads_sensitive_target(a)) return SourceClass::SensitiveFile;
  if (has_intent(a, Intent::EnvModify)) return SourceClass::EnvVar;
  if (contains(a.command, "printenv") || contains(a.command, "$")) return SourceClass::EnvVar;
  if (has_intent(a, Intent::Network) && executable_in(a, kDownloadTools) &&
      !has_factor(a, RiskFactor::NetworkExfiltration)) {
    return SourceClass::NetworkDownload;
  }
  if (reads || has_intent(a, Intent::Search) || has_intent(a, Intent::Info)) {
    return SourceClass::AnyRead;
  }
  return std::nullopt;
}

std::optional<SinkClass> sink_class(const CommandAnalysis& a) {
  // Execute wins over the other intents, so a command that both runs code and uses the network is
  // an Execution sink.
  if (has_intent(a, Intent::Execute)) return SinkClass::Execution;
  if (has_intent(a, Intent::Network)) {
    const bool exfiltrates = std::any_of(a.flags.begin(), a.flags.end(), [](const FlagAnalysis& f) {
      return f.risk_factor == RiskFactor::NetworkExfiltration;
    });
    // The Network intent alone is not enough: without an exfiltrating flag or a raw network tool,
    // the command is a sink only if it also has the Write intent.
    if (exfiltrates || executable_in(a, kRawNetworkTools)) return SinkClass::Network;
  }
  if (has_intent(a, Intent::Write)) return SinkClass::FileWrite;
  return std::nullopt;
}

std::string first_path(const CommandAnalysis& a) {
  for (const Target& t : a.targets) {
    if (t.path) return *t.path;
  }
  return {};
}

TaintSource make_source(SourceClass cls, const CommandAnalysis& a) {
  switch (cls) {
    case SourceClass::SensitiveFile:
      return {TaintSourceKind::SensitiveFile, first_path(a)};
    case SourceClass::EnvVar:
      return {TaintSourceKind::EnvironmentVar, {}};
    case SourceClass::NetworkDownload:
      return {TaintSourceKind::CommandOutput, {}};
    case SourceClass::AnyRead:
      break;
  }
  return {TaintSourceKind::Stdin, {}};
}

TaintSink make_sink(SinkClass cls, const CommandAnalysis& a) {
  switch (cls) {
    case SinkClass::Network:
      return {TaintSinkKind::NetworkSend, {}};
    case SinkClass::Execution:
      return {TaintSinkKind::Execution, {}};
    case SinkClass::FileWrite:
      break;
  }
  return {TaintSinkKind::FileWrite, first_path(a)};
}

// A command that can receive data, by its position in the line. find_sinks adds these in ascending
// order, and both later passes over them rely on that to move forward only.
struct Sink {
  std::size_t index;
  SinkClass cls;
};

// Sinks are the commands fed through a pipe (or with no operator recorded before them).
std::vector<Sink> find_sinks(std::span<const CommandAnalysis> analyses,
                             std::span<const SegmentOperator> operators) {
  std::vector<Sink> sinks;
  for (std::size_t j = 1; j < analyses.size(); ++j) {
    // operators[j - 1] stands between commands j - 1 and j, so in "a | b && c" only b can be a
    // sink. Sources have no such test: in "a && b | c" both a and b can be paired with c.
    if (j - 1 < operators.size() && operators[j - 1] != SegmentOperator::Pipe) continue;
    if (const auto cls = sink_class(analyses[j])) sinks.push_back({j, *cls});
  }
  return sinks;
}

// Highest escalation over every source-sink pair, in time linear in the number of
// commands: for each sink it is enough to know, per source class, the earliest and
// latest source before it and where the last encoding tool before it stands.
std::uint8_t highest_escalation(std::span<const std::optional<SourceClass>> sources,
                                std::span<const Sink> sinks,
                                std::span<const std::size_t> encoders_before) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::array<std::size_t, 4> first{kNone, kNone, kNone, kNone};
  std::array<std::size_t, 4> last{kNone, kNone, kNone, kNone};
  std::uint8_t best = 0;
  std::size_t next_source = 0;
  for (const Sink& sink : sinks) {
    // Takes in the sources before this sink that earlier sinks have not taken in, so no command is
    // visited twice.
    for (; next_source < sink.index; ++next_source) {
      if (!sources[next_source]) continue;
      const auto c = static_cast<std::size_t>(*sources[next_source]);
      if (first[c] == kNone) first[c] = next_source;
      last[c] = next_source;
    }
    // Sources before the last encoding tool reach this sink encoded; the others plain.
    const std::size_t last_encoder = encoders_before[sink.index];
    for (std::size_t c = 0; c < 4; ++c) {
      if (first[c] == kNone) continue;
      const auto cls = static_cast<SourceClass>(c);
      // One class can reach the sink both ways. With sources of the same class at 0 and 2, an
      // encoder at 1 and the sink at 3, first is 0 < 1, so encoded holds, and last is 2 >= 1, so
      // plain holds too. A source that is itself the last encoder counts as plain.
      const bool encoded = last_encoder != kNone && first[c] < last_encoder;
      const bool plain = last_encoder == kNone || last[c] >= last_encoder;
      if (encoded) {
        if (const auto* rule = find_taint_escalation(cls, sink.cls, true)) {
          best = std::max(best, rule->score);
        }
      }
      if (plain) {
        if (const auto* rule = find_taint_escalation(cls, sink.cls, false)) {
          best = std::max(best, rule->score);
        }
      }
    }
  }
  return best;
}

}  // namespace

std::optional<PipelineFlow> analyze_pipeline(std::span<const CommandAnalysis> analyses,
                                             std::span<const SegmentOperator> operators) {
  if (analyses.size() < 2) return std::nullopt;
  PipelineFlow flow;
  flow.flow_type = flow_type_of(operators);

  const std::size_t n = analyses.size();
  std::vector<std::optional<SourceClass>> sources(n);
  // encoders[k]: encoding tools among commands [0, k); last_encoder[k]: the last one before k.
  std::vector<std::size_t> encoders(n + 1, 0);
  // The filler equals kNone in highest_escalation: no encoder before this command.
  std::vector<std::size_t> last_encoder(n, static_cast<std::size_t>(-1));
  for (std::size_t k = 0; k < n; ++k) {
    // The last command has nothing after it to feed, so its source stays empty.
    if (k + 1 < n) sources[k] = source_class(analyses[k]);
    const bool encodes = executable_in(analyses[k], kEncodingTools);
    encoders[k + 1] = encoders[k] + (encodes ? 1 : 0);
    if (k + 1 < n) last_encoder[k + 1] = encodes ? k : last_encoder[k];
  }
  const std::vector<Sink> sinks = find_sinks(analyses, operators);

  std::size_t first_sink = 0;
  for (std::size_t i = 0; i + 1 < n && flow.taint_flows.size() < kMaxTaintFlows; ++i) {
    while (first_sink < sinks.size() && sinks[first_sink].index <= i) ++first_sink;
    if (!sources[i]) continue;
    for (std::size_t s = first_sink; s < sinks.size(); ++s) {
      if (flow.taint_flows.size() >= kMaxTaintFlows) break;
      const Sink& sink = sinks[s];
      // Counts the encoders strictly between source and sink. For "cat k | base64 | nc h" encoders
      // is {0, 0, 1, 1}: source 0 and sink 2 give 1 - 0 = 1, while base64 as the source gives 1 -
      // 1 = 0.
      const bool has_encoding = encoders[sink.index] - encoders[i + 1] > 0;
      const EscalationRule* rule = find_taint_escalation(*sources[i], sink.cls, has_encoding);
      if (rule == nullptr) continue;
      TaintFlow taint;
      taint.source = make_source(*sources[i], analyses[i]);
      if (has_encoding) {
        taint.propagators.push_back({TaintPropKind::Encoding, "base64"});
      } else if (sink.index > i + 1) {
        taint.propagators.push_back({TaintPropKind::Passthrough, {}});
      }
      taint.sink = make_sink(sink.cls, analyses[sink.index]);
      taint.escalation = rule->score;
      taint.escalation_reason = rule->description;
      flow.taint_flows.push_back(std::move(taint));
    }
  }

  int highest = 0;
  for (const CommandAnalysis& a : analyses) highest = std::max<int>(highest, a.score);
  // An empty list means that no pair had a rule, so there is no escalation to find. The sum is
  // made in int and capped: 90 and 25 give 115, stored as 100.
  if (!flow.taint_flows.empty()) {
    const int escalation = highest_escalation(sources, sinks, last_encoder);
    highest = std::min(100, highest + escalation);
  }
  flow.composite_score = static_cast<std::uint8_t>(highest);
  return flow;
}

}  // namespace corvane
