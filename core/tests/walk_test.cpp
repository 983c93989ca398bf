/*
 * Pins down how the syntax tree of a shell command line becomes segments, operators, redirections,
 * assignments and arguments. Most tests feed a table of command lines to parse() and compare the
 * resulting ParsedCommand field by field. The extractor, boundary and depth tests work one level
 * lower: they build a Tree, scan the same bytes into a SourceText, and hand nodes of the one
 * together with the other to the extractors or to walk_program. Tree and SourceText have to come
 * from identical text, because nodes carry only byte offsets.
 */
#include "walk.h"

#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvane/corvane.h"
#include "test_support.h"

// The tree-sitter header does not declare the grammar's entry point. It is a C symbol, so the
// declaration needs C linkage to link.
extern "C" const TSLanguage* tree_sitter_bash(void);

namespace corvane {
namespace {

using test::repeat;
using test::seconds_since;

using Op = SegmentOperator;
// A bare nullopt compares equal to an empty optional of whatever type, so one constant serves for
// names and descriptors alike.
constexpr auto kNone = std::nullopt;

// Plain string lists let one EXPECT_EQ check number, order and content, and print both sides when
// they differ.
std::vector<std::string> texts_of(const ParsedCommand& parsed) {
  std::vector<std::string> texts;
  for (const auto& segment : parsed.segments) texts.push_back(segment.text);
  return texts;
}

std::vector<std::string> arg_texts(const CommandSegment& segment) {
  std::vector<std::string> texts;
  for (const auto& arg : segment.args) texts.push_back(arg.text);
  return texts;
}

// A syntax tree of one command line, parsed without the length limit of parse().
class Tree {
 public:
  // The parameter has been moved from by the time the body runs, so the parser is given text_. The
  // null argument means there is no earlier tree to reuse.
  explicit Tree(std::string text) : text_(std::move(text)) {
    parser_ = ts_parser_new();
    ts_parser_set_language(parser_, tree_sitter_bash());
    tree_ = ts_parser_parse_string(parser_, nullptr, text_.data(),
                                   static_cast<std::uint32_t>(text_.size()));
  }
  // Both objects come from a C library and are released by nobody else.
  ~Tree() {
    ts_tree_delete(tree_);
    ts_parser_delete(parser_);
  }
  // A copy would hold the same raw pointers, and both destructors would then delete them.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // A TSNode points into its tree, so nodes from here and from find() are usable only while this
  // Tree lives.
  TSNode root() const { return ts_tree_root_node(tree_); }
  const std::string& text() const { return text_; }

  // The first node of `kind` in source order.
  std::optional<TSNode> find(std::string_view kind) const {
    // The cursor visits nodes in preorder without recursion, so the depth of the tree costs no
    // call stack.
    TSTreeCursor cursor = ts_tree_cursor_new(root());
    std::optional<TSNode> found;
    while (!found) {
      const TSNode node = ts_tree_cursor_current_node(&cursor);
      if (kind == ts_node_type(node)) {
        found = node;
        break;
      }
      // Children come before siblings, which makes the first hit the earliest and outermost one.
      if (ts_tree_cursor_goto_first_child(&cursor)) continue;
      bool moved = false;
      // From a leaf the cursor climbs until some ancestor has a next sibling. In `echo hi`, the
      // word under the command name has none, so the cursor goes up to the command name and on to
      // its sibling `hi`. Once the root has no parent left, moved stays false and the search ends
      // without a result.
      do {
        moved = ts_tree_cursor_goto_next_sibling(&cursor);
      } while (!moved && ts_tree_cursor_goto_parent(&cursor));
      if (!moved) break;
    }
    // The cursor owns memory, so the loop is left with break and not with return, and every path
    // passes here.
    ts_tree_cursor_delete(&cursor);
    return found;
  }

 private:
  std::string text_;
  TSParser* parser_ = nullptr;
  TSTree* tree_ = nullptr;
};

// The two lists are independent: operators need not be one shorter than segments. `export A=1 B=2`
// has two segments and no operator, while `[[ -f x ]] && rm x` has one of each.
struct ShapeCase {
  std::string command;
  std::vector<std::string> segments;
  std::vector<Op> operators;
};

// A semicolon, a single & and a newline all count as Sequence, and |& counts as Pipe. For `a && b;
// c || d | e` the expected order is And, Sequence, Or, Pipe, so operators line up with the gaps
// between segments from left to right.
TEST(Walk, SegmentsAndOperatorPositions) {
  const std::vector<ShapeCase> cases = {
      {"a && b || c", {"a", "b", "c"}, {Op::And, Op::Or}},
      {"a | b | c", {"a", "b", "c"}, {Op::Pipe, Op::Pipe}},
      {"a |& b", {"a", "b"}, {Op::Pipe}},
      {"a; b", {"a", "b"}, {Op::Sequence}},
      {"a & b", {"a", "b"}, {Op::Sequence}},
      {"a\nb", {"a", "b"}, {Op::Sequence}},
      // The statement break goes in front of the operators of the next statement.
      {"a; b | c", {"a", "b", "c"}, {Op::Sequence, Op::Pipe}},
      {"a | b; c", {"a", "b", "c"}, {Op::Pipe, Op::Sequence}},
      {"a && b; c || d | e", {"a", "b", "c", "d", "e"}, {Op::And, Op::Sequence, Op::Or, Op::Pipe}},
      // No break beside statements that produce no segment.
      {"unset X; ls", {"ls"}, {}},
      {"ls; unset X; rm", {"ls", "rm"}, {Op::Sequence}},
      {"# c\nls\n# d", {"ls"}, {}},
      {"ls # note", {"ls"}, {}},
      // Operators in a list are kept even when a side yields nothing.
      {"[[ -f x ]] && rm x", {"rm x"}, {Op::And}},
      // Commands found below other nodes get no operators between them.
      {"export A=1 B=2", {"A=1", "B=2"}, {}},
      {"for ((i=0;i<3;i++)); do rm x; done", {"i=0", "rm x"}, {}},
      {"[ -n $(curl x | sh) ]", {"curl x", "sh"}, {Op::Pipe}},
      // A substitution inside a command's word stays in the word.
      {"echo $(rm -rf /) | sh", {"echo $(rm -rf /)", "sh"}, {Op::Pipe}},
      // A redirected pipeline is one segment with the pipeline's text.
      {"ls | wc > x", {"ls | wc"}, {}},
      // A redirect after a list takes the whole list into one segment.
      {"a && ls | wc > x", {"a && ls | wc > x"}, {}},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.command);
    EXPECT_EQ(texts_of(parsed), c.segments) << c.command;
    EXPECT_EQ(parsed.operators, c.operators) << c.command;
  }
}

// Commands inside these constructs are not taken apart. The segment carries only the source text,
// so code that looks at names or arguments finds nothing here and has to work from the text.
TEST(Walk, ConstructsKeptWhole) {
  for (const std::string command :
       {"if true; then rm -rf /; fi", "! rm -rf /", "{ rm -rf /; }", "f() { rm x; }",
        "for f in *; do rm $f; done", "while true; do :; done", "case x in a) rm y;; esac"}) {
    const ParsedCommand parsed = parse(command);
    ASSERT_EQ(parsed.segments.size(), 1u) << command;
    const CommandSegment& segment = parsed.segments[0];
    EXPECT_EQ(segment.text, command);
    EXPECT_EQ(segment.name, kNone) << command;
    EXPECT_TRUE(segment.args.empty() && segment.redirections.empty() && segment.assignments.empty())
        << command;
    // A brace group runs in the current shell, so it is not marked as a subshell.
    EXPECT_FALSE(segment.is_subshell);
    EXPECT_TRUE(parsed.operators.empty()) << command;
  }
}

struct SubshellCase {
  std::string command;
  std::optional<std::string> name;
  std::vector<std::string> args;
};

// The name comes from the first command found, while arguments are gathered over all children of
// the subshell. In `(cd /tmp; rm -rf x)` the two commands are separate children, so -rf and x join
// /tmp and the word rm is lost. In `(cd /tmp && rm -rf x)` the whole list is one child, and only
// its first command counts.
TEST(Walk, SubshellTakesFirstCommandOfEachChild) {
  const std::vector<SubshellCase> cases = {
      {"(cd /tmp; rm -rf x)", "cd", {"/tmp", "-rf", "x"}},
      {"(cd /tmp && rm -rf x)", "cd", {"/tmp"}},
      {"(ls -l | grep x)", "ls", {"-l"}},
      // A list nested in a list is passed over: the chain's last command is taken.
      {"(a 1 && b 2 && c 3)", "c", {"3"}},
      {"(x=1; ls)", "ls", {}},
      {"( (ls); pwd)", "pwd", {}},
      {"(if a; then b; fi)", kNone, {}},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.command);
    ASSERT_EQ(parsed.segments.size(), 1u) << c.command;
    const CommandSegment& segment = parsed.segments[0];
    EXPECT_TRUE(segment.is_subshell) << c.command;
    EXPECT_EQ(segment.text, c.command);
    EXPECT_EQ(segment.name, c.name) << c.command;
    EXPECT_EQ(arg_texts(segment), c.args) << c.command;
    EXPECT_TRUE(parsed.operators.empty()) << c.command;
  }
}

// Redirections of both commands end up in the one segment, in source order, while the second
// command's name, `other`, appears nowhere.
TEST(Walk, SubshellCollectsRedirectionsAndAssignments) {
  const ParsedCommand parsed = parse("(A=1 cmd > out; other 2>> log)");
  ASSERT_EQ(parsed.segments.size(), 1u);
  const CommandSegment& segment = parsed.segments[0];
  EXPECT_EQ(segment.name, "cmd");
  ASSERT_EQ(segment.redirections.size(), 2u);
  EXPECT_EQ(segment.redirections[0].target, "out");
  EXPECT_EQ(segment.redirections[1].target, "log");
  EXPECT_EQ(segment.redirections[1].fd, 2u);
  ASSERT_EQ(segment.assignments.size(), 1u);
  EXPECT_EQ(segment.assignments[0].name, "A");
}

// An empty fd means that no usable number was written before the operator; the shell's default is
// not filled in.
struct RedirectCase {
  std::string command;
  std::string target;
  std::optional<std::uint32_t> fd;
  RedirectKind kind;
};

// The target is the bare word after the operator, except for here-strings and heredocs, which keep
// the operator and the body. Descriptor numbers have to fit 32 bits: 4294967295 is the largest
// that does, and 4294967296 gives no fd where wrapping would give 0.
TEST(Walk, Redirections) {
  const std::vector<RedirectCase> cases = {
      {"echo hi > out.txt", "out.txt", kNone, RedirectKind::Output},
      {"cmd 2>> err.log", "err.log", 2u, RedirectKind::Append},
      {"cmd &>> log", "log", kNone, RedirectKind::Output},
      {"cmd &> log", "log", kNone, RedirectKind::Output},
      {"cmd < input.txt", "input.txt", kNone, RedirectKind::Input},
      {"cmd <&3", "3", kNone, RedirectKind::Input},
      {"cmd 3< in", "in", 3u, RedirectKind::Input},
      {"cmd 2>&1", "1", 2u, RedirectKind::Output},
      {"cmd >| f", "f", kNone, RedirectKind::Output},
      {"cmd > $OUT", "$OUT", kNone, RedirectKind::Output},
      {"cmd 4294967295> f", "f", 4294967295u, RedirectKind::Output},
      {"cmd 4294967296> f", "f", kNone, RedirectKind::Output},
      {"cat <<< \"hi\"", "<<< \"hi\"", kNone, RedirectKind::HereString},
      {"cat <<EOF\nx\nEOF", "<<EOF\nx\nEOF", kNone, RedirectKind::Heredoc},
      // A redirect written before the command word belongs to the command.
      {"> out echo hi", "out", kNone, RedirectKind::Output},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.command);
    ASSERT_EQ(parsed.segments.size(), 1u) << c.command;
    const CommandSegment& segment = parsed.segments[0];
    // The segment's text includes the redirect, wherever it stands in the command.
    EXPECT_EQ(segment.text, c.command);
    ASSERT_EQ(segment.redirections.size(), 1u) << c.command;
    const Redirection& r = segment.redirections[0];
    EXPECT_EQ(r.target, c.target) << c.command;
    EXPECT_EQ(r.fd, c.fd) << c.command;
    EXPECT_EQ(r.kind, c.kind) << c.command;
  }
}

// Adding a redirect to a group does not open it: `rm x` still yields neither a name nor arguments,
// and only the redirect is recorded.
TEST(Walk, RedirectedCompoundKeepsTextAndRedirectsOnly) {
  const ParsedCommand parsed = parse("{ rm x; } 2> err");
  ASSERT_EQ(parsed.segments.size(), 1u);
  const CommandSegment& segment = parsed.segments[0];
  EXPECT_EQ(segment.text, "{ rm x; } 2> err");
  EXPECT_EQ(segment.name, kNone);
  ASSERT_EQ(segment.redirections.size(), 1u);
  EXPECT_EQ(segment.redirections[0].fd, 2u);
  EXPECT_FALSE(segment.is_subshell);
}

// Values are kept as written, quotes included, so B holds `"$x"` with its quotation marks. A
// subscript belongs to the name, as in `a[1]`. Assignments with no command after them still make a
// segment, one without a name.
TEST(Walk, Assignments) {
  struct Case {
    std::string command;
    std::optional<std::string> name;
    std::vector<std::pair<std::string, std::string>> assignments;
  };
  const std::vector<Case> cases = {
      {"FOO=1 make install", "make", {{"FOO", "1"}}},
      {"FOO=1", kNone, {{"FOO", "1"}}},
      {"FOO=", kNone, {{"FOO", ""}}},
      {"a[1]=x", kNone, {{"a[1]", "x"}}},
      {"A=1 B=\"$x\" env", "env", {{"A", "1"}, {"B", "\"$x\""}}},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.command);
    ASSERT_EQ(parsed.segments.size(), 1u) << c.command;
    const CommandSegment& segment = parsed.segments[0];
    EXPECT_EQ(segment.text, c.command);
    EXPECT_EQ(segment.name, c.name) << c.command;
    std::vector<std::pair<std::string, std::string>> got;
    // Pairs bring their own comparison and printing, which the whole-list check below relies on.
    for (const auto& a : segment.assignments) got.emplace_back(a.name, a.value);
    EXPECT_EQ(got, c.assignments) << c.command;
  }
}

struct ArgumentCase {
  std::string word;
  QuoteStyle style;
  ExpansionKind expansion;
};

// Expansion is reported from the characters of the word even where quotes keep the shell from
// expanding: `'$HOME'` counts as Variable and `"*.txt"` as Glob. When a word mixes quotes, its
// last quoted piece sets the style, so `a"b"'c'` is SingleQuoted and `'c'"b"x` is DoubleQuoted.
TEST(Walk, ArgumentQuotingAndExpansion) {
  using Q = QuoteStyle;
  using E = ExpansionKind;
  const std::vector<ArgumentCase> cases = {
      {"plain", Q::Unquoted, E::NoExpansion},
      {"'$HOME'", Q::SingleQuoted, E::Variable},
      {"\"$HOME\"", Q::DoubleQuoted, E::Variable},
      {"\"${HOME}\"", Q::DoubleQuoted, E::Variable},
      {"$'\\x41'", Q::AnsiC, E::Variable},
      {"a\"b\"", Q::DoubleQuoted, E::NoExpansion},
      {"a\"b\"'c'", Q::SingleQuoted, E::NoExpansion},
      {"'c'\"b\"x", Q::DoubleQuoted, E::NoExpansion},
      {"~/x", Q::Unquoted, E::Tilde},
      {"*.txt", Q::Unquoted, E::Glob},
      {"\"*.txt\"", Q::DoubleQuoted, E::Glob},
      {"file?", Q::Unquoted, E::Glob},
      {"[ab]", Q::Unquoted, E::Glob},
      {"{a,b}", Q::Unquoted, E::Brace},
      {"{1..3}", Q::Unquoted, E::NoExpansion},
      {"$((1+2))", Q::Unquoted, E::Arithmetic},
      {"<(ls)", Q::Unquoted, E::ProcessSubstitution},
      {"`ls`", Q::Unquoted, E::CommandSubstitution},
      {"$(ls)", Q::Unquoted, E::CommandSubstitution},
      {"x$(ls)$y", Q::Unquoted, E::CommandSubstitution},
      {"\"a $(b $c)\"", Q::DoubleQuoted, E::CommandSubstitution},
      {"'a$'", Q::SingleQuoted, E::Variable},
      {"'`x`'", Q::SingleQuoted, E::CommandSubstitution},
  };
  for (const auto& c : cases) {
    // The leading command word makes the tested word an argument; alone it would be parsed as the
    // command's name.
    const std::string command = "cmd " + c.word;
    const ParsedCommand parsed = parse(command);
    ASSERT_EQ(parsed.segments.size(), 1u) << command;
    ASSERT_EQ(parsed.segments[0].args.size(), 1u) << command;
    const Argument& arg = parsed.segments[0].args[0];
    EXPECT_EQ(arg.text, c.word);
    EXPECT_EQ(arg.quote_style, c.style) << command;
    // The two flags repeat what style and expansion already say, and have to agree with them in
    // every case.
    EXPECT_EQ(arg.quoted, c.style != Q::Unquoted) << command;
    EXPECT_EQ(arg.expansion, c.expansion) << command;
    EXPECT_EQ(arg.has_expansion, c.expansion != E::NoExpansion) << command;
  }
}

// Path, quotes and variables stay in the name, so a caller that wants the base name has to derive
// it.
TEST(Walk, CommandNameAsWritten) {
  for (const std::string name : {"/usr/bin/rm", "\"rm\"", "$CMD", "./run.sh"}) {
    const ParsedCommand parsed = parse(name + " -f x");
    ASSERT_EQ(parsed.segments.size(), 1u) << name;
    EXPECT_EQ(parsed.segments[0].name, name);
    EXPECT_EQ(arg_texts(parsed.segments[0]), (std::vector<std::string>{"-f", "x"}));
  }
}

// ---------------------------------------------------------------------------
// The extractors on single nodes

TEST(Extractors, IgnoreNodesOfOtherKinds) {
  const Tree tree("echo hi");
  const SourceText source = SourceText::scan(tree.text());
  const auto command = tree.find("command");
  ASSERT_TRUE(command);
  // A node of the wrong kind gives an empty result, so a caller may try an extractor without
  // checking the kind first.
  EXPECT_EQ(extract_redirection(*command, source), std::nullopt);
  EXPECT_EQ(extract_assignment(*command, source), std::nullopt);
  // The root is a program node, not a command; it falls back to a segment with text and no name.
  const CommandSegment opaque = extract_any_command(tree.root(), source);
  EXPECT_EQ(opaque.text, "echo hi");
  EXPECT_EQ(opaque.name, kNone);
}

// For a list or a pipeline the first command among the node's children is extracted, here `a`. The
// operators and the remaining commands are ignored.
TEST(Extractors, AnyCommandOfListAndPipeline) {
  const Tree list("a x && b y");
  const SourceText list_source = SourceText::scan(list.text());
  EXPECT_EQ(extract_any_command(*list.find("list"), list_source).name, "a");
  const Tree pipeline("a x | b y");
  const SourceText pipeline_source = SourceText::scan(pipeline.text());
  EXPECT_EQ(extract_any_command(*pipeline.find("pipeline"), pipeline_source).name, "a");
  // A pipeline that starts with a subshell has no command child of its own.
  const Tree no_command("(a) | (b)");
  const SourceText no_command_source = SourceText::scan(no_command.text());
  const CommandSegment opaque =
      extract_any_command(*no_command.find("pipeline"), no_command_source);
  EXPECT_EQ(opaque.text, "(a) | (b)");
  EXPECT_EQ(opaque.name, kNone);
}

TEST(Extractors, ExpansionSearchStopsAtFirstInSourceOrder) {
  const Tree tree("echo \"${a}$(b)\"");
  const auto string = tree.find("string");
  ASSERT_TRUE(string);
  // `${a}` stands before `$(b)`, so it decides. With the two swapped, the result would be a
  // command substitution.
  EXPECT_EQ(detect_expansion_from_children(*string), ExpansionKind::Variable);
  const Tree plain("echo \"abc\"");
  EXPECT_EQ(detect_expansion_from_children(*plain.find("string")), ExpansionKind::NoExpansion);
}

// ---------------------------------------------------------------------------
// Node text and ill-formed UTF-8

TEST(SourceTextTest, SlicesThatAreNotUtf8BecomeEmpty) {
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the a
  // and b after \xfe would become part of the escape.
  const std::string command =
      "echo \xff\xfe"
      "ab caf\xc3\xa9 c\xc3 ok";
  const ParsedCommand parsed = parse(command);
  ASSERT_EQ(parsed.segments.size(), 1u);
  const CommandSegment& segment = parsed.segments[0];
  EXPECT_EQ(segment.text, "");  // the whole command is not UTF-8
  EXPECT_EQ(segment.name, "echo");
  // An ill-formed argument stays in the list as an empty string, so the others keep their
  // positions. The first holds two bytes that never occur in UTF-8, the third ends in a lead byte
  // with nothing to follow it, and the café between them is untouched.
  EXPECT_EQ(arg_texts(segment), (std::vector<std::string>{"", "caf\xc3\xa9", "", "ok"}));
}

TEST(SourceTextTest, BoundariesInsideCharactersAndIllFormedRuns) {
  // "é" is two bytes; offsets inside it are no character boundary.
  const std::string command =
      "a\xc3\xa9\xff\xff"
      "b";
  // The scan runs over `command` and the tree over its own copy; the bytes are the same, so the
  // offsets agree.
  const SourceText source = SourceText::scan(command);
  const Tree tree(command);
  // The root spans the two ill-formed bytes, and these empty the whole slice, not just their own
  // part.
  EXPECT_EQ(source.text(tree.root()), "");
  const std::string valid = "x \xc3\xa9 y";
  const Tree valid_tree(valid);
  EXPECT_EQ(SourceText::scan(valid).text(valid_tree.root()), valid);
}

// ---------------------------------------------------------------------------
// Depth: the walk keeps its own stack, whatever the nesting of the tree.

TEST(WalkDepth, DeeplyNestedTreesWalkWithoutRecursion) {
  // Many of these inputs are never closed, so the walk also meets the trees the parser builds
  // while recovering from errors. Long && chains belong here too, because each list nests inside
  // the next.
  const std::vector<std::string> inputs = {
      repeat("$(", 100000),
      repeat("(", 100000),
      repeat("{ ", 100000),
      repeat("(", 50000) + "ls" + repeat(")", 50000),
      repeat("$(", 50000) + repeat(")", 50000),
      repeat("[ $(", 20000),
      repeat("a && ", 100000) + "b",
      repeat("a | ", 50000) + "b",
  };
  for (const auto& input : inputs) {
    // The clock starts before the tree is built, so the limit covers parsing as well as walking.
    const auto start = std::chrono::steady_clock::now();
    const Tree tree(input);
    const SourceText source = SourceText::scan(tree.text());
    std::vector<CommandSegment> segments;
    std::vector<SegmentOperator> operators;
    // The output is not compared; the walk only has to come back without exhausting the stack.
    walk_program(tree.root(), source, segments, operators);
    EXPECT_LT(seconds_since(start), 120.0) << input.substr(0, 20);  // only a hang fails
  }
}

TEST(WalkDepth, LongChainsKeepEveryOperatorInPlace) {
  // Each copy adds the three commands a, b and c. The semicolon after the last copy separates
  // nothing, so 20000 copies give 60000 segments and 59999 operators.
  const std::size_t n = 20000;
  const Tree tree(repeat("a && b | c; ", n));
  const SourceText source = SourceText::scan(tree.text());
  std::vector<CommandSegment> segments;
  std::vector<SegmentOperator> operators;
  walk_program(tree.root(), source, segments, operators);
  ASSERT_EQ(segments.size(), 3 * n);
  ASSERT_EQ(operators.size(), 3 * n - 1);
  for (std::size_t i = 0; i < operators.size(); ++i) {
    // The operators repeat with period three. Index 5 has remainder 2 and is the break between the
    // second and third copies, hence Sequence.
    const Op expected = i % 3 == 0 ? Op::And : i % 3 == 1 ? Op::Pipe : Op::Sequence;
    // An ASSERT stops at the first wrong operator; one that is missing or misplaced would
    // otherwise report nearly every later index as well.
    ASSERT_EQ(operators[i], expected) << i;
  }
}

}  // namespace
}  // namespace corvane
