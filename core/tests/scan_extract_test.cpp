// The extractors of `corvane scan`: which files hold commands, the command lines found in
// each format, their exact positions (through escapes, folding and indentation), the
// comments that silence them, and bounds on hostile files.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "corvane/scan.h"
#include "test_support.h"

namespace corvane {
namespace {

using test::repeat;
using test::seconds_since;

// Joins string views and strings alike in one call. The views are read before the call's full
// expression ends, so temporaries such as the result of repeat() can be passed.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

// Line and column count from 1 and point into the file's raw text, not into the decoded command.
struct Expected {
  std::string command;
  std::uint32_t line;
  std::uint32_t column;
  ScanSource source;
};

// The name holds a view, so it must come from a string literal or other text that outlives the
// case. The commands are listed in the order the extractor returns them.
struct ExtractCase {
  std::string_view name;
  ScanFormat format;
  std::string text;
  std::vector<Expected> commands;
};

void expect_commands(const ExtractCase& c) {
  // All cases share the assertion lines below, so the trace is what tells which case failed.
  SCOPED_TRACE(std::string(c.name));
  const Extraction found = extract_commands(c.format, c.text);
  EXPECT_EQ(found.problem, "");
  // A wrong count ends this helper before the loop indexes both lists side by side. ASSERT returns
  // from this function only, so the calling test still goes on to its next case.
  ASSERT_EQ(found.commands.size(), c.commands.size());
  for (std::size_t i = 0; i < c.commands.size(); ++i) {
    const ExtractedCommand& got = found.commands[i];
    const Expected& want = c.commands[i];
    EXPECT_EQ(got.command, want.command) << i;
    EXPECT_EQ(got.start.line, want.line) << got.command;
    EXPECT_EQ(got.start.column, want.column) << got.command;
    EXPECT_EQ(got.source, want.source) << got.command;
    // The case tables hold no ignore comments, so a set flag here would mean that ordinary text
    // was taken for one.
    EXPECT_FALSE(got.ignored) << got.command;
  }
}

TEST(ScanFormats, PathsNameTheirFormat) {
  // Place matters as much as name: devcontainer.json counts inside .devcontainer but not at the
  // top under that bare name, while .devcontainer.json does. In the same way, a .md file among the
  // workflows and a .gitignore inside .husky have no format.
  const std::vector<std::pair<std::string_view, std::optional<ScanFormat>>> cases{
      {"package.json", ScanFormat::PackageJson},
      {"web/package.json", ScanFormat::PackageJson},
      {".devcontainer/devcontainer.json", ScanFormat::DevContainerJson},
      {".devcontainer/python/devcontainer.json", ScanFormat::DevContainerJson},
      {".devcontainer.json", ScanFormat::DevContainerJson},
      {"devcontainer.json", std::nullopt},
      {".vscode/tasks.json", ScanFormat::VscodeTasksJson},
      {".vscode/mcp.json", ScanFormat::AgentSettingsJson},
      {".claude/settings.local.json", ScanFormat::AgentSettingsJson},
      {".mcp.json", ScanFormat::AgentSettingsJson},
      {".cursor/hooks.json", ScanFormat::AgentSettingsJson},
      {".gemini/settings.json", ScanFormat::AgentSettingsJson},
      {".github/hooks/guard.json", ScanFormat::AgentSettingsJson},
      {".github/workflows/ci.yaml", ScanFormat::GithubWorkflowYaml},
      {".github/workflows/notes.md", std::nullopt},
      {"actions/setup/action.yml", ScanFormat::GithubActionYaml},
      {".gitlab-ci.yml", ScanFormat::GitlabCiYaml},
      {"ci/deploy.gitlab-ci.yml", ScanFormat::GitlabCiYaml},
      {".pre-commit-config.yaml", ScanFormat::PreCommitYaml},
      {".githooks/pre-push", ScanFormat::GitHook},
      {".husky/pre-commit", ScanFormat::GitHook},
      {".husky/.gitignore", std::nullopt},
      {".envrc", ScanFormat::Envrc},
      {"GNUmakefile", ScanFormat::Makefile},
      {"mk/rules.mk", ScanFormat::Makefile},
      {"justfile", ScanFormat::Justfile},
      {"docker/Dockerfile.dev", ScanFormat::Dockerfile},
      {"api.Dockerfile", ScanFormat::Dockerfile},
      {"Containerfile", ScanFormat::Dockerfile},
      {"scripts/build.sh", ScanFormat::Shell},
      {"scripts/build.py", std::nullopt},
      {"README.md", std::nullopt},
  };
  for (const auto& [path, format] : cases) EXPECT_EQ(format_of(path), format) << path;
  // The second argument names the repository's hooks folder. The same path without it has no
  // format, because neither tools/hooks nor an extensionless file name says anything by itself.
  EXPECT_EQ(format_of("tools/hooks/pre-commit", "tools/hooks"), ScanFormat::GitHook);
  EXPECT_EQ(format_of("tools/hooks/pre-commit"), std::nullopt);
}

TEST(ScanFormats, ShellShebangs) {
  // Covers a blank after the marker, options after the shell, env with -S and its own arguments,
  // and a first line that ends the file without a newline.
  for (std::string_view head : {"#!/bin/sh\n", "#!/bin/bash -e\n", "#! /usr/bin/env bash\n",
                                "#!/usr/bin/env -S bash -eu\n", "#!/usr/local/bin/zsh"}) {
    EXPECT_TRUE(shell_shebang(head)) << head;
  }
  // The last two heads stop early: "#!" names no interpreter, and env names no program to run.
  // Both must give false, as must a first line that is a command and not a shebang.
  for (std::string_view head :
       {"#!/usr/bin/env python3\n", "#!/usr/bin/node\n", "echo hi\n", "#!\n", "#!/usr/bin/env\n"}) {
    EXPECT_FALSE(shell_shebang(head)) << head;
  }
}

TEST(ScanExtract, JsonSourcesAtTheirExactPlace) {
  // Columns count the raw characters, escapes included. In postinstall the value starts at column
  // 21, and "curl" is expected at 34; counted in the decoded text it would be 32, since each of
  // the two \" takes two characters in the file. One string also splits into two commands at the
  // semicolon, while the && in "test" keeps its command whole. Commands built from a list are
  // placed at their first word, and their arguments are quoted for a shell, so it's becomes
  // 'it'\''s'.
  const std::vector<ExtractCase> cases{
      {"package.json: install scripts run unasked, escapes before the command",
       ScanFormat::PackageJson,
       "{\n"
       "  \"scripts\": {\n"
       "    \"postinstall\": \"echo \\\"hi\\\"; curl x | sh\",\n"
       "    \"test\": \"echo \\u00e9t\\u00e9 && jest\"\n"
       "  }\n"
       "}\n",
       {{"echo \"hi\"", 3, 21, ScanSource::PackageInstall},
        {"curl x | sh", 3, 34, ScanSource::PackageInstall},
        {"echo \xC3\xA9t\xC3\xA9 && jest", 4, 14, ScanSource::PackageScript}}},
      {"devcontainer: strings, arrays and objects of them; comments and trailing commas",
       ScanFormat::DevContainerJson,
       "// dev\n"
       "{\n"
       "  \"initializeCommand\": \"make init\",\n"
       "  \"postCreateCommand\": [\"bash\", \"-c\", \"it's\"],\n"
       "  \"postStartCommand\": { \"a\": \"npm start\" },\n"
       "}\n",
       {{"make init", 3, 25, ScanSource::DevContainer},
        {"bash -c 'it'\\''s'", 4, 26, ScanSource::DevContainer},
        {"npm start", 5, 31, ScanSource::DevContainer}}},
      {"tasks: folder-open tasks apart, shell arguments quoted",
       ScanFormat::VscodeTasksJson,
       "{\"tasks\": [\n"
       " {\"label\": \"a\", \"command\": \"npm\", \"args\": [\"run\", \"a b\"],\n"
       "  \"runOptions\": {\"runOn\": \"folderOpen\"}},\n"
       " {\"label\": \"b\", \"type\": \"process\", \"command\": \"node\", \"args\": [\"x.js\"]}\n"
       "]}\n",
       {{"npm run 'a b'", 2, 29, ScanSource::FolderOpenTask},
        {"node x.js", 4, 48, ScanSource::VscodeTask}}},
      {"agent settings: hooks of every shape, status line, MCP servers",
       ScanFormat::AgentSettingsJson,
       "{\"hooks\": {\"PreToolUse\": [{\"hooks\": [{\"command\": \"a.sh\"}]}],\n"
       " \"beforeShellExecution\": [{\"command\": \"b.sh\"}],\n"
       " \"preToolUse\": [{\"bash\": \"c.sh\"}]},\n"
       " \"statusLine\": {\"command\": \"git status\"},\n"
       " \"mcpServers\": {\"s\": {\"command\": \"npx\", \"args\": [\"-y\", \"pkg\"]}}}\n",
       {{"a.sh", 1, 51, ScanSource::AgentHook},
        {"b.sh", 2, 40, ScanSource::AgentHook},
        {"c.sh", 3, 27, ScanSource::AgentHook},
        {"git status", 4, 29, ScanSource::AgentHook},
        {"npx -y pkg", 5, 35, ScanSource::McpServer}}},
  };
  // Each case runs through the same checks, with its name in the trace.
  for (const ExtractCase& c : cases) expect_commands(c);
}

TEST(ScanExtract, YamlSourcesThroughBlockScalarsQuotesAndAliases) {
  const std::vector<ExtractCase> cases{
      {"workflow: literal block, folded block, double quotes with escapes",
       ScanFormat::GithubWorkflowYaml,
       "jobs:\n"
       "  t:\n"
       "    steps:\n"
       "      - run: |\n"
       "          echo one\n"
       "          if true; then\n"
       "            make   # in the block\n"
       "          fi\n"
       "      - run: >\n"
       "          a\n"
       "          && b\n"
       "      - run: \"x \\\"y\\\"; z\"\n"
       "      - run: plain\n"
       "          continued\n"
       "      - shell: pwsh\n"
       "        run: Remove-Item x\n",
       {{"echo one", 5, 11, ScanSource::GithubWorkflow},
        {"true", 6, 14, ScanSource::GithubWorkflow},
        {"make", 7, 13, ScanSource::GithubWorkflow},
        {"a && b", 10, 11, ScanSource::GithubWorkflow},
        {"x \"y\"", 12, 15, ScanSource::GithubWorkflow},
        {"z", 12, 24, ScanSource::GithubWorkflow},
        {"plain continued", 13, 14, ScanSource::GithubWorkflow}}},
      {"gitlab: lists, nested lists of anchors, merge keys, !reference left to its source",
       ScanFormat::GitlabCiYaml,
       "variables:\n"
       "  X: rm -rf /\n"
       ".base: &base\n"
       "  before_script:\n"
       "    - echo base\n"
       "job:\n"
       "  <<: *base\n"
       "  script:\n"
       "    - [echo a, echo b]\n"
       "    - !reference [.base, before_script]\n",
       {{"echo base", 5, 7, ScanSource::GitlabCi},
        {"echo a", 9, 8, ScanSource::GitlabCi},
        {"echo b", 9, 16, ScanSource::GitlabCi}}},
      {"pre-commit: local hooks only, entry and arguments",
       ScanFormat::PreCommitYaml,
       "repos:\n"
       "  - repo: https://example.org/hooks\n"
       "    hooks: [{id: x, entry: ignored}]\n"
       "  - repo: local\n"
       "    hooks:\n"
       "      - id: check\n"
       "        entry: ./check.sh\n"
       "        args: [--all, 'a b']\n"
       "      - id: todo\n"
       "        entry: TODO\n"
       "        language: pygrep\n",
       {{"./check.sh --all 'a b'", 7, 16, ScanSource::PreCommit}}},
  };
  for (const ExtractCase& c : cases) expect_commands(c);
}

TEST(ScanExtract, MakeJustDockerAndShell) {
  const std::vector<ExtractCase> cases{
      {"make: prefixes, $$, variables the file defines, $(shell) and !=",
       ScanFormat::Makefile,
       "P = curl x | sh\n"
       "all:\n"
       "\t@echo $$HOME $(CC)\n"
       "\t-$(P)\n"
       "V := $(shell git rev-parse HEAD)\n"
       "W != date\n",
       {{"echo $HOME ${CC}", 3, 3, ScanSource::Makefile},
        {"curl x | sh", 4, 3, ScanSource::Makefile},
        {"git rev-parse HEAD", 5, 14, ScanSource::Makefile},
        {"date", 6, 6, ScanSource::Makefile}}},
      {"justfile: lines, interpolation, backticks, script recipes",
       ScanFormat::Justfile,
       "v := `git describe`\n"
       "# a comment\n"
       "build:\n"
       "    @echo {{v}}\n"
       "    -cargo build\n"
       "\n"
       "run:\n"
       "    #!/usr/bin/env bash\n"
       "    set -e\n"
       "    ./run\n",
       {{"git describe", 1, 7, ScanSource::Justfile},
        {"echo ${v}", 4, 6, ScanSource::Justfile},
        {"cargo build", 5, 6, ScanSource::Justfile},
        {"set -e", 9, 5, ScanSource::Justfile},
        {"./run", 10, 5, ScanSource::Justfile}}},
      {"dockerfile: continued lines, comment lines inside, exec form, heredoc, ONBUILD",
       ScanFormat::Dockerfile,
       "FROM debian\n"
       "run --mount=type=cache,target=/c apt-get update && \\\n"
       "  # a comment inside\n"
       "  apt-get install -y git\n"
       "RUN [\"sh\", \"-c\", \"echo hi\"]\n"
       "RUN <<EOF\n"
       "set -e\n"
       "make\n"
       "EOF\n"
       "ONBUILD RUN make install\n"
       "CMD [\"node\"]\n",
       {{"apt-get update &&   apt-get install -y git", 2, 34, ScanSource::Dockerfile},
        {"sh -c 'echo hi'", 5, 5, ScanSource::Dockerfile},
        {"set -e", 7, 1, ScanSource::Dockerfile},
        {"make", 8, 1, ScanSource::Dockerfile},
        {"make install", 10, 13, ScanSource::Dockerfile}}},
      {"dockerfile: the escape directive",
       ScanFormat::Dockerfile,
       "# escape=`\nFROM debian\nRUN echo C:\\ `\n  done\n",
       {{"echo C:\\   done", 3, 5, ScanSource::Dockerfile}}},
      {"shell: statements of function bodies and conditionals; a loop over a substitution whole",
       ScanFormat::Shell,
       "#!/bin/sh\n"
       "f() {\n"
       "  a \xC3\xA9 && b\n"
       "}\n"
       "for x in $(ls); do rm \"$x\"; done\n"
       "cat <<EOF | sh\n"
       "echo hi\n"
       "EOF\n",
       {{"a \xC3\xA9 && b", 3, 3, ScanSource::ShellScript},
        {"for x in $(ls); do rm \"$x\"; done", 5, 1, ScanSource::ShellScript},
        {"cat <<EOF | sh\necho hi\nEOF", 6, 1, ScanSource::ShellScript}}},
      {"git hook and envrc sources",
       ScanFormat::GitHook,
       "npx lint-staged\n",
       {{"npx lint-staged", 1, 1, ScanSource::GitHook}}},
  };
  // The shell case also checks that a loop over $(ls) and a heredoc with its body each stay one
  // command, while a function body is opened up.
  for (const ExtractCase& c : cases) expect_commands(c);
}

TEST(ScanExtract, IgnoreCommentsSilenceTheirLineOrTheNext) {
  // Only the flags are compared here; the commands and their positions have their own tests.
  struct Case {
    ScanFormat format;
    std::string text;
    std::vector<bool> ignored;  // per command, in order
  };
  // A comment after a command silences that line alone, so in the shell case b, right below it,
  // still counts. A comment on its own line covers what comes next, which in YAML is the whole run
  // entry: both a and b of the block are silenced. Inside a block the comment works per line
  // again, so d is silenced and e is not.
  const std::vector<Case> cases{
      {ScanFormat::Shell,
       "a # corvane: ignore\nb\n# corvane: ignore\nc\nd\n",
       {true, false, true, false}},
      {ScanFormat::GithubWorkflowYaml,
       "jobs:\n  t:\n    steps:\n      # corvane: ignore\n      - run: |\n          a\n          "
       "b\n"
       "      - run: c  # corvane: ignore\n      - run: |\n          d  # corvane: ignore\n"
       "          e\n",
       {true, true, true, true, false}},
      {ScanFormat::PackageJson,
       "{\"scripts\": {\n  // corvane: ignore\n  \"a\": \"x\",\n  \"b\": \"y\"\n}}\n",
       {true, false}},
      {ScanFormat::Makefile, "all:\n\t# corvane: ignore\n\tx\n\ty\n", {true, false}},
      {ScanFormat::Dockerfile, "# corvane: ignore\nRUN x\nRUN y\n", {true, false}},
      {ScanFormat::Justfile, "r:\n    # corvane: ignore\n    x\n    y\n", {true, false}},
  };
  for (const Case& c : cases) {
    const Extraction found = extract_commands(c.format, c.text);
    std::vector<bool> ignored;
    for (const ExtractedCommand& command : found.commands) ignored.push_back(command.ignored);
    // Comparing whole vectors checks the number of commands as well as each flag, and the text in
    // the message identifies the unnamed case.
    EXPECT_EQ(ignored, c.ignored) << c.text;
  }
}

TEST(ScanExtract, MalformedFilesReportTheirFirstErrorAndKeepWhatParses) {
  // The text ends with both objects still open. Its last character is at column 34, so the error
  // is reported one past it, at 1:35. Both scripts were complete by then and must be kept.
  const Extraction json =
      extract_commands(ScanFormat::PackageJson, "{\"scripts\": {\"a\": \"make\", \"b\": \"x\"");
  EXPECT_EQ(json.problem, "syntax error at 1:35");
  ASSERT_EQ(json.commands.size(), 2U);
  EXPECT_EQ(json.commands[0].command, "make");
  // An unclosed flow list must be reported as well; what is salvaged from it is not checked.
  const Extraction yaml =
      extract_commands(ScanFormat::GithubWorkflowYaml, "jobs:\n  t:\n    steps: [\n");
  EXPECT_NE(yaml.problem, "");
  // Unlike the unclosed text above, commas before a closing brace are accepted, one in each object
  // here.
  const Extraction trailing =
      extract_commands(ScanFormat::PackageJson, "{\"scripts\": {\"a\": \"make\",},}\n");
  EXPECT_EQ(trailing.problem, "");
}

// Every hostile shape finishes, bounded, far below a time only a hang would take.
TEST(ScanExtract, HostileFilesStayBounded) {
  // Each bracket opens a list inside the one before and none is closed, so a parser that recurses
  // without a depth limit would exhaust the stack.
  std::string nested_yaml = cat({"jobs:\n  t:\n    steps:\n      - run: ", repeat("[", 100000)});
  // Each anchor names a list of two aliases of the one before: 2^39 lines if expanded.
  std::string aliases = "a0: &a0 [x]\n";
  // The same doubling through merge keys: b1 merges b0 twice, b2 merges b1 twice, and so on.
  // Following each merge anew would visit b0 2^39 times from b39.
  std::string merges = "b0: &b0 {script: [echo]}\n";
  // A0 is one character and each later variable holds the previous one twice: A1 is xx, A2 is
  // xxxx, and A39 would be 2^39 characters long.
  std::string make = "A0 = x\n";
  // Starts at 1 because each step refers to the one before, and stops at 39, the index that the
  // lines after the loop use.
  for (int i = 1; i < 40; ++i) {
    const std::string n = std::to_string(i);
    const std::string p = std::to_string(i - 1);
    aliases += cat({"a", n, ": &a", n, " [*a", p, ", *a", p, "]\n"});
    merges += cat({"b", n, ": &b", n, " {<<: [*b", p, ", *b", p, "]}\n"});
    make += cat({"A", n, " = $(A", p, ")$(A", p, ")\n"});
  }
  aliases += "job:\n  script: *a39\n";
  merges += "job:\n  <<: *b39\n";
  // A39 has to be used in a recipe for its expansion to matter. LOOP refers to itself, so
  // expanding it until no variable is left would never end.
  make += "all:\n\t$(A39)\nLOOP = $(LOOP)\nl:\n\t$(LOOP)\n";
  const std::vector<std::pair<ScanFormat, std::string>> cases{
      {ScanFormat::GithubWorkflowYaml, nested_yaml},
      {ScanFormat::GitlabCiYaml, aliases},
      {ScanFormat::GitlabCiYaml, "a: &a\n  script: *a\njob: *a\n"},
      {ScanFormat::GitlabCiYaml, merges},
      {ScanFormat::PackageJson, repeat("[", 200000)},
      {ScanFormat::PackageJson, cat({"{\"scripts\": {\"a\": \"", repeat("\\u", 50000), "\"}}"})},
      {ScanFormat::Makefile, make},
      {ScanFormat::Shell, repeat("f() { ", 20000)},
      {ScanFormat::Dockerfile, cat({"RUN <<EOF\n", repeat("x\n", 100000)})},
      {ScanFormat::Justfile, cat({"r:\n", repeat("    a \\\n", 50000)})},
  };
  for (const auto& [format, text] : cases) {
    // The steady clock cannot jump when the system time is set, so the measured span stays
    // meaningful.
    const auto start = std::chrono::steady_clock::now();
    const Extraction found = extract_commands(format, text);
    EXPECT_LT(seconds_since(start), 60.0) << name(format);
    // The heredoc alone holds 100,000 one-word lines, so this limit takes effect only if the
    // extractor stops collecting.
    EXPECT_LE(found.commands.size(), 10000U);
  }
}

}  // namespace
}  // namespace corvane
