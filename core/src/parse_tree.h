// A parse that keeps its syntax tree, for a caller that walks the tree itself after
// classifying the line (the guard), so that each line is parsed once.
#pragma once

#include <tree_sitter/api.h>

#include <memory>
#include <string_view>

#include "corvane/parsed.h"

namespace corvane {

struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
using TreePtr = std::unique_ptr<TSTree, TreeDeleter>;

struct ParsedLine {
  ParsedCommand parsed;
  TreePtr tree;  // null when the line was not parsed whole (over a limit, or its budget ran out)
};

// What parse() returns, with the tree it was read from; the tree's byte offsets refer
// to `command`.
ParsedLine parse_keeping_tree(std::string_view command);

}  // namespace corvane
