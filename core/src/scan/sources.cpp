// Which files hold commands, by their path in the repository, and the extractor of each.
#include <algorithm>
#include <array>

#include "corvane/scan.h"
#include "scan/extractors.h"

namespace corvane {
namespace {

// Decides from a path alone which format a file has, and hands the text of a file to the extractor
// of that format. format_of tries whole names first, then folders, then base names and extensions,
// and the first match wins, so the order of its tests is part of its result. shell_shebang covers
// what a name can't tell: it judges a file by its first line. extract_commands gathers everything
// in one Collector made for the call, so nothing is kept between calls.
struct NamedFile {
  std::string_view path;  // relative to a folder of the repository (any folder)
  ScanFormat format;
};

// Matched with names(), so an entry applies at any depth: "package.json" also takes
// "web/package.json". The count must follow the list, since places left over would be filled with
// empty paths.
constexpr std::array<NamedFile, 18> kNamedFiles{{
    {"package.json", ScanFormat::PackageJson},
    {".devcontainer.json", ScanFormat::DevContainerJson},
    {".devcontainer/devcontainer.json", ScanFormat::DevContainerJson},
    {".vscode/tasks.json", ScanFormat::VscodeTasksJson},
    {".vscode/mcp.json", ScanFormat::AgentSettingsJson},
    {".claude/settings.json", ScanFormat::AgentSettingsJson},
    {".claude/settings.local.json", ScanFormat::AgentSettingsJson},
    {".mcp.json", ScanFormat::AgentSettingsJson},
    {".cursor/hooks.json", ScanFormat::AgentSettingsJson},
    {".cursor/mcp.json", ScanFormat::AgentSettingsJson},
    {".gemini/settings.json", ScanFormat::AgentSettingsJson},
    {".envrc", ScanFormat::Envrc},
    {".pre-commit-config.yaml", ScanFormat::PreCommitYaml},
    {".pre-commit-config.yml", ScanFormat::PreCommitYaml},
    {".gitlab-ci.yml", ScanFormat::GitlabCiYaml},
    {".gitlab-ci.yaml", ScanFormat::GitlabCiYaml},
    {"action.yml", ScanFormat::GithubActionYaml},
    {"action.yaml", ScanFormat::GithubActionYaml},
}};

constexpr std::array<std::string_view, 4> kMakefiles{"Makefile", "makefile", "GNUmakefile",
                                                     "BSDmakefile"};
constexpr std::array<std::string_view, 3> kJustfiles{"justfile", "Justfile", ".justfile"};
// Written with the dot, because format_of passes the name from its last dot on.
constexpr std::array<std::string_view, 5> kShellExtensions{".sh", ".bash", ".zsh", ".ksh", ".dash"};
constexpr std::array<std::string_view, 5> kShells{"sh", "bash", "dash", "zsh", "ksh"};

bool one_of(std::string_view value, const auto& values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// `path` is `name` or ends with "/name".
bool names(std::string_view path, std::string_view name) {
  // The size test comes before the index, which would otherwise wrap below zero. The '/' test
  // keeps to whole path components: ".envrc" matches "web/.envrc" but not "my.envrc".
  return path == name || (path.size() > name.size() && path.ends_with(name) &&
                          path[path.size() - name.size() - 1] == '/');
}

std::string_view folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A file at the root has an empty folder; git_hook has to allow for that.
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view base_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool yaml_extension(std::string_view name) {
  return name.ends_with(".yml") || name.ends_with(".yaml");
}

bool dockerfile_name(std::string_view name) {
  return name == "Dockerfile" || name == "Containerfile" || name.starts_with("Dockerfile.") ||
         name.starts_with("Containerfile.") || name.ends_with(".Dockerfile") ||
         name.ends_with(".dockerfile");
}

// Git runs the hooks of .githooks/ and .husky/ once they are the hooks path, which the
// repository's own scripts usually set (husky's internal folder _/ holds only its runner).
bool git_hook(std::string_view folder, std::string_view hooks_dir) {
  // The first two match at any depth, while hooks_dir is relative to the root and must be equal:
  // "tools/hooks" takes neither "web/tools/hooks" nor "tools/hooks/lib". Without the empty test, a
  // repository with no hooks path would have every file at its root taken for a hook.
  return names(folder, ".githooks") || names(folder, ".husky") ||
         (!hooks_dir.empty() && folder == hooks_dir);
}

}  // namespace

std::optional<ScanFormat> format_of(std::string_view path, std::string_view hooks_dir) {
  const std::string_view name = base_of(path);
  const std::string_view folder = folder_of(path);
  for (const NamedFile& named : kNamedFiles) {
    if (names(path, named.path)) return named.format;
  }
  // The table has already taken the file directly in .devcontainer/; this takes deeper ones, such
  // as ".devcontainer/python/devcontainer.json".
  if (name == "devcontainer.json" && (folder.starts_with(".devcontainer/") ||
                                      folder.find("/.devcontainer/") != std::string_view::npos)) {
    return ScanFormat::DevContainerJson;
  }
  if (names(folder, ".github/hooks") && name.ends_with(".json")) {
    return ScanFormat::AgentSettingsJson;
  }
  if (names(folder, ".github/workflows") && yaml_extension(name)) {
    return ScanFormat::GithubWorkflowYaml;
  }
  // Stands before the tests by name and extension, so ".husky/setup.sh" is a GitHook and not a
  // Shell file. Names with a leading dot go on to the tests below.
  if (git_hook(folder, hooks_dir) && !name.starts_with('.')) return ScanFormat::GitHook;
  if (one_of(name, kMakefiles) || name.ends_with(".mk")) return ScanFormat::Makefile;
  if (one_of(name, kJustfiles) || name.ends_with(".just")) return ScanFormat::Justfile;
  if (dockerfile_name(name)) return ScanFormat::Dockerfile;
  // For names with something before the suffix, such as "build.gitlab-ci.yml"; the bare name is in
  // the table.
  if (name.ends_with(".gitlab-ci.yml")) return ScanFormat::GitlabCiYaml;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && one_of(name.substr(dot), kShellExtensions)) {
    return ScanFormat::Shell;
  }
  return std::nullopt;
}

bool shell_shebang(std::string_view head) {
  if (!head.starts_with("#!")) return false;
  // The 2 accounts for the "#!" already cut: in "#!/bin/sh\n" the newline is at 9, which leaves 7
  // characters, "/bin/sh". Without a newline the count stays huge and substr stops at the end of
  // the text.
  std::string_view line = head.substr(2, head.find('\n') - 2);
  // The interpreter, or with env the first word after it that is not an option.
  bool after_env = false;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::string_view word = line.substr(0, line.find_first_of(" \t\r"));
    line.remove_prefix(word.size());
    // In "#!/usr/bin/env -S bash -e", env sets after_env, "-S" is passed over here and "bash"
    // decides; the "-e" is never looked at.
    if (after_env && word.starts_with('-')) continue;
    if (!after_env && base_of(word) == "env") {
      after_env = true;
      continue;
    }
    // The first word that gets here settles the answer, by its base name, so "/usr/local/bin/zsh"
    // counts and "python3" does not.
    return one_of(base_of(word), kShells);
  }
  return false;
}

Extraction extract_commands(ScanFormat format, std::string_view text) {
  using namespace scanning;
  Collector out(text);
  // There is no default, so a compiler that warns about unhandled enumerators can point out a new
  // format that lacks its extractor here.
  switch (format) {
    case ScanFormat::PackageJson:
      extract_package_json(text, out);
      break;
    case ScanFormat::DevContainerJson:
      extract_devcontainer(text, out);
      break;
    case ScanFormat::VscodeTasksJson:
      extract_vscode_tasks(text, out);
      break;
    case ScanFormat::AgentSettingsJson:
      extract_agent_settings(text, out);
      break;
    case ScanFormat::GitHook:
      // Hooks, .envrc and shell scripts share one extractor and differ only in the source recorded
      // with their commands.
      extract_shell(text, ScanSource::GitHook, out);
      break;
    case ScanFormat::Envrc:
      extract_shell(text, ScanSource::Envrc, out);
      break;
    case ScanFormat::Shell:
      extract_shell(text, ScanSource::ShellScript, out);
      break;
    case ScanFormat::Makefile:
      extract_makefile(text, out);
      break;
    case ScanFormat::Justfile:
      extract_justfile(text, out);
      break;
    case ScanFormat::PreCommitYaml:
      extract_pre_commit(text, out);
      break;
    case ScanFormat::Dockerfile:
      extract_dockerfile(text, out);
      break;
    case ScanFormat::GithubWorkflowYaml:
      extract_github_workflow(text, out);
      break;
    case ScanFormat::GithubActionYaml:
      extract_github_action(text, out);
      break;
    case ScanFormat::GitlabCiYaml:
      extract_gitlab_ci(text, out);
      break;
  }
  return out.finish();
}

}  // namespace corvane
