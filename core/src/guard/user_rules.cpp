// The user's own rules for the guard.
#include "guard/user_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "text.h"
#include "unicode.h"

namespace corvane::guarding {
namespace {

constexpr std::string_view kProjectFile = ".corvane.toml";
constexpr std::string_view kUserFile = ".config/corvane/rules.toml";

struct Candidate {
  // An offset rather than a pointer or view, because the buffer may reallocate while later paths
  // are appended.
  std::size_t at = 0;  // its path in the buffer of paths
  std::size_t size = 0;
  bool users_own = false;
};

// The files to look at, in the order RuleConfig::discover looks at them; their paths in one
// buffer, each followed by a NUL for stat().
class Candidates {
 public:
  explicit Candidates(const ClassifyContext* context) {
    paths_.reserve(256);
    if (context != nullptr) {
      // Project root first, then working directory, then the home file: this order decides which
      // file supplies classify_rules and which block rule is reported first.
      for (const auto* base : {&context->project_root, &context->cwd}) {
        if (base->has_value()) add(**base, kProjectFile, false);
      }
    }
    // With HOME unset or not valid UTF-8 there is no user candidate, and so no allow rules at all.
    if (const char* home = std::getenv("HOME"); home != nullptr && is_valid_utf8(home)) {
      add(home, kUserFile, true);
    }
  }

  std::span<const Candidate> all() const { return std::span(list_).first(count_); }
  std::string_view path(const Candidate& c) const {
    return std::string_view(paths_).substr(c.at, c.size);
  }

  bool exists(const Candidate& c) const {
    struct stat info {};
    // stat() stops at the first NUL, so a path with one inside would be tested as a shorter,
    // different path; such a path counts as absent.
    return path(c).find('\0') == std::string_view::npos && ::stat(paths_.data() + c.at, &info) == 0;
  }

 private:
  void add(std::string_view base, std::string_view name, bool users_own) {
    // For base `/w` and the project file, at is 0 and size is 16; the NUL follows at 16 and the
    // next path starts at 17. The size is taken before the NUL is added, so path() never includes
    // it.
    Candidate candidate{paths_.size(), 0, users_own};
    paths_.append(base);
    if (!base.empty() && base.back() != '/') paths_.push_back('/');
    paths_.append(name);
    candidate.size = paths_.size() - candidate.at;
    paths_.push_back('\0');
    list_[count_++] = candidate;
  }

  std::string paths_;
  // Three slots match the most the constructor can add: two project paths and one home path.
  // Another source needs a larger array, as add() does not check the bound.
  std::array<Candidate, 3> list_{};
  std::size_t count_ = 0;
};

// Block rules are gathered from each distinct file that exists and loads, but allow rules only
// from the user's own file, so a project's file can tighten the guard and not loosen it.
GuardRules discover(const ClassifyContext* context) {
  GuardRules rules;
  bool first = true;
  const Candidates candidates(context);
  const std::span<const Candidate> all = candidates.all();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string_view path = candidates.path(all[i]);
    // The same file twice (the working directory is the project root) is looked at once.
    const auto same = [&](const Candidate& c) { return candidates.path(c) == path; };
    if (std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i), same) ||
        !candidates.exists(all[i])) {
      continue;
    }
    std::optional<RuleConfig> config = RuleConfig::from_file(std::string(path));
    if (config) {
      rules.block.insert(rules.block.end(), config->block.begin(), config->block.end());
      if (all[i].users_own) {
        rules.allow.insert(rules.allow.end(), config->allow.begin(), config->allow.end());
      }
    }
    // Only the first existing file sets classify_rules, even when it fails to load: the value is
    // then empty and later files do not replace it. The move comes last because the lists above
    // are still read from config.
    if (first) rules.classify_rules = std::move(config);
    first = false;
  }
  return rules;
}

// ---------------------------------------------------------------------------
// Patterns.

std::vector<std::string> pattern_words(std::string_view pattern) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    // Set before the quote test so that an empty pair of quotes still yields a word, an empty one.
    in_word = true;
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      // An unclosed quote runs to the end of the pattern.
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      word.append(pattern.substr(i + 1, stop - i - 1));
      i = stop;
      continue;
    }
    word.push_back(c);
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// '*' matches any run of characters; everything else itself.
bool wildcard_match(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    // Tested before plain equality, so a `*` in the pattern stays a wildcard even when the text
    // has a `*` at that place.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool is_short_cluster(std::string_view word) {
  return word.size() >= 2 && word[0] == '-' && word[1] != '-';
}

bool has_short_letter(std::span<const Word> args, char letter) {
  return std::any_of(args.begin(), args.end(), [letter](const Word& w) {
    return is_short_cluster(w.value) && w.value.find(letter, 1) != std::string::npos;
  });
}

bool has_long_option(std::span<const Word> args, std::string_view option) {
  return std::any_of(args.begin(), args.end(), [option](const Word& w) {
    const std::string_view v = w.value;
    if (v == option) return true;
    // `--force` also matches `--force=yes`, but not `--force-with-lease`, since the next character
    // must be `=`. An option written with its own value has to match exactly.
    return option.find('=') == std::string_view::npos && v.starts_with(option) &&
           v.size() > option.size() && v[option.size()] == '=';
  });
}

// Deliberately loose: the program is compared by base name, options may stand anywhere in any
// grouping, and plain words must appear in order but may have others between them. `git push
// origin` thus matches `/usr/bin/git push -v origin main`.
bool block_matches(const SimpleCommand& command, const std::vector<std::string>& pattern) {
  if (pattern.empty() || command.words.empty()) return false;
  if (base_name(command.words[0].value) != base_name(pattern[0])) return false;
  const std::span<const Word> args = command.args();
  std::size_t next = 0;  // the next command word a plain pattern word may match
  for (std::size_t k = 1; k < pattern.size(); ++k) {
    const std::string_view word = pattern[k];
    if (word.starts_with("--") && word.size() > 2) {
      if (!has_long_option(args, word)) return false;
      continue;
    }
    if (is_short_cluster(word)) {
      // Letters are looked up one by one, so the pattern `-rf` matches `-fr` as well as `-r -f`.
      for (const char letter : word.substr(1)) {
        if (!has_short_letter(args, letter)) return false;
      }
      continue;
    }
    while (next < args.size() && !wildcard_match(args[next].value, word)) ++next;
    if (next == args.size()) return false;
    // Steps past the matched word, so a plain word repeated in the pattern needs two separate
    // words in the command.
    ++next;
  }
  return true;
}

bool writes_a_file(const Redirect& r) {
  // A target that is not literal counts as a write whatever its text, because only a literal
  // /dev/null is known to be the null device.
  return shell::writes_to_file(r) && (!r.target.is_literal() || r.target.value != "/dev/null");
}

// Strict where block_matches is loose: words are compared by position and in full, the program
// name included, so a pattern for `git` does not match `/usr/bin/git`. Variable assignments and
// redirects that write a file rule out a match.
bool allow_matches(const SimpleCommand& command, const std::vector<std::string>& pattern) {
  if (pattern.empty() || command.words.empty() || !command.assignments.empty()) return false;
  if (std::any_of(command.redirects.begin(), command.redirects.end(), writes_a_file)) {
    return false;
  }
  // A final `*` stands for zero or more further words: `make test *` matches `make test` and `make
  // test -j4`. Elsewhere a `*` is compared as an ordinary character.
  const bool open_end = pattern.back() == "*";
  const std::size_t fixed = pattern.size() - (open_end ? 1 : 0);
  if (command.words.size() < fixed || (!open_end && command.words.size() != fixed)) return false;
  for (std::size_t k = 0; k < fixed; ++k) {
    const Word& word = command.words[k];
    if (!word.is_literal() || word.value != pattern[k]) return false;
  }
  return true;
}

}  // namespace

GuardRules discover_guard_rules(const ClassifyContext* context) {
  try {
    return discover(context);
  } catch (...) {
    // An exception gives empty rules in place of those gathered so far, so callers need no handler
    // of their own.
    return {};
  }
}

// The first matching rule supplies the reason, in the order discover() collected them: project
// files before the user's file.
std::optional<Ruling> match_block_rule(const SimpleCommand& command, const GuardRules& rules) {
  for (const BlockRule& rule : rules.block) {
    if (block_matches(command, pattern_words(rule.pattern))) {
      return Ruling{GuardDecision::Deny, "user.block", "block rule: " + rule.reason};
    }
  }
  return std::nullopt;
}

std::optional<Ruling> match_allow_rule(const SimpleCommand& command, const GuardRules& rules) {
  for (const AllowRule& rule : rules.allow) {
    if (allow_matches(command, pattern_words(rule.pattern))) {
      return Ruling{GuardDecision::Allow, "user.allow", "allow rule: " + rule.reason};
    }
  }
  return std::nullopt;
}

}  // namespace corvane::guarding
