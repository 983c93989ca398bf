// Options shared by the commands: the classification context, the guard's thresholds,
// exit statuses and usage errors.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "corvane/guard.h"
#include "corvane/types.h"
#include "output.h"

namespace corvane::cli {

inline constexpr int kExitUsage = 64;
inline constexpr int kExitNoInput = 66;
inline constexpr int kExitHookFailure = 2;

// A problem with the command's options: exit status 64 with a usage line.
class UsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ContextOptions {
  std::optional<std::string> cwd;
  std::optional<std::string> project_root;
  std::optional<std::string> home;
  std::vector<std::string> protect;
  std::optional<std::string> shell;
};

// With `with_cwd` false the working directory comes from elsewhere (the hook event).
void add_context_options(CLI::App& command, ContextOptions& options, bool with_cwd);

// The context the options ask for (the given cwd first); nullopt when they ask for none.
std::optional<ClassifyContext> context_of(const ContextOptions& options,
                                          const std::optional<std::string>& cwd = std::nullopt);

struct ThresholdOptions {
  std::optional<int> deny_at;
  std::optional<int> ask_at;
  std::optional<int> allow_below;
};

void add_threshold_options(CLI::App& command, ThresholdOptions& options);

// Throws UsageError for a value out of 0-101 or out of the order
// allow-below <= ask-at <= deny-at.
GuardPolicy policy_of(const ThresholdOptions& options);

void add_color_option(CLI::App& command, ColorChoice& choice);

// -j/--jobs N; 0 (the default) is one thread per core.
void add_jobs_option(CLI::App& command, int& jobs, const std::string& help);
// The threads --jobs asks for; throws UsageError out of 0-256.
std::size_t worker_count(int jobs);

// Exit status of check and audit by quick decision: 0 safe, 1 risky, 2 blocked.
constexpr int exit_status(QuickDecision decision) {
  return static_cast<int>(decision);
}
// ... and by the guard's decision: 0 allow, 1 none or ask, 2 deny.
constexpr int exit_status(GuardDecision decision) {
  switch (decision) {
    case GuardDecision::Allow:
      return 0;
    case GuardDecision::Deny:
      return 2;
    default:
      return 1;
  }
}

}  // namespace corvane::cli
