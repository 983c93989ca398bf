// An audit summary written as text and read back, to move between processes. The text
// is JSON with every count (not only the most frequent) and every line kept; reading
// checks all of it, since it may come from anywhere.
#include <algorithm>

#include "corvane/audit.h"
#include "corvane/json_io.h"

namespace corvane {
namespace {

// Turns an AuditSummary into one versioned JSON object and rebuilds a summary from such text.
// state() writes the counters, then the sources, then the kept lines in rank order. from_state()
// checks the version, the line limit and each count array first, then replays sources and lines
// through add_source() and keep(), the same methods that merging uses, so the rebuilt object
// follows the same ordering rules. A failed check gives an empty optional, and the half-filled
// summary is dropped with it.
constexpr int kStateVersion = 1;
using Json = nlohmann::json;

template <typename Counts>
Json counts_value(const Counts& counts) {
  return Json(std::vector<std::uint64_t>(counts.begin(), counts.end()));
}

// The array length must equal the number of counters, so text written with a different set of
// kinds is refused instead of shifted. On failure `out` may already be partly overwritten; the
// caller has to discard it.
template <typename Counts>
bool read_counts(const Json& value, Counts& out) {
  if (!value.is_array() || value.size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A negative number or one with a fraction is not stored as unsigned, so it fails here instead
    // of being converted.
    if (!value[i].is_number_unsigned()) return false;
    out[i] = value[i].get<std::uint64_t>();
  }
  return true;
}

template <typename Enum, std::size_t N>
std::optional<Enum> enum_named(const Json& value, const std::array<std::string_view, N>& names) {
  if (!value.is_string()) return std::nullopt;
  const auto it = std::find(names.begin(), names.end(), value.get_ref<const std::string&>());
  if (it == names.end()) return std::nullopt;
  // The position in the name table is the enum value, so the table must list the names in
  // enumerator order from 0: a match on the third name gives value 2.
  return static_cast<Enum>(it - names.begin());
}

// Returns a pointer into `object`, or null when the key is absent, so it is usable only while that
// JSON value lives.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Takes the pointer from member() as it is, so an absent key and a wrong type fail the same way.
// `out` is written only on success.
bool read_unsigned(const Json* value, std::uint64_t& out) {
  if (value == nullptr || !value->is_number_unsigned()) return false;
  out = value->get<std::uint64_t>();
  return true;
}

std::optional<TopLine> read_top_line(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  TopLine entry;
  std::uint64_t score = 0;
  const std::string* source = string_member(item, "source");
  const std::string* command = string_member(item, "command");
  const std::string* reason = string_member(item, "reason");
  const Json* level = member(item, "level");
  const auto parsed_level =
      level ? enum_named<RiskLevel>(*level, kRiskLevelNames) : std::optional<RiskLevel>();
  // The range is tested on the 64-bit value before the narrowing below; a score of 300 cast first
  // would become 44 and pass as valid.
  if (!read_unsigned(member(item, "score"), score) || score > 100 ||
      !read_unsigned(member(item, "line"), entry.line) || !source || !command || !reason ||
      !parsed_level) {
    return std::nullopt;
  }
  entry.score = static_cast<std::uint8_t>(score);
  entry.source = *source;
  entry.command = *command;
  entry.reason = *reason;
  entry.level = *parsed_level;
  return entry;
}

}  // namespace

std::string AuditSummary::state() const {
  Json out;
  out["version"] = kStateVersion;
  out["top"] = top_n_;
  out["classified"] = classified_;
  out["blank"] = blank_;
  out["skipped"] = counts_value(skipped_);
  out["levels"] = counts_value(levels_);
  out["decisions"] = counts_value(decisions_);
  out["guard"] = counts_value(guard_);
  out["factors"] = counts_value(factors_);
  // Set to an array explicitly so that an empty set is written as [] and not null, which
  // from_state() would refuse.
  out["sources"] = Json::array();
  for (const auto& [source, form] : sources_) {
    // Each source becomes a two-element array of its name and its form, with null where no form is
    // known.
    out["sources"].push_back({source, form ? Json(name(*form)) : Json(nullptr)});
  }
  out["highest"] = Json::array();
  // Goes through highest() and not the raw heap, whose layout depends on the order in which lines
  // arrived.
  for (const TopLine& entry : highest()) {
    out["highest"].push_back({{"score", entry.score},
                              {"source", entry.source},
                              {"line", entry.line},
                              {"level", name(entry.level)},
                              {"command", entry.command},
                              {"reason", entry.reason}});
  }
  return out.dump();
}

std::optional<AuditSummary> AuditSummary::from_state(std::string_view text) {
  const JsonDocument document = parse_json(text);
  const Json& in = document.value;
  if (!document.valid || !in.is_object()) return std::nullopt;
  std::uint64_t version = 0;
  std::uint64_t top = 0;
  // The limit on `top` comes before the summary is built, because this number decides how many
  // lines keep() will hold.
  if (!read_unsigned(member(in, "version"), version) || version != kStateVersion ||
      !read_unsigned(member(in, "top"), top) || top > kMaxTop) {
    return std::nullopt;
  }
  AuditSummary summary(static_cast<std::size_t>(top));
  const Json* sources = member(in, "sources");
  const Json* highest = member(in, "highest");
  // Relies on left-to-right evaluation: each member() test for null comes before the dereference
  // of the same key. The last test refuses more lines than `top` allows; with `top` 0 the list
  // must therefore be empty, and keep(), which needs room for at least one line, is not reached.
  if (!read_unsigned(member(in, "classified"), summary.classified_) ||
      !read_unsigned(member(in, "blank"), summary.blank_) || !member(in, "skipped") ||
      !read_counts(*member(in, "skipped"), summary.skipped_) || !member(in, "levels") ||
      !read_counts(*member(in, "levels"), summary.levels_) || !member(in, "decisions") ||
      !read_counts(*member(in, "decisions"), summary.decisions_) || !member(in, "guard") ||
      !read_counts(*member(in, "guard"), summary.guard_) || !member(in, "factors") ||
      !read_counts(*member(in, "factors"), summary.factors_) || !sources || !sources->is_array() ||
      !highest || !highest->is_array() || highest->size() > top) {
    return std::nullopt;
  }
  for (const Json& item : *sources) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string()) return std::nullopt;
    std::optional<LogForm> form;
    // Null is a valid unknown form, but a name outside the table fails the whole text.
    if (!item[1].is_null()) {
      form = enum_named<LogForm>(item[1], kLogFormNames);
      if (!form) return std::nullopt;
    }
    summary.add_source(item[0].get_ref<const std::string&>(), form);
  }
  for (const Json& item : *highest) {
    std::optional<TopLine> entry = read_top_line(item);
    if (!entry) return std::nullopt;
    // keep() rebuilds the heap as it goes, so the lines may come in any order.
    summary.keep(std::move(*entry));
  }
  return summary;
}

}  // namespace corvane
