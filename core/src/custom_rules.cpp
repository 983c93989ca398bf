// The custom rule model read from a TOML document.
//
// toml++ is used header-only and without exceptions in this one translation unit,
// so the library carries no run-time dependency on a shared TOML library. It reads only
// ASCII text (see rule_ascii.cpp).
#define TOML_HEADER_ONLY 1
// With exceptions off, toml::parse returns a result that must be tested before its table is used,
// as parse_rules() does. The macro works only if it stands before the include.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>
// (toml++ first: its configuration macros must precede any other inclusion of it.)

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/rule_config.h"
#include "custom_rules.h"

namespace corvane {
namespace {

// ---------------------------------------------------------------------------
// Reading the parsed document. Missing keys and values of the wrong type both
// read as absent.

std::optional<std::string> string_at(const toml::table& table, std::string_view key) {
  const toml::node* node = table.get(key);
  const auto* text = node == nullptr ? nullptr : node->as_string();
  if (text == nullptr) return std::nullopt;
  return text->get();
}

// Required texts must be present and non-empty.
std::optional<std::string> required_string_at(const toml::table& table, std::string_view key) {
  auto text = string_at(table, key);
  // An empty text is turned into an absent one, so callers need a single test for both cases.
  if (text && text->empty()) return std::nullopt;
  return text;
}

// A missing key or a value that is not a TOML integer, 5.0 included, gives `fallback`; an integer
// outside the range is pulled to the nearest limit.
template <typename Int>
Int clamped_integer_at(const toml::table& table, std::string_view key, Int low, Int high,
                       Int fallback) {
  const toml::node* node = table.get(key);
  const auto* integer = node == nullptr ? nullptr : node->as_integer();
  if (integer == nullptr) return fallback;
  // Clamps in 64 bits and narrows afterwards. For an int8_t limited to -100 to 100, 250 becomes
  // 100; narrowing first would turn it into -6.
  return static_cast<Int>(std::clamp<std::int64_t>(integer->get(), low, high));
}

// The pointer refers into the parsed document and is valid only while that document lives.
const toml::array* array_at(const toml::table& table, std::string_view key) {
  const toml::node* node = table.get(key);
  return node == nullptr ? nullptr : node->as_array();
}

// Elements of the sections that take only tables: a table without any key is skipped.
const toml::table* keyed_table(const toml::node& element) {
  const toml::table* table = element.as_table();
  return table == nullptr || table->empty() ? nullptr : table;
}

// A plain string element is a pattern of its own, an empty one included.
template <typename Rule>
std::optional<Rule> pattern_only(const toml::node& element) {
  const auto* text = element.as_string();
  if (text == nullptr) return std::nullopt;
  // The fields other than the pattern keep the defaults of the rule type.
  Rule rule;
  rule.pattern = text->get();
  return rule;
}

// Accepts either a plain string or a table. The two differ on empty patterns: the string "" makes
// a rule, while a table with pattern = "" is dropped.
std::optional<AllowRule> read_allow(const toml::node& element) {
  if (element.is_string()) return pattern_only<AllowRule>(element);
  const toml::table* table = element.as_table();
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  AllowRule rule;
  rule.pattern = std::move(*pattern);
  if (auto reason = string_at(*table, "reason")) rule.reason = std::move(*reason);
  return rule;
}

// Follows read_allow(), with an optional technique that stays unset when the key is missing or is
// not a string.
std::optional<BlockRule> read_block(const toml::node& element) {
  if (element.is_string()) return pattern_only<BlockRule>(element);
  const toml::table* table = element.as_table();
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  BlockRule rule;
  rule.pattern = std::move(*pattern);
  if (auto reason = string_at(*table, "reason")) rule.reason = std::move(*reason);
  rule.mitre = string_at(*table, "mitre");
  return rule;
}

// Needs at least one string in `flags`. Other elements are skipped one by one, so ["-f", 3] still
// gives a rule for "-f", while [3] gives none.
std::optional<CustomFlagRule> read_flag(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  const toml::array* flags = table == nullptr ? nullptr : array_at(*table, "flags");
  if (flags == nullptr) return std::nullopt;
  CustomFlagRule rule;
  for (const toml::node& flag : *flags) {
    if (const auto* text = flag.as_string()) rule.flags.push_back(text->get());
  }
  if (rule.flags.empty()) return std::nullopt;
  // The default of the rule type serves as fallback, so a missing modifier keeps it.
  rule.modifier = clamped_integer_at<std::int8_t>(*table, "modifier", -100, 100, rule.modifier);
  if (auto description = string_at(*table, "description")) {
    rule.description = std::move(*description);
  }
  return rule;
}

// Only the name is required. Intent and reversibility are stored as the text found, with no check
// here against known values, so code that uses them must cope with any string.
std::optional<CustomCommandRule> read_command(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto name = required_string_at(*table, "name");
  if (!name) return std::nullopt;
  CustomCommandRule rule;
  rule.name = std::move(*name);
  if (auto intent = string_at(*table, "intent")) rule.intent = std::move(*intent);
  // A missing weight counts as 50, the middle of the range; a weight of 140 is stored as 100.
  rule.base_weight = clamped_integer_at<std::uint8_t>(*table, "base_weight", 0, 100, 50);
  if (auto reversibility = string_at(*table, "reversibility")) {
    rule.reversibility = std::move(*reversibility);
  }
  rule.mitre = string_at(*table, "mitre");
  if (const toml::array* flags = array_at(*table, "dangerous_flags")) {
    for (const toml::node& flag : *flags) {
      // A flag entry that cannot be read is left out without losing the command or its other
      // flags.
      if (auto flag_rule = read_flag(flag)) rule.dangerous_flags.push_back(std::move(*flag_rule));
    }
  }
  return rule;
}

// Only the pattern is required; a missing sensitivity or description leaves the default of the
// rule type.
std::optional<CustomPathRule> read_path(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  CustomPathRule rule;
  rule.pattern = std::move(*pattern);
  if (auto sensitivity = string_at(*table, "sensitivity")) {
    rule.sensitivity = std::move(*sensitivity);
  }
  if (auto description = string_at(*table, "description")) {
    rule.description = std::move(*description);
  }
  return rule;
}

std::optional<ScoreOverride> read_override(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto command = required_string_at(*table, "command");
  if (!command) return std::nullopt;
  ScoreOverride rule;
  rule.command = std::move(*command);
  // A missing score reads as 0. Since apply_score_overrides() takes the larger of the two scores,
  // such an entry raises nothing, but it still counts as the first match for its command and hides
  // later ones.
  rule.score = clamped_integer_at<std::uint8_t>(*table, "score", 0, 100, 0);
  rule.reason = string_at(*table, "reason");
  return rule;
}

// Appends the accepted entries of one section, in file order; a section that is not
// an array is ignored.
template <typename Rule, typename Reader>
void read_section(const toml::table& root, std::string_view key, Reader read,
                  std::vector<Rule>& rules) {
  const toml::array* entries = array_at(root, key);
  if (entries == nullptr) return;
  for (const toml::node& element : *entries) {
    // A rejected entry is skipped alone and the rest of the section is still read. Order is kept
    // because it carries meaning: for overrides the first match wins.
    if (auto rule = read(element)) rules.push_back(std::move(*rule));
  }
}

}  // namespace

// An empty optional means the text as a whole was refused; a document with none of the known
// sections gives a config with empty lists. Mistakes inside a section only cost the entries
// concerned.
std::optional<RuleConfig> parse_rules(std::string_view text) {
  // Runs on the raw text before the other steps, so text nested too deeply never reaches the
  // parser.
  if (nests_too_deep(text)) return std::nullopt;
  const std::optional<std::string> ascii = ascii_toml(text);
  if (!ascii) return std::nullopt;
  const toml::parse_result document = toml::parse(*ascii);
  if (!document) return std::nullopt;
  // A reference into `document`. The readers copy the strings they keep, so the returned config
  // does not depend on it.
  const toml::table& root = document.table();
  RuleConfig config;
  read_section(root, "allow", read_allow, config.allow);
  read_section(root, "block", read_block, config.block);
  read_section(root, "commands", read_command, config.commands);
  read_section(root, "paths", read_path, config.paths);
  read_section(root, "overrides", read_override, config.overrides);
  return config;
}

std::optional<RuleConfig> RuleConfig::from_toml(std::string_view text) {
  // Turning off the exceptions of toml++ does not stop strings and vectors from throwing, for
  // instance when memory runs out. Everything thrown ends as an empty optional, which callers
  // cannot tell from malformed text.
  try {
    return parse_rules(text);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace corvane
