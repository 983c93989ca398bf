// Interpreters that take a program on their command line (python -c, node -e, perl -e,
// ruby -e, php -r), and the names in such a program that run commands or delete files.
// Data and lookups only.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace corvane {

struct InterpreterRule {
  std::string_view name;  // the base name, or its start when `versioned` ("python3.11")
  bool versioned = false;
  std::string_view code_options;                        // short options whose value is the program
  std::string_view short_with_value;                    // the other short options with a value
  std::span<const std::string_view> long_code_options;  // "eval", "print"
  std::span<const std::string_view> runs_commands;      // names that run commands or delete files
};

const InterpreterRule* find_interpreter(std::string_view name);

// The first name of `rule.runs_commands` found in the program text.
std::optional<std::string_view> names_a_shell_out(const InterpreterRule& rule,
                                                  std::string_view code);

}  // namespace corvane
