// Parsing for scan, and shell text cut into statements.
#include "scan/syntax.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "parse_budget.h"

// Parses scanned text with tree-sitter grammars and cuts shell text into the statements handed to
// a Collector. parse_text runs the calling thread's parser within a budget, and its tree is null
// when that runs out, so callers test it first. parse_file builds on it and reports the first
// syntax error and the comments of a whole file. add_shell_script adds a simple line without a
// parse; other text is parsed and walked with an explicit stack, where each node is opened, added
// whole or dropped.
extern "C" const TSLanguage* tree_sitter_bash(void);
extern "C" const TSLanguage* tree_sitter_json(void);
extern "C" const TSLanguage* tree_sitter_yaml(void);
extern "C" const TSLanguage* tree_sitter_make(void);

namespace corvane::scanning {
namespace {

// A file of the default size limit (1 MiB) of ordinary text takes far fewer reports
// (a 1 MB shell script about 5,000, a 1 MB workflow about 3,000); malformed text in
// error recovery is stopped by the clock.
constexpr ParseLimits kFileLimits{200'000, 2'000'000'000LL * kSanitizerSlowdown, 64 * 1024};

// The first call on a thread creates all four parsers, whichever grammar it asks for, and they
// live as long as the thread. A TSParser must not be used by two threads at once, hence one set
// for each. The pointer returned is borrowed and must not be deleted.
TSParser* thread_parser(Grammar grammar) {
  thread_local const ParserPtr bash = new_grammar_parser(tree_sitter_bash(), "bash");
  thread_local const ParserPtr json = new_grammar_parser(tree_sitter_json(), "json");
  thread_local const ParserPtr yaml = new_grammar_parser(tree_sitter_yaml(), "yaml");
  thread_local const ParserPtr make = new_grammar_parser(tree_sitter_make(), "make");
  switch (grammar) {
    case Grammar::Bash:
      return bash.get();
    case Grammar::Json:
      return json.get();
    case Grammar::Yaml:
      return yaml.get();
    default:
      return make.get();
  }
}

// Nodes that are statements of a script.
constexpr std::array<std::string_view, 19> kStatements{"command",
                                                       "pipeline",
                                                       "list",
                                                       "redirected_statement",
                                                       "variable_assignment",
                                                       "variable_assignments",
                                                       "declaration_command",
                                                       "unset_command",
                                                       "test_command",
                                                       "negated_command",
                                                       "subshell",
                                                       "compound_statement",
                                                       "if_statement",
                                                       "while_statement",
                                                       "for_statement",
                                                       "c_style_for_statement",
                                                       "case_statement",
                                                       "function_definition",
                                                       "ERROR"};

// Nodes whose statements are taken one by one.
constexpr std::array<std::string_view, 10> kOpened{
    "compound_statement", "if_statement", "elif_clause",   "else_clause",
    "while_statement",    "do_group",     "for_statement", "c_style_for_statement",
    "case_statement",     "case_item"};

bool one_of(std::string_view kind, auto const& kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Searches the text and not the tree, so "$(" inside single quotes or the start of "$((" counts
// too. The cost is only that a loop or case stays whole.
bool substitutes(std::string_view text) {
  for (std::string_view opener : {"$(", "`", "<(", ">("}) {
    if (text.find(opener) != std::string_view::npos) return true;
  }
  return false;
}

// A loop or case whose head runs commands (`for f in $(curl ...)`) stays whole, so that
// the head is judged with it.
bool opened(TSNode node, std::string_view text) {
  const std::string_view kind = kind_of(node);
  // Not in kOpened, but always opened: push_children then takes just its body.
  if (kind == "function_definition") return true;
  if (!one_of(kind, kOpened)) return false;
  // The conditions of if and while need no such test: they are children like the body, so "if curl
  // x; then y; fi" gives "curl x" and "y" as separate statements.
  if (kind != "for_statement" && kind != "case_statement") return true;
  const TSNode body = field(node, "body");
  const std::uint32_t head_end =
      ts_node_is_null(body) ? ts_node_end_byte(node) : ts_node_start_byte(body);
  const std::uint32_t start = ts_node_start_byte(node);
  // Only the word being matched is searched. A substitution inside one of the items does not keep
  // the case whole, as the items are opened in their turn.
  if (kind == "case_statement") {
    const TSNode value = field(node, "value");
    if (ts_node_is_null(value)) return true;
    return !substitutes(node_text(value, text));
  }
  // For "for f in $(ls); do rm $f; done" the head ends where the body starts, at "do", and
  // contains "$(", so the loop is not opened and is added as one statement. Without a body, the
  // head is the whole node.
  return !substitutes(text.substr(start, std::min<std::size_t>(head_end, text.size()) - start));
}

// The children to look at next, in order: a function's body, or the statements.
void push_children(TSNode node, std::vector<TSNode>& stack) {
  // Only what this call pushes is reversed, not the siblings already waiting below. Children a, b,
  // c end up as c, b, a, so a is popped first and the statements come out in source order.
  const std::size_t mark = stack.size();
  if (kind_of(node) == "function_definition") {
    const TSNode body = field(node, "body");
    if (!ts_node_is_null(body)) stack.push_back(body);
    return;
  }
  for_each_child(node, [&](TSNode child) {
    // Unnamed nodes are keywords and punctuation such as "then" or ";".
    if (ts_node_is_named(child)) stack.push_back(child);
  });
  std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
}

}  // namespace

TreePtr parse_text(Grammar grammar, std::string_view text) {
  // The budget is made anew for each call, so one costly parse takes nothing from the next.
  ParseBudget budget(text.size(), kFileLimits);
  return parse_within(thread_parser(grammar), text, budget);
}

namespace {

// The first error or missing node that is not tolerated, if any. Iterative.
std::optional<TSNode> first_error(TSNode root, std::string_view file, Tolerated tolerated) {
  // The flag covers the whole subtree, so a tree without errors is not walked at all.
  if (!ts_node_has_error(root)) return std::nullopt;
  Cursor cursor(root);
  for (;;) {
    const TSNode node = cursor.node();
    const bool error = ts_node_is_error(node) || ts_node_is_missing(node);
    if (error && (tolerated == nullptr || !tolerated(node, file))) return node;
    // Goes down only where an error lies below. A tolerated error node is not entered, so errors
    // nested in it are not reported either.
    if (!error && ts_node_has_error(node) && cursor.first_child()) continue;
    // Climbs until some ancestor has a next sibling; failing to climb further means the root is
    // done. Nodes are thus met in document order, which makes the first hit the first error.
    while (!cursor.next_sibling()) {
      if (!cursor.parent()) return std::nullopt;
    }
  }
}

void collect_comments(TSNode root, std::string_view file, Collector& out) {
  // Saves the walk, which visits the whole tree, when nobody wants its result.
  if (!out.wants_comments()) return;
  Cursor cursor(root);
  for (;;) {
    const TSNode node = cursor.node();
    if (kind_of(node) == "comment") {
      out.comment(ts_node_start_byte(node), node_text(node, file));
    } else if (cursor.first_child()) {
      continue;
    }
    while (!cursor.next_sibling()) {
      if (!cursor.parent()) return;
    }
  }
}

// Text on one line without separators, comments or compound syntax is one statement:
// it needs no parse to be found (the guard parses it).
bool one_statement(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::string_view("\n\r;#(){}`").find(c) != std::string_view::npos) return false;
    // Looks at both neighbours, since each "&" of a pair meets this test. "make && npm test" is
    // one statement, while "sleep 5 & echo x" has a lone "&" and goes to the parser. So does
    // "2>&1", which costs a parse but loses nothing.
    const bool doubled =
        (i + 1 < text.size() && text[i + 1] == '&') || (i > 0 && text[i - 1] == '&');
    if (c == '&' && !doubled) return false;
  }
  return true;
}

bool blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

TreePtr parse_file(Grammar grammar, std::string_view file, Collector& out, Tolerated tolerated) {
  TreePtr tree = parse_text(grammar, file);
  if (!tree) {
    out.problem("too long or too malformed to parse");
    return tree;
  }
  const TSNode root = ts_tree_root_node(tree.get());
  if (const std::optional<TSNode> error = first_error(root, file, tolerated)) {
    // An error does not end the work: the comments are still collected and the caller still gets
    // the tree.
    out.syntax_error(ts_node_start_byte(*error));
  }
  collect_comments(root, file, out);
  return tree;
}

void add_shell_script(const MappedText& script, ScanSource source, std::string_view where,
                      std::uint32_t value_begin, Collector& out) {
  if (script.empty()) return;
  const std::string& text = script.text;
  if (one_statement(text)) {
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    // The offsets count in script.text, with the blanks at both ends left out: "  npm test " is
    // added as 2 to 10.
    out.add(script, from, to, source, where, value_begin);
    return;
  }
  const TreePtr tree = parse_text(Grammar::Bash, text);
  if (!tree) {
    // Added whole so that the commands of a script that could not be parsed are still judged.
    out.add(script, 0, text.size(), source, where, value_begin);
    out.problem("a script too long or too malformed to parse; judged whole");
    return;
  }
  std::vector<TSNode> stack;
  push_children(ts_tree_root_node(tree.get()), stack);
  // Stops as soon as the collector is full, even with statements still waiting.
  while (!stack.empty() && !out.full()) {
    const TSNode node = stack.back();
    stack.pop_back();
    const std::string_view kind = kind_of(node);
    const std::uint32_t begin = ts_node_start_byte(node);
    const std::uint32_t end = std::min<std::uint32_t>(ts_node_end_byte(node), text.size());
    if (kind == "comment") {
      if (out.wants_comments() && begin < end) {
        // Comments are reported by their place in the file, so the script offset goes through
        // origin. The test above keeps begin inside the text, and with it the index.
        out.comment(script.origin[begin], node_text(node, text));
      }
    } else if (opened(node, text)) {
      // Must be tried before kStatements: if, while and others are in both lists and would
      // otherwise be added whole.
      push_children(node, stack);
    } else if (one_of(kind, kStatements) || ts_node_is_error(node)) {
      // Error nodes are added too, so text the grammar could not make sense of is not lost. Other
      // nodes, such as the variable of a for loop, are dropped.
      out.add(script, begin, end, source, where, value_begin);
    }
  }
}

}  // namespace corvane::scanning
