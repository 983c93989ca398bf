// Gemini CLI: BeforeTool events of run_shell_command; the answer is a top-level
// "decision" and "reason". Gemini's confirmation prompt (after "ask") shows the answer's
// "systemMessage", not its "reason", so ask and deny carry the reason in both. The
// command runs in tool_input.dir_path, taken relative to the event's cwd.
#include "hook_format.h"

namespace corvane::cli {
namespace {

std::optional<std::string> working_directory(const nlohmann::json& event,
                                             const nlohmann::json& input) {
  std::optional<std::string> cwd = optional_cwd(event);
  const auto dir = input.find("dir_path");
  if (dir == input.end() || dir->is_null()) return cwd;
  if (!dir->is_string()) throw MalformedEvent("\"tool_input.dir_path\" is not a string");
  const std::string& path = dir->get_ref<const std::string&>();
  if (path.empty()) return cwd;
  if (path.front() == '/' || !cwd) return path;
  std::string joined = *cwd;
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  return joined + path;
}

std::optional<ShellCall> read(const nlohmann::json& event) {
  if (names_other_event(event, {"BeforeTool"})) return std::nullopt;
  if (required_string(event, "tool_name", "\"tool_name\"") != "run_shell_command") {
    return std::nullopt;
  }
  const nlohmann::json& input = object_member(event, "tool_input", "\"tool_input\"");
  return ShellCall{required_command(input, "\"tool_input.command\""),
                   working_directory(event, input)};
}

std::string answer(const HookAnswer& answer, const nlohmann::json& /*event*/) {
  if (answer.decision == GuardDecision::None) return {};
  nlohmann::ordered_json out;
  out["decision"] = name(answer.decision);
  out["reason"] = answer.reason;
  if (answer.decision >= GuardDecision::Ask) out["systemMessage"] = answer.reason;
  return json_line(out);
}

}  // namespace

const HookFormatRules kGeminiHook{HookFormat::Gemini, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
