// The MITRE ATT&CK techniques the catalogue knows by name.
#include "rules/mitre.h"

namespace corvane {
namespace {

struct MitreTechnique {
  std::string_view id;
  std::string_view name;
  std::string_view tactic;
};

// Each technique_id in the escalation table has a row here; a rule with a new id needs one as
// well, or it gets the fallback texts. Parent and sub-technique are separate entries, as with
// T1027 and T1027.010.
constexpr MitreTechnique kCatalogue[] = {
    {"T1059.004", "Command and Scripting Interpreter: Unix Shell", "Execution"},
    {"T1070.004", "Indicator Removal: File Deletion", "Defense Evasion"},
    {"T1204.002", "User Execution: Malicious File", "Execution"},
    {"T1132.001", "Data Encoding: Standard Encoding", "Defense Evasion"},
    {"T1074.001", "Data Staged: Local Data Staging", "Collection"},
    {"T1027.010", "Obfuscated Files: Command Obfuscation", "Defense Evasion"},
    {"T1548.001", "Abuse Elevation: Setuid and Setgid", "Privilege Escalation"},
    {"T1222.002", "File and Directory Permissions Modification: Linux", "Privilege Escalation"},
    {"T1021.004", "Remote Services: SSH", "Lateral Movement"},
    {"T1053.003", "Scheduled Task/Job: Cron", "Execution"},
    {"T1562.001", "Impair Defenses: Disable or Modify Tools", "Defense Evasion"},
    {"T1105", "Ingress Tool Transfer", "Command and Control"},
    {"T1041", "Exfiltration Over C2 Channel", "Exfiltration"},
    {"T1048", "Exfiltration Over Alternative Protocol", "Exfiltration"},
    {"T1027", "Obfuscated Files or Information", "Defense Evasion"},
    {"T1098", "Account Manipulation", "Persistence"},
    {"T1195", "Supply Chain Compromise", "Supply Chain Compromise"},
    {"T1610", "Deploy Container", "Execution"},
    {"T1543", "Create or Modify System Process", "Persistence"},
};

// Compares the full id, so row order has no effect and "T1059" does not find "T1059.004". There is
// no step up from a sub-technique to its parent.
const MitreTechnique* find_technique(std::string_view technique_id) {
  for (const MitreTechnique& technique : kCatalogue)
    if (technique.id == technique_id) return &technique;
  return nullptr;
}

}  // namespace

// The caller gets its own string, and an id without a row still gives readable text: "T1059"
// becomes "MITRE ATT&CK T1059".
std::string get_mitre_name(std::string_view technique_id) {
  if (const MitreTechnique* technique = find_technique(technique_id))
    return std::string(technique->name);
  return "MITRE ATT&CK " + std::string(technique_id);
}

// Uses the same lookup as the name, so both texts come from one row. "Unknown" stands for an id
// without a row, not for a tactic.
std::string get_mitre_tactic(std::string_view technique_id) {
  if (const MitreTechnique* technique = find_technique(technique_id))
    return std::string(technique->tactic);
  return "Unknown";
}

}  // namespace corvane
