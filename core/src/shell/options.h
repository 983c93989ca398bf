// Option parsing as programs do it (getopt_long conventions): short option clusters,
// long options with and without "=", unique abbreviations of long options, "--" ending
// the options, and, per program, whether options may follow operands.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/command.h"

namespace corvane::shell {

// How one program reads its options.
struct OptionSpec {
  std::string_view short_with_value;                  // e.g. "ug" for -u USER -g GROUP
  std::span<const std::string_view> long_with_value;  // names without "--", e.g. "user"
  std::span<const std::string_view> long_flags;       // the other long names, for abbreviations
  bool options_after_operands = true;  // GNU permutation (rm, cp); false: the first operand
                                       // ends the options (sudo, env, xargs, timeout)
  bool abbreviations = true;           // a unique prefix of a long name names it
  bool operands_only = false;          // no options at all: every word is an operand (find's
                                       // primaries, test's expressions)
};

struct Option {
  std::string_view name;  // the letter of a short option, or the long name (full when known)
  bool is_long = false;
  std::optional<std::string_view> value;
  std::size_t word = 0;  // index in the parsed words of the word that holds the option
};

struct ParsedArgs {
  std::vector<Option> options;
  std::vector<std::size_t> operands;  // indices in the parsed words
  // Index of the first word not read as an option when the options stop at the first
  // operand (the command a wrapper runs starts there); the word count when none is left.
  std::size_t rest = 0;

  bool has(char short_name, std::string_view long_name = {}) const;
  bool has_long(std::string_view long_name) const;
  // The value of the last such option.
  std::optional<std::string_view> value(char short_name, std::string_view long_name = {}) const;
};

ParsedArgs parse_args(std::span<const Word> words, const OptionSpec& option_spec);

// An option named as a table writes it: "-f", "--force", or "--prune=now" (with that value).
bool has_option(const ParsedArgs& parsed, std::string_view named);
bool has_any(const ParsedArgs& parsed, std::span<const std::string_view> named);

}  // namespace corvane::shell
