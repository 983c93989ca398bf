// The parser's view of a command line: segments, the operators between them, warnings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class QuoteStyle : std::uint8_t { SingleQuoted, DoubleQuoted, AnsiC, Heredoc, Unquoted };

enum class ExpansionKind : std::uint8_t {
  Variable,
  CommandSubstitution,
  Arithmetic,
  ProcessSubstitution,
  Brace,
  Tilde,
  Glob,
  NoExpansion,
};

enum class RedirectKind : std::uint8_t { Input, Output, Append, Heredoc, HereString };

// Entry k of ParsedCommand::operators lies between segment k and segment k+1.
enum class SegmentOperator : std::uint8_t { Pipe, And, Or, Sequence, Background };

struct Argument {
  std::string text;  // exactly as written
  bool quoted = false;
  QuoteStyle quote_style = QuoteStyle::Unquoted;
  bool has_expansion = false;
  ExpansionKind expansion = ExpansionKind::NoExpansion;
};

struct Redirection {
  std::string target;
  std::optional<std::uint32_t> fd;
  RedirectKind kind = RedirectKind::Output;
};

struct Assignment {
  std::string name;  // never empty
  std::string value;
};

struct CommandSegment {
  std::string text;
  std::optional<std::string> name;  // the command word as written
  std::vector<Argument> args;
  std::vector<Redirection> redirections;
  std::vector<Assignment> assignments;
  bool is_subshell = false;
};

enum class ParseWarningKind : std::uint8_t {
  ControlCharacters,  // payload: bytes
  UnicodeWhitespace,  // payload: chars
  AnsiCQuoting,
  EscapedOperator,
  CarriageReturn,
  ParseError,  // payload: message
};

struct ParseWarning {
  ParseWarningKind kind;
  std::vector<std::uint8_t> bytes;
  std::vector<char32_t> chars;
  std::string message;
};

struct ParsedCommand {
  std::vector<CommandSegment> segments;  // never empty after parse()
  std::vector<SegmentOperator> operators;
  std::vector<ParseWarning> warnings;
};

}  // namespace corvane
