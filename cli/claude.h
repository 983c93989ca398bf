// The PreToolUse event and answer of Claude Code, which OpenAI Codex CLI shares and
// GitHub Copilot CLI accepts under the same name.
#pragma once

#include "hook_format.h"

namespace corvane::cli {

// The call of an event for Claude's shell tool (tool_name "Bash", tool_input.command, the
// event's cwd); nullopt for other tools. The event's name is checked by the caller.
std::optional<ShellCall> bash_tool_call(const nlohmann::json& event);
// The call of a PreToolUse event for the Bash tool; nullopt for other tools and events.
std::optional<ShellCall> claude_shell_call(const nlohmann::json& event);
// The hookSpecificOutput object of a PreToolUse answer.
nlohmann::ordered_json claude_output(GuardDecision decision, const std::string& reason);
std::string claude_answer_text(GuardDecision decision, const std::string& reason);

}  // namespace corvane::cli
