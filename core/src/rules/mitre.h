// MITRE ATT&CK technique names and tactics.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

std::string get_mitre_name(std::string_view technique_id);
std::string get_mitre_tactic(std::string_view technique_id);

}  // namespace corvane
