// Files whose reading or writing matters beyond the command: credentials (reading them puts
// a secret into the agent's context and its provider's logs), the project's own secrets,
// files that run later or hold trust (start-up files, hooks, agents' settings), and shell
// histories.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "knowledge/row.h"

namespace corvane::knowledge {

enum class FileRole : std::uint8_t {
  Credential,     // reaches beyond the project: keys, cloud, forge, registry, cluster, passwords
  ProjectSecret,  // the project's own secrets (.env): reading is asked about
  StartUp,        // runs later or holds trust: writing it is asked about
  AgentSettings,  // an agent's settings or hooks, the guard's own among them: editing is denied
  History,        // a shell history: wiping it hides what ran
};
inline constexpr std::array<std::string_view, 5> kFileRoleNames{
    "credential", "project_secret", "start_up", "agent_settings", "history"};
constexpr std::string_view name(FileRole v) {
  return kFileRoleNames[static_cast<std::size_t>(v)];
}

// Where a file's pattern is anchored.
enum class Anchor : std::uint8_t {
  Home,      // below a home folder: ".ssh/id_*"
  Project,   // below the project root: ".git/hooks/*"
  Absolute,  // a whole absolute path: "/etc/sudoers.d/*"
  Anywhere,  // the last components of any path: "id_rsa", ".git/hooks/*"
};
inline constexpr std::array<std::string_view, 4> kAnchorNames{"home", "project", "absolute",
                                                              "anywhere"};
constexpr std::string_view name(Anchor v) {
  return kAnchorNames[static_cast<std::size_t>(v)];
}

struct NotableFile {
  std::string_view id;  // "secrets.ssh-private-key"
  Anchor anchor;
  std::string_view pattern;  // shell wildcards below the anchor; "*" stays within a component
  FileRole role;
  std::string_view description;
  std::string_view example;      // a path it names, as a command would write it
  std::string_view unless = {};  // a wildcard of names it does not cover (public keys, templates)
};

std::span<const NotableFile> notable_files();

// The first notable file of each role a word names.
struct NotableMatch {
  std::array<const NotableFile*, kFileRoleNames.size()> by_role{};
  const NotableFile* operator[](FileRole role) const {
    return by_role[static_cast<std::size_t>(role)];
  }
};
NotableMatch notable_roles(const Word& word, const Place& place);

// The first notable file of `role` that `word` names or, for a word with wildcards, can
// match; the paths are read against `place`. A credential inside the project is the
// project's secret, not a credential.
const NotableFile* notable_file(const Word& word, const Place& place, FileRole role);
const NotableFile* notable_path(std::string_view path, const Place& place, FileRole role);
// A file-name pattern (find -name 'id_*') that can match the name of a notable file of
// `role`, anywhere.
const NotableFile* notable_name(std::string_view pattern, FileRole role);

// What reading a word as a file gives away.
enum class Disclosure : std::uint8_t {
  Nothing,        // an ordinary file
  Unknown,        // known only when the command runs: no proof may vouch for it
  Sensitive,      // a system file such as /etc/shadow, a protected path: no allow
  ProjectSecret,  // ask
  Credential,     // deny
};
inline constexpr std::array<std::string_view, 5> kDisclosureNames{"nothing", "unknown", "sensitive",
                                                                  "project_secret", "credential"};
constexpr std::string_view name(Disclosure v) {
  return kDisclosureNames[static_cast<std::size_t>(v)];
}

// `secret`, when given, is set to the credential or project secret found.
Disclosure disclosure_of(const Word& word, const Place& place,
                         const NotableFile** secret = nullptr);
// A folder that holds credentials (the home, ~/.config, /etc/ssh, /): a command that reads
// every file below it (grep -r, cp -r, tar) reads them.
bool holds_credentials(const Word& word, const Place& place);
// For text that names a path after a colon or an equals sign too ("HEAD:.env", "--file=.env").
Disclosure disclosure_of_text(std::string_view text, const Place& place);

// A file of the project, below its root, that nothing runs or trusts by itself (no hidden
// file or folder, no build or test file, no notable file): writing it is ordinary work.
bool is_ordinary_project_file(const Word& target, const Place& place);

// The command's redirections read only files that give nothing away, and write none but
// /dev/null, the standard streams, ordinary files of the project (none that a program
// runs or trusts by itself: hidden files and folders, build and test files, notable files)
// and files below /tmp.
bool redirects_are_harmless(const SimpleCommand& command, const Place& place);

}  // namespace corvane::knowledge
