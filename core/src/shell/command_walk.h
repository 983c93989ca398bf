// The walk of a bash syntax tree into the simple commands the line runs and the
// command lines its substitutions run.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.h"

namespace corvane::shell {

struct FoundCommand {
  SimpleCommand command;
  std::string_view text;              // the statement as classify sees it (with its redirections)
  std::optional<std::size_t> fed_by;  // the command whose output is piped into this one
};

// A command line run by a substitution: $(...), `...`, <(...), >(...).
struct Substitution {
  std::string body;
  std::string_view label;  // "$(...)", "`...`", "<(...)", ">(...)"
};

// A shell function the line defines, with the commands of its body.
struct FunctionDefinition {
  std::string name;
  std::size_t first = 0;  // the body's commands: commands[first, end)
  std::size_t end = 0;
};

struct LineCommands {
  std::vector<FoundCommand> commands;  // in the order they appear
  std::vector<Substitution> substitutions;
  std::vector<FunctionDefinition> functions;
};

// Every simple command of the line, also inside compound commands, functions and
// subshells, but not inside substitutions, whose bodies are collected instead.
LineCommands walk_commands(TSNode root, std::string_view source);

}  // namespace corvane::shell
