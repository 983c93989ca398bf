/*
 * Gathers the commands found in one file and turns them into a sorted result with line and column
 * positions. Extractors decode text into MappedText, whose two members grow in step so that any
 * decoded byte leads back to a file offset. The add functions translate those offsets through the
 * shared LineIndex, while comments holding the marker are stored by offset. Nothing is silenced
 * until finish(), which needs all commands and markers to be in, and which moves the results out,
 * so it comes last and once.
 */
#include "scan/collector.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace corvane::scanning {
namespace {

// UTF-8 continuation bytes have the top bits 10: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3
// gives 0xC0.
bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether only blanks stand before `offset` on its line.
bool alone_on_line(std::string_view file, std::uint32_t offset) {
  // The index is unsigned, so the loop stops at 0 and reads i - 1; reaching the start of the file
  // counts as the start of a line.
  for (std::uint32_t i = offset; i > 0; --i) {
    const char c = file[i - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

}  // namespace

void MappedText::copy(std::string_view file, std::size_t begin, std::size_t end) {
  end = std::min(end, file.size());
  // Also keeps a begin past the end of the file away from substr, which would throw.
  if (begin >= end) return;
  text.append(file.substr(begin, end - begin));
  for (std::size_t i = begin; i < end; ++i) origin.push_back(static_cast<std::uint32_t>(i));
}

void MappedText::put(std::string_view decoded, std::uint32_t at) {
  text.append(decoded);
  // One offset per decoded byte: an escape at offset 10 that decodes to two bytes adds 10 twice,
  // keeping origin as long as text.
  origin.insert(origin.end(), decoded.size(), at);
}

void MappedText::append(const MappedText& other) {
  text += other.text;
  // The offsets already refer to the file, so they are joined without shifting.
  origin.insert(origin.end(), other.origin.begin(), other.origin.end());
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(static_cast<std::uint32_t>(i + 1));
  }
}

TextPosition LineIndex::at(std::uint32_t offset) {
  offset = std::min<std::uint32_t>(offset, static_cast<std::uint32_t>(text_.size()));
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto line = static_cast<std::uint32_t>(next - starts_.begin());
  std::uint32_t from = starts_[line - 1];
  std::uint32_t column = 1;
  // Counting resumes only from an earlier or equal offset on the same line; going backwards
  // recounts from the line's start.
  if (last_.line == line && last_offset_ <= offset && last_offset_ >= from) {
    from = last_offset_;
    column = last_.column;
  }
  for (std::uint32_t i = from; i < offset; ++i) {
    // Columns count characters, not bytes: a two-byte character adds one.
    if (!is_continuation_byte(text_[i])) ++column;
  }
  last_offset_ = offset;
  last_ = {line, column};
  return last_;
}

Collector::Collector(std::string_view file)
    : file_(file),
      wants_comments_(file.find(kIgnoreMarker) != std::string_view::npos),
      lines_(file) {}

void Collector::comment(std::uint32_t begin, std::string_view text) {
  // The offset kept is where the comment begins, so a marker further down a multi-line comment
  // counts for the comment's first line.
  if (text.find(kIgnoreMarker) != std::string_view::npos) markers_.push_back(begin);
}

void Collector::add(std::string command, std::uint32_t begin, std::uint32_t end, ScanSource source,
                    std::string_view where, std::uint32_t value_begin) {
  if (full()) {
    // An earlier problem, such as a syntax error, stays in place, and the message is not built
    // again for each further command.
    if (problem_.empty()) {
      problem_ =
          "more than " + std::to_string(kMaxCommandsPerFile) + " commands; the rest not read";
    }
    return;
  }
  Found found;
  found.command.command = std::move(command);
  found.command.where = std::string(where);
  found.command.source = source;
  found.command.start = lines_.at(begin);
  found.command.end = lines_.at(end);
  found.begin = begin;
  found.value_begin = value_begin;
  commands_.push_back(std::move(found));
}

void Collector::add(const MappedText& text, std::size_t from, std::size_t to, ScanSource source,
                    std::string_view where, std::uint32_t value_begin) {
  to = std::min(to, text.text.size());
  // Covers empty text too, so the index to - 1 below cannot wrap around.
  if (from >= to) return;
  // Just past the last character: a decoded escape ends where its source ends.
  std::uint32_t end = text.origin[to - 1] + 1;
  while (end < file_.size() && is_continuation_byte(file_[end])) ++end;
  add(text.text.substr(from, to - from), text.origin[from], end, source, where, value_begin);
}

void Collector::add_argv(const std::vector<MappedText>& words, ScanSource source,
                         std::string_view where) {
  std::string command;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool first = true;
  for (const MappedText& word : words) {
    if (!command.empty()) command += ' ';
    command += shell_quoted(word.text);
    // A word without an origin still appears in the command line but cannot widen the file range.
    if (word.origin.empty()) continue;
    if (first) begin = word.origin.front();
    first = false;
    end = word.origin.back() + 1;
  }
  if (first) return;  // no word that came from the file
  add(std::move(command), begin, end, source, where, begin);
}

void Collector::problem(std::string text) {
  if (problem_.empty()) problem_ = std::move(text);
}

Extraction Collector::finish() {
  // Stable, so commands with the same begin keep the order they were added in; sorting also brings
  // repeats near each other for the comparison with the last command kept.
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const Found& a, const Found& b) { return a.begin < b.begin; });
  // Lines a marker silences: its own, and the next when it stands alone.
  std::vector<std::uint32_t> silenced;
  for (std::uint32_t marker : markers_) {
    const std::uint32_t line = lines_.at(marker).line;
    silenced.push_back(line);
    if (alone_on_line(file_, marker)) silenced.push_back(line + 1);
  }
  // Needed by the binary search; a line silenced by two markers may appear twice without harm.
  std::sort(silenced.begin(), silenced.end());
  const auto is_silenced = [&](std::uint32_t line) {
    return std::binary_search(silenced.begin(), silenced.end(), line);
  };
  Extraction out;
  out.problem = std::move(problem_);
  std::optional<std::uint32_t> last_begin;
  for (Found& found : commands_) {
    // The same text at the same place, reached twice (through an alias): taken once.
    if (last_begin == found.begin && out.commands.back().command == found.command.command) {
      continue;
    }
    // Set only when a command is kept, so a match above implies that out.commands has a last
    // element.
    last_begin = found.begin;
    // Without the kNoValue test, at() would clamp that offset to the end of the file and test its
    // last line.
    const bool value_silenced =
        found.value_begin != kNoValue && is_silenced(lines_.at(found.value_begin).line);
    // Only starting lines count: a marker on a later line of a multi-line command does not silence
    // it. The command stays in the result, flagged.
    found.command.ignored =
        !silenced.empty() && (is_silenced(found.command.start.line) || value_silenced);
    out.commands.push_back(std::move(found.command));
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, char32_t c) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form and become the replacement character
  // U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void Collector::syntax_error(std::uint32_t offset) {
  const TextPosition at = lines_.at(offset);
  // Goes through problem(), so only the first error of a file is reported.
  problem("syntax error at " + std::to_string(at.line) + ":" + std::to_string(at.column));
}

}  // namespace corvane::scanning
