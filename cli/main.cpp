// The corvane command: check command lines, audit a log, answer a coding agent's hook.
//
// Exit status of check and audit: the strictest quick decision seen, 0 safe, 1 risky,
// 2 blocked; 64 for a usage error, 66 when the input file cannot be opened. hook answers
// on standard output and exits 0; it exits 2 only when it cannot even write its answer.
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "commands.h"

namespace {

using namespace corvane::cli;

constexpr std::string_view kUsage =
    "usage: corvane [-h] COMMAND ...  (check, audit, hook, rules)\n";

int usage_error(std::string_view message) {
  fmt::print(stderr, "{}corvane: error: {}\n", kUsage, message);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Static risk classifier for shell command lines.", "corvane");
  app.footer(
      "Exit status of check and audit: 0 safe, 1 risky, 2 blocked (the strictest quick "
      "decision); 64 usage error; 66 input file cannot be opened.");
  app.require_subcommand(1);
  CheckOptions check;
  AuditOptions audit;
  HookOptions hook;
  RulesOptions rules;
  // Only the options of the command named are set up (a hook call's start-up is mostly
  // this); all of them for help and usage errors.
  const std::string_view first = argc > 1 ? argv[1] : "";
  const bool all = first != "check" && first != "audit" && first != "hook" && first != "rules";
  CLI::App* check_command = all || first == "check" ? add_check(app, check) : nullptr;
  CLI::App* audit_command = all || first == "audit" ? add_audit(app, audit) : nullptr;
  CLI::App* hook_command = all || first == "hook" ? add_hook(app, hook) : nullptr;
  CLI::App* rules_command = all || first == "rules" ? add_rules(app, rules) : nullptr;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    return usage_error(error.what());
  }
  try {
    if (check_command != nullptr && check_command->parsed()) return run_check(check);
    if (audit_command != nullptr && audit_command->parsed()) return run_audit(audit);
    if (hook_command != nullptr && hook_command->parsed()) return run_hook(hook);
    if (rules_command != nullptr && rules_command->parsed()) return run_rules(rules);
  } catch (const UsageError& error) {
    return usage_error(error.what());
  }
  return usage_error("no command given");
}
