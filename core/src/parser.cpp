// parse(): the scans for suspicious characters, the tree-sitter parse and the walk.
#include "parser.h"

#include <time.h>
#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/corvane.h"
#include "parse_budget.h"
#include "parse_tree.h"
#include "text.h"
#include "unicode.h"
#include "walk.h"

extern "C" const TSLanguage* tree_sitter_bash(void);

namespace corvane {
namespace {

// How much work one parse may take. A parse cut short by the budget is treated as
// if the runtime had returned no tree: one segment with the whole line. A line
// over the byte or pipe limit gets that segment and those of its pieces (below).
// Measured on the release build (gcc 12 -O2,
// tree-sitter 0.26.1, tree-sitter-bash 0.25.1, Xeon, 2 shared cores):
//
// - Bytes. Valid lines cost the runtime about 0.1 us a byte, but in the error
//   recovery of some malformed lines one stretch of 100 operations, between two
//   checks of the budget, grows with the length: 0.06 s for 64 KiB of ")]",
//   0.24 s at 256 KiB, about 2 s at 1 MiB. 256 KiB still takes the heredocs
//   that coding agents write files with (a 200 KB one parses in 3-27 ms).
constexpr std::size_t kMaxParsedBytes = 256 * 1024;

// - Pipes. When a pipeline of n stages ends in a syntax error, the runtime
//   rebuilds it at the end of the input in one step of time and memory quadratic
//   in n that no budget can stop: 0.09 s for 2,000 stages, 0.33 s for 4,000,
//   1.4 s and 900 MB for 8,000. Every "|" that is not part of "||" counts, also
//   in quotes and heredocs, so the bound holds whatever the line's structure.
constexpr std::size_t kMaxParsedPipes = 2000;

// - Operations. The runtime reports progress every 100 parser operations; a
//   parse may take kMaxProgressReports of them. A count gives the same outcome
//   on every machine and build (the sanitizer builds are several times slower).
//   Realistic long lines stay far below: 4,000 commands of 35 bytes joined by
//   newlines (143 KB) 1,162 reports, a 200 KB heredoc with expansions on every
//   line 789, a quoted one 0, 20 KB of text after a command 0; no corpus line
//   more than 11. 256 KiB of "a;" takes about 13,000 and is cut short.
constexpr std::uint32_t kMaxProgressReports = 10000;

// - CPU time, a backstop. In the error recovery of some malformed lines one
//   stretch of 100 operations takes milliseconds (2.5 ms for 16 KiB of ")]",
//   19 ms for 64 KiB of "x=("), so the count alone would let them run for
//   minutes. Lines of 4 KiB or more are timed from the start, shorter ones from
//   their first progress report, so that most lines never read the clock.
//   Realistic lines finish far below it: the long ones above take at most 24 ms
//   (100 ms with ASan + UBSan), the corpus lines at most 2.2 ms. Only lines far
//   over a realistic count of operations can meet the backstop before the count,
//   and only there can the outcome differ between builds.
//   Sanitized builds stretch the backstop by their slowdown (parse_budget.h).
constexpr std::size_t kTimedFromTheStartBytes = 4 * 1024;
constexpr std::int64_t kMaxParseNanoseconds = 250'000'000 * kSanitizerSlowdown;
constexpr ParseLimits kBashLimits{kMaxProgressReports, kMaxParseNanoseconds,
                                  kTimedFromTheStartBytes};

// A line over the byte or pipe limit is also parsed piece by piece, so that a
// command stays visible however much text follows it: pieces of at most 4 KiB,
// cut after a newline where there is one, with at most 500 pipes each (about 6 ms
// for the rebuilt pipeline of the pipe limit's measurement), over the first
// kMaxParsedBytes of the line, sharing one budget. The whole line stays the
// first segment, so the verdict is never below that of the line alone.
constexpr std::size_t kPieceBytes = 4 * 1024;
constexpr std::size_t kPiecePipes = 500;

constexpr std::string_view kErrorNodes = "parse tree contains error nodes";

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

// Creating a parser and installing the grammar costs more than parsing a typical
// command line, so each thread keeps one; a call uses it from reset to return
// and nothing else can run on it meanwhile.
TSParser* thread_bash_parser() {
  thread_local const ParserPtr parser = new_grammar_parser(tree_sitter_bash(), "bash");
  return parser.get();
}

// A "|" that is not part of "||": a pipe of a pipeline, wherever it stands.
bool is_single_pipe(std::string_view command, std::size_t offset) {
  if (command[offset] != '|') return false;
  const bool doubled = (offset + 1 < command.size() && command[offset + 1] == '|') ||
                       (offset > 0 && command[offset - 1] == '|');
  return !doubled;
}

std::size_t count_pipes(std::string_view command) {
  std::size_t pipes = 0;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (is_single_pipe(command, i)) ++pipes;
  }
  return pipes;
}

// Most lines hold far fewer "|" than the limit; counting every "|" is the faster
// pass, and only a line with too many of them needs the exact count.
bool has_too_many_pipes(std::string_view command) {
  const auto bars = static_cast<std::size_t>(std::count(command.begin(), command.end(), '|'));
  return bars > kMaxParsedPipes && count_pipes(command) > kMaxParsedPipes;
}

bool is_parsed(std::string_view command) {
  return command.size() <= kMaxParsedBytes && !has_too_many_pipes(command);
}

// Null when the budget ran out.
TreePtr parse_tree(std::string_view command, ParseBudget& budget) {
  return parse_within(thread_bash_parser(), command, budget);
}

// Where the piece that starts at `start` ends: after the last newline within the
// piece's limits, or at those limits when it has none.
std::size_t piece_end(std::string_view command, std::size_t start) {
  std::size_t end = std::min(command.size(), start + kPieceBytes);
  std::size_t pipes = 0;
  for (std::size_t i = start; i < end; ++i) {
    if (is_single_pipe(command, i) && ++pipes > kPiecePipes) {
      end = i;
      break;
    }
  }
  if (end == command.size()) return end;
  const std::size_t newline = command.substr(start, end - start).rfind('\n');
  return newline == std::string_view::npos ? end : start + newline + 1;
}

void add_pieces(std::string_view command, ParsedCommand& parsed) {
  const std::string_view covered = command.substr(0, kMaxParsedBytes);
  ParseBudget budget(covered.size(), kBashLimits);
  for (std::size_t start = 0; start < covered.size();) {
    const std::size_t end = piece_end(covered, start);
    const std::string_view piece = covered.substr(start, end - start);
    start = end;
    const TreePtr tree = parse_tree(piece, budget);
    if (!tree) return;
    std::vector<CommandSegment> segments;
    std::vector<SegmentOperator> operators;
    walk_program(ts_tree_root_node(tree.get()), SourceText::scan(piece), segments, operators);
    if (segments.empty()) continue;
    parsed.operators.push_back(SegmentOperator::Sequence);
    for (auto& segment : segments) parsed.segments.push_back(std::move(segment));
    parsed.operators.insert(parsed.operators.end(), operators.begin(), operators.end());
  }
}

ParsedCommand whole_line_segment(std::string_view command, std::vector<ParseWarning> warnings) {
  ParsedCommand parsed;
  parsed.warnings = std::move(warnings);
  parsed.warnings.push_back(parse_error(kNotParsedWhole));
  CommandSegment whole;
  whole.text = std::string(command);
  parsed.segments.push_back(std::move(whole));
  return parsed;
}

}  // namespace

ParsedLine parse_keeping_tree(std::string_view command) {
  ParsedLine line;
  ParsedCommand& parsed = line.parsed;
  const bool within_limits = is_parsed(command);
  Findings findings = scan_command(command, within_limits);
  add_scan_warnings(findings, parsed.warnings);

  if (!within_limits) {
    parsed = whole_line_segment(command, std::move(parsed.warnings));
    add_pieces(command, parsed);
    return line;
  }
  ParseBudget budget(command.size(), kBashLimits);
  line.tree = parse_tree(command, budget);
  if (!line.tree) {
    parsed = whole_line_segment(command, std::move(parsed.warnings));
    return line;
  }

  const TSNode root = ts_tree_root_node(line.tree.get());
  if (ts_node_has_error(root)) parsed.warnings.push_back(parse_error(kErrorNodes));
  const SourceText source(command, findings.ill_formed.take());
  walk_program(root, source, parsed.segments, parsed.operators);
  if (parsed.segments.empty()) parsed.segments.emplace_back();
  return line;
}

ParsedCommand parse(std::string_view command, ShellKind /*shell*/) {
  return parse_keeping_tree(command).parsed;
}

}  // namespace corvane
