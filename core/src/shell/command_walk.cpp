#include "shell/command_walk.h"

#include <algorithm>
#include <array>

#include "shell/words.h"
#include "syntax_tree.h"
#include "text.h"

namespace corvane::shell {
namespace {

bool is_redirect_kind(std::string_view kind) {
  return kind == "file_redirect" || kind == "heredoc_redirect" || kind == "herestring_redirect";
}

// The kinds of node the walk acts on (see Walker::enter and Walker::frame_for): below a
// command that holds none of them, the walk has nothing to find.
bool is_walked_kind(std::string_view kind) {
  static constexpr std::array<std::string_view, 11> kWalked{"command",
                                                            "declaration_command",
                                                            "unset_command",
                                                            "pipeline",
                                                            "redirected_statement",
                                                            "function_definition",
                                                            "heredoc_redirect",
                                                            "command_substitution",
                                                            "process_substitution",
                                                            "variable_assignment",
                                                            "variable_assignments"};
  return std::find(kWalked.begin(), kWalked.end(), kind) != kWalked.end();
}

struct OperatorRule {
  std::string_view token;
  RedirectOp op;
};
constexpr OperatorRule kRedirectOperators[] = {
    {"<", RedirectOp::Read},        {">", RedirectOp::Write},       {">|", RedirectOp::Write},
    {"&>", RedirectOp::Write},      {">>", RedirectOp::Append},     {"&>>", RedirectOp::Append},
    {"<>", RedirectOp::ReadWrite},  {">&", RedirectOp::Duplicate},  {"<&", RedirectOp::Duplicate},
    {">&-", RedirectOp::Duplicate}, {"<&-", RedirectOp::Duplicate},
};

std::optional<RedirectOp> redirect_op(std::string_view token) {
  for (const OperatorRule& rule : kRedirectOperators) {
    if (rule.token == token) return rule.op;
  }
  return std::nullopt;
}

// A leaf whose kind the walk has nothing to do with.
bool is_plain_leaf(TSNode node) {
  return ts_node_child_count(node) == 0 && !is_walked_kind(kind_of(node));
}

// The grammar hangs the words written after a redirection's target on the redirection:
// `git < f reset --hard` has the destinations f, reset and --hard, and `>& FILE 0>&1` the
// destinations FILE and 0. The first is the target; a number written right before the next
// redirection is that one's descriptor; the others are the command's arguments. The
// grammar does not know `<>`: "<", an error node holding ">", then the file.
bool is_next_descriptor(TSNode child, std::string_view source) {
  const std::uint32_t end = ts_node_end_byte(child);
  return descriptor_number(node_text(child, source)).has_value() && end < source.size() &&
         (source[end] == '>' || source[end] == '<');
}

// Each reader of a node below clears `plain` when the node may hold more than words: a
// node that the walk must still look into (see read_word).
Redirect read_file_redirect(TSNode node, std::string_view source, std::vector<Word>& words,
                            bool& plain) {
  Redirect redirect;
  bool has_target = false;
  visit_children(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (!ts_node_is_named(child)) {
      plain = plain && ts_node_child_count(child) == 0;
      if (const auto op = redirect_op(kind)) redirect.op = *op;
    } else if (kind == "ERROR") {
      plain = false;
      if (redirect.op == RedirectOp::Read && node_text(child, source) == ">") {
        redirect.op = RedirectOp::ReadWrite;
      }
    } else if (kind == "file_descriptor") {
      plain = plain && ts_node_child_count(child) == 0;
      redirect.fd = descriptor_number(node_text(child, source));
    } else if (has_target) {
      if (is_next_descriptor(child, source)) {
        plain = plain && is_plain_leaf(child);
      } else {
        words.push_back(read_word(child, source, plain));
      }
    } else {
      redirect.target = read_word(child, source, plain);
      has_target = true;
    }
  });
  // ">&file" writes a file; only a descriptor number (or "-") makes it a duplication.
  if (redirect.op == RedirectOp::Duplicate && !descriptor_number(redirect.target.value) &&
      redirect.target.value != "-") {
    redirect.op = RedirectOp::Write;
  }
  return redirect;
}

Redirect read_heredoc(TSNode node, std::string_view source) {
  Redirect redirect;
  redirect.op = RedirectOp::Heredoc;
  visit_children(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind == "heredoc_start") {
      bool unused = true;
      redirect.target = read_word(child, source, unused);
      const std::string_view raw = redirect.target.raw;
      redirect.body_expands = raw.find_first_of("'\"\\") == std::string_view::npos;
    } else if (kind == "heredoc_body") {
      redirect.body = std::string(node_text(child, source));
    }
  });
  return redirect;
}

Redirect read_herestring(TSNode node, std::string_view source, std::vector<Word>& words,
                         bool& plain) {
  Redirect redirect;
  redirect.op = RedirectOp::HereString;
  bool has_target = false;
  visit_children(node, [&](TSNode child) {
    if (!ts_node_is_named(child)) {
      plain = plain && ts_node_child_count(child) == 0;
    } else if (has_target) {
      words.push_back(read_word(child, source, plain));
    } else {
      redirect.target = read_word(child, source, plain);
      has_target = true;
    }
  });
  return redirect;
}

// A heredoc redirect holds the redirections written after it on its first line, and
// may hold the rest of a pipeline: never plain. Words after a target go to `words`.
void read_redirect(TSNode node, std::string_view source, std::vector<Redirect>& out,
                   std::vector<Word>& words, bool& plain) {
  const std::string_view kind = kind_of(node);
  if (kind == "file_redirect") out.push_back(read_file_redirect(node, source, words, plain));
  if (kind == "herestring_redirect") out.push_back(read_herestring(node, source, words, plain));
  if (kind != "heredoc_redirect") return;
  plain = false;
  out.push_back(read_heredoc(node, source));
  visit_children(node, [&](TSNode child) {
    const std::string_view inner = kind_of(child);
    if (inner == "file_redirect") out.push_back(read_file_redirect(child, source, words, plain));
    if (inner == "herestring_redirect") {
      out.push_back(read_herestring(child, source, words, plain));
    }
  });
}

void read_redirect(TSNode node, std::string_view source, std::vector<Redirect>& out,
                   std::vector<Word>& words) {
  bool unused = true;
  read_redirect(node, source, out, words, unused);
}

Assignment read_assignment(TSNode node, std::string_view source, bool& plain) {
  Assignment assignment;
  visit_children(node, [&](TSNode child) {
    if (!ts_node_is_named(child)) {
      plain = plain && ts_node_child_count(child) == 0;
      return;
    }
    if (kind_of(child) == "variable_name" && assignment.name.empty()) {
      plain = plain && ts_node_child_count(child) == 0;
      assignment.name = std::string(node_text(child, source));
    } else {
      assignment.value = read_word(child, source, plain);
    }
  });
  return assignment;
}

// `export A=1 B`, `local x`, `unset HISTFILE`: the keyword and its words, an assignment
// as one word "NAME=value" as the builtin receives it.
SimpleCommand read_declaration(TSNode node, std::string_view source, bool& plain) {
  SimpleCommand command;
  visit_children(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (kind == "comment") {
      plain = plain && is_plain_leaf(child);
      return;
    }
    if (!ts_node_is_named(child)) {
      plain = plain && ts_node_child_count(child) == 0;
      if (command.words.empty()) command.words.push_back(read_word(child, source, plain));
      return;
    }
    if (kind != "variable_assignment") {
      command.words.push_back(read_word(child, source, plain));
      return;
    }
    const Assignment assignment = read_assignment(child, source, plain);
    Word word = assignment.value;
    word.raw = std::string(node_text(child, source));
    word.value = assignment.name + "=" + assignment.value.value;
    command.words.push_back(std::move(word));
  });
  return command;
}

bool is_declaration_kind(std::string_view kind) {
  return kind == "declaration_command" || kind == "unset_command";
}

// `HISTFILE=/dev/null` or `A=1 B=2` as a statement of its own: the shell keeps them for
// the commands after it, no command runs.
bool is_bare_assignment(std::string_view kind, std::string_view parent) {
  return (kind == "variable_assignment" || kind == "variable_assignments") && parent != "command" &&
         parent != "variable_assignments" && !is_declaration_kind(parent);
}

// The walk still looks into the assignments' values (see Walker::enter).
std::vector<Assignment> read_assignments(TSNode node, std::string_view source) {
  bool unused = true;
  if (kind_of(node) == "variable_assignment") return {read_assignment(node, source, unused)};
  std::vector<Assignment> out;
  visit_children(node, [&](TSNode child) {
    if (kind_of(child) == "variable_assignment") {
      out.push_back(read_assignment(child, source, unused));
    }
  });
  return out;
}

// A statement of redirections alone (`> ~/.bashrc`): no command, but it writes.
bool only_redirects(TSNode statement) {
  bool only = true;
  visit_children(statement, [&](TSNode child) {
    if (ts_node_is_named(child) && !is_redirect_kind(kind_of(child))) only = false;
  });
  return only;
}

SimpleCommand read_command(TSNode node, std::string_view source, bool& plain) {
  SimpleCommand command;
  command.words.reserve(ts_node_child_count(node));
  visit_children(node, [&](TSNode child) {
    const std::string_view kind = kind_of(child);
    if (!ts_node_is_named(child) || kind == "comment") {
      plain = plain && is_plain_leaf(child);
      return;
    }
    if (kind == "variable_assignment") {
      command.assignments.push_back(read_assignment(child, source, plain));
    } else if (is_redirect_kind(kind)) {
      read_redirect(child, source, command.redirects, command.words, plain);
    } else if (kind == "command_name") {
      const bool one_name =
          ts_node_child_count(child) == 1 && ts_node_named_child_count(child) == 1;
      plain = plain && one_name;
      const TSNode name =
          ts_node_named_child_count(child) > 0 ? ts_node_named_child(child, 0) : child;
      command.words.push_back(read_word(name, source, plain));
    } else {
      command.words.push_back(read_word(child, source, plain));
    }
  });
  return command;
}

std::optional<std::string_view> substitution_label(std::string_view kind, std::string_view text) {
  if (kind == "command_substitution") {
    return text.starts_with('`') ? std::string_view("`...`") : std::string_view("$(...)");
  }
  if (kind == "process_substitution") {
    return text.starts_with('>') ? std::string_view(">(...)") : std::string_view("<(...)");
  }
  return std::nullopt;
}

// The text between a substitution's opening and closing tokens.
std::string substitution_body(TSNode node, std::string_view source, std::string_view label) {
  const std::string_view text = node_text(node, source);
  const std::size_t open = label == "`...`" ? 1 : 2;
  std::size_t close = 0;
  const char last = text.empty() ? '\0' : text.back();
  if (text.size() > open && (last == ')' || (last == '`' && open == 1))) close = 1;
  const std::string_view body =
      text.size() >= open + close ? text.substr(open, text.size() - open - close) : text;
  if (label == "`...`") return unescape_backquoted(body);
  return std::string(body);
}

// The walk state of one node whose children are being walked.
struct Frame {
  std::string_view kind;
  TSNode node;
  // pipeline: how many stages began, and the command of the stage before the current one
  // and of the current one
  std::size_t stages = 0;
  std::optional<std::size_t> previous_stage;
  std::optional<std::size_t> current_stage;
  // redirected_statement: the command its redirections belong to
  std::optional<std::size_t> command;
  std::size_t inherited_before = 0;     // size of the inherited redirections when entered
  std::optional<std::size_t> function;  // function_definition: its entry in the functions
  std::size_t commands_before = 0;      // list: how many commands were found when entered
};

// Redirections of a statement that is not a simple command (`a | b > f`, `{ ...; } > f`)
// count for every command inside it; a command keeps the innermost few.
constexpr std::size_t kMaxInheritedRedirects = 8;

// Depth first with one tree cursor and a stack of frames, so that no call nests as deep
// as the tree.
class Walker {
 public:
  explicit Walker(std::string_view source) : source_(source) {}

  LineCommands run(TSNode root) {
    TSTreeCursor cursor = ts_tree_cursor_new(root);
    frames_.push_back(frame_for(root));
    if (ts_tree_cursor_goto_first_child(&cursor)) walk(cursor);
    ts_tree_cursor_delete(&cursor);
    return std::move(found_);
  }

 private:
  void walk(TSTreeCursor& cursor) {
    while (true) {
      const TSNode node = ts_tree_cursor_current_node(&cursor);
      if (enter(node) && ts_tree_cursor_goto_first_child(&cursor)) {
        frames_.push_back(frame_for(node));
        continue;
      }
      while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
        if (!ts_tree_cursor_goto_parent(&cursor)) return;
        leave(frames_.back());
        frames_.pop_back();
        if (frames_.empty()) return;
      }
    }
  }

  // A pipeline that is a stage of another (`a | b > f | c` parses as `(a | b) > f | c`)
  // hands its last command on as that stage's command.
  void leave(const Frame& frame) {
    inherited_.resize(std::min(inherited_.size(), frame.inherited_before));
    if (frame.function) found_.functions[*frame.function].end = found_.commands.size();
    const std::size_t depth = frames_.size() - 1;  // the frame's own index
    // `a && b | c` parses as `(a && b) | c`, and `a && b < f | c` as `(a && b) < f | c`:
    // the list's last command feeds the next stage.
    if (frame.kind == "list" && found_.commands.size() > frame.commands_before) {
      std::size_t up = depth;
      if (up >= 1 && frames_[up - 1].kind == "redirected_statement") --up;
      if (up >= 1 && frames_[up - 1].kind == "pipeline") {
        frames_[up - 1].current_stage = found_.commands.size() - 1;
      }
      return;
    }
    if (frame.kind != "pipeline" || !frame.current_stage) return;
    if (depth >= 1 && frames_[depth - 1].kind == "pipeline") {
      frames_[depth - 1].current_stage = frame.current_stage;
    } else if (depth >= 2 && frames_[depth - 1].kind == "redirected_statement" &&
               frames_[depth - 2].kind == "pipeline") {
      frames_[depth - 2].current_stage = frame.current_stage;
    }
  }

  // A pipeline inside a heredoc redirect (`cat <<EOF | sh`) is fed by the command the
  // heredoc belongs to.
  Frame frame_for(TSNode node) {
    Frame frame{kind_of(node), node, 0, {}, {}, {}, inherited_.size(), {}, found_.commands.size()};
    if (frame.kind == "redirected_statement") inherit_redirects(node);
    if (frame.kind == "function_definition") frame.function = add_function(node);
    const std::size_t depth = frames_.size();
    if (frame.kind == "pipeline" && depth >= 2 && frames_[depth - 1].kind == "heredoc_redirect") {
      frame.current_stage = frames_[depth - 2].command;
      frame.stages = 1;
    }
    return frame;
  }

  // Handles a node; returns whether its children are to be walked: not those of a command
  // read whole (words only).
  bool enter(TSNode node) {
    const std::string_view kind = kind_of(node);
    Frame& parent = frames_.back();
    if (parent.kind == "pipeline" && ts_node_is_named(node) && kind != "comment") {
      if (parent.current_stage) found_.commands[*parent.current_stage].command.piped_out = true;
      parent.previous_stage = parent.current_stage;
      parent.current_stage.reset();
      ++parent.stages;
    }
    if (const auto label = substitution_label(kind, node_text(node, source_))) {
      found_.substitutions.push_back({substitution_body(node, source_, *label), *label});
      return false;
    }
    if (kind == "command" || is_declaration_kind(kind)) return !add_command(node);
    if (is_bare_assignment(kind, parent.kind)) add_command(node);
    if (kind == "redirected_statement" && only_redirects(node)) add_command(node);
    return true;
  }

  std::size_t add_function(TSNode node) {
    constexpr std::string_view kName = "name";
    const TSNode name =
        ts_node_child_by_field_name(node, kName.data(), static_cast<std::uint32_t>(kName.size()));
    const std::size_t here = found_.commands.size();
    found_.functions.push_back(
        {ts_node_is_null(name) ? std::string() : std::string(node_text(name, source_)), here,
         here});
    return found_.functions.size() - 1;
  }

  void inherit_redirects(TSNode statement) {
    bool body_is_command = false;
    visit_children(statement, [&](TSNode child) {
      const std::string_view kind = kind_of(child);
      if (kind == "command") body_is_command = true;
      if (body_is_command || kind == "heredoc_redirect") return;
      std::vector<Word> stray;  // words after a compound statement's redirection
      if (is_redirect_kind(kind)) read_redirect(child, source_, inherited_, stray);
    });
  }

  // The pipeline a command is a stage of, directly or through its redirected statement.
  Frame* pipeline_of(std::size_t parent) {
    if (frames_[parent].kind == "pipeline") return &frames_[parent];
    if (frames_[parent].kind == "redirected_statement" && parent > 0 &&
        frames_[parent - 1].kind == "pipeline") {
      return &frames_[parent - 1];
    }
    return nullptr;
  }

  // Returns whether the command's node holds only words, redirections and assignments; a
  // bare assignment or a statement of redirections alone is always walked.
  bool add_command(TSNode node) {
    FoundCommand found;
    const std::string_view kind = kind_of(node);
    bool plain = true;
    if (is_declaration_kind(kind)) {
      found.command = read_declaration(node, source_, plain);
    } else if (kind == "command") {
      found.command = read_command(node, source_, plain);
    } else if (kind != "redirected_statement") {
      found.command.assignments = read_assignments(node, source_);
      plain = false;
    } else {
      visit_children(node, [&](TSNode child) {
        read_redirect(child, source_, found.command.redirects, found.command.words);
      });
      plain = false;
    }
    found.text = node_text(node, source_);
    const std::size_t parent = frames_.size() - 1;
    Frame& statement = frames_[parent];
    if (statement.kind == "redirected_statement" && kind != "redirected_statement") {
      found.text = node_text(statement.node, source_);
      visit_children(statement.node, [&](TSNode child) {
        if (is_redirect_kind(kind_of(child)))
          read_redirect(child, source_, found.command.redirects, found.command.words);
      });
      statement.command = found_.commands.size();
    }
    const std::size_t inherited = std::min(inherited_.size(), kMaxInheritedRedirects);
    found.command.redirects.insert(found.command.redirects.end(), inherited_.end() - inherited,
                                   inherited_.end());
    if (Frame* pipeline = pipeline_of(parent)) {
      found.command.piped_in = pipeline->stages > 1;
      found.fed_by = pipeline->previous_stage;
      pipeline->current_stage = found_.commands.size();
    }
    found_.commands.push_back(std::move(found));
    return plain;
  }

  std::string_view source_;
  std::vector<Frame> frames_;
  std::vector<Redirect> inherited_;
  LineCommands found_;
};

}  // namespace

LineCommands walk_commands(TSNode root, std::string_view source) {
  return Walker(source).run(root);
}

}  // namespace corvane::shell
