// Fuzz target: bytes as a file of one of the formats `corvane scan` reads (the first byte
// picks the format), through its extractor. Whatever the bytes, the extraction ends within
// its bounds, every position lies inside the file, and the commands of a UTF-8 file are
// UTF-8. The guard that judges the commands is fuzzed by the classify target.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvane/display.h"
#include "corvane/scan.h"
#include "fuzz_checks.h"

namespace {

using corvane::fuzz::require;

bool within(const corvane::TextPosition& at, std::uint32_t lines) {
  return at.line >= 1 && at.line <= lines && at.column >= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto format = static_cast<corvane::ScanFormat>(data[0] % corvane::kScanFormatNames.size());
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const corvane::Extraction found = corvane::extract_commands(format, text);
  std::uint32_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  const bool utf8 = corvane::valid_utf8(text);
  require(found.commands.size() <= 10000);
  for (const corvane::ExtractedCommand& command : found.commands) {
    require(!command.command.empty());
    require(within(command.start, lines) && within(command.end, lines));
    // Columns count characters: in bytes that are not UTF-8 (which scan never reads) a
    // command may cover none.
    const bool ends_later =
        command.start.line < command.end.line ||
        (command.start.line == command.end.line && command.start.column < command.end.column);
    require(ends_later || (!utf8 && command.start.line == command.end.line));
    require(!utf8 || corvane::valid_utf8(command.command));
  }
  return 0;
}
