// Claude Code: PreToolUse events of the Bash tool; the answer's permissionDecision is
// allow, deny or ask, and no answer (exit 0, nothing written) leaves the choice to the
// user's own permission rules.
#include "claude.h"

#include "corvane/guard.h"

namespace corvane::cli {

std::optional<ShellCall> bash_tool_call(const nlohmann::json& event) {
  if (required_string(event, "tool_name", "\"tool_name\"") != "Bash") return std::nullopt;
  const nlohmann::json& input = object_member(event, "tool_input", "\"tool_input\"");
  return ShellCall{required_command(input, "\"tool_input.command\""), optional_cwd(event)};
}

std::optional<ShellCall> claude_shell_call(const nlohmann::json& event) {
  if (names_other_event(event, {"PreToolUse"})) return std::nullopt;
  return bash_tool_call(event);
}

nlohmann::ordered_json claude_output(GuardDecision decision, const std::string& reason) {
  nlohmann::ordered_json output;
  output["hookEventName"] = "PreToolUse";
  output["permissionDecision"] = name(decision);
  output["permissionDecisionReason"] = reason;
  return output;
}

std::string claude_answer_text(GuardDecision decision, const std::string& reason) {
  nlohmann::ordered_json answer;
  answer["hookSpecificOutput"] = claude_output(decision, reason);
  return json_line(answer);
}

namespace {

std::string answer(const HookAnswer& answer, const nlohmann::json& /*event*/) {
  if (answer.decision == GuardDecision::None) return {};
  return claude_answer_text(answer.decision, answer.reason);
}

}  // namespace

const HookFormatRules kClaudeHook{HookFormat::Claude, claude_shell_call, answer,
                                  GuardDecision::Ask};

}  // namespace corvane::cli
