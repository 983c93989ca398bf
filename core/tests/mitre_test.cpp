/*
 * Checks the name and tactic lookups for technique ids, including the fallbacks for ids the
 * catalogue lacks: a name built from a fixed prefix plus the id, and the tactic "Unknown". The
 * other tests use those fallbacks to tell known ids from unknown ones, first over a fixed list and
 * then over the ids carried by the command rules.
 */
#include "rules/mitre.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rules/commands.h"

namespace corvane {
namespace {

struct MitreCase {
  std::string_view id;
  std::string_view name;
  std::string_view tactic;
};

// Ids match exactly, with no step up to the parent: T1195 is known, yet T1195.002 falls back.
// Case, a trailing blank and a shortened id miss too, and the fallback repeats the id as given, so
// an empty one leaves the prefix with its final blank.
TEST(MitreCatalogue, KnownIdsAndFallbacks) {
  const std::vector<MitreCase> cases = {
      {"T1105", "Ingress Tool Transfer", "Command and Control"},
      {"T1195", "Supply Chain Compromise", "Supply Chain Compromise"},
      {"T1059.004", "Command and Scripting Interpreter: Unix Shell", "Execution"},
      {"T1222.002", "File and Directory Permissions Modification: Linux", "Privilege Escalation"},
      {"T1053.003", "Scheduled Task/Job: Cron", "Execution"},
      {"T1543", "Create or Modify System Process", "Persistence"},
      {"T1195.002", "MITRE ATT&CK T1195.002", "Unknown"},
      {"T1485", "MITRE ATT&CK T1485", "Unknown"},
      {"T1059.006", "MITRE ATT&CK T1059.006", "Unknown"},
      {"t1105", "MITRE ATT&CK t1105", "Unknown"},
      {"T1105 ", "MITRE ATT&CK T1105 ", "Unknown"},
      {"T110", "MITRE ATT&CK T110", "Unknown"},
      {"", "MITRE ATT&CK ", "Unknown"},
  };
  for (const MitreCase& c : cases) {
    EXPECT_EQ(get_mitre_name(c.id), c.name) << c.id;
    EXPECT_EQ(get_mitre_tactic(c.id), c.tactic) << c.id;
  }
}

TEST(MitreCatalogue, KnowsNineteenTechniques) {
  const std::vector<std::string_view> known = {
      "T1059.004", "T1070.004", "T1204.002", "T1132.001", "T1074.001", "T1027.010", "T1548.001",
      "T1222.002", "T1021.004", "T1053.003", "T1562.001", "T1105",     "T1041",     "T1048",
      "T1027",     "T1098",     "T1195",     "T1610",     "T1543"};
  ASSERT_EQ(known.size(), 19u);
  for (std::string_view id : known) {
    EXPECT_NE(get_mitre_tactic(id), "Unknown") << id;
    EXPECT_FALSE(get_mitre_name(id).starts_with("MITRE ATT&CK")) << id;
  }
}

// Pins the overlap of two tables, so a change to either can alter the set. T1041, for instance, is
// in the catalogue but not expected here, as no command rule carries it.
TEST(MitreCatalogue, NamesOnlySomeOfTheCommandTechniques) {
  std::set<std::string_view> named;
  for (const CommandRule& rule : command_rules())
    if (!rule.mitre.empty() && get_mitre_tactic(rule.mitre) != "Unknown") named.insert(rule.mitre);
  const std::set<std::string_view> expected = {"T1059.004", "T1021.004", "T1053.003",
                                               "T1098",     "T1105",     "T1610"};
  EXPECT_EQ(named, expected);
}

}  // namespace
}  // namespace corvane
