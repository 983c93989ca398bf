/*
 * Splits a program's words into options and operands in one left-to-right pass driven by an
 * OptionSpec, then answers questions about the result. parse_args runs a Parser, which hands each
 * option word to the long or the cluster reader; both append to parsed_ and return the last index
 * they used, so a value in its own word isn't read again. Names and values are views into the text
 * of the words and the spec's tables, which must outlive the ParsedArgs.
 */
#include "shell/options.h"

#include <algorithm>

namespace corvane::shell {
namespace {

bool takes_value(char letter, const OptionSpec& option_spec) {
  return option_spec.short_with_value.find(letter) != std::string_view::npos;
}

struct LongName {
  std::string_view name;
  bool takes_value = false;
};

// The long option `given` names: itself when known, else its unique known completion.
LongName resolve_long(std::string_view given, const OptionSpec& option_spec) {
  const auto exact = [given](std::string_view known) { return known == given; };
  // An exact name wins before prefixes are tried, so "force" is not ambiguous when "force-all" is
  // known too.
  if (std::any_of(option_spec.long_with_value.begin(), option_spec.long_with_value.end(), exact)) {
    return {given, true};
  }
  if (std::any_of(option_spec.long_flags.begin(), option_spec.long_flags.end(), exact))
    return {given, false};
  if (!option_spec.abbreviations || given.empty()) return {given, false};
  std::optional<LongName> found;
  bool ambiguous = false;
  const auto consider = [&](std::span<const std::string_view> names, bool with_value) {
    for (std::string_view known : names) {
      if (!known.starts_with(given)) continue;
      // A second hit in either list makes the prefix ambiguous. With "user" and "update" known,
      // "us" becomes "user", but "u" comes back as given and takes no value from the next word.
      ambiguous = ambiguous || found.has_value();
      found = LongName{known, with_value};
    }
  };
  consider(option_spec.long_with_value, true);
  consider(option_spec.long_flags, false);
  if (!found || ambiguous) return {given, false};
  return *found;
}

class Parser {
 public:
  Parser(std::span<const Word> words, const OptionSpec& option_spec)
      : words_(words), option_spec_(option_spec) {}

  ParsedArgs run() {
    if (option_spec_.operands_only) {
      for (std::size_t k = 0; k < words_.size(); ++k) parsed_.operands.push_back(k);
      parsed_.rest = 0;
      return std::move(parsed_);
    }
    std::size_t i = 0;
    bool options_ended = false;
    for (; i < words_.size(); ++i) {
      const std::string_view word = words_[i].value;
      if (options_ended || !is_option_word(word)) {
        if (!option_spec_.options_after_operands) break;
        parsed_.operands.push_back(i);
        continue;
      }
      if (word == "--") {
        options_ended = true;
        if (!option_spec_.options_after_operands) {
          // Steps over "--" so that rest lands on the word after it: "-i -- ls" gives rest 2.
          ++i;
          break;
        }
        continue;
      }
      i = word.starts_with("--") ? read_long(i) : read_cluster(i);
    }
    parsed_.rest = i;
    for (; i < words_.size() && !option_spec_.options_after_operands; ++i)
      parsed_.operands.push_back(i);
    return std::move(parsed_);
  }

 private:
  static bool is_option_word(std::string_view word) {
    return word.size() >= 2 && word.front() == '-';
  }

  // Returns the index of the last word the option used.
  std::size_t read_long(std::size_t i) {
    const std::string_view body = std::string_view(words_[i].value).substr(2);
    const std::size_t equals = body.find('=');
    const LongName name = resolve_long(body.substr(0, equals), option_spec_);
    // Stores i before it can advance to a value word below, so Option::word stays on the option
    // itself.
    Option option{name.name, true, std::nullopt, i};
    if (equals != std::string_view::npos) {
      // "--user=" gives an empty value, not a missing one.
      option.value = body.substr(equals + 1);
    } else if (name.takes_value && i + 1 < words_.size()) {
      option.value = words_[++i].value;
    }
    parsed_.options.push_back(option);
    return i;
  }

  // Each letter becomes an option until one takes a value, which claims the rest of the word or
  // else the next word. With "u" taking a value, "-nubob" and "-nu bob" both give n, then u with
  // "bob"; a final "-nu" leaves u without a value.
  std::size_t read_cluster(std::size_t i) {
    const std::string_view cluster = std::string_view(words_[i].value).substr(1);
    for (std::size_t k = 0; k < cluster.size(); ++k) {
      Option option{cluster.substr(k, 1), false, std::nullopt, i};
      if (takes_value(cluster[k], option_spec_)) {
        if (k + 1 < cluster.size()) {
          option.value = cluster.substr(k + 1);
        } else if (i + 1 < words_.size()) {
          option.value = words_[++i].value;
        }
        parsed_.options.push_back(option);
        break;
      }
      parsed_.options.push_back(option);
    }
    return i;
  }

  std::span<const Word> words_;
  const OptionSpec& option_spec_;
  ParsedArgs parsed_;
};

bool names(const Option& option, char short_name, std::string_view long_name) {
  if (option.is_long) return !long_name.empty() && option.name == long_name;
  return short_name != '\0' && option.name.size() == 1 && option.name[0] == short_name;
}

}  // namespace

bool ParsedArgs::has(char short_name, std::string_view long_name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const Option& o) { return names(o, short_name, long_name); });
}

bool ParsedArgs::has_long(std::string_view long_name) const {
  return has('\0', long_name);
}

std::optional<std::string_view> ParsedArgs::value(char short_name,
                                                  std::string_view long_name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    // The last occurrence decides even when it has no value, so an empty result doesn't prove the
    // option is absent; has() does.
    if (names(*it, short_name, long_name)) return it->value;
  }
  return std::nullopt;
}

ParsedArgs parse_args(std::span<const Word> words, const OptionSpec& option_spec) {
  return Parser(words, option_spec).run();
}

bool has_option(const ParsedArgs& parsed, std::string_view named) {
  if (named.starts_with("--")) {
    named.remove_prefix(2);
    const std::size_t equals = named.find('=');
    if (equals == std::string_view::npos) return parsed.has_long(named);
    const std::string_view option = named.substr(0, equals);
    return std::any_of(parsed.options.begin(), parsed.options.end(), [&](const Option& o) {
      return o.is_long && o.name == option && o.value == named.substr(equals + 1);
    });
  }
  // Accepts one letter per entry: "-rf" as a table entry matches nothing.
  return named.size() == 2 && named[0] == '-' && parsed.has(named[1]);
}

bool has_any(const ParsedArgs& parsed, std::span<const std::string_view> named) {
  return std::any_of(named.begin(), named.end(),
                     [&](std::string_view n) { return has_option(parsed, n); });
}

}  // namespace corvane::shell
