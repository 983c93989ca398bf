// Small helpers over tree-sitter nodes, shared by the walks over bash, Python and
// JavaScript syntax trees.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

inline std::string_view kind_of(TSNode node) {
  return ts_node_type(node);
}

// The source bytes the node covers; empty when they are not within `source`.
inline std::string_view node_text(TSNode node, std::string_view source) {
  const std::uint32_t begin = ts_node_start_byte(node);
  const std::uint32_t end = ts_node_end_byte(node);
  if (begin >= end || end > source.size()) return {};
  return source.substr(begin, end - begin);
}

inline TSNode field(TSNode node, std::string_view name) {
  return ts_node_child_by_field_name(node, name.data(), static_cast<std::uint32_t>(name.size()));
}

// A tree cursor that is released with its scope.
class Cursor {
 public:
  explicit Cursor(TSNode node) : cursor_(ts_tree_cursor_new(node)) {}
  ~Cursor() { ts_tree_cursor_delete(&cursor_); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }
  bool first_child() { return ts_tree_cursor_goto_first_child(&cursor_); }
  bool next_sibling() { return ts_tree_cursor_goto_next_sibling(&cursor_); }
  // False at the node the cursor was made for.
  bool parent() { return ts_tree_cursor_goto_parent(&cursor_); }
  TSTreeCursor& raw() { return cursor_; }

 private:
  TSTreeCursor cursor_;
};

// Calls visit(child) for each child in order, with one cursor (indexed access to
// children costs time linear in the index).
template <typename Visit>
void for_each_child(TSNode node, Visit&& visit) {
  if (ts_node_child_count(node) == 0) return;
  Cursor cursor(node);
  if (!cursor.first_child()) return;
  do {
    visit(cursor.node());
  } while (cursor.next_sibling());
}

}  // namespace corvane
