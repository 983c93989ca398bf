// Cursor: beforeShellExecution events carry the command and cwd at the top level; the
// answer's "permission" is allow, deny or ask, with a message for the user and one for
// the agent. Cursor documents no answer for "no decision", and with failClosed an empty
// answer counts as a failure that blocks; so no decision is an empty JSON object, valid
// JSON that names no permission.
#include "hook_format.h"

namespace corvane::cli {
namespace {

std::optional<ShellCall> read(const nlohmann::json& event) {
  if (names_other_event(event, {"beforeShellExecution"})) return std::nullopt;
  return ShellCall{required_command(event, "\"command\""), optional_cwd(event)};
}

std::string answer(const HookAnswer& answer, const nlohmann::json& /*event*/) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (answer.decision != GuardDecision::None) {
    out["permission"] = name(answer.decision);
    out["user_message"] = answer.reason;
    out["agent_message"] = answer.reason;
  }
  return json_line(out);
}

}  // namespace

const HookFormatRules kCursorHook{HookFormat::Cursor, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
