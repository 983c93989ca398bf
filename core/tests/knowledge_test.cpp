// Every row of the guard's knowledge, run through the whole guard with its own examples:
// each example is decided by its row, each near miss is not. Also the rows' own shape:
// stable unique ids under their family's name, a description, at least one example.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvane/guard.h"
#include "knowledge/environment.h"
#include "knowledge/flows.h"
#include "knowledge/functions.h"
#include "knowledge/index.h"
#include "knowledge/match.h"
#include "knowledge/sensitive_files.h"
#include "knowledge/verbs.h"

namespace corvane::knowledge {
namespace {

// The context the examples are written for.
ClassifyContext example_context() {
  ClassifyContext context;
  context.cwd = "/home/u/proj";
  context.project_root = "/home/u/proj";
  context.home_dir = "/home/u";
  return context;
}

std::string describe(std::string_view line, const GuardVerdict& verdict) {
  return std::string(line) + "\n  -> " + std::string(name(verdict.decision)) + " [" + verdict.rule +
         "] " + verdict.reason;
}

// The decision a row gives a line it decides.
GuardDecision decision_of(const Row& row) {
  return row.effect == Effect::Proof ? GuardDecision::Allow : row.decision;
}

// A row that hands code to the guard decides nothing itself: its examples run a line
// that the guard judges as an inner line (and denies), or carry code the guard cannot
// read, which is asked about under the row's id; its near misses run none.
void expect_row_runs(const Row& row) {
  const ClassifyContext context = example_context();
  for (std::string_view line : row.examples) {
    const GuardVerdict verdict = guard(line, &context);
    if (verdict.rule == row.id) {
      EXPECT_EQ(verdict.decision, GuardDecision::Ask) << describe(line, verdict);
      continue;
    }
    EXPECT_FALSE(verdict.inner.empty()) << describe(line, verdict);
    EXPECT_EQ(verdict.decision, row.decision) << describe(line, verdict);
  }
  for (std::string_view line : row.near_misses) {
    const GuardVerdict verdict = guard(line, &context);
    EXPECT_TRUE(verdict.inner.empty()) << describe(line, verdict);
    EXPECT_NE(verdict.rule, row.id) << describe(line, verdict);
  }
}

void expect_row_decides(const Row& row) {
  if (row.effect == Effect::Runs) {
    expect_row_runs(row);
    return;
  }
  const ClassifyContext context = example_context();
  for (std::string_view line : row.examples) {
    const GuardVerdict verdict = guard(line, &context);
    EXPECT_EQ(verdict.rule, row.id) << describe(line, verdict);
    EXPECT_EQ(verdict.decision, decision_of(row)) << describe(line, verdict);
  }
  for (std::string_view line : row.near_misses) {
    const GuardVerdict verdict = guard(line, &context);
    EXPECT_NE(verdict.rule, row.id) << describe(line, verdict);
  }
}

TEST(Knowledge, EveryRowDecidesItsExamplesAndNotItsNearMisses) {
  for (const Family& family : families()) {
    for (const Program& program : family.programs) {
      for (const Row& row : program.rows) expect_row_decides(row);
    }
    for (const Row& row : family.every_command) expect_row_decides(row);
  }
  expect_row_decides(kForkBomb);
  expect_row_decides(kDestroyingVerb);
  for (const Row* row :
       {&kDownloadRun, &kSecretToNetwork, &kEnvironmentToNetwork, &kReverseShell}) {
    expect_row_decides(*row);
  }
}

// A variable that runs a command line hands it on as an inner line, which decides; the
// others decide themselves, and a harmless one leaves the decision to the command.
TEST(Knowledge, EveryVariableRowDecidesItsExamples) {
  const ClassifyContext context = example_context();
  for (const VariableRow& row : variable_rows()) {
    for (std::string_view line : row.examples) {
      const GuardVerdict verdict = guard(line, &context);
      switch (row.effect) {
        case VariableEffect::CommandLine:
          EXPECT_NE(verdict.reason.find(std::string(row.name)), std::string::npos)
              << describe(line, verdict);
          EXPECT_NE(verdict.decision, GuardDecision::Allow) << describe(line, verdict);
          break;
        case VariableEffect::Unreadable:
        case VariableEffect::ChangesWhatRuns:
          EXPECT_EQ(verdict.rule, row.id) << describe(line, verdict);
          break;
        case VariableEffect::Harmless:
          EXPECT_EQ(verdict.decision, GuardDecision::Allow) << describe(line, verdict);
          break;
      }
    }
    for (std::string_view line : row.near_misses) {
      const GuardVerdict verdict = guard(line, &context);
      EXPECT_EQ(verdict.reason.find("via " + std::string(row.name)), std::string::npos)
          << describe(line, verdict);
    }
  }
}

TEST(Knowledge, EveryNotableFileNamesItsExample) {
  const shell::Place place = shell::Place::of(nullptr);
  ClassifyContext context = example_context();
  const shell::Place home = shell::Place::of(&context);
  for (const NotableFile& file : notable_files()) {
    // Anywhere: the example is outside the project, so a credential stays one.
    EXPECT_EQ(notable_path(file.example, home, file.role), &file)
        << file.id << ": " << file.example;
  }
  EXPECT_EQ(notable_path("/srv/app/.env", place, FileRole::ProjectSecret)->id, "secrets.dotenv");
  EXPECT_EQ(notable_path(".env.example", home, FileRole::ProjectSecret), nullptr);
  EXPECT_EQ(notable_path("~/.ssh/id_rsa.pub", home, FileRole::Credential), nullptr);
  EXPECT_EQ(notable_path("tests/fixtures/server.key", home, FileRole::Credential), nullptr);
  EXPECT_EQ(notable_path("tests/fixtures/server.key", home, FileRole::ProjectSecret)->id,
            "secrets.key-file");
  // A wildcard names the files the shell would give the command: no dot names unless spelt.
  const auto glob = [](std::string_view text) {
    Word word;
    word.value = word.raw = std::string(text);
    word.has_glob = true;
    return word;
  };
  EXPECT_EQ(notable_file(glob("*"), home, FileRole::ProjectSecret), nullptr);
  EXPECT_EQ(notable_file(glob(".e*"), home, FileRole::ProjectSecret)->id, "secrets.dotenv");
  EXPECT_EQ(notable_file(glob("~/.ssh/id_*"), home, FileRole::Credential)->id,
            "secrets.ssh-private-key");
  EXPECT_EQ(notable_file(glob("/home/u/*/credentials"), home, FileRole::Credential), nullptr);
  // A wildcard below a credential store's folder names what is kept there.
  EXPECT_EQ(notable_file(glob("~/.gnupg/private-keys-v1.d/*"), home, FileRole::Credential)->id,
            "secrets.gnupg");
}

// A relative path is read where the line's `cd` left the shell: `cd /etc && cat passwd`
// reads /etc/passwd.
TEST(Knowledge, ARelativePathDisclosesWhatItResolvesTo) {
  ClassifyContext context = example_context();
  const shell::Place etc = shell::Place::of(&context).after_cd("/etc");
  Word word;
  word.value = word.raw = "passwd";
  EXPECT_EQ(disclosure_of(word, etc), Disclosure::Sensitive);
  word.value = word.raw = "README.md";
  EXPECT_EQ(disclosure_of(word, shell::Place::of(&context)), Disclosure::Nothing);
}

void check_id(std::string_view id, std::string_view family, std::set<std::string>& seen) {
  EXPECT_TRUE(id.starts_with(std::string(family) + ".")) << id << " in family " << family;
  EXPECT_TRUE(seen.insert(std::string(id)).second) << "duplicate id " << id;
}

// A verb is words in order, each with alternatives; a list of verbs matches by any of them.
TEST(Knowledge, VerbsMatchTheirWordsAlternativesAndLists) {
  const std::vector<Word> words = {{"container", "container"}, {"rm", "rm"}, {"-f", "-f"}};
  const std::span<const Word> all(words);
  const auto rest = [&](std::string_view verb) -> std::optional<std::size_t> {
    const auto args = after_verb(all, 0, verb);
    if (!args) return std::nullopt;
    return all.size() - args->size();
  };
  EXPECT_EQ(rest("container rm|remove"), 2u);
  EXPECT_EQ(rest("rm, container rm|remove"), 2u);
  EXPECT_EQ(rest("container, rm"), 1u);
  EXPECT_EQ(rest("rm, image rm"), std::nullopt);
  EXPECT_EQ(rest("rm|remove"), std::nullopt);
  EXPECT_EQ(rest(""), std::nullopt);                                        // a verb is given
  EXPECT_EQ(after_verb(all, std::nullopt, "container, rm"), std::nullopt);  // no subcommands
  // Patterns: any word, the words a prefix starts or a suffix ends.
  EXPECT_EQ(rest("* rm"), 2u);
  EXPECT_EQ(rest("cont* r*"), 2u);
  EXPECT_EQ(rest("*ner *m"), 2u);
  EXPECT_EQ(rest("* rm*"), std::nullopt);  // a pattern needs more than its fixed part
  EXPECT_EQ(rest("* *-rm"), std::nullopt);
  EXPECT_EQ(rest("* * -*"), 3u);
  EXPECT_EQ(rest("* * *"), std::nullopt);  // an option is no verb
}

TEST(Knowledge, RowsHaveUniqueIdsDescriptionsAndExamples) {
  std::set<std::string> seen;
  const auto check_row = [&](const Row& row, std::string_view family) {
    if (seen.contains(std::string(row.id))) return;  // a row shared by several programs
    check_id(row.id, family, seen);
    EXPECT_FALSE(row.description.empty()) << row.id;
    EXPECT_FALSE(row.examples.empty()) << row.id << " has no example";
    EXPECT_TRUE(row.effect != Effect::Cap || row.decision < GuardDecision::Deny) << row.id;
  };
  for (const Family& family : families()) {
    for (const Program& program : family.programs) {
      EXPECT_NE(program.options, nullptr) << program.name;
      for (const Row& row : program.rows) check_row(row, family.name);
    }
    for (const Row& row : family.every_command) check_row(row, family.name);
  }
  for (const VariableRow& row : variable_rows()) check_id(row.id, "env", seen);
  for (const NotableFile& file : notable_files()) {
    EXPECT_TRUE(seen.insert(std::string(file.id)).second) << "duplicate id " << file.id;
  }
}

}  // namespace
}  // namespace corvane::knowledge
