// The YAML files that hold commands, read with the YAML grammar: GitHub workflow steps and
// composite actions, GitLab CI scripts and pre-commit's local hooks. Scalars are decoded
// as YAML reads them (folding, escapes, block indentation), every byte mapped back to the
// file; aliases are followed to their anchors, a bounded number of steps.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {
namespace {

// Steps from an alias to what it names, and nesting of GitLab script lists.
constexpr int kMaxAliasSteps = 16;
// Lists are read at depths 0 to 4, so a line inside four nested lists is still read and one inside
// five is not. The limit also ends the recursion when a list holds an alias to itself.
constexpr int kMaxScriptNesting = 4;
// Merge keys followed in one file.
constexpr std::size_t kMaxMerges = 4096;

bool blank(char c) {
  return c == ' ' || c == '\t';
}

bool line_break(char c) {
  return c == '\n' || c == '\r';
}

// One escape of a double-quoted scalar at file[i] ('\\'): appends the character and
// returns the bytes it took.
std::uint32_t yaml_escape(std::string_view file, std::uint32_t i, std::uint32_t end,
                          MappedText& out) {
  // A backslash with nothing after it stands for itself; file[i + 1] would lie outside the scalar.
  if (i + 1 >= end) {
    out.put('\\', i);
    return 1;
  }
  const char c = file[i + 1];
  int digits = 0;
  if (c == 'x') digits = 2;
  if (c == 'u') digits = 4;
  if (c == 'U') digits = 8;
  if (digits > 0) {
    char32_t value = 0;
    // The digits must all fit before `end`, so an escape cut short by the closing quote never
    // reads past it.
    bool valid = i + 2 + static_cast<std::uint32_t>(digits) <= end;
    for (int k = 0; valid && k < digits; ++k) {
      const int digit = hex_digit(file[i + 2 + static_cast<std::uint32_t>(k)]);
      valid = digit >= 0;
      // Each digit shifts the ones before it by four bits: \x41 gives 4 * 16 + 1 = 65, the letter
      // A. Eight digits just fill the 32 bits.
      value = value * 16 + static_cast<char32_t>(digit < 0 ? 0 : digit);
    }
    // Only the backslash and the letter are consumed here. The characters after them are then read
    // as ordinary text, so \xZZ becomes xZZ.
    if (!valid) {
      out.put(c, i);
      return 2;
    }
    std::string utf8;
    append_utf8(utf8, value);
    // One escape may become several UTF-8 bytes; all are recorded at the offset of the backslash.
    out.put(utf8, i);
    return 2 + static_cast<std::uint32_t>(digits);
  }
  // The two tables are paired by position: `e` is at index 8 of kFrom, and kTo[8] is the escape
  // character. An entry added to one needs its partner at the same place in the other.
  constexpr std::string_view kFrom = "0abtnvfre N_LP";
  // The length is given for the first entry because a string_view made from "\0" alone would stop
  // at the zero byte and be empty.
  static constexpr std::array<std::string_view, 14> kTo{std::string_view("\0", 1),
                                                        "\a",
                                                        "\b",
                                                        "\t",
                                                        "\n",
                                                        "\v",
                                                        "\f",
                                                        "\r",
                                                        "\x1b",
                                                        " ",
                                                        "\xC2\x85",
                                                        "\xC2\xA0",
                                                        "\xE2\x80\xA8",
                                                        "\xE2\x80\xA9"};
  const std::size_t known = kFrom.find(c);
  if (known != std::string_view::npos) {
    out.put(kTo[known], i);
  } else {
    out.put(c == '\t' ? '\t' : c, i);  // \" \\ \/ and a tab
  }
  return 2;
}

// Selects what flow_scalar decodes: nothing in a plain scalar, a doubled quote in a single-quoted
// one, backslash escapes in a double-quoted one.
enum class Quoting : std::uint8_t { Plain, Single, Double };

// A flow scalar's text file[begin, end): line breaks folded (one break a space, each
// further blank line a newline), blanks around breaks dropped, quotes and escapes decoded.
MappedText flow_scalar(std::string_view file, std::uint32_t begin, std::uint32_t end,
                       Quoting quoting) {
  MappedText out;
  // Where the current run of blanks began. The run is held back until text follows it, because
  // blanks before a line break are not part of the value.
  std::uint32_t blanks_from = 0;
  bool blanks = false;
  std::uint32_t i = begin;
  while (i < end) {
    const char c = file[i];
    if (line_break(c)) {
      std::uint32_t breaks = 0;
      const std::uint32_t at = i;
      // Takes the whole run of breaks together with the indentation of the lines between and after
      // them, so none of it reaches the text.
      while (i < end && (line_break(file[i]) || blank(file[i]))) {
        // Only the newline is counted, so a CR LF pair is one break.
        if (file[i] == '\n') ++breaks;
        ++i;
      }
      if (breaks == 0) breaks = 1;  // a lone carriage return
      if (breaks == 1) {
        out.put(' ', at);
      } else {
        // Three newlines in a row between a and b leave two in the value: the first break is
        // folded away and each further one is kept.
        out.put(std::string(breaks - 1, '\n'), at);
      }
      blanks = false;
      continue;
    }
    if (blank(c)) {
      if (!blanks) blanks_from = i;
      blanks = true;
      ++i;
      continue;
    }
    // The held blanks are written before the character is examined. A space before an escaped line
    // break is therefore kept, which is how the author of a double-quoted scalar keeps words apart
    // across lines.
    if (blanks) out.copy(file, blanks_from, i);
    blanks = false;
    // Two quotes in a row stand for one. `end` already leaves out the closing quote, so that quote
    // cannot be taken for the second of a pair.
    if (quoting == Quoting::Single && c == '\'' && i + 1 < end && file[i + 1] == '\'') {
      out.put('\'', i);
      i += 2;
    } else if (quoting == Quoting::Double && c == '\\' && i + 1 < end && line_break(file[i + 1])) {
      // An escaped line break joins the lines without a space.
      ++i;
      while (i < end && (line_break(file[i]) || blank(file[i]))) ++i;
    } else if (quoting == Quoting::Double && c == '\\') {
      i += yaml_escape(file, i, end, out);
    } else {
      out.copy(file, i, i + 1);
      ++i;
    }
  }
  return out;
}

struct BlockLine {
  std::uint32_t begin = 0;  // after the indentation
  std::uint32_t end = 0;
  std::uint32_t indent = 0;
  bool empty = true;
};

// A block scalar (| or >): its content lines less their indentation, kept apart by
// newlines (literal) or folded (>).
MappedText block_scalar(std::string_view file, std::uint32_t begin, std::uint32_t end) {
  MappedText out;
  // The first byte alone tells the two styles apart; anything but > is read as literal.
  const bool folded = begin < end && file[begin] == '>';
  std::uint32_t i = begin;
  while (i < end && file[i] != '\n') ++i;  // the header and its comment
  std::vector<BlockLine> lines;
  std::optional<std::uint32_t> indent;
  while (i < end) {
    // Each pass begins on the newline that ended the line before and stops on the next one or at
    // `end`, so every line is visited once, blank ones included.
    ++i;  // the newline
    BlockLine line;
    std::uint32_t start = i;
    while (i < end && file[i] == ' ') ++i;
    line.indent = i - start;
    while (i < end && file[i] != '\n') ++i;
    // This is the first byte of the line, its spaces included. The amount to remove is the same
    // for the whole scalar and is added later, when `from` is computed.
    line.begin = start;
    // The carriage return of a CR LF ending is not content. The test against `start` keeps an
    // empty line from looking at the byte before it.
    line.end = i > start && file[i - 1] == '\r' ? i - 1 : i;
    line.empty = std::all_of(file.begin() + start, file.begin() + line.end, blank);
    // The first line with content sets the indentation removed from all of them; blank lines
    // before it have no say.
    if (!line.empty && !indent) indent = line.indent;
    lines.push_back(line);
  }
  // With no content line there is no indentation to remove and no text to give.
  if (!indent) return out;
  bool first = true;
  bool last_more = false;
  // Blank lines since the last content line. They are written only once another content line
  // follows, so those at the end add nothing.
  std::uint32_t pending = 0;
  for (const BlockLine& line : lines) {
    // A line shorter than the common indentation would otherwise start beyond its own end.
    const std::uint32_t from = std::min(line.begin + *indent, line.end);
    if (line.empty) {
      ++pending;
      continue;
    }
    // A line indented further than the first keeps its line breaks even in a folded scalar, both
    // before it and after it; last_more carries this to the next line.
    const bool more = from < line.end && blank(file[from]);
    if (!first) {
      // The separator is mapped to the newline just before this line, which exists because the
      // header line comes first.
      const std::uint32_t at = line.begin - 1;
      // With lines a and b, literal style gives a newline between them and folded style a space.
      // With one blank line between them, pending is 1: literal gives two newlines, folded gives
      // one.
      if (!folded || more || last_more) {
        out.put(std::string(pending + 1, '\n'), at);
      } else if (pending > 0) {
        out.put(std::string(pending, '\n'), at);
      } else {
        out.put(' ', at);
      }
    }
    out.copy(file, from, line.end);
    first = false;
    last_more = more;
    pending = 0;
  }
  return out;
}

// Parses the file once and answers questions about its nodes. Nodes belong to tree_ and names are
// views into the file's text, so both must outlive whatever is taken from here. The const methods
// fill mutable caches, so one object must not be queried from two threads at once.
class YamlTree {
 public:
  YamlTree(std::string_view file, Collector& out)
      : file_(file), tree_(parse_file(Grammar::Yaml, file, out)) {}

  // The top-level mapping of each document.
  std::vector<TSNode> documents() const {
    std::vector<TSNode> found;
    // When parsing gave no tree the list is empty. Every extractor below starts from this list, so
    // none goes on to ask about nodes.
    if (!tree_) return found;
    for_each_child(ts_tree_root_node(tree_.get()), [&](TSNode document) {
      if (kind_of(document) != "document") return;
      for_each_child(document, [&](TSNode child) {
        // Comments and document markers also pass through here and fall out because they are not
        // mappings, as does a document whose top level is a list.
        if (std::optional<TSNode> value = resolve(child); value && is_mapping(*value)) {
          found.push_back(*value);
        }
      });
    });
    return found;
  }

  // What a node stands for: wrappers, tags and anchors passed, aliases followed.
  std::optional<TSNode> resolve(TSNode node) const {
    // Wrappers count as steps as well as aliases. An alias in a wrapper takes three: its wrapper,
    // the alias, and the wrapper holding the anchor; the fourth pass returns the content. Aliases
    // that lead back to themselves run out of steps and give nullopt.
    for (int step = 0; step < kMaxAliasSteps; ++step) {
      const std::string_view kind = kind_of(node);
      if (kind == "block_node" || kind == "flow_node") {
        std::optional<TSNode> content;
        for_each_child(node, [&](TSNode child) {
          const std::string_view k = kind_of(child);
          if (!content && ts_node_is_named(child) && k != "anchor" && k != "tag" &&
              k != "comment") {
            content = child;
          }
        });
        // A wrapper with only an anchor or a tag has no value to stand for.
        if (!content) return std::nullopt;
        node = *content;
      } else if (kind == "alias") {
        std::optional<TSNode> target = anchored(node);
        if (!target) return std::nullopt;
        node = *target;
      } else {
        return node;
      }
    }
    return std::nullopt;
  }

  // The tag of a wrapper node ("!reference"), empty when it has none.
  std::string_view tag_of(TSNode node) const {
    // Looks at direct children only, so it needs the node as it stands in the file: resolve()
    // steps past the wrapper and the tag is lost.
    std::string_view tag;
    for_each_child(node, [&](TSNode child) {
      if (kind_of(child) == "tag") tag = node_text(child, file_);
    });
    return tag;
  }

  static bool is_mapping(TSNode node) {
    return kind_of(node) == "block_mapping" || kind_of(node) == "flow_mapping";
  }
  static bool is_sequence(TSNode node) {
    return kind_of(node) == "block_sequence" || kind_of(node) == "flow_sequence";
  }

  // Visits each pair of the mapping itself whose key is a scalar, merge keys (<<) too.
  template <typename Visit>
  void pairs(TSNode mapping, Visit&& visit) const {
    // Callers may pass whatever resolve() returned; a scalar or a list simply has no pairs, so
    // lookups in it find nothing.
    if (!is_mapping(mapping)) return;
    for_each_child(mapping, [&](TSNode pair) {
      const std::string_view kind = kind_of(pair);
      if (kind != "block_mapping_pair" && kind != "flow_pair") return;
      const TSNode key = field(pair, "key");
      const TSNode value = field(pair, "value");
      // A key written without a value is treated as if it were absent.
      if (ts_node_is_null(key) || ts_node_is_null(value)) return;
      // A plain key on one line (most are) is compared as written.
      const std::optional<TSNode> plain = resolve(key);
      const std::string_view raw = plain ? node_text(*plain, file_) : std::string_view();
      // A key that spans lines needs folding before it can be compared, so it takes the slower
      // path below.
      if (plain && kind_of(*plain) == "plain_scalar" && raw.find('\n') == std::string_view::npos) {
        visit(raw, value);
      } else if (const std::optional<MappedText> name = scalar(key)) {
        // This name lives only for the duration of the call, so a visitor that keeps it must copy
        // it, as member() does.
        visit(std::string_view(name->text), value);
      }
    });
  }

  // The mappings a merge key's value names: one alias, or a list of them. Merges that
  // merge others can multiply; past a budget per file none are followed.
  std::vector<TSNode> merged(TSNode value) const {
    std::vector<TSNode> found;
    // The budget is shared by all lookups on this tree and is spent even when the value names no
    // mapping. Once it is gone, merged pairs are no longer found, while a mapping's own still are.
    if (merges_left_ == 0) return found;
    --merges_left_;
    const std::optional<TSNode> resolved = resolve(value);
    if (!resolved) return found;
    if (is_mapping(*resolved)) found.push_back(*resolved);
    // Does nothing unless the value is a list, so the single mapping above and the list need no
    // separate branches.
    items(*resolved, [&](std::size_t, TSNode item) {
      if (std::optional<TSNode> mapping = resolve(item); mapping && is_mapping(*mapping)) {
        found.push_back(*mapping);
      }
    });
    return found;
  }

  // Each pair of a mapping, those merged in (<<) after its own.
  template <typename Visit>
  void members(TSNode mapping, Visit&& visit, int depth = 0) const {
    // Merge values wait here so that the mapping's own pairs are all visited first, wherever << is
    // written. A name found both here and in a merged mapping is visited for each.
    std::vector<TSNode> merges;
    pairs(mapping, [&](std::string_view name, TSNode value) {
      if (name == "<<") {
        merges.push_back(value);
      } else {
        visit(name, value);
      }
    });
    // Ends the recursion when mappings merge one another in a circle.
    if (depth >= kMaxAliasSteps) return;
    for (TSNode merge : merges) {
      for (TSNode other : merged(merge)) members(other, visit, depth + 1);
    }
  }

  // The value of `key`: the mapping's own pair, else the first merged one.
  std::optional<TSNode> member(TSNode mapping, std::string_view key, int depth = 0) const {
    std::optional<TSNode> own;
    std::vector<TSNode> merges;
    const auto& fields = fields_.of(mapping, [&](std::vector<FieldCache::Field>& into) {
      pairs(mapping, [&](std::string_view name, TSNode value) {
        into.push_back({std::string(name), value});
      });
    });
    for (const FieldCache::Field& field : fields) {
      // No early exit: when a key is repeated, its last value is the one used.
      if (field.key == key) own = field.value;
      if (field.key == "<<") merges.push_back(field.value);
    }
    // A key of the mapping itself hides the merged ones, and finding it costs nothing from the
    // merge budget.
    if (own || depth >= kMaxAliasSteps) return own;
    for (TSNode merge : merges) {
      // Order decides: with `<<: [*a, *b]` and the key in both, the value from a is returned.
      for (TSNode other : merged(merge)) {
        if (std::optional<TSNode> found = member(other, key, depth + 1)) return found;
      }
    }
    return std::nullopt;
  }

  // Calls visit with the zero-based position and the node still in its wrapper, so the visitor can
  // read its tag before resolving it.
  template <typename Visit>
  void items(TSNode sequence, Visit&& visit) const {
    if (!is_sequence(sequence)) return;
    std::size_t index = 0;
    for_each_child(sequence, [&](TSNode item) {
      const std::string_view kind = kind_of(item);
      if (kind == "block_sequence_item") {
        for_each_child(item, [&](TSNode child) {
          if (ts_node_is_named(child) && kind_of(child) != "comment") visit(index, child);
        });
        // Counted even when the item is empty, so that in a, nothing, b the last keeps position 2
        // and labels match the file.
        ++index;
      } else if (kind == "flow_node") {
        visit(index++, item);
      }
    });
  }

  // A scalar's value, decoded; nullopt when the node is not a scalar.
  std::optional<MappedText> scalar(TSNode node) const {
    const std::optional<TSNode> value = resolve(node);
    if (!value) return std::nullopt;
    const std::string_view kind = kind_of(*value);
    const std::uint32_t begin = ts_node_start_byte(*value);
    const std::uint32_t end = std::min<std::uint32_t>(ts_node_end_byte(*value), file_.size());
    if (kind == "plain_scalar") return flow_scalar(file_, begin, end, Quoting::Plain);
    if (kind == "block_scalar") return block_scalar(file_, begin, end);
    if (kind == "single_quote_scalar" || kind == "double_quote_scalar") {
      // A lone quote is both first and last byte, and the length test keeps it from counting as
      // closed. A closed scalar at bytes 10 to 14 is read from 11 to 13; an unclosed one is read
      // to its end.
      const bool closed = end > begin + 1 && file_[end - 1] == file_[begin];
      return flow_scalar(file_, begin + 1, closed ? end - 1 : end,
                         kind == "double_quote_scalar" ? Quoting::Double : Quoting::Single);
    }
    return std::nullopt;
  }

  // For values that are compared or shown in a label: the offsets are dropped. A missing key and a
  // value that is not a scalar both give nullopt.
  std::optional<std::string> text(TSNode mapping, std::string_view key) const {
    const std::optional<TSNode> value = member(mapping, key);
    if (!value) return std::nullopt;
    std::optional<MappedText> decoded = scalar(*value);
    if (!decoded) return std::nullopt;
    return std::move(decoded->text);
  }

  std::string_view file() const { return file_; }

 private:
  // The node an alias names: the latest anchor of that name before it.
  std::optional<TSNode> anchored(TSNode alias) const {
    // Built at the first alias, so a file without aliases never pays for the full walk.
    if (!anchors_) index_anchors();
    std::string_view name;
    for_each_child(alias, [&](TSNode child) {
      if (kind_of(child) == "alias_name") name = node_text(child, file_);
    });
    std::optional<TSNode> found;
    for (const Anchor& anchor : *anchors_) {
      // The anchors are stored in file order, so the search can stop at the first one after the
      // alias. Overwriting `found` until then makes a redefined name mean its latest definition.
      if (anchor.begin >= ts_node_start_byte(alias)) break;
      if (anchor.name == name) found = anchor.node;
    }
    return found;
  }

  struct Anchor {
    std::string_view name;
    std::uint32_t begin = 0;
    TSNode node;  // the wrapper holding the anchor
  };

  void index_anchors() const {
    anchors_.emplace();
    // Visits parents before children, which gives the file order anchored() relies on, and uses a
    // cursor in place of recursion so that deep nesting does not use up the call stack.
    Cursor cursor(ts_tree_root_node(tree_.get()));
    for (;;) {
      const TSNode node = cursor.node();
      if (kind_of(node) == "anchor") {
        std::string_view name;
        for_each_child(node, [&](TSNode child) {
          if (kind_of(child) == "anchor_name") name = node_text(child, file_);
        });
        // The parent is stored because the anchored content is a sibling of the anchor, not its
        // child; resolve() then picks it out of the wrapper.
        anchors_->push_back({name, ts_node_start_byte(node), ts_node_parent(node)});
      } else if (cursor.first_child()) {
        continue;
      }
      // Climbs until some ancestor has a next sibling; running out of parents means the whole tree
      // was seen.
      while (!cursor.next_sibling()) {
        if (!cursor.parent()) return;
      }
    }
  }

  std::string_view file_;
  TreePtr tree_;
  mutable std::optional<std::vector<Anchor>> anchors_;
  mutable std::size_t merges_left_ = kMaxMerges;
  mutable FieldCache fields_;
};

std::uint32_t start_of(TSNode node) {
  return ts_node_start_byte(node);
}

// Shells that read the step as a shell script; others are named in `left_out`.
bool posix_shell(std::string_view shell) {
  // Only the program counts, not its options: `bash -e {0}` is judged as bash. Without a space,
  // find gives npos and substr keeps the whole text.
  const std::string_view program = shell.substr(0, shell.find(' '));
  // An empty name means that no shell was set at any level, and the step is then read as a shell
  // script.
  return program.empty() || program == "bash" || program == "sh" || program.ends_with("/bash") ||
         program.ends_with("/sh");
}

bool python_shell(std::string_view shell) {
  const std::string_view program = shell.substr(0, shell.find(' '));
  return program == "python" || program == "python3";
}

// A workflow or composite action step's `run`: a shell script, or a Python program
// judged as `python3 -c PROGRAM`; other shells (pwsh, cmd) are not read.
void add_run(const YamlTree& yaml, TSNode run, std::string_view shell, const std::string& where,
             Collector& out) {
  std::optional<MappedText> script = yaml.scalar(run);
  if (!script) return;
  if (posix_shell(shell)) {
    add_shell_script(*script, ScanSource::GithubWorkflow, where, start_of(run), out);
    return;
  }
  // The empty script has to be turned away here, because origin.front() below needs at least one
  // byte.
  if (!python_shell(shell) || script->empty()) return;
  MappedText line;
  line.put("python3 -c ", script->origin.front());
  // Quoting keeps the program one argument. It can also change the length, so every byte is mapped
  // to the start of the script and not to its own place.
  line.put(shell_quoted(script->text), script->origin.front());
  out.add(line, 0, line.text.size(), ScanSource::GithubWorkflow, where, start_of(run));
}

// Reads defaults.run.shell, and any level that is missing or of the wrong kind gives the fallback.
// The workflow is asked first and its answer is the fallback for each job, so the nearest setting
// wins.
std::string default_shell(const YamlTree& yaml, TSNode mapping, std::string fallback) {
  const std::optional<TSNode> defaults = yaml.member(mapping, "defaults");
  if (!defaults) return fallback;
  const std::optional<TSNode> defaults_map = yaml.resolve(*defaults);
  if (!defaults_map) return fallback;
  const std::optional<TSNode> run = yaml.member(*defaults_map, "run");
  if (!run) return fallback;
  const std::optional<TSNode> run_map = yaml.resolve(*run);
  if (!run_map) return fallback;
  return yaml.text(*run_map, "shell").value_or(std::move(fallback));
}

void add_steps(const YamlTree& yaml, TSNode steps_value, const std::string& shell,
               const std::string& prefix, Collector& out) {
  const std::optional<TSNode> steps = yaml.resolve(steps_value);
  if (!steps) return;
  yaml.items(*steps, [&](std::size_t i, TSNode item) {
    const std::optional<TSNode> step = yaml.resolve(item);
    if (!step || !YamlTree::is_mapping(*step)) return;
    const std::optional<TSNode> run = yaml.member(*step, "run");
    if (!run) return;
    // The step's own shell comes before the default handed down.
    const std::string step_shell = yaml.text(*step, "shell").value_or(shell);
    // The label gives the step's place, such as jobs.build.steps[2].run; steps without a run are
    // counted too.
    add_run(yaml, *run, step_shell, prefix + "steps[" + std::to_string(i) + "].run", out);
  });
}

// A GitLab script: one line, or a list of lines and of lists (anchors of shared lines).
// `!reference` tags name scripts read where they are defined.
void add_gitlab_script(const YamlTree& yaml, TSNode value, const std::string& where, int depth,
                       Collector& out) {
  // The tag is tested on the value as written, before resolve() drops it.
  if (depth > kMaxScriptNesting || yaml.tag_of(value) == "!reference") return;
  const std::optional<TSNode> resolved = yaml.resolve(value);
  if (!resolved) return;
  if (YamlTree::is_sequence(*resolved)) {
    yaml.items(*resolved, [&](std::size_t i, TSNode item) {
      // Each level adds its index, so the first line of a list that is second in a job's script is
      // labelled build.script[1][0].
      add_gitlab_script(yaml, item, where + "[" + std::to_string(i) + "]", depth + 1, out);
    });
    return;
  }
  if (std::optional<MappedText> line = yaml.scalar(*resolved)) {
    // The position is that of the resolved scalar, so a line shared through an alias points to
    // where it is written.
    add_shell_script(*line, ScanSource::GitlabCi, where, start_of(*resolved), out);
  }
}

constexpr std::array<std::string_view, 3> kGitlabScripts{"before_script", "script", "after_script"};
// Top-level keys that are not jobs. Without this list, a variable named script under `variables`
// would be read as a command. `default` is not in it, so the scripts set there are read like those
// of a job.
constexpr std::array<std::string_view, 9> kGitlabGlobals{
    "image", "services", "stages", "types", "variables", "include", "workflow", "cache", "spec"};

}  // namespace

void extract_github_workflow(std::string_view file, Collector& out) {
  const YamlTree yaml(file, out);
  for (TSNode root : yaml.documents()) {
    const std::string shell = default_shell(yaml, root, "");
    const std::optional<TSNode> jobs_value = yaml.member(root, "jobs");
    if (!jobs_value) continue;
    const std::optional<TSNode> jobs = yaml.resolve(*jobs_value);
    if (!jobs) continue;
    // members() and not pairs(), so that jobs brought in by a merge key are read as well.
    yaml.members(*jobs, [&](std::string_view id, TSNode job_value) {
      const std::optional<TSNode> job = yaml.resolve(job_value);
      if (!job || !YamlTree::is_mapping(*job)) return;
      const std::optional<TSNode> steps = yaml.member(*job, "steps");
      if (steps)
        add_steps(yaml, *steps, default_shell(yaml, *job, shell), "jobs." + std::string(id) + ".",
                  out);
    });
  }
}

void extract_github_action(std::string_view file, Collector& out) {
  const YamlTree yaml(file, out);
  for (TSNode root : yaml.documents()) {
    const std::optional<TSNode> runs_value = yaml.member(root, "runs");
    if (!runs_value) continue;
    const std::optional<TSNode> runs = yaml.resolve(*runs_value);
    if (!runs || !YamlTree::is_mapping(*runs)) continue;
    const std::optional<TSNode> steps = yaml.member(*runs, "steps");
    // No default is looked up for an action: a step that names no shell is read as a shell script.
    if (steps) add_steps(yaml, *steps, "", "runs.", out);
  }
}

void extract_gitlab_ci(std::string_view file, Collector& out) {
  const YamlTree yaml(file, out);
  for (TSNode root : yaml.documents()) {
    yaml.members(root, [&](std::string_view key, TSNode value) {
      if (key == "before_script" || key == "after_script") {
        add_gitlab_script(yaml, value, std::string(key), 0, out);
        return;
      }
      if (std::find(kGitlabGlobals.begin(), kGitlabGlobals.end(), key) != kGitlabGlobals.end()) {
        return;
      }
      const std::optional<TSNode> job = yaml.resolve(value);
      // Hidden jobs such as .base are mappings like any other and are read here under their own
      // name.
      if (!job || !YamlTree::is_mapping(*job)) return;
      for (std::string_view script : kGitlabScripts) {
        if (std::optional<TSNode> lines = yaml.member(*job, script)) {
          add_gitlab_script(yaml, *lines, std::string(key) + "." + std::string(script), 0, out);
        }
      }
    });
  }
}

void extract_pre_commit(std::string_view file, Collector& out) {
  const YamlTree yaml(file, out);
  for (TSNode root : yaml.documents()) {
    const std::optional<TSNode> repos_value = yaml.member(root, "repos");
    const std::optional<TSNode> repos = repos_value ? yaml.resolve(*repos_value) : std::nullopt;
    if (!repos) continue;
    yaml.items(*repos, [&](std::size_t i, TSNode repo_value) {
      const std::optional<TSNode> repo = yaml.resolve(repo_value);
      // A missing `repo` gives nullopt, which also differs from "local", so such an entry is
      // skipped.
      if (!repo || yaml.text(*repo, "repo") != "local") return;
      const std::optional<TSNode> hooks_value = yaml.member(*repo, "hooks");
      const std::optional<TSNode> hooks = hooks_value ? yaml.resolve(*hooks_value) : std::nullopt;
      if (!hooks) return;
      yaml.items(*hooks, [&](std::size_t k, TSNode hook_value) {
        const std::optional<TSNode> hook = yaml.resolve(hook_value);
        if (!hook || !YamlTree::is_mapping(*hook)) return;
        const std::string language = yaml.text(*hook, "language").value_or("");
        if (language == "pygrep" || language == "fail") return;  // a pattern, a message
        const std::optional<TSNode> entry = yaml.member(*hook, "entry");
        if (!entry) return;
        std::optional<MappedText> line = yaml.scalar(*entry);
        if (!line || line->empty()) return;
        if (std::optional<TSNode> args_value = yaml.member(*hook, "args")) {
          if (std::optional<TSNode> args = yaml.resolve(*args_value)) {
            yaml.items(*args, [&](std::size_t, TSNode arg) {
              if (std::optional<MappedText> word = yaml.scalar(arg)) {
                line->put(' ', start_of(arg));
                // The entry stays unquoted because it may hold several words, while each argument
                // is quoted to remain one word whatever spaces it contains. Its bytes map to the
                // argument's place in the list.
                line->put(shell_quoted(word->text), start_of(arg));
              }
            });
          }
        }
        std::string where = "repos[" + std::to_string(i) + "].hooks[" + std::to_string(k) + "]";
        // The id is added for the reader, as in repos[0].hooks[2] lint; the indices alone already
        // tell hooks apart.
        if (std::optional<std::string> id = yaml.text(*hook, "id")) where += " " + *id;
        add_shell_script(*line, ScanSource::PreCommit, where, start_of(*entry), out);
      });
    });
  }
}

}  // namespace corvane::scanning
