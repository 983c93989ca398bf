// The plain form: {"command", "cwd"} in, {"decision", "reason", "score"} out, always
// answered; "none" is no decision of corvane's own.
#include "hook_format.h"

namespace corvane::cli {
namespace {

std::optional<ShellCall> read(const nlohmann::json& event) {
  return ShellCall{required_command(event, "\"command\""), optional_cwd(event)};
}

std::string answer(const HookAnswer& answer, const nlohmann::json& /*event*/) {
  nlohmann::ordered_json out;
  out["decision"] = name(answer.decision);
  out["reason"] = answer.reason;
  out["score"] = answer.score ? nlohmann::ordered_json(*answer.score) : nullptr;
  return json_line(out);
}

}  // namespace

const HookFormatRules kPlainHook{HookFormat::Plain, read, answer, GuardDecision::Ask};

}  // namespace corvane::cli
