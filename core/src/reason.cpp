// The one-line reason of one command analysis: the intent's label, then the notable
// targets and risk factors.
#include "reason.h"

#include <array>
#include <string_view>

namespace corvane {
namespace {

// Turns a command analysis into one line of text by appending to a string the caller owns.
// append_reason writes the label of the first intent, then the scope and sensitivity parts of each
// target that has a path, then the phrases of the risk factors, in the order the analysis lists
// them. One ReasonParts goes through all these steps, because its count decides which separator
// comes before the next part. The label and phrase tables are indexed by enum value, so their
// order has to follow the enums.
constexpr std::array<std::string_view, 12> kIntentLabels{
    "File read",           "File write",
    "File deletion",       "Code execution",
    "Network operation",   "Process control",
    "Privilege operation", "Package installation",
    "Git mutation",        "Environment modification",
    "Search operation",    "Information command"};

constexpr std::string_view kUnknownOperation = "Unknown operation";

// Indexed by RiskFactor; empty where a risk factor has no phrase.
constexpr std::array<std::string_view, 20> kRiskFactorPhrases{
    "recursive deletion",              // recursive_delete
    "force flag",                      // force_flag
    "broad scope",                     // broad_scope
    "",                                // secrets_exposure
    "potential data exfiltration",     // network_exfiltration
    "output piped to execution",       // pipe_to_execution
    "",                                // command_substitution
    "",                                // process_substitution
    "execution of untrusted content",  // untrusted_execution
    "privilege escalation",            // privilege_escalation
    "",                                // path_injection
    "git history destruction",         // git_history_destruction
    "escapes project boundary",        // escapes_project_boundary
    "shell injection pattern",         // shell_injection
    "zsh module loading",              // zsh_module_loading
    "",                                // zsh_glob_execution
    "obfuscated command",              // obfuscated_command
    "",                                // obfuscated_exfiltration
    "",                                // command_execution
    "",                                // write
};
// These checks compare sizes, not order or content: two swapped entries still compile and give the
// wrong text, and an initializer list that is too short leaves empty views at the end of the
// array.
static_assert(kRiskFactorPhrases.size() == kRiskFactorNames.size());
static_assert(kIntentLabels.size() == kIntentNames.size());

// Collects the parts: the first stands alone, then ": ", then the rest joined by ", ".
class ReasonParts {
 public:
  explicit ReasonParts(std::string& out) : out_(out) {}

  // The separator depends on the number of parts, not on the text in out_, so whatever the string
  // held before gets none. Three parts give "File deletion: targeting home directory, force flag".
  void add(std::string_view part) {
    if (count_ == 1) {
      out_ += ": ";
    } else if (count_ > 1) {
      out_ += ", ";
    }
    out_ += part;
    ++count_;
  }

  // A part made of `before`, the path and `after`.
  void add_with_path(std::string_view before, std::string_view path, std::string_view after) {
    add(before);
    out_ += path;
    out_ += after;
  }

 private:
  std::string& out_;
  std::size_t count_ = 0;
};

// Needs target.path to be set, since the System case dereferences it; append_reason skips targets
// without one.
void add_scope_part(const Target& target, ReasonParts& parts) {
  switch (target.scope) {
    case TargetScope::System:
      parts.add_with_path("targeting system path ", *target.path, "");
      break;
    case TargetScope::Home:
      parts.add("targeting home directory");
      break;
    case TargetScope::Root:
      parts.add("targeting filesystem root");
      break;
    default:
      break;
  }
}

// Independent of the scope, so one target can add two parts: "targeting system path /etc/x,
// accessing system file (/etc/x)".
void add_sensitivity_part(const Target& target, ReasonParts& parts) {
  switch (target.sensitivity) {
    case Sensitivity::System:
      parts.add_with_path("accessing system file (", *target.path, ")");
      break;
    case Sensitivity::Secrets:
      parts.add_with_path("accessing secrets (", *target.path, ")");
      break;
    case Sensitivity::Protected:
      parts.add_with_path("accessing protected path (", *target.path, ")");
      break;
    default:
      break;
  }
}

std::string_view intent_label(const CommandAnalysis& analysis) {
  if (analysis.intent.empty()) return kUnknownOperation;
  const auto index = static_cast<std::size_t>(analysis.intent.front());
  // A value beyond the table gets the fallback label instead of reading past the array.
  return index < kIntentLabels.size() ? kIntentLabels[index] : kUnknownOperation;
}

std::string_view risk_factor_phrase(RiskFactor factor) {
  const auto index = static_cast<std::size_t>(factor);
  return index < kRiskFactorPhrases.size() ? kRiskFactorPhrases[index] : std::string_view{};
}

}  // namespace

void append_reason(const CommandAnalysis& analysis, std::string& out) {
  ReasonParts parts(out);
  // Added even when the intent is unknown, so the label is what stands before the colon.
  parts.add(intent_label(analysis));
  for (const Target& target : analysis.targets) {
    if (!target.path) continue;
    add_scope_part(target, parts);
    add_sensitivity_part(target, parts);
  }
  for (const RiskFactor factor : analysis.risk_factors) {
    const std::string_view phrase = risk_factor_phrase(factor);
    // An empty part would still be counted and leave a stray separator in the line.
    if (!phrase.empty()) parts.add(phrase);
  }
}

std::string generate_reason(const CommandAnalysis& analysis) {
  std::string reason;
  append_reason(analysis, reason);
  return reason;
}

}  // namespace corvane
