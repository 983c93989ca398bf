// The command lines a simple command runs besides itself: a shell's command string,
// eval's words, a wrapper's command, find -exec, a heredoc, here-string or pipe into a
// shell, an interpreter one-liner's shell-outs.
#pragma once

#include <string>
#include <vector>

#include "guard/command_walk.h"

namespace corvane::guarding {

struct InnerLine {
  std::string command;
  std::string route;              // the step that reached it: "sudo", "bash -c", "find -exec", ...
  bool neutral = false;           // the outer command only runs it, as the same user on this host
  std::string unreadable;         // why the code it runs could not be read; empty when it could
  bool operands_unknown = false;  // more operands come at run time (find -exec {}, xargs)
};

// The inner lines of `line.commands[index]`, in the order of its words.
std::vector<InnerLine> inner_lines(const LineCommands& line, std::size_t index);

}  // namespace corvane::guarding
