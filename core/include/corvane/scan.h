// corvane scan: the commands a repository runs by itself, found in the files that hold
// them, each read with its own grammar, and judged by the guard.
//
// plan_scan walks a tree and names the files that hold commands; scan_file reads one,
// extracts every command line with its exact position and judges each. Both are pure
// functions of their arguments and the files they read: callers may run scan_file on
// many threads. Nothing here throws to its caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/guard.h"
#include "corvane/types.h"

namespace corvane {

// Where a command comes from. The first group runs without being asked (on install, on
// opening a folder or a container, on an agent's or git's events); the second when a
// usual command is run (npm run, make, just, pre-commit, docker build, CI).
enum class ScanSource : std::uint8_t {
  PackageInstall,  // package.json preinstall, install, postinstall, prepare
  DevContainer,    // devcontainer.json lifecycle commands
  FolderOpenTask,  // .vscode/tasks.json tasks run on folder open
  AgentHook,       // Claude Code, Cursor, Gemini CLI and Copilot hooks, status lines
  McpServer,       // MCP server commands of the agents' project settings
  GitHook,         // .githooks/, .husky/, core.hooksPath
  Envrc,           // .envrc (direnv)
  PackageScript,   // the other package.json scripts
  VscodeTask,      // the other .vscode/tasks.json tasks
  Makefile,        // recipes, $(shell ...), !=
  Justfile,        // recipes and backtick assignments
  PreCommit,       // .pre-commit-config.yaml local hooks
  Dockerfile,      // RUN, shell and exec forms
  GithubWorkflow,  // .github/workflows/*.yml run steps, composite actions
  GitlabCi,        // .gitlab-ci.yml script, before_script, after_script
  ShellScript,     // by extension or shebang
};
inline constexpr std::array<std::string_view, 16> kScanSourceNames{
    "package-install", "devcontainer", "folder-open-task", "agent-hook",      "mcp-server",
    "git-hook",        "envrc",        "package-script",   "vscode-task",     "makefile",
    "justfile",        "pre-commit",   "dockerfile",       "github-workflow", "gitlab-ci",
    "shell-script"};
constexpr std::string_view name(ScanSource v) {
  return kScanSourceNames[static_cast<std::size_t>(v)];
}
constexpr bool runs_unasked(ScanSource source) {
  return source <= ScanSource::Envrc;
}

// The file formats the extractors read, each with its own grammar.
enum class ScanFormat : std::uint8_t {
  PackageJson,
  DevContainerJson,
  VscodeTasksJson,
  AgentSettingsJson,  // .claude/settings*.json, .gemini/settings.json, hook and MCP files
  GitHook,            // a shell script git runs
  Envrc,              // a shell script direnv runs
  Shell,
  Makefile,
  Justfile,
  PreCommitYaml,
  Dockerfile,
  GithubWorkflowYaml,
  GithubActionYaml,
  GitlabCiYaml,
};
inline constexpr std::array<std::string_view, 14> kScanFormatNames{
    "package.json",  "devcontainer.json",
    "tasks.json",    "agent-settings",
    "git-hook",      "envrc",
    "shell",         "makefile",
    "justfile",      "pre-commit-config",
    "dockerfile",    "github-workflow",
    "github-action", "gitlab-ci"};
constexpr std::string_view name(ScanFormat v) {
  return kScanFormatNames[static_cast<std::size_t>(v)];
}

// 1-based; the column counts Unicode characters (a tab is one).
struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

struct ExtractedCommand {
  std::string command;  // the command line as the shell (or exec) receives it
  std::string where;    // where in the file, e.g. "scripts.postinstall", "jobs.test.steps[1].run"
  ScanSource source = ScanSource::ShellScript;
  TextPosition start;
  TextPosition end;      // just past the command's last character
  bool ignored = false;  // silenced by a "corvane: ignore" comment
};

struct Extraction {
  std::vector<ExtractedCommand> commands;
  // Non-empty when the file did not parse cleanly (the commands found are still listed).
  std::string problem;
};

// The format of a file by its path relative to the scanned root ('/'-separated), or
// nullopt when it holds no commands we read. Extensionless files are also shell scripts
// when their first line is a shell's shebang (shell_shebang). `hooks_dir` is the
// repository's core.hooksPath, relative, when it has one.
std::optional<ScanFormat> format_of(std::string_view path, std::string_view hooks_dir = {});
bool shell_shebang(std::string_view head);

// Every command line of the file's text, in file order.
Extraction extract_commands(ScanFormat format, std::string_view text);

// --- Walking a tree

struct ScanOptions {
  std::uint64_t max_bytes = 1024 * 1024;  // larger files are skipped
  bool gitignore = true;                  // honour .gitignore and .git/info/exclude
  std::vector<std::string> exclude;       // further patterns, in .gitignore syntax
  // Folders and files to scan, relative to the root ("" or nothing: the whole root). Files
  // named here are read even when ignored.
  std::vector<std::string> paths;
};

struct ScanTarget {
  std::string path;  // relative to the root, '/'-separated
  ScanFormat format = ScanFormat::Shell;
};

struct SkippedFile {
  std::string path;
  std::string reason;
};

struct ScanPlan {
  std::string root;  // absolute
  std::vector<ScanTarget> targets;
  std::vector<SkippedFile> skipped;  // found but not read: symlinks out of the tree, ...
  std::uint64_t files_seen = 0;
};

// The files under `root` that hold commands, in path order. Never follows a symlink out of
// the tree; walks iteratively.
ScanPlan plan_scan(std::string_view root, const ScanOptions& options);

// --- Judging

struct ScanFinding {
  ExtractedCommand extracted;
  GuardVerdict verdict;
  bool accepted = false;  // listed in the baseline
};

struct FileScan {
  std::string path;
  ScanFormat format = ScanFormat::Shell;
  std::vector<ScanFinding> findings;  // every command found, judged, in file order
  std::string skipped;                // non-empty: the file was not read, and why
  std::string problem;                // non-empty: read, but malformed
};

struct ScanSettings {
  std::string root;         // absolute: the project the commands run in
  ClassifyContext context;  // cwd and project_root are set per file
  GuardPolicy policy;
  std::uint64_t max_bytes = 1024 * 1024;
};

// Reads one planned file (bounded, never following a symlink out of the tree), extracts
// and judges its commands.
FileScan scan_file(const ScanTarget& target, const ScanSettings& settings);

// --- Reporting

struct ScanReport {
  std::string root;
  std::uint64_t files_seen = 0;
  std::vector<FileScan> files;       // every planned file, in path order
  std::vector<SkippedFile> skipped;  // found by the walk but not planned
};

// Findings shown: at or above `show_from`, neither silenced by a comment nor accepted.
bool reported(const ScanFinding& finding, GuardDecision show_from);

// The strictest decision reported; a file skipped or malformed counts as ask (its
// commands are not known to be harmless). Allow when nothing is reported.
GuardDecision worst_decision(const ScanReport& report, GuardDecision show_from);

// Readable text grouped by file (escaped, coloured when asked), then the skipped and
// malformed files and a summary line.
std::string scan_text(const ScanReport& report, GuardDecision show_from, bool colour);
// One JSON object: counts, findings, skipped and malformed files.
std::string scan_json(const ScanReport& report, GuardDecision show_from);
// SARIF 2.1.0: one rule per knowledge row that decided (corvane.score when the score did),
// a result per finding at its exact region, skipped files as notifications.
std::string scan_sarif(const ScanReport& report, GuardDecision show_from);

// A baseline of accepted findings: the file and the command of each, as JSON.
std::string baseline_json(const ScanReport& report, GuardDecision show_from);
// Marks the findings the baseline lists (a finding counts once per listing) as accepted;
// false when the text is not a baseline.
bool apply_baseline(std::string_view baseline, ScanReport& report);

}  // namespace corvane
