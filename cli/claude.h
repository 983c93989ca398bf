// The PreToolUse event and answer of Claude Code, which OpenAI Codex CLI shares.
#pragma once

#include <initializer_list>

#include "hook_format.h"

namespace corvane::cli {

// The call of a PreToolUse event for one of the shell tools named; nullopt for other
// tools and events.
std::optional<ShellCall> claude_shell_call(const nlohmann::json& event,
                                           std::initializer_list<std::string_view> tools);
std::string claude_answer_text(GuardDecision decision, const std::string& reason);

}  // namespace corvane::cli
