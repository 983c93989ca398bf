// The guard: one decision per command line, for a tool that sits in front of a shell.
//
// The guard reads classify's verdict of the line and of every command line found
// inside it (substitutions, `bash -c`, `eval`, wrappers such as `sudo` or `xargs`,
// heredocs fed to a shell, interpreter one-liners), its own tables of destructive
// and read-only operations, and the user's rules, and turns them into one decision.
// It never changes what classify returns.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/types.h"

namespace corvane {

// In order of strictness: the verdict over several lines is the greatest of theirs.
// None is no decision of the guard's own: the caller's other rules apply.
enum class GuardDecision : std::uint8_t { Allow, None, Ask, Deny };
inline constexpr std::array<std::string_view, 4> kGuardDecisionNames{"allow", "none", "ask",
                                                                     "deny"};
constexpr std::string_view name(GuardDecision v) {
  return kGuardDecisionNames[static_cast<std::size_t>(v)];
}

// Score thresholds; 101 is never reached. allow_below <= ask_at <= deny_at.
struct GuardPolicy {
  std::uint8_t deny_at = 81;      // deny when the score is at least this
  std::uint8_t ask_at = 101;      // ask when the score is at least this (and below deny_at)
  std::uint8_t allow_below = 21;  // allow when the score is below this and nothing forbids it;
                                  // 0: never allow, not even read-only work
};

// A command line the guard judged inside the one it was given.
struct JudgedLine {
  std::string command;
  std::string route;  // how it was reached from the top line, e.g. "sudo > bash -c"
  std::uint8_t score = 0;
  ParseConfidence parse_confidence = ParseConfidence::Full;
  GuardDecision decision = GuardDecision::None;
};

struct GuardVerdict {
  GuardDecision decision = GuardDecision::Ask;
  std::uint8_t score = 0;         // the highest score over the line and its inner lines
  std::string reason;             // one short line naming the route and the row that decided
  std::string rule;               // id of the knowledge row that decided; empty when the score did
  AnalysisResult analysis;        // classify's result for the line itself, unchanged
  std::vector<JudgedLine> inner;  // the inner lines judged, in the order found
};

// The guard's decision for one command line (`context` may be null). Looks for the
// rule files once per call: block rules from any of them, allow rules only from the
// user's own file. Never throws; a failure inside the guard is at least "ask".
GuardVerdict guard(std::string_view command, const ClassifyContext* context = nullptr,
                   const GuardPolicy& policy = {});
// The same for many lines with one context and one rule lookup, in input order.
std::vector<GuardVerdict> guard_batch(std::span<const std::string_view> commands,
                                      const ClassifyContext* context = nullptr,
                                      const GuardPolicy& policy = {});

// Compact JSON text of a verdict: decision, score, reason, parse_confidence of the
// line, and the inner lines (command, route, score, parse_confidence, decision).
void write_json(const GuardVerdict& verdict, std::string& out);

}  // namespace corvane
