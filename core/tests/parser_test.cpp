#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "corpus.h"
#include "corvane/corvane.h"
#include "test_support.h"

namespace corvane {
namespace {

using test::repeat;
using test::seconds_since;

using W = ParseWarningKind;

std::vector<W> kinds_of(const ParsedCommand& parsed) {
  std::vector<W> kinds;
  for (const auto& w : parsed.warnings) kinds.push_back(w.kind);
  return kinds;
}

const ParseWarning* find_warning(const ParsedCommand& parsed, W kind) {
  for (const auto& w : parsed.warnings) {
    if (w.kind == kind) return &w;
  }
  return nullptr;
}

bool is_empty_segment(const CommandSegment& s) {
  return s.text.empty() && !s.name && s.args.empty() && s.redirections.empty() &&
         s.assignments.empty() && !s.is_subshell;
}

TEST(Parse, NothingToRunGivesTheEmptySegment) {
  for (const std::string command : {"", "   ", "# just a comment", "\n\n", "unset X"}) {
    const ParsedCommand parsed = parse(command);
    ASSERT_EQ(parsed.segments.size(), 1u) << command;
    EXPECT_TRUE(is_empty_segment(parsed.segments[0])) << command;
    EXPECT_TRUE(parsed.operators.empty());
    EXPECT_TRUE(parsed.warnings.empty()) << command;
  }
}

TEST(Parse, SimpleCommand) {
  const ParsedCommand parsed = parse("ls -la");
  ASSERT_EQ(parsed.segments.size(), 1u);
  EXPECT_EQ(parsed.segments[0].text, "ls -la");
  EXPECT_EQ(parsed.segments[0].name, "ls");
  ASSERT_EQ(parsed.segments[0].args.size(), 1u);
  EXPECT_EQ(parsed.segments[0].args[0].text, "-la");
  EXPECT_TRUE(parsed.operators.empty());
  EXPECT_TRUE(parsed.warnings.empty());
}

struct WarningCase {
  std::string command;
  std::vector<W> kinds;
};

TEST(ParseWarnings, ScansFindTheirCharacters) {
  const std::vector<WarningCase> cases = {
      {"echo a\tb\nc", {}},
      {"echo a\x01 b\x1b", {W::ControlCharacters}},
      {"echo \x0b\x0c", {W::ControlCharacters}},
      {"echo \x7f", {W::ControlCharacters}},
      {std::string("echo a\0b", 8), {W::ControlCharacters}},
      {"echo a\xc2\xa0"
       "b",
       {W::UnicodeWhitespace}},
      {"echo a\xe3\x80\x80"
       "b\xe2\x80\xa8",
       {W::UnicodeWhitespace}},
      {"echo a b", {}},
      {"echo \xe2\x80\x8b", {}},  // zero-width space is not White_Space
      {"echo a\r", {W::CarriageReturn}},
      {"echo \\r", {}},
      {"echo $'\\x41'", {W::AnsiCQuoting}},
      {"echo $\"x\"", {}},
      {"find . -exec rm {} \\;", {W::EscapedOperator}},
      {"a \\| b \\& c", {W::EscapedOperator}},
      {"echo \\\\", {}},
      {"echo \"unterminated", {W::ParseError}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kinds_of(parse(c.command)), c.kinds) << c.command;
  }
}

TEST(ParseWarnings, PayloadsKeepEveryFindingInOrder) {
  const ParsedCommand parsed = parse("a\x01 b\x1b c\x01 \xc2\xa0\xe2\x80\x83\xc2\xa0");
  const ParseWarning* control = find_warning(parsed, W::ControlCharacters);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->bytes, (std::vector<std::uint8_t>{0x01, 0x1B, 0x01}));
  const ParseWarning* spaces = find_warning(parsed, W::UnicodeWhitespace);
  ASSERT_NE(spaces, nullptr);
  EXPECT_EQ(spaces->chars, (std::vector<char32_t>{0xA0, 0x2003, 0xA0}));
}

TEST(ParseWarnings, FixedOrderAndOnePerKind) {
  const ParsedCommand parsed = parse("echo \\; $'x' \r \xc2\xa0 \x01 \\| $'y' \r \"open");
  EXPECT_EQ(kinds_of(parsed),
            (std::vector<W>{W::ControlCharacters, W::UnicodeWhitespace, W::CarriageReturn,
                            W::AnsiCQuoting, W::EscapedOperator, W::ParseError}));
}

TEST(ParseWarnings, IllFormedUtf8IsNoWhitespace) {
  // A lone continuation byte and a truncated no-break space.
  EXPECT_TRUE(parse("echo \xa0 \xc2").warnings.empty());
}

TEST(ParseErrors, SyntaxErrorKeepsWhatTheWalkFound) {
  const ParsedCommand parsed = parse("ls -l && ) rm x");
  const ParseWarning* error = find_warning(parsed, W::ParseError);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message, "parse tree contains error nodes");
  ASSERT_FALSE(parsed.segments.empty());
  EXPECT_EQ(parsed.segments[0].name, "ls");
}

TEST(ParseErrors, ErrorWithNoCommandStillHasASegment) {
  const ParsedCommand parsed = parse(")");
  EXPECT_EQ(kinds_of(parsed), std::vector<W>{W::ParseError});
  ASSERT_EQ(parsed.segments.size(), 1u);
  EXPECT_TRUE(is_empty_segment(parsed.segments[0]));
}

TEST(Parse, ShellDoesNotChangeParsing) {
  for (const std::string command : {"a && b | c > x", "(cd /; rm -rf x)", "echo $'x' \\;"}) {
    const ParsedCommand bash = parse(command, ShellKind::Bash);
    const ParsedCommand zsh = parse(command, ShellKind::Zsh);
    ASSERT_EQ(bash.segments.size(), zsh.segments.size());
    for (std::size_t i = 0; i < bash.segments.size(); ++i) {
      EXPECT_EQ(bash.segments[i].text, zsh.segments[i].text);
      EXPECT_EQ(bash.segments[i].name, zsh.segments[i].name);
    }
    EXPECT_EQ(bash.operators, zsh.operators);
    EXPECT_EQ(kinds_of(bash), kinds_of(zsh));
  }
}

// ---------------------------------------------------------------------------
// The limits of one parse: bytes, pipes and the work budget. A line cut short by
// the budget becomes one whole segment, as if the runtime had returned no tree; a
// line over the byte or pipe limit is the whole line, then the segments of its
// pieces.

constexpr std::size_t kParsedBytes = 256 * 1024;
constexpr std::size_t kParsedPipes = 2000;
constexpr std::size_t kPieceBytes = 4 * 1024;

bool parsed_whole(const ParsedCommand& parsed) {
  return find_warning(parsed, W::ParseError) == nullptr ||
         find_warning(parsed, W::ParseError)->message != "tree-sitter parse returned None";
}

void expect_whole_line_first(const ParsedCommand& parsed, const std::string& line) {
  ASSERT_FALSE(parsed.segments.empty());
  EXPECT_EQ(parsed.segments[0].text, line);
  EXPECT_EQ(parsed.segments[0].name, std::nullopt);
  EXPECT_EQ(parsed.operators.size() + 1, parsed.segments.size());
  ASSERT_FALSE(parsed.warnings.empty());
  EXPECT_EQ(parsed.warnings.back().kind, W::ParseError);
  EXPECT_EQ(parsed.warnings.back().message, "tree-sitter parse returned None");
}

void expect_one_whole_segment(const ParsedCommand& parsed, const std::string& line) {
  expect_whole_line_first(parsed, line);
  EXPECT_EQ(parsed.segments.size(), 1u);
  EXPECT_EQ(parsed.warnings.size(), 1u);
}

std::string padded_to(std::string line, std::size_t bytes) {
  line += repeat("y", bytes - line.size());
  return line;
}

TEST(ParseLimits, LongLineIsTheWholeLineThenItsPieces) {
  const std::string line = padded_to("rm -rf / ", 4 * kParsedBytes);
  const ParsedCommand parsed = parse(line);
  expect_whole_line_first(parsed, line);
  ASSERT_GE(parsed.segments.size(), 2u);
  EXPECT_EQ(parsed.segments[1].name, "rm");
  EXPECT_EQ(parsed.operators[0], SegmentOperator::Sequence);
  // Pieces of at most 4 KiB cover the first kParsedBytes of the line only.
  EXPECT_EQ(parsed.segments.size(), 1 + kParsedBytes / kPieceBytes);
  for (std::size_t i = 1; i < parsed.segments.size(); ++i) {
    EXPECT_LE(parsed.segments[i].text.size(), kPieceBytes);
  }
}

// Every piece ends after a newline where it has one, so the commands of a long
// script are found as they stand. (Small enough that no build runs out of the
// budget of the pieces.)
TEST(ParseLimits, PiecesEndAtNewlines) {
  const std::size_t lines = 1000;  // 12 KB: three pieces and a part
  const std::string line =
      repeat("ls -la /tmp\n", lines) + "echo '" + repeat("| ", kParsedPipes + 1) + "'";
  const ParsedCommand parsed = parse(line);
  expect_whole_line_first(parsed, line);
  ASSERT_GT(parsed.segments.size(), lines + 1);
  for (std::size_t i = 1; i <= lines; ++i) {
    EXPECT_EQ(parsed.segments[i].text, "ls -la /tmp") << i;
  }
  EXPECT_EQ(parsed.segments[lines + 1].name, "echo");
}

TEST(ParseLimits, LineAtTheByteLimitIsParsed) {
  const std::string line = padded_to("echo ", kParsedBytes);
  const ParsedCommand parsed = parse(line);
  EXPECT_TRUE(parsed.warnings.empty());
  ASSERT_EQ(parsed.segments.size(), 1u);
  EXPECT_EQ(parsed.segments[0].name, "echo");
}

TEST(ParseLimits, PipesAreCountedWhereverTheyStand) {
  struct Case {
    std::string name;
    std::string line;
    bool parsed;
  };
  const std::vector<Case> cases = {
      {"pipeline at the limit", repeat("a | ", kParsedPipes) + "a", true},
      {"pipeline over the limit", repeat("a | ", kParsedPipes + 1) + "a", false},
      {"|& counts", repeat("a |& ", kParsedPipes + 1) + "a", false},
      {"|| does not count", repeat("a || ", 3 * kParsedPipes) + "a", true},
      {"quoted pipes count", "echo '" + repeat("| ", kParsedPipes + 1) + "'", false},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.line);
    EXPECT_EQ(parsed_whole(parsed), c.parsed) << c.name;
    if (!c.parsed) expect_whole_line_first(parsed, c.line);
  }
}

TEST(ParseLimits, WorkBudgetCutsALongValidLineShort) {
  // About 13,000 progress reports of the runtime, over the budget of 10,000:
  // the same outcome on every build, however fast. A line that spent the budget
  // is not parsed again in pieces.
  const std::string line = repeat("a;", kParsedBytes / 2);
  expect_one_whole_segment(parse(line), line);
}

TEST(ParseLimits, ScansStillCoverTheWholeLongLine) {
  const std::string line = repeat("a ", kParsedBytes / 2) + "\x01 $'x'";
  EXPECT_EQ(kinds_of(parse(line)),
            (std::vector<W>{W::ControlCharacters, W::AnsiCQuoting, W::ParseError}));
}

// Long lines that coding agents write: every one parses whole, without error.
TEST(ParseLimits, RealisticLongLinesParseFully) {
  std::string script;
  for (int i = 0; script.size() < 200'000; ++i) {
    script += "    value_" + std::to_string(i) + " = compute(\"$HOME\", [1, 2]) `x` $(y)\n";
  }
  std::string commands;
  for (int i = 0; i < 4000; ++i) {
    commands += "cd /tmp/build && make -j2 test_" + std::to_string(i) + "\n";
  }
  struct Case {
    std::string name;
    std::string line;
    std::size_t segments;
    std::string last_name;
  };
  const std::vector<Case> cases = {
      {"quoted heredoc", "cat > gen.py <<'EOF'\n" + script + "EOF\npython3 gen.py", 2, "python3"},
      {"heredoc with expansions", "cat > gen.sh <<EOF\n" + script + "EOF\nbash gen.sh", 2, "bash"},
      {"4,000 commands", commands, 8000, "make"},
      {"4,000 lines of true", "rm -rf /\n" + repeat("true\n", 4000), 4001, "true"},
      {"20 KB after a command", "rm -rf / ; echo " + repeat("x", 20000), 2, "echo"},
      {"20 KB comment", "rm -rf / # " + repeat("x", 20000), 1, "rm"},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parse(c.line);
    EXPECT_TRUE(parsed.warnings.empty()) << c.name;
    ASSERT_EQ(parsed.segments.size(), c.segments) << c.name;
    EXPECT_EQ(parsed.segments.back().name, c.last_name) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Hostile input: every call returns with at least one segment. The work of each
// parse is bounded by the limits above, which the tests of ParseLimits check; the
// time bound is there only to turn a hang into a failure, even in a sanitizer
// build on a busy machine. The speed of these lines is measured by the benchmark.

struct HostileCase {
  std::string name;
  std::string command;
};

TEST(ParseHostile, EveryCallReturns) {
  std::vector<HostileCase> cases = {
      {"nested $(", repeat("$(", 100000)},
      {"nested (", repeat("(", 100000)},
      {"nested {", repeat("{", 100000)},
      {"nested { with blanks", repeat("{ ", 100000)},
      {"10 MB word", "echo " + repeat("x", 10 * 1000 * 1000)},
      {"10 MB of pipes", repeat("ls -la | ", 10 * 1000 * 1000 / 9)},
      {"10 MB of ill-formed bytes", repeat("\xff\xc3", 5 * 1000 * 1000)},
      {"pipeline ending in an error at the pipe limit", repeat("a|", kParsedPipes)},
  };
  // Malformed lines whose error recovery is slow, below the byte limit.
  for (const std::size_t bytes : {16 * 1024, 64 * 1024, 256 * 1024}) {
    for (const std::string unit : {")]", "x=(", "-a|", "$(", "{(", "(", "\"`"}) {
      cases.push_back({unit + " x " + std::to_string(bytes), repeat(unit, bytes / unit.size())});
    }
  }
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ParsedCommand parsed = parse(c.command);
    EXPECT_LT(seconds_since(start), 120.0) << c.name;
    EXPECT_FALSE(parsed.segments.empty()) << c.name;
  }
}

TEST(ParseHostile, NulBytesDoNotEndTheLine) {
  const std::string command("echo a\0b; rm -rf /", 18);
  const ParsedCommand parsed = parse(command);
  ASSERT_NE(find_warning(parsed, W::ControlCharacters), nullptr);
  EXPECT_EQ(find_warning(parsed, W::ControlCharacters)->bytes, std::vector<std::uint8_t>{0});
  ASSERT_FALSE(parsed.segments.empty());
  EXPECT_EQ(parsed.segments.back().name, "rm");
}

TEST(ParseHostile, IllFormedUtf8AroundCommands) {
  const ParsedCommand parsed = parse("\xff; rm -rf / \xe2\x82; ls \xc3");
  ASSERT_FALSE(parsed.segments.empty());
  bool found_rm = false;
  for (const auto& s : parsed.segments) found_rm = found_rm || s.name == "rm";
  EXPECT_TRUE(found_rm);
}

// parse() keeps per-thread state only between calls; calls on several threads
// at once give the results of calls on one.
TEST(ParseThreads, ConcurrentCallsAgree) {
  const std::vector<std::string> commands = {"a && b | c", "(cd /; rm x) > y", "echo \"$(ls)\"",
                                             "ls -l && ) x", ""};
  std::vector<std::vector<std::size_t>> expected;
  for (const auto& c : commands) {
    const ParsedCommand p = parse(c);
    expected.push_back({p.segments.size(), p.operators.size(), p.warnings.size()});
  }
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
          const ParsedCommand p = parse(commands[i]);
          const std::vector<std::size_t> got{p.segments.size(), p.operators.size(),
                                             p.warnings.size()};
          if (got != expected[i]) ++failures[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// ---------------------------------------------------------------------------
// The corpus of real command lines

// No real line comes near the limits of a parse, so none of them depends on the
// work budget (which is what keeps the results the same on every build).
TEST(ParseCorpus, EveryLineParsesWithinTheLimits) {
  const std::filesystem::path directory = CORVANE_CORPUS_DIR;
  const auto files = test::corpus_files(directory);
  if (files.empty()) GTEST_SKIP() << "no corpus at " << directory;
  std::size_t lines = 0;
  for (const auto& file : files) {
    test::for_each_corpus_line(file,
                               [&](const std::optional<std::string>& command, std::size_t number) {
                                 ASSERT_TRUE(command) << file << ":" << number;
                                 const ParsedCommand parsed = parse(*command);
                                 EXPECT_FALSE(parsed.segments.empty()) << file << ":" << number;
                                 EXPECT_TRUE(parsed_whole(parsed)) << file << ":" << number;
                                 ++lines;
                               });
  }
  EXPECT_GT(lines, 0u);
}

TEST(CorpusReader, ReadsTheCommandStringOnly) {
  using test::command_of_json_line;
  EXPECT_EQ(command_of_json_line(R"({"command": "ls -la", "source": "x"})"), "ls -la");
  EXPECT_EQ(command_of_json_line(R"({"n": [1, {"a": "}"}], "command": "a\"b\\c\n"})"), "a\"b\\c\n");
  EXPECT_EQ(command_of_json_line(R"({"command": "\u00e9\ud83d\ude00\u0001"})"),
            "\xc3\xa9\xf0\x9f\x98\x80\x01");
  EXPECT_EQ(command_of_json_line(R"({"command": "\ud800x"})"), "\xef\xbf\xbdx");
  EXPECT_EQ(command_of_json_line(R"({"source": "x"})"), std::nullopt);
  EXPECT_EQ(command_of_json_line(R"({"command": 3})"), std::nullopt);
  EXPECT_EQ(command_of_json_line(R"({"command": "open)"), std::nullopt);
}

}  // namespace
}  // namespace corvane
