// The summary of an audit, its JSON object and its readable form.
#include "audit_summary.h"

#include <fmt/format.h>

#include <algorithm>

#include "hook_format.h"
#include "output.h"

namespace corvane::cli {
namespace {

// Gathers the verdicts of an audit into counters and a bounded list of the highest-ranked lines,
// then renders them as JSON or text. The counter arrays are indexed by enum value, so the name
// tables must keep the order of the enumerators. New verdicts and merged partial summaries both
// reach the list through keep(), which holds it as a heap. Both renderers read sorted copies and
// leave the heap as it is. merge() does not add up lines_, so set_lines() must be called on the
// final summary before it is rendered.
constexpr std::size_t kTopCommandWidth = 160;  // characters of a command kept

// Higher score first; among equal scores the earlier line.
bool ranks_above(std::uint8_t score, std::uint64_t line, const TopLine& other) {
  // An entry never ranks above its equal, the strict ordering that std::sort and the heap
  // functions require.
  return score > other.score || (score == other.score && line < other.line);
}
bool ranks_above_line(const TopLine& a, const TopLine& b) {
  return ranks_above(a.score, a.line, b);
}

// The first `width` characters of UTF-8 text, with "..." in place of the last three when cut.
std::string shortened(std::string_view text, std::size_t width) {
  // Width must be at least 3, since width - 3 is unsigned. With 160, cut is the offset of the
  // 158th character, so 157 characters and the three dots make 160.
  std::size_t characters = 0;
  std::size_t cut = 0;  // byte offset after width - 3 characters
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; skipping them counts characters and keeps
    // the cut from splitting one.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
    if (characters == width - 3) cut = i;
    ++characters;
  }
  if (characters <= width) return std::string(text);
  return std::string(text.substr(0, cut)) + "...";
}

// Skip reasons in the order of their names.
std::vector<std::size_t> skip_order() {
  // Indices into kSkipReasonNames; sorted by name they come out as 3, 1, 0, 2.
  std::vector<std::size_t> order{0, 1, 2, 3};
  std::sort(order.begin(), order.end(),
            [](std::size_t a, std::size_t b) { return kSkipReasonNames[a] < kSkipReasonNames[b]; });
  return order;
}

constexpr std::array<std::string_view, 4> kLevels{"safe", "caution", "danger", "critical"};
constexpr std::array<std::string_view, 3> kDecisions{"safe", "risky", "blocked"};

}  // namespace

void AuditSummary::add(std::uint64_t line, const GuardVerdict& verdict) {
  const AnalysisResult& result = verdict.analysis;
  ++classified_;
  ++levels_[static_cast<std::size_t>(result.level)];
  ++decisions_[static_cast<std::size_t>(result.quick_decision)];
  ++guard_[static_cast<std::size_t>(verdict.decision)];
  // A verdict with several factors raises several counters, so their sum can exceed classified_.
  for (RiskFactor factor : result.risk_factors) ++factors_[static_cast<std::size_t>(factor)];
  // Without this return, a limit of 0 would equal the empty list's size and front() would be read
  // from an empty vector.
  if (top_n_ == 0) return;
  // Tested before the entry is built, so a line that cannot enter the full list costs no string
  // copies.
  if (top_.size() == top_n_ && !ranks_above(result.score, line, top_.front())) return;
  keep({line, result.score, result.level, shortened(result.command, kTopCommandWidth),
        result.reason});
}

// Needs top_n_ above 0. With ranks_above_line as the heap's "less", the front is the lowest-ranked
// entry, the one to replace. With a limit of 2 and scores 90 and 40 kept, a 70 replaces the 40 and
// a 30 is dropped.
void AuditSummary::keep(TopLine&& entry) {
  if (top_.size() == top_n_) {
    if (!ranks_above_line(entry, top_.front())) return;
    // pop_heap moves the lowest entry to the back, where it is overwritten; push_heap below then
    // restores the heap.
    std::pop_heap(top_.begin(), top_.end(), ranks_above_line);
    top_.back() = std::move(entry);
  } else {
    top_.push_back(std::move(entry));
  }
  std::push_heap(top_.begin(), top_.end(), ranks_above_line);
}

void AuditSummary::merge(const AuditSummary& other) {
  classified_ += other.classified_;
  blank_ += other.blank_;
  const auto add = [](auto& into, const auto& from) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
  };
  add(skipped_, other.skipped_);
  add(levels_, other.levels_);
  add(decisions_, other.decisions_);
  add(guard_, other.guard_);
  add(factors_, other.factors_);
  for (const TopLine& entry : other.top_) {
    if (top_n_ != 0) keep(TopLine(entry));
  }
}

int AuditSummary::exit_status() const {
  // Walks down from the strictest decision, whose index is the status: counts of 5 safe, 2 risky
  // and 0 blocked give 1. Skipped lines have no part in it, and with nothing classified the result
  // is 0.
  for (std::size_t i = decisions_.size(); i-- > 0;) {
    if (decisions_[i] != 0) return static_cast<int>(i);
  }
  return 0;
}

std::uint64_t AuditSummary::skipped() const {
  std::uint64_t total = 0;
  for (std::uint64_t n : skipped_) total += n;
  return total;
}

std::vector<TopLine> AuditSummary::highest() const {
  std::vector<TopLine> sorted = top_;
  std::sort(sorted.begin(), sorted.end(), ranks_above_line);
  return sorted;
}

std::vector<std::pair<std::string_view, std::uint64_t>> AuditSummary::most_frequent_factors()
    const {
  std::vector<std::pair<std::string_view, std::uint64_t>> factors;
  for (std::size_t i = 0; i < factors_.size(); ++i) {
    if (factors_[i] != 0) factors.emplace_back(kRiskFactorNames[i], factors_[i]);
  }
  // Ties are settled by name, so equal counts come out in a fixed order.
  std::sort(factors.begin(), factors.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  // The limit for lines bounds the factors too; 0 leaves none.
  if (factors.size() > top_n_) factors.resize(top_n_);
  return factors;
}

std::string AuditSummary::json(std::string_view source, std::string_view form) const {
  nlohmann::ordered_json out;
  out["file"] = source;
  out["format"] = form;
  out["lines"] = lines_;
  out["classified"] = classified_;
  out["skipped"] = skipped();
  // Created as an object so that it prints as {} rather than null when nothing was skipped.
  nlohmann::ordered_json by_reason = nlohmann::ordered_json::object();
  for (std::size_t i : skip_order()) {
    if (skipped_[i] != 0) by_reason[std::string(kSkipReasonNames[i])] = skipped_[i];
  }
  out["skipped_by_reason"] = std::move(by_reason);
  out["blank"] = blank_;
  for (std::size_t i = 0; i < kLevels.size(); ++i) out["levels"][kLevels[i]] = levels_[i];
  for (std::size_t i = 0; i < kDecisions.size(); ++i) {
    out["decisions"][kDecisions[i]] = decisions_[i];
  }
  for (std::size_t i = 0; i < kGuardDecisionNames.size(); ++i) {
    out["guard"][kGuardDecisionNames[i]] = guard_[i];
  }
  out["risk_factors"] = nlohmann::ordered_json::array();
  for (const auto& [factor, count] : most_frequent_factors()) {
    out["risk_factors"].push_back({{"risk_factor", factor}, {"count", count}});
  }
  out["highest"] = nlohmann::ordered_json::array();
  for (const TopLine& entry : highest()) {
    nlohmann::ordered_json item;
    item["line"] = entry.line;
    item["score"] = entry.score;
    item["level"] = name(entry.level);
    item["command"] = entry.command;
    item["reason"] = entry.reason;
    out["highest"].push_back(std::move(item));
  }
  return json_line(out);
}

std::string AuditSummary::readable(std::string_view source, std::string_view form,
                                   bool colour) const {
  const auto percent = [this](std::uint64_t n) {
    // Both results are six characters wide, which keeps the column straight: 1 of 8 gives "
    // 12.5%". The dash avoids dividing by zero.
    return classified_ == 0 ? std::string("     -")
                            : fmt::format("{:5.1f}%", 100.0 * static_cast<double>(n) /
                                                          static_cast<double>(classified_));
  };
  const auto count = [](std::uint64_t n) { return fmt::format("{:>10}", grouped(n)); };
  std::string out = fmt::format("corvane audit: {} ({})\n", printable(source), form);
  out += fmt::format("  lines       {}\n", count(lines_));
  out += fmt::format("  classified  {}\n", count(classified_));
  out += fmt::format("  skipped     {}", count(skipped()));
  if (skipped() != 0) {
    std::string reasons;
    for (std::size_t i : skip_order()) {
      if (skipped_[i] == 0) continue;
      if (!reasons.empty()) reasons += ", ";
      reasons += fmt::format("{}: {}", kSkipReasonNames[i], grouped(skipped_[i]));
    }
    out += fmt::format("  ({})", reasons);
  }
  out += fmt::format("\n  blank       {}\n\nby level\n", count(blank_));
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    // The name is padded before it is painted, so colour codes do not count towards the column
    // width.
    out += fmt::format(
        "  {}{}  {}\n",
        paint(fmt::format("{:<10}", kLevels[i]), level_colour(static_cast<RiskLevel>(i)), colour),
        count(levels_[i]), percent(levels_[i]));
  }
  out += "\nby guard decision\n";
  for (std::size_t i = 0; i < kGuardDecisionNames.size(); ++i) {
    out += fmt::format("  {:<10}{}  {}\n", kGuardDecisionNames[i], count(guard_[i]),
                       percent(guard_[i]));
  }
  out += "\nmost frequent risk factors\n";
  const auto factors = most_frequent_factors();
  for (const auto& [factor, n] : factors) out += fmt::format("  {:<26}{}\n", factor, count(n));
  if (factors.empty()) out += "  (none)\n";
  out += "\nhighest-scored lines\n";
  for (const TopLine& entry : highest()) {
    out += fmt::format(
        "  line {:<8} {} {:>3}  {}\n", entry.line,
        paint(fmt::format("{:<8}", name(entry.level)), level_colour(entry.level), colour),
        entry.score, printable(entry.command));
  }
  if (top_.empty()) out += "  (none)\n";
  return out;
}

}  // namespace corvane::cli
