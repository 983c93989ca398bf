// A simple command as the shell hands it to the program, where the text alone tells: its
// words, its redirections and its prefix assignments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::shell {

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
inline constexpr std::array<std::string_view, 7> kRedirectOpNames{
    "read", "write", "append", "read_write", "duplicate", "heredoc", "here_string"};
constexpr std::string_view name(RedirectOp v) {
  return kRedirectOpNames[static_cast<std::size_t>(v)];
}

struct Redirect {
  RedirectOp op = RedirectOp::Write;
  std::optional<std::uint32_t> fd;
  Word target;               // file name, descriptor, here-string text or heredoc delimiter
  std::string body;          // a heredoc's lines between its delimiters
  bool body_expands = true;  // false when the delimiter was quoted: the body is literal
};

// A redirection that writes to a file: > >> <> and >&FILE, not a duplication.
constexpr bool writes_to_file(const Redirect& redirect) {
  return redirect.op == RedirectOp::Write || redirect.op == RedirectOp::Append ||
         redirect.op == RedirectOp::ReadWrite;
}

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

}  // namespace corvane::shell
