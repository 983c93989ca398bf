/*
 * Turns the text of a Python or JavaScript program into the shell command lines it would run, and
 * says when a call that runs commands cannot be read from its literals. Control goes from
 * read_program to read_program_at, which parses the text with tree-sitter and hands the tree to a
 * Reader; the Reader walks it once in source order. On the way it collects what each name stands
 * for, resolves callees to dotted names through that map, looks them up with find_shell_out and
 * builds a command line from literal arguments. Literal code passed to an eval goes back through
 * read_program_at one level deeper. Other languages get a plain text scan in place of a tree.
 */
#include "guard/programs.h"

#include <tree_sitter/api.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "syntax_tree.h"

// Entry points of the generated grammars, declared by hand. They need C linkage, or the linker
// would look for mangled C++ names.
extern "C" const TSLanguage* tree_sitter_python(void);
extern "C" const TSLanguage* tree_sitter_javascript(void);

namespace corvane::guarding {
namespace {

// Longest program read; longer ones are not read.
constexpr std::size_t kMaxProgramBytes = 16 * 1024;
// Most command lines taken from one program, and most nodes of one literal expression.
constexpr std::size_t kMaxLines = 16;
// Counts the nodes taken off the stack in literal_text, strings and `+` nodes alike: 'a' + 'b'
// costs three. One node more than this and the expression counts as not literal.
constexpr std::size_t kMaxLiteralNodes = 1024;
// Bounds both the attributes of one dotted name and how deep calls are resolved inside the name
// being resolved.
constexpr std::size_t kMaxChain = 16;
// How deep eval("...eval(...)...") is read.
constexpr std::size_t kMaxBuiltDepth = 4;

// tree-sitter objects come from a C library and must go back through its own delete functions, so
// the unique_ptr types below carry these deleters.
struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
using ParserPtr = std::unique_ptr<TSParser, ParserDeleter>;
using TreePtr = std::unique_ptr<TSTree, TreeDeleter>;

// Returns null when the library refuses the grammar, for instance for an incompatible grammar
// version; the parser already made is freed by its owner on that path. Callers must test for null.
ParserPtr new_parser(const TSLanguage* language) {
  ParserPtr parser(ts_parser_new());
  if (!ts_parser_set_language(parser.get(), language)) return nullptr;
  return parser;
}

// One parser per thread and language, as for bash.
TSParser* thread_parser(Language language) {
  // Built on a thread's first call, both languages at once, and freed when the thread ends. The
  // pointer handed out is borrowed, so callers must not delete it or pass it to another thread.
  thread_local const ParserPtr python = new_parser(tree_sitter_python());
  thread_local const ParserPtr javascript = new_parser(tree_sitter_javascript());
  TSParser* parser = language == Language::Python ? python.get() : javascript.get();
  // Drops what an unfinished earlier parse may have left, so that the next parse starts at the
  // beginning of its own text.
  if (parser != nullptr) ts_parser_reset(parser);
  return parser;
}

// Visits the children that carry meaning: punctuation is unnamed, and comments are named nodes
// that can stand anywhere. Without the comment test, a comment before the first argument of a call
// would be counted as that argument and shift the rest.
template <typename Visit>
void for_each_named_child(TSNode node, Visit&& visit) {
  for_each_child(node, [&](TSNode child) {
    if (ts_node_is_named(child) && kind_of(child) != "comment") visit(child);
  });
}

// Returns -1 for anything but a hex digit, which decode_escapes uses to tell a real \xNN from a
// stray \x.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Backslash escapes shared by Python and JavaScript string literals.
std::string decode_escapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it stands.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      // A backslash before a line break joins the two lines, so neither character reaches the
      // value.
      case '\n':
        break;
      case 'x':
        // Both digits must be there and be hex: \x41 gives 4 * 16 + 1 = 65, the letter A. The
        // index then moves past the two digits; otherwise only the x is kept.
        if (i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
          out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
          i += 2;
        } else {
          out += next;
        }
        break;
      default:
        out += next;
    }
  }
  return out;
}

// A Python string without interpolation: its prefix says whether escapes count.
std::optional<std::string> python_string(TSNode node, std::string_view code) {
  std::optional<std::string> value = std::string();
  bool raw = false;
  for_each_named_child(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind == "string_start") {
      const std::string_view start = node_text(child, code);
      // The opening token holds prefix and quotes together, as in rb''', so an r or R anywhere in
      // it marks a raw string whose backslashes stay.
      raw = start.find_first_of("rR") != std::string_view::npos;
    } else if (kind == "string_content" && value) {
      const std::string_view content = node_text(child, code);
      *value += raw ? std::string(content) : decode_escapes(content);
    } else if (kind == "interpolation") {
      // One interpolated part makes the whole string unknown. The test of `value` above keeps
      // later pieces from being added once it is reset.
      value.reset();
    }
  });
  return value;
}

// A JavaScript string or a template without substitutions: the text between the quotes.
std::optional<std::string> javascript_string(TSNode node, std::string_view code) {
  bool substituted = false;
  for_each_named_child(node, [&](TSNode child) {
    substituted = substituted || kind_of(child) == "template_substitution";
  });
  const std::string_view text = node_text(node, code);
  // Below two bytes there is no pair of quotes to strip, and the subtraction in the next line
  // would wrap around.
  if (substituted || text.size() < 2) return std::nullopt;
  return decode_escapes(text.substr(1, text.size() - 2));
}

// Other operators share the node kind with `+`, so 'a' * 3 has to be told apart by its operator
// field.
bool is_plus(TSNode node, std::string_view code) {
  const TSNode op = field(node, "operator");
  return !ts_node_is_null(op) && node_text(op, code) == "+";
}

// The value of an expression built only of string literals and `+`, without recursion:
// the parts are taken from an explicit stack, left to right.
std::optional<std::string> literal_text(TSNode node, std::string_view code) {
  std::string value;
  // The top of the stack is the leftmost part not yet read. Each branch either appends text or
  // replaces a node by its parts, so the value grows in reading order and a very long chain of `+`
  // cannot exhaust the call stack.
  std::vector<TSNode> stack{node};
  std::size_t visited = 0;
  while (!stack.empty()) {
    if (++visited > kMaxLiteralNodes) return std::nullopt;
    const TSNode part = stack.back();
    stack.pop_back();
    const std::string_view kind = kind_of(part);
    // Both grammars call a literal "string"; only Python's begins with a string_start child, and
    // that picks the decoder.
    if (kind == "string" && ts_node_child_count(part) > 0 &&
        kind_of(ts_node_child(part, 0)) == "string_start") {
      auto text = python_string(part, code);
      if (!text) return std::nullopt;
      value += *text;
    } else if (kind == "string" || kind == "template_string") {
      auto text = javascript_string(part, code);
      if (!text) return std::nullopt;
      value += *text;
    } else if (kind == "concatenated_string" || kind == "parenthesized_expression") {
      std::vector<TSNode> children;
      for_each_named_child(part, [&](TSNode child) { children.push_back(child); });
      // Pushed in reverse, so the first child ends on top and is read first.
      stack.insert(stack.end(), children.rbegin(), children.rend());
    } else if ((kind == "binary_operator" || kind == "binary_expression") && is_plus(part, code)) {
      // The left side goes on last for the same reason: 'rm ' + '-rf' must give "rm -rf" and not
      // the two halves swapped.
      stack.push_back(field(part, "right"));
      stack.push_back(field(part, "left"));
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// All or nothing: one element that is not literal gives no list at all, since a command with a
// missing word would be a different command. An empty list is a valid result with no words,
// distinct from nothing.
std::optional<std::vector<std::string>> literal_list(TSNode node, std::string_view code) {
  const std::string_view kind = kind_of(node);
  if (kind != "list" && kind != "tuple" && kind != "array") return std::nullopt;
  std::optional<std::vector<std::string>> words = std::vector<std::string>();
  for_each_named_child(node, [&](TSNode child) {
    if (!words) return;
    auto word = literal_text(child, code);
    if (word) {
      words->push_back(std::move(*word));
    } else {
      words.reset();
    }
  });
  return words;
}

// A word as the shell must see it to receive it unchanged.
std::string shell_quoted(std::string_view word) {
  constexpr std::string_view kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./=:@%+,-";
  // An empty word fails this test on purpose and comes out as two quotes; left bare, it would
  // vanish from the line and shift the words after it.
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string_view::npos) {
    return std::string(word);
  }
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      // Single quotes allow no escape inside, so the quote is closed, an escaped quote added and
      // the quoting opened again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Quotes each word on its own, so the words "rm", "-rf", "a b" become rm -rf 'a b' and are split
// back into the same three words by a shell.
std::string joined(std::span<const std::string> words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += shell_quoted(word);
  }
  return line;
}

// Covers Python's call and JavaScript's call and `new` expressions; a `new` keeps its callee in
// another field, which function_of allows for.
bool is_call(std::string_view kind) {
  return kind == "call" || kind == "call_expression" || kind == "new_expression";
}

// JavaScript and Python share the kind import_statement, so read_import has to tell them apart by
// their fields.
bool is_import(std::string_view kind) {
  return kind == "import_statement" || kind == "import_from_statement";
}

// The module a program names: "node:fs" and "fs/promises" are fs.
std::string module_name(std::string_view name) {
  if (name.starts_with("node:")) name.remove_prefix(5);
  if (name == "fs/promises") name = "fs";
  return std::string(name);
}

// Positions in a node's children where a name is only a name, not a reference.
bool is_naming_field(std::string_view field_name) {
  return field_name == "function" || field_name == "constructor" || field_name == "object" ||
         field_name == "attribute" || field_name == "property" || field_name == "name" ||
         field_name == "alias" || field_name == "key" || field_name == "left";
}

// Declared ahead because the two call each other: a Reader that meets a literal eval reads its
// text with this function, which makes a new Reader.
ProgramLines read_program_at(Language language, std::string_view code, std::size_t depth);

// Reads one parsed program and is used once: set_depth, then run, which ends by moving the result
// out. It keeps a view of the code, and the nodes it handles point into the tree, so both must
// outlive it. Names are kept without scopes: a binding holds for all that follows it in the text
// until the name is bound again.
class Reader {
 public:
  Reader(Language language, std::string_view code) : language_(language), code_(code) {}

  ProgramLines run(TSNode root) {
    // Walks depth first with a cursor instead of recursion, so deep nesting cannot overflow the
    // stack. After a subtree it takes the next sibling, climbing as far as needed to find one;
    // failing to climb means the root is done. Source order matters, because an alias has to be
    // known before the calls that use it.
    TSTreeCursor cursor = ts_tree_cursor_new(root);
    bool more = true;
    while (more) {
      const TSNode node = ts_tree_cursor_current_node(&cursor);
      const char* field_name = ts_tree_cursor_current_field_name(&cursor);
      const bool descend = visit(node, field_name != nullptr ? field_name : "");
      if (descend && ts_tree_cursor_goto_first_child(&cursor)) continue;
      while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
        if (!ts_tree_cursor_goto_parent(&cursor)) {
          more = false;
          break;
        }
      }
    }
    ts_tree_cursor_delete(&cursor);
    return finish();
  }

 private:
  bool visit(TSNode node, std::string_view field_name) {
    const std::string_view kind = kind_of(node);
    if (is_import(kind)) {
      read_import(node);
      // The names inside an import are bindings, and walking into them would make check_reference
      // treat them as uses.
      return false;
    }
    // Must come before the walk goes down into the value: it records where the value starts, and
    // check_reference relies on that to let x = os.system pass.
    if (kind == "assignment" || kind == "variable_declarator") read_assignment(node);
    if (is_call(kind)) read_call(node);
    if ((kind == "identifier" || kind == "attribute" || kind == "member_expression") &&
        !is_naming_field(field_name)) {
      check_reference(node);
    }
    // Calls are entered too, so a call nested in the arguments of another is read in its turn.
    return true;
  }

  // Binds a name, replacing an earlier binding, so each name has at most one entry. An empty name
  // or target is ignored and leaves what was known.
  void alias(std::string name, std::string target) {
    if (name.empty() || target.empty()) return;
    for (auto& [known, to] : aliases_) {
      if (known == name) {
        to = std::move(target);
        return;
      }
    }
    aliases_.emplace_back(std::move(name), std::move(target));
  }

  // The name an attribute chain (a.b.c) starts from is imported, a namespace, or one of
  // the modules and objects a program reaches without importing them.
  bool starts_from_module(TSNode object) const {
    TSNode base = object;
    for (std::size_t depth = 0; depth <= kMaxChain; ++depth) {
      const std::string_view kind = kind_of(base);
      if (kind != "attribute" && kind != "member_expression") break;
      base = field(base, "object");
      if (ts_node_is_null(base)) return false;
    }
    // A chain that starts from a call or a subscript passes here; container_of then resolves it
    // and rejects it if no name comes out.
    if (kind_of(base) != "identifier") return true;
    const std::string_view text = node_text(base, code_);
    return is_imported(text) || is_namespace(text) || text == "process" || text == "module" ||
           text == "os" || text == "subprocess" || text == "sys" || text == "builtins";
  }

  bool is_imported(std::string_view name) const {
    return std::any_of(aliases_.begin(), aliases_.end(),
                       [&](const auto& entry) { return entry.first == name; });
  }

  // A name without a binding stands for itself, so a builtin such as eval resolves to "eval".
  std::string aliased(std::string_view name) const {
    for (const auto& [known, to] : aliases_) {
      if (known == name) return to;
    }
    return std::string(name);
  }

  // import a.b, import a as x, from a import b as y, from a import *; and JavaScript's
  // import x from 'm', import * as x from 'm', import { b as y } from 'm'.
  void read_import(TSNode node) {
    // Only JavaScript's import has a "source" field. Without one the node is read as Python, where
    // a missing module_name means a plain `import a` and a present one `from a import b`.
    const TSNode source = field(node, "source");
    if (!ts_node_is_null(source)) {
      read_javascript_import(node, module_name(literal_text(source, code_).value_or("")));
      return;
    }
    const TSNode from = field(node, "module_name");
    const std::string module = ts_node_is_null(from) ? "" : std::string(node_text(from, code_));
    for_each_named_child(node, [&](TSNode child) {
      const std::string_view kind = kind_of(child);
      if (kind == "wildcard_import") star_modules_.push_back(module);
      // The module of `from a import b` is itself a dotted_name child and must not be taken for an
      // imported name.
      if (ts_node_eq(child, from)) return;
      if (kind == "dotted_name") {
        const std::string_view name = node_text(child, code_);
        if (module.empty()) {
          // `import os.path` binds only os. The entry maps the name to itself, which adds nothing
          // to aliased but lets is_imported tell a module from a plain variable.
          alias(std::string(name.substr(0, name.find('.'))),
                std::string(name.substr(0, name.find('.'))));
        } else {
          // `from os import system` maps system to os.system, so a bare system(...) later resolves
          // to the full name.
          alias(std::string(name), module + "." + std::string(name));
        }
      } else if (kind == "aliased_import") {
        const std::string name(node_text(field(child, "name"), code_));
        alias(std::string(node_text(field(child, "alias"), code_)),
              module.empty() ? name : module + "." + name);
      }
    });
  }

  void read_javascript_import(TSNode node, const std::string& module) {
    if (module.empty()) return;
    std::vector<TSNode> stack{node};
    while (!stack.empty()) {
      const TSNode part = stack.back();
      stack.pop_back();
      const std::string_view kind = kind_of(part);
      if (kind == "import_specifier") {
        const std::string name(node_text(field(part, "name"), code_));
        const TSNode as = field(part, "alias");
        alias(ts_node_is_null(as) ? name : std::string(node_text(as, code_)), module + "." + name);
      } else if (kind == "identifier") {
        // A default import and `* as x` both land here and stand for the module itself, so members
        // reached through either resolve alike.
        alias(std::string(node_text(part, code_)), module);
      } else if (kind == "import_clause" || kind == "named_imports" || kind == "namespace_import") {
        // Only these wrappers are opened. The import's source string is thus never taken for a
        // name.
        for_each_named_child(part, [&](TSNode child) { stack.push_back(child); });
      } else if (kind == "import_statement") {
        for_each_named_child(part, [&](TSNode child) {
          if (kind_of(child) == "import_clause") stack.push_back(child);
        });
      }
    }
  }

  // x = os.system; const cp = require('child_process'); const { exec: run } = cp.
  void read_assignment(TSNode node) {
    const bool python = kind_of(node) == "assignment";
    const TSNode target = field(node, python ? "left" : "name");
    const TSNode value = field(node, python ? "right" : "value");
    if (ts_node_is_null(target) || ts_node_is_null(value)) return;
    const std::string resolved = resolve(value);
    if (resolved.empty()) return;
    if (kind_of(target) == "identifier" || kind_of(target) == "object_pattern") {
      // The value's first byte identifies it when the walk reaches it. Targets of other kinds,
      // such as a.b = os.system, get no entry and no alias, so a command runner stored there is
      // still reported by check_reference.
      aliased_values_.push_back(ts_node_start_byte(value));
    }
    if (kind_of(target) == "identifier") {
      alias(std::string(node_text(target, code_)), resolved);
      return;
    }
    if (kind_of(target) != "object_pattern") return;
    for_each_named_child(target, [&](TSNode entry) {
      const std::string_view kind = kind_of(entry);
      if (kind == "shorthand_property_identifier_pattern") {
        const std::string name(node_text(entry, code_));
        alias(name, resolved + "." + name);
      } else if (kind == "pair_pattern") {
        // In { exec: run } the name run is an identifier that already resolves to the runner by
        // the time the walk arrives; without this entry its own declaration would be reported as a
        // stray reference.
        aliased_values_.push_back(ts_node_start_byte(field(entry, "value")));
        alias(std::string(node_text(field(entry, "value"), code_)),
              resolved + "." + std::string(node_text(field(entry, "key"), code_)));
      }
    });
  }

  // The dotted name an expression refers to ("os.system"), or empty. Chains of
  // attributes are followed without recursion.
  std::string resolve(TSNode node) {
    // Gathered from the right end inwards and added back in reverse. With cp bound to
    // child_process, cp.exec collects "exec", reaches cp and gives child_process.exec.
    std::vector<std::string_view> attributes;
    TSNode base = node;
    while (kind_of(base) == "attribute" || kind_of(base) == "member_expression" ||
           kind_of(base) == "parenthesized_expression") {
      if (attributes.size() > kMaxChain) return {};
      if (kind_of(base) == "parenthesized_expression") {
        if (ts_node_named_child_count(base) != 1) return {};
        base = ts_node_named_child(base, 0);
        continue;
      }
      const bool python = kind_of(base) == "attribute";
      attributes.push_back(node_text(field(base, python ? "attribute" : "property"), code_));
      base = field(base, "object");
      if (ts_node_is_null(base)) return {};
    }
    std::string name;
    if (kind_of(base) == "identifier") {
      name = aliased(node_text(base, code_));
    } else if (is_call(kind_of(base))) {
      // A call in base position names something only if it loads a module or is a getattr with a
      // literal name; the result of other calls stays unnamed.
      name = imported_module(base);
      if (name.empty()) name = attribute_by_name(base);
    } else if (kind_of(base) == "subscript" || kind_of(base) == "subscript_expression") {
      name = entry_by_name(base);
    }
    if (name.empty()) return {};
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
      name += '.';
      name += *it;
    }
    // The promise versions are looked up under the plain names: fs.promises.rm loses the nine
    // characters of ".promises" and becomes fs.rm.
    if (name.starts_with("fs.promises.")) name.erase(2, 9);
    return without_namespace(std::move(name));
  }

  // Used when resolving a callee leads to another callee to resolve. The counter lets
  // imported_module stop at kMaxChain nested levels.
  std::string resolve_nested(TSNode node) {
    ++resolving_;
    std::string name = resolve(node);
    --resolving_;
    return name;
  }

  // Names that hold every module or builtin: what they are indexed by is the name itself.
  static bool is_namespace(std::string_view name) {
    return name == "__builtins__" || name == "builtins" || name == "globalThis" ||
           name == "global" || name == "__builtins__.__dict__" || name == "builtins.__dict__";
  }

  // __builtins__.eval is eval, globalThis.require is require.
  static std::string without_namespace(std::string name) {
    // Longer prefixes come first and only one is removed. With "__builtins__." in front,
    // __builtins__.__dict__.eval would be cut to __dict__.eval and match nothing. A bare prefix
    // with no name after it is left alone.
    for (std::string_view space : {"__builtins__.__dict__.", "builtins.__dict__.", "__builtins__.",
                                   "builtins.", "globalThis.", "global."}) {
      if (name.starts_with(space) && name.size() > space.size()) return name.substr(space.size());
    }
    return name;
  }

  // The object part of `X[...]` or `getattr(X, ...)`: a module, or a namespace of names
  // (globals(), vars(os), os.__dict__, __builtins__) whose entries are named directly.
  std::optional<std::string> container_of(TSNode object) {
    // Three outcomes: nothing when the object is no container of interest, an empty string when
    // its entries are names in their own right, and otherwise the module the entry belongs to.
    // vars(os) gives "os", while globals() gives the empty string.
    const std::string_view kind = kind_of(object);
    if (is_call(kind)) {
      const TSNode function = field(object, "function");
      const std::string_view called = ts_node_is_null(function) ? "" : node_text(function, code_);
      if (called == "globals" || called == "locals" || called == "vars") {
        const std::vector<TSNode> args = arguments(object);
        if (args.empty()) return std::string();
        const std::string module = resolve(args[0]);
        return module.empty() ? std::nullopt : std::optional(module);
      }
    }
    // A plain variable (lines[i], node.children[k]) holds data, not a module: only what
    // starts from an imported name or a namespace is indexed by the name of what it holds.
    if (!starts_from_module(object)) return std::nullopt;
    std::string name = kind == "identifier" ? aliased(node_text(object, code_)) : resolve(object);
    // os.__dict__ holds the members of os, so the nine characters of ".__dict__" go and the entry
    // is named under os.
    if (name.ends_with(".__dict__")) name.resize(name.size() - 9);
    // __builtins__.__dict__ arrives here as a bare "__dict__", since resolve has already taken off
    // the namespace in front of it.
    if (name == "__dict__" || is_namespace(name)) return std::string();
    if (name.empty()) return std::nullopt;
    return name;
  }

  // Joins container and literal key into a dotted name. A key that is not literal leaves its trace
  // in dynamic_, which read_call turns into a reason: getattr(os, n)(...) is reported as "os by a
  // built name".
  std::string member_of(const std::string& container, TSNode key) {
    const auto member = literal_text(key, code_);
    if (!member) {
      dynamic_ = container.empty() ? "a name built at run time" : container + " by a built name";
      return {};
    }
    return container.empty() ? *member : container + "." + *member;
  }

  // getattr(os, 'sys' + 'tem') is os.system.
  std::string attribute_by_name(TSNode call) {
    const TSNode function = field(call, "function");
    if (ts_node_is_null(function) || node_text(function, code_) != "getattr") return {};
    const std::vector<TSNode> args = arguments(call);
    // Without a second argument there is no member to name. A third, the default, is not looked
    // at.
    if (args.size() < 2) return {};
    const auto container = container_of(args[0]);
    return container ? member_of(*container, args[1]) : std::string();
  }

  // os.__dict__['system'], globals()['__import__'], require('child_process')['exec'].
  std::string entry_by_name(TSNode subscript) {
    // The two grammars name the parts differently: value and subscript in Python, object and index
    // in JavaScript.
    const bool python = kind_of(subscript) == "subscript";
    const TSNode object = field(subscript, python ? "value" : "object");
    const TSNode key = field(subscript, python ? "subscript" : "index");
    if (ts_node_is_null(object) || ts_node_is_null(key)) return {};
    const auto container = container_of(object);
    return container ? member_of(*container, key) : std::string();
  }

  // __import__('os'), importlib.import_module('os'), require('fs').
  std::string imported_module(TSNode call) {
    const TSNode function = field(call, "function");
    const std::string_view name = ts_node_is_null(function) ? "" : node_text(function, code_);
    constexpr std::string_view kLoaders[] = {"__import__",
                                             "__builtins__.__import__",
                                             "builtins.__import__",
                                             "importlib.import_module",
                                             "require",
                                             "module.require",
                                             "process.mainModule.require",
                                             "global.require",
                                             "globalThis.require",
                                             "process.mainModule.constructor._load",
                                             "module.constructor._load"};
    const auto loader = [&](std::string_view n) {
      return std::find(std::begin(kLoaders), std::end(kLoaders), n) != std::end(kLoaders);
    };
    // globals()['__builtins__'].__import__ is __builtins__.__import__: resolved, within a
    // bound on how deep such calls nest.
    if (!loader(name) && (ts_node_is_null(function) || resolving_ >= kMaxChain ||
                          !loader(resolve_nested(function)))) {
      return {};
    }
    const std::vector<TSNode> args = arguments(call);
    if (args.empty()) return {};
    // A module name that is not literal comes out empty, which resolve takes as no name.
    return module_name(literal_text(args[0], code_).value_or(""));
  }

  std::vector<TSNode> arguments(TSNode call) const {
    std::vector<TSNode> args;
    const TSNode list = field(call, "arguments");
    // `new Thing` without parentheses has no argument list and counts as a call without arguments.
    if (ts_node_is_null(list)) return args;
    for_each_named_child(list, [&](TSNode child) { args.push_back(child); });
    return args;
  }

  std::string function_of(TSNode call) {
    TSNode function = field(call, "function");
    if (ts_node_is_null(function)) function = field(call, "constructor");
    if (ts_node_is_null(function)) return {};
    std::string name = resolve(function);
    // After `from os import *` a bare system(...) could be os.system. A name without a dot is
    // tried under each starred module, and the first one the table knows wins; otherwise the name
    // stays as it is.
    if (name.find('.') == std::string::npos) {
      for (const std::string& module : star_modules_) {
        if (find_shell_out(language_, module + "." + name) != nullptr) return module + "." + name;
      }
    }
    return name;
  }

  void read_call(TSNode call) {
    // Resolving an assigned value or a reference can leave a name here as well, so it is cleared
    // to make sure that what is reported belongs to this callee.
    dynamic_.clear();
    const std::string function = function_of(call);
    if (!dynamic_.empty()) return cannot_read(dynamic_);
    // Comes before the table lookup, because a function that opens a socket need not be one that
    // runs commands.
    note_network(function);
    const ShellOut* row = find_shell_out(language_, function);
    if (row == nullptr) return;
    if (row->form == ShellOutForm::RunsBuiltCode) return read_built_code(function, call);
    if (row->form == ShellOutForm::ReadsFile) return read_file_read(call);
    std::vector<TSNode> args;
    for (TSNode arg : arguments(call)) {
      const std::string_view kind = kind_of(arg);
      // Keyword arguments have no position and are left out. If the command itself was given that
      // way, command_of misses it and the call is reported as unreadable.
      if (kind == "keyword_argument") continue;
      // A splat may stand for any number of arguments, so the positions after it, and perhaps the
      // command itself, are unknown.
      if (kind == "list_splat" || kind == "dictionary_splat" || kind == "spread_element") {
        return cannot_read(function);
      }
      args.push_back(arg);
    }
    if (auto line = command_of(*row, args)) {
      // Noted even when the list is full, since finish needs it to judge the program as a whole.
      if (runs_a_shell(*line)) spawns_shell_ = true;
      if (result_.lines.size() < kMaxLines) {
        result_.lines.push_back(std::move(*line));
      } else {
        cannot_read(function);
      }
    } else {
      cannot_read(function);
    }
  }

  // Builds the line from positional arguments according to the row's form. Nothing comes back when
  // a needed part is missing or not literal, and read_call then reports the call rather than
  // guessing. The two helpers treat an index past the end like a value that is not literal.
  std::optional<std::string> command_of(const ShellOut& row, const std::vector<TSNode>& args) {
    const auto text = [&](std::size_t i) {
      return i < args.size() ? literal_text(args[i], code_) : std::nullopt;
    };
    const auto list = [&](std::size_t i) {
      return i < args.size() ? literal_list(args[i], code_) : std::nullopt;
    };
    switch (row.form) {
      case ShellOutForm::CommandLine:
        return text(0);
      case ShellOutForm::LineOrWords:
        if (auto line = text(0)) return line;
        if (auto words = list(0)) return joined(*words);
        return std::nullopt;
      case ShellOutForm::FileAndArguments: {
        auto file = text(0);
        if (!file) return std::nullopt;
        // The argument list may be left out: ("ls") and ("ls", {cwd: "/"}) both give ls. A second
        // argument of another kind has to be a literal list, or the line is unknown.
        if (args.size() < 2 || kind_of(args[1]) == "object") return file;
        auto words = list(1);
        if (!words) return std::nullopt;
        return *file + (words->empty() ? "" : " " + joined(*words));
      }
      case ShellOutForm::FileAndArgv: {
        auto file = text(0);
        auto words = list(1);
        if (!file || !words) return std::nullopt;
        // The first element is argv[0], the name the program is told it has, not an argument.
        // ("/bin/sh", ["sh", "-c", "id"]) gives /bin/sh -c id.
        if (!words->empty()) words->erase(words->begin());
        return shell_quoted(*file) + (words->empty() ? "" : " " + joined(*words));
      }
      case ShellOutForm::FileAndArgvWords: {
        auto file = text(0);
        if (!file) return std::nullopt;
        std::vector<std::string> words{*file};
        // Starts at 2 because index 1 is argv[0] again, here passed as a separate argument:
        // ("/bin/sh", "sh", "-c", "id") gives /bin/sh -c id.
        for (std::size_t i = 2; i < args.size(); ++i) {
          auto word = text(i);
          if (!word) return std::nullopt;
          words.push_back(std::move(*word));
        }
        return joined(words);
      }
      case ShellOutForm::RemoveTree:
        // Removals through a library call are written as the shell command with the same effect,
        // so they can be judged like one. Quoting keeps a * in the path literal, as the library
        // call takes it.
        if (auto path = text(0)) return "rm -rf " + shell_quoted(*path);
        return std::nullopt;
      case ShellOutForm::RemoveFile:
        if (auto path = text(0)) return "rm -f " + shell_quoted(*path);
        return std::nullopt;
      case ShellOutForm::RemoveDirectory:
        if (auto path = text(0)) return "rmdir " + shell_quoted(*path);
        return std::nullopt;
      case ShellOutForm::RemoveMaybeTree:
        if (auto path = text(0)) {
          return (recursive_option(args) ? "rm -rf " : "rm -f ") + shell_quoted(*path);
        }
        return std::nullopt;
      case ShellOutForm::RunsBuiltCode:
      case ShellOutForm::ReadsFile:
        return std::nullopt;
    }
    return std::nullopt;
  }

  // open("/home/u/.ssh/id_rsa"), fs.readFileSync(".env"): the file read as cat reads it; a
  // mode that writes (open(f, "a")) writes it as a redirection does. A path known only at
  // run time is the program's own business, as for a script.
  void read_file_read(TSNode call) {
    const std::vector<TSNode> args = arguments(call);
    if (args.empty() || kind_of(args[0]) == "keyword_argument") return;
    const auto path = literal_text(args[0], code_);
    if (!path || path->empty() || result_.lines.size() >= kMaxLines) return;
    // Only Python's second argument is an open mode; in JavaScript that place holds an encoding or
    // options.
    const auto mode = args.size() > 1 && language_ == Language::Python
                          ? literal_text(args[1], code_)
                          : std::nullopt;
    // "r+" and "wb" count as writing, "r" and "rb" as reading.
    const bool writes = mode && mode->find_first_of("wax+") != std::string::npos;
    // The colon command does nothing, so the line stands for the redirection alone. The -- keeps a
    // path that begins with a dash from being read as an option of cat.
    result_.lines.push_back((writes ? ": >> " : "cat -- ") + shell_quoted(*path));
  }

  // eval("..."), exec("..."), Function("...")(): a literal program is read as one; code
  // built at run time cannot be.
  void read_built_code(std::string_view function, TSNode call) {
    const std::vector<TSNode> args = arguments(call);
    // The code is the last argument because Function takes its parameter names first: in
    // Function("a", "return a") only the last string is a body.
    const auto code = args.empty() ? std::nullopt : literal_text(args.back(), code_);
    // The outermost program has depth 0, so programs at depths 1 to 4 are read and an eval found
    // at depth 4 is reported.
    if (!code || depth_ >= kMaxBuiltDepth) return cannot_read(function);
    // The inner program gets its own Reader and starts without the outer one's aliases and flags;
    // only its lines, its first reason and its verdict on a shell joined to a socket are carried
    // back.
    ProgramLines inner = read_program_at(language_, *code, depth_ + 1);
    for (std::string& line : inner.lines) {
      if (result_.lines.size() >= kMaxLines) return cannot_read(function);
      result_.lines.push_back(std::move(line));
    }
    if (!inner.unreadable.empty() && result_.unreadable.empty()) {
      result_.unreadable = std::move(inner.unreadable);
    }
    connects_ = connects_ || inner.connects_shell;
  }

  // A socket opened, and standard streams moved onto it or a terminal spawned on it.
  void note_network(std::string_view function) {
    // Compared with whole resolved names, so an alias or a from-import of these functions is seen
    // as well.
    constexpr std::string_view kSockets[] = {"socket.socket",        "socket.create_connection",
                                             "socket.fromfd",        "net.connect",
                                             "net.createConnection", "net.Socket",
                                             "tls.connect",          "dgram.createSocket"};
    constexpr std::string_view kStreamMoves[] = {"os.dup2",  "os.dup",    "pty.spawn", "os.execv",
                                                 "os.execl", "os.execve", "os.execlp"};
    if (std::find(std::begin(kSockets), std::end(kSockets), function) != std::end(kSockets)) {
      socket_ = true;
    }
    if (std::find(std::begin(kStreamMoves), std::end(kStreamMoves), function) !=
        std::end(kStreamMoves)) {
      streams_moved_ = true;
    }
  }

  // Looks at the first word only, without its directory: "/bin/bash -i" is a shell, "echo bash" is
  // not.
  static bool runs_a_shell(std::string_view line) {
    const std::string_view first = line.substr(0, line.find(' '));
    const std::string_view name =
        first.substr(first.rfind('/') == std::string_view::npos ? 0 : first.rfind('/') + 1);
    return name == "sh" || name == "bash" || name == "zsh" || name == "dash" || name == "ksh" ||
           name == "'/bin/sh'" || name == "cmd";
  }

  // An options object holding `recursive: true`.
  bool recursive_option(const std::vector<TSNode>& args) const {
    if (args.size() < 2 || kind_of(args[1]) != "object") return false;
    bool recursive = false;
    for_each_named_child(args[1], [&](TSNode pair) {
      if (kind_of(pair) != "pair") return;
      const std::string_view key = node_text(field(pair, "key"), code_);
      const std::string_view value = node_text(field(pair, "value"), code_);
      if ((key == "recursive" || key == "'recursive'" || key == "\"recursive\"") &&
          value != "false") {
        recursive = true;
      }
    });
    return recursive;
  }

  // A function that runs commands, named other than as the callee of a call read above
  // (handed around, called through a variable the guard does not follow).
  void check_reference(TSNode node) {
    const std::uint32_t start = ts_node_start_byte(node);
    if (std::find(aliased_values_.begin(), aliased_values_.end(), start) != aliased_values_.end()) {
      return;
    }
    const std::string name = resolve(node);
    const ShellOut* row = name.empty() ? nullptr : find_shell_out(language_, name);
    if (row == nullptr || row->form == ShellOutForm::ReadsFile) return;
    cannot_read(name);
  }

  // Keeps the first reason only; later ones would overwrite the place where reading first failed.
  void cannot_read(std::string_view function) {
    if (!result_.unreadable.empty()) return;
    result_.unreadable =
        "the program calls " + std::string(function) + " in a way the guard cannot read";
  }

 public:
  // Has to be called before run, as read_built_code compares the depth during the walk.
  void set_depth(std::size_t depth) { depth_ = depth; }

  ProgramLines finish() {
    // Decided after the whole walk, so the order of the calls does not matter. A socket alone is
    // not enough: it takes one together with moved streams or a started shell, or an inner program
    // that already has both.
    result_.connects_shell = connects_ || (socket_ && (streams_moved_ || spawns_shell_));
    // Moves the result out, so a second call would find it emptied.
    return std::move(result_);
  }

 private:
  Language language_;
  std::string_view code_;
  // Name to dotted name, such as run to child_process.exec; alias keeps the names unique.
  std::vector<std::pair<std::string, std::string>> aliases_;
  std::vector<std::string> star_modules_;
  std::vector<std::uint32_t> aliased_values_;  // where values given a name start
  ProgramLines result_;
  std::string dynamic_;  // what was called by a name the guard cannot read
  std::size_t depth_ = 0;
  std::size_t resolving_ = 0;  // calls resolved within a name being resolved
  bool socket_ = false;
  bool streams_moved_ = false;
  bool spawns_shell_ = false;
  // Set by a program read from an eval, which was judged with flags of its own.
  bool connects_ = false;
};

// Perl, Ruby and PHP have no grammar here: a socket and a way to run a shell named in the same
// program is a reverse shell.
bool names_socket_and_shell(std::string_view code) {
  constexpr std::string_view kSockets[] = {
      "socket",     "Socket",  "fsockopen", "TCPSocket", "stream_socket_client",
      "IO::Socket", "/dev/tcp"};
  constexpr std::string_view kShells[] = {"/bin/sh", "/bin/bash", "sh -i",     "bash -i", "exec",
                                          "system",  "popen",     "proc_open", "spawn",   "`"};
  const auto names = [code](std::string_view word) {
    return code.find(word) != std::string_view::npos;
  };
  return std::any_of(std::begin(kSockets), std::end(kSockets), names) &&
         std::any_of(std::begin(kShells), std::end(kShells), names);
}

// Besides letters and digits this takes the characters that tie a name to an owner or a sigil, so
// in $db->exec("...") or Foo::system("...") the last part is not taken for the runner of that
// name.
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':' || c == '.' ||
         c == '$' || c == '>';
}

// The quoted text at `at` ('...' or "..."), when nothing in it is interpolated; `end` is
// set past the closing quote.
std::optional<std::string> plain_quoted(std::string_view code, std::size_t at, std::size_t& end) {
  if (at >= code.size() || (code[at] != '\'' && code[at] != '"' && code[at] != '`')) {
    return std::nullopt;
  }
  const char quote = code[at];
  std::string text;
  for (std::size_t i = at + 1; i < code.size(); ++i) {
    if (code[i] == '\\' && i + 1 < code.size()) {
      // The escaped character is kept without its backslash, so \" does not end the text and \$ is
      // not taken for a variable.
      text += code[++i];
      continue;
    }
    if (code[i] == quote) {
      end = i + 1;
      return text;
    }
    // Perl, Ruby and PHP put variables and code into double quotes and backticks.
    if (quote != '\'' && (code[i] == '$' || code[i] == '@' ||
                          (code[i] == '#' && i + 1 < code.size() && code[i + 1] == '{'))) {
      return std::nullopt;
    }
    text += code[i];
  }
  // The closing quote never came. `end` is untouched on every failing path, so callers may use it
  // only when text is returned.
  return std::nullopt;
}

// Perl, Ruby, PHP and Lua one-liners, read without a grammar: a call of system, exec and the
// like, or backticks, with one plain string literal is the command line it runs. What else
// the program does stays unread.
std::vector<std::string> literal_command_lines(std::string_view code) {
  constexpr std::string_view kRunners[] = {
      "system",   "exec",          "shell_exec",  "passthru",      "popen",
      "qx",       "os.execute",    "io.popen",    "proc_open",     "spawn",
      "IO.popen", "Kernel.system", "Kernel.exec", "Open3.capture2"};
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < code.size() && lines.size() < kMaxLines; ++i) {
    std::size_t end = i;
    if (code[i] == '`' && (i == 0 || code[i - 1] != '\\')) {
      if (auto text = plain_quoted(code, i, end)) {
        lines.push_back(std::move(*text));
        // Goes on at the closing quote, which the loop's own step then passes, so the quoted text
        // is not searched for runners.
        i = end - 1;
      }
      continue;
    }
    // A runner must start a name: the system in "mysystem" is skipped here.
    if (i > 0 && is_name_char(code[i - 1])) continue;
    for (std::string_view runner : kRunners) {
      if (code.substr(i, runner.size()) != runner) continue;
      std::size_t at = i + runner.size();
      // The name must also end here, so exec does not match the start of execute; a longer runner
      // may still fit.
      if (at < code.size() && is_name_char(code[at])) continue;
      while (at < code.size() && (code[at] == ' ' || code[at] == '(' || code[at] == '{')) ++at;
      if (auto text = plain_quoted(code, at, end)) {
        lines.push_back(std::move(*text));
        i = end - 1;
      }
      // At most one runner is tried to the end at each position. Without a plain literal after it
      // nothing is added, and the scan moves on by one character.
      break;
    }
  }
  return lines;
}

ProgramLines read_program_at(Language language, std::string_view code, std::size_t depth) {
  ProgramLines result;
  if (language == Language::Other) {
    // The socket check covers the whole text whatever its length, while command lines are taken
    // only within the size limit.
    result.connects_shell = names_socket_and_shell(code);
    if (code.size() <= kMaxProgramBytes) result.lines = literal_command_lines(code);
    return result;
  }
  if (code.size() > kMaxProgramBytes) {
    result.unreadable = "the program is longer than the guard reads";
    return result;
  }
  // An inner program uses this same parser while the outer tree is still being walked; that works
  // because a finished tree is owned apart from its parser.
  TSParser* parser = thread_parser(language);
  if (parser == nullptr) {
    result.unreadable = "the program's grammar is not available";
    return result;
  }
  // Held until the function returns, as each node the Reader touches points into it.
  const TreePtr tree(ts_parser_parse_string(parser, nullptr, code.data(),
                                            static_cast<std::uint32_t>(code.size())));
  if (!tree) {
    result.unreadable = "the program could not be parsed";
    return result;
  }
  const TSNode root = ts_tree_root_node(tree.get());
  Reader reader(language, code);
  reader.set_depth(depth);
  result = reader.run(root);
  // tree-sitter builds a tree even for broken input, so what was found is kept and the program is
  // marked as well. A more specific reason from the walk takes precedence.
  if (ts_node_has_error(root) && result.unreadable.empty()) {
    result.unreadable = "the program does not parse";
  }
  return result;
}

}  // namespace

// Starts at depth 0; only read_built_code asks for deeper levels.
ProgramLines read_program(Language language, std::string_view code) {
  return read_program_at(language, code, 0);
}

}  // namespace corvane::guarding
