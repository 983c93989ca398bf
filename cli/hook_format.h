// What every agent's hook format provides: reading the shell call out of an event, and
// writing the guard's answer the way that agent reads it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "corvane/guard.h"
#include "corvane/json_io.h"

namespace corvane::cli {

enum class HookFormat : std::uint8_t { Claude, Codex, Gemini, Cursor, Copilot, Plain, Auto };
inline constexpr std::array<std::string_view, 7> kHookFormatNames{
    "claude", "codex", "gemini", "cursor", "copilot", "plain", "auto"};
constexpr std::string_view name(HookFormat format) {
  return kHookFormatNames[static_cast<std::size_t>(format)];
}

// An event that cannot be judged; the message says why.
class MalformedEvent : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The shell command an event asks about, and where it would run.
struct ShellCall {
  std::string command;
  std::optional<std::string> cwd;
};

struct HookAnswer {
  GuardDecision decision = GuardDecision::Ask;
  std::string reason;
  std::optional<int> score;  // none when the event could not be judged
};

struct HookFormatRules {
  HookFormat format;
  // The call to judge, or nullopt for an event to let pass untouched (another tool or
  // another hook event). Throws MalformedEvent.
  std::optional<ShellCall> (*read)(const nlohmann::json& event);
  // The text for standard output; empty for no answer (the agent's own rules apply).
  // `event` is the event read (null when it was not a JSON object), for formats that
  // answer each of their agent's event shapes in its own way.
  std::string (*answer)(const HookAnswer& answer, const nlohmann::json& event);
  // The answer to an event that cannot be judged, unless --fail-closed makes it deny.
  GuardDecision cannot_judge;
};

extern const HookFormatRules kClaudeHook;
extern const HookFormatRules kCodexHook;
extern const HookFormatRules kGeminiHook;
extern const HookFormatRules kCursorHook;
extern const HookFormatRules kCopilotHook;
extern const HookFormatRules kPlainHook;

// Not for Auto.
const HookFormatRules& rules_of(HookFormat format);
// The format whose events look like this one; Plain when none does.
HookFormat recognise(const nlohmann::json& event);

// Helpers shared by the formats.
// True when the event names a hook event (under hook_event_name) other than those given;
// an event without the name is taken as one of them.
bool names_other_event(const nlohmann::json& event, std::initializer_list<std::string_view> events);
const nlohmann::json& object_member(const nlohmann::json& holder, std::string_view key,
                                    std::string_view what);
// The string under `key`; throws, naming it `what`, when absent or not a string.
const std::string& required_string(const nlohmann::json& holder, std::string_view key,
                                   std::string_view what);
std::string required_command(const nlohmann::json& holder, std::string_view what);
std::optional<std::string> optional_cwd(const nlohmann::json& event);

}  // namespace corvane::cli
