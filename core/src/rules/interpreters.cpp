/*
 * Finds the row for an interpreter's base name, then searches program text for the names that row
 * lists. The row returned by the first lookup is the input to the second; it lives in a static
 * table whose spans view the arrays here, so nothing is copied or freed.
 */
#include "rules/interpreters.h"

#include <array>

namespace corvane {
namespace {

using Names = std::span<const std::string_view>;

constexpr std::array<std::string_view, 11> kPythonRuns{"system", "popen",  "subprocess", "spawn",
                                                       "exec",   "rmtree", "remove",     "unlink",
                                                       "rmdir",  "pty",    "__import__"};
constexpr std::array<std::string_view, 8> kNodeRuns{"child_process", "exec",   "spawn", "rmSync",
                                                    "rm(",           "unlink", "rmdir", "require("};
constexpr std::array<std::string_view, 2> kNodeLong{"eval", "print"};
constexpr std::array<std::string_view, 11> kPerlRubyRuns{
    "system", "exec", "`", "qx", "open", "popen", "spawn", "rm_rf", "unlink", "rmtree", "%x"};
constexpr std::array<std::string_view, 8> kPhpRuns{"system", "exec",      "passthru", "shell_exec",
                                                   "popen",  "proc_open", "`",        "unlink"};

constexpr std::array<InterpreterRule, 6> kInterpreters{{
    {"node", false, "ep", "r", Names(kNodeLong), Names(kNodeRuns)},
    {"nodejs", false, "ep", "r", Names(kNodeLong), Names(kNodeRuns)},
    {"perl", false, "eE", "IMm", {}, Names(kPerlRubyRuns)},
    {"php", false, "r", "cdz", {}, Names(kPhpRuns)},
    {"python", true, "c", "mWX", {}, Names(kPythonRuns)},
    {"ruby", false, "e", "IrCE", {}, Names(kPerlRubyRuns)},
}};

}  // namespace

const InterpreterRule* find_interpreter(std::string_view name) {
  for (const InterpreterRule& rule : kInterpreters) {
    if (name == rule.name) return &rule;
    // For "python3.11" the rest after "python" is "3.11", only digits and dots, so it matches;
    // "python3-config" fails at the "r" or hyphen test because "-" is neither.
    if (rule.versioned && name.starts_with(rule.name) &&
        name.find_first_not_of("0123456789.", rule.name.size()) == std::string_view::npos) {
      return &rule;
    }
  }
  return nullptr;
}

std::optional<std::string_view> names_a_shell_out(const InterpreterRule& rule,
                                                  std::string_view code) {
  // List order decides, not position in the text: Python code naming subprocess before system
  // still yields "system". A name also matches inside a longer word, as "spawn" does in
  // "spawnSync".
  for (std::string_view name : rule.runs_commands) {
    if (code.find(name) != std::string_view::npos) return name;
  }
  return std::nullopt;
}

}  // namespace corvane
