// Fuzz target: arbitrary bytes as a command line, with a context taken from the input,
// through the whole classification, the guard and the JSON writers.
//
// Input layout: one flag byte, then one NUL-terminated field for each context text the
// flags ask for (cwd, project root, home, protected paths joined by ':'), then the
// command line, which is the whole rest and may hold any byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/corvane.h"
#include "corvane/guard.h"
#include "fuzz_checks.h"

namespace {

using corvane::fuzz::require;

enum Flag : std::uint8_t {
  kHasContext = 1U << 0,
  kCwd = 1U << 1,
  kProjectRoot = 1U << 2,
  kHomeDir = 1U << 3,
  kProtectedPaths = 1U << 4,
  kZsh = 1U << 5,
  kWithRules = 1U << 6,  // a fixed rule set with score overrides instead of discovery
};

// Takes the text up to the next NUL (or the end) off the front of `input`.
std::string_view take_field(std::string_view& input) {
  const auto end = input.find('\0');
  const std::string_view field = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return field;
}

std::vector<std::string> split_paths(std::string_view text) {
  std::vector<std::string> paths;
  for (;;) {
    const auto colon = text.find(':');
    paths.emplace_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return paths;
    text.remove_prefix(colon + 1);
  }
}

std::optional<corvane::ClassifyContext> context_from(std::uint8_t flags, std::string_view& input) {
  if ((flags & kHasContext) == 0) return std::nullopt;
  corvane::ClassifyContext context;
  if (flags & kCwd) context.cwd = std::string(take_field(input));
  if (flags & kProjectRoot) context.project_root = std::string(take_field(input));
  if (flags & kHomeDir) context.home_dir = std::string(take_field(input));
  if (flags & kProtectedPaths) context.protected_paths = split_paths(take_field(input));
  context.shell = (flags & kZsh) ? corvane::ShellKind::Zsh : corvane::ShellKind::Bash;
  return context;
}

corvane::RuleConfig fixed_rules() {
  corvane::RuleConfig rules;
  for (const char* command : {"rm", "curl", "ls", "", "sh"}) {
    rules.overrides.push_back({command, 60, std::nullopt});
  }
  return rules;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Discovery reads $HOME; keep runs independent of the user's own rule file.
  ::setenv("HOME", "/nonexistent/corvane-fuzz-home", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::optional<corvane::ClassifyContext> context = context_from(flags, input);
  const corvane::ClassifyContext* ctx = context ? &*context : nullptr;

  static const corvane::RuleConfig rules = fixed_rules();
  const corvane::AnalysisResult result = (flags & kWithRules)
                                             ? corvane::classify_inner(input, ctx, &rules)
                                             : corvane::classify(input, ctx);
  corvane::fuzz::check_result(result, input);

  std::string json;
  corvane::write_json(result, json);
  require(corvane::fuzz::JsonChecker(json).valid());

  // The list form wraps the same objects.
  std::string list;
  corvane::write_json(std::span<const corvane::AnalysisResult>(&result, 1), list);
  require(list.size() == json.size() + 2 && std::string_view(list).substr(1, json.size()) == json);

  // The guard classifies the line exactly as classify does, and its verdict keeps to
  // the parse confidence and its bounds.
  const corvane::GuardVerdict verdict = corvane::guard(input, ctx);
  if ((flags & kWithRules) == 0) {
    std::string again;
    corvane::write_json(verdict.analysis, again);
    require(again == json);
  }
  const corvane::ParseConfidence confidence = verdict.analysis.parse_confidence;
  require(confidence == corvane::ParseConfidence::Full ||
          verdict.decision != corvane::GuardDecision::Allow);
  require(confidence != corvane::ParseConfidence::Fallback ||
          verdict.decision >= corvane::GuardDecision::Ask);
  require(verdict.inner.size() <= 64);
  require(verdict.reason.find('\n') == std::string::npos && verdict.reason.size() <= 256);
  std::string guarded;
  corvane::write_json(verdict, guarded);
  require(corvane::fuzz::JsonChecker(guarded).valid());
  return 0;
}
