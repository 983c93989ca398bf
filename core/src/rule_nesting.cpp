// The nesting pre-check of rule files, in one pass over the text before toml++ sees it.
#include <array>
#include <cstddef>
#include <string_view>

#include "custom_rules.h"

namespace corvane {
namespace {

// toml++ walks and frees its tree recursively (about 1 KiB of stack per nested
// array), so a dotted key of 100,000 parts overflows any stack. Documents that could
// nest deeper than this are refused before parsing; rule files need about ten levels.
constexpr std::size_t kMaxNesting = 128;

// The scan follows the TOML structure just far enough to tell keys from values:
// strings and comments are skipped, dots count only inside keys and headers. Every
// key part counts two levels (a part may pass through an array of tables) and
// every array or inline table one; the result is never below the true depth.

std::size_t skip_multiline_string(std::string_view text, std::size_t i, char quote) {
  const char triple[] = {quote, quote, quote};
  const std::string_view closing(triple, 3);
  for (std::size_t j = i + 3; j < text.size();) {
    if (quote == '"' && text[j] == '\\') {
      j += 2;
    } else if (text.substr(j, 3) == closing) {
      j += 3;
      // Up to two quotes right before the closing ones belong to the content.
      for (int extra = 0; extra < 2 && j < text.size() && text[j] == quote; ++extra) ++j;
      return j;
    } else {
      ++j;
    }
  }
  return text.size();
}

// Index just past the string starting at text[i]; a single-line string left open
// stops before the newline.
std::size_t skip_string(std::string_view text, std::size_t i) {
  const char quote = text[i];
  if (text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) {
    return skip_multiline_string(text, i, quote);
  }
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (quote == '"' && text[j] == '\\') {
      ++j;
    } else if (text[j] == quote) {
      return j + 1;
    } else if (text[j] == '\n') {
      return j;
    }
  }
  return text.size();
}

std::size_t skip_comment(std::string_view text, std::size_t i) {
  const auto newline = text.find('\n', i);
  return newline == std::string_view::npos ? text.size() : newline;
}

class NestingScan {
 public:
  // False as soon as some node could lie deeper than kMaxNesting.
  bool step(char c) {
    switch (mode_) {
      case Mode::Header:
        return header(c);
      case Mode::Key:
        return key(c);
      case Mode::Value:
        return value(c);
    }
    return true;
  }

 private:
  enum class Mode : std::uint8_t { Key, Value, Header };
  struct Frame {
    bool is_table;
    std::uint16_t depth;  // depth of the container itself
  };

  bool header(char c) {
    if (c == '.') return add_key_part();
    if (c == ']') {
      statement_base_ = base_ + 2 * parts_ + 1;
      mode_ = Mode::Value;  // the rest of the line holds nothing that nests
    }
    return true;
  }

  bool key(char c) {
    switch (c) {
      case '.':
        return add_key_part();
      case '=':
        value_depth_ = base_ + 2 * parts_;
        mode_ = Mode::Value;
        return true;
      case '[':
        if (open_ == 0) start_key(0, Mode::Header);
        return true;
      default:
        return value(c);
    }
  }

  bool value(char c) {
    switch (c) {
      case '[':
        return push(false);
      case '{':
        return push(true);
      case ']':
      case '}':
        if (open_ > 0) --open_;
        mode_ = Mode::Value;
        return true;
      case ',':
        if (open_ > 0) next_element();
        return true;
      case '\n':
        if (open_ == 0) start_key(statement_base_, Mode::Key);
        return true;
      default:
        return true;
    }
  }

  bool add_key_part() {
    ++parts_;
    return base_ + 2 * parts_ + 1 <= kMaxNesting;
  }

  void start_key(std::size_t base, Mode mode) {
    base_ = base;
    parts_ = 1;
    mode_ = mode;
  }

  bool push(bool is_table) {
    if (value_depth_ + 1 > kMaxNesting || open_ == frames_.size()) return false;
    frames_[open_++] = Frame{is_table, static_cast<std::uint16_t>(value_depth_)};
    if (is_table) {
      start_key(value_depth_, Mode::Key);
    } else {
      ++value_depth_;
    }
    return true;
  }

  void next_element() {
    const Frame& frame = frames_[open_ - 1];
    if (frame.is_table) {
      start_key(frame.depth, Mode::Key);
    } else {
      value_depth_ = frame.depth + std::size_t{1};
      mode_ = Mode::Value;
    }
  }

  Mode mode_ = Mode::Key;
  std::size_t statement_base_ = 0;  // depth of the table the last header opened
  std::size_t base_ = 0;            // depth of the table the current key goes into
  std::size_t parts_ = 1;           // parts of the current key so far
  std::size_t value_depth_ = 0;     // depth of the value being read
  std::array<Frame, kMaxNesting> frames_{};
  std::size_t open_ = 0;
};

}  // namespace

bool nests_too_deep(std::string_view text) {
  NestingScan scan;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = skip_string(text, i);
    } else if (c == '#') {
      i = skip_comment(text, i);
    } else {
      if (!scan.step(c)) return true;
      ++i;
    }
  }
  return false;
}

}  // namespace corvane
