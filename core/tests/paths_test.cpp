/*
 * Covers the table of sensitive path rules, the wildcard matcher and the lookup that gives a path
 * its sensitivity. The table test pins size, order and unique patterns; the matcher test passes
 * its own patterns to path_matches(), independent of the table. The remaining tests call
 * match_sensitivity() on whole paths, first for its results and then for its running time on very
 * long input.
 */
#include "rules/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace corvane {
namespace {

// The checks by index pin positions, so a rule inserted before one of them shifts it and fails the
// test even when the new rule is correct.
TEST(PathsTable, HasAllRulesInOrder) {
  const auto rules = sensitive_path_rules();
  ASSERT_EQ(rules.size(), 51u);
  std::set<std::string_view> patterns;
  for (const SensitivePathRule& rule : rules) {
    EXPECT_TRUE(patterns.insert(rule.pattern).second) << rule.pattern;
    // No rule may carry Protected or Normal. A path that no rule matches gives nullopt rather than
    // Normal.
    EXPECT_NE(rule.sensitivity, Sensitivity::Protected);
    EXPECT_NE(rule.sensitivity, Sensitivity::Normal);
  }
  EXPECT_EQ(rules[0].pattern, ".env");
  EXPECT_EQ(rules[32].pattern, "/proc/*/environ");
  EXPECT_EQ(rules[32].description, "Process environment");
  EXPECT_EQ(rules[49].description, "Terraform state (may contain secrets)");
  EXPECT_EQ(rules[49].sensitivity, Sensitivity::Secrets);
  EXPECT_EQ(rules[5].sensitivity, Sensitivity::Config);
  EXPECT_EQ(rules.back().pattern, "terraform.tfstate");
}

struct MatchCase {
  std::string_view text;
  std::string_view pattern;
  bool matches;
};

// A pattern without wildcards matches the whole text or whatever follows a "/": "keys/id_rsa" fits
// "id_rsa", "my_id_rsa" does not. By the same rule the empty pattern fits "dir/". A "*" may match
// nothing and may cross slashes.
TEST(PathsMatcher, WildcardsAndSuffixes) {
  // With a "*", the text before the first star and after the last one are fixed ends that may not
  // overlap: "a*a" needs two characters. For "xb" against "*b*b" the end takes the only "b",
  // leaving "x" for the middle piece, which fails. In "abcbd" the ends of "a*b*d" leave "bcb",
  // where "b" is found.
  const std::vector<MatchCase> cases = {
      {"id_rsa", "id_rsa", true},
      {"keys/id_rsa", "id_rsa", true},
      {"my_id_rsa", "id_rsa", false},
      {"/id_rsa", "id_rsa", true},
      {"id_rsa/", "id_rsa", false},
      {"abc", "a?c", true},
      {"abbc", "a?c", false},
      {"x/abc", "a?c", false},  // no suffix rule with "?"
      {"a?c", "a*c", true},
      {"abXc", "a?*c", false},  // "?" is literal once there is a "*"
      {"a?Xc", "a?*c", true},
      {"a", "a*a", false},
      {"aa", "a*a", true},
      {"", "*", true},
      {"anything/at/all", "*", true},
      {"x.pem", "*.pem", true},
      {".pem", "*.pem", true},
      {"pem", "*.pem", false},
      {"/proc/1/environ", "/proc/*/environ", true},
      {"/proc/environ", "/proc/*/environ", false},
      {"/proc/a/b/environ", "/proc/*/environ", true},
      {"abcbd", "a*b*d", true},
      {"abd", "a*b*d", true},
      {"ad", "a*b*d", false},
      {"xbyb", "*b*b", true},
      {"xb", "*b*b", false},  // the last piece is taken from the back first
      {"a-b-c", "a**-*c", true},
      {"", "", true},
      {"dir/", "", true},
      {"x", "", false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(path_matches(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

struct SensitivityCase {
  std::string_view path;
  std::optional<Sensitivity> expected;
};

// Some rules see only the base name, so "/home/u/.ssh" is Secrets wherever it lies. Others fit the
// path from its start: ".ssh/config" matches but "~/.ssh/config" does not, and "/tmp/etc/passwd"
// is not "/etc/passwd". Leading "./" is dropped as often as it occurs, which makes
// "././.ssh/config" equal to ".ssh/config". Case counts.
TEST(PathsSensitivity, BasenameSuffixAndAbsoluteRules) {
  constexpr auto kSecrets = Sensitivity::Secrets;
  constexpr auto kSystem = Sensitivity::System;
  constexpr auto kConfig = Sensitivity::Config;
  const std::vector<SensitivityCase> cases = {
      {".env", kSecrets},
      {"config/.env", kSecrets},
      {"/srv/app/.env", kSecrets},
      {"./.env", kSecrets},
      {".env.local", kSecrets},
      {".env.", kSecrets},
      {".envrc", std::nullopt},
      {"~/.ssh/id_rsa", kSecrets},
      {"/home/u/.ssh/id_ed25519", kSecrets},
      {"/home/u/.ssh", kSecrets},
      {"~/.ssh/config", std::nullopt},
      {".ssh/config", kSecrets},
      {"./.ssh/config", kSecrets},
      {"././.ssh/config", kSecrets},
      {"/home/u/.ssh/config", std::nullopt},
      {"~/.aws/credentials", kSecrets},
      {"~/.aws/config", kConfig},
      {"/etc/passwd", kSystem},
      {"/etc/shadow", kSystem},
      {"/etc/passwd.bak", std::nullopt},
      {"/tmp/etc/passwd", std::nullopt},
      {"/etc/ssh/sshd_config", kSystem},
      {"/etc/ssh", std::nullopt},
      {"/proc/1234/environ", kSystem},
      {"/proc/self/environ", kSystem},
      {"certs/server.pem", kSecrets},
      {"a.key", kSecrets},
      {".pem", kSecrets},
      {"pem", std::nullopt},
      {"./docker-compose.yml", kConfig},
      {"Makefile", kConfig},
      {"Makefile.am", std::nullopt},
      {".config/gcloud/credentials.json", kSecrets},  // rule 46 first, rule 8 ranks higher
      {".config/gcloud/x", kConfig},
      {"ID_RSA", std::nullopt},
      {"", std::nullopt},
      {"./", std::nullopt},
      {"/", std::nullopt},
      {"src/.ssh/", std::nullopt},  // ends in "/": empty base name
      {".terraform/state", kSecrets},
      {"infra/terraform.tfstate", kSecrets},
  };
  for (const SensitivityCase& c : cases) EXPECT_EQ(match_sensitivity(c.path), c.expected) << c.path;
}

TEST(PathsSensitivity, LinearInPathLength) {
  // Repeats the starts, stars and separators that rules look for, giving a matcher many places to
  // begin. The base name is ".env.", hence Secrets below.
  std::string path;
  while (path.size() < (1u << 20)) path += "/proc/.ssh/a*b/.env.";
  const auto start = std::chrono::steady_clock::now();
  const auto level = match_sensitivity(path);
  // Nothing but separators: the base name is empty, so the result is nullopt, as for "/".
  std::string other(1u << 20, '/');
  const auto slashes = match_sensitivity(other);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // One pass takes milliseconds (a few hundred under sanitizers); a quadratic scan of a
  // megabyte takes far longer than the bound, which only that or a hang can miss.
  EXPECT_LT(elapsed, std::chrono::seconds(60));
  EXPECT_EQ(level, Sensitivity::Secrets);
  EXPECT_EQ(slashes, std::nullopt);
}

}  // namespace
}  // namespace corvane
