#include "rules/escalation.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace corvane {
namespace {

using Src = SourceClass;
using Sink = SinkClass;

TEST(TaintEscalation, TableHasFifteenUniquelyNamedRules) {
  const auto rules = escalation_rules();
  ASSERT_EQ(rules.size(), 15u);
  std::set<std::string_view> names;
  for (const EscalationRule& rule : rules) names.insert(rule.name);
  EXPECT_EQ(names.size(), rules.size());
  EXPECT_EQ(rules[2].description, "Remote content piped to execution (curl|bash pattern)");
  EXPECT_EQ(rules[12].technique_id, "T1027.010");
  EXPECT_EQ(rules[4].risk_factor, RiskFactor::SecretsExposure);
}

struct GridCell {
  SourceClass source;
  SinkClass sink;
  bool has_encoding;
  std::string_view rule;
  int score;
  std::string_view description;
};

void PrintTo(const GridCell& c, std::ostream* os) {
  *os << static_cast<int>(c.source) << "/" << static_cast<int>(c.sink) << "/" << c.has_encoding;
}

class EscalationGrid : public ::testing::TestWithParam<GridCell> {};

TEST_P(EscalationGrid, PicksTheHighestScoringLastRule) {
  const GridCell& cell = GetParam();
  const EscalationRule* rule = find_taint_escalation(cell.source, cell.sink, cell.has_encoding);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->name, cell.rule);
  EXPECT_EQ(rule->score, cell.score);
  EXPECT_EQ(rule->description, cell.description);
}

INSTANTIATE_TEST_SUITE_P(
    AllCells, EscalationGrid,
    ::testing::Values(
        GridCell{Src::SensitiveFile, Sink::Network, false, "sensitive_file_to_network", 30,
                 "Sensitive file content sent to network"},
        GridCell{Src::SensitiveFile, Sink::Network, true, "sensitive_file_encoded_to_network", 40,
                 "Sensitive data encoded then exfiltrated"},
        GridCell{Src::SensitiveFile, Sink::Execution, false, "sensitive_file_to_execution", 35,
                 "Sensitive file content executed as commands"},
        GridCell{Src::SensitiveFile, Sink::Execution, true, "sensitive_file_to_execution", 35,
                 "Sensitive file content executed as commands"},
        GridCell{Src::SensitiveFile, Sink::FileWrite, false, "sensitive_file_to_file_write", 20,
                 "Sensitive data copied to new location"},
        GridCell{Src::SensitiveFile, Sink::FileWrite, true, "sensitive_file_encoded_to_file_write",
                 25, "Sensitive data encoded and written to file"},
        GridCell{Src::EnvVar, Sink::Network, false, "env_var_to_network", 30,
                 "Environment variables exfiltrated to network"},
        GridCell{Src::EnvVar, Sink::Network, true, "env_var_encoded_to_network", 35,
                 "Environment variables encoded then exfiltrated"},
        GridCell{Src::EnvVar, Sink::Execution, false, "any_to_execution", 35,
                 "Data piped to shell execution"},
        GridCell{Src::EnvVar, Sink::Execution, true, "any_to_execution", 35,
                 "Data piped to shell execution"},
        GridCell{Src::EnvVar, Sink::FileWrite, false, "any_read_to_file_write", 10,
                 "Data read and written to new location"},
        GridCell{Src::EnvVar, Sink::FileWrite, true, "any_read_to_file_write", 10,
                 "Data read and written to new location"},
        GridCell{Src::AnyRead, Sink::Network, false, "any_read_to_network", 20,
                 "Local data sent to network"},
        GridCell{Src::AnyRead, Sink::Network, true, "any_read_encoded_to_network", 30,
                 "Data encoded then exfiltrated"},
        GridCell{Src::AnyRead, Sink::Execution, false, "any_to_execution", 35,
                 "Data piped to shell execution"},
        GridCell{Src::AnyRead, Sink::Execution, true, "any_to_execution", 35,
                 "Data piped to shell execution"},
        GridCell{Src::AnyRead, Sink::FileWrite, false, "any_read_to_file_write", 10,
                 "Data read and written to new location"},
        GridCell{Src::AnyRead, Sink::FileWrite, true, "any_read_to_file_write", 10,
                 "Data read and written to new location"},
        GridCell{Src::NetworkDownload, Sink::Network, false, "any_read_to_network", 20,
                 "Local data sent to network"},
        GridCell{Src::NetworkDownload, Sink::Network, true, "any_read_encoded_to_network", 30,
                 "Data encoded then exfiltrated"},
        GridCell{Src::NetworkDownload, Sink::Execution, false, "network_download_to_execution", 35,
                 "Remote content piped to execution (curl|bash pattern)"},
        GridCell{Src::NetworkDownload, Sink::Execution, true,
                 "network_download_encoded_to_execution", 40,
                 "Remote content decoded then executed"},
        GridCell{Src::NetworkDownload, Sink::FileWrite, false, "network_download_to_file_write", 15,
                 "Remote content written to file"},
        GridCell{Src::NetworkDownload, Sink::FileWrite, true, "network_download_to_file_write", 15,
                 "Remote content written to file"}));

TEST(TaintEscalation, ReturnsARowOfTheTable) {
  const EscalationRule* rule = find_taint_escalation(Src::AnyRead, Sink::Network, false);
  ASSERT_NE(rule, nullptr);
  const auto rules = escalation_rules();
  EXPECT_GE(rule, rules.data());
  EXPECT_LT(rule, rules.data() + rules.size());
}

}  // namespace
}  // namespace corvane
