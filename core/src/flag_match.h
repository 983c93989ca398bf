// Matching a command's dangerous-flag rules against the words of its text: a word
// satisfies a pattern word when it equals it or continues it with "=". Words are split
// at Unicode white space; quoting is not looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rules/commands.h"
#include "unicode.h"

namespace corvane {

using PatternMask = std::uint32_t;
constexpr std::size_t kMaxPatternWords = 32;

constexpr std::size_t pattern_word_count(std::span<const FlagRule> rules) {
  std::size_t count = 0;
  for (const FlagRule& rule : rules) count += rule.flags.size();
  return count;
}

constexpr bool is_single_word(std::string_view pattern) {
  if (pattern.empty()) return false;
  for (std::size_t pos = 0; pos < pattern.size(); ++pos)
    if (white_space_length(pattern, pos) != 0) return false;
  return true;
}

// Whether one pass over the text with one bit per pattern word decides the rules:
// every pattern word is a single word and there are at most 32 of them.
constexpr bool fits_single_pass(std::span<const FlagRule> rules) {
  if (pattern_word_count(rules) > kMaxPatternWords) return false;
  for (const FlagRule& rule : rules)
    for (std::string_view pattern : rule.flags)
      if (!is_single_word(pattern)) return false;
  return true;
}

// Flag analyses of the rule's flag rules that match the segment text, in rule order.
std::vector<FlagAnalysis> match_flag_rules(const CommandRule& rule, std::string_view command_text);

}  // namespace corvane
