// parse(): the scans for suspicious characters, the tree-sitter parse and the walk.
#include <tree_sitter/api.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/corvane.h"
#include "unicode.h"
#include "walk.h"

extern "C" const TSLanguage* tree_sitter_bash(void);

namespace corvane {
namespace {

// Longest command line handed to tree-sitter. The runtime's error recovery
// takes time and memory quadratic in the length of some malformed lines (a
// 16 KiB line of "-a|" needs about a second and a few hundred MB, and the work
// sits where it cannot be cancelled), so a longer line is treated as if the
// runtime had returned no tree: one segment with the whole line.
constexpr std::size_t kMaxParsedBytes = 16 * 1024;

constexpr std::string_view kNoTree = "tree-sitter parse returned None";
constexpr std::string_view kErrorNodes = "parse tree contains error nodes";

constexpr bool is_control_byte(unsigned char byte) {
  return byte <= 0x08 || byte == 0x0B || byte == 0x0C || (byte >= 0x0E && byte <= 0x1F) ||
         byte == 0x7F;
}

constexpr bool is_escapable_operator(char c) {
  return c == ';' || c == '|' || c == '&';
}

// What one pass over the command line finds.
struct Findings {
  std::vector<std::uint8_t> control_bytes;
  std::vector<char32_t> unicode_whitespace;
  bool carriage_return = false;
  bool ansi_c_quoting = false;
  bool escaped_operator = false;
  IllFormedBytes ill_formed;
};

void note_ascii(std::string_view command, std::size_t offset, Findings& findings) {
  const char c = command[offset];
  const char next = offset + 1 < command.size() ? command[offset + 1] : '\0';
  if (is_control_byte(static_cast<unsigned char>(c))) {
    findings.control_bytes.push_back(static_cast<std::uint8_t>(c));
  }
  if (c == '\r') findings.carriage_return = true;
  if (c == '$' && next == '\'') findings.ansi_c_quoting = true;
  if (c == '\\' && is_escapable_operator(next)) findings.escaped_operator = true;
}

// The ill-formed bytes are kept only for a line that will be parsed.
Findings scan_command(std::string_view command, bool keep_ill_formed) {
  Findings findings;
  std::size_t offset = 0;
  while (offset < command.size()) {
    if (static_cast<unsigned char>(command[offset]) < 0x80) {
      note_ascii(command, offset, findings);
      ++offset;
      continue;
    }
    const Utf8Char decoded = decode_utf8(command, offset);
    if (is_ill_formed(decoded)) {
      if (keep_ill_formed) findings.ill_formed.add(offset);
      ++offset;
      continue;
    }
    // Only non-ASCII characters reach here, so this is the non-ASCII White_Space list.
    if (is_white_space(decoded.code_point)) {
      findings.unicode_whitespace.push_back(decoded.code_point);
    }
    offset += decoded.length;
  }
  return findings;
}

ParseWarning warning(ParseWarningKind kind) {
  return ParseWarning{kind, {}, {}, {}};
}

void add_scan_warnings(Findings& findings, std::vector<ParseWarning>& warnings) {
  if (!findings.control_bytes.empty()) {
    ParseWarning found = warning(ParseWarningKind::ControlCharacters);
    found.bytes = std::move(findings.control_bytes);
    warnings.push_back(std::move(found));
  }
  if (!findings.unicode_whitespace.empty()) {
    ParseWarning found = warning(ParseWarningKind::UnicodeWhitespace);
    found.chars = std::move(findings.unicode_whitespace);
    warnings.push_back(std::move(found));
  }
  if (findings.carriage_return) warnings.push_back(warning(ParseWarningKind::CarriageReturn));
  if (findings.ansi_c_quoting) warnings.push_back(warning(ParseWarningKind::AnsiCQuoting));
  if (findings.escaped_operator) warnings.push_back(warning(ParseWarningKind::EscapedOperator));
}

ParseWarning parse_error(std::string_view message) {
  ParseWarning found = warning(ParseWarningKind::ParseError);
  found.message = std::string(message);
  return found;
}

// The runtime refuses a grammar only when they were built for incompatible
// language versions: a fault of the build, never of the input.
[[noreturn]] void grammar_installation_failed(const TSLanguage* language) {
  std::fprintf(stderr,
               "failed to set tree-sitter-bash language: Incompatible language version %u. "
               "Expected minimum %u, maximum %u\n",
               static_cast<unsigned>(ts_language_abi_version(language)),
               static_cast<unsigned>(TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION),
               static_cast<unsigned>(TREE_SITTER_LANGUAGE_VERSION));
  std::abort();
}

struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
using ParserPtr = std::unique_ptr<TSParser, ParserDeleter>;
using TreePtr = std::unique_ptr<TSTree, TreeDeleter>;

ParserPtr new_bash_parser() {
  ParserPtr parser(ts_parser_new());
  const TSLanguage* language = tree_sitter_bash();
  if (!ts_parser_set_language(parser.get(), language)) grammar_installation_failed(language);
  return parser;
}

// Creating a parser and installing the grammar costs more than parsing a typical
// command line, so each thread keeps one; a call uses it from reset to return
// and nothing else can run on it meanwhile.
TSParser* thread_bash_parser() {
  thread_local const ParserPtr parser = new_bash_parser();
  ts_parser_reset(parser.get());
  return parser.get();
}

bool is_parsed(std::string_view command) {
  return command.size() <= kMaxParsedBytes;
}

TreePtr parse_tree(std::string_view command) {
  if (!is_parsed(command)) return nullptr;
  return TreePtr(ts_parser_parse_string(thread_bash_parser(), nullptr, command.data(),
                                        static_cast<std::uint32_t>(command.size())));
}

}  // namespace

ParsedCommand parse(std::string_view command, ShellKind /*shell*/) {
  ParsedCommand parsed;
  Findings findings = scan_command(command, is_parsed(command));
  add_scan_warnings(findings, parsed.warnings);

  const TreePtr tree = parse_tree(command);
  if (!tree) {
    parsed.warnings.push_back(parse_error(kNoTree));
    CommandSegment whole;
    whole.text = std::string(command);
    parsed.segments.push_back(std::move(whole));
    return parsed;
  }

  const TSNode root = ts_tree_root_node(tree.get());
  if (ts_node_has_error(root)) parsed.warnings.push_back(parse_error(kErrorNodes));
  const SourceText source(command, findings.ill_formed.take());
  walk_program(root, source, parsed.segments, parsed.operators);
  if (parsed.segments.empty()) parsed.segments.emplace_back();
  return parsed;
}

}  // namespace corvane
