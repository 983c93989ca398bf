// The grammars of the files scan reads, and the statements of shell text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse_tree.h"
#include "scan/collector.h"
#include "syntax_tree.h"

namespace corvane::scanning {

enum class Grammar : std::uint8_t { Bash, Json, Yaml, Make };

// A parse bounded in work (a file is at most the scan's size limit, but the limit is the
// user's); null when the bound was reached.
TreePtr parse_text(Grammar grammar, std::string_view text);

// A whole file parsed with its format's grammar: a file that cannot be parsed within the
// bounds, or the first syntax error that `tolerated` does not accept, is reported to the
// collector, and so is every comment. Null when not parsed.
using Tolerated = bool (*)(TSNode error, std::string_view file);
TreePtr parse_file(Grammar grammar, std::string_view file, Collector& out,
                   Tolerated tolerated = nullptr);

// The keys and values of the last mapping looked into, read once for the lookups that
// follow (a task's label, type, command, arguments and options).
class FieldCache {
 public:
  struct Field {
    std::string key;
    TSNode value;
  };

  // The fields of `node`, filled by fill(fields) when it is not the node cached.
  template <typename Fill>
  const std::vector<Field>& of(TSNode node, Fill&& fill) {
    if (!cached_ || !ts_node_eq(*cached_, node)) {
      fields_.clear();
      fill(fields_);
      cached_ = node;
    }
    return fields_;
  }

 private:
  std::optional<TSNode> cached_;
  std::vector<Field> fields_;
};

// Each statement of shell text, as the source runs it through a shell, is one command:
// lists and pipelines whole, the bodies of functions, conditionals and loops statement
// by statement. A script that cannot be parsed within the bounds is one command.
void add_shell_script(const MappedText& script, ScanSource source, std::string_view where,
                      std::uint32_t value_begin, Collector& out);

}  // namespace corvane::scanning
