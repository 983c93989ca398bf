// The walk over a bash syntax tree and the extractors that turn nodes into segments.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/parsed.h"

namespace corvane {

// Half-open byte range [begin, end) of a command line.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The command line a tree was parsed from, and the text of its nodes. The
// ranges of bytes that belong to no well-formed UTF-8 character are found once
// (empty for valid text), so every node text is checked in logarithmic time.
class SourceText {
 public:
  // `invalid`: ascending, disjoint, non-adjacent ranges of ill-formed bytes.
  SourceText(std::string_view command, std::vector<ByteRange> invalid);
  static SourceText scan(std::string_view command);

  // The slice the node covers; empty when that slice is not valid UTF-8.
  std::string_view text(TSNode node) const;

 private:
  bool is_char_boundary(std::size_t offset) const;
  bool is_ill_formed(std::size_t offset) const;
  bool touches_ill_formed(std::size_t begin, std::size_t end) const;

  std::string_view command_;
  std::vector<ByteRange> invalid_;
};

// Collects the ill-formed bytes of a text, in ascending order, into merged ranges.
class IllFormedBytes {
 public:
  void add(std::size_t offset);
  std::vector<ByteRange> take() { return std::move(ranges_); }

 private:
  std::vector<ByteRange> ranges_;
};

void walk_program(TSNode node, const SourceText& command, std::vector<CommandSegment>& segments,
                  std::vector<SegmentOperator>& operators);

CommandSegment extract_command(TSNode node, const SourceText& command);
CommandSegment extract_redirected_statement(TSNode node, const SourceText& command);
CommandSegment extract_any_command(TSNode node, const SourceText& command);
std::optional<Redirection> extract_redirection(TSNode node, const SourceText& command);
std::optional<Assignment> extract_assignment(TSNode node, const SourceText& command);
ExpansionKind detect_expansion_from_children(TSNode node);

}  // namespace corvane
