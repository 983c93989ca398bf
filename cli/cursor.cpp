// Cursor: beforeShellExecution events carry the command and cwd at the top level; the
// answer's "permission" is allow, deny or ask, with a message for the user and one for
// the agent.
#include "hook_format.h"

namespace corvane::cli {
namespace {

std::optional<ShellCall> read(const nlohmann::json& event) {
  if (event_name(event, "hook_event_name", "beforeShellExecution") != "beforeShellExecution") {
    return std::nullopt;
  }
  return ShellCall{required_command(event, "\"command\""), optional_cwd(event)};
}

std::string answer(const HookAnswer& answer) {
  if (answer.decision == GuardDecision::None) return {};
  nlohmann::ordered_json out;
  out["permission"] = name(answer.decision);
  out["user_message"] = answer.reason;
  out["agent_message"] = answer.reason;
  return json_line(out);
}

}  // namespace

const HookFormatRules kCursorHook{HookFormat::Cursor, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
