// The classification driver: one command line into one AnalysisResult.
#include <algorithm>
#include <array>

#include "analyzer.h"
#include "classify_parsed.h"
#include "corvane/corvane.h"
#include "parser.h"
#include "pipeline.h"
#include "reason.h"
#include "rules/commands.h"
#include "rules/mitre.h"
#include "scorer.h"
#include "text.h"

namespace corvane {
namespace {

// Risk factor kinds in the order of their display names (byte-wise), computed at compile time.
constexpr std::array<RiskFactor, kRiskFactorNames.size()> kRiskFactorDisplayOrder = [] {
  // Starts from the enum values 0, 1, 2 and so on, which needs exactly one entry in
  // kRiskFactorNames per kind, then sorts them by name.
  std::array<RiskFactor, kRiskFactorNames.size()> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<RiskFactor>(i);
  std::sort(order.begin(), order.end(),
            [](RiskFactor a, RiskFactor b) { return display_name(a) < display_name(b); });
  return order;
}();

ParseConfidence parse_confidence(const ParsedCommand& parsed) {
  // The one error message that says the line was not parsed whole forces Fallback, however many
  // segments were found.
  const bool parsed_whole =
      std::none_of(parsed.warnings.begin(), parsed.warnings.end(), [](const ParseWarning& w) {
        return w.kind == ParseWarningKind::ParseError && w.message == kNotParsedWhole;
      });
  if (!parsed_whole) return ParseConfidence::Fallback;
  const bool has_error =
      std::any_of(parsed.warnings.begin(), parsed.warnings.end(),
                  [](const ParseWarning& w) { return w.kind == ParseWarningKind::ParseError; });
  if (!has_error) return ParseConfidence::Full;
  // After any other parse error, two segments are enough for Partial, but a single one must at
  // least have a command name; no segments at all means Fallback.
  if (parsed.segments.size() >= 2) return ParseConfidence::Partial;
  if (parsed.segments.size() == 1 && parsed.segments.front().name) return ParseConfidence::Partial;
  return ParseConfidence::Fallback;
}

// An override can only raise a score: 60 lifts a 30 to 60, while 10 leaves it at 30. Commands are
// compared by base name, and the first matching entry wins even if a later one is higher. Segments
// without an executable are passed over.
void apply_score_overrides(const RuleConfig& rules, std::vector<CommandAnalysis>& analyses) {
  if (rules.overrides.empty()) return;
  for (CommandAnalysis& analysis : analyses) {
    if (!analysis.executable) continue;
    const std::string_view base = base_name(*analysis.executable);
    const auto match = std::find_if(rules.overrides.begin(), rules.overrides.end(),
                                    [base](const ScoreOverride& o) { return o.command == base; });
    if (match != rules.overrides.end()) analysis.score = std::max(analysis.score, match->score);
  }
}

// The upper edges are inclusive, so 20, 50 and 80 still belong to the lower level.
RiskLevel level_for(std::uint8_t score) {
  if (score <= 20) return RiskLevel::Safe;
  if (score <= 50) return RiskLevel::Caution;
  if (score <= 80) return RiskLevel::Danger;
  return RiskLevel::Critical;
}

// Shares the edges 20 and 80 with level_for(), so Caution and Danger both become Risky and only
// Critical becomes Blocked. A change to one function needs the same change in the other to keep
// them in step.
QuickDecision decision_for(std::uint8_t score) {
  if (score <= 20) return QuickDecision::Safe;
  if (score <= 80) return QuickDecision::Risky;
  return QuickDecision::Blocked;
}

// Every kind found in any command, once each, in display-name order.
std::vector<RiskFactor> overall_risk_factors(const std::vector<CommandAnalysis>& analyses) {
  // One flag per kind removes duplicates across commands; the walk over the fixed order then
  // yields sorted output without sorting at run time.
  std::array<bool, kRiskFactorNames.size()> present{};
  for (const CommandAnalysis& analysis : analyses) {
    for (RiskFactor f : analysis.risk_factors) present[static_cast<std::size_t>(f)] = true;
  }
  std::vector<RiskFactor> factors;
  for (RiskFactor f : kRiskFactorDisplayOrder) {
    if (present[static_cast<std::size_t>(f)]) factors.push_back(f);
  }
  return factors;
}

// Lists each technique once, in the order in which the commands first bring it up. Commands
// without an executable, a rule or a technique add nothing.
std::vector<MitreMapping> mitre_mappings(const std::vector<CommandAnalysis>& analyses) {
  std::vector<MitreMapping> mappings;
  for (const CommandAnalysis& analysis : analyses) {
    if (!analysis.executable) continue;
    const CommandRule* rule = lookup_command_rule(base_name(*analysis.executable));
    if (rule == nullptr || rule->mitre.empty()) continue;
    const bool known = std::any_of(mappings.begin(), mappings.end(), [rule](const MitreMapping& m) {
      return m.technique_id == rule->mitre;
    });
    if (known) continue;
    mappings.push_back(
        {std::string(rule->mitre), get_mitre_name(rule->mitre), get_mitre_tactic(rule->mitre)});
  }
  return mappings;
}

// A single command gives its own reason with no decoration. Several are joined with " | " when a
// pipeline flow exists and " ; " otherwise. With taint the text reads "Pipeline: A | B; " followed
// by the escalation reason of the first taint flow only, so later flows do not show here.
std::string overall_reason(const std::vector<CommandAnalysis>& analyses,
                           const std::optional<PipelineFlow>& flow) {
  std::string reason;
  if (analyses.size() == 1) {
    append_reason(analyses.front(), reason);
    return reason;
  }
  const bool tainted = flow && !flow->taint_flows.empty();
  if (tainted) reason += "Pipeline: ";
  const std::string_view separator = flow ? " | " : " ; ";
  for (std::size_t i = 0; i < analyses.size(); ++i) {
    if (i != 0) reason += separator;
    append_reason(analyses[i], reason);
  }
  if (tainted) {
    reason += "; ";
    reason += flow->taint_flows.front().escalation_reason;
  }
  return reason;
}

}  // namespace

// Works in int and caps before it adds, so the result cannot pass 100: a Partial 97 becomes 95 + 5
// = 100, and a Fallback 40 becomes 50. With Full confidence the score is only narrowed, so the
// caller must pass 0 to 100.
std::uint8_t with_parse_penalty(int score, ParseConfidence confidence) {
  switch (confidence) {
    case ParseConfidence::Partial:
      return static_cast<std::uint8_t>(std::min(score, 95) + 5);
    case ParseConfidence::Fallback:
      return static_cast<std::uint8_t>(std::min(score, 90) + 10);
    case ParseConfidence::Full:
      break;
  }
  return static_cast<std::uint8_t>(score);
}

// Takes the parse by value because its segments are moved into the analyses. A null context means
// Bash, and null rules mean no overrides.
AnalysisResult classify_parsed(std::string_view command, ParsedCommand parsed,
                               const ClassifyContext* context, const RuleConfig* rules) {
  const ShellKind shell = context != nullptr ? context->shell : ShellKind::Bash;
  AnalysisResult result;
  result.command = std::string(command);
  // Must be read before the loop, since it looks at the segments and their names, which the loop
  // moves away.
  result.parse_confidence = parse_confidence(parsed);

  std::vector<CommandAnalysis>& analyses = result.sub_commands;
  analyses.reserve(parsed.segments.size());
  for (CommandSegment& segment : parsed.segments) {
    // Fresh for each segment: analyze_segment() receives it to fill and score_command() reads it,
    // so matches of one command do not leak into the next.
    DetectorMatches matches;
    analyses.push_back(
        analyze_segment(std::move(segment), context, shell, parsed.warnings, &matches));
    score_command(analyses.back(), context, matches);
  }
  // Has to come after every command is scored, and before the pipeline analysis and the maximum
  // below, so that both work on the raised scores.
  if (rules != nullptr) apply_score_overrides(*rules, analyses);

  result.pipeline_flow = analyze_pipeline(analyses, parsed.operators);

  int score = 0;
  // The line is as risky as its worst part; scores are not summed. Commands at 30 and 55 with a
  // pipeline composite of 75 give 75, which a Partial parse raises to 80: still Danger and Risky.
  for (const CommandAnalysis& analysis : analyses) score = std::max<int>(score, analysis.score);
  if (result.pipeline_flow) score = std::max<int>(score, result.pipeline_flow->composite_score);
  result.score = with_parse_penalty(score, result.parse_confidence);
  // Level and decision come from the score after the penalty, so an incomplete parse can move a
  // line up a level: 20 with Partial becomes 25, which is Caution.
  result.level = level_for(result.score);
  result.quick_decision = decision_for(result.score);
  result.risk_factors = overall_risk_factors(analyses);
  result.mitre_mappings = mitre_mappings(analyses);
  result.reason = overall_reason(analyses, result.pipeline_flow);
  return result;
}

// Does no rule lookup of its own; the caller passes the rules or null. The default shell must
// match the one in classify_parsed(), or the line would be parsed and analyzed for different
// shells.
AnalysisResult classify_inner(std::string_view command, const ClassifyContext* context,
                              const RuleConfig* rules) {
  const ShellKind shell = context != nullptr ? context->shell : ShellKind::Bash;
  return classify_parsed(command, parse(command, shell), context, rules);
}

// Looks up the rule configuration on every call. The pointer handed on refers to the local
// optional, which outlives the call.
AnalysisResult classify(std::string_view command, const ClassifyContext* context) {
  const std::optional<RuleConfig> rules = RuleConfig::discover(context);
  return classify_inner(command, context, rules ? &*rules : nullptr);
}

// Looks up the rules once and applies them to every command, so a batch is judged by one
// configuration. Results keep the order of the input.
std::vector<AnalysisResult> classify_batch(std::span<const std::string_view> commands,
                                           const ClassifyContext* context) {
  const std::optional<RuleConfig> rules = RuleConfig::discover(context);
  std::vector<AnalysisResult> results;
  results.reserve(commands.size());
  for (std::string_view command : commands) {
    results.push_back(classify_inner(command, context, rules ? &*rules : nullptr));
  }
  return results;
}

RiskLevel risk_level(std::string_view command) {
  return classify(command, nullptr).level;
}

// Runs a full classification, rule lookup included, as risk_level() does; a caller that needs both
// values does the work once by calling classify().
std::uint8_t risk_score(std::string_view command) {
  return classify(command, nullptr).score;
}

}  // namespace corvane
