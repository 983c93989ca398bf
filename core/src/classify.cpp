// Placeholder driver: replaced by the full classification.
#include "corvane/corvane.h"

namespace corvane {

AnalysisResult classify_inner(std::string_view command, const ClassifyContext*, const RuleConfig*) {
  AnalysisResult result;
  result.command = std::string(command);
  return result;
}

AnalysisResult classify(std::string_view command, const ClassifyContext* context) {
  return classify_inner(command, context, nullptr);
}

std::vector<AnalysisResult> classify_batch(std::span<const std::string_view> commands,
                                           const ClassifyContext* context) {
  std::vector<AnalysisResult> results;
  for (auto c : commands) results.push_back(classify_inner(c, context, nullptr));
  return results;
}

RiskLevel risk_level(std::string_view command) { return classify(command).level; }
std::uint8_t risk_score(std::string_view command) { return classify(command).score; }

}  // namespace corvane
