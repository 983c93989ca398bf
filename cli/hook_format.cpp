// Helpers shared by the hook formats, and recognising a format by an event's shape.
#include "hook_format.h"

#include <fmt/format.h>

namespace corvane::cli {

// Maps a format to its table of functions, guesses the format from an event's keys, and gives the
// formats checked access to JSON members. A format's read function builds its ShellCall with these
// helpers, which throw MalformedEvent for a missing or mistyped member; run_hook turns that into
// the answer for an event that cannot be judged.
const HookFormatRules& rules_of(HookFormat format) {
  switch (format) {
    case HookFormat::Codex:
      return kCodexHook;
    case HookFormat::Gemini:
      return kGeminiHook;
    case HookFormat::Cursor:
      return kCursorHook;
    case HookFormat::Copilot:
      return kCopilotHook;
    case HookFormat::Plain:
      return kPlainHook;
    default:
      return kClaudeHook;
  }
}

HookFormat recognise(const nlohmann::json& event) {
  if (!event.is_object()) return HookFormat::Plain;
  const auto has = [&event](std::string_view key) { return event.contains(key); };
  const auto named = [&event](std::string_view key, std::string_view value) {
    const auto it = event.find(key);
    return it != event.end() && it->is_string() && it->get_ref<const std::string&>() == value;
  };
  // The tests run from the most specific key to the most general, and the first match wins.
  if (has("toolName") || has("toolArgs")) return HookFormat::Copilot;
  // Must stay above the Claude test, which accepts any event with a tool_name: {"tool_name":
  // "run_shell_command"} would end up there.
  if (named("hook_event_name", "BeforeTool") || named("tool_name", "run_shell_command")) {
    return HookFormat::Gemini;
  }
  if (named("hook_event_name", "beforeShellExecution") || has("conversation_id")) {
    return HookFormat::Cursor;
  }
  // No branch returns Codex, so that format is used only when --format names it.
  if (has("hook_event_name") || has("tool_name")) return HookFormat::Claude;
  return HookFormat::Plain;
}

const nlohmann::json& object_member(const nlohmann::json& holder, std::string_view key,
                                    std::string_view what) {
  const auto it = holder.find(key);
  if (it == holder.end() || !it->is_object()) {
    throw MalformedEvent(fmt::format("{} is missing or not an object", what));
  }
  // A reference into holder, not a copy: the event must outlive it.
  return *it;
}

bool names_other_event(const nlohmann::json& event,
                       std::initializer_list<std::string_view> events) {
  const auto it = event.find("hook_event_name");
  if (it == event.end()) return false;
  if (!it->is_string()) throw MalformedEvent("\"hook_event_name\" is not a string");
  const std::string& named = it->get_ref<const std::string&>();
  for (std::string_view one : events) {
    if (named == one) return false;
  }
  return true;
}

const std::string& required_string(const nlohmann::json& holder, std::string_view key,
                                   std::string_view what) {
  const auto it = holder.find(key);
  if (it == holder.end() || !it->is_string()) {
    throw MalformedEvent(fmt::format("{} is missing or not a string", what));
  }
  return it->get_ref<const std::string&>();
}

std::string required_command(const nlohmann::json& holder, std::string_view what) {
  return required_string(holder, "command", what);
}

std::optional<std::string> optional_cwd(const nlohmann::json& event) {
  const auto it = event.find("cwd");
  if (it == event.end()) return std::nullopt;
  // Only an absent key means no directory; a null or a number under "cwd" makes the event
  // malformed.
  if (!it->is_string()) throw MalformedEvent("\"cwd\" is not a string");
  return it->get<std::string>();
}

}  // namespace corvane::cli
