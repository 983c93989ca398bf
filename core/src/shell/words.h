// Words of a bash syntax tree as the program receives them: quotes removed, escapes
// decoded, expansions kept as written and flagged.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/command.h"
#include "syntax_tree.h"

namespace corvane::shell {

// Calls visit(child) for each child in order. A few children are reached by index: each
// index walks the node's hidden nodes again, but a step of a tree cursor costs more than
// that until a node has many children.
template <typename Visit>
void visit_children(TSNode node, Visit&& visit) {
  constexpr std::uint32_t kMostByIndex = 8;
  const std::uint32_t count = ts_node_child_count(node);
  if (count > kMostByIndex) return for_each_child(node, visit);
  for (std::uint32_t i = 0; i < count; ++i) visit(ts_node_child(node, i));
}

// `source` is the line the tree was parsed from. Clears `plain` unless the word is only
// text, quotes and variable names: a word that may hold more (a substitution, an
// arithmetic, a brace expansion, an error) is for a walk of the tree to look into.
Word read_word(TSNode node, std::string_view source, bool& plain);

// The command line a backquoted substitution runs: inside backquotes a backslash
// before ` \ or $ only escapes it.
std::string unescape_backquoted(std::string_view body);

}  // namespace corvane::shell
