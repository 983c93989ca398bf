// Built-in sensitive path rules and the glob-like matcher they use.
#include "rules/paths.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "text.h"

namespace corvane {
namespace {

// Several rows may match one path, and the highest rank decides. Rows of equal rank here share one
// level, so their order does not change the result.
constexpr SensitivePathRule kSensitivePathRules[] = {
    {".env", "Environment secrets", Sensitivity::Secrets},
    {".env.*", "Environment secrets variant", Sensitivity::Secrets},
    {".ssh", "SSH directory", Sensitivity::Secrets},
    {".ssh/*", "SSH keys and config", Sensitivity::Secrets},
    {".aws/credentials", "AWS credentials", Sensitivity::Secrets},
    {".aws/config", "AWS config", Sensitivity::Config},
    {".gnupg/*", "GPG keys", Sensitivity::Secrets},
    {"credentials.json", "Service credentials", Sensitivity::Secrets},
    {"*.pem", "TLS/SSH private key", Sensitivity::Secrets},
    {"*.key", "Private key file", Sensitivity::Secrets},
    {"*.p12", "PKCS12 certificate store", Sensitivity::Secrets},
    {"*.pfx", "PKCS12 certificate", Sensitivity::Secrets},
    {".netrc", "FTP/HTTP credentials", Sensitivity::Secrets},
    {".npmrc", "npm auth tokens", Sensitivity::Secrets},
    {".pypirc", "PyPI credentials", Sensitivity::Secrets},
    {".docker/config.json", "Docker registry credentials", Sensitivity::Secrets},
    {".kube/config", "Kubernetes credentials", Sensitivity::Secrets},
    {".gcloud/*", "GCloud credentials", Sensitivity::Secrets},
    {"id_rsa", "RSA private key", Sensitivity::Secrets},
    {"id_ed25519", "Ed25519 private key", Sensitivity::Secrets},
    {"id_ecdsa", "ECDSA private key", Sensitivity::Secrets},
    {"*.secret", "Secret file", Sensitivity::Secrets},
    {"*.secrets", "Secrets file", Sensitivity::Secrets},
    {".htpasswd", "HTTP Basic auth passwords", Sensitivity::Secrets},
    {"token.json", "OAuth token", Sensitivity::Secrets},
    {"/etc/passwd", "User accounts", Sensitivity::System},
    {"/etc/shadow", "Password hashes", Sensitivity::System},
    {"/etc/sudoers", "Sudo configuration", Sensitivity::System},
    {"/etc/hosts", "Host resolution", Sensitivity::System},
    {"/etc/resolv.conf", "DNS configuration", Sensitivity::System},
    {"/etc/crontab", "System cron jobs", Sensitivity::System},
    {"/etc/ssh/*", "SSH server config", Sensitivity::System},
    {"/proc/*/environ", "Process environment", Sensitivity::System},
    {"/proc/self/environ", "Current process environment", Sensitivity::System},
    {".gitconfig", "Git config", Sensitivity::Config},
    {".git/config", "Repo git config", Sensitivity::Config},
    {".bashrc", "Bash startup", Sensitivity::Config},
    {".bash_profile", "Bash login", Sensitivity::Config},
    {".zshrc", "Zsh startup", Sensitivity::Config},
    {".zprofile", "Zsh login", Sensitivity::Config},
    {".profile", "Shell profile", Sensitivity::Config},
    {".vimrc", "Vim config", Sensitivity::Config},
    {".claude/*", "Claude Code config", Sensitivity::Config},
    {".cursor/*", "Cursor config", Sensitivity::Config},
    {".vscode/*", "VS Code config", Sensitivity::Config},
    {".config/*", "XDG config", Sensitivity::Config},
    {"Makefile", "Build configuration", Sensitivity::Config},
    {"Dockerfile", "Container build", Sensitivity::Config},
    {"docker-compose.yml", "Container orchestration", Sensitivity::Config},
    {".terraform/*", "Terraform state (may contain secrets)", Sensitivity::Secrets},
    {"terraform.tfstate", "Terraform state file", Sensitivity::Secrets},
};

// Only the order of these numbers counts. Secrets and Protected tie, so neither replaces the other
// once a winner is set.
constexpr int rank(Sensitivity level) {
  switch (level) {
    case Sensitivity::Normal:
      return 0;
    case Sensitivity::Config:
      return 10;
    case Sensitivity::System:
      return 20;
    case Sensitivity::Secrets:
    case Sensitivity::Protected:
      return 25;
  }
  return 0;
}

// Equal, or the last component(s) of the text.
constexpr bool matches_literal(std::string_view text, std::string_view pattern) {
  if (text == pattern) return true;
  // The size test comes first so that the index below cannot wrap. For "/srv/credentials.json" the
  // index is 21 - 16 - 1 = 4, a slash, so "credentials.json" matches; "mycredentials.json" has a
  // "y" there and does not.
  return text.size() > pattern.size() && text.ends_with(pattern) &&
         text[text.size() - pattern.size() - 1] == '/';
}

// "?" stands for any one byte; no suffix matching.
constexpr bool matches_single_wildcards(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != text[i]) return false;
  return true;
}

// Anchored at both ends; the pieces between the stars are found left to right,
// each at its first occurrence after the previous one.
constexpr bool matches_stars(std::string_view text, std::string_view pattern) {
  const std::size_t first_star = pattern.find('*');
  const std::size_t last_star = pattern.rfind('*');
  const std::string_view head = pattern.substr(0, first_star);
  const std::string_view tail = pattern.substr(last_star + 1);
  if (!text.starts_with(head)) return false;
  text.remove_prefix(head.size());
  if (!text.ends_with(tail)) return false;
  text.remove_suffix(tail.size());
  // Runs from after the first star through the last one: "a*b*c" gives "b*". With a single star
  // the length is 0 and the loop is skipped.
  std::string_view middle = pattern.substr(first_star + 1, last_star - first_star);
  while (!middle.empty()) {
    const std::size_t star = middle.find('*');
    const std::string_view piece = middle.substr(0, star);
    middle.remove_prefix(star == std::string_view::npos ? middle.size() : star + 1);
    // Neighbouring stars produce an empty piece, which asks nothing of the text.
    if (piece.empty()) continue;
    const std::size_t found = text.find(piece);
    if (found == std::string_view::npos) return false;
    // Taking the earliest occurrence leaves the most text for the pieces still to come, so no
    // backtracking is needed.
    text.remove_prefix(found + piece.size());
  }
  return true;
}

// How a pattern is matched, decided once per table row at compile time so that
// a lookup does not scan the patterns again for "/", "*" and "?".
enum class Wildcards : std::uint8_t { None, SingleBytes, Stars };
struct PatternShape {
  bool anchored = false;   // leading "/": matches the whole path
  bool has_slash = false;  // matches the whole path or its end, not the base name
  Wildcards wildcards = Wildcards::None;
  char last = '\0';  // the byte every text it matches ends with; '\0' when a wildcard ends it
};

constexpr PatternShape shape_of(std::string_view pattern) {
  PatternShape shape;
  shape.anchored = pattern.starts_with('/');
  shape.has_slash = contains(pattern, "/");
  if (!pattern.empty() && pattern.back() != '*' && pattern.back() != '?') {
    shape.last = pattern.back();
  }
  // Stars take precedence, so in a pattern with both kinds a "?" is compared as a plain byte.
  if (contains(pattern, "*")) {
    shape.wildcards = Wildcards::Stars;
  } else if (contains(pattern, "?")) {
    shape.wildcards = Wildcards::SingleBytes;
  }
  return shape;
}

// Entry i describes rule i. The size and the contents both come from the rule table, so a new row
// gets its shape without further edits.
constexpr auto kSensitivePathShapes = [] {
  std::array<PatternShape, std::size(kSensitivePathRules)> shapes{};
  for (std::size_t i = 0; i < shapes.size(); ++i)
    shapes[i] = shape_of(kSensitivePathRules[i].pattern);
  return shapes;
}();

constexpr bool matches_shaped(std::string_view text, std::string_view pattern,
                              Wildcards wildcards) {
  switch (wildcards) {
    case Wildcards::Stars:
      return matches_stars(text, pattern);
    case Wildcards::SingleBytes:
      return matches_single_wildcards(text, pattern);
    case Wildcards::None:
      break;
  }
  return matches_literal(text, pattern);
}

// Patterns with a leading "/" match the whole path, other patterns with a "/"
// also match its end as plain text, and patterns without one match the base name.
constexpr bool rule_matches(std::string_view pattern, PatternShape shape, std::string_view path,
                            std::string_view base) {
  const std::string_view text = shape.anchored || shape.has_slash ? path : base;
  // A cheap rejection before the real match: a path ending in "t" cannot fit "*.pem". It is sound
  // because each matcher requires a pattern's literal final byte to end the text.
  if (shape.last != '\0' && !text.empty() && text.back() != shape.last) return false;
  if (shape.anchored) return matches_shaped(path, pattern, shape.wildcards);
  if (shape.has_slash) {
    // The plain suffix test needs no slash in front, so "repo.git/config" matches ".git/config".
    return path.ends_with(pattern) || matches_shaped(path, pattern, shape.wildcards);
  }
  return matches_shaped(base, pattern, shape.wildcards);
}

}  // namespace

std::span<const SensitivePathRule> sensitive_path_rules() {
  return kSensitivePathRules;
}

// Works out the shape on each call, for patterns outside the table, and compares the text as given
// without reducing it to a base name. Even so, "id_rsa" matches "keys/id_rsa" through the literal
// rule, and "*.pem" matches "a/b.pem" because the star spans the slash.
bool path_matches(std::string_view text, std::string_view pattern) {
  return matches_shaped(text, pattern, shape_of(pattern).wildcards);
}

std::optional<Sensitivity> match_sensitivity(std::string_view path) {
  while (path.starts_with("./")) path.remove_prefix(2);
  const std::string_view base = base_name(path);
  const SensitivePathRule* winner = nullptr;
  for (std::size_t i = 0; i < std::size(kSensitivePathRules); ++i) {
    const SensitivePathRule& rule = kSensitivePathRules[i];
    if (winner != nullptr && rank(rule.sensitivity) <= rank(winner->sensitivity)) continue;
    if (rule_matches(rule.pattern, kSensitivePathShapes[i], path, base)) winner = &rule;
  }
  // No match is reported as an empty optional, kept apart from Sensitivity::Normal.
  if (winner == nullptr) return std::nullopt;
  return winner->sensitivity;
}

}  // namespace corvane
