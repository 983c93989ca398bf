/*
 * Flattens a bash syntax tree into a list of command segments and a list of the operators between
 * them. SourceText records which bytes of the command are ill-formed UTF-8, and node text is read
 * through it, so text that would split a character or include such bytes comes back empty.
 * walk_program runs a Walker that descends through programs, lists, pipelines and kinds it has no
 * rule for, and turns each other node it meets into one segment. The extract functions fill those
 * segments and call each other for nested redirections, assignments and commands. Both output
 * lists are appended to in source order, except that a statement break is inserted afterwards.
 */
#include "walk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

#include "syntax_tree.h"
#include "text.h"
#include "unicode.h"

namespace corvane {

// ---------------------------------------------------------------------------
// Node text

SourceText::SourceText(std::string_view command, std::vector<ByteRange> invalid)
    : command_(command), invalid_(std::move(invalid)) {}

// Offsets are added in rising order, so the ranges come out sorted and disjoint, which the binary
// searches below depend on.
SourceText SourceText::scan(std::string_view command) {
  IllFormedBytes ill_formed;
  std::size_t offset = 0;
  while (offset < command.size()) {
    const Utf8Char decoded = decode_utf8(command, offset);
    // The qualified name is needed: inside this class the plain name would find the member that
    // takes an offset.
    if (corvane::is_ill_formed(decoded)) {
      ill_formed.add(offset);
      ++offset;
    } else {
      offset += decoded.length;
    }
  }
  return SourceText(command, ill_formed.take());
}

// Offsets must arrive in rising order. The end is exclusive, so bytes 3 and 4 become the single
// range {3, 5}, and a later byte 7 starts a new one.
void IllFormedBytes::add(std::size_t offset) {
  if (!ranges_.empty() && ranges_.back().end == offset) {
    ranges_.back().end = offset + 1;
  } else {
    ranges_.push_back({offset, offset + 1});
  }
}

// Finds the first range that ends after the offset; the byte is ill-formed if that range has
// already begun. With {3, 5}, offset 4 is inside, while 5 skips the range.
bool SourceText::is_ill_formed(std::size_t offset) const {
  const auto range = std::partition_point(invalid_.begin(), invalid_.end(),
                                          [&](const ByteRange& r) { return r.end <= offset; });
  return range != invalid_.end() && range->begin <= offset;
}

// Tests the half-open span from begin to end. The first range that ends after begin is the only
// candidate needed, since later ranges start even further on.
bool SourceText::touches_ill_formed(std::size_t begin, std::size_t end) const {
  const auto range = std::partition_point(invalid_.begin(), invalid_.end(),
                                          [&](const ByteRange& r) { return r.end <= begin; });
  return range != invalid_.end() && range->begin < end;
}

// An offset where a character starts or the text ends; an ill-formed byte
// counts as a character of its own.
bool SourceText::is_char_boundary(std::size_t offset) const {
  if (offset >= command_.size()) return true;
  if (!is_continuation_byte(static_cast<unsigned char>(command_[offset]))) return true;
  // A continuation byte normally lies inside a character; it starts one only when it is a stray
  // byte that the scan recorded.
  return !invalid_.empty() && is_ill_formed(offset);
}

std::string_view SourceText::text(TSNode node) const {
  const std::size_t begin = ts_node_start_byte(node);
  const std::size_t end = ts_node_end_byte(node);
  // An empty or out-of-range node gives an empty view, as does a node that fails a check below.
  // Callers therefore cannot tell an empty node from unreadable text.
  if (begin >= end || end > command_.size()) return {};
  if (!is_char_boundary(begin) || !is_char_boundary(end)) return {};
  // The boundary checks look only at the two ends; this one catches ill-formed bytes in between.
  if (!invalid_.empty() && touches_ill_formed(begin, end)) return {};
  return command_.substr(begin, end - begin);
}

namespace {

bool is_named(TSNode node) {
  return ts_node_is_named(node);
}
std::string text_of(TSNode node, const SourceText& source) {
  return std::string(source.text(node));
}

// Leaves out punctuation and operator tokens, which the grammar does not name.
template <typename Visit>
void for_each_named_child(TSNode node, Visit&& visit) {
  for_each_child(node, [&](TSNode child) {
    if (is_named(child)) visit(child);
  });
}

// The first named child for which `wanted` holds, if any.
template <typename Wanted>
std::optional<TSNode> first_named_child(TSNode node, Wanted&& wanted) {
  // Has its own cursor loop because for_each_child offers no way to stop at the first match.
  std::optional<TSNode> found;
  if (ts_node_child_count(node) == 0) return found;
  Cursor cursor(node);
  if (!cursor.first_child()) return found;
  do {
    const TSNode child = cursor.node();
    if (is_named(child) && wanted(kind_of(child))) {
      found = child;
      break;
    }
  } while (cursor.next_sibling());
  return found;
}

// Moves the elements over; `from` keeps its size but its elements are left moved-from.
template <typename T>
void append(std::vector<T>& to, std::vector<T>&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// These are the same three kinds that extract_redirection accepts, so a child that passes here
// gets a redirection back.
bool is_redirect_kind(std::string_view kind) {
  return kind == "file_redirect" || kind == "heredoc_redirect" || kind == "herestring_redirect";
}

// Only the text is filled in. Commands inside an if, a loop or a function body therefore produce
// no segments of their own during the walk.
CommandSegment opaque_segment(TSNode node, const SourceText& source) {
  CommandSegment segment;
  segment.text = text_of(node, source);
  return segment;
}

// ---------------------------------------------------------------------------
// Arguments

struct QuoteRule {
  std::string_view kind;
  QuoteStyle style;
};
// Kinds missing from this table count as unquoted.
constexpr std::array<QuoteRule, 5> kQuoteRules{{
    {"raw_string", QuoteStyle::SingleQuoted},
    {"string", QuoteStyle::DoubleQuoted},
    {"translated_string", QuoteStyle::DoubleQuoted},
    {"ansi_c_string", QuoteStyle::AnsiC},
    {"heredoc_body", QuoteStyle::Heredoc},
}};

QuoteStyle quote_style_of_kind(std::string_view kind) {
  for (const auto& rule : kQuoteRules) {
    if (rule.kind == kind) return rule.style;
  }
  return QuoteStyle::Unquoted;
}

// A concatenation takes the quoting of its last quoted part; a here-document
// body is never part of one.
QuoteStyle quote_style_of_concatenation(TSNode node) {
  QuoteStyle style = QuoteStyle::Unquoted;
  for_each_named_child(node, [&](TSNode child) {
    const QuoteStyle part = quote_style_of_kind(kind_of(child));
    // An unquoted part never resets the style: "a"b stays double-quoted, and 'a'"b" ends as
    // double-quoted.
    if (part != QuoteStyle::Unquoted && part != QuoteStyle::Heredoc) style = part;
  });
  return style;
}

QuoteStyle quote_style_of(TSNode node) {
  const std::string_view kind = kind_of(node);
  if (kind == "concatenation") return quote_style_of_concatenation(node);
  return quote_style_of_kind(kind);
}

// The expansion a word shows in its text, quoting ignored; used when the tree
// holds no expansion node.
ExpansionKind expansion_in_text(std::string_view text) {
  // The order of these tests decides the answer. "$((" has to come before "$(", which it contains,
  // or $((1+2)) would be taken for a command substitution.
  if (contains(text, "`")) return ExpansionKind::CommandSubstitution;
  if (contains(text, "$((")) return ExpansionKind::Arithmetic;
  if (contains(text, "$(")) return ExpansionKind::CommandSubstitution;
  if (contains(text, "${")) return ExpansionKind::Variable;
  // A lone "$" is literal, hence the length test.
  if (text.size() >= 2 && contains(text, "$")) return ExpansionKind::Variable;
  if (text.starts_with('~')) return ExpansionKind::Tilde;
  if (contains(text, "*") || contains(text, "?")) return ExpansionKind::Glob;
  if (contains(text, "[")) return ExpansionKind::Glob;
  // Both braces and a comma are required, so {a,b} counts while the {} of a find command does not.
  if (contains(text, "{") && contains(text, "}") && contains(text, ",")) {
    return ExpansionKind::Brace;
  }
  return ExpansionKind::NoExpansion;
}

// The tree is asked first and the text only when it shows no expansion. As the text test ignores
// quoting, a single-quoted '*.c' is reported as a glob with quoted set; read the two fields
// together to know whether the shell would expand it.
Argument make_argument(TSNode node, const SourceText& source) {
  Argument argument;
  argument.text = text_of(node, source);
  argument.quote_style = quote_style_of(node);
  argument.quoted = argument.quote_style != QuoteStyle::Unquoted;
  argument.expansion = detect_expansion_from_children(node);
  if (argument.expansion == ExpansionKind::NoExpansion) {
    argument.expansion = expansion_in_text(argument.text);
  }
  argument.has_expansion = argument.expansion != ExpansionKind::NoExpansion;
  return argument;
}

struct ExpansionRule {
  std::string_view kind;
  ExpansionKind expansion;
};
// Tilde, glob and brace have no entry here; make_argument finds those from the text.
constexpr std::array<ExpansionRule, 5> kExpansionRules{{
    {"expansion", ExpansionKind::Variable},
    {"simple_expansion", ExpansionKind::Variable},
    {"command_substitution", ExpansionKind::CommandSubstitution},
    {"arithmetic_expansion", ExpansionKind::Arithmetic},
    {"process_substitution", ExpansionKind::ProcessSubstitution},
}};

ExpansionKind expansion_of_kind(std::string_view kind) {
  for (const auto& rule : kExpansionRules) {
    if (rule.kind == kind) return rule.expansion;
  }
  return ExpansionKind::NoExpansion;
}

// ---------------------------------------------------------------------------
// Redirections

struct RedirectOperator {
  std::string_view token;
  RedirectKind kind;
};
// ">|", ">&-" and "<&-" are not here: they leave the kind as it was.
constexpr std::array<RedirectOperator, 7> kRedirectOperators{{
    {"<", RedirectKind::Input},
    {"<&", RedirectKind::Input},
    {">", RedirectKind::Output},
    {"&>", RedirectKind::Output},
    {">&", RedirectKind::Output},
    {"&>>", RedirectKind::Output},
    {">>", RedirectKind::Append},
}};

// Nothing is returned for an unlisted token, so the caller keeps the kind it has.
std::optional<RedirectKind> redirect_operator_kind(std::string_view token) {
  for (const auto& op : kRedirectOperators) {
    if (op.token == token) return op.kind;
  }
  return std::nullopt;
}

// Sorts the children by kind. In 2>&1 the descriptor gives fd 2, the token ">&" gives Output, and
// the remaining named child gives the target "1". If several named children remain, the last one
// is the target.
Redirection extract_file_redirect(TSNode node, const SourceText& source) {
  Redirection redirection;
  for_each_child(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (!is_named(child)) {
      if (const auto direction = redirect_operator_kind(kind)) redirection.kind = *direction;
    } else if (kind == "file_descriptor") {
      redirection.fd = descriptor_number(source.text(child));
    } else {
      redirection.target = text_of(child, source);
    }
  });
  return redirection;
}

// ---------------------------------------------------------------------------
// Statements that become one segment

CommandSegment subshell_segment(TSNode node, const SourceText& source) {
  // Folds the statements directly inside the parentheses into one segment. (cd a; rm b) gets the
  // name cd and the arguments a and b. Other statements, such as a nested subshell, show up only
  // in the text.
  CommandSegment segment;
  segment.text = text_of(node, source);
  segment.is_subshell = true;
  for_each_named_child(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind != "command" && kind != "list" && kind != "pipeline" &&
        kind != "redirected_statement") {
      return;
    }
    CommandSegment inner = extract_any_command(child, source);
    // The first inner command that has a name supplies it; later names are dropped although their
    // arguments are still added.
    if (!segment.name) segment.name = std::move(inner.name);
    append(segment.args, std::move(inner.args));
    append(segment.redirections, std::move(inner.redirections));
    append(segment.assignments, std::move(inner.assignments));
  });
  return segment;
}

CommandSegment assignment_segment(TSNode node, const SourceText& source) {
  CommandSegment segment;
  segment.text = text_of(node, source);
  // When no name can be read, the segment still exists and carries its text alone.
  if (auto assignment = extract_assignment(node, source)) {
    segment.assignments.push_back(std::move(*assignment));
  }
  return segment;
}

// ---------------------------------------------------------------------------
// The walk

// How the walk treats a node: it either walks the node's children in one of
// the first four ways, or makes one segment of the whole node.
enum class Visit : std::uint8_t {
  // ProgramChildren also tracks statement breaks, ListChildren and PipelineChildren also collect
  // operators, and NamedChildren only descends.
  ProgramChildren,
  ListChildren,
  PipelineChildren,
  NamedChildren,
  Command,
  RedirectedStatement,
  Subshell,
  VariableAssignment,
  Opaque,
};

struct VisitRule {
  std::string_view kind;
  Visit visit;
};
// A kind marked Opaque is never entered. Adding or removing a row changes how many segments a
// command line gives, and with that how the operators line up with them.
constexpr std::array<VisitRule, 14> kVisitRules{{
    {"program", Visit::ProgramChildren},
    {"list", Visit::ListChildren},
    {"pipeline", Visit::PipelineChildren},
    {"command", Visit::Command},
    {"redirected_statement", Visit::RedirectedStatement},
    {"subshell", Visit::Subshell},
    {"variable_assignment", Visit::VariableAssignment},
    {"if_statement", Visit::Opaque},
    {"for_statement", Visit::Opaque},
    {"case_statement", Visit::Opaque},
    {"while_statement", Visit::Opaque},
    {"negated_command", Visit::Opaque},
    {"compound_statement", Visit::Opaque},
    {"function_definition", Visit::Opaque},
}};

Visit visit_of_kind(std::string_view kind) {
  for (const auto& rule : kVisitRules) {
    if (rule.kind == kind) return rule.visit;
  }
  // Unlisted kinds are entered, so commands below an error node are still found; a leaf such as a
  // comment simply yields nothing.
  return Visit::NamedChildren;
}

struct OperatorToken {
  std::string_view token;
  SegmentOperator op;
};
constexpr std::array<OperatorToken, 4> kListOperators{{
    {"&&", SegmentOperator::And},
    {"||", SegmentOperator::Or},
    {";", SegmentOperator::Sequence},
    {"&", SegmentOperator::Background},
}};
// Both pipe forms map to the same operator, so the segments do not tell whether stderr is piped
// too.
constexpr std::array<OperatorToken, 2> kPipeOperators{{
    {"|", SegmentOperator::Pipe},
    {"|&", SegmentOperator::Pipe},
}};

// The size is a template parameter so that the list and pipe tables can share one lookup.
template <std::size_t N>
std::optional<SegmentOperator> find_operator(const std::array<OperatorToken, N>& table,
                                             std::string_view token) {
  for (const auto& entry : table) {
    if (entry.token == token) return entry.op;
  }
  return std::nullopt;
}

// The walk state of one node whose children are being walked.
struct Frame {
  Visit children;
  // Program only: whether a named child came before, and where the lists stood
  // when the current (not first) named child began.
  bool after_first = false;
  // Set by enter_child and cleared by leave_child for the same child. Frames pushed for its
  // descendants lie above this one and do not disturb it.
  bool noted = false;
  std::size_t segments_before = 0;
  std::size_t operators_before = 0;
};

// Walks depth first with one tree cursor and a stack of frames, one frame per
// node whose children are being walked, so no call nests as deep as the tree.
class Walker {
 public:
  // Keeps references to the source and to both lists, so all three must outlive the walker.
  Walker(const SourceText& source, std::vector<CommandSegment>& segments,
         std::vector<SegmentOperator>& operators)
      : source_(source), segments_(segments), operators_(operators) {}

  void run(TSNode root) {
    // A root that is itself a command or another whole statement becomes a segment right here,
    // with no cursor needed.
    const std::optional<Visit> root_children = visit(root);
    if (!root_children) return;
    Cursor cursor(root);
    if (!cursor.first_child()) return;
    frames_.push_back({*root_children});
    while (true) {
      // The frame reference is used only during this call. It must not be held past the push_back
      // below, which may move the frames to new storage.
      const std::optional<Visit> children = enter_child(frames_.back(), cursor.node());
      // Each step down pushes one frame and each step up pops one, so the top frame always
      // describes the parent of the cursor's node. A node without children is treated as done at
      // once.
      if (children && cursor.first_child()) {
        frames_.push_back({*children});
        continue;
      }
      // The child is done: move to its next sibling, or climb to the nearest
      // ancestor that has one.
      while (true) {
        // Has to run before the cursor moves on. After a climb the cursor stands on the node whose
        // children are finished, so the next turn closes that node in its own parent's frame.
        leave_child(frames_.back());
        if (cursor.next_sibling()) break;
        frames_.pop_back();
        // An empty stack means the root's children are finished, and the walk ends without another
        // climb.
        if (frames_.empty() || !cursor.parent()) return;
      }
    }
  }

 private:
  // Handles `node` as a whole, or tells how its children are to be walked.
  std::optional<Visit> visit(TSNode node) {
    const Visit how = visit_of_kind(kind_of(node));
    switch (how) {
      case Visit::ProgramChildren:
      case Visit::ListChildren:
      case Visit::PipelineChildren:
      case Visit::NamedChildren:
        return how;
      case Visit::Command:
        segments_.push_back(extract_command(node, source_));
        break;
      case Visit::RedirectedStatement:
        segments_.push_back(extract_redirected_statement(node, source_));
        break;
      case Visit::Subshell:
        segments_.push_back(subshell_segment(node, source_));
        break;
      case Visit::VariableAssignment:
        segments_.push_back(assignment_segment(node, source_));
        break;
      case Visit::Opaque:
        segments_.push_back(opaque_segment(node, source_));
        break;
    }
    // Nothing to return: the node has become a segment and its children must not be walked again.
    return std::nullopt;
  }

  std::optional<Visit> enter_child(Frame& frame, TSNode child) {
    const std::string_view kind = kind_of(child);
    switch (frame.children) {
      case Visit::ProgramChildren:
        // Separators between statements are skipped here; leave_child supplies the break instead.
        if (!is_named(child)) return std::nullopt;
        // The first named child has no statement in front of it, so no positions are noted for it.
        if (frame.after_first) {
          frame.noted = true;
          frame.segments_before = segments_.size();
          frame.operators_before = operators_.size();
        }
        frame.after_first = true;
        return visit(child);
      case Visit::ListChildren:
        // The kind of an unnamed token is its own text, which is why it can be looked up in the
        // operator table.
        if (const auto op = find_operator(kListOperators, kind)) {
          operators_.push_back(*op);
          return std::nullopt;
        }
        return visit(child);
      case Visit::PipelineChildren:
        if (const auto op = find_operator(kPipeOperators, kind)) {
          operators_.push_back(*op);
          return std::nullopt;
        }
        return is_named(child) ? visit(child) : std::nullopt;
      // Reached for NamedChildren, where tokens are passed over and no operators are collected.
      default:
        return is_named(child) ? visit(child) : std::nullopt;
    }
  }

  // A statement break lands in front of the operators of the statement after it,
  // and only between two statements that both produced segments.
  void leave_child(Frame& frame) {
    if (!frame.noted) return;
    frame.noted = false;
    // For a; b && c the second statement starts with one segment and no operators noted.
    // Afterwards there are three segments and the operator And, so Sequence is inserted at 0,
    // giving Sequence, And. A comment adds no segment and so gets no break, nor does a statement
    // that follows only comments.
    if (frame.segments_before > 0 && segments_.size() > frame.segments_before) {
      operators_.insert(operators_.begin() + static_cast<std::ptrdiff_t>(frame.operators_before),
                        SegmentOperator::Sequence);
    }
  }

  const SourceText& source_;
  std::vector<CommandSegment>& segments_;
  std::vector<SegmentOperator>& operators_;
  std::vector<Frame> frames_;
};

}  // namespace

// Adds to the lists without clearing them, and puts no operator between segments already present
// and the first new statement.
void walk_program(TSNode node, const SourceText& command, std::vector<CommandSegment>& segments,
                  std::vector<SegmentOperator>& operators) {
  Walker(command, segments, operators).run(node);
}

// In A=1 ls -l the assignment is A, the name is ls and -l is the one argument. Named children that
// are no name, redirection or assignment become arguments, in source order.
CommandSegment extract_command(TSNode node, const SourceText& command) {
  CommandSegment segment;
  segment.text = text_of(node, command);
  for_each_child(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind == "command_name") {
      // The name is the source text, so quotes and escapes in it are still there.
      segment.name = text_of(child, command);
    } else if (is_redirect_kind(kind)) {
      if (auto redirection = extract_redirection(child, command)) {
        segment.redirections.push_back(std::move(*redirection));
      }
    } else if (kind == "variable_assignment") {
      if (auto assignment = extract_assignment(child, command)) {
        segment.assignments.push_back(std::move(*assignment));
      }
    } else if (is_named(child)) {
      segment.args.push_back(make_argument(child, command));
    }
  });
  return segment;
}

CommandSegment extract_redirected_statement(TSNode node, const SourceText& command) {
  CommandSegment segment;
  segment.text = text_of(node, command);
  for_each_child(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind == "command") {
      // The inner command's own text is dropped, because the segment keeps the text of the whole
      // statement with its redirections. Redirections are appended, not assigned, so that ones
      // already collected are kept.
      CommandSegment body = extract_command(child, command);
      segment.name = std::move(body.name);
      segment.args = std::move(body.args);
      segment.assignments = std::move(body.assignments);
      append(segment.redirections, std::move(body.redirections));
    } else if (kind == "pipeline") {
      // A redirected pipeline narrows the text to the pipeline itself and leaves name and
      // arguments unset.
      segment.text = text_of(child, command);
    } else if (is_redirect_kind(kind)) {
      if (auto redirection = extract_redirection(child, command)) {
        segment.redirections.push_back(std::move(*redirection));
      }
    }
  });
  return segment;
}

CommandSegment extract_any_command(TSNode node, const SourceText& command) {
  const std::string_view kind = kind_of(node);
  if (kind == "command") return extract_command(node, command);
  if (kind == "redirected_statement") return extract_redirected_statement(node, command);
  if (kind == "list") {
    // Among the list's direct children the first match stands for the whole list, and the
    // recursion then resolves a pipeline or redirected statement.
    const auto first = first_named_child(node, [](std::string_view child) {
      return child == "command" || child == "pipeline" || child == "redirected_statement";
    });
    return first ? extract_any_command(*first, command) : opaque_segment(node, command);
  }
  if (kind == "pipeline") {
    // Only the first command is reported: cat x | sort gives cat with the argument x, and the text
    // of that command alone.
    const auto first =
        first_named_child(node, [](std::string_view child) { return child == "command"; });
    return first ? extract_command(*first, command) : opaque_segment(node, command);
  }
  return opaque_segment(node, command);
}

// For here-documents and here-strings the target is the text of the whole node, operator included,
// and no descriptor is set. A file redirection is taken apart instead.
std::optional<Redirection> extract_redirection(TSNode node, const SourceText& command) {
  const std::string_view kind = kind_of(node);
  if (kind == "heredoc_redirect") {
    return Redirection{text_of(node, command), std::nullopt, RedirectKind::Heredoc};
  }
  if (kind == "herestring_redirect") {
    return Redirection{text_of(node, command), std::nullopt, RedirectKind::HereString};
  }
  if (kind == "file_redirect") return extract_file_redirect(node, command);
  return std::nullopt;
}

std::optional<Assignment> extract_assignment(TSNode node, const SourceText& command) {
  if (kind_of(node) != "variable_assignment") return std::nullopt;
  Assignment assignment;
  for_each_named_child(node, [&](TSNode child) {
    if (kind_of(child) == "variable_name") {
      assignment.name = text_of(child, command);
    } else {
      // An assignment without a value, such as A=, has no such child, and the value keeps its
      // initial state.
      assignment.value = text_of(child, command);
    }
  });
  if (!assignment.name.empty()) return assignment;
  // No plain name (an array element such as a[1]=x): split the text at its first "=".
  const std::string_view text = command.text(node);
  const std::size_t equals = text.find('=');
  // Text that is empty, has no "=" or starts with one names nothing and gives no assignment. For
  // a[1]=x the name becomes a[1] and the value x.
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  return Assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// A depth-first search over named nodes that stops at the first expansion, with
// the cursor as its only stack.
ExpansionKind detect_expansion_from_children(TSNode node) {
  // The node itself is tested first, so an argument that is just $x is answered without a cursor.
  const ExpansionKind own = expansion_of_kind(kind_of(node));
  if (own != ExpansionKind::NoExpansion || ts_node_child_count(node) == 0) return own;
  Cursor cursor(node);
  if (!cursor.first_child()) return ExpansionKind::NoExpansion;
  while (true) {
    const TSNode current = cursor.node();
    if (is_named(current)) {
      const ExpansionKind found = expansion_of_kind(kind_of(current));
      // The outermost, leftmost expansion wins: ${a:-$(b)} is reported as a variable, and the
      // substitution inside it is not looked at.
      if (found != ExpansionKind::NoExpansion) return found;
      if (cursor.first_child()) continue;
    }
    // Climbs until some ancestor has a next sibling. The cursor cannot rise above the node it was
    // made for, so a failed climb means the whole subtree has been searched.
    while (!cursor.next_sibling()) {
      if (!cursor.parent()) return ExpansionKind::NoExpansion;
    }
  }
}

}  // namespace corvane
