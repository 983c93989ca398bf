// Words of a bash syntax tree as the program receives them: quotes removed, escapes
// decoded, expansions kept as written and flagged.
#pragma once

#include <tree_sitter/api.h>

#include <string>
#include <string_view>

#include "shell/command.h"
#include "syntax_tree.h"

namespace corvane::shell {

// `source` is the line the tree was parsed from. Clears `plain` unless the word is only
// text, quotes and variable names: a word that may hold more (a substitution, an
// arithmetic, a brace expansion, an error) is for a walk of the tree to look into.
Word read_word(TSNode node, std::string_view source, bool& plain);

// The command line a backquoted substitution runs: inside backquotes a backslash
// before ` \ or $ only escapes it.
std::string unescape_backquoted(std::string_view body);

}  // namespace corvane::shell
