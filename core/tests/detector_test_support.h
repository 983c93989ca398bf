// Helpers shared by the detector tests: rule names of a match mask, and the command
// texts of the shared corpus.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/injection.h"

namespace corvane::testing {

inline std::vector<std::string_view> fired_ids(std::span<const DetectorRule> rules,
                                               RuleMask fired) {
  std::vector<std::string_view> ids;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if ((fired >> i) & 1U) ids.push_back(rules[i].id);
  }
  return ids;
}

inline void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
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

// The value of the "command" member of one JSON line (string escapes decoded).
inline std::string json_command(std::string_view line) {
  constexpr std::string_view kKey = "\"command\":";
  auto pos = line.find(kKey);
  if (pos == std::string_view::npos) return {};
  pos = line.find('"', pos + kKey.size());
  std::string out;
  char32_t high_surrogate = 0;
  for (std::size_t i = pos + 1; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    const char e = line[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'u': {
        const auto c =
            static_cast<char32_t>(std::stoul(std::string(line.substr(i + 1, 4)), nullptr, 16));
        i += 4;
        if (c >= 0xD800 && c <= 0xDBFF) {
          high_surrogate = c;
        } else if (c >= 0xDC00 && c <= 0xDFFF && high_surrogate) {
          append_utf8(0x10000 + ((high_surrogate - 0xD800) << 10) + (c - 0xDC00), out);
          high_surrogate = 0;
        } else {
          append_utf8(c, out);
        }
        break;
      }
      default:
        out += e;
    }
  }
  return out;
}

// Every command of the corpus; empty when the corpus is not there.
inline std::vector<std::string> corpus_commands() {
  std::vector<std::string> commands;
  const std::filesystem::path dir = CORVANE_CORPUS_DIR;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return commands;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".jsonl") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) commands.push_back(json_command(line));
  }
  return commands;
}

}  // namespace corvane::testing
