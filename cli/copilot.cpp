// GitHub Copilot CLI: preToolUse events name the tool in toolName and give its
// arguments in toolArgs, as a JSON text or an object; the answer is a flat
// permissionDecision with its reason.
#include "corvane/json_io.h"
#include "hook_format.h"

namespace corvane::cli {
namespace {

std::optional<ShellCall> read(const nlohmann::json& event) {
  if (required_string(event, "toolName", "\"toolName\"") != "bash") return std::nullopt;
  const auto args = event.find("toolArgs");
  if (args == event.end()) throw MalformedEvent("\"toolArgs\" is missing");
  if (args->is_object()) {
    return ShellCall{required_command(*args, "\"toolArgs.command\""), optional_cwd(event)};
  }
  if (!args->is_string()) throw MalformedEvent("\"toolArgs\" is neither an object nor a string");
  const JsonDocument inner = parse_json(args->get_ref<const std::string&>());
  if (!inner.valid || !inner.value.is_object()) {
    throw MalformedEvent("\"toolArgs\" is not the JSON text of an object");
  }
  return ShellCall{required_command(inner.value, "\"toolArgs.command\""), optional_cwd(event)};
}

std::string answer(const HookAnswer& answer) {
  if (answer.decision == GuardDecision::None) return {};
  nlohmann::ordered_json out;
  out["permissionDecision"] = name(answer.decision);
  out["permissionDecisionReason"] = answer.reason;
  return json_line(out);
}

}  // namespace

const HookFormatRules kCopilotHook{HookFormat::Copilot, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
