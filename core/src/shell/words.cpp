/*
 * Turns one word node of a bash syntax tree into a Word: its raw text, the value left after quotes
 * and escapes are removed, and flags for tilde, glob, brace and expansion. read_word splits a
 * concatenation into parts and add_part picks a decoder by node kind; the decoders append to the
 * same value, so parts must be handled in source order. Two flags are shared along the way:
 * brace_open links unquoted parts of one word, and plain can be cleared here but is never set to
 * true. unescape_backquoted is separate and works on text alone.
 */
#include "shell/words.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "syntax_tree.h"

namespace corvane::shell {
namespace {

// Calls visit(child, index) for each child in order.
template <typename Visit>
void for_each_indexed_child(TSNode node, Visit&& visit) {
  // Unnamed tokens are counted too, so index 0 is the very first child of the node, named or not.
  std::size_t index = 0;
  visit_children(node, [&](TSNode child) { visit(child, index++); });
}

// Kinds whose result is known only at run time; add_part keeps their source text in the value and
// flags it.
bool is_expansion_kind(std::string_view kind) {
  static constexpr std::array<std::string_view, 6> kExpansions{
      "simple_expansion",     "expansion",        "command_substitution", "arithmetic_expansion",
      "process_substitution", "translated_string"};
  for (std::string_view known : kExpansions) {
    if (known == kind) return true;
  }
  return false;
}

// Named kinds of text, quotes and variable names: nothing in them runs.
bool is_text_kind(std::string_view kind) {
  static constexpr std::array<std::string_view, 12> kText{
      "word",          "string",        "string_content",        "raw_string",
      "ansi_c_string", "concatenation", "translated_string",     "simple_expansion",
      "expansion",     "variable_name", "special_variable_name", "number"};
  return std::find(kText.begin(), kText.end(), kind) != kText.end();
}

// A token, a leaf of text, or text whose children are tokens and leaves of text.
bool is_plain(TSNode node, std::string_view kind) {
  // An unnamed token counts as text whatever its kind.
  const bool text = !ts_node_is_named(node) || is_text_kind(kind);
  if (!text || ts_node_child_count(node) == 0) return text;
  bool plain = true;
  visit_children(node, [&](TSNode child) {
    // Only one level is looked at: $HOME passes because its children are leaves, while
    // ${x:-$(cmd)} fails because the substitution has children of its own.
    plain = plain && ts_node_child_count(child) == 0 &&
            (!ts_node_is_named(child) || is_text_kind(kind_of(child)));
  });
  return plain;
}

// An unquoted word: a backslash escapes the next character, and a backslash-newline
// disappears.
// `brace_open` carries an unquoted "{" over the parts of a concatenation.
void add_unquoted(std::string_view text, bool first_part, Word& word, bool& brace_open) {
  // A tilde counts only at the very start of the word, so a~ or a tilde in a later part sets
  // nothing.
  if (first_part && text.starts_with('~')) word.has_tilde = true;
  std::size_t copied = 0;  // text before this is in the value
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      word.value.append(text.substr(copied, i - copied));
      if (text[i + 1] != '\n') word.value += text[i + 1];
      ++i;
      copied = i + 1;
      continue;
    }
    if (c == '*' || c == '?' || c == '[') word.has_glob = true;
    if (c == '$') word.has_expansion = true;
    if (c == '{') brace_open = true;
    // Both {a,b} and {1..3} qualify. The brace may have been opened in an earlier part, as in
    // {"a",b}, where the comma comes after a quoted part.
    if (brace_open && (c == ',' || (c == '.' && i + 1 < text.size() && text[i + 1] == '.'))) {
      word.has_brace = true;
    }
  }
  word.value.append(text.substr(copied));
}

// The text of a double-quoted string between its children: a backslash escapes only
// $ ` " \ and newline.
void add_double_quoted(std::string_view text, Word& word) {
  if (text.find('\\') == std::string_view::npos) {
    word.value.append(text);
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == '$' || next == '`' || next == '"' || next == '\\') {
        word.value += next;
        ++i;
        continue;
      }
      if (next == '\n') {
        ++i;
        continue;
      }
    }
    // Any other backslash stays: \n inside double quotes gives a backslash and then an n.
    word.value += c;
  }
}

// Gives -1 for a character that is no hex digit; the caller also rejects digits too large for its
// base, such as 8 in octal.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Quotes and the backslash have no case of their own and come back unchanged through the default.
char simple_escape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'e':
    case 'E':
      return '\x1b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    default:
      return c;
  }
}

// Reads the number of an \xHH or \NNN escape starting at `i`; returns the bytes used.
std::size_t numeric_escape(std::string_view text, std::size_t i, int base, std::size_t max_digits,
                           std::string& out) {
  int value = 0;
  std::size_t used = 0;
  while (used < max_digits && i + used < text.size()) {
    const int digit = hex_digit(text[i + used]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    ++used;
  }
  // The value is cut to one byte: \x41 gives 4 * 16 + 1 = 65, "A", and octal \777 is 511, stored
  // as 255. Without a digit nothing is appended and 0 is returned.
  if (used > 0) out += static_cast<char>(value & 0xFF);
  return used;
}

// The body of $'...': C-like escapes.
void add_ansi_c(std::string_view body, Word& word) {
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      word.value += body[i];
      continue;
    }
    const char next = body[++i];
    if (next == 'x') {
      i += numeric_escape(body, i + 1, 16, 2, word.value);
    } else if (next >= '0' && next <= '7') {
      // Here the digits start at i itself, not after it, so one less is added. Both branches leave
      // i on the last digit, since the loop steps past it. The subtraction cannot wrap, because
      // next is already known to be an octal digit.
      i += numeric_escape(body, i, 8, 3, word.value) - 1;
    } else {
      word.value += simple_escape(next);
    }
  }
}

// Drops `open` bytes in front and `close` bytes behind; text too short to hold both gives an empty
// view.
std::string_view between(std::string_view text, std::size_t open, std::size_t close) {
  if (text.size() < open + close) return {};
  return text.substr(open, text.size() - open - close);
}

void add_string(TSNode node, std::string_view source, Word& word, bool& plain) {
  const std::uint32_t end = ts_node_end_byte(node);
  // `at` is the first source byte not yet in the value. It starts behind the opening quote, which
  // is two bytes long for $".
  std::uint32_t at = ts_node_start_byte(node) + (kind_of(node) == "translated_string" ? 2 : 1);
  const std::uint32_t close = end > at ? end - 1 : at;
  visit_children(node, [&](TSNode child) {
    // Tokens do not move `at`, so a token that is part of the text, such as a lone $, is picked up
    // with the next gap or the tail.
    if (!ts_node_is_named(child)) {
      plain = plain && ts_node_child_count(child) == 0;
      return;
    }
    const std::string_view kind = kind_of(child);
    plain = plain && is_plain(child, kind);
    const std::uint32_t begin = ts_node_start_byte(child);
    // Text that belongs to no named child still has to reach the value, so the gap in front of
    // each child is decoded first.
    if (begin > at) add_double_quoted(source.substr(at, begin - at), word);
    const std::string_view text = node_text(child, source);
    if (kind == "string_content") {
      add_double_quoted(text, word);
    } else {
      word.value += text;
      word.has_expansion = true;
    }
    at = std::max(at, ts_node_end_byte(child));
  });
  if (close > at) add_double_quoted(source.substr(at, close - at), word);
}

// One part of a word; a concatenation's parts are never concatenations.
void add_part(TSNode node, std::string_view source, bool first_part, Word& word, bool& brace_open,
              bool& plain) {
  const std::string_view kind = kind_of(node);
  const std::string_view text = node_text(node, source);
  const bool quoted = kind == "string" || kind == "translated_string";
  // Strings are judged child by child in add_string instead: is_plain would refuse "$HOME", as the
  // expansion inside the string has children itself.
  if (!quoted) plain = plain && is_plain(node, kind);
  if (kind == "raw_string") {
    word.value += between(text, 1, 1);
  } else if (quoted) {
    add_string(node, source, word, plain);
  } else if (kind == "ansi_c_string") {
    add_ansi_c(between(text, 2, 1), word);
  } else if (is_expansion_kind(kind)) {
    word.value += text;
    word.has_expansion = true;
  } else if (kind == "brace_expression") {
    word.value += text;
    word.has_brace = true;
  } else {
    add_unquoted(text, first_part, word, brace_open);
  }
}

}  // namespace

Word read_word(TSNode node, std::string_view source, bool& plain) {
  Word word;
  word.raw = std::string(node_text(node, source));
  word.value.reserve(word.raw.size());
  bool brace_open = false;
  // A word that is not a concatenation is one part, and so also the first part, where a tilde
  // counts.
  if (kind_of(node) != "concatenation") {
    add_part(node, source, true, word, brace_open, plain);
    return word;
  }
  for_each_indexed_child(node, [&](TSNode part, std::size_t index) {
    add_part(part, source, index == 0, word, brace_open, plain);
  });
  return word;
}

std::string unescape_backquoted(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    // The escaped character is appended without being looked at again, so \\$ becomes \$ and not
    // $. A backslash before any other character stays.
    if (body[i] == '\\' && i + 1 < body.size() &&
        (body[i + 1] == '`' || body[i + 1] == '\\' || body[i + 1] == '$')) {
      ++i;
    }
    out += body[i];
  }
  return out;
}

}  // namespace corvane::shell
