// The commands: each adds its options to the command line and runs.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "hook_format.h"
#include "options.h"

namespace corvane::cli {

// Each command pairs a struct of options with an add function that ties the struct to the command
// line and a run function that reads it. The initial values here apply when an option is not
// given. The same struct must therefore live from the add call through parsing to the run call.
struct CheckOptions {
  std::vector<std::string> commands;
  bool json = false;
  bool guard = false;
  ColorChoice color = ColorChoice::Auto;
  ContextOptions context;
  ThresholdOptions thresholds;
};
CLI::App* add_check(CLI::App& app, CheckOptions& options);
// Returns the highest status among the commands checked, at least 1 if one was not valid UTF-8.
int run_check(const CheckOptions& options);

enum class AuditForm : std::uint8_t { Auto, Lines, Jsonl };
struct AuditOptions {
  std::vector<std::string> files;
  AuditForm form = AuditForm::Auto;
  int top = 10;
  bool json = false;
  int jobs = 0;  // 0: one per core
  ColorChoice color = ColorChoice::Auto;
  ContextOptions context;
  ThresholdOptions thresholds;
};
CLI::App* add_audit(CLI::App& app, AuditOptions& options);
int run_audit(const AuditOptions& options);

struct HookOptions {
  HookFormat format = HookFormat::Claude;
  bool fail_closed = false;
  std::string log;
  ContextOptions context;
  ThresholdOptions thresholds;
};
CLI::App* add_hook(CLI::App& app, HookOptions& options);
int run_hook(const HookOptions& options);

struct RulesOptions {
  std::vector<std::string> ids;
  bool json = false;
  bool markdown = false;
};
CLI::App* add_rules(CLI::App& app, RulesOptions& options);
int run_rules(const RulesOptions& options);

}  // namespace corvane::cli
