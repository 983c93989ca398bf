// Programs given to an interpreter on its command line (python -c, node -e), read with
// the language's grammar: the shell command lines their library calls amount to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "knowledge/interpreters.h"

namespace corvane::guarding {

struct ProgramLines {
  std::vector<std::string> lines;  // the command lines the program runs, in order
  std::string unreadable;          // why some of it could not be read; empty when all could
  bool connects_shell = false;     // it opens a socket and hands a shell to it
};

// For Language::Other the program is only searched for names: a socket and a shell together
// connect the shell to the network.
ProgramLines read_program(Language language, std::string_view code);

}  // namespace corvane::guarding
