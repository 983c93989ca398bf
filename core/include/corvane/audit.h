// Audits of logs of command lines: each line judged, and one summary of them all.
//
// A summary counts lines by level, quick decision and guard decision, counts every risk
// factor, and keeps the highest-scored lines with their positions (source and line).
// Summaries of any split of the data merge into the same summary whatever the order,
// because the ranking of lines is total: score, then source, then line.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/guard.h"

namespace corvane {

enum class LogForm : std::uint8_t { Lines, Jsonl };
inline constexpr std::array<std::string_view, 2> kLogFormNames{"lines", "jsonl"};
constexpr std::string_view name(LogForm v) {
  return kLogFormNames[static_cast<std::size_t>(v)];
}

enum class SkipReason : std::uint8_t { NotUtf8, NotJson, NoCommand, NotEncodable };
inline constexpr std::array<std::string_view, 4> kSkipReasonNames{
    "invalid UTF-8", "invalid JSON", "no \"command\" string", "command not encodable as UTF-8"};

// The form of a log whose first line that is not blank is `line`: JSON lines when it is
// a JSON object.
LogForm detect_form(std::string_view line);

// The command of a log line, or the reason it is skipped. `line` is moved from.
std::optional<std::string> command_of(std::string&& line, LogForm form, SkipReason& skip);

// The text of a line without its end: a line ends at "\n", and one "\r" before it goes.
// The last line of a log may have no end.
inline std::string_view without_line_end(std::string_view line) {
  if (line.empty() || line.back() != '\n') return line;
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A judged line as stored in tables for later queries.
struct AuditedLine {
  std::uint64_t line = 0;
  std::string command;
  std::uint8_t score = 0;
  RiskLevel level = RiskLevel::Safe;
  QuickDecision quick_decision = QuickDecision::Safe;
  GuardDecision decision = GuardDecision::Ask;
  std::string reason;
  std::vector<RiskFactor> risk_factors;
  ParseConfidence parse_confidence = ParseConfidence::Full;
};

struct TopLine {
  std::uint8_t score = 0;
  std::string source;
  std::uint64_t line = 0;
  RiskLevel level = RiskLevel::Safe;
  std::string command;  // cut to kTopCommandWidth characters
  std::string reason;

  bool operator==(const TopLine&) const = default;
};
inline constexpr std::size_t kTopCommandWidth = 160;
// The most lines a summary keeps.
inline constexpr std::size_t kMaxTop = std::size_t{1} << 20;

class AuditSummary {
 public:
  explicit AuditSummary(std::size_t top_n = 10) : top_n_(top_n) {}

  std::size_t top_n() const { return top_n_; }
  // Names a source; its form may be unknown (results added one by one).
  void add_source(std::string_view source, std::optional<LogForm> form);
  void add_blank() { ++blank_; }
  void add_skipped(SkipReason reason) { ++skipped_[static_cast<std::size_t>(reason)]; }
  // A classified line of a source named before; the guard's decision is counted when known.
  void add(std::string_view source, std::uint64_t line, const AnalysisResult& result,
           std::optional<GuardDecision> decision);
  // Adds `other`, whose top_n must be this one's.
  void merge(const AuditSummary& other);

  std::uint64_t lines() const { return classified_ + skipped() + blank_; }
  std::uint64_t classified() const { return classified_; }
  // As `corvane check`: 0, 1 or 2, the strictest quick decision among the lines.
  int exit_status() const;

  // One JSON object on one line, and the readable text.
  std::string json() const;
  std::string readable(bool colour) const;

  // Everything the summary holds, as text, and back: nullopt for text not made by state().
  std::string state() const;
  static std::optional<AuditSummary> from_state(std::string_view text);

  bool operator==(const AuditSummary& other) const;

 private:
  void keep(TopLine&& entry);
  std::vector<TopLine> highest() const;
  std::vector<std::pair<std::string_view, std::uint64_t>> most_frequent_factors() const;
  std::uint64_t skipped() const;
  std::string source_header() const;
  std::string position(const TopLine& entry) const;

  std::size_t top_n_;
  std::uint64_t classified_ = 0;
  std::uint64_t blank_ = 0;
  std::array<std::uint64_t, 4> skipped_{};
  std::array<std::uint64_t, 4> levels_{};
  std::array<std::uint64_t, 3> decisions_{};
  std::array<std::uint64_t, 4> guard_{};
  std::array<std::uint64_t, kRiskFactorNames.size()> factors_{};
  std::map<std::string, std::optional<LogForm>, std::less<>> sources_;
  std::vector<TopLine> top_;  // a heap whose front is the lowest-ranked line kept
};

// Judges lines of a log and adds them to `summary`: blank lines and lines that cannot be
// read are counted, every other line is judged by the guard and added at its position
// (lines[i] is line first_line + i of `source`). `lines` are moved from. When `judged`
// is given, every judged line is also appended to it.
void audit_lines(std::span<std::string> lines, std::string_view source, LogForm form,
                 std::uint64_t first_line, const ClassifyContext* context,
                 const GuardPolicy& policy, AuditSummary& summary,
                 std::vector<AuditedLine>* judged = nullptr);

// The same over text holding whole lines. The form, when not given, is detected from
// the first line that is not blank.
void audit_text(std::string_view text, std::string_view source, std::optional<LogForm> form,
                std::uint64_t first_line, const ClassifyContext* context, const GuardPolicy& policy,
                AuditSummary& summary, std::vector<AuditedLine>* judged = nullptr);

}  // namespace corvane
