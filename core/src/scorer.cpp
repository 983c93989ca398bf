/*
 * Turns an analysed command into a score from 0 to 100. The weights of its intents, targets,
 * flags, reversibility and context are summed into a base, which is then combined with the weight
 * of the detector matches. The other fields of the analysis must be filled in first. The overload
 * without matches runs the detectors itself, with Bash when there is no context.
 */
#include "scorer.h"

#include <algorithm>

#include "context.h"
#include "rules/weights.h"

namespace corvane {
namespace {

int intent_weight(const CommandAnalysis& analysis) {
  int best = 0;
  for (std::size_t i = 0; i < analysis.intent.size(); ++i) {
    const int w = weight_of(kIntentWeights, analysis.intent[i]);
    // The first weight replaces the initial 0, so a negative one would not be lost.
    best = i == 0 ? w : std::max(best, w);
  }
  return best;
}

int target_weights(const CommandAnalysis& analysis) {
  int scope = 0;
  int sensitivity = 0;
  for (const Target& target : analysis.targets) {
    // The two maxima are independent and may come from different targets.
    scope = std::max(scope, weight_of(kScopeWeights, target.scope));
    sensitivity = std::max(sensitivity, weight_of(kSensitivityWeights, target.sensitivity));
  }
  return scope + sensitivity;
}

int flag_weight(const CommandAnalysis& analysis) {
  int sum = 0;
  for (const FlagAnalysis& flag : analysis.flags) sum += flag.modifier;
  return sum;
}

int context_weight(const CommandAnalysis& analysis, const ClassifyContext* context) {
  const Intent lead = analysis.intent.empty() ? Intent::Info : analysis.intent.front();
  bool any = false;
  int best = 0;
  for (const Target& target : analysis.targets) {
    if (!target.path) continue;
    const int value = context_adjustment(*target.path, lead, context);
    best = any ? std::max(best, value) : value;
    any = true;
  }
  // No target has a path: a missing context then adds 5, a given one nothing.
  if (!any) return context == nullptr ? 5 : 0;
  return best;
}

// A strong detector finding on top of a strong base adds a quarter of the weaker one.
int combine(int base, int detector) {
  const int high = std::max(base, detector);
  // 40 and 24 give 40 + 24 / 4 = 46; 40 and 20 stay at 40.
  if (base >= 21 && detector >= 21) return high + std::min(base, detector) / 4;
  return high;
}

}  // namespace

void score_command(CommandAnalysis& analysis, const ClassifyContext* context,
                   const DetectorMatches& matches) {
  const int base = intent_weight(analysis) + target_weights(analysis) + flag_weight(analysis) +
                   weight_of(kReversibilityWeights, analysis.reversibility) +
                   context_weight(analysis, context);
  const int combined = combine(base, detector_weight(matches));
  analysis.score = static_cast<std::uint8_t>(std::clamp(combined, 0, 100));
}

void score_command(CommandAnalysis& analysis, const ClassifyContext* context) {
  const ShellKind shell = context != nullptr ? context->shell : ShellKind::Bash;
  score_command(analysis, context, match_detectors(analysis.command, shell));
}

}  // namespace corvane
