// OpenAI Codex CLI: PreToolUse events shaped like Claude Code's, for its shell tool
// "Bash" with the command as one string. Only a deny (with a reason) takes effect there:
// Codex logs allow and ask as unsupported and runs the command. So whatever must not run
// without a person's consent (ask, an event that cannot be judged) is answered deny;
// allow and no decision are no answer.
#include "claude.h"

namespace corvane::cli {
namespace {

std::string answer(const HookAnswer& answer, const nlohmann::json& /*event*/) {
  if (answer.decision < GuardDecision::Ask) return {};
  return claude_answer_text(GuardDecision::Deny, answer.reason);
}

}  // namespace

const HookFormatRules kCodexHook{HookFormat::Codex, claude_shell_call, answer, GuardDecision::Deny};

}  // namespace corvane::cli
