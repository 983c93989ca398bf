// Fuzz target: bytes as a hook event, read by every agent's format and recognised by its
// shape, and the answers to what was read written in each format. The guard itself is
// fuzzed through the classify target; here the reading of hostile events and the JSON of
// the answers are checked, and the same bytes read as the state of an audit summary
// (which may come from another machine).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/audit.h"
#include "corvane/json_io.h"
#include "fuzz_checks.h"
#include "hook_format.h"
#include "output.h"

namespace {

using corvane::GuardDecision;
using corvane::fuzz::require;
using namespace corvane;
using namespace corvane::cli;

constexpr std::array<HookFormat, 6> kFormats{HookFormat::Claude,  HookFormat::Codex,
                                             HookFormat::Gemini,  HookFormat::Cursor,
                                             HookFormat::Copilot, HookFormat::Plain};
constexpr std::array<GuardDecision, 4> kDecisions{GuardDecision::Allow, GuardDecision::None,
                                                  GuardDecision::Ask, GuardDecision::Deny};

// Whether the format writes nothing for the decision: Codex for all but ask and deny;
// Cursor (an empty object) and the plain form always answer.
bool silent(HookFormat format, GuardDecision decision) {
  switch (format) {
    case HookFormat::Codex:
      return decision < GuardDecision::Ask;
    case HookFormat::Cursor:
    case HookFormat::Plain:
      return false;
    default:
      return decision == GuardDecision::None;
  }
}

// One JSON line, or nothing where the format has no answer for the decision.
void check_answer(const HookFormatRules& rules, const HookAnswer& answer,
                  const nlohmann::json& event) {
  const std::string text = rules.answer(answer, event);
  if (text.empty()) {
    require(silent(rules.format, answer.decision));
    return;
  }
  require(!silent(rules.format, answer.decision));
  require(text.back() == '\n');
  require(corvane::fuzz::JsonChecker(std::string_view(text).substr(0, text.size() - 1)).valid());
}

void read_as(HookFormat format, const nlohmann::json& event) {
  const HookFormatRules& rules = rules_of(format);
  try {
    const std::optional<ShellCall> call = rules.read(event);
    if (!call) return;
    require(valid_utf8(call->command));
    require(!call->cwd || valid_utf8(*call->cwd));
    for (GuardDecision decision : kDecisions) {
      check_answer(rules, {decision, "corvane: " + call->command, 50}, event);
    }
  } catch (const MalformedEvent& problem) {
    check_answer(rules, {rules.cannot_judge, problem.what(), std::nullopt}, event);
  }
}

// A state read back is the same summary, and it renders.
void read_as_state(std::string_view text) {
  const std::optional<corvane::AuditSummary> summary = corvane::AuditSummary::from_state(text);
  if (!summary) return;
  const std::optional<corvane::AuditSummary> again =
      corvane::AuditSummary::from_state(summary->state());
  require(again && *again == *summary);
  const std::string json = summary->json();
  require(corvane::fuzz::JsonChecker(std::string_view(json).substr(0, json.size() - 1)).valid());
  require(!summary->readable(true).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const JsonDocument document = parse_json(text);
  if (!document.valid) return 0;
  read_as_state(text);
  require(valid_utf8(text));  // the JSON reader's UTF-8 check and ours agree
  (void)recognise(document.value);
  for (HookFormat format : kFormats) read_as(format, document.value);
  return 0;
}
