// Reading the corpus of real command lines (JSON lines with a "command" string)
// for robustness tests. Only what those tests need: the one string field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

// A cursor over one line: the read and skip methods advance pos_ and signal malformed input with
// nullopt or false, after which the position means nothing. The text is only viewed, so the caller
// must keep it alive. Parsing stops at the wanted member, and whatever follows it is not checked.
class JsonLine {
 public:
  explicit JsonLine(std::string_view text) : text_(text) {}

  // The top-level string member `key`; absent when missing, not a string or malformed.
  std::optional<std::string> string_member(std::string_view key) {
    // Starting over lets the same object be asked for several keys, even after a failed call.
    pos_ = 0;
    if (!consume('{')) return std::nullopt;
    if (consume('}')) return std::nullopt;
    while (true) {
      const auto name = read_string();
      if (!name || !consume(':')) return std::nullopt;
      skip_blanks();
      // The first member with this name decides; a non-string value gives nullopt without looking
      // for a later duplicate. Blanks were skipped beforehand because peek does not do so.
      if (*name == key) return peek() == '"' ? read_string() : std::nullopt;
      // A closing brace here means that the members ran out without the key, which callers see
      // just like malformed text.
      if (!skip_value() || consume('}')) return std::nullopt;
      if (!consume(',')) return std::nullopt;
    }
  }

 private:
  // Gives NUL at the end, so callers can test the next character without a bounds check of their
  // own.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void skip_blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  // Leading blanks are skipped even when the character does not match, but the mismatching
  // character itself stays unread.
  bool consume(char c) {
    skip_blanks();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  std::optional<std::uint32_t> read_hex4() {
    // Checked once up front so that the loop can index four characters freely.
    if (pos_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  // Expects a code point that is not a surrogate; read_unicode_escape replaces those first. U+00E9
  // takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
  static void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // \uXXXX, joining a surrogate pair; a lone surrogate becomes U+FFFD.
  bool read_unicode_escape(std::string& out) {
    auto code = read_hex4();
    if (!code) return false;
    if (*code >= 0xD800 && *code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      const std::size_t before = pos_;
      pos_ += 2;
      const auto low = read_hex4();
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        append_utf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
        return true;
      }
      pos_ = before;
    }
    append_utf8(out, *code >= 0xD800 && *code <= 0xDFFF ? 0xFFFD : *code);
    return true;
  }

  std::optional<std::string> read_string() {
    if (!consume('"')) return std::nullopt;
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character has nothing to escape.
      if (pos_ >= text_.size()) return std::nullopt;
      const char escape = text_[pos_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          if (!read_unicode_escape(out)) return std::nullopt;
          break;
        default:
          return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  // Skips one value of any kind; nesting is counted, strings are read whole.
  bool skip_value() {
    skip_blanks();
    int depth = 0;
    do {
      skip_blanks();
      const char c = peek();
      if (c == '"') {
        // Reading the string whole keeps brackets and commas inside it from being counted.
        if (!read_string()) return false;
      } else if (c == '{' || c == '[') {
        ++depth;
        ++pos_;
      } else if (c == '}' || c == ']') {
        // A closing bracket before any value was opened, as in {"a":}, means that the value is
        // missing.
        if (depth == 0) return false;
        --depth;
        ++pos_;
      } else if (c == '\0') {
        return false;
      } else if (depth > 0 && (c == ',' || c == ':')) {
        ++pos_;
      } else {
        // Numbers and literals are passed over without validation. The run stops before a comma,
        // closing bracket or blank, so in [1,2] the bracket is left for the next round to lower
        // the depth.
        while (pos_ < text_.size() &&
               std::string_view(",}] \t\r\n").find(text_[pos_]) == std::string_view::npos) {
          ++pos_;
        }
      }
    } while (depth > 0);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

inline std::optional<std::string> command_of_json_line(std::string_view line) {
  return JsonLine(line).string_member("command");
}

// The *.jsonl files of the corpus directory in name order; empty when it is missing.
inline std::vector<std::filesystem::path> corpus_files(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  // With an error code, a directory that cannot be opened yields an empty range instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps results that depend on the sequence
  // repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Calls visit(command, file, line_number) for every non-blank line; a line
// without a "command" string is passed as nullopt.
template <typename Visit>
void for_each_corpus_line(const std::filesystem::path& file, Visit&& visit) {
  // Binary mode leaves a carriage return in place on every platform; the blank test and the parser
  // both treat it as white space.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    // Counted before the blank test, so numbers start at 1 and agree with the line positions in
    // the file.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The command is a temporary, so a visitor that wants to keep it must copy or move it.
    visit(command_of_json_line(line), number);
  }
}

// Every command of the corpus, file by file; empty when the corpus is missing.
inline std::vector<std::string> corpus_commands(
    const std::filesystem::path& directory = CORVANE_CORPUS_DIR) {
  std::vector<std::string> commands;
  for (const auto& file : corpus_files(directory)) {
    for_each_corpus_line(file, [&](const std::optional<std::string>& command, std::size_t) {
      // Lines without a command are dropped, so an index into the result is not a line number.
      if (command) commands.push_back(*command);
    });
  }
  return commands;
}

}  // namespace corvane::test
