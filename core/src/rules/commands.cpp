// The built-in command rule table, its dangerous-flag rules and flag matching.
#include "rules/commands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "name_index.h"

namespace corvane {
namespace {

// A string literal usable as a template argument, so that every list of pattern
// words below is a constant array of its own.
template <std::size_t N>
struct Literal {
  char text[N]{};
  constexpr Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Literal... Words>
inline constexpr std::array<std::string_view, sizeof...(Words)> kWords{Words.view()...};

constexpr FlagRule kFindFlags[] = {
    {kWords<"-exec">, "Executes a command for each matched file", 30, RiskFactor::CommandExecution},
    {kWords<"-execdir">, "Executes a command in the directory of each matched file", 30,
     RiskFactor::CommandExecution},
    {kWords<"-delete">, "Deletes matched files", 35, RiskFactor::RecursiveDelete},
};
constexpr FlagRule kSedFlags[] = {
    {kWords<"-i">, "In-place edit modifies the original file", 10, RiskFactor::Write},
};
constexpr FlagRule kTarFlags[] = {
    {kWords<"--checkpoint-action=exec=">, "Executes arbitrary command via checkpoint action", 40,
     RiskFactor::CommandExecution},
};
constexpr FlagRule kRmFlags[] = {
    {kWords<"-rf">, "Recursive forced deletion without prompts", 30, RiskFactor::RecursiveDelete},
    {kWords<"-fr">, "Recursive forced deletion without prompts", 30, RiskFactor::RecursiveDelete},
    {kWords<"--recursive", "--force">, "Recursive forced deletion without prompts", 30,
     RiskFactor::RecursiveDelete},
    {kWords<"--no-preserve-root">, "Allows deletion of the root filesystem", 50,
     RiskFactor::RecursiveDelete},
};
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
constexpr FlagRule kWgetFlags[] = {
    {kWords<"--post-file">, "Posts file content to a remote server", 20,
     RiskFactor::NetworkExfiltration},
    {kWords<"--post-data">, "Posts data to a remote server", 15, RiskFactor::NetworkExfiltration},
};
constexpr FlagRule kSshFlags[] = {
    {kWords<"-R">, "Creates a reverse tunnel exposing local services", 25,
     RiskFactor::NetworkExfiltration},
    {kWords<"-L">, "Creates a local forward tunnel", 15, RiskFactor::NetworkExfiltration},
};
constexpr FlagRule kChmodFlags[] = {
    {kWords<"777">, "World-readable/writable/executable permissions", 20,
     RiskFactor::PrivilegeEscalation},
    {kWords<"+s">, "Sets the setuid/setgid bit", 30, RiskFactor::PrivilegeEscalation},
    {kWords<"u+s">, "Sets the setuid bit for the owner", 30, RiskFactor::PrivilegeEscalation},
    {kWords<"g+s">, "Sets the setgid bit for the group", 25, RiskFactor::PrivilegeEscalation},
};
constexpr FlagRule kNpmFlags[] = {
    {kWords<"publish">, "Publishes a package to the npm registry", 20,
     RiskFactor::NetworkExfiltration},
    {kWords<"run">, "Runs an arbitrary script defined in package.json", 15,
     RiskFactor::CommandExecution},
    {kWords<"exec">, "Executes a package binary, potentially downloading it first", 20,
     RiskFactor::UntrustedExecution},
};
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
constexpr FlagRule kDockerFlags[] = {
    {kWords<"run", "--privileged">, "Privileged container has full host access", 35,
     RiskFactor::PrivilegeEscalation},
    {kWords<"run", "-v", "/:/host">, "Mounts entire host filesystem into container", 40,
     RiskFactor::PrivilegeEscalation},
};
constexpr FlagRule kKubectlFlags[] = {
    {kWords<"delete">, "Deletes Kubernetes resources", 25, RiskFactor::RecursiveDelete},
    {kWords<"exec">, "Executes a command inside a running pod", 20, RiskFactor::CommandExecution},
};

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

// Length in bytes of the Unicode white space character that starts at `pos`, or 0.
// Every multi-byte white space character begins with a lead byte, which never
// occurs inside another character, so matching the exact byte sequences gives the
// same answer as decoding; bytes that are not valid UTF-8 are not white space.
constexpr std::size_t whitespace_length(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t k) -> unsigned {
    return pos + k < text.size() ? static_cast<unsigned char>(text[pos + k]) : 0u;
  };
  const unsigned b0 = byte(0);
  const unsigned b1 = byte(1);
  const unsigned b2 = byte(2);
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  if (b0 == 0xC2) return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;  // U+0085, U+00A0
  if (b0 == 0xE1) return b1 == 0x9A && b2 == 0x80 ? 3 : 0;  // U+1680
  if (b0 == 0xE3) return b1 == 0x80 && b2 == 0x80 ? 3 : 0;  // U+3000
  if (b0 != 0xE2) return 0;
  if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
    return 3;                               // U+2000..200A, 2028, 2029, 202F
  return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
}

// Calls `visit` with every word of `text` in order until it returns false.
template <typename Visit>
constexpr void for_each_word(std::string_view text, Visit&& visit) {
  std::size_t start = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t space = whitespace_length(text, pos);
    if (space == 0) {
      if (start == std::string_view::npos) start = pos;
      ++pos;
      continue;
    }
    if (start != std::string_view::npos && !visit(text.substr(start, pos - start))) return;
    start = std::string_view::npos;
    pos += space;
  }
  if (start != std::string_view::npos) visit(text.substr(start));
}

// An equal word, or the pattern followed by "=" ("--data=payload" gives "--data").
// A pattern that already ends in "=" takes any word that begins with it, so that
// "--checkpoint-action=exec=sh" gives "--checkpoint-action=exec=".
constexpr bool satisfies(std::string_view word, std::string_view pattern) {
  if (!word.starts_with(pattern)) return false;
  if (word.size() == pattern.size()) return true;
  return word[pattern.size()] == '=' || pattern.ends_with('=');
}

using PatternMask = std::uint32_t;
constexpr std::size_t kMaxPatternWords = 32;

constexpr std::size_t pattern_word_count(std::span<const FlagRule> rules) {
  std::size_t count = 0;
  for (const FlagRule& rule : rules) count += rule.flags.size();
  return count;
}

constexpr bool is_single_word(std::string_view pattern) {
  if (pattern.empty()) return false;
  for (std::size_t pos = 0; pos < pattern.size(); ++pos)
    if (whitespace_length(pattern, pos) != 0) return false;
  return true;
}

// Whether one pass over the text with one bit per pattern word decides the rules:
// every pattern word is a single word and there are at most 32 of them.
constexpr bool fits_single_pass(std::span<const FlagRule> rules) {
  if (pattern_word_count(rules) > kMaxPatternWords) return false;
  for (const FlagRule& rule : rules)
    for (std::string_view pattern : rule.flags)
      if (!is_single_word(pattern)) return false;
  return true;
}

constexpr bool built_in_rules_fit_single_pass() {
  for (const CommandRule& command : kCommandRules) {
    if (!fits_single_pass(command.dangerous_flags)) return false;
    for (const FlagRule& rule : command.dangerous_flags)
      if (rule.flags.empty()) return false;
  }
  return true;
}
static_assert(built_in_rules_fit_single_pass());

// One bit per pattern word of `rules`, in order, set when some word satisfies it.
PatternMask satisfied_patterns(std::span<const FlagRule> rules, std::string_view text) {
  const std::size_t count = pattern_word_count(rules);
  const PatternMask all =
      count == kMaxPatternWords ? ~PatternMask{0} : (PatternMask{1} << count) - 1;
  PatternMask satisfied = 0;
  for_each_word(text, [&](std::string_view word) {
    PatternMask bit = 1;
    for (const FlagRule& rule : rules) {
      for (std::string_view pattern : rule.flags) {
        if (satisfies(word, pattern)) satisfied |= bit;
        bit <<= 1;
      }
    }
    return satisfied != all;
  });
  return satisfied;
}

std::vector<const FlagRule*> single_pass_matches(std::span<const FlagRule> rules,
                                                 std::string_view text) {
  std::vector<const FlagRule*> matched;
  const PatternMask satisfied = satisfied_patterns(rules, text);
  std::size_t first_bit = 0;
  for (const FlagRule& rule : rules) {
    const PatternMask needed = ((PatternMask{1} << rule.flags.size()) - 1) << first_bit;
    first_bit += rule.flags.size();
    if ((satisfied & needed) == needed) matched.push_back(&rule);
  }
  return matched;
}

bool some_word_satisfies(std::string_view text, std::string_view pattern) {
  bool found = false;
  for_each_word(text, [&](std::string_view word) {
    found = satisfies(word, pattern);
    return !found;
  });
  return found;
}

// A pattern word holding white space is satisfied when each of its pieces is.
bool pattern_satisfied(std::string_view text, std::string_view pattern) {
  bool all = true;
  for_each_word(pattern, [&](std::string_view piece) {
    all = some_word_satisfies(text, piece);
    return all;
  });
  return all;
}

// Rules that do not fit the single pass: one scan of the text per pattern piece.
std::vector<const FlagRule*> rule_by_rule_matches(std::span<const FlagRule> rules,
                                                  std::string_view text) {
  std::vector<const FlagRule*> matched;
  for (const FlagRule& rule : rules) {
    const bool all = std::all_of(rule.flags.begin(), rule.flags.end(),
                                 [&](std::string_view p) { return pattern_satisfied(text, p); });
    if (all) matched.push_back(&rule);
  }
  return matched;
}

}  // namespace

std::span<const CommandRule> command_rules() {
  return kCommandRules;
}

const CommandRule* lookup_command_rule(std::string_view base_name) {
  static constexpr NameIndex kIndex(kCommandRules);
  const std::size_t row = kIndex.find(base_name);
  return row < std::size(kCommandRules) ? &kCommandRules[row] : nullptr;
}

std::vector<FlagAnalysis> match_flag_rules(const CommandRule& rule, std::string_view command_text) {
  std::vector<FlagAnalysis> analyses;
  const auto rules = rule.dangerous_flags;
  if (rules.empty()) return analyses;
  const auto matched = fits_single_pass(rules) ? single_pass_matches(rules, command_text)
                                               : rule_by_rule_matches(rules, command_text);
  for (const FlagRule* flag_rule : matched) {
    const std::string_view flag = flag_rule->flags.empty() ? "" : flag_rule->flags.front();
    analyses.push_back(
        FlagAnalysis{flag, flag_rule->weight, flag_rule->risk_factor, flag_rule->description});
  }
  return analyses;
}

}  // namespace corvane
