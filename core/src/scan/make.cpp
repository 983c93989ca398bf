// Makefiles, read with the Make grammar: each recipe line (a shell of its own), each
// $(shell ...) and each `VAR != command`. Make's own syntax is undone as make would before
// the shell sees the line: the @, - and + prefixes, $$ as $, and references to variables
// the Makefile defines replaced by their values (bounded); other references and
// functions become shell variables, $(shell X) the substitution $(X).
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {
namespace {

constexpr int kMaxExpansionDepth = 8;
constexpr std::size_t kMaxExpandedBytes = 64 * 1024;
constexpr std::size_t kMaxReferences = 4096;  // expanded for one command

struct Definitions {
  std::unordered_map<std::string_view, std::string> values;
};

bool name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool variable_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return name_character(c) || c == '.' || c == '-';
  });
}

// Where the reference opened at `open` ('(' or '{') closes, nesting counted; `end` when
// it does not.
std::size_t closing(std::string_view text, std::size_t open, std::size_t end) {
  const char opener = text[open];
  const char closer = opener == '(' ? ')' : '}';
  int depth = 0;
  for (std::size_t i = open; i < end; ++i) {
    if (text[i] == opener) ++depth;
    if (text[i] == closer && --depth == 0) return i;
  }
  return end;
}

// A shell variable standing for what make fills in: ${NAME} from the reference's first
// word.
std::string placeholder(std::string_view inner) {
  std::string name;
  for (char c : inner) {
    if (!name_character(c)) break;
    name += c;
  }
  std::string variable = "${";
  variable.append(name.empty() ? std::string_view("MAKE_VALUE") : std::string_view(name));
  variable.push_back('}');
  return variable;
}

class Expander {
 public:
  explicit Expander(const Definitions& definitions) : definitions_(definitions) {}

  // A fresh budget of references for each command.
  void reset() { references_left_ = kMaxReferences; }

  // text[begin, end) as the shell receives it, each byte mapped: `at` maps everything to
  // one offset (text that is not the file's own: a variable's value).
  void expand(std::string_view text, std::size_t begin, std::size_t end, MappedText& out, int depth,
              std::optional<std::uint32_t> at = std::nullopt) {
    const auto origin = [&](std::size_t i) { return at ? *at : static_cast<std::uint32_t>(i); };
    std::size_t i = begin;
    while (i < end && out.text.size() < kMaxExpandedBytes) {
      const char c = text[i];
      const char next = i + 1 < end ? text[i + 1] : '\0';
      if (c == '$' && next == '$') {
        out.put('$', origin(i));
        i += 2;
      } else if (c == '$' && (next == '(' || next == '{')) {
        const std::size_t close = closing(text, i + 1, end);
        reference(text.substr(i + 2, close - (i + 2)), origin(i), out, depth);
        i = close + 1;
      } else if (c == '\\' && next == '\n' && !at) {
        out.put("\\\n", origin(i));
        i += 2;
        if (i < end && text[i] == '\t') ++i;  // the recipe prefix of the next line
      } else {
        out.put(c, origin(i));
        ++i;
      }
    }
  }

 private:
  void reference(std::string_view inner, std::uint32_t at, MappedText& out, int depth) {
    if (references_left_ == 0) {
      out.put(placeholder(inner), at);
      return;
    }
    --references_left_;
    if (inner.starts_with("shell ") || inner.starts_with("shell\t")) {
      out.put("$(", at);
      expand(inner, 6, inner.size(), out, depth + 1, at);
      out.put(")", at);
      return;
    }
    const auto found =
        variable_name(inner) ? definitions_.values.find(inner) : definitions_.values.end();
    if (found == definitions_.values.end() || depth >= kMaxExpansionDepth) {
      out.put(placeholder(inner), at);
      return;
    }
    expand(found->second, 0, found->second.size(), out, depth + 1, at);
  }

  const Definitions& definitions_;
  std::size_t references_left_ = kMaxReferences;
};

// Recipe lines, shell functions and shell assignments, and the variables defined, in one
// iterative walk over the tree.
struct MakeNodes {
  Definitions definitions;
  std::vector<TSNode> recipe_lines;
  std::vector<TSNode> shell_commands;  // of $(shell ...) and !=
};

void define(TSNode node, std::string_view file, Definitions& definitions) {
  const TSNode name = field(node, "name");
  const TSNode value = field(node, "value");
  if (ts_node_is_null(name)) return;
  const std::string_view key = node_text(name, file);
  const std::string_view text =
      ts_node_is_null(value) ? std::string_view() : node_text(value, file);
  const TSNode op = field(node, "operator");
  if (!ts_node_is_null(op) && node_text(op, file) == "+=" && definitions.values.count(key) != 0) {
    std::string& joined = definitions.values[key];
    joined.push_back(' ');
    joined.append(text);
  } else if (!ts_node_is_null(op) && node_text(op, file) == "?=" &&
             definitions.values.count(key) != 0) {
    return;
  } else {
    definitions.values[key] = std::string(text);
  }
}

MakeNodes read_nodes(TSNode root, std::string_view file) {
  MakeNodes nodes;
  Cursor cursor(root);
  for (;;) {
    const TSNode node = cursor.node();
    const std::string_view kind = kind_of(node);
    if (kind == "variable_assignment" || kind == "define_directive") {
      define(node, file, nodes.definitions);
    } else if (kind == "recipe_line") {
      nodes.recipe_lines.push_back(node);
    } else if (kind == "shell_command") {
      nodes.shell_commands.push_back(node);
    }
    if (cursor.first_child()) continue;
    while (!cursor.next_sibling()) {
      if (!cursor.parent()) return nodes;
    }
  }
}

// "recipe of all" from the rule a recipe line belongs to.
std::string recipe_name(TSNode line, std::string_view file) {
  for (TSNode node = ts_node_parent(line); !ts_node_is_null(node); node = ts_node_parent(node)) {
    if (kind_of(node) != "rule") continue;
    for (std::size_t i = 0; i < ts_node_child_count(node); ++i) {
      const TSNode child = ts_node_child(node, static_cast<std::uint32_t>(i));
      if (kind_of(child) == "targets") return "recipe of " + std::string(node_text(child, file));
    }
    break;
  }
  return "recipe";
}

}  // namespace

void extract_makefile(std::string_view file, Collector& out) {
  const TreePtr tree = parse_file(Grammar::Make, file, out);
  if (!tree) return;
  const MakeNodes nodes = read_nodes(ts_tree_root_node(tree.get()), file);
  Expander expander(nodes.definitions);
  for (TSNode line : nodes.recipe_lines) {
    std::size_t begin = ts_node_start_byte(line);
    const std::size_t end = std::min<std::size_t>(ts_node_end_byte(line), file.size());
    while (begin < end && std::string_view("@-+ \t").find(file[begin]) != std::string_view::npos) {
      ++begin;
    }
    MappedText text;
    expander.reset();
    expander.expand(file, begin, end, text, 0);
    add_shell_script(text, ScanSource::Makefile, recipe_name(line, file),
                     static_cast<std::uint32_t>(begin), out);
  }
  for (TSNode command : nodes.shell_commands) {
    MappedText text;
    expander.reset();
    expander.expand(file, ts_node_start_byte(command), ts_node_end_byte(command), text, 0);
    add_shell_script(text, ScanSource::Makefile, "$(shell ...)", ts_node_start_byte(command), out);
  }
}

}  // namespace corvane::scanning
