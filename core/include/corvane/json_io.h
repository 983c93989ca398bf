// JSON read from hook events and log lines, bounded for hostile input, and JSON written
// one value per line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corvane {

// Deeper nesting than this is refused as invalid JSON: no event or log line needs it, and
// it keeps every later walk, copy and destruction of the value shallow.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonDocument {
  nlohmann::json value;  // null unless `valid`
  bool valid = false;
  // When the text failed only because of a lone surrogate escape (\ud800) in a string at
  // the top level of an object: the key it belonged to.
  std::string lone_surrogate_key;
};

// Strict JSON (valid UTF-8, no comments, nothing after the value but white space).
JsonDocument parse_json(std::string_view text);

// The string under `key` of an object, or null when absent or not a string.
const std::string* string_member(const nlohmann::json& object, std::string_view key);

// One compact JSON line; text that is not UTF-8 is replaced, never refused.
std::string json_line(const nlohmann::ordered_json& value);

}  // namespace corvane
