// The counts of an audit summary, its highest-scored lines and their merging.
#include <algorithm>

#include "corvane/audit.h"

namespace corvane {
namespace {

// Higher score first; among equal scores the earlier source, then the earlier line.
bool ranks_above(std::uint8_t score, std::string_view source, std::uint64_t line,
                 const TopLine& other) {
  if (score != other.score) return score > other.score;
  if (const int order = source.compare(other.source); order != 0) return order < 0;
  return line < other.line;
}

bool ranks_above(const TopLine& a, const TopLine& b) {
  return ranks_above(a.score, a.source, a.line, b);
}

// The first `width` characters of UTF-8 text, with "..." in place of the last three when cut.
std::string shortened(std::string_view text, std::size_t width) {
  // `width` must be at least 3, since width - 3 is unsigned. With width 5, "abcdefg" has its cut
  // at byte 2 and gives "ab...", while "abcde" is returned whole.
  std::size_t characters = 0;
  std::size_t cut = 0;  // byte offset after width - 3 characters
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so the cut always falls on the start of a character and
    // never splits one.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
    if (characters == width - 3) cut = i;
    ++characters;
  }
  if (characters <= width) return std::string(text);
  return std::string(text.substr(0, cut)) + "...";
}

template <typename Counts>
void add_counts(Counts& into, const Counts& from) {
  for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
}

}  // namespace

void AuditSummary::add_source(std::string_view source, std::optional<LogForm> form) {
  // try_emplace leaves an existing entry as it was, so the new form counts only through the test
  // below. An absent form never erases a known one.
  auto [it, added] = sources_.try_emplace(std::string(source), form);
  // Two forms for one source (its pieces read apart) settle on the larger, whatever the
  // order the pieces merge in.
  if (!added && form && (!it->second || *form > *it->second)) it->second = form;
}

// Counts the line in full whether or not it is kept among the highest. The enum values serve
// directly as array indexes, the same order in which state() writes them.
void AuditSummary::add(std::string_view source, std::uint64_t line, const AnalysisResult& result,
                       std::optional<GuardDecision> decision) {
  ++classified_;
  ++levels_[static_cast<std::size_t>(result.level)];
  ++decisions_[static_cast<std::size_t>(result.quick_decision)];
  if (decision) ++guard_[static_cast<std::size_t>(*decision)];
  for (RiskFactor factor : result.risk_factors) ++factors_[static_cast<std::size_t>(factor)];
  // Must come before the next test: with a limit of 0 the heap is empty yet already "full", and
  // front() would have no element.
  if (top_n_ == 0) return;
  // A line that cannot enter is turned away before its strings are copied and shortened. keep()
  // repeats the test for lines from merge() and from_state(), which do not pass here.
  if (top_.size() == top_n_ && !ranks_above(result.score, source, line, top_.front())) return;
  keep({result.score, std::string(source), line, result.level,
        shortened(result.command, kTopCommandWidth), result.reason});
}

// Holds the best top_n_ lines in a heap whose front is the lowest-ranked one, the next to be
// replaced. With a limit of 2 and scores 90 and 40, the front is 40; a 70 takes its place and
// becomes the front itself. Needs top_n_ above 0. A line that ties on score, source and line
// number is dropped when the heap is full.
void AuditSummary::keep(TopLine&& entry) {
  const auto lower = [](const TopLine& a, const TopLine& b) { return ranks_above(a, b); };
  if (top_.size() == top_n_) {
    if (!ranks_above(entry, top_.front())) return;
    // pop_heap moves the lowest line to the back, where it is overwritten; push_heap below then
    // restores the order for both branches.
    std::pop_heap(top_.begin(), top_.end(), lower);
    top_.back() = std::move(entry);
  } else {
    top_.push_back(std::move(entry));
  }
  std::push_heap(top_.begin(), top_.end(), lower);
}

// Adds the other summary's counters and offers its kept lines to this heap, whose own limit stays
// in force. Lines the other summary already dropped cannot come back, so its limit should not be
// smaller than this one if the result is to hold the true highest.
void AuditSummary::merge(const AuditSummary& other) {
  classified_ += other.classified_;
  blank_ += other.blank_;
  add_counts(skipped_, other.skipped_);
  add_counts(levels_, other.levels_);
  add_counts(decisions_, other.decisions_);
  add_counts(guard_, other.guard_);
  add_counts(factors_, other.factors_);
  for (const auto& [source, form] : other.sources_) add_source(source, form);
  if (top_n_ == 0) return;
  for (const TopLine& entry : other.top_) keep(TopLine(entry));
}

// Returns the largest decision value that occurred, searching from the top: counts of 7, 2, 0 give
// 1. With nothing classified the result is 0. Guard decisions play no part.
int AuditSummary::exit_status() const {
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
  std::sort(sorted.begin(), sorted.end(),
            [](const TopLine& a, const TopLine& b) { return ranks_above(a, b); });
  return sorted;
}

// Compares the sorted lines because two heaps with the same content can differ in layout. The line
// limit is part of equality too.
bool AuditSummary::operator==(const AuditSummary& other) const {
  return top_n_ == other.top_n_ && classified_ == other.classified_ && blank_ == other.blank_ &&
         skipped_ == other.skipped_ && levels_ == other.levels_ && decisions_ == other.decisions_ &&
         guard_ == other.guard_ && factors_ == other.factors_ && sources_ == other.sources_ &&
         highest() == other.highest();
}

}  // namespace corvane
