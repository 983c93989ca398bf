// The JSON files that hold commands, read with the JSON grammar (comments and trailing
// commas, as VS Code's files allow them, are accepted): package.json scripts, dev
// container lifecycle commands, VS Code tasks, and the agents' hook and MCP settings.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {
namespace {

// Reads exactly four digits and ignores what follows them. Too few, or another character among
// them, gives nullopt.
std::optional<char32_t> hex4(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  char32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = hex_digit(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

bool is_high_surrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// A \uXXXX escape (with its low half, when it is a surrogate pair): the character and
// how many bytes of the file it took.
std::pair<char32_t, std::size_t> unicode_escape(std::string_view text) {
  // The caller has already seen the backslash and the u, so substr(2) stays within the text.
  const std::optional<char32_t> first = hex4(text.substr(2));
  if (!first) return {0xFFFD, 2};
  // A low half on its own is no character and has no UTF-8 form, hence the replacement character.
  if (!is_high_surrogate(*first)) return {is_low_surrogate(*first) ? 0xFFFD : *first, 6};
  if (text.size() >= 12 && text[6] == '\\' && text[7] == 'u') {
    const std::optional<char32_t> second = hex4(text.substr(8));
    if (second && is_low_surrogate(*second)) {
      return {0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00), 12};
    }
  }
  // A high half without its partner takes only its own 6 bytes, so an escape right behind it is
  // still decoded by itself.
  return {0xFFFD, 6};
}

char simple_escape(char c) {
  switch (c) {
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return c;  // \" \\ \/ and anything the grammar let through
  }
}

// Escape sequences of a string's text (between its quotes) decoded, each decoded byte
// mapped to the escape it came from.
void decode_json_string(std::string_view file, std::uint32_t begin, std::uint32_t end,
                        MappedText& out) {
  std::uint32_t i = begin;
  while (i < end) {
    const std::uint32_t plain = i;
    while (i < end && file[i] != '\\') ++i;
    out.copy(file, plain, i);
    if (i >= end) break;
    // Cut at `end`, so that an incomplete escape cannot take in the closing quote or the text
    // behind the string.
    const std::string_view rest = file.substr(i, end - i);
    if (rest.size() >= 2 && rest[1] == 'u') {
      const auto [character, length] = unicode_escape(rest);
      std::string utf8;
      append_utf8(utf8, character);
      // One escape can give up to four bytes of UTF-8; they share the position of its backslash.
      out.put(utf8, i);
      i += static_cast<std::uint32_t>(std::min<std::size_t>(length, rest.size()));
    } else if (rest.size() >= 2) {
      out.put(simple_escape(rest[1]), i);
      i += 2;
    } else {
      // A backslash as the last byte has nothing to escape and is kept as it is.
      out.put('\\', i);
      ++i;
    }
  }
}

// VS Code's JSON files accept a comma before a closing bracket.
bool trailing_comma(TSNode error, std::string_view file) {
  // A node the parser put in as missing has no text, so the scan begins where it stands. An error
  // node with text must be exactly one comma, and the scan begins behind it.
  std::uint32_t at = ts_node_start_byte(error);
  if (!ts_node_is_missing(error)) {
    if (node_text(error, file) != ",") return false;
    at = ts_node_end_byte(error);
  }
  while (at < file.size() &&
         (file[at] == ' ' || file[at] == '\t' || file[at] == '\n' || file[at] == '\r')) {
    ++at;
  }
  return at < file.size() && (file[at] == '}' || file[at] == ']');
}

// The JSON value tree of a file: lookups by key and index over the syntax tree.
class JsonTree {
 public:
  JsonTree(std::string_view file, Collector& out)
      : file_(file), tree_(parse_file(Grammar::Json, file, out, trailing_comma)) {}

  // The top-level value when it is an object.
  std::optional<TSNode> root_object() const {
    // Without a tree the extractors stop just as they do for a file whose top-level value is an
    // array or a string.
    if (!tree_) return std::nullopt;
    std::optional<TSNode> found;
    // Comments can stand beside the value at the top level, so the children are searched instead
    // of taking the first.
    for_each_child(ts_tree_root_node(tree_.get()), [&](TSNode child) {
      if (!found && kind_of(child) == "object") found = child;
    });
    return found;
  }

  // The value of the last member named `key`, like JSON readers take it.
  std::optional<TSNode> member(TSNode object, std::string_view key) const {
    // The key is copied into the list because the view handed out by members may point to a
    // decoded text that is gone after the visit. A node that is not an object gives an empty list
    // and thus nullopt, which lets callers chain lookups without checking kinds first.
    const auto& fields = fields_.of(object, [&](std::vector<FieldCache::Field>& into) {
      members(object, [&](std::string_view name, TSNode value) {
        into.push_back({std::string(name), value});
      });
    });
    // Backwards, so that {"a": 1, "a": 2} gives 2.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
      if (field->key == key) return field->value;
    }
    return std::nullopt;
  }

  // Visits pairs in file order, repeated keys included, unlike member, which settles on one. The
  // name passed to `visit` holds only during that call.
  template <typename Visit>
  void members(TSNode object, Visit&& visit) const {
    if (kind_of(object) != "object") return;
    for_each_child(object, [&](TSNode pair) {
      if (kind_of(pair) != "pair") return;
      const TSNode key = field(pair, "key");
      const TSNode value = field(pair, "value");
      // A pair damaged by a syntax error can lack its key or its value.
      if (ts_node_is_null(key) || ts_node_is_null(value)) return;
      // Most keys hold no escape: compared as written, without decoding.
      const std::string_view raw = inside_quotes(key);
      if (kind_of(key) == "string" && raw.find('\\') == std::string_view::npos) {
        visit(raw, value);
      } else if (const std::optional<MappedText> name = string(key)) {
        visit(std::string_view(name->text), value);
      }
    });
  }

  template <typename Visit>
  void items(TSNode array, Visit&& visit) const {
    if (kind_of(array) != "array") return;
    std::size_t index = 0;
    for_each_child(array, [&](TSNode item) {
      if (!ts_node_is_named(item) || kind_of(item) == "comment" || ts_node_is_missing(item)) {
        return;
      }
      visit(index++, item);
    });
  }

  std::optional<MappedText> string(TSNode node) const {
    if (kind_of(node) != "string") return std::nullopt;
    MappedText text;
    const std::string_view raw = inside_quotes(node);
    // The offset comes from subtracting pointers, which works only because inside_quotes returns a
    // view of file_, even for an empty text.
    const auto begin = static_cast<std::uint32_t>(raw.data() - file_.data());
    decode_json_string(file_, begin, begin + static_cast<std::uint32_t>(raw.size()), text);
    return text;
  }

  // A string's text as written, without its quotes (the closing one when it has one).
  std::string_view inside_quotes(TSNode node) const {
    const std::uint32_t begin = ts_node_start_byte(node) + 1;
    const std::uint32_t end = ts_node_end_byte(node);
    // Nothing lies behind the opening quote, or the node reaches past the file: the empty view is
    // still cut from file_, as string needs its position.
    if (end <= begin || end > file_.size())
      return file_.substr(std::min<std::size_t>(begin, file_.size()), 0);
    // In a string with a syntax error a final quote may belong to the text, as after a backslash,
    // so it is dropped only from a node without errors.
    const bool closed = file_[end - 1] == '"' && !ts_node_has_error(node);
    return file_.substr(begin, (closed ? end - 1 : end) - begin);
  }

  // A missing key and a value that is not a string both give nullopt, so callers can compare the
  // result directly with the text they expect.
  std::optional<std::string> string_value(TSNode object, std::string_view key) const {
    const std::optional<TSNode> value = member(object, key);
    if (!value) return std::nullopt;
    std::optional<MappedText> text = string(*value);
    if (!text) return std::nullopt;
    return std::move(text->text);
  }

 private:
  std::string_view file_;
  TreePtr tree_;
  // Filled during const lookups, so even const use of one tree from two threads needs a lock.
  mutable FieldCache fields_;
};

std::uint32_t start_of(TSNode node) {
  return ts_node_start_byte(node);
}

// A string value run through a shell.
void add_script(const JsonTree& json, TSNode value, ScanSource source, const std::string& where,
                Collector& out) {
  // A value of another kind, such as a number or null, is passed over.
  const std::optional<MappedText> text = json.string(value);
  if (text) add_shell_script(*text, source, where, start_of(value), out);
}

// An array of strings run without a shell.
void add_words(const JsonTree& json, TSNode array, ScanSource source, const std::string& where,
               Collector& out, std::vector<MappedText> words = {}) {
  // `words` may already hold the program name, in which case the array's strings follow it.
  // Elements that are not strings are left out.
  json.items(array, [&](std::size_t, TSNode item) {
    if (std::optional<MappedText> word = json.string(item)) words.push_back(std::move(*word));
  });
  out.add_argv(words, source, where);
}

// A string (through a shell) or an array (without one).
void add_command_value(const JsonTree& json, TSNode value, ScanSource source,
                       const std::string& where, Collector& out) {
  if (kind_of(value) == "string") {
    add_script(json, value, source, where, out);
  } else if (kind_of(value) == "array") {
    add_words(json, value, source, where, out);
  }
}

// Scripts that run as part of an install without being asked for by name. extract_package_json
// marks them PackageInstall and the remaining ones PackageScript.
constexpr std::array<std::string_view, 7> kInstallScripts{
    "preinstall", "install", "postinstall", "preprepare", "prepare", "postprepare", "prepublish"};

// Looked up in this order, so commands reach the collector in it, whatever the order in the file.
constexpr std::array<std::string_view, 6> kLifecycleCommands{
    "initializeCommand", "onCreateCommand",  "updateContentCommand",
    "postCreateCommand", "postStartCommand", "postAttachCommand"};

// A command with its arguments (VS Code tasks, MCP servers): through a shell when the
// command is one string holding spaces and no arguments follow.
void add_command_and_args(const JsonTree& json, TSNode object, ScanSource source,
                          const std::string& where, bool shell, Collector& out) {
  const std::optional<TSNode> command = json.member(object, "command");
  if (!command) return;
  const std::optional<TSNode> args = json.member(object, "args");
  std::optional<MappedText> name = json.string(*command);
  if (!name) {
    // An array already holds the program and its arguments, so `args` is not used with it.
    if (kind_of(*command) == "array") add_words(json, *command, source, where, out);
    return;
  }
  // An empty `args` counts as none, which leaves the choice below to the spaces in the command.
  const bool has_args = args && kind_of(*args) == "array" && ts_node_named_child_count(*args) > 0;
  // With `shell` false, the command "node server.js" alone is read as a script. Once arguments
  // follow, the command is a program name and stays one word, spaces included.
  if (shell || (!has_args && name->text.find(' ') != std::string::npos)) {
    // The command goes in unquoted, since it may be shell text itself; only the arguments are
    // quoted, so that "a b" stays one word.
    MappedText line = std::move(*name);
    if (has_args) {
      json.items(*args, [&](std::size_t, TSNode item) {
        if (std::optional<MappedText> word = json.string(item)) {
          // The blank between words needs a position too: that of the word's first character, or
          // of the string's opening quote when the word is empty.
          line.put(' ', word->origin.empty() ? start_of(item) : word->origin.front());
          line.text += shell_quoted(word->text);
          // shell_quoted changes the length, so the added bytes have no one-to-one positions. They
          // are mapped to the start of the argument's string, which keeps `origin` as long as
          // `text`.
          line.origin.resize(line.text.size(), start_of(item));
        }
      });
    }
    add_shell_script(line, source, where, start_of(*command), out);
    return;
  }
  std::vector<MappedText> words{std::move(*name)};
  if (has_args) {
    add_words(json, *args, source, where, out, std::move(words));
  } else {
    out.add_argv(words, source, where);
  }
}

// Hook lists of Claude Code and Gemini CLI ({"matcher", "hooks": [{"command"}]}), of
// Cursor ([{"command"}]) and of Copilot ([{"bash"}]).
void add_hooks(const JsonTree& json, TSNode hooks, Collector& out) {
  json.members(hooks, [&](std::string_view event, TSNode list) {
    json.items(list, [&](std::size_t i, TSNode entry) {
      // The label is the path to the entry, such as hooks.stop[0], which becomes
      // hooks.stop[0].hooks[1].command for a nested hook.
      const std::string where = "hooks." + std::string(event) + "[" + std::to_string(i) + "]";
      // The flat keys and the nested list are both tried on each entry, without first working out
      // which tool the file belongs to. An entry with neither adds nothing.
      for (std::string_view key : {"command", "bash"}) {
        if (std::optional<TSNode> value = json.member(entry, key)) {
          add_script(json, *value, ScanSource::AgentHook, where + "." + std::string(key), out);
        }
      }
      if (std::optional<TSNode> inner = json.member(entry, "hooks")) {
        json.items(*inner, [&](std::size_t k, TSNode hook) {
          if (std::optional<TSNode> value = json.member(hook, "command")) {
            add_script(json, *value, ScanSource::AgentHook,
                       where + ".hooks[" + std::to_string(k) + "].command", out);
          }
        });
      }
    });
  });
}

void add_mcp_servers(const JsonTree& json, TSNode servers, const std::string& key, Collector& out) {
  json.members(servers, [&](std::string_view server, TSNode settings) {
    // `shell` is false, yet a command with spaces and no arguments is still read as a script. A
    // server without a command, such as one reached by URL, adds nothing.
    add_command_and_args(json, settings, ScanSource::McpServer, key + "." + std::string(server),
                         false, out);
  });
}

}  // namespace

void extract_package_json(std::string_view file, Collector& out) {
  const JsonTree json(file, out);
  const std::optional<TSNode> root = json.root_object();
  if (!root) return;
  const std::optional<TSNode> scripts = json.member(*root, "scripts");
  if (!scripts) return;
  json.members(*scripts, [&](std::string_view name, TSNode value) {
    const bool install =
        std::find(kInstallScripts.begin(), kInstallScripts.end(), name) != kInstallScripts.end();
    add_script(json, value, install ? ScanSource::PackageInstall : ScanSource::PackageScript,
               "scripts." + std::string(name), out);
  });
}

void extract_devcontainer(std::string_view file, Collector& out) {
  const JsonTree json(file, out);
  const std::optional<TSNode> root = json.root_object();
  if (!root) return;
  for (std::string_view key : kLifecycleCommands) {
    const std::optional<TSNode> value = json.member(*root, key);
    if (!value) continue;
    std::string where(key);
    // This command runs on the machine that opens the container, the others inside the container,
    // so the label tells them apart.
    if (key == "initializeCommand") where += " (on the host)";
    // The object form names several commands, each a string or an array of its own; the name joins
    // the label, as in postCreateCommand.db.
    if (kind_of(*value) == "object") {
      json.members(*value, [&](std::string_view name, TSNode command) {
        add_command_value(json, command, ScanSource::DevContainer, where + "." + std::string(name),
                          out);
      });
    } else {
      add_command_value(json, *value, ScanSource::DevContainer, where, out);
    }
  }
}

void extract_vscode_tasks(std::string_view file, Collector& out) {
  const JsonTree json(file, out);
  const std::optional<TSNode> root = json.root_object();
  if (!root) return;
  const std::optional<TSNode> tasks = json.member(*root, "tasks");
  if (!tasks) return;
  json.items(*tasks, [&](std::size_t i, TSNode task) {
    bool on_open = false;
    if (std::optional<TSNode> options = json.member(task, "runOptions")) {
      // nullopt is unequal to any string, so a task with no runOn, or with one that is not a
      // string, counts as an ordinary task.
      on_open = json.string_value(*options, "runOn") == "folderOpen";
    }
    const ScanSource source = on_open ? ScanSource::FolderOpenTask : ScanSource::VscodeTask;
    std::string where = "tasks[" + std::to_string(i) + "]";
    if (std::optional<std::string> label = json.string_value(task, "label")) {
      where += " \"" + *label + "\"";
    }
    // Only the exact type "process" avoids the shell; a task with another type, or none, has its
    // command and arguments joined into a shell line.
    const bool process = json.string_value(task, "type") == "process";
    add_command_and_args(json, task, source, where, !process, out);
    // The variants of all three systems are added, not just that of the current machine. They take
    // over the source and the type of the task around them.
    for (std::string_view os : {"linux", "osx", "windows"}) {
      if (std::optional<TSNode> variant = json.member(task, os)) {
        add_command_and_args(json, *variant, source, where + "." + std::string(os), !process, out);
      }
    }
  });
}

void extract_agent_settings(std::string_view file, Collector& out) {
  const JsonTree json(file, out);
  const std::optional<TSNode> root = json.root_object();
  if (!root) return;
  // The blocks from here on are independent: a file may hold any mix of these keys, and a missing
  // one does not stop the search for the next.
  if (std::optional<TSNode> hooks = json.member(*root, "hooks")) add_hooks(json, *hooks, out);
  if (std::optional<TSNode> status = json.member(*root, "statusLine")) {
    if (std::optional<TSNode> command = json.member(*status, "command")) {
      add_script(json, *command, ScanSource::AgentHook, "statusLine.command", out);
    }
  }
  if (std::optional<TSNode> helper = json.member(*root, "apiKeyHelper")) {
    add_script(json, *helper, ScanSource::AgentHook, "apiKeyHelper", out);
  }
  // Both keys are tried, and the one found starts the label, as in mcpServers.db.
  for (std::string_view key : {"mcpServers", "servers"}) {
    if (std::optional<TSNode> servers = json.member(*root, key)) {
      add_mcp_servers(json, *servers, std::string(key), out);
    }
  }
}

}  // namespace corvane::scanning
