// The log of hook decisions, for teams who audit what their agents ran.
#pragma once

#include <optional>
#include <string>

#include "hook_format.h"

namespace corvane::cli {

struct LoggedDecision {
  HookFormat format = HookFormat::Claude;
  std::optional<std::string> cwd;
  std::optional<std::string> command;  // none when the event could not be read
  const HookAnswer* answer = nullptr;
};

// Appends one JSON line (time, format, cwd, command, decision, score, reason) to the
// file with a single write. Returns false, after a message on standard error, when it
// cannot; the decision stands either way.
bool log_decision(const std::string& path, const LoggedDecision& entry);

}  // namespace corvane::cli
