/*
 * Turns one parsed segment of a command line into a CommandAnalysis. The command name selects a
 * rule that supplies intent, reversibility and flags; arguments and redirections become path
 * targets; then flags, detector rules and parser warnings add risk factors in that order. The
 * detector matches can be handed back to the caller, and detector_weight reduces them to one
 * number. Nothing is shared between calls, and the segment's strings are moved out only after the
 * last step that reads them.
 */
#include "analyzer.h"

#include <algorithm>
#include <utility>

#include "context.h"
#include "detectors/injection.h"
#include "detectors/zsh.h"
#include "flag_match.h"
#include "rules/capabilities.h"
#include "rules/commands.h"
#include "rules/paths.h"
#include "text.h"

namespace corvane {
namespace {

// Which argument words name a path: the first character decides, then a "/" or a lone "*".
bool is_path_argument(std::string_view text) {
  // front() on an empty view is undefined, so this check has to come first.
  if (text.empty()) return false;
  switch (text.front()) {
    case '.':
    case '/':
    case '~':
      return true;
    case '-':
      // An option is not a path even with a slash in it: "-o/tmp/x" is rejected here, while
      // "src/a.c" passes through the default case and "README" does not.
      return false;
    default:
      return contains(text, "/") || text == "*";
  }
}

bool is_protected(std::string_view path, const ClassifyContext* context) {
  if (context == nullptr) return false;
  return std::any_of(context->protected_paths.begin(), context->protected_paths.end(),
                     [path](const std::string& p) { return contains(path, p); });
}

// The caller's protected paths take precedence; the built-in sensitivity rules are asked only when
// none of them matches, and Normal is the last resort.
Target make_target(std::string_view path, const ClassifyContext* context) {
  Target target;
  target.path.emplace(path);
  target.scope = resolve_scope(path, context);
  target.sensitivity = is_protected(path, context)
                           ? Sensitivity::Protected
                           : match_sensitivity(path).value_or(Sensitivity::Normal);
  return target;
}

void add_unique(std::vector<RiskFactor>& factors, RiskFactor factor) {
  if (std::find(factors.begin(), factors.end(), factor) == factors.end()) {
    factors.push_back(factor);
  }
}

// Bit i of the mask stands for rules[i], so the mask must come from the same rule list: 0b101 adds
// the factors of rules 0 and 2. The shift starts from RuleMask{1}, not a plain int, to reach the
// mask's upper bits.
void add_detector_factors(std::span<const DetectorRule> rules, RuleMask fired,
                          std::vector<RiskFactor>& factors) {
  for (std::size_t i = 0; fired != 0 && i < rules.size(); ++i) {
    if (fired & (RuleMask{1} << i)) add_unique(factors, rules[i].risk_factor);
  }
}

void add_warning_factors(std::span<const ParseWarning> warnings, std::vector<RiskFactor>& factors) {
  for (const ParseWarning& warning : warnings) {
    switch (warning.kind) {
      case ParseWarningKind::ControlCharacters:
      case ParseWarningKind::UnicodeWhitespace:
        add_unique(factors, RiskFactor::ShellInjection);
        break;
      case ParseWarningKind::AnsiCQuoting:
        add_unique(factors, RiskFactor::ObfuscatedCommand);
        break;
      default:
        break;
    }
  }
}

void apply_command_rule(const CommandSegment& segment, CommandAnalysis& analysis) {
  // Set the fallback first; a matching rule below overwrites it.
  analysis.intent.assign(1, Intent::Execute);
  analysis.reversibility = Reversibility::HardToReverse;
  if (!segment.name) return;
  const std::string_view base = base_name(*segment.name);
  if (const CommandRule* rule = lookup_command_rule(base)) {
    analysis.intent.assign(1, rule->intent);
    analysis.reversibility = rule->reversibility;
    analysis.flags = match_flag_rules(*rule, segment.text);
  }
  // Looked up even when no command rule matched, since the two tables are independent.
  const auto capabilities = lookup_capabilities(base);
  analysis.capabilities.assign(capabilities.begin(), capabilities.end());
}

void collect_targets(const CommandSegment& segment, const ClassifyContext* context,
                     std::vector<Target>& targets) {
  for (const Argument& arg : segment.args) {
    if (is_path_argument(arg.text)) targets.push_back(make_target(arg.text, context));
  }
  for (const Redirection& redirection : segment.redirections) {
    if (!redirection.target.empty()) targets.push_back(make_target(redirection.target, context));
  }
  // Keeps the list non-empty with a target of scope None and no path.
  if (targets.empty()) targets.emplace_back();
}

}  // namespace

DetectorMatches match_detectors(std::string_view text, ShellKind shell) {
  DetectorMatches matches;
  matches.injection = match_injection_rules(text);
  if (shell == ShellKind::Zsh) matches.zsh = match_zsh_rules(text);
  return matches;
}

// The heavier of the two rule sets counts; the weights are not added up.
std::uint8_t detector_weight(const DetectorMatches& matches) {
  return std::max(max_weight(injection_rules(), matches.injection),
                  max_weight(zsh_rules(), matches.zsh));
}

CommandAnalysis analyze_segment(CommandSegment segment, const ClassifyContext* context,
                                ShellKind shell, std::span<const ParseWarning> warnings,
                                DetectorMatches* matches_out) {
  CommandAnalysis analysis;
  apply_command_rule(segment, analysis);
  collect_targets(segment, context, analysis.targets);

  // Pushed without a duplicate check, so two matched flags with the same factor give two entries.
  // The later steps add a factor only if it is not yet listed.
  for (const FlagAnalysis& flag : analysis.flags) analysis.risk_factors.push_back(flag.risk_factor);
  const DetectorMatches matches = match_detectors(segment.text, shell);
  add_detector_factors(injection_rules(), matches.injection, analysis.risk_factors);
  add_detector_factors(zsh_rules(), matches.zsh, analysis.risk_factors);
  add_warning_factors(warnings, analysis.risk_factors);
  if (matches_out != nullptr) *matches_out = matches;
  // Moving comes last because the rule lookup, the targets and the detectors all read the
  // segment's text or name.
  analysis.command = std::move(segment.text);
  analysis.executable = std::move(segment.name);
  return analysis;
}

}  // namespace corvane
