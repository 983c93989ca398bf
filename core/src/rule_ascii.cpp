// Rule files handed to toml++ as ASCII text of the same meaning.
//
// toml++ (3.3 and 3.4 alike) asks its whitespace test about the characters it meets outside
// strings, also while it scans ahead over a bad value for its error message, and that test
// reaches __builtin_unreachable for most non-ASCII code points from U+00A1 to U+FEFE:
// undefined behaviour on a hostile file (found by fuzzing: a bare key ending in U+0494, a
// number followed by a quoted "é"). So toml++ only ever reads ASCII: a non-ASCII character in
// a string becomes a \U escape (a literal string becomes the basic string of the same value),
// one in a comment becomes '?', and one anywhere else refuses the text, which is no TOML then.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "custom_rules.h"
#include "unicode.h"

namespace corvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // toml++ skips it at the start

bool is_ascii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

class AsciiRewrite {
 public:
  explicit AsciiRewrite(std::string_view text) : text_(text) {}

  std::optional<std::string> run() {
    if (text_.starts_with(kByteOrderMark)) copy(kByteOrderMark.size());
    while (more()) {
      if (!outside()) return std::nullopt;
    }
    return std::move(out_);
  }

 private:
  bool more() const { return i_ < text_.size(); }
  bool at(std::string_view s) const { return text_.substr(i_, s.size()) == s; }
  char next() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : '\0'; }

  void copy(std::size_t n) {
    n = std::min(n, text_.size() - i_);
    out_.append(text_.substr(i_, n));
    i_ += n;
  }

  // The character at i_ as a \U escape; false when it is not well-formed UTF-8.
  bool escape() {
    const Utf8Char c = decode_utf8(text_, i_);
    if (is_ill_formed(c)) return false;
    fmt::format_to(std::back_inserter(out_), "\\U{:08X}", static_cast<unsigned>(c.code_point));
    i_ += c.length;
    return true;
  }

  bool outside() {
    const char c = text_[i_];
    if (c == '#') return comment();
    if (c == '"') return basic_string(at("\"\"\""));
    if (c == '\'') return literal_string(at("'''"));
    if (!is_ascii(c)) return false;
    copy(1);
    return true;
  }

  bool comment() {
    while (more() && text_[i_] != '\n') {
      if (is_ascii(text_[i_])) {
        copy(1);
        continue;
      }
      const Utf8Char c = decode_utf8(text_, i_);
      if (is_ill_formed(c)) return false;
      out_ += '?';
      i_ += c.length;
    }
    return true;
  }

  bool basic_string(bool multi_line) {
    copy(multi_line ? 3 : 1);
    while (more()) {
      const char c = text_[i_];
      if (c == '\\') {
        if (!is_ascii(next())) return false;  // no escape starts with such a character
        copy(2);
      } else if (multi_line ? at("\"\"\"") : c == '"') {
        return close('"', multi_line);
      } else if (!multi_line && c == '\n') {
        return true;  // left open: toml++ refuses it
      } else if (is_ascii(c)) {
        copy(1);
      } else if (!escape()) {
        return false;
      }
    }
    return true;
  }

  bool literal_string(bool multi_line) {
    out_ += multi_line ? "\"\"\"" : "\"";
    i_ += multi_line ? 3 : 1;
    while (more()) {
      const char c = text_[i_];
      if (multi_line ? at("'''") : c == '\'') {
        return close('\'', multi_line);
      } else if (!multi_line && c == '\n') {
        return true;  // left open: toml++ refuses it
      } else if (c == '\\' || c == '"') {
        out_ += '\\';
        copy(1);
      } else if (is_ascii(c)) {
        copy(1);
      } else if (!escape()) {
        return false;
      }
    }
    return true;
  }

  // The closing quotes of a string opened with `quote`, written as a basic string's. Up to
  // two quotes before a multi-line string's closing three belong to its content. A quote
  // right after a string never is TOML; refusing it keeps two strings from running together.
  bool close(char quote, bool multi_line) {
    std::size_t run = 0;
    while (i_ + run < text_.size() && text_[i_ + run] == quote) ++run;
    const std::size_t closing = multi_line ? 3 : 1;
    const std::size_t content = multi_line ? std::min<std::size_t>(run, 5) - closing : 0;
    out_.append(content, quote);
    out_.append(closing, '"');
    i_ += content + closing;
    return !more() || (text_[i_] != '"' && text_[i_] != '\'');
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::string out_;
};

}  // namespace

std::optional<std::string> ascii_toml(std::string_view text) {
  return AsciiRewrite(text).run();
}

}  // namespace corvane
