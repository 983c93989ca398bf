// Claude Code: PreToolUse events of the Bash tool; the answer's permissionDecision is
// allow, deny or ask, and no answer leaves the choice to the user's own rules.
#include "claude.h"

#include "corvane/guard.h"

namespace corvane::cli {

std::optional<ShellCall> claude_shell_call(const nlohmann::json& event,
                                           std::initializer_list<std::string_view> tools) {
  if (event_name(event, "hook_event_name", "PreToolUse") != "PreToolUse") return std::nullopt;
  const std::string& tool_name = required_string(event, "tool_name", "\"tool_name\"");
  bool shell = false;
  for (std::string_view name : tools) shell = shell || tool_name == name;
  if (!shell) return std::nullopt;
  const nlohmann::json& input = object_member(event, "tool_input", "\"tool_input\"");
  return ShellCall{required_command(input, "\"tool_input.command\""), optional_cwd(event)};
}

std::string claude_answer_text(GuardDecision decision, const std::string& reason) {
  nlohmann::ordered_json output;
  output["hookEventName"] = "PreToolUse";
  output["permissionDecision"] = name(decision);
  output["permissionDecisionReason"] = reason;
  nlohmann::ordered_json answer;
  answer["hookSpecificOutput"] = std::move(output);
  return json_line(answer);
}

namespace {

std::optional<ShellCall> read(const nlohmann::json& event) {
  return claude_shell_call(event, {"Bash"});
}

std::string answer(const HookAnswer& answer) {
  if (answer.decision == GuardDecision::None) return {};
  return claude_answer_text(answer.decision, answer.reason);
}

}  // namespace

const HookFormatRules kClaudeHook{HookFormat::Claude, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
