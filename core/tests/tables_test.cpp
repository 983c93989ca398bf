// Every built-in table rendered as text, one row per line, and compared with its copy
// in core/tests/tables/: a change to any row shows as a readable diff in one place.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/capabilities.h"
#include "rules/commands.h"
#include "rules/escalation.h"
#include "rules/injection.h"
#include "rules/paths.h"
#include "rules/weights.h"
#include "rules/zsh.h"
#include "test_support.h"

namespace corvane {
namespace {

// Fields joined by " | ".
class Row {
 public:
  // The row keeps a reference to the output string, so that string has to outlive it.
  explicit Row(std::string& out) : out_(out) {}
  // The line ends when the Row is destroyed. An unnamed `Row(out) << "a" << "b";` dies at the end
  // of its statement and leaves "a | b\n"; a named Row would hold its newline back until its scope
  // closed.
  ~Row() { out_ += '\n'; }
  // The separator depends on first_ and not on whether the string is empty, because the string
  // already holds the earlier rows.
  Row& operator<<(std::string_view field) {
    if (!first_) out_ += " | ";
    first_ = false;
    out_ += field;
    return *this;
  }
  // The temporary string lives until the whole expression ends, so the view stays valid while its
  // characters are appended.
  Row& operator<<(int number) { return *this << std::string_view(std::to_string(number)); }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string render(std::span<const DetectorRule> rules) {
  std::string out;
  for (const DetectorRule& r : rules) {
    Row(out) << r.id << r.description << r.weight << name(r.risk_factor) << r.trigger;
  }
  return out;
}

// The rows, their order and their count are in the rendered copies; ids are unique.
void expect_detector_table(std::string_view name, std::span<const DetectorRule> rules) {
  // Duplicates collapse in the set: three rules of which two share an id give 2 against 3, and the
  // check fails.
  std::set<std::string_view> ids;
  for (const DetectorRule& r : rules) ids.insert(r.id);
  // A failed EXPECT does not end the function, so the table is still compared after a duplicate
  // id.
  EXPECT_EQ(ids.size(), rules.size()) << name;
  test::expect_rendered_table(name, render(rules));
}

TEST(Tables, InjectionDetectors) {
  expect_detector_table("injection", injection_rules());
}

TEST(Tables, ZshDetectors) {
  expect_detector_table("zsh", zsh_rules());
}

TEST(Tables, CommandsAndTheirFlags) {
  std::string out;
  for (const CommandRule& c : command_rules()) {
    // A dash marks an empty mitre field, so that the column does not show as a blank between two
    // separators.
    Row(out) << c.name << (c.mitre.empty() ? "-" : c.mitre) << name(c.intent)
             << name(c.reversibility);
    // Flag rows follow the row of their command and are indented by two spaces, which ties each
    // flag to its command in the diff.
    for (const FlagRule& f : c.dangerous_flags) {
      std::string words;
      // The words of one rule share a single field: "-r" and "-f" become "-r -f", with no leading
      // space.
      for (std::string_view w : f.flags) words.append(words.empty() ? "" : " ").append(w);
      Row(out) << "  flag" << words << f.description << f.weight << name(f.risk_factor);
    }
  }
  test::expect_rendered_table("commands", out);
}

TEST(Tables, SensitivePaths) {
  std::string out;
  for (const SensitivePathRule& r : sensitive_path_rules()) {
    Row(out) << r.pattern << r.description << name(r.sensitivity);
  }
  test::expect_rendered_table("paths", out);
}

TEST(Tables, Capabilities) {
  std::string out;
  for (const CapabilityEntry& e : capability_entries()) {
    std::string capabilities;
    for (BinaryCapability c : e.capabilities) {
      capabilities.append(capabilities.empty() ? "" : " ").append(name(c));
    }
    Row(out) << e.name << capabilities;
  }
  test::expect_rendered_table("capabilities", out);
}

// Both arrays are indexed by the numeric value of an enumerator, so their order has to follow the
// enums: a source with value 2 prints as "any_read". A new enumerator needs its entry at the
// matching position.
constexpr std::string_view kSourceClasses[] = {"sensitive_file", "env_var", "any_read",
                                               "network_download"};
constexpr std::string_view kSinkClasses[] = {"network", "execution", "file_write"};

TEST(Tables, TaintEscalation) {
  std::string out;
  for (const EscalationRule& r : escalation_rules()) {
    Row(out) << r.name << r.technique_id << r.description
             << kSourceClasses[static_cast<std::size_t>(r.source)]
             << kSinkClasses[static_cast<std::size_t>(r.sink)]
             << (r.requires_encoding ? "encoded" : "-") << r.score << name(r.risk_factor);
  }
  test::expect_rendered_table("escalation", out);
}

TEST(Tables, ScoreWeights) {
  std::string out;
  // Four weight tables share one text, and the first field tells which table a row comes from.
  for (const auto& w : kIntentWeights) Row(out) << "intent" << name(w.value) << w.weight;
  for (const auto& w : kScopeWeights) Row(out) << "scope" << name(w.value) << w.weight;
  for (const auto& w : kSensitivityWeights) Row(out) << "sensitivity" << name(w.value) << w.weight;
  for (const auto& w : kReversibilityWeights) {
    Row(out) << "reversibility" << name(w.value) << w.weight;
  }
  test::expect_rendered_table("weights", out);
}

}  // namespace
}  // namespace corvane
