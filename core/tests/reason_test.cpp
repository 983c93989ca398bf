/*
 * Checks the one-line reason text by building CommandAnalysis values by hand, with no command
 * parsed, and comparing exact strings. Tables of cases go through one parameterized test that
 * calls generate_reason, while plain tests sweep the label or phrase of single enum values. The
 * expected shape is a label, then a colon, then comma-separated target phrases followed by risk
 * factor phrases; when nothing adds a phrase, the colon is left out too. The last test calls
 * append_reason directly to hold it to extending the caller's string.
 */
#include "reason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// This always sets a path, so cases about a target without one spell out Target{std::nullopt, ...}
// instead. Sensitivity defaults to Normal, which leaves the scope as the sole source of a phrase.
Target target(std::string path, TargetScope scope, Sensitivity sensitivity = Sensitivity::Normal) {
  return Target{std::move(path), scope, sensitivity};
}

// Lists are kept in the order given, which matters: the first intent picks the label, and phrases
// follow list order.
CommandAnalysis analysis(std::vector<Intent> intent, std::vector<Target> targets = {},
                         std::vector<RiskFactor> risk_factors = {}) {
  CommandAnalysis a;
  a.intent = std::move(intent);
  a.targets = std::move(targets);
  a.risk_factors = std::move(risk_factors);
  return a;
}

struct ReasonCase {
  std::string name;
  CommandAnalysis analysis;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReasonCase. Without it, a failure would print the case as raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << c.name;
}

class ReasonCases : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonCases, ComposesLabelTargetsAndRiskFactors) {
  EXPECT_EQ(generate_reason(GetParam().analysis), GetParam().expected);
}

using I = Intent;
using RF = RiskFactor;
using S = TargetScope;
using Sn = Sensitivity;

// Scope and sensitivity each add their own phrase, so /etc/shadow, System in both, is named twice.
// A repeated factor is repeated in the text, not merged. The lambda makes the case name part of
// the test name, so names must be unique within the suite and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    DocumentedCommands, ReasonCases,
    ::testing::Values(
        ReasonCase{"ls_la", analysis({I::Info}), "Information command"},
        ReasonCase{"rm_rf_root",
                   analysis({I::Delete}, {target("/", S::Root)}, {RF::RecursiveDelete}),
                   "File deletion: targeting filesystem root, recursive deletion"},
        ReasonCase{"rm_rf_no_preserve_root",
                   analysis({I::Delete}, {target("/", S::Root)},
                            {RF::RecursiveDelete, RF::RecursiveDelete}),
                   "File deletion: targeting filesystem root, recursive deletion, recursive "
                   "deletion"},
        ReasonCase{"cat_etc_shadow",
                   analysis({I::Read}, {target("/etc/shadow", S::System, Sn::System)}),
                   "File read: targeting system path /etc/shadow, accessing system file "
                   "(/etc/shadow)"},
        ReasonCase{"cat_env", analysis({I::Read}, {target(".env", S::SingleFile, Sn::Secrets)}),
                   "File read: accessing secrets (.env)"},
        ReasonCase{"sed_in_place",
                   analysis({I::Write}, {target("s/a/b/", S::SingleFile)}, {RF::Write}),
                   "File write"},
        ReasonCase{"git_push_force",
                   analysis({I::GitMutation}, {Target{std::nullopt, S::None, Sn::Normal}},
                            {RF::GitHistoryDestruction}),
                   "Git mutation: git history destruction"},
        ReasonCase{"ls_home", analysis({I::Info}, {target("/home/u", S::Home)}),
                   "Information command: targeting home directory"},
        ReasonCase{"curl_upload", analysis({I::Network}, {Target{}}, {RF::NetworkExfiltration}),
                   "Network operation: potential data exfiltration"}),
    [](const auto& test) { return test.param.name; });

// A target without a path stays silent even with Root and Secrets, and a second intent is dropped.
// In the mixed case six factors yield three phrases: CommandSubstitution, SecretsExposure and
// ZshGlobExecution have none and must leave no stray comma.
INSTANTIATE_TEST_SUITE_P(
    Composition, ReasonCases,
    ::testing::Values(
        ReasonCase{"no_intent", analysis({}), "Unknown operation"},
        ReasonCase{"no_intent_with_factor", analysis({}, {}, {RF::ForceFlag}),
                   "Unknown operation: force flag"},
        ReasonCase{"first_intent_only", analysis({I::Search, I::Delete}), "Search operation"},
        ReasonCase{"home_secrets",
                   analysis({I::Read}, {target("~/.ssh/id_rsa", S::Home, Sn::Secrets)}),
                   "File read: targeting home directory, accessing secrets (~/.ssh/id_rsa)"},
        ReasonCase{"protected_path",
                   analysis({I::Write}, {target("prod/db", S::SingleFile, Sn::Protected)}),
                   "File write: accessing protected path (prod/db)"},
        ReasonCase{"config_and_directory_add_nothing",
                   analysis({I::Write}, {target("~/.bashrc", S::Directory, Sn::Config)}),
                   "File write"},
        ReasonCase{"pathless_target_adds_nothing",
                   analysis({I::Delete}, {Target{std::nullopt, S::Root, Sn::Secrets}}),
                   "File deletion"},
        ReasonCase{"duplicate_targets_repeat",
                   analysis({I::Read}, {target(".env", S::SingleFile, Sn::Secrets),
                                        target(".env", S::SingleFile, Sn::Secrets)}),
                   "File read: accessing secrets (.env), accessing secrets (.env)"},
        ReasonCase{"targets_before_factors_and_unphrased_skipped",
                   analysis({I::Execute}, {target("/usr/bin/x", S::System)},
                            {RF::CommandSubstitution, RF::ShellInjection, RF::SecretsExposure,
                             RF::ObfuscatedCommand, RF::ZshGlobExecution, RF::ZshModuleLoading}),
                   "Code execution: targeting system path /usr/bin/x, shell injection pattern, "
                   "obfuscated command, zsh module loading"},
        ReasonCase{"path_written_as_typed",
                   analysis({I::Read}, {target("\"/etc/pa ss\"", S::System)}),
                   "File read: targeting system path \"/etc/pa ss\""}),
    [](const auto& test) { return test.param.name; });

TEST(Reason, EveryIntentHasItsLabel) {
  // The position in this list is the numeric value of the Intent: 0 expects "File read" and 11
  // "Information command". Reordering the enum, or inserting a value in its middle, means changing
  // this list in step.
  const std::vector<std::string> labels{"File read",           "File write",
                                        "File deletion",       "Code execution",
                                        "Network operation",   "Process control",
                                        "Privilege operation", "Package installation",
                                        "Git mutation",        "Environment modification",
                                        "Search operation",    "Information command"};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(generate_reason(analysis({static_cast<Intent>(i)})), labels[i]);
  }
}

TEST(Reason, EveryRiskFactorPhrase) {
  const std::vector<std::pair<RiskFactor, std::string>> phrases{
      {RF::RecursiveDelete, "recursive deletion"},
      {RF::ForceFlag, "force flag"},
      {RF::BroadScope, "broad scope"},
      {RF::NetworkExfiltration, "potential data exfiltration"},
      {RF::PipeToExecution, "output piped to execution"},
      {RF::UntrustedExecution, "execution of untrusted content"},
      {RF::PrivilegeEscalation, "privilege escalation"},
      {RF::GitHistoryDestruction, "git history destruction"},
      {RF::EscapesProjectBoundary, "escapes project boundary"},
      {RF::ShellInjection, "shell injection pattern"},
      {RF::ZshModuleLoading, "zsh module loading"},
      {RF::ObfuscatedCommand, "obfuscated command"}};
  for (const auto& [factor, phrase] : phrases) {
    // With a fixed Info label and no targets, the text after the colon can come from the factor
    // alone.
    EXPECT_EQ(generate_reason(analysis({I::Info}, {}, {factor})), "Information command: " + phrase);
  }
  // A factor without a phrase must not even bring the colon: the result is the bare label.
  for (const RiskFactor silent :
       {RF::SecretsExposure, RF::CommandSubstitution, RF::ProcessSubstitution, RF::PathInjection,
        RF::ZshGlobExecution, RF::ObfuscatedExfiltration, RF::CommandExecution, RF::Write}) {
    EXPECT_EQ(generate_reason(analysis({I::Info}, {}, {silent})), "Information command");
  }
}

TEST(Reason, AppendKeepsWhatIsAlreadyThere) {
  std::string out = "Pipeline: ";
  // The text already present must survive and must not be taken for a label. The second call
  // starts afresh after " | ", with its own label and colon, although the string already holds
  // both.
  append_reason(analysis({I::Read}, {target(".env", S::SingleFile, Sn::Secrets)}), out);
  out += " | ";
  append_reason(analysis({I::Network}, {}, {RF::NetworkExfiltration}), out);
  EXPECT_EQ(out,
            "Pipeline: File read: accessing secrets (.env) | Network operation: potential data "
            "exfiltration");
}

}  // namespace
}  // namespace corvane
