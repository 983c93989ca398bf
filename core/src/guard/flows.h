// What flows between the commands of a line through its pipes, as far as it decides more
// than the commands alone: a download that a shell or interpreter runs, a secret or the
// environment sent over the network, data into a program that runs it as code.
#pragma once

#include <optional>
#include <string>

#include "corvane/types.h"
#include "guard/model.h"

namespace corvane::guarding {

struct Flows {
  std::optional<Ruling> ruling;       // a flow row that decides (download run, secret sent)
  std::optional<std::uint8_t> score;  // classify's pipe score, when a flow it found counts
};

// classify's flows count into the network, and into execution only where a command runs its
// standard input as code (a shell or interpreter reading it; not xargs, which runs its own
// command, nor a program that reads data).
Flows judge_flows(const LineCommands& found, const AnalysisResult& analysis, const Place& place);

}  // namespace corvane::guarding
