// Taint flows through the segments of a command line.
#pragma once

#include <optional>
#include <span>

#include "corvane/parsed.h"
#include "corvane/types.h"

namespace corvane {

// Absent for fewer than two analyses.
std::optional<PipelineFlow> analyze_pipeline(std::span<const CommandAnalysis> analyses,
                                             std::span<const SegmentOperator> operators);

}  // namespace corvane
