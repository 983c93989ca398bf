// The score of one command analysis.
#pragma once

#include "analyzer.h"
#include "corvane/types.h"

namespace corvane {

// Sets analysis.score from its fields, the context and the detector matches of its text.
void score_command(CommandAnalysis& analysis, const ClassifyContext* context,
                   const DetectorMatches& matches);
// Same, testing the detectors on analysis.command itself.
void score_command(CommandAnalysis& analysis, const ClassifyContext* context);

}  // namespace corvane
