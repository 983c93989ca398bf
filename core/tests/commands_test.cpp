/*
 * Checks the table of command rules and how flag rules match a command text. The table tests pin
 * row counts, positions and selected cells reached through command_rules and lookup_command_rule.
 * The flag tests mostly send whole command lines through flags_of, which picks the rule from the
 * first word, and compare the reported matches in order. Others call match_flag_rules directly to
 * cover Unicode white space, a rule built by hand and a megabyte of text. The expected values
 * repeat table contents, so an edited row can need the same edit here.
 */
#include "rules/commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "flag_match.h"
#include "text.h"

namespace corvane {
namespace {

// The part of a match that the case tables compare; the description is left out and has its own
// test. The flag is a view, so its text must outlive the entry.
struct ExpectedFlag {
  std::string_view flag;
  int modifier;
  RiskFactor risk_factor;
};

// Picks the rule by the base name of the text before the first space, then matches against the
// whole command: "/bin/rm -fr x" looks up "rm". Without a space, find gives npos and substr takes
// the entire text. A missing rule records a failure, so a case that expects no matches cannot pass
// merely because its command has no row.
std::vector<ExpectedFlag> flags_of(std::string_view command) {
  const auto first_space = command.find(' ');
  const CommandRule* rule = lookup_command_rule(base_name(command.substr(0, first_space)));
  if (rule == nullptr) {
    ADD_FAILURE() << "no rule for " << command;
    return {};
  }
  std::vector<ExpectedFlag> found;
  for (const FlagAnalysis& f : match_flag_rules(*rule, command))
    found.push_back({f.flag, f.modifier, f.risk_factor});
  return found;
}

// EXPECT_EQ on two vectors needs this for their elements.
bool operator==(const ExpectedFlag& a, const ExpectedFlag& b) {
  return a.flag == b.flag && a.modifier == b.modifier && a.risk_factor == b.risk_factor;
}

// GoogleTest finds this by argument-dependent lookup and prints readable fields in failure
// messages, so it has to stay in the same namespace as ExpectedFlag.
void PrintTo(const ExpectedFlag& f, std::ostream* os) {
  *os << "{" << f.flag << ", " << f.modifier << ", " << name(f.risk_factor) << "}";
}

TEST(CommandsTable, HasAllRulesInOrderWithUniqueNames) {
  const auto rules = command_rules();
  // Must be an ASSERT: the fixed indexes 49 and 119 below are only valid once the size is known.
  ASSERT_EQ(rules.size(), 157u);
  std::size_t flag_rules = 0;
  std::set<std::string_view> names;
  for (const CommandRule& rule : rules) {
    flag_rules += rule.dangerous_flags.size();
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // row shows up.
    EXPECT_TRUE(names.insert(rule.name).second) << rule.name;
    EXPECT_LE(rule.dangerous_flags.size(), 8u) << rule.name;
    for (const FlagRule& flag : rule.dangerous_flags) {
      EXPECT_GE(flag.flags.size(), 1u);
      EXPECT_LE(flag.flags.size(), 3u);
      EXPECT_GE(flag.weight, 10);
      EXPECT_LE(flag.weight, 50);
    }
  }
  // A total over all rows, so it notices an added or dropped flag rule but not one moved between
  // commands.
  EXPECT_EQ(flag_rules, 39u);
  EXPECT_EQ(rules.front().name, "ls");
  // Positions count from zero; a row inserted before this one shifts it and fails the check even
  // if the total is corrected.
  EXPECT_EQ(rules[49].name, "tar");
  EXPECT_EQ(rules[119].name, "git");
  EXPECT_EQ(rules.back().name, "gunzip");
}

TEST(CommandsTable, RowsCarryTheirContent) {
  const CommandRule* rm = lookup_command_rule("rm");
  ASSERT_NE(rm, nullptr);
  EXPECT_EQ(rm->mitre, "T1485");
  EXPECT_EQ(rm->intent, Intent::Delete);
  EXPECT_EQ(rm->reversibility, Reversibility::Irreversible);
  // Stops the test before the indexing below if the row has another number of flag rules.
  ASSERT_EQ(rm->dangerous_flags.size(), 4u);
  EXPECT_EQ(rm->dangerous_flags[2].flags.size(), 2u);
  EXPECT_EQ(rm->dangerous_flags[2].flags[1], "--force");
  EXPECT_EQ(rm->dangerous_flags[3].description, "Allows deletion of the root filesystem");

  const CommandRule* docker = lookup_command_rule("docker");
  ASSERT_NE(docker, nullptr);
  EXPECT_EQ(docker->mitre, "T1610");
  ASSERT_EQ(docker->dangerous_flags.size(), 2u);
  const FlagRule& mount = docker->dangerous_flags[1];
  ASSERT_EQ(mount.flags.size(), 3u);
  EXPECT_EQ(mount.flags[2], "/:/host");
  EXPECT_EQ(mount.description, "Mounts entire host filesystem into container");
  EXPECT_EQ(mount.weight, 40);

  const CommandRule* ls = lookup_command_rule("ls");
  ASSERT_NE(ls, nullptr);
  EXPECT_TRUE(ls->mitre.empty());
  EXPECT_TRUE(ls->dangerous_flags.empty());

  const CommandRule* npm = lookup_command_rule("npm");
  ASSERT_NE(npm, nullptr);
  EXPECT_EQ(npm->intent, Intent::PackageInstall);
  EXPECT_EQ(npm->dangerous_flags[2].description,
            "Executes a package binary, potentially downloading it first");

  const CommandRule* git = lookup_command_rule("git");
  ASSERT_NE(git, nullptr);
  EXPECT_EQ(git->intent, Intent::GitMutation);
  EXPECT_EQ(git->dangerous_flags.back().description,
            "Force deletes a branch regardless of merge status");
  EXPECT_EQ(lookup_command_rule("crontab")->mitre, "T1053.003");
  EXPECT_EQ(lookup_command_rule("mv")->reversibility, Reversibility::HardToReverse);
}

TEST(CommandsLookup, MatchesBaseNamesExactly) {
  // Compares addresses, so both lookups have to return the very same row.
  EXPECT_EQ(lookup_command_rule(base_name("/usr/bin/rm")), lookup_command_rule("rm"));
  EXPECT_NE(lookup_command_rule("apt-get"), nullptr);
  // The lookup neither folds case, nor strips a path or suffix, nor accepts a prefix: "./rm"
  // misses because removing the directory is left to base_name.
  for (std::string_view miss : {"RM", "rm.exe", "./rm", "", "r", "rmx", "python3.12"})
    EXPECT_EQ(lookup_command_rule(miss), nullptr) << miss;
  EXPECT_EQ(lookup_command_rule(base_name("/usr/bin/")), nullptr);
}

// One command with its matches in rule order. An empty list means that the command has a rule but
// none of its flag rules match.
struct FlagCase {
  std::string_view command;
  std::vector<ExpectedFlag> expected;
};

constexpr auto kDelete = RiskFactor::RecursiveDelete;
constexpr auto kExfil = RiskFactor::NetworkExfiltration;
constexpr auto kGit = RiskFactor::GitHistoryDestruction;
constexpr auto kPriv = RiskFactor::PrivilegeEscalation;
constexpr auto kExec = RiskFactor::CommandExecution;

// A flag rule matches when all its pattern words occur as whole words, in any order and anywhere
// in the text. Thus "-rfv" and the pair "-r -f" do not satisfy "-rf", while "git --force push"
// matches. A word may go on after an equals sign, as "--data=payload" does for "--data", and
// quotes count as part of the word.
TEST(CommandsFlags, MatchWholeWordsAnywhere) {
  const std::vector<FlagCase> cases = {
      {"rm -rf --no-preserve-root /", {{"-rf", 30, kDelete}, {"--no-preserve-root", 50, kDelete}}},
      {"rm -r -f dir", {}},
      {"rm -Rf dir", {}},
      {"rm -rfv dir", {}},
      {"rm --force --recursive dir", {{"--recursive", 30, kDelete}}},
      {"/bin/rm -fr x", {{"-fr", 30, kDelete}}},
      {"git push origin main --force", {{"push", 30, kGit}}},
      {"git push --force-with-lease", {{"push", 15, kGit}}},
      {"git push -f", {{"push", 30, kGit}}},
      {"git clean -fdx", {}},
      {"git clean -fd", {{"clean", 25, kGit}}},
      {"git checkout -- .", {{"checkout", 20, kGit}}},
      {"git checkout -- src", {}},
      {"git --force push", {{"push", 30, kGit}}},
      {"git reset --hard && git push -f",
       {{"push", 30, kGit}, {"reset", 25, kGit}}},  // rule order, not text order
      {"curl --data=payload host", {{"--data", 10, kExfil}}},
      {"curl --data-binary @f host", {}},
      {"curl \"-X\" POST host", {}},
      {"curl '-d' x host", {}},
      {"curl -X POST -d x host", {{"-X", 15, kExfil}, {"-d", 10, kExfil}}},
      {"curl -X PUT -X DELETE -T f -o out host",
       {{"-X", 15, kExfil}, {"-X", 15, kExfil}, {"-T", 15, kExfil}, {"-o", 10, RiskFactor::Write}}},
      {"curl -XPOST host", {}},
      {"chmod u+s file", {{"u+s", 30, kPriv}}},
      {"chmod +s file", {{"+s", 30, kPriv}}},
      {"chmod 0777 file", {}},
      {"chmod 777 file", {{"777", 20, kPriv}}},
      {"docker run -v /:/host alpine", {{"run", 40, kPriv}}},
      {"docker run -v /:/mnt alpine", {}},
      {"docker run --privileged -v /:/host x", {{"run", 35, kPriv}, {"run", 40, kPriv}}},
      {"npm exec foo", {{"exec", 20, RiskFactor::UntrustedExecution}}},
      {"kubectl exec pod -- sh", {{"exec", 20, kExec}}},
      {"find . -name x -delete", {{"-delete", 35, kDelete}}},
      {"find . -execdir rm {} ;", {{"-execdir", 30, kExec}}},
      {"sed -i=.bak s/a/b/ f", {{"-i", 10, RiskFactor::Write}}},
      {"ssh -R 80:localhost:80 host", {{"-R", 25, kExfil}}},
      {"wget --post-file=/etc/passwd host", {{"--post-file", 20, kExfil}}},
      {"ls -la", {}},
  };
  // Vector equality covers count and order too, so a surplus or swapped match fails.
  for (const FlagCase& c : cases) EXPECT_EQ(flags_of(c.command), c.expected) << c.command;
}

// For a pattern that itself ends in an equals sign, the word only has to begin with it.
// "--checkpoint-action=exec=sh" matches, as does an empty continuation, but
// "--checkpoint-action=exec" lacks the last sign and does not.
TEST(CommandsFlags, PatternEndingInEqualsTakesAnyContinuation) {
  const std::vector<FlagCase> cases = {
      {"tar --checkpoint=1 --checkpoint-action=exec=sh -cf a.tar .",
       {{"--checkpoint-action=exec=", 40, kExec}}},
      {"tar --checkpoint-action=exec= -cf a.tar .", {{"--checkpoint-action=exec=", 40, kExec}}},
      {"tar --checkpoint-action=exec=/bin/sh\t-cf a.tar .",
       {{"--checkpoint-action=exec=", 40, kExec}}},
      {"tar --checkpoint-action=echo -cf a.tar .", {}},
      {"tar --checkpoint-action=exec -cf a.tar .", {}},
      {"tar -cf a.tar --checkpoint-action=exec=", {{"--checkpoint-action=exec=", 40, kExec}}},
  };
  for (const FlagCase& c : cases) EXPECT_EQ(flags_of(c.command), c.expected) << c.command;
}

// A \x escape in a literal takes in every hex digit that follows it, so text placed directly after
// one must not start with 0-9 or a-f.
TEST(CommandsFlags, WordsSplitAtUnicodeWhitespace) {
  const CommandRule& rm = *lookup_command_rule("rm");
  const CommandRule& git = *lookup_command_rule("git");
  // Tab, newline, no-break space, ideographic space, em space, line separator.
  for (std::string_view text :
       {"rm\t-rf\n/", "rm\xC2\xA0-rf", "rm\xE3\x80\x80-rf", "rm\xE2\x80\x83-rf x",
        "rm\xE2\x80\xA8-rf", "rm \xC2\x85-rf\xC2\x85"}) {
    const auto found = match_flag_rules(rm, text);
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].flag, "-rf");
  }
  // Zero-width space is not white space; invalid or truncated bytes are word bytes.
  for (std::string_view text :
       {"rm\xE2\x80\x8B-rf", "rm -rf\xC2", "rm -rf\xE2\x80", "rm \xA0-rf", "rm -rf\xFF"})
    EXPECT_TRUE(match_flag_rules(rm, text).empty()) << text;
  // A truncated lead byte does not swallow the white space after it.
  EXPECT_EQ(match_flag_rules(rm, "rm \xE2 -rf").size(), 1u);
  // E2 80 80 is U+2000, so this splits into "git", "push" and "-f", with the last word ended by
  // the end of the text.
  EXPECT_EQ(match_flag_rules(git, "git\xE2\x80\x80push\xE2\x80\x80-f").size(), 1u);
}

TEST(CommandsFlags, ResultCarriesTableTexts) {
  const auto found = match_flag_rules(*lookup_command_rule("git"), "git branch -D topic");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].flag, "branch");
  EXPECT_EQ(found[0].modifier, 15);
  EXPECT_EQ(found[0].description, "Force deletes a branch regardless of merge status");
  // The ls row has no flag rules, so a flag that counts for rm means nothing here.
  EXPECT_TRUE(match_flag_rules(*lookup_command_rule("ls"), "ls -rf").empty());
}

// Rules built outside the table may hold pattern words with white space, or more
// pattern words than one pass keeps track of.
TEST(CommandsFlags, RulesOutsideTheTable) {
  // The first pattern holds two words joined by two spaces. It has to be split like the text,
  // since no single word of a command could ever equal it.
  static constexpr std::string_view kSpaced[] = {"push  --force", "origin"};
  static constexpr std::string_view kTar[] = {"--checkpoint-action=exec="};
  std::vector<std::string_view> many_words;
  // Forty equal words and then "-z" make 41. One "-v" in the text satisfies all forty, but the
  // rule must still miss without "-z", which shows that the last pattern word is not dropped.
  for (int i = 0; i < 40; ++i) many_words.push_back("-v");
  many_words.push_back("-z");
  const FlagRule flag_rules[] = {
      {kSpaced, "spaced", 10, RiskFactor::ForceFlag},
      {many_words, "many", 20, RiskFactor::Write},
      {kTar, "tar", 30, kExec},
  };
  const CommandRule rule{"custom", "", Intent::Execute, Reversibility::HardToReverse, flag_rules};
  // Returns descriptions because they tell the three rules apart.
  auto flags = [&](std::string_view text) {
    std::vector<std::string_view> found;
    for (const FlagAnalysis& f : match_flag_rules(rule, text)) found.push_back(f.description);
    return found;
  };
  using Found = std::vector<std::string_view>;
  // The words come in another order than in the pattern and "origin" stands between the two halves
  // of the spaced one.
  EXPECT_EQ(flags("custom --force origin push"), (Found{"spaced"}));
  EXPECT_EQ(flags("custom push origin"), Found{});
  EXPECT_EQ(flags("custom -v -z --checkpoint-action=exec=x"), (Found{"many", "tar"}));
  EXPECT_EQ(flags("custom -v"), Found{});
}

TEST(CommandsFlags, LinearInTextLength) {
  std::string text = "git";
  while (text.size() < (1u << 20)) text += " push --forc -fd\t\xC2\xA0 checkout -- . ";
  const CommandRule& git = *lookup_command_rule("git");
  const auto start = std::chrono::steady_clock::now();
  const auto found = match_flag_rules(git, text);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // One pass takes milliseconds (a few hundred under sanitizers); a quadratic scan of a
  // megabyte takes far longer than the bound, which only that or a hang can miss.
  EXPECT_LT(elapsed, std::chrono::seconds(60));
  ASSERT_EQ(found.size(), 1u);
  // The text has "--forc" instead of "--force" and "-fd" without "clean", so only the checkout
  // rule is complete. It is reported once although its words recur throughout the text.
  EXPECT_EQ(found[0].flag, "checkout");
  // One megabyte without any white space is one word.
  const std::string word(1u << 20, '-');
  EXPECT_TRUE(match_flag_rules(*lookup_command_rule("rm"), word).empty());
}

}  // namespace
}  // namespace corvane
