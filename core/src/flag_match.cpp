#include "flag_match.h"

#include <algorithm>

namespace corvane {
namespace {

// Calls `visit` with every word of `text` in order until it returns false.
template <typename Visit>
constexpr void for_each_word(std::string_view text, Visit&& visit) {
  std::size_t start = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t space = white_space_length(text, pos);
    if (space == 0) {
      if (start == std::string_view::npos) start = pos;
      ++pos;
      continue;
    }
    if (start != std::string_view::npos && !visit(text.substr(start, pos - start))) return;
    start = std::string_view::npos;
    pos += space;
  }
  if (start != std::string_view::npos) visit(text.substr(start));
}

// An equal word, or the pattern followed by "=" ("--data=payload" gives "--data").
// A pattern that already ends in "=" takes any word that begins with it, so that
// "--checkpoint-action=exec=sh" gives "--checkpoint-action=exec=".
constexpr bool satisfies(std::string_view word, std::string_view pattern) {
  if (!word.starts_with(pattern)) return false;
  if (word.size() == pattern.size()) return true;
  return word[pattern.size()] == '=' || pattern.ends_with('=');
}

// One bit per pattern word of `rules`, in order, set when some word satisfies it.
PatternMask satisfied_patterns(std::span<const FlagRule> rules, std::string_view text) {
  const std::size_t count = pattern_word_count(rules);
  const PatternMask all =
      count == kMaxPatternWords ? ~PatternMask{0} : (PatternMask{1} << count) - 1;
  PatternMask satisfied = 0;
  for_each_word(text, [&](std::string_view word) {
    PatternMask bit = 1;
    for (const FlagRule& rule : rules) {
      for (std::string_view pattern : rule.flags) {
        if (satisfies(word, pattern)) satisfied |= bit;
        bit <<= 1;
      }
    }
    return satisfied != all;
  });
  return satisfied;
}

std::vector<const FlagRule*> single_pass_matches(std::span<const FlagRule> rules,
                                                 std::string_view text) {
  std::vector<const FlagRule*> matched;
  const PatternMask satisfied = satisfied_patterns(rules, text);
  std::size_t first_bit = 0;
  for (const FlagRule& rule : rules) {
    const PatternMask needed = ((PatternMask{1} << rule.flags.size()) - 1) << first_bit;
    first_bit += rule.flags.size();
    if ((satisfied & needed) == needed) matched.push_back(&rule);
  }
  return matched;
}

bool some_word_satisfies(std::string_view text, std::string_view pattern) {
  bool found = false;
  for_each_word(text, [&](std::string_view word) {
    found = satisfies(word, pattern);
    return !found;
  });
  return found;
}

// A pattern word holding white space is satisfied when each of its pieces is.
bool pattern_satisfied(std::string_view text, std::string_view pattern) {
  bool all = true;
  for_each_word(pattern, [&](std::string_view piece) {
    all = some_word_satisfies(text, piece);
    return all;
  });
  return all;
}

// Rules that do not fit the single pass: one scan of the text per pattern piece.
std::vector<const FlagRule*> rule_by_rule_matches(std::span<const FlagRule> rules,
                                                  std::string_view text) {
  std::vector<const FlagRule*> matched;
  for (const FlagRule& rule : rules) {
    const bool all = std::all_of(rule.flags.begin(), rule.flags.end(),
                                 [&](std::string_view p) { return pattern_satisfied(text, p); });
    if (all) matched.push_back(&rule);
  }
  return matched;
}

}  // namespace

std::vector<FlagAnalysis> match_flag_rules(const CommandRule& rule, std::string_view command_text) {
  std::vector<FlagAnalysis> analyses;
  const auto rules = rule.dangerous_flags;
  if (rules.empty()) return analyses;
  const auto matched = fits_single_pass(rules) ? single_pass_matches(rules, command_text)
                                               : rule_by_rule_matches(rules, command_text);
  for (const FlagRule* flag_rule : matched) {
    const std::string_view flag = flag_rule->flags.empty() ? "" : flag_rule->flags.front();
    analyses.push_back(
        FlagAnalysis{flag, flag_rule->weight, flag_rule->risk_factor, flag_rule->description});
  }
  return analyses;
}

}  // namespace corvane
