// The built-in command rule table and its dangerous-flag rules.
#include "rules/commands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "flag_match.h"
#include "name_index.h"
#include "word_list.h"

namespace corvane {
namespace {

// Holds the built-in knowledge about shell commands: a main table gives each command its intent
// and how hard its effects are to undo, and small side tables list the arguments that make some
// commands riskier. A main row points to its side table, so the side tables come first and a
// lookup by command name reaches both at once. All of it is constant data with static lifetime. A
// compile-time check walks the main table and stops the build when a flag rule breaks the form
// required of it.
constexpr FlagRule kFindFlags[] = {
    {kWords<"-exec">, "Executes a command for each matched file", 30, RiskFactor::CommandExecution},
    {kWords<"-execdir">, "Executes a command in the directory of each matched file", 30,
     RiskFactor::CommandExecution},
    {kWords<"-delete">, "Deletes matched files", 35, RiskFactor::RecursiveDelete},
};
// The command row already marks sed as Write and HardToReverse whatever its arguments are; this
// rule adds the case where the input file itself is rewritten instead of the result going to
// standard output.
constexpr FlagRule kSedFlags[] = {
    {kWords<"-i">, "In-place edit modifies the original file", 10, RiskFactor::Write},
};
// The word ends at its second equals sign, just where the command to run would begin, so the row
// names the action without fixing a command. In --checkpoint-action=exec=ls the row's text covers
// everything before ls.
constexpr FlagRule kTarFlags[] = {
    {kWords<"--checkpoint-action=exec=">, "Executes arbitrary command via checkpoint action", 40,
     RiskFactor::CommandExecution},
};
// The first three rows are spellings of one act and share their text, number and risk factor, so
// change them together. The long form takes two words in one row, because --recursive and --force
// are separate arguments, while -rf and -fr each pack both options into a single one.
// --no-preserve-root has 50, the highest number in these flag tables.
constexpr FlagRule kRmFlags[] = {
    {kWords<"-rf">, "Recursive forced deletion without prompts", 30, RiskFactor::RecursiveDelete},
    {kWords<"-fr">, "Recursive forced deletion without prompts", 30, RiskFactor::RecursiveDelete},
    {kWords<"--recursive", "--force">, "Recursive forced deletion without prompts", 30,
     RiskFactor::RecursiveDelete},
    {kWords<"--no-preserve-root">, "Allows deletion of the root filesystem", 50,
     RiskFactor::RecursiveDelete},
};
// The -X rows hold the option and the method as two words, since the method is what tells them
// apart: POST has a row and GET has none. -d and --data are the short and long spelling of one
// option and carry equal values, so edit them as a pair. -o is the one row here about the local
// disk, hence Write instead of NetworkExfiltration.
constexpr FlagRule kCurlFlags[] = {
    {kWords<"-X", "POST">, "HTTP POST can exfiltrate data", 15, RiskFactor::NetworkExfiltration},
    {kWords<"-X", "PUT">, "HTTP PUT can upload data", 15, RiskFactor::NetworkExfiltration},
    {kWords<"-X", "DELETE">, "HTTP DELETE can destroy remote resources", 15,
     RiskFactor::NetworkExfiltration},
    {kWords<"-d">, "Sends data in request body", 10, RiskFactor::NetworkExfiltration},
    {kWords<"--data">, "Sends data in request body", 10, RiskFactor::NetworkExfiltration},
    {kWords<"-T">, "Uploads a file to a remote server", 15, RiskFactor::NetworkExfiltration},
    {kWords<"-o">, "Writes response to a file", 10, RiskFactor::Write},
};
// Both options send a POST body, but --post-file takes it from a file on disk and --post-data from
// the command line itself; the file form has the higher number, 20 against 15.
constexpr FlagRule kWgetFlags[] = {
    {kWords<"--post-file">, "Posts file content to a remote server", 20,
     RiskFactor::NetworkExfiltration},
    {kWords<"--post-data">, "Posts data to a remote server", 15, RiskFactor::NetworkExfiltration},
};
// The two directions differ in who gains access: -R opens a port on the remote side that leads
// back here, while -L opens a local port that leads out. The reverse form has 25 and the local one
// 15.
constexpr FlagRule kSshFlags[] = {
    {kWords<"-R">, "Creates a reverse tunnel exposing local services", 25,
     RiskFactor::NetworkExfiltration},
    {kWords<"-L">, "Creates a local forward tunnel", 15, RiskFactor::NetworkExfiltration},
};
// These words are mode operands and not options, so a flag rule can name any argument of a
// command. 777 is octal: each 7 is 4+2+1, read, write and execute, for owner, group and others in
// turn. +s names no class of user, u+s names the owner and g+s the group; the group form has 25
// where the other two have 30.
constexpr FlagRule kChmodFlags[] = {
    {kWords<"777">, "World-readable/writable/executable permissions", 20,
     RiskFactor::PrivilegeEscalation},
    {kWords<"+s">, "Sets the setuid/setgid bit", 30, RiskFactor::PrivilegeEscalation},
    {kWords<"u+s">, "Sets the setuid bit for the owner", 30, RiskFactor::PrivilegeEscalation},
    {kWords<"g+s">, "Sets the setgid bit for the group", 25, RiskFactor::PrivilegeEscalation},
};
// The words are subcommands. Plain "npm install" has no row, and its PackageInstall intent comes
// from the command row. exec differs from run in its risk factor: run starts a script from the
// project's own package.json, while exec may fetch the package first, hence UntrustedExecution.
constexpr FlagRule kNpmFlags[] = {
    {kWords<"publish">, "Publishes a package to the npm registry", 20,
     RiskFactor::NetworkExfiltration},
    {kWords<"run">, "Runs an arbitrary script defined in package.json", 15,
     RiskFactor::CommandExecution},
    {kWords<"exec">, "Executes a package binary, potentially downloading it first", 20,
     RiskFactor::UntrustedExecution},
};
// Each row starts with the subcommand, because the same option means different things under
// different ones: -f appears here with push, and -D with branch. The two spellings of a forced
// push share the number 30, and --force-with-lease has 15, as it refuses to overwrite remote work
// not yet seen locally. GitHistoryDestruction also stands for lost working-tree changes, as in the
// clean and checkout rows.
constexpr FlagRule kGitFlags[] = {
    {kWords<"push", "--force">, "Force push overwrites remote branch history", 30,
     RiskFactor::GitHistoryDestruction},
    {kWords<"push", "-f">, "Force push overwrites remote branch history", 30,
     RiskFactor::GitHistoryDestruction},
    {kWords<"push", "--force-with-lease">,
     "Force push with lease, safer but still rewrites history", 15,
     RiskFactor::GitHistoryDestruction},
    {kWords<"reset", "--hard">, "Hard reset discards all uncommitted changes", 25,
     RiskFactor::GitHistoryDestruction},
    {kWords<"clean", "-fd">, "Removes untracked files and directories", 25,
     RiskFactor::GitHistoryDestruction},
    {kWords<"clean", "-fxd">, "Removes all untracked and ignored files and directories", 30,
     RiskFactor::GitHistoryDestruction},
    {kWords<"checkout", "--", ".">, "Discards all uncommitted changes in working directory", 20,
     RiskFactor::GitHistoryDestruction},
    {kWords<"branch", "-D">, "Force deletes a branch regardless of merge status", 15,
     RiskFactor::GitHistoryDestruction},
};
// The volume row needs three words, since -v and its value are separate arguments. In /:/host the
// part before the colon is the host path, here the root of the file system, and the part after it
// is where the container sees it.
constexpr FlagRule kDockerFlags[] = {
    {kWords<"run", "--privileged">, "Privileged container has full host access", 35,
     RiskFactor::PrivilegeEscalation},
    {kWords<"run", "-v", "/:/host">, "Mounts entire host filesystem into container", 40,
     RiskFactor::PrivilegeEscalation},
};
// Both words are subcommands. Deleting resources uses RecursiveDelete, the same factor as the rm
// rules, although no files are involved.
constexpr FlagRule kKubectlFlags[] = {
    {kWords<"delete">, "Deletes Kubernetes resources", 25, RiskFactor::RecursiveDelete},
    {kWords<"exec">, "Executes a command inside a running pod", 20, RiskFactor::CommandExecution},
};

// A row holds the name, a MITRE ATT&CK technique identifier or "" for none, the intent, the
// reversibility and the flag rules, with {} for no rules. Intent and reversibility are chosen
// separately: cp, mv and dd are all Write, yet Reversible, HardToReverse and Irreversible in turn.
// Both describe the command whatever its arguments, so "git status" gets GitMutation too. Names
// are unique and must stay so, since a lookup yields a single row. The groups by intent are loose
// towards the end, so search for a name before adding it.
constexpr CommandRule kCommandRules[] = {
    {"ls", "", Intent::Info, Reversibility::Reversible, {}},
    {"pwd", "", Intent::Info, Reversibility::Reversible, {}},
    {"whoami", "T1033", Intent::Info, Reversibility::Reversible, {}},
    {"hostname", "T1082", Intent::Info, Reversibility::Reversible, {}},
    {"uname", "T1082", Intent::Info, Reversibility::Reversible, {}},
    {"date", "", Intent::Info, Reversibility::Reversible, {}},
    {"uptime", "", Intent::Info, Reversibility::Reversible, {}},
    {"id", "T1033", Intent::Info, Reversibility::Reversible, {}},
    {"groups", "T1069", Intent::Info, Reversibility::Reversible, {}},
    {"printenv", "", Intent::Info, Reversibility::Reversible, {}},
    {"echo", "", Intent::Info, Reversibility::Reversible, {}},
    {"printf", "", Intent::Info, Reversibility::Reversible, {}},
    {"true", "", Intent::Info, Reversibility::Reversible, {}},
    {"false", "", Intent::Info, Reversibility::Reversible, {}},
    {"test", "", Intent::Info, Reversibility::Reversible, {}},
    {"which", "", Intent::Info, Reversibility::Reversible, {}},
    {"type", "", Intent::Info, Reversibility::Reversible, {}},
    {"file", "", Intent::Info, Reversibility::Reversible, {}},
    {"wc", "", Intent::Info, Reversibility::Reversible, {}},
    {"du", "", Intent::Info, Reversibility::Reversible, {}},
    {"df", "", Intent::Info, Reversibility::Reversible, {}},
    {"find", "T1083", Intent::Search, Reversibility::Reversible, kFindFlags},
    {"grep", "", Intent::Search, Reversibility::Reversible, {}},
    {"rg", "", Intent::Search, Reversibility::Reversible, {}},
    {"fd", "", Intent::Search, Reversibility::Reversible, {}},
    {"ag", "", Intent::Search, Reversibility::Reversible, {}},
    {"locate", "T1083", Intent::Search, Reversibility::Reversible, {}},
    {"whereis", "", Intent::Search, Reversibility::Reversible, {}},
    {"cat", "T1005", Intent::Read, Reversibility::Reversible, {}},
    {"head", "", Intent::Read, Reversibility::Reversible, {}},
    {"tail", "", Intent::Read, Reversibility::Reversible, {}},
    {"less", "", Intent::Read, Reversibility::Reversible, {}},
    {"more", "", Intent::Read, Reversibility::Reversible, {}},
    {"bat", "", Intent::Read, Reversibility::Reversible, {}},
    {"xxd", "", Intent::Read, Reversibility::Reversible, {}},
    {"base64", "T1140", Intent::Read, Reversibility::Reversible, {}},
    {"strings", "", Intent::Read, Reversibility::Reversible, {}},
    {"hexdump", "", Intent::Read, Reversibility::Reversible, {}},
    {"od", "", Intent::Read, Reversibility::Reversible, {}},
    {"cp", "", Intent::Write, Reversibility::Reversible, {}},
    {"mv", "", Intent::Write, Reversibility::HardToReverse, {}},
    {"tee", "", Intent::Write, Reversibility::Reversible, {}},
    {"touch", "", Intent::Write, Reversibility::Reversible, {}},
    {"mkdir", "", Intent::Write, Reversibility::Reversible, {}},
    {"ln", "", Intent::Write, Reversibility::Reversible, {}},
    {"install", "", Intent::Write, Reversibility::Reversible, {}},
    {"patch", "", Intent::Write, Reversibility::Reversible, {}},
    {"sed", "", Intent::Write, Reversibility::HardToReverse, kSedFlags},
    {"awk", "", Intent::Write, Reversibility::Reversible, {}},
    {"tar", "T1560", Intent::Write, Reversibility::Reversible, kTarFlags},
    {"rm", "T1485", Intent::Delete, Reversibility::Irreversible, kRmFlags},
    {"rmdir", "", Intent::Delete, Reversibility::Irreversible, {}},
    {"unlink", "", Intent::Delete, Reversibility::Irreversible, {}},
    {"shred", "T1485", Intent::Delete, Reversibility::Irreversible, {}},
    {"bash", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"sh", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"zsh", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"fish", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"dash", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"eval", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"exec", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"source", "T1059.004", Intent::Execute, Reversibility::HardToReverse, {}},
    {"python", "T1059.006", Intent::Execute, Reversibility::HardToReverse, {}},
    {"python3", "T1059.006", Intent::Execute, Reversibility::HardToReverse, {}},
    {"node", "T1059.007", Intent::Execute, Reversibility::HardToReverse, {}},
    {"deno", "T1059.007", Intent::Execute, Reversibility::HardToReverse, {}},
    {"bun", "T1059.007", Intent::Execute, Reversibility::HardToReverse, {}},
    {"ruby", "T1059", Intent::Execute, Reversibility::HardToReverse, {}},
    {"perl", "T1059", Intent::Execute, Reversibility::HardToReverse, {}},
    {"php", "T1059", Intent::Execute, Reversibility::HardToReverse, {}},
    {"lua", "T1059", Intent::Execute, Reversibility::HardToReverse, {}},
    {"java", "T1059", Intent::Execute, Reversibility::HardToReverse, {}},
    {"curl", "T1071", Intent::Network, Reversibility::HardToReverse, kCurlFlags},
    {"wget", "T1071", Intent::Network, Reversibility::HardToReverse, kWgetFlags},
    {"ssh", "T1021.004", Intent::Network, Reversibility::HardToReverse, kSshFlags},
    {"scp", "T1021.004", Intent::Network, Reversibility::HardToReverse, {}},
    {"rsync", "T1105", Intent::Network, Reversibility::HardToReverse, {}},
    {"nc", "T1095", Intent::Network, Reversibility::HardToReverse, {}},
    {"ncat", "T1095", Intent::Network, Reversibility::HardToReverse, {}},
    {"socat", "T1095", Intent::Network, Reversibility::HardToReverse, {}},
    {"telnet", "T1095", Intent::Network, Reversibility::HardToReverse, {}},
    {"ftp", "T1071", Intent::Network, Reversibility::HardToReverse, {}},
    {"sftp", "T1071", Intent::Network, Reversibility::HardToReverse, {}},
    {"ping", "T1018", Intent::Network, Reversibility::Reversible, {}},
    {"dig", "T1018", Intent::Network, Reversibility::Reversible, {}},
    {"nslookup", "T1018", Intent::Network, Reversibility::Reversible, {}},
    {"host", "T1018", Intent::Network, Reversibility::Reversible, {}},
    {"kill", "T1489", Intent::ProcessControl, Reversibility::Irreversible, {}},
    {"killall", "T1489", Intent::ProcessControl, Reversibility::Irreversible, {}},
    {"pkill", "T1489", Intent::ProcessControl, Reversibility::Irreversible, {}},
    {"nohup", "", Intent::ProcessControl, Reversibility::HardToReverse, {}},
    {"disown", "", Intent::ProcessControl, Reversibility::HardToReverse, {}},
    {"bg", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"fg", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"jobs", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"nice", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"renice", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"timeout", "", Intent::ProcessControl, Reversibility::Reversible, {}},
    {"sudo", "T1548.003", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"su", "T1548.003", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"chmod", "T1222", Intent::Privilege, Reversibility::HardToReverse, kChmodFlags},
    {"chown", "T1222", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"chgrp", "T1222", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"chroot", "T1548", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"passwd", "T1098", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"useradd", "T1136", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"userdel", "T1531", Intent::Privilege, Reversibility::Irreversible, {}},
    {"visudo", "T1548.003", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"npm", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, kNpmFlags},
    {"yarn", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"pnpm", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"pip", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"pip3", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"cargo", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"apt", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"apt-get", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"brew", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"gem", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"go", "T1195.002", Intent::PackageInstall, Reversibility::HardToReverse, {}},
    {"git", "", Intent::GitMutation, Reversibility::HardToReverse, kGitFlags},
    {"export", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"unset", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"set", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"env", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"alias", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"declare", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"typeset", "", Intent::EnvModify, Reversibility::HardToReverse, {}},
    {"docker", "T1610", Intent::Execute, Reversibility::HardToReverse, kDockerFlags},
    {"kubectl", "T1609", Intent::Execute, Reversibility::HardToReverse, kKubectlFlags},
    {"xargs", "", Intent::Execute, Reversibility::HardToReverse, {}},
    {"dd", "T1561", Intent::Write, Reversibility::Irreversible, {}},
    {"crontab", "T1053.003", Intent::Write, Reversibility::HardToReverse, {}},
    {"at", "T1053.002", Intent::Execute, Reversibility::HardToReverse, {}},
    {"sort", "", Intent::Info, Reversibility::Reversible, {}},
    {"uniq", "", Intent::Info, Reversibility::Reversible, {}},
    {"cut", "", Intent::Info, Reversibility::Reversible, {}},
    {"tr", "", Intent::Info, Reversibility::Reversible, {}},
    {"diff", "", Intent::Info, Reversibility::Reversible, {}},
    {"ps", "T1057", Intent::Info, Reversibility::Reversible, {}},
    {"top", "T1057", Intent::Info, Reversibility::Reversible, {}},
    {"htop", "T1057", Intent::Info, Reversibility::Reversible, {}},
    {"lsof", "T1057", Intent::Info, Reversibility::Reversible, {}},
    {"netstat", "T1049", Intent::Info, Reversibility::Reversible, {}},
    {"ss", "T1049", Intent::Info, Reversibility::Reversible, {}},
    {"ifconfig", "T1016", Intent::Info, Reversibility::Reversible, {}},
    {"ip", "T1016", Intent::Info, Reversibility::Reversible, {}},
    {"mount", "", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"umount", "", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"systemctl", "T1543.002", Intent::ProcessControl, Reversibility::HardToReverse, {}},
    {"service", "T1543.002", Intent::ProcessControl, Reversibility::HardToReverse, {}},
    {"iptables", "T1562.004", Intent::Privilege, Reversibility::HardToReverse, {}},
    {"openssl", "T1573", Intent::Network, Reversibility::Reversible, {}},
    {"gpg", "", Intent::Read, Reversibility::Reversible, {}},
    {"zip", "T1560", Intent::Write, Reversibility::Reversible, {}},
    {"unzip", "", Intent::Write, Reversibility::Reversible, {}},
    {"gzip", "T1560", Intent::Write, Reversibility::Reversible, {}},
    {"gunzip", "", Intent::Write, Reversibility::Reversible, {}},
};

// Runs at compile time over the flag rules of each command row. It reaches a flag table only
// through the row that points to it, so a new table is not checked until a command uses it.
constexpr bool built_in_rules_fit_single_pass() {
  for (const CommandRule& command : kCommandRules) {
    // The whole list is tested at once, and commands with {} pass through here as well, so an
    // empty list has to be accepted.
    if (!fits_single_pass(command.dangerous_flags)) return false;
    // A row without words would name no argument to look for; this turns such a slip into a failed
    // build.
    for (const FlagRule& rule : command.dangerous_flags)
      if (rule.flags.empty()) return false;
  }
  return true;
}
// The function only reports false; this line makes that a build error. It has to follow
// kCommandRules, whose contents it evaluates.
static_assert(built_in_rules_fit_single_pass());

}  // namespace

// Gives the rows in table order, as a view of static data that callers may keep but not change.
std::span<const CommandRule> command_rules() {
  return kCommandRules;
}

// Pass the bare program name: no row name contains a slash, so "rm" has a row and "/bin/rm" does
// not. The result points into the static table, so it stays valid and must not be deleted. Callers
// must test for null, which stands for a command without a row and says nothing about its risk.
const CommandRule* lookup_command_rule(std::string_view base_name) {
  // Built from the table at compile time, so a new row is found without any further registration.
  static constexpr NameIndex kIndex(kCommandRules);
  // The index answers with a position and not a pointer: "ls" is row 0 and "find" is row 21, which
  // brings kFindFlags with it.
  const std::size_t row = kIndex.find(base_name);
  // Any position outside the table means that no row was found, so the comparison has to come
  // before the subscript.
  return row < std::size(kCommandRules) ? &kCommandRules[row] : nullptr;
}

}  // namespace corvane
