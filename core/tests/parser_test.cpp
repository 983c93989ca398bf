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
// Lines too long for the runtime's error recovery

TEST(ParseLimits, LongLineBecomesOneWholeSegment) {
  const std::string line = "rm -rf / " + repeat("x", 16 * 1024);
  const ParsedCommand parsed = parse(line);
  ASSERT_EQ(parsed.segments.size(), 1u);
  EXPECT_EQ(parsed.segments[0].text, line);
  EXPECT_EQ(parsed.segments[0].name, std::nullopt);
  EXPECT_TRUE(parsed.operators.empty());
  ASSERT_EQ(parsed.warnings.size(), 1u);
  EXPECT_EQ(parsed.warnings[0].kind, W::ParseError);
  EXPECT_EQ(parsed.warnings[0].message, "tree-sitter parse returned None");
}

TEST(ParseLimits, LineAtTheLimitIsParsed) {
  std::string line = "echo ";
  line += repeat("y", 16 * 1024 - line.size());
  ASSERT_EQ(line.size(), 16u * 1024);
  const ParsedCommand parsed = parse(line);
  EXPECT_TRUE(parsed.warnings.empty());
  ASSERT_EQ(parsed.segments.size(), 1u);
  EXPECT_EQ(parsed.segments[0].name, "echo");
}

TEST(ParseLimits, ScansStillCoverTheWholeLongLine) {
  const std::string line = repeat("a ", 20000) + "\x01 $'x'";
  EXPECT_EQ(kinds_of(parse(line)),
            (std::vector<W>{W::ControlCharacters, W::AnsiCQuoting, W::ParseError}));
}

// ---------------------------------------------------------------------------
// Hostile input: every call returns, quickly, with at least one segment.

struct HostileCase {
  std::string name;
  std::string command;
};

TEST(ParseHostile, ReturnsInBoundedTime) {
  const std::vector<HostileCase> cases = {
      {"nested $(", repeat("$(", 100000)},
      {"nested (", repeat("(", 100000)},
      {"nested {", repeat("{", 100000)},
      {"nested { with blanks", repeat("{ ", 100000)},
      {"10 MB word", "echo " + repeat("x", 10 * 1000 * 1000)},
      {"10 MB of pipes", repeat("ls -la | ", 10 * 1000 * 1000 / 9)},
      {"10 MB of ill-formed bytes", repeat("\xff\xc3", 5 * 1000 * 1000)},
      // Malformed lines whose error recovery is quadratic, just below the limit.
      {"-a| below the limit", repeat("-a|", 16 * 1024 / 3)},
      {")] below the limit", repeat(")]", 8 * 1024)},
      {"x=( below the limit", repeat("x=(", 16 * 1024 / 3)},
      {"nested $( below the limit", repeat("$(", 8 * 1024)},
      {"nested ( below the limit", repeat("(", 16 * 1024)},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ParsedCommand parsed = parse(c.command);
    EXPECT_LT(seconds_since(start), 5.0) << c.name;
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

TEST(ParseCorpus, EveryLineYieldsASegmentInBoundedTime) {
  const std::filesystem::path directory = CORVANE_CORPUS_DIR;
  const auto files = test::corpus_files(directory);
  if (files.empty()) GTEST_SKIP() << "no corpus at " << directory;
  const auto start = std::chrono::steady_clock::now();
  std::size_t lines = 0;
  for (const auto& file : files) {
    test::for_each_corpus_line(file,
                               [&](const std::optional<std::string>& command, std::size_t number) {
                                 ASSERT_TRUE(command) << file << ":" << number;
                                 const ParsedCommand parsed = parse(*command);
                                 EXPECT_FALSE(parsed.segments.empty()) << file << ":" << number;
                                 ++lines;
                               });
  }
  EXPECT_GT(lines, 0u);
  EXPECT_LT(seconds_since(start), 30.0) << lines << " lines";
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
