// The names of the command model as the guard uses them.
#pragma once

#include <string>
#include <string_view>

#include "corvane/guard.h"
#include "shell/command.h"
#include "shell/command_walk.h"
#include "shell/options.h"
#include "shell/paths.h"

namespace corvane::guarding {

using shell::Assignment;
using shell::FoundCommand;
using shell::FunctionDefinition;
using shell::LineCommands;
using shell::Option;
using shell::OptionSpec;
using shell::parse_args;
using shell::ParsedArgs;
using shell::PathKind;
using shell::Place;
using shell::Redirect;
using shell::RedirectOp;
using shell::SimpleCommand;
using shell::Substitution;
using shell::Word;

// A decision with the row that made it and why.
struct Ruling {
  GuardDecision decision = GuardDecision::Allow;
  std::string_view rule;  // the row's id; empty when the score decided
  std::string reason;
};

}  // namespace corvane::guarding
