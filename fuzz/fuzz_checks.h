// Checks shared by the fuzz targets: a violated one is a finding, reported by trapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvane/types.h"

namespace corvane::fuzz {

[[noreturn]] inline void fail() {
  __builtin_trap();
}

inline void require(bool condition) {
  if (!condition) fail();
}

// The JSON writer must produce one well-formed value whatever the input held. Bytes at
// or above 0x80 are copied as they are (the module decodes them leniently), so only the
// structure, the escapes and the absence of raw control bytes are checked. Iterative,
// so that a deeply nested text cannot overflow the checker's own stack.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  bool valid() {
    skip_value();
    return ok_ && pos_ == text_.size();
  }

 private:
  enum class Frame : std::uint8_t { Array, Object };

  void skip_value() {
    if (!value()) return;
    while (ok_ && !stack_.empty()) {
      const char c = next();
      if (c == ',') {
        if (stack_.back() == Frame::Object && !key()) return;
        if (!value()) return;
      } else if ((c == ']' && stack_.back() == Frame::Array) ||
                 (c == '}' && stack_.back() == Frame::Object)) {
        stack_.pop_back();
      } else {
        ok_ = false;
      }
    }
  }

  // Reads a scalar, or opens a container and reads its first element (if any).
  bool value() {
    const char c = next();
    if (c == '"') return string();
    if (c == '[') {
      stack_.push_back(Frame::Array);
      if (peek() == ']') return true;
      return value();
    }
    if (c == '{') {
      stack_.push_back(Frame::Object);
      if (peek() == '}') return true;
      return key() && value();
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number(c);
    --pos_;
    return literal("null") || literal("true") || literal("false") || (ok_ = false);
  }

  bool key() {
    if (next() != '"' || !string() || next() != ':') ok_ = false;
    return ok_;
  }

  bool string() {
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return ok_ = false;
      if (c != '\\') continue;
      const char e = next();
      if (e == 'u') {
        for (int i = 0; i < 4; ++i) {
          const char h = next();
          const bool hex =
              (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F');
          if (!hex) return ok_ = false;
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos || e == '\0') {
        return ok_ = false;
      }
    }
    return ok_ = false;
  }

  bool number(char first) {
    if (first == '-' && !(peek() >= '0' && peek() <= '9')) return ok_ = false;
    while (peek() >= '0' && peek() <= '9') ++pos_;
    return true;
  }

  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  char next() { return pos_ < text_.size() ? text_[pos_++] : (ok_ = false, '\0'); }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::vector<Frame> stack_;
};

inline RiskLevel expected_level(std::uint8_t score) {
  if (score <= 20) return RiskLevel::Safe;
  if (score <= 50) return RiskLevel::Caution;
  if (score <= 80) return RiskLevel::Danger;
  return RiskLevel::Critical;
}

inline QuickDecision expected_decision(std::uint8_t score) {
  if (score <= 20) return QuickDecision::Safe;
  if (score <= 80) return QuickDecision::Risky;
  return QuickDecision::Blocked;
}

// A complete result whose verdict agrees with its own score. A line that could not be
// parsed fully never comes out below its parse penalty.
inline void check_result(const AnalysisResult& result, std::string_view command) {
  require(result.command == command);
  require(result.score <= 100);
  require(result.level == expected_level(result.score));
  require(result.quick_decision == expected_decision(result.score));
  require(!result.sub_commands.empty());
  for (const CommandAnalysis& analysis : result.sub_commands) require(analysis.score <= 100);
  if (result.pipeline_flow) require(result.pipeline_flow->composite_score <= 100);
  if (result.parse_confidence == ParseConfidence::Partial) require(result.score >= 5);
  if (result.parse_confidence == ParseConfidence::Fallback) require(result.score >= 10);
}

}  // namespace corvane::fuzz
