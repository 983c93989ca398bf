#include "guard/flows.h"

#include <algorithm>

#include "guard/inner_lines.h"

namespace corvane::guarding {
namespace {

bool has_sink(const PipelineFlow& flow, TaintSinkKind kind) {
  return std::any_of(flow.taint_flows.begin(), flow.taint_flows.end(),
                     [kind](const TaintFlow& t) { return t.sink.kind == kind; });
}

bool some_command_runs_its_input(const LineCommands& found) {
  return std::any_of(found.commands.begin(), found.commands.end(), [](const FoundCommand& c) {
    return c.command.piped_in && runs_standard_input(c.command);
  });
}

}  // namespace

std::optional<FlowPart> confirmed_flows(const LineCommands& found, const AnalysisResult& analysis) {
  if (!analysis.pipeline_flow) return std::nullopt;
  const PipelineFlow& flow = *analysis.pipeline_flow;
  const bool confirmed =
      has_sink(flow, TaintSinkKind::NetworkSend) ||
      (has_sink(flow, TaintSinkKind::Execution) && some_command_runs_its_input(found));
  if (!confirmed) return std::nullopt;
  return FlowPart{flow.composite_score, analysis.reason};
}

}  // namespace corvane::guarding
