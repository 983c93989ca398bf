// An audit summary as one JSON object and as text for people.
#include <fmt/format.h>

#include <algorithm>

#include "corvane/audit.h"
#include "corvane/display.h"
#include "corvane/json_io.h"

namespace corvane {
namespace {

// Skip reasons in the order of their names.
constexpr std::array<std::size_t, 4> kSkipOrder = [] {
  // The indices are sorted rather than the names, so one index serves both kSkipReasonNames and
  // the skipped_ counters. The sort runs at compile time.
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  std::sort(order.begin(), order.end(),
            [](std::size_t a, std::size_t b) { return kSkipReasonNames[a] < kSkipReasonNames[b]; });
  return order;
}();

// A source whose form is not known becomes JSON null, which keeps the key present.
nlohmann::ordered_json form_value(const std::optional<LogForm>& form) {
  if (!form) return nullptr;
  return name(*form);
}

}  // namespace

// Factors that never occurred are left out before sorting. Higher counts come first and equal
// counts go by name, so the output is repeatable: write 3, force_flag 3 and broad_scope 5 give
// broad_scope, force_flag, write. The cut to top_n_ must follow the sort.
std::vector<std::pair<std::string_view, std::uint64_t>> AuditSummary::most_frequent_factors()
    const {
  std::vector<std::pair<std::string_view, std::uint64_t>> factors;
  for (std::size_t i = 0; i < factors_.size(); ++i) {
    if (factors_[i] != 0) factors.emplace_back(kRiskFactorNames[i], factors_[i]);
  }
  std::sort(factors.begin(), factors.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  if (factors.size() > top_n_) factors.resize(top_n_);
  return factors;
}

// One source: its name and form; several: how many.
std::string AuditSummary::source_header() const {
  // No source at all also takes this branch and gives "0 files", so the access to the first
  // element below is valid.
  if (sources_.size() != 1) return fmt::format("{} files", sources_.size());
  const auto& [source, form] = *sources_.begin();
  if (!form) return printable(source);
  return fmt::format("{} ({})", printable(source), name(*form));
}

// "line N" for one source; "SOURCE:N" for several.
std::string AuditSummary::position(const TopLine& entry) const {
  if (sources_.size() <= 1) return fmt::format("line {}", entry.line);
  return fmt::format("{}:{}", printable(entry.source), entry.line);
}

std::string AuditSummary::json() const {
  // Also true for zero sources, which gives an empty "files" array; the other branch can then rely
  // on there being exactly one source.
  const bool several = sources_.size() != 1;
  nlohmann::ordered_json out;
  if (several) {
    out["files"] = nlohmann::ordered_json::array();
    for (const auto& [source, form] : sources_) {
      out["files"].push_back({{"file", source}, {"format", form_value(form)}});
    }
  } else {
    out["file"] = sources_.begin()->first;
    out["format"] = form_value(sources_.begin()->second);
  }
  // The ordered JSON type keeps insertion order, so the order of these statements is the key order
  // of the output.
  out["lines"] = lines();
  out["classified"] = classified_;
  out["skipped"] = skipped();
  // Created as an object so that a run without skips prints {} and not null; the arrays below are
  // created explicitly for the same reason.
  nlohmann::ordered_json by_reason = nlohmann::ordered_json::object();
  for (std::size_t i : kSkipOrder) {
    if (skipped_[i] != 0) by_reason[std::string(kSkipReasonNames[i])] = skipped_[i];
  }
  out["skipped_by_reason"] = std::move(by_reason);
  out["blank"] = blank_;
  // Unlike the skip reasons, levels with a count of zero are written too, so these keys are
  // constant. The loop counter is the enumerator's value, which ties the counter order to
  // RiskLevel.
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    out["levels"][name(static_cast<RiskLevel>(i))] = levels_[i];
  }
  for (std::size_t i = 0; i < decisions_.size(); ++i) {
    out["decisions"][name(static_cast<QuickDecision>(i))] = decisions_[i];
  }
  for (std::size_t i = 0; i < guard_.size(); ++i) out["guard"][kGuardDecisionNames[i]] = guard_[i];
  out["risk_factors"] = nlohmann::ordered_json::array();
  for (const auto& [factor, count] : most_frequent_factors()) {
    out["risk_factors"].push_back({{"risk_factor", factor}, {"count", count}});
  }
  out["highest"] = nlohmann::ordered_json::array();
  for (const TopLine& entry : highest()) {
    nlohmann::ordered_json item;
    if (several) item["file"] = entry.source;
    item["line"] = entry.line;
    item["score"] = entry.score;
    item["level"] = name(entry.level);
    item["command"] = entry.command;
    item["reason"] = entry.reason;
    out["highest"].push_back(std::move(item));
  }
  return json_line(out);
}

// Percentages are shares of the classified lines, without skipped or blank ones: 1 of 8 prints as
// " 12.5%". With nothing classified, a dash of the same six-character width avoids a division by
// zero and keeps the column aligned.
std::string AuditSummary::readable(bool colour) const {
  const auto percent = [this](std::uint64_t n) {
    return classified_ == 0 ? std::string("     -")
                            : fmt::format("{:5.1f}%", 100.0 * static_cast<double>(n) /
                                                          static_cast<double>(classified_));
  };
  // Digits are grouped before padding, so the separators count towards the ten columns.
  const auto count = [](std::uint64_t n) { return fmt::format("{:>10}", grouped(n)); };
  std::string out = fmt::format("corvane audit: {}\n", source_header());
  out += fmt::format("  lines       {}\n", count(lines()));
  out += fmt::format("  classified  {}\n", count(classified_));
  // Has no line end yet: the reasons may follow on the same line, and the blank-line entry below
  // starts with the missing break.
  out += fmt::format("  skipped     {}", count(skipped()));
  if (skipped() != 0) {
    std::string reasons;
    for (std::size_t i : kSkipOrder) {
      if (skipped_[i] == 0) continue;
      if (!reasons.empty()) reasons += ", ";
      reasons += fmt::format("{}: {}", kSkipReasonNames[i], grouped(skipped_[i]));
    }
    out += fmt::format("  ({})", reasons);
  }
  out += fmt::format("\n  blank       {}\n\nby level\n", count(blank_));
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    const auto level = static_cast<RiskLevel>(i);
    out += fmt::format("  {}{}  {}\n",
                       paint(fmt::format("{:<10}", name(level)), level_colour(level), colour),
                       count(levels_[i]), percent(levels_[i]));
  }
  out += "\nby guard decision\n";
  for (std::size_t i = 0; i < guard_.size(); ++i) {
    out += fmt::format("  {:<10}{}  {}\n", kGuardDecisionNames[i], count(guard_[i]),
                       percent(guard_[i]));
  }
  out += "\nmost frequent risk factors\n";
  const auto factors = most_frequent_factors();
  // The width of 26 leaves room after the longest factor name, "escapes_project_boundary", with 24
  // characters.
  for (const auto& [factor, n] : factors) out += fmt::format("  {:<26}{}\n", factor, count(n));
  if (factors.empty()) out += "  (none)\n";
  out += "\nhighest-scored lines\n";
  const std::vector<TopLine> lines = highest();
  std::size_t width = 13;  // "line " and eight digits
  // A first pass finds the widest position, so that long source names still leave the following
  // columns aligned.
  for (const TopLine& entry : lines) width = std::max(width, position(entry).size());
  for (const TopLine& entry : lines) {
    // The nested braces take the column width from the argument after the position, so those two
    // must stay adjacent. Eight columns fit "critical", the longest level name.
    out += fmt::format(
        "  {:<{}} {} {:>3}  {}\n", position(entry), width,
        paint(fmt::format("{:<8}", name(entry.level)), level_colour(entry.level), colour),
        entry.score, printable(entry.command));
  }
  if (lines.empty()) out += "  (none)\n";
  return out;
}

}  // namespace corvane
