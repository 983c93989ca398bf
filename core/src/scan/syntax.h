// The grammars of the files scan reads, and the statements of shell text.
#pragma once

#include <cstdint>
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

// Each statement of shell text, as the source runs it through a shell, is one command:
// lists and pipelines whole, the bodies of functions, conditionals and loops statement
// by statement. A script that cannot be parsed within the bounds is one command.
void add_shell_script(const MappedText& script, ScanSource source, std::string_view where,
                      std::uint32_t value_begin, Collector& out);

}  // namespace corvane::scanning
