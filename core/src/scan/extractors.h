// One extractor per file format; sources.cpp picks the format of a path.
#pragma once

#include <string_view>

#include "scan/collector.h"

namespace corvane::scanning {

// Like the other JSON extractors, adds nothing when the top-level value is not an object. There is
// no return value, so what was found is seen only through `out`.
void extract_package_json(std::string_view file, Collector& out);
void extract_devcontainer(std::string_view file, Collector& out);
void extract_vscode_tasks(std::string_view file, Collector& out);
void extract_agent_settings(std::string_view file, Collector& out);
void extract_github_workflow(std::string_view file, Collector& out);
void extract_github_action(std::string_view file, Collector& out);
void extract_gitlab_ci(std::string_view file, Collector& out);
void extract_pre_commit(std::string_view file, Collector& out);
void extract_makefile(std::string_view file, Collector& out);
void extract_justfile(std::string_view file, Collector& out);
void extract_dockerfile(std::string_view file, Collector& out);
// The caller supplies `source` here, while the JSON extractors work it out themselves from the key
// a command sits under.
void extract_shell(std::string_view file, ScanSource source, Collector& out);

}  // namespace corvane::scanning
