// What flows between the commands of a line through its pipes, as far as it decides more
// than the commands alone: a secret or the environment sent to the network, data into a
// program that runs it as code.
#pragma once

#include <optional>

#include "corvane/types.h"
#include "guard/model.h"

namespace corvane::guarding {

// The score of the line's pipe flows that the guard confirms: classify's flows into the
// network, and into execution only where a command runs its standard input as code (a
// shell or interpreter reading it; not xargs, which runs its own command, nor a program
// that reads data). Nothing when no flow is confirmed.
struct FlowPart {
  std::uint8_t score = 0;
  std::string reason;
};
std::optional<FlowPart> confirmed_flows(const LineCommands& found, const AnalysisResult& analysis);

}  // namespace corvane::guarding
