// GitHub Copilot CLI, in both of its event shapes. A hook registered as "preToolUse"
// gets camelCase events: the tool in toolName ("bash"), its arguments in toolArgs (a
// JSON text or an object). One registered as "PreToolUse", the form Claude Code's
// settings use, gets Claude's snake_case event: tool_name ("Bash") and tool_input. The
// answer is a flat permissionDecision with its reason; to a snake_case event (or one
// whose shape cannot be told) Claude's hookSpecificOutput carries the same decision too,
// for a Copilot that reads that event's answer the Claude way.
#include "claude.h"
#include "corvane/json_io.h"

namespace corvane::cli {
namespace {

bool camel_case(const nlohmann::json& event) {
  return event.is_object() && (event.contains("toolName") || event.contains("toolArgs"));
}

nlohmann::json tool_arguments(const nlohmann::json& event) {
  const auto args = event.find("toolArgs");
  if (args == event.end()) throw MalformedEvent("\"toolArgs\" is missing");
  if (args->is_object()) return *args;
  if (!args->is_string()) throw MalformedEvent("\"toolArgs\" is neither an object nor a string");
  JsonDocument inner = parse_json(args->get_ref<const std::string&>());
  if (!inner.valid || !inner.value.is_object()) {
    throw MalformedEvent("\"toolArgs\" is not the JSON text of an object");
  }
  return std::move(inner.value);
}

std::optional<ShellCall> camel_case_call(const nlohmann::json& event) {
  if (required_string(event, "toolName", "\"toolName\"") != "bash") return std::nullopt;
  return ShellCall{required_command(tool_arguments(event), "\"toolArgs.command\""),
                   optional_cwd(event)};
}

std::optional<ShellCall> read(const nlohmann::json& event) {
  if (names_other_event(event, {"preToolUse", "PreToolUse"})) return std::nullopt;
  if (camel_case(event)) return camel_case_call(event);
  if (!event.contains("tool_name")) {
    throw MalformedEvent("neither \"toolName\" nor \"tool_name\" is given");
  }
  return bash_tool_call(event);
}

std::string answer(const HookAnswer& answer, const nlohmann::json& event) {
  if (answer.decision == GuardDecision::None) return {};
  nlohmann::ordered_json out;
  out["permissionDecision"] = name(answer.decision);
  out["permissionDecisionReason"] = answer.reason;
  if (!camel_case(event)) out["hookSpecificOutput"] = claude_output(answer.decision, answer.reason);
  return json_line(out);
}

}  // namespace

const HookFormatRules kCopilotHook{HookFormat::Copilot, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
