// The guard's decision for a command line.
#include "corvane/guard.h"

#include "corvane/corvane.h"
#include "json_writer.h"

namespace corvane {
namespace {

GuardDecision decision_for_score(std::uint8_t score, const GuardPolicy& policy) {
  if (score >= policy.deny_at) return GuardDecision::Deny;
  if (score >= policy.ask_at) return GuardDecision::Ask;
  if (score < policy.allow_below) return GuardDecision::Allow;
  return GuardDecision::None;
}

// A line that did not parse completely is never allowed; one that did not parse at all
// is at least asked about.
GuardDecision with_parse_confidence(GuardDecision decision, ParseConfidence confidence) {
  if (confidence == ParseConfidence::Partial && decision == GuardDecision::Allow) {
    return GuardDecision::None;
  }
  if (confidence == ParseConfidence::Fallback && decision < GuardDecision::Ask) {
    return GuardDecision::Ask;
  }
  return decision;
}

GuardVerdict judge(std::string_view command, const ClassifyContext* context,
                   const GuardPolicy& policy, const RuleConfig* rules) {
  GuardVerdict verdict;
  verdict.analysis = classify_inner(command, context, rules);
  verdict.score = verdict.analysis.score;
  verdict.decision = with_parse_confidence(decision_for_score(verdict.score, policy),
                                           verdict.analysis.parse_confidence);
  verdict.reason = "score " + std::to_string(verdict.score) + ": " + verdict.analysis.reason;
  return verdict;
}

}  // namespace

GuardVerdict guard(std::string_view command, const ClassifyContext* context,
                   const GuardPolicy& policy) {
  const std::optional<RuleConfig> rules = RuleConfig::discover(context);
  return judge(command, context, policy, rules ? &*rules : nullptr);
}

std::vector<GuardVerdict> guard_batch(std::span<const std::string_view> commands,
                                      const ClassifyContext* context, const GuardPolicy& policy) {
  const std::optional<RuleConfig> rules = RuleConfig::discover(context);
  std::vector<GuardVerdict> verdicts;
  verdicts.reserve(commands.size());
  for (std::string_view command : commands) {
    verdicts.push_back(judge(command, context, policy, rules ? &*rules : nullptr));
  }
  return verdicts;
}

void write_json(const GuardVerdict& verdict, std::string& out) {
  json::Writer w(out);
  w.raw(R"({"decision":)");
  w.name_of(verdict.decision);
  w.raw(R"(,"score":)");
  w.number(verdict.score);
  w.raw(R"(,"reason":)");
  w.string(verdict.reason);
  w.raw(R"(,"parse_confidence":)");
  w.name_of(verdict.analysis.parse_confidence);
  w.raw(R"(,"inner":)");
  w.list(verdict.inner, [&w](const JudgedLine& line) {
    w.raw(R"({"command":)");
    w.string(line.command);
    w.raw(R"(,"route":)");
    w.string(line.route);
    w.raw(R"(,"score":)");
    w.number(line.score);
    w.raw(R"(,"parse_confidence":)");
    w.name_of(line.parse_confidence);
    w.raw(R"(,"decision":)");
    w.name_of(line.decision);
    w.raw('}');
  });
  w.raw('}');
}

}  // namespace corvane
