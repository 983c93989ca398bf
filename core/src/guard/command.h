// The guard's view of a simple command: its words as the shell would hand them to the
// program, where the text alone tells, and its redirections.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/guard.h"
#include "corvane/types.h"

namespace corvane::guarding {

// One word of a command line.
struct Word {
  std::string raw;    // exactly as written
  std::string value;  // quotes removed, backslash escapes and $'...' decoded; any expansion
                      // is kept as written ("$HOME/x" stays "$HOME/x")
  bool has_expansion = false;  // $name, ${...}, $(...), `...`, $((...)): value unknown
  bool has_glob = false;       // an unquoted *, ? or [ that may match files
  bool has_tilde = false;      // an unquoted leading ~
  bool has_brace = false;      // an unquoted {a,b} or {1..3}

  // The value is exactly the word the program receives.
  bool is_literal() const { return !has_expansion && !has_glob && !has_tilde && !has_brace; }
};

enum class RedirectOp : std::uint8_t {
  Read,        // <
  Write,       // > >| &>
  Append,      // >> &>>
  ReadWrite,   // <>
  Duplicate,   // >&N <&N, closing with -
  Heredoc,     // << <<-
  HereString,  // <<<
};

struct Redirect {
  RedirectOp op = RedirectOp::Write;
  std::optional<std::uint32_t> fd;
  Word target;               // file name, descriptor, here-string text or heredoc delimiter
  std::string body;          // a heredoc's lines between its delimiters
  bool body_expands = true;  // false when the delimiter was quoted: the body is literal
};

struct Assignment {
  std::string name;
  Word value;
};

struct SimpleCommand {
  std::vector<Word> words;  // words[0] is the command name; empty for assignments alone
  std::vector<Assignment> assignments;
  std::vector<Redirect> redirects;
  bool piped_in = false;   // standard input comes from the command before, through a pipe
  bool piped_out = false;  // standard output goes to the command after, through a pipe

  std::string_view name() const { return words.empty() ? std::string_view{} : words[0].value; }
  std::span<const Word> args() const {
    return words.empty() ? std::span<const Word>{} : std::span<const Word>(words).subspan(1);
  }
};

// What one row of the guard's tables says about a command or a line.
struct RowMatch {
  GuardDecision decision = GuardDecision::None;
  std::string_view table;        // which table: "destructive", "read-only", ...
  std::string_view description;  // the row, in a few words: "git reset --hard: discards ..."
  std::optional<RiskFactor> risk_factor;
};

}  // namespace corvane::guarding
