// The command lines a simple command runs besides itself: a shell's command string,
// eval's words, a wrapper's command, find -exec, a heredoc, here-string or pipe into a
// shell, an interpreter one-liner's shell-outs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guard/model.h"
#include "knowledge/interpreters.h"
#include "knowledge/row.h"

namespace corvane::guarding {

// Where an inner line's last operands come from.
enum class OperandSource : std::uint8_t {
  Known,   // all in its words
  Found,   // the files find picks (find -exec ... {}): below its start, by its tests
  Input,   // read at run time from standard input (xargs): anything
  Listed,  // read from standard input, printed by a find that picks ordinary names only
};
inline constexpr std::array<std::string_view, 4> kOperandSourceNames{"known", "found", "input",
                                                                     "listed"};
constexpr std::string_view name(OperandSource v) {
  return kOperandSourceNames[static_cast<std::size_t>(v)];
}

struct InnerLine {
  std::string command;
  std::string route;       // the step that reached it: "sudo", "bash -c", "find -exec", ...
  bool neutral = false;    // the outer command only runs it, as the same user on this host
  std::string unreadable;  // why the code it runs could not be read; empty when it could
  OperandSource operands = OperandSource::Known;
  const knowledge::Row* decided_by = nullptr;  // a row that decides what it runs: code from
                                               // the network, a shell handed to a socket
};

// Whether the command runs what comes on its standard input as code: a shell without a
// command string or script, an interpreter without a program, also behind wrappers
// (`sudo sh`, `env python3 -`).
bool runs_standard_input(const SimpleCommand& command);

// The text a command writes to its standard output, when the words alone tell (echo,
// printf, cat of a heredoc or here-string).
std::optional<std::string> printed_text(const SimpleCommand& command);

// The file a command runs as a program: a shell's script (`bash f`, `source f`), an
// interpreter's script (`python3 f.py`), the command itself when a path names it (`./f`),
// or make's Makefile; with the interpreter's rule, when one reads it.
struct ScriptRun {
  Word file;
  const InterpreterRule* interpreter = nullptr;  // null: a shell runs it
  bool makefile = false;                         // make runs its recipes
};
std::optional<ScriptRun> script_run(const SimpleCommand& command);

// The inner lines of a script whose content the line wrote: a shell script's lines, or
// the command lines an interpreter's program runs.
void add_script_content(const ScriptRun& run, std::string_view content, std::string route,
                        std::vector<InnerLine>& out);

// The inner lines of `line.commands[index]`, in the order of its words.
std::vector<InnerLine> inner_lines(const LineCommands& line, std::size_t index);

}  // namespace corvane::guarding
