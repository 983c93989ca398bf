// OpenAI Codex CLI: PreToolUse events shaped like Claude Code's for its shell tool. Only
// a deny (with a reason) takes effect there, so whatever must not run without a person's
// consent (ask, an event that cannot be judged) is answered deny; allow and no decision
// are no answer.
#include <algorithm>

#include "claude.h"

namespace corvane::cli {
namespace {

bool plain_word(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("@%+=:,./-_").find(c) != std::string_view::npos;
  });
}

// An argument vector as the command line a shell would split back into it.
std::string command_line(const nlohmann::json& words) {
  std::string line;
  for (const nlohmann::json& word : words) {
    if (!word.is_string()) throw MalformedEvent("\"tool_input.command\" holds a non-string");
    const std::string& text = word.get_ref<const std::string&>();
    if (!line.empty()) line.push_back(' ');
    if (plain_word(text)) {
      line += text;
      continue;
    }
    line.push_back('\'');
    for (char c : text) line += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
    line.push_back('\'');
  }
  return line;
}

std::optional<ShellCall> read(const nlohmann::json& event) {
  // The shell tool's command may come as one line or as an argument vector.
  nlohmann::json copy;
  const nlohmann::json* holder = &event;
  const auto input = event.find("tool_input");
  if (input != event.end() && input->is_object()) {
    const auto command = input->find("command");
    if (command != input->end() && command->is_array()) {
      copy = event;
      copy["tool_input"]["command"] = command_line(*command);
      holder = &copy;
    }
  }
  return claude_shell_call(*holder, {"Bash", "shell", "local_shell"});
}

std::string answer(const HookAnswer& answer) {
  if (answer.decision < GuardDecision::Ask) return {};
  return claude_answer_text(GuardDecision::Deny, answer.reason);
}

}  // namespace

const HookFormatRules kCodexHook{HookFormat::Codex, read, answer, GuardDecision::Deny};

}  // namespace corvane::cli
