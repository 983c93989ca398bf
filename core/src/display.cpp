// Text shown to people: escaping of what a terminal would act on, colour, numbers.
#include "corvane/display.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace corvane {
namespace {

// Both ends belong to the range.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// Control (Cc), format (Cf), separator (Zs, Zl, Zp; not the space), surrogate (Cs) and
// private-use (Co) characters of Unicode 14, in order: what Python's str.isprintable
// refuses, less the unassigned code points.
constexpr std::array<CodeRange, 28> kUnprintable{{
    {0x0, 0x1f},        {0x7f, 0xa0},       {0xad, 0xad},       {0x600, 0x605},
    {0x61c, 0x61c},     {0x6dd, 0x6dd},     {0x70f, 0x70f},     {0x890, 0x891},
    {0x8e2, 0x8e2},     {0x1680, 0x1680},   {0x180e, 0x180e},   {0x2000, 0x200f},
    {0x2028, 0x202f},   {0x205f, 0x2064},   {0x2066, 0x206f},   {0x3000, 0x3000},
    {0xd800, 0xf8ff},   {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd},
    {0x110cd, 0x110cd}, {0x13430, 0x13438}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a},
    {0xe0001, 0xe0001}, {0xe0020, 0xe007f}, {0xf0000, 0xffffd}, {0x100000, 0x10fffd},
}};

// Finds the first range that begins after the code; only the one before it can hold the code,
// which relies on the table being sorted without overlaps. For 0x85 the search stops at 0xad and
// the range 0x7f to 0xa0 before it matches; for 0x41 the candidate ends at 0x1f, so it is
// printable.
bool unprintable(char32_t code) {
  const auto* it = std::upper_bound(kUnprintable.begin(), kUnprintable.end(), code,
                                    [](char32_t c, const CodeRange& r) { return c < r.first; });
  return it != kUnprintable.begin() && code <= (it - 1)->last;
}

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when invalid.
std::size_t decode(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // Sequence length, payload bits of the lead byte, and the least code point of that length
  // (anything less is an overlong form).
  struct Lead {
    std::size_t length;
    unsigned char bits;
    char32_t min;
  };
  Lead form{};
  // 0xc0 and 0xc1 could only begin overlong forms, 0x80 to 0xbf are continuation bytes, and leads
  // above 0xf4 would pass 0x10ffff, so all of these fall through to 0.
  if (lead >= 0xc2 && lead <= 0xdf) {
    form = {2, 0x1f, 0x80};
  } else if (lead >= 0xe0 && lead <= 0xef) {
    form = {3, 0x0f, 0x800};
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    form = {4, 0x07, 0x10000};
  } else {
    return 0;
  }
  const std::size_t length = form.length;
  const char32_t min = form.min;
  // Each continuation byte then adds six bits: E2 84 AA starts as 0x2, becomes 0x84 and ends as
  // 0x212a.
  code = lead & form.bits;
  // Must come before the loop, which reads the continuation bytes without checking the end of the
  // text.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3f);
  }
  // The byte patterns alone still admit E0 80 80 (0, below the minimum 0x800), ED A0 80 (the
  // surrogate 0xd800) and F4 90 80 80 (0x110000).
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

void append_escape(std::string& out, char32_t code) {
  switch (code) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (code < 0x100) {
    fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned>(code));
  } else if (code < 0x10000) {
    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(code));
  } else {
    fmt::format_to(std::back_inserter(out), "\\U{:08x}", static_cast<unsigned>(code));
  }
}

}  // namespace

bool valid_utf8(std::string_view text) {
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = decode(text, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = decode(text, i, code);
    if (length == 0) {
      // Only the one offending byte is escaped and skipped, so a valid character right after it
      // survives: the byte 0xe2 followed by "A" gives \xe2A. The cast keeps a high byte from being
      // sign-extended into a huge code.
      append_escape(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (unprintable(code)) {
      append_escape(out, code);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

// An empty line is blank too, and only ASCII white space counts: a no-break space makes the line
// not blank.
bool blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

// The level is the index, so the values of RiskLevel must run from 0 to 3 in the order of the
// colours. The views point at string literals and stay valid after the return.
std::string_view level_colour(RiskLevel level) {
  constexpr std::array<std::string_view, 4> kColours{"\x1b[32m", "\x1b[33m", "\x1b[31m",
                                                     "\x1b[1;31m"};
  return kColours[static_cast<std::size_t>(level)];
}

// Without a colour code nothing is added, not even the reset.
std::string paint(std::string_view text, std::string_view code, bool colour) {
  if (!colour || code.empty()) return std::string(text);
  return fmt::format("{}{}{}", code, text, kReset);
}

std::string grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is left: 1234567 has seven digits, so commas
    // precede index 1 (six left) and index 4 (three left), giving 1,234,567. The test for 0 keeps
    // 123 from becoming ",123".
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace corvane
