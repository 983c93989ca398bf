// One parsed segment into one command analysis (score still 0).
#pragma once

#include <span>

#include "corvane/parsed.h"
#include "corvane/types.h"
#include "rules/injection.h"

namespace corvane {

// Detector matches of one segment text, computed once and shared by the
// analyzer (risk factors) and the scorer (weight).
struct DetectorMatches {
  RuleMask injection = 0;
  RuleMask zsh = 0;  // only tested under zsh
};

DetectorMatches match_detectors(std::string_view text, ShellKind shell);
std::uint8_t detector_weight(const DetectorMatches& matches);

// The segment is taken by value so that its texts can move into the analysis.
CommandAnalysis analyze_segment(CommandSegment segment, const ClassifyContext* context,
                                ShellKind shell, std::span<const ParseWarning> warnings,
                                DetectorMatches* matches_out = nullptr);

}  // namespace corvane
