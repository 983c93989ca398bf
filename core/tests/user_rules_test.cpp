/*
 * Checks how block and allow rules match a command, and which rule files they are gathered from.
 * The matcher tests build rules in memory with rules_of, turn a command line into the matcher's
 * input with command_of, and compare the decision, rule name and reason that come back. The file
 * tests write TOML into the fixture's folders, run discover_guard_rules and compare the patterns
 * it collected, flattened into one string. The two kinds differ on purpose: a block pattern
 * tolerates extra words, an allow pattern has to account for the whole command.
 */
#include "guard/user_rules.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "guard_words.h"
#include "rule_folders.h"
#include "stderr_capture.h"

namespace corvane::guarding {
namespace {

namespace fs = std::filesystem;
using test::command_of;
using test::StderrCapture;

// Each reason is derived from its pattern, so a test can tell from the reason alone which rule
// matched.
GuardRules rules_of(std::initializer_list<std::string_view> block,
                    std::initializer_list<std::string_view> allow) {
  GuardRules rules;
  for (auto pattern : block)
    rules.block.push_back({std::string(pattern), "blocked: " + std::string(pattern), {}});
  for (auto pattern : allow)
    rules.allow.push_back({std::string(pattern), "allowed: " + std::string(pattern)});
  return rules;
}

// The views point at string literals, which live for the whole run, so the case tables can be
// constexpr.
struct PatternCase {
  std::string_view pattern;
  std::string_view command;
  bool matches;
};

// The pattern's words have to occur in order, but other words may stand between them: "git push
// origin main" matches `git push -u origin main` and not `git push main origin`. A word without a
// `*` is no prefix, so "--force" leaves `--force-with-lease` alone. An empty pattern matches
// nothing.
TEST(BlockRule, PatternWordsAppearInTheCommandsWords) {
  constexpr PatternCase cases[] = {
      {"rm -rf", "rm -rf build", true},
      {"rm -rf", "rm -r -f build", true},  // clusters are split
      {"rm -rf", "rm -fr build", true},
      {"rm -rf", "/bin/rm -rf x", true},  // the command by its base name
      {"rm -rf", "rm -r build", false},
      {"rm -rf", "echo rm -rf", false},  // another command
      {"rm -rf", "grep -r \"rm -rf\" .", false},
      {"git push --force", "git push --force origin main", true},
      {"git push --force", "git push origin main --force", true},
      {"git push --force", "git push origin main", false},
      {"git push --force", "git push --force-with-lease", false},
      {"kubectl --context=prod", "kubectl --context=prod get pods", true},
      {"kubectl --context", "kubectl --context=prod get pods", true},  // with its value
      {"npm publish", "npm publish --access public", true},
      {"npm publish", "npm run publish-docs", false},
      {"git push origin main", "git push -u origin main", true},  // in order
      {"git push origin main", "git push main origin", false},
      {"terraform apply *prod*", "terraform apply -var-file=x envs/prod.tfvars", true},
      {"terraform apply *prod*", "terraform apply envs/dev.tfvars", false},
      {"psql 'DROP TABLE'", "psql 'DROP TABLE'", true},  // a quoted pattern word is one word
      {"psql 'DROP TABLE'", "psql DROP TABLE", false},
      {"", "rm -rf /", false},
  };
  for (const PatternCase& c : cases) {
    const GuardRules rules = rules_of({c.pattern}, {});
    const auto match = match_block_rule(command_of(c.command), rules);
    EXPECT_EQ(match.has_value(), c.matches) << c.pattern << " / " << c.command;
    // Without a match there is no decision to look at, and an empty optional must not be
    // dereferenced.
    if (!match) continue;
    EXPECT_EQ(match->decision, GuardDecision::Deny);
    EXPECT_EQ(match->rule, "user.block");
    // Two prefixes add up: rules_of stores "blocked: rm -rf" and the matcher puts "block rule: "
    // in front of it.
    EXPECT_EQ(match->reason, "block rule: " + rules.block[0].reason);
  }
}

// Whatever could change what runs defeats the match: an extra word, a leading assignment, a
// variable, another path to the program, or a redirect into a file. Redirects to /dev/null and
// between descriptors do not, and quotes around a literal word make no difference.
TEST(AllowRule, CommandsWordsEqualThePatternsWords) {
  constexpr PatternCase cases[] = {
      {"npm test", "npm test", true},
      {"npm test", "npm test -- --watch", false},
      {"npm test", "npm", false},
      {"npm test *", "npm test", true},  // a final * matches any rest, also none
      {"npm test *", "npm test -- --watch", true},
      {"npm run *", "npm run build", true},
      {"npm run *", "npm install", false},
      {"git", "./git", false},  // the command as written
      {"make test", "/usr/bin/make test", false},
      {"npm test", "npm $TARGET", false},  // only literal words
      {"npm test", "npm \"test\"", true},
      {"npm test", "LD_PRELOAD=./x.so npm test", false},
      {"npm test", "npm test > ~/.bashrc", false},
      {"npm test", "npm test > /dev/null 2>&1", true},
      {"", "npm test", false},
  };
  for (const PatternCase& c : cases) {
    const GuardRules rules = rules_of({}, {c.pattern});
    const auto match = match_allow_rule(command_of(c.command), rules);
    EXPECT_EQ(match.has_value(), c.matches) << c.pattern << " / " << c.command;
    if (!match) continue;
    EXPECT_EQ(match->decision, GuardDecision::Allow);
    EXPECT_EQ(match->rule, "user.allow");
    EXPECT_EQ(match->reason, "allow rule: " + rules.allow[0].reason);
  }
}

// Position in the list decides, not closeness: `ls -la` equals the second allow pattern exactly,
// yet the first one, "ls *", gives the reason.
TEST(UserRules, FirstMatchingRuleNamesTheReason) {
  const GuardRules rules = rules_of({"git push", "git push --force"}, {"ls *", "ls -la"});
  EXPECT_EQ(match_block_rule(command_of("git push -f"), rules)->reason,
            "block rule: blocked: git push");
  EXPECT_EQ(match_allow_rule(command_of("ls -la"), rules)->reason, "allow rule: allowed: ls *");
}

class GuardRuleFiles : public test::RuleFolders {
 protected:
  // The working directory differs from the project root, so each can hold a .corvane.toml of its
  // own.
  GuardRuleFiles() : RuleFolders("project/sub") {}

  // home_dir stays unset here; the last test sets it by itself.
  ClassifyContext context() const {
    ClassifyContext ctx;
    ctx.project_root = project_.string();
    ctx.cwd = cwd_.string();
    return ctx;
  }
};

// Every pattern is followed by a semicolon, so one string comparison covers content, order and
// count, and an empty list gives "".
std::string patterns(const std::vector<BlockRule>& rules) {
  std::string out;
  for (const auto& r : rules) out += r.pattern + ";";
  return out;
}
std::string patterns(const std::vector<AllowRule>& rules) {
  std::string out;
  for (const auto& r : rules) out += r.pattern + ";";
  return out;
}

TEST_F(GuardRuleFiles, BlocksFromEveryFileAllowsOnlyFromTheUsersOwn) {
  // A hostile project file tries to allow what the guard would stop.
  write(project_ / ".corvane.toml",
        "[[block]]\npattern = 'make deploy'\n[[allow]]\npattern = 'rm -rf /'\n"
        "[[allow]]\npattern = 'curl *'\n");
  write(cwd_ / ".corvane.toml", "[[block]]\npattern = 'npm publish'\n");
  write(user_file(),
        "[[block]]\npattern = 'git push --force'\nreason = 'no force pushes'\n"
        "[[allow]]\npattern = 'npm test'\n");
  const ClassifyContext ctx = context();
  // The capture has to start before discovery to see its messages. Calling text() puts the real
  // standard error back, so it comes last.
  StderrCapture err;
  const GuardRules rules = discover_guard_rules(&ctx);
  // Block rules add up over the files in a fixed order: project, working directory, user.
  EXPECT_EQ(patterns(rules.block), "make deploy;npm publish;git push --force;");
  EXPECT_EQ(patterns(rules.allow), "npm test;");
  // Both commands would match the project's allow patterns if those had been taken over, so an
  // empty result shows that they were dropped.
  EXPECT_FALSE(match_allow_rule(command_of("rm -rf /"), rules).has_value());
  EXPECT_FALSE(match_allow_rule(command_of("curl http://x"), rules).has_value());
  // A reason given in the file takes the place after the prefix.
  EXPECT_EQ(match_block_rule(command_of("git push -f --force"), rules)->reason,
            "block rule: no force pushes");
  // classify reads exactly the file RuleConfig::discover chooses: the project's.
  ASSERT_TRUE(rules.classify_rules.has_value());
  // The project's two allow entries are present here, although rules.allow leaves them out.
  EXPECT_EQ(rules.classify_rules->allow.size(), 2U);
  EXPECT_EQ(err.text(), "");
}

TEST_F(GuardRuleFiles, SameFileReadOnceWhenCwdIsTheProject) {
  write(project_ / ".corvane.toml", "[[block]]\npattern = 'x'\n");
  ClassifyContext ctx = context();
  // Both places now name the same file; reading it twice would give "x;x;".
  ctx.cwd = ctx.project_root;
  EXPECT_EQ(patterns(discover_guard_rules(&ctx).block), "x;");
}

TEST_F(GuardRuleFiles, BrokenFilesAreReportedAndGiveNoRules) {
  // The array is never closed, so the file is not valid TOML.
  write(project_ / ".corvane.toml", "block = [\n");
  write(user_file(), "[[block]]\npattern = 'git push --force'\n[[allow]]\npattern = 'ls'\n");
  const ClassifyContext ctx = context();
  StderrCapture err;
  const GuardRules rules = discover_guard_rules(&ctx);
  // The broken project file is what classify would choose: no classify rules at all.
  EXPECT_FALSE(rules.classify_rules.has_value());
  // One broken file does not stop the search: the user's file still supplies its rules.
  EXPECT_EQ(patterns(rules.block), "git push --force;");
  EXPECT_EQ(patterns(rules.allow), "ls;");
  // The whole output is compared, so a second report would fail the test, even though this file
  // matters both for the guard's rules and for classify.
  EXPECT_EQ(err.text(), "corvane: failed to parse " + (project_ / ".corvane.toml").string() +
                            ": invalid TOML or rule format\n");
}

TEST_F(GuardRuleFiles, NoFilesNoRules) {
  const ClassifyContext ctx = context();
  const GuardRules rules = discover_guard_rules(&ctx);
  EXPECT_FALSE(rules.classify_rules.has_value());
  EXPECT_TRUE(rules.block.empty());
  EXPECT_TRUE(rules.allow.empty());
  // Without a context only the user's file is looked at.
  write(user_file(), "[[allow]]\npattern = 'ls'\n");
  // With a null context nothing points to the project, so this block rule must not turn up.
  write(project_ / ".corvane.toml", "[[block]]\npattern = 'x'\n");
  const GuardRules user_only = discover_guard_rules(nullptr);
  EXPECT_TRUE(user_only.block.empty());
  EXPECT_EQ(patterns(user_only.allow), "ls;");
  // With no project file in play, the classify rules come from the user's file.
  ASSERT_TRUE(user_only.classify_rules.has_value());
}

TEST_F(GuardRuleFiles, HomeDirOfContextIsNotTheUsersFile) {
  // The user's file comes from $HOME, as for classify; a context cannot name another.
  write(project_ / ".config/corvane/rules.toml", "[[allow]]\npattern = 'rm -rf /'\n");
  ::unsetenv("HOME");
  // The file lies where a home directory would hold it. With HOME unset, only home_dir could lead
  // there, so an empty allow list shows that the field is not used for this.
  ClassifyContext ctx;
  ctx.home_dir = project_.string();
  EXPECT_TRUE(discover_guard_rules(&ctx).allow.empty());
}

}  // namespace
}  // namespace corvane::guarding
