// Interpreters that take a program on their command line (python -c, node -e, perl -e,
// ruby -e, php -r), and the library calls in such a program that run commands or delete
// files, with the shell command each amounts to. Data and lookups only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// Other: no grammar is built in; the program is only searched for names.
enum class Language : std::uint8_t { Python, JavaScript, Other };
inline constexpr std::array<std::string_view, 3> kLanguageNames{"python", "javascript", "other"};

struct InterpreterRule {
  std::string_view name;  // the base name, or its start when `versioned` ("python3.11")
  bool versioned = false;
  Language language = Language::Other;
  std::string_view code_options;                        // short options whose value is the program
  std::string_view short_with_value;                    // the other short options with a value
  std::span<const std::string_view> long_code_options;  // "eval", "print"
  std::span<const std::string_view> runs_commands;      // names that run commands or delete files
  std::string_view module_options;  // short options naming a module run as the program (-m)
};

const InterpreterRule* find_interpreter(std::string_view name);

// The first name of `rule.runs_commands` found in the program text.
std::optional<std::string_view> names_a_shell_out(const InterpreterRule& rule,
                                                  std::string_view code);

// How a call's arguments make a shell command.
enum class ShellOutForm : std::uint8_t {
  CommandLine,       // f("rm -rf /"): the first argument is a command line
  LineOrWords,       // a command line, or a list of words (subprocess.run)
  FileAndArguments,  // f("rm", ["-rf", "/"]) (spawn, execFile)
  FileAndArgv,       // f("rm", ["rm", "-rf", "/"]): the list starts with argv[0] (os.execvp)
  FileAndArgvWords,  // f("rm", "rm", "-rf", "/") (os.execlp)
  RemoveTree,        // rm -rf PATH
  RemoveFile,        // rm -f PATH
  RemoveDirectory,   // rmdir PATH
  RemoveMaybeTree,   // rm -rf PATH with {recursive: true}, else rm -f PATH
  RunsBuiltCode,     // eval, exec: code the guard cannot read
  ReadsFile,         // cat PATH, when PATH is a literal (open, readFileSync); else nothing
};
inline constexpr std::array<std::string_view, 11> kShellOutFormNames{
    "command_line",        "line_or_words",   "file_and_arguments", "file_and_argv",
    "file_and_argv_words", "remove_tree",     "remove_file",        "remove_directory",
    "remove_maybe_tree",   "runs_built_code", "reads_file"};

struct ShellOut {
  Language language = Language::Python;
  std::string_view function;  // module and function as the program names them: "os.system"
  ShellOutForm form = ShellOutForm::CommandLine;
};

// The row for a call whose function resolves to `function`, or null.
const ShellOut* find_shell_out(Language language, std::string_view function);

}  // namespace corvane
