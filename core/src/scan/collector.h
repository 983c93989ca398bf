// What every extractor shares: text decoded from a file with the file offset of each of
// its bytes, file positions, and the collection of the commands found.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/scan.h"
#include "text.h"

namespace corvane::scanning {

// The comment that silences the commands on its line (and, standing alone, on the next).
inline constexpr std::string_view kIgnoreMarker = "corvane: ignore";

// Text decoded from a file (escapes, indentation, quotes removed) that remembers where
// each byte came from: origin[i] is the file offset of text[i].
struct MappedText {
  std::string text;
  std::vector<std::uint32_t> origin;

  // file[begin, end) copied as it is.
  void copy(std::string_view file, std::size_t begin, std::size_t end);
  // Decoded bytes that all stand for the file bytes starting at `at`.
  void put(std::string_view decoded, std::uint32_t at);
  void put(char c, std::uint32_t at) { put(std::string_view(&c, 1), at); }
  void append(const MappedText& other);
  bool empty() const { return text.empty(); }
};

// File offsets to line and column. Columns are counted on from the last offset asked
// for when it lies earlier on the same line, so that the positions of many commands on
// one long line (a minified file) cost time linear in the line.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  TextPosition at(std::uint32_t offset);

 private:
  std::string_view text_;
  std::vector<std::uint32_t> starts_;
  std::uint32_t last_offset_ = 0;
  TextPosition last_;
};

// The `value_begin` of commands that are not held by a value (a whole script file).
inline constexpr std::uint32_t kNoValue = UINT32_MAX;

// Most commands taken from one file; past it the file is reported as cut short.
inline constexpr std::size_t kMaxCommandsPerFile = 10000;

class Collector {
 public:
  explicit Collector(std::string_view file);

  std::string_view file() const { return file_; }
  // Whether comments need collecting at all: the file holds the marker somewhere.
  bool wants_comments() const { return wants_comments_; }
  // A comment starting at the file offset; kept when it holds the marker.
  void comment(std::uint32_t begin, std::string_view text);

  // A command covering file[begin, end). `value_begin` is where the value holding it
  // starts (a key's string, a step's script): a marker there silences it too.
  void add(std::string command, std::uint32_t begin, std::uint32_t end, ScanSource source,
           std::string_view where, std::uint32_t value_begin);
  // The same for a part [from, to) of decoded text.
  void add(const MappedText& text, std::size_t from, std::size_t to, ScanSource source,
           std::string_view where, std::uint32_t value_begin);
  // Words run without a shell (exec form), shown as one shell-quoted command line.
  void add_argv(const std::vector<MappedText>& words, ScanSource source, std::string_view where);

  // The first problem is kept.
  void problem(std::string text);
  void syntax_error(std::uint32_t offset);  // "syntax error at LINE:COLUMN"
  bool full() const { return commands_.size() >= kMaxCommandsPerFile; }
  // The commands in file order, duplicates (the same text at the same place) removed,
  // the silenced ones marked.
  Extraction finish();

 private:
  struct Found {
    ExtractedCommand command;
    std::uint32_t begin = 0;
    std::uint32_t value_begin = 0;
  };

  std::string_view file_;
  bool wants_comments_ = false;
  LineIndex lines_;
  std::vector<std::uint32_t> markers_;
  std::vector<Found> commands_;
  std::string problem_;
};

int hex_digit(char c);  // -1 when not a hex digit
void append_utf8(std::string& out, char32_t c);

}  // namespace corvane::scanning
