// A small splitter of one simple command's text into the guard's Words, redirections and
// assignments, for tests of the guard's tables before (and apart from) the real walk.
// Handles quotes, backslashes, $ expansions, globs, ~ and braces; no operators.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command.h"

namespace corvane::test {

// Raw keeps quotes and backslashes as written, while value drops the ones that only quote. The
// flags come from unquoted characters, except that $ and ` also count inside double quotes. An
// unclosed quote runs to the end of the text.
inline std::vector<shell::Word> split_words(std::string_view text) {
  std::vector<shell::Word> words;
  // Empty means that no word has begun. A quoted empty string '' still goes through current(), so
  // it gives a word with an empty value, while a run of blanks gives none.
  std::optional<shell::Word> word;
  const auto current = [&]() -> shell::Word& {
    if (!word) word.emplace();
    return *word;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (word) words.push_back(std::move(*word));
      word.reset();
      continue;
    }
    shell::Word& w = current();
    if (c == '\'') {
      const std::size_t end = text.find('\'', i + 1);
      // For 'ab' at i = 0, end is 3: raw takes four characters and value the two between the
      // quotes. Without a closing quote, stop is text.size() and substr clamps the length.
      const std::size_t stop = end == std::string_view::npos ? text.size() : end;
      w.raw.append(text.substr(i, stop + 1 - i));
      w.value.append(text.substr(i + 1, stop - i - 1));
      i = stop;
      continue;
    }
    if (c == '"') {
      w.raw += c;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        w.raw += text[i];
        // Within double quotes a backslash escapes just these four characters and otherwise stays
        // in value. An escaped $ skips the expansion check below.
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos) {
          w.value += text[++i];
          w.raw += text[i];
          continue;
        }
        if (text[i] == '$' || text[i] == '`') w.has_expansion = true;
        w.value += text[i];
      }
      w.raw += '"';
      continue;
    }
    w.raw += c;
    // The escaped character bypasses the checks below, so \* sets no glob flag and an escaped
    // blank does not split the word.
    if (c == '\\' && i + 1 < text.size()) {
      w.value += text[++i];
      w.raw += text[i];
      continue;
    }
    if (c == '$' || c == '`') w.has_expansion = true;
    if (c == '*' || c == '?' || c == '[') w.has_glob = true;
    if (c == '~' && w.value.empty()) w.has_tilde = true;
    if (c == '{') {
      const std::string_view rest = text.substr(i, text.find_first_of(" \t\n", i) - i);
      // A failed find gives npos, the largest size: {a,b} compares 2 < 4 and is a brace word, {a}
      // compares npos < 2 and is not.
      if (rest.find_first_of(",.") < rest.find('}')) w.has_brace = true;
    }
    w.value += c;
  }
  if (word) words.push_back(std::move(*word));
  return words;
}

// Redirections ("2>/dev/null", "> out", ">>log", "2>&1", "< in") and leading NAME=value
// words are taken out of the words.
inline shell::SimpleCommand command_of(std::string_view text) {
  using shell::RedirectOp;
  shell::SimpleCommand command;
  std::vector<shell::Word> words = split_words(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Operators are matched on the raw text, so a quoted '>' stays an ordinary word.
    const std::string raw = words[i].raw;
    std::size_t p = 0;
    while (p < raw.size() && std::isdigit(static_cast<unsigned char>(raw[p]))) ++p;
    const std::string_view rest = std::string_view(raw).substr(p);
    std::optional<RedirectOp> op;
    std::size_t length = 0;
    // Longer symbols stand before their own prefixes. With > tried first, >>log would become a
    // Write to ">log".
    for (const auto& [symbol, kind] :
         {std::pair<std::string_view, RedirectOp>{">>", RedirectOp::Append},
          {">&", RedirectOp::Duplicate},
          {"&>", RedirectOp::Write},
          {"<<<", RedirectOp::HereString},
          {"<>", RedirectOp::ReadWrite},
          {">", RedirectOp::Write},
          {"<", RedirectOp::Read}}) {
      if (rest.starts_with(symbol)) {
        op = kind;
        length = symbol.size();
        break;
      }
    }
    if (op && !words[i].raw.starts_with('"') && !words[i].raw.starts_with('\'')) {
      shell::Redirect redirect;
      redirect.op = *op;
      if (p > 0) redirect.fd = static_cast<std::uint32_t>(std::stoul(raw.substr(0, p)));
      std::string target(rest.substr(length));
      // In 2>&1 the target 1 is in the same word. In "> out" nothing follows the symbol, so the
      // next word is taken and skipped.
      if (target.empty() && i + 1 < words.size()) {
        redirect.target = words[++i];
      } else {
        redirect.target.raw = target;
        redirect.target.value = target;
      }
      command.redirects.push_back(std::move(redirect));
      continue;
    }
    const std::size_t equals = words[i].value.find('=');
    // Only words before the first command word qualify: in A=1 ls B=2, B=2 stays an argument.
    const bool assignment =
        command.words.empty() && equals != std::string::npos && equals > 0 &&
        (std::isalpha(static_cast<unsigned char>(words[i].value[0])) || words[i].value[0] == '_');
    if (assignment) {
      shell::Assignment a;
      a.name = words[i].value.substr(0, equals);
      a.value = words[i];
      // For A=b the value becomes "b", while raw still holds the whole A=b.
      a.value.value = words[i].value.substr(equals + 1);
      command.assignments.push_back(std::move(a));
      continue;
    }
    command.words.push_back(std::move(words[i]));
  }
  return command;
}

}  // namespace corvane::test
