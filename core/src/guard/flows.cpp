/*
 * Judges what flows through the pipes of a line: downloaded data into a command that runs its
 * input, and secrets or the environment into one that sends its input to the network. judge_pipes
 * first marks the piped commands that run or send what they read, then classifies the sources,
 * then follows fed_by links back from each marked command. The first matching row becomes the
 * ruling. Whether some command runs its input also decides if judge_flows passes on the composite
 * score of the analysis.
 */
#include "guard/flows.h"

#include <algorithm>
#include <array>

#include "guard/inner_lines.h"
#include "knowledge/flows.h"

namespace corvane::guarding {
namespace {

using knowledge::PipeSource;

// Bounds the walk up a pipeline: a longer one is judged by its nearest commands.
constexpr std::size_t kMaxUpstream = 64;

bool has_sink(const PipelineFlow& flow, TaintSinkKind kind) {
  return std::any_of(flow.taint_flows.begin(), flow.taint_flows.end(),
                     [kind](const TaintFlow& t) { return t.sink.kind == kind; });
}

// What reaches a command through its pipe: every source up the pipeline.
std::array<bool, 4> upstream_sources(const LineCommands& found, std::size_t k,
                                     std::span<const PipeSource> sources) {
  // One slot per PipeSource, indexed by its value, so those values must stay below 4.
  std::array<bool, 4> seen{};
  // Starts at the feeder, so a command's own source does not count against itself.
  std::optional<std::size_t> at = found.commands[k].fed_by;
  for (std::size_t steps = 0; at && steps < kMaxUpstream; ++steps) {
    seen[static_cast<std::size_t>(sources[*at])] = true;
    at = found.commands[*at].fed_by;
  }
  return seen;
}

Ruling row_ruling(const knowledge::Row& row) {
  return {row.decision, row.id, std::string(row.id) + ": " + std::string(row.description)};
}

// Both are needed: the walk upstream starts from fed_by and has nowhere to go without it.
bool fed_through_a_pipe(const FoundCommand& found) {
  return found.command.piped_in && found.fed_by;
}

// The first flow row that decides; returns whether a command runs what its pipe brings.
bool judge_pipes(const LineCommands& found, const Place& place, Flows& flows) {
  // What the piped commands do with their input decides whether their sources matter.
  std::vector<bool> runs(found.commands.size(), false);
  std::vector<bool> sends(found.commands.size(), false);
  bool any_sink = false;
  for (std::size_t k = 0; k < found.commands.size(); ++k) {
    const SimpleCommand& command = found.commands[k].command;
    if (!fed_through_a_pipe(found.commands[k])) continue;
    runs[k] = runs_standard_input(command);
    sends[k] = knowledge::sends_input_to_network(command);
    // With no such command on the line the loop below ends at once and no source is classified.
    any_sink = any_sink || runs[k] || sends[k];
  }
  // Data is what a command keeps when its output does not go into a pipe.
  std::vector<PipeSource> sources(found.commands.size(), PipeSource::Data);
  for (std::size_t k = 0; any_sink && k < found.commands.size(); ++k) {
    if (found.commands[k].command.piped_out) {
      sources[k] = knowledge::pipe_source(found.commands[k].command, place);
    }
  }
  bool runs_input = false;
  for (std::size_t k = 0; k < found.commands.size(); ++k) {
    if (!runs[k] && !sends[k]) continue;
    const auto seen = upstream_sources(found, k, sources);
    // Recorded even when no row matches, since judge_flows needs it for execution sinks.
    runs_input = runs_input || runs[k];
    const knowledge::Row* row = nullptr;
    // Running a download comes first. A command that runs its input without one can still match as
    // a sender, where a secret outranks the environment.
    if (runs[k] && seen[static_cast<std::size_t>(PipeSource::Download)]) {
      row = &knowledge::kDownloadRun;
    } else if (sends[k]) {
      if (seen[static_cast<std::size_t>(PipeSource::Secret)]) row = &knowledge::kSecretToNetwork;
      if (!row && seen[static_cast<std::size_t>(PipeSource::Environment)]) {
        row = &knowledge::kEnvironmentToNetwork;
      }
    }
    // Later matches leave the ruling alone, but the loop goes on because a later command may still
    // set runs_input.
    if (row != nullptr && !flows.ruling) flows.ruling = row_ruling(*row);
  }
  return runs_input;
}

}  // namespace

Flows judge_flows(const LineCommands& found, const AnalysisResult& analysis, const Place& place) {
  Flows flows;
  // Without a piped command judge_pipes is skipped, the ruling stays unset and this is false.
  const bool runs_input =
      std::any_of(found.commands.begin(), found.commands.end(), fed_through_a_pipe) &&
      judge_pipes(found, place, flows);
  if (analysis.pipeline_flow) {
    const PipelineFlow& flow = *analysis.pipeline_flow;
    // A network sink is enough for the score, while an execution sink counts only if a command
    // here really runs its piped input.
    if (has_sink(flow, TaintSinkKind::NetworkSend) ||
        (has_sink(flow, TaintSinkKind::Execution) && runs_input)) {
      flows.score = flow.composite_score;
    }
  }
  return flows;
}

}  // namespace corvane::guarding
