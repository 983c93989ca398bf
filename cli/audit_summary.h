// The summary of an audit: counts, the most frequent risk factors and the highest-scored
// lines. Partial summaries of separate chunks merge into the same summary whatever the
// order, because the ranking of lines ends on the line number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "corvane/guard.h"

namespace corvane::cli {

enum class SkipReason : std::uint8_t { NotUtf8, NotJson, NoCommand, NotEncodable };
// Shown in the order of their names.
inline constexpr std::array<std::string_view, 4> kSkipReasonNames{
    "invalid UTF-8", "invalid JSON", "no \"command\" string", "command not encodable as UTF-8"};

struct TopLine {
  std::uint64_t line = 0;
  std::uint8_t score = 0;
  RiskLevel level = RiskLevel::Safe;
  std::string command;  // cut to kTopCommandWidth characters
  std::string reason;
};

class AuditSummary {
 public:
  explicit AuditSummary(std::size_t top_n) : top_n_(top_n) {}

  void add_blank() { ++blank_; }
  void add_skipped(SkipReason reason) { ++skipped_[static_cast<std::size_t>(reason)]; }
  void add(std::uint64_t line, const GuardVerdict& verdict);
  void merge(const AuditSummary& other);
  void set_lines(std::uint64_t lines) { lines_ = lines; }

  int exit_status() const;
  // `source` as given; `form` "lines" or "jsonl".
  std::string json(std::string_view source, std::string_view form) const;
  std::string readable(std::string_view source, std::string_view form, bool colour) const;

 private:
  void keep(TopLine&& entry);
  std::vector<TopLine> highest() const;
  std::vector<std::pair<std::string_view, std::uint64_t>> most_frequent_factors() const;
  std::uint64_t skipped() const;

  std::size_t top_n_;
  std::uint64_t lines_ = 0;
  std::uint64_t classified_ = 0;
  std::uint64_t blank_ = 0;
  std::array<std::uint64_t, 4> skipped_{};
  std::array<std::uint64_t, 4> levels_{};
  std::array<std::uint64_t, 3> decisions_{};
  std::array<std::uint64_t, 4> guard_{};
  std::array<std::uint64_t, kRiskFactorNames.size()> factors_{};
  std::vector<TopLine> top_;  // a heap whose front is the lowest-ranked line kept
};

}  // namespace corvane::cli
