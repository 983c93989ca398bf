// A scan's findings as text for people, as JSON, and as SARIF 2.1.0 for code-scanning
// services.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "corvane/display.h"
#include "corvane/json_io.h"
#include "corvane/scan.h"
#include "scan/walk.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// Stands in for the rule id when a verdict names no rule. rule_of hands it out, and sarif_rule
// compares against it to choose the description, so both must use this one constant.
constexpr std::string_view kScoreRule = "corvane.score";
// Counted in bytes of the command itself, before printable and before the "..." that shortened
// appends.
constexpr std::size_t kShownCommandBytes = 200;

// The view points into the verdict or at the constant, so the verdict must outlive it. scan_sarif
// copies it into a string before using it as a map key.
std::string_view rule_of(const GuardVerdict& verdict) {
  return verdict.rule.empty() ? kScoreRule : std::string_view(verdict.rule);
}

std::string_view decision_colour(GuardDecision decision) {
  switch (decision) {
    case GuardDecision::Deny:
      return level_colour(RiskLevel::Critical);
    case GuardDecision::Ask:
      return level_colour(RiskLevel::Danger);
    case GuardDecision::None:
      return level_colour(RiskLevel::Caution);
    default:
      return level_colour(RiskLevel::Safe);
  }
}

std::string_view when_it_runs(ScanSource source) {
  return runs_unasked(source) ? "runs unasked" : "runs when a usual command is run";
}

// Commands of up to 200 bytes are shown whole; longer ones are cut on a UTF-8 character boundary.
std::string shortened(std::string_view command) {
  if (command.size() <= kShownCommandBytes) return printable(command);
  // Bytes of the form 10xxxxxx continue a character, so the cut steps back until it stands on a
  // first byte and that character is dropped whole. With a three-byte character at bytes 199 to
  // 201, command[200] is a continuation byte, the cut moves to 199, and bytes 0 to 198 are kept.
  std::size_t cut = kShownCommandBytes;
  while (cut > 0 && (static_cast<unsigned char>(command[cut]) & 0xC0) == 0x80) --cut;
  return printable(command.substr(0, cut)) + "...";
}

// Each counted finding lands in exactly one of silenced, accepted or a slot of decisions, so those
// add up to commands. A malformed file is also one of files_read, because its commands are still
// judged.
struct Counts {
  // Indexed by the numeric value of GuardDecision, so the enumerators must stay within 0 to 3. A
  // new decision needs a larger array and a matching entry in kGuardDecisionNames.
  std::array<std::uint64_t, 4> decisions{};
  std::uint64_t commands = 0;
  std::uint64_t silenced = 0;
  std::uint64_t accepted = 0;
  std::uint64_t files_read = 0;
  std::uint64_t skipped = 0;
  std::uint64_t malformed = 0;
};

// Tallies the whole report without a show_from threshold, so the totals can exceed the number of
// findings a writer lists.
Counts count(const ScanReport& report) {
  Counts counts;
  // Skipped files come from two places: those listed in report.skipped, and those in report.files
  // that carry a reason of their own, added in the loop.
  counts.skipped = report.skipped.size();
  for (const FileScan& file : report.files) {
    if (!file.skipped.empty()) {
      ++counts.skipped;
      continue;
    }
    ++counts.files_read;
    if (!file.problem.empty()) ++counts.malformed;
    for (const ScanFinding& finding : file.findings) {
      ++counts.commands;
      // The order of the tests matters: a finding that is both silenced by a comment and in the
      // baseline counts as silenced only.
      if (finding.extracted.ignored) {
        ++counts.silenced;
      } else if (finding.accepted) {
        ++counts.accepted;
      } else {
        ++counts.decisions[static_cast<std::size_t>(finding.verdict.decision)];
      }
    }
  }
  return counts;
}

// The inner lines worth showing: those at least as strict as the finding shown needs.
std::vector<const JudgedLine*> notable_inner(const GuardVerdict& verdict) {
  // The pointers refer into verdict.inner, so the result must not outlive the verdict or be kept
  // across a change to that vector.
  std::vector<const JudgedLine*> lines;
  for (const JudgedLine& line : verdict.inner) {
    // Relies on GuardDecision being ordered by strictness, as reported and worst_decision do.
    // Reordering the enumerators would change what all three let through.
    if (line.decision >= GuardDecision::Ask) lines.push_back(&line);
  }
  return lines;
}

// Builds one block per finding: a line with place, decision, score and command, then its origin,
// its reason and any notable inner lines. Text from the repository goes through printable or
// shortened before it reaches the terminal.
std::string finding_text(const ScanFinding& finding, bool colour) {
  const ExtractedCommand& command = finding.extracted;
  const GuardVerdict& verdict = finding.verdict;
  const std::string place = fmt::format("{}:{}", command.start.line, command.start.column);
  // The decision is padded to five columns before paint adds its escape codes; padding afterwards
  // would count those invisible bytes and break the alignment. The place is padded to eight but
  // not cut, so 1234:5678 pushes the rest of its line one column right.
  std::string text = fmt::format("  {:<8} {} {:>3}  {}\n", place,
                                 paint(fmt::format("{:<5}", name(verdict.decision)),
                                       decision_colour(verdict.decision), colour),
                                 verdict.score, shortened(command.command));
  std::string origin(name(command.source));
  if (!command.where.empty()) origin += ", " + printable(command.where);
  text += fmt::format("           {} {} ({})\n", paint("from:", kDim, colour), origin,
                      when_it_runs(command.source));
  text +=
      fmt::format("           {} {}\n", paint("reason:", kDim, colour), printable(verdict.reason));
  for (const JudgedLine* line : notable_inner(verdict)) {
    text += fmt::format("           {} {}: {} {}\n", paint("inner:", kDim, colour),
                        printable(line->route), name(line->decision), shortened(line->command));
  }
  return text;
}

// The number of commands includes the silenced and baselined ones, while the four decision figures
// leave them out. With 10 commands, 2 silenced and 1 in the baseline, the decisions add up to 7.
std::string summary_line(const Counts& counts, std::uint64_t files_seen) {
  return fmt::format(
      "{} files seen, {} read, {} skipped, {} malformed; {} commands: {} deny, {} ask, {} none, "
      "{} allow; {} silenced by comments, {} in the baseline\n",
      grouped(files_seen), grouped(counts.files_read), grouped(counts.skipped),
      grouped(counts.malformed), grouped(counts.commands),
      grouped(counts.decisions[static_cast<std::size_t>(GuardDecision::Deny)]),
      grouped(counts.decisions[static_cast<std::size_t>(GuardDecision::Ask)]),
      grouped(counts.decisions[static_cast<std::size_t>(GuardDecision::None)]),
      grouped(counts.decisions[static_cast<std::size_t>(GuardDecision::Allow)]),
      grouped(counts.silenced), grouped(counts.accepted));
}

// Everything not read, or read only in part, with the reason.
std::vector<std::pair<std::string, std::string>> unread(const ScanReport& report) {
  // A file with both a skip reason and a problem gets two entries. scan_text and scan_sarif share
  // this list, so they name the same files.
  std::vector<std::pair<std::string, std::string>> files;
  for (const SkippedFile& skipped : report.skipped)
    files.emplace_back(skipped.path, skipped.reason);
  for (const FileScan& file : report.files) {
    if (!file.skipped.empty()) files.emplace_back(file.path, file.skipped);
    if (!file.problem.empty()) {
      files.emplace_back(file.path,
                         "malformed: " + file.problem + "; the commands found are judged");
    }
  }
  // Sorting by path and then reason makes the order independent of how the two sources were
  // filled.
  std::sort(files.begin(), files.end());
  return files;
}

// Lists every inner line whatever its decision, unlike notable_inner, and gives an empty array
// rather than null when there are none.
Json inner_json(const GuardVerdict& verdict) {
  Json inner = Json::array();
  for (const JudgedLine& line : verdict.inner) {
    inner.push_back({{"command", line.command},
                     {"route", line.route},
                     {"score", line.score},
                     {"decision", name(line.decision)}});
  }
  return inner;
}

std::string dumped(const Json& value, int indent) {
  // The replace handler turns invalid UTF-8 into the replacement character, where the library's
  // default would throw and lose the whole output. Non-ASCII text is written as it is, and a
  // negative indent puts everything on one line.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A path as a URI reference: unreserved characters and '/' kept, every other byte
// percent-encoded.
std::string uri_of(std::string_view path) {
  std::string uri;
  for (char c : path) {
    // Going through unsigned char keeps bytes above 0x7F from becoming negative numbers when
    // formatted. A space becomes %20, and a UTF-8 é, the bytes C3 A9, becomes %C3%A9.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') ||
                      std::string_view("-._~/").find(c) != std::string_view::npos;
    uri += kept ? std::string(1, c) : fmt::format("%{:02X}", byte);
  }
  return uri;
}

// A stable fingerprint of a finding that survives moved lines: FNV-1a of the file and
// the command.
std::string fingerprint(std::string_view file, std::string_view command) {
  std::uint64_t hash = 1469598103934665603ULL;
  const auto mix = [&hash](std::string_view text) {
    for (char c : text) {
      // The cast makes the hash the same whether char is signed or not on the platform.
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ULL;
    }
  };
  mix(file);
  // The NUL byte separates path from command, so "ab" with "c" and "a" with "bc" are mixed as
  // different input. The length is given because a view built from "\0" alone would be empty.
  mix(std::string_view("\0", 1));
  mix(command);
  // Padded to 16 digits so leading zeros are kept. The same command twice in one file gets the
  // same fingerprint, as no position is mixed in.
  return fmt::format("{:016x}", hash);
}

std::string_view sarif_level(GuardDecision decision) {
  switch (decision) {
    case GuardDecision::Deny:
      return "error";
    case GuardDecision::Ask:
      return "warning";
    case GuardDecision::None:
      return "note";
    default:
      return "none";
  }
}

// A null command means the file as a whole, and the region is then left out. The path is relative
// to SRCROOT, which scan_sarif defines under originalUriBaseIds; the two names must match.
Json sarif_location(const std::string& path, const ExtractedCommand* command) {
  Json physical = {{"artifactLocation", {{"uri", uri_of(path)}, {"uriBaseId", "SRCROOT"}}}};
  if (command != nullptr) {
    physical["region"] = {{"startLine", command->start.line},
                          {"startColumn", command->start.column},
                          {"endLine", command->end.line},
                          {"endColumn", command->end.column},
                          {"snippet", {{"text", command->command}}}};
  }
  return Json{{"physicalLocation", std::move(physical)}};
}

// The level here is only the rule's default: sarif_result writes a level on each result, and that
// one takes precedence.
Json sarif_rule(std::string_view id) {
  const std::string text =
      id == kScoreRule
          ? "The guard's score of a command a repository runs reached a threshold"
          : "A command a repository runs matches the guard's knowledge row " + std::string(id);
  return {{"id", id},
          {"shortDescription", {{"text", text}}},
          {"defaultConfiguration", {{"level", "warning"}}},
          {"properties", {{"tags", {"security"}}}}};
}

// rule_index must be the position of this finding's rule in the rules array of the same run, since
// readers use it to look the rule up.
Json sarif_result(const std::string& path, const ScanFinding& finding, std::size_t rule_index) {
  const ExtractedCommand& command = finding.extracted;
  const GuardVerdict& verdict = finding.verdict;
  std::string message = fmt::format("{} (score {}): {}. From {}", name(verdict.decision),
                                    verdict.score, verdict.reason, name(command.source));
  if (!command.where.empty()) message += ", " + command.where;
  message += fmt::format(" ({}).", when_it_runs(command.source));
  return {{"ruleId", rule_of(verdict)},
          {"ruleIndex", rule_index},
          {"level", sarif_level(verdict.decision)},
          {"message", {{"text", message}}},
          {"locations", Json::array({sarif_location(path, &command)})},
          {"partialFingerprints", {{"corvaneCommand/v1", fingerprint(path, command.command)}}},
          {"properties",
           {{"decision", name(verdict.decision)},
            {"score", verdict.score},
            {"source", name(command.source)},
            {"unasked", runs_unasked(command.source)},
            {"where", command.where},
            {"inner", inner_json(verdict)}}}};
}

}  // namespace

// The one filter shared by the text, JSON and SARIF writers and by worst_decision. The threshold
// is inclusive: with show_from at Ask, both ask and deny findings pass. Silenced and baselined
// findings are held back whatever their decision.
bool reported(const ScanFinding& finding, GuardDecision show_from) {
  return !finding.extracted.ignored && !finding.accepted && finding.verdict.decision >= show_from;
}

GuardDecision worst_decision(const ScanReport& report, GuardDecision show_from) {
  GuardDecision worst = GuardDecision::Allow;
  // Anything unread raises the result to at least Ask whatever show_from is, because its commands
  // are not known. A report with one malformed file and no reported finding gives Ask; a reported
  // Deny still wins through std::max.
  if (!report.skipped.empty()) worst = GuardDecision::Ask;
  for (const FileScan& file : report.files) {
    if (!file.skipped.empty() || !file.problem.empty()) worst = std::max(worst, GuardDecision::Ask);
    for (const ScanFinding& finding : file.findings) {
      if (reported(finding, show_from)) worst = std::max(worst, finding.verdict.decision);
    }
  }
  return worst;
}

std::string scan_text(const ScanReport& report, GuardDecision show_from, bool colour) {
  std::string text;
  for (const FileScan& file : report.files) {
    // Findings are gathered first so that a file's heading is written only when something stands
    // under it.
    std::string findings;
    for (const ScanFinding& finding : file.findings) {
      if (reported(finding, show_from)) findings += finding_text(finding, colour);
    }
    if (findings.empty()) continue;
    text += paint(printable(file.path), "\x1b[1m", colour) + "\n" + findings;
  }
  // Unread files are listed even when show_from hides every finding, so an otherwise empty text
  // does not pass for a complete scan.
  const auto files = unread(report);
  if (!files.empty()) {
    text += paint("not read, or read in part", "\x1b[1m", colour) + "\n";
    for (const auto& [path, reason] : files) {
      text += fmt::format("  {}: {}\n", printable(path), printable(reason));
    }
  }
  text += summary_line(count(report), report.files_seen);
  return text;
}

std::string scan_json(const ScanReport& report, GuardDecision show_from) {
  // The counts cover the whole report, while findings below is filtered by show_from; a reader
  // must not expect the two to agree.
  const Counts counts = count(report);
  Json findings = Json::array();
  for (const FileScan& file : report.files) {
    for (const ScanFinding& finding : file.findings) {
      if (!reported(finding, show_from)) continue;
      const ExtractedCommand& command = finding.extracted;
      const GuardVerdict& verdict = finding.verdict;
      // The rule is written as the verdict holds it, so it is empty when none was named, where
      // SARIF has the score rule's id instead.
      findings.push_back({{"file", file.path},
                          {"line", command.start.line},
                          {"column", command.start.column},
                          {"end_line", command.end.line},
                          {"end_column", command.end.column},
                          {"source", name(command.source)},
                          {"unasked", runs_unasked(command.source)},
                          {"where", command.where},
                          {"command", command.command},
                          {"decision", name(verdict.decision)},
                          {"score", verdict.score},
                          {"reason", verdict.reason},
                          {"rule", verdict.rule},
                          {"parse_confidence", name(verdict.analysis.parse_confidence)},
                          {"inner", inner_json(verdict)}});
    }
  }
  Json skipped = Json::array();
  Json malformed = Json::array();
  for (const SkippedFile& file : report.skipped) {
    skipped.push_back({{"file", file.path}, {"reason", file.reason}});
  }
  for (const FileScan& file : report.files) {
    if (!file.skipped.empty()) skipped.push_back({{"file", file.path}, {"reason", file.skipped}});
    if (!file.problem.empty())
      malformed.push_back({{"file", file.path}, {"problem", file.problem}});
  }
  Json decisions = Json::object();
  // Pairs each slot with the name at the same index, so kGuardDecisionNames must follow the
  // enumerators' order. Decisions with a count of zero are written too.
  for (std::size_t i = 0; i < counts.decisions.size(); ++i) {
    decisions[std::string(kGuardDecisionNames[i])] = counts.decisions[i];
  }
  const Json out = {{"root", report.root},
                    {"files_seen", report.files_seen},
                    {"files_read", counts.files_read},
                    {"commands", counts.commands},
                    {"decisions", std::move(decisions)},
                    {"silenced", counts.silenced},
                    {"baselined", counts.accepted},
                    {"findings", std::move(findings)},
                    {"skipped", std::move(skipped)},
                    {"malformed", std::move(malformed)}};
  return dumped(out, -1);
}

std::string scan_sarif(const ScanReport& report, GuardDecision show_from) {
  Json rules = Json::array();
  // Maps a rule id to its position in rules. Positions follow first appearance, not the map's own
  // sorted order.
  std::map<std::string, std::size_t, std::less<>> rule_index;
  Json results = Json::array();
  for (const FileScan& file : report.files) {
    for (const ScanFinding& finding : file.findings) {
      if (!reported(finding, show_from)) continue;
      const std::string id(rule_of(finding.verdict));
      // The size is taken before the insertion, so a new id gets the next free position and rules
      // grows in step. Findings with rules A, B, A get the indexes 0, 1, 0 and leave two entries
      // in rules. For a known id, try_emplace keeps the stored index.
      auto [at, added] = rule_index.try_emplace(id, rule_index.size());
      if (added) rules.push_back(sarif_rule(id));
      results.push_back(sarif_result(file.path, finding, at->second));
    }
  }
  Json notifications = Json::array();
  // Unread files become notifications rather than results, as no command or rule can be named for
  // them.
  for (const auto& [path, reason] : unread(report)) {
    notifications.push_back({{"level", "warning"},
                             {"message", {{"text", path + ": " + reason}}},
                             {"locations", Json::array({sarif_location(path, nullptr)})}});
  }
  std::string root_uri = "file://" + uri_of(report.root);
  if (root_uri.back() != '/') root_uri += '/';
  const Json run = {
      {"tool",
       {{"driver",
         {{"name", "corvane"}, {"semanticVersion", "0.1.0"}, {"rules", std::move(rules)}}}}},
      {"originalUriBaseIds", {{"SRCROOT", {{"uri", root_uri}}}}},
      {"columnKind", "unicodeCodePoints"},
      {"invocations", Json::array({{{"executionSuccessful", true},
                                    {"toolExecutionNotifications", std::move(notifications)}}})},
      {"results", std::move(results)}};
  return dumped(Json{{"version", "2.1.0"}, {"runs", Json::array({run})}}, 2);
}

std::string baseline_json(const ScanReport& report, GuardDecision show_from) {
  Json accepted = Json::array();
  for (const FileScan& file : report.files) {
    for (const ScanFinding& finding : file.findings) {
      // Findings accepted earlier stay listed even below show_from, so writing a new baseline over
      // an old one does not drop them. Silenced findings are left out even if accepted.
      const bool listed = finding.accepted || reported(finding, show_from);
      if (!listed || finding.extracted.ignored) continue;
      // No line number is stored, so an entry still matches after its command moves within the
      // file. Repeated commands are written once per occurrence, which apply_baseline counts. The
      // decision is not read back there.
      accepted.push_back({{"file", file.path},
                          {"command", finding.extracted.command},
                          {"decision", name(finding.verdict.decision)}});
    }
  }
  return dumped(Json{{"corvane_scan_baseline", 1}, {"accepted", std::move(accepted)}}, 2);
}

// Marks the findings the baseline lists, and must run before the writers and worst_decision for
// its marks to affect them. The baseline is read completely before any finding is touched, so a
// false return leaves the report unchanged.
bool apply_baseline(std::string_view baseline, ScanReport& report) {
  const JsonDocument document = parse_json(baseline);
  if (!document.valid || !document.value.is_object()) return false;
  const auto accepted = document.value.find("accepted");
  if (accepted == document.value.end() || !accepted->is_array()) return false;
  // Holds how many times each pair of file and command is listed, not merely whether it is.
  std::map<std::pair<std::string, std::string>, std::size_t> listed;
  for (const nlohmann::json& entry : *accepted) {
    const std::string* file = string_member(entry, "file");
    const std::string* command = string_member(entry, "command");
    // A single entry lacking either string rejects the whole baseline instead of applying part of
    // it.
    if (file == nullptr || command == nullptr) return false;
    ++listed[{*file, *command}];
  }
  for (FileScan& file : report.files) {
    for (ScanFinding& finding : file.findings) {
      const auto found = listed.find({file.path, finding.extracted.command});
      // Each entry accepts one occurrence. If the baseline lists a command twice and the file now
      // holds it three times, the first two are accepted and the third is still reported. Entries
      // that match nothing are ignored.
      if (found == listed.end() || found->second == 0) continue;
      --found->second;
      finding.accepted = true;
    }
  }
  return true;
}

}  // namespace corvane
