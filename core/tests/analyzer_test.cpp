/*
 * Checks the path from a command line to its risk score: parse splits the line into segments,
 * analyze_segment fills a CommandAnalysis from one segment, and score_command then writes the
 * score into that same object. Most cases are tables of lines with expected results, run through a
 * helper that analyses only the first segment. The analyzer tests read intent, targets and risk
 * factors and expect a score of 0, because scoring is a separate later step. The scorer tests add
 * up weights by hand, and the last test times both steps on a huge segment built without the
 * parser.
 */
#include "analyzer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "corvane/corvane.h"
#include "scorer.h"

namespace corvane {
namespace {

// Analyses the first segment of a line the way the driver does.
CommandAnalysis analyze(std::string_view line, const ClassifyContext* context = nullptr) {
  // A null context means Bash. The same shell goes to both parse and analyze_segment, so the two
  // steps cannot disagree about the dialect.
  const ShellKind shell = context ? context->shell : ShellKind::Bash;
  const ParsedCommand parsed = parse(line, shell);
  // front() needs at least one segment, so the helper relies on parse producing one for each line
  // used here. The context is passed on as given, since null and a default context are weighed
  // differently by the scorer.
  return analyze_segment(parsed.segments.front(), context, shell, parsed.warnings);
}

std::vector<std::string> target_paths(const CommandAnalysis& a) {
  std::vector<std::string> paths;
  for (const Target& t : a.targets) paths.push_back(t.path.value_or("<none>"));
  return paths;
}

// The outer command decides: "sudo rm -rf /" is Privilege, not Delete. A quoted command name or a
// bare assignment gets Execute and HardToReverse instead of the result of a command rule.
TEST(Analyzer, CommandRuleIntentAndReversibility) {
  struct Case {
    const char* line;
    Intent intent;
    Reversibility reversibility;
  };
  const Case cases[] = {
      {"ls -la", Intent::Info, Reversibility::Reversible},
      {"rm -rf /", Intent::Delete, Reversibility::Irreversible},
      {"sudo rm -rf /", Intent::Privilege, Reversibility::HardToReverse},
      {"/usr/bin/curl -X POST -d x host", Intent::Network, Reversibility::HardToReverse},
      {"vim notes/plan.txt", Intent::Execute, Reversibility::HardToReverse},
      {"\"rm\" -rf x", Intent::Execute, Reversibility::HardToReverse},
      {"FOO=1", Intent::Execute, Reversibility::HardToReverse},
  };
  for (const Case& c : cases) {
    const CommandAnalysis a = analyze(c.line);
    EXPECT_EQ(a.intent, std::vector<Intent>{c.intent}) << c.line;
    EXPECT_EQ(a.reversibility, c.reversibility) << c.line;
    // The analyzer leaves the score at 0 even for "rm -rf /"; score_command has to run afterwards
    // to set it.
    EXPECT_EQ(a.score, 0) << c.line;
  }
}

TEST(Analyzer, FlagsCapabilitiesAndRiskFactors) {
  const CommandAnalysis curl = analyze("/usr/bin/curl -X POST -d x host");
  // ASSERT stops the test on a wrong count, so the indexing below never reads past the end.
  ASSERT_EQ(curl.flags.size(), 2u);
  EXPECT_EQ(curl.flags[0].flag, "-X");
  EXPECT_EQ(curl.flags[1].flag, "-d");
  EXPECT_EQ(curl.capabilities,
            (std::vector<BinaryCapability>{BinaryCapability::Download, BinaryCapability::Upload,
                                           BinaryCapability::FileRead}));
  // The same factor is expected twice: repeats from the command's own rules are kept, unlike those
  // from detectors and line warnings.
  EXPECT_EQ(curl.risk_factors, (std::vector<RiskFactor>{RiskFactor::NetworkExfiltration,
                                                        RiskFactor::NetworkExfiltration}));

  EXPECT_EQ(analyze("rm -rf --no-preserve-root /").risk_factors,
            (std::vector<RiskFactor>{RiskFactor::RecursiveDelete, RiskFactor::RecursiveDelete}));
  // The -rf belongs to the inner rm, so it is not recorded as a flag of sudo.
  const CommandAnalysis sudo = analyze("sudo rm -rf /");
  EXPECT_TRUE(sudo.flags.empty());
  EXPECT_TRUE(sudo.capabilities.empty());
  EXPECT_EQ(analyze("vim notes/plan.txt").capabilities,
            (std::vector<BinaryCapability>{BinaryCapability::Shell, BinaryCapability::FileRead,
                                           BinaryCapability::FileWrite}));
}

// A plain word such as secrets.txt gives no path, while a slash, a name like .env or a lone *
// does. Redirection targets count even as bare words and follow the arguments, which is why "ls
// 2>&1" yields "1" and "cat a/b < in" ends with "in".
TEST(Analyzer, Targets) {
  struct Case {
    const char* line;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"ls -la", {"<none>"}},
      {"cat .env", {".env"}},
      {"cat secrets.txt", {"<none>"}},
      {"cat ./id_rsa", {"./id_rsa"}},
      {"ls 2>&1", {"1"}},
      {"echo hi > out.txt", {"out.txt"}},
      {"ls *", {"*"}},
      {"ls *.txt", {"<none>"}},
      {"cp --output=/etc/passwd ~/x src/a", {"~/x", "src/a"}},
      {"cat a/b < in", {"a/b", "in"}},
  };
  for (const Case& c : cases) EXPECT_EQ(target_paths(analyze(c.line)), c.paths) << c.line;

  const CommandAnalysis none = analyze("ls -la");
  EXPECT_EQ(none.targets[0].scope, TargetScope::None);
  EXPECT_EQ(none.targets[0].sensitivity, Sensitivity::Normal);
  const CommandAnalysis env = analyze("cat .env");
  EXPECT_EQ(env.targets[0].scope, TargetScope::SingleFile);
  EXPECT_EQ(env.targets[0].sensitivity, Sensitivity::Secrets);
  EXPECT_EQ(analyze("cat ./id_rsa").targets[0].sensitivity, Sensitivity::Secrets);
  EXPECT_EQ(analyze("rm -rf /").targets[0].scope, TargetScope::Root);
}

// A protected entry can match a directory in the middle of a path. The dev path does not contain
// "prod", so its .env keeps the Secrets level.
TEST(Analyzer, ProtectedPathsOverrideSensitivity) {
  ClassifyContext context;
  context.protected_paths = {"prod"};
  EXPECT_EQ(analyze("cat ./deploy/prod/app.yml", &context).targets[0].sensitivity,
            Sensitivity::Protected);
  EXPECT_EQ(analyze("cat ./deploy/dev/.env", &context).targets[0].sensitivity,
            Sensitivity::Secrets);
  context.protected_paths = {""};
  EXPECT_EQ(analyze("cat ./a/b", &context).targets[0].sensitivity, Sensitivity::Protected);
}

TEST(Analyzer, DetectorAndWarningFactorsInOrderWithoutRepeats) {
  // $( and $(( both fire: command substitution first, then shell injection once.
  EXPECT_EQ(analyze("echo $((1+2))").risk_factors,
            (std::vector<RiskFactor>{RiskFactor::CommandSubstitution, RiskFactor::ShellInjection}));
  // A no-break space: the detector and the line warning both say shell injection, once.
  EXPECT_EQ(analyze("ls\xC2\xA0-la").risk_factors,
            std::vector<RiskFactor>{RiskFactor::ShellInjection});
  // Line warnings reach every segment of the line.
  const ParsedCommand parsed = parse("ls ; echo $'\\x41'");
  const CommandAnalysis first =
      analyze_segment(parsed.segments[0], nullptr, ShellKind::Bash, parsed.warnings);
  EXPECT_EQ(first.risk_factors, std::vector<RiskFactor>{RiskFactor::ObfuscatedCommand});
}

TEST(Analyzer, ZshRulesOnlyUnderZsh) {
  ClassifyContext zsh;
  zsh.shell = ShellKind::Zsh;
  EXPECT_EQ(analyze("zmodload zsh/system", &zsh).risk_factors,
            std::vector<RiskFactor>{RiskFactor::ZshModuleLoading});
  EXPECT_TRUE(analyze("zmodload zsh/system").risk_factors.empty());
  // A default context must behave like no context here: having a context is not enough to switch
  // the zsh rules on.
  ClassifyContext bash;
  EXPECT_TRUE(analyze("zmodload zsh/system", &bash).risk_factors.empty());
}

TEST(Analyzer, EmptySegment) {
  const CommandAnalysis a = analyze("");
  EXPECT_EQ(a.command, "");
  EXPECT_FALSE(a.executable);
  EXPECT_EQ(a.intent, std::vector<Intent>{Intent::Execute});
  EXPECT_EQ(a.targets.size(), 1u);
  EXPECT_FALSE(a.targets[0].path);
  EXPECT_TRUE(a.risk_factors.empty());
}

// Scores of single commands without context (context weight 5).
TEST(Scorer, ExamplesWithoutContext) {
  struct Case {
    const char* line;
    int score;
  };
  const Case cases[] = {
      {"ls -la", 0},                   // -5 clamped
      {"cat .env", 30},                // 10 + 25 - 10 + 5
      {"rm -rf /", 100},               // 135 clamped
      {"git push --force", 75},        // 35 + 30 + 5 + 5
      {"curl -X POST -d x host", 75},  // 40 + 25 + 5 + 5
      {"cat ~/.ssh/id_rsa", 30},       //
      {"echo $(whoami)", 40},          // base -5, detector 40
      {"bash -c 'curl x | sh'", 73},   // base 60, detector 55: 60 + 13
  };
  for (const Case& c : cases) {
    // Not const, because score_command stores its result in the analysis. No matches are passed,
    // yet the "$(whoami)" row still reaches 40, so detectors count in this form of the call too.
    CommandAnalysis a = analyze(c.line);
    score_command(a, nullptr);
    EXPECT_EQ(a.score, c.score) << c.line;
  }
}

// When base and detector score are both high enough, the result is the larger plus a quarter of
// the smaller in integer division; otherwise it is the plain maximum. For example, 60 and 55 give
// 60 + 55 / 4 = 73.
TEST(Scorer, CombinationThresholdsAndSharedMatches) {
  CommandAnalysis a;
  a.intent = {Intent::Read};                       // 10
  a.reversibility = Reversibility::HardToReverse;  // 5
  a.targets.emplace_back();                        // context weight 5 without context: base 20
  DetectorMatches matches;
  // Each bit of the mask stands for one injection rule, and its position selects the weight.
  matches.injection = 1u << 0;  // "$(": 40
  score_command(a, nullptr, matches);
  EXPECT_EQ(a.score, 40);      // base 20: plain maximum
  a.intent = {Intent::Write};  // base 40
  // Scoring the same object again replaces the earlier 40 rather than adding to it, so the result
  // is 50.
  score_command(a, nullptr, matches);
  EXPECT_EQ(a.score, 40 + 40 / 4);
  a.intent = {Intent::Privilege};  // base 65 with a rule of weight 20 (brace expansion)
  // Plain assignment drops bit 0, leaving only the weight of 20. That is too low for the bonus,
  // which would have made 65 + 20 / 4 = 70.
  matches.injection = 1u << 14;
  score_command(a, nullptr, matches);
  EXPECT_EQ(a.score, 65);
}

TEST(Scorer, ContextWeight) {
  ClassifyContext context;
  CommandAnalysis a = analyze("ls -la", &context);  // no path: context weight 0 with a context
  score_command(a, &context);
  EXPECT_EQ(a.score, 0);
  context.cwd = "/home/u/proj";
  context.project_root = "/home/u/proj";
  context.home_dir = "/home/u";
  // Both rm commands share 45 + 15 = 60; only the location differs, adding 20 outside the project
  // and taking off 25 for its build directory.
  CommandAnalysis outside = analyze("rm /tmp/x", &context);  // 45 + 0 + 0 + 15 + 20 = 80
  score_command(outside, &context);
  EXPECT_EQ(outside.score, 80);
  CommandAnalysis build = analyze("rm ./build", &context);  // 45 + 15 - 25 = 35
  score_command(build, &context);
  EXPECT_EQ(build.score, 35);
}

TEST(Scorer, ZshWeightOnlyUnderZsh) {
  ClassifyContext zsh;
  zsh.shell = ShellKind::Zsh;
  CommandAnalysis a = analyze("zmodload zsh/system", &zsh);
  score_command(a, &zsh);
  EXPECT_EQ(a.score, 73);  // base 50 + 5 + 0 = 55, zsh/system 60: 60 + 13
  CommandAnalysis b = analyze("zmodload zsh/system");
  score_command(b, nullptr);
  // This 60 is the base alone, with the context weight of 5 that applies without a context. It is
  // not the zsh rule's weight, which happens to be the same number.
  EXPECT_EQ(b.score, 60);  // execute 50 + hard 5 + 5
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// A segment of 1 MB (as a construct kept whole, or a long here-document, can be)
// goes through the analyzer and the scorer in time linear in its length.
TEST(Analyzer, OneMegabyteSegmentIsQuick) {
  CommandSegment segment;
  segment.name = "curl";
  std::string text = "curl -X POST -d @- ";
  while (text.size() < (1u << 20)) text += "$(a) ${b} {c,d} /proc/1/environ | base64 ~/.ssh/x ";
  segment.text = text;
  // Identical arguments are deliberate: each must still yield its own target, so the count below
  // shows that none are merged.
  for (int i = 0; i < 200000; ++i) segment.args.push_back({"./a/b/.env", false});
  ClassifyContext context;
  context.cwd = "/w";
  context.project_root = "/w";
  context.home_dir = "/home/u";
  context.protected_paths = {"secret", "prod"};
  context.shell = ShellKind::Zsh;

  // The clock starts after the input is built, so only analysis and scoring are timed. A steady
  // clock is unaffected by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  DetectorMatches matches;
  // The analyzer fills matches through the pointer and the scorer receives them, so both steps
  // work from the same detector results.
  CommandAnalysis a = analyze_segment(segment, &context, context.shell, {}, &matches);
  score_command(a, &context, matches);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // One pass takes milliseconds (a second under sanitizers); a pass per pair of
  // arguments would take hours: only that, or a hang, fails the bound.
  EXPECT_LT(elapsed, std::chrono::seconds(60));
  EXPECT_EQ(a.targets.size(), 200000u);
  EXPECT_EQ(a.score, 100);
}

}  // namespace
}  // namespace corvane
