/*
 * Tests how RuleConfig turns TOML text and rule files into allow, block, command, path and
 * override entries, which file it picks, and what it prints to standard error. Text cases go
 * through from_toml and compare a rendering of the whole result, so an entry that is lost,
 * reordered or given a default shows as a difference in text. File cases use the folders of the
 * RuleFolders fixture and go through discover or from_file; discovery tests give each candidate
 * file its own override command, and that command tells which file won. Where messages matter, a
 * StderrCapture is constructed before the call under test, because the exact text or its absence
 * is part of the expected result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

#include "corvane/rule_config.h"
#include "rule_folders.h"
#include "stderr_capture.h"

namespace corvane {
namespace {

using test::StderrCapture;

namespace fs = std::filesystem;

// One mebibyte, 1 << 20 = 1048576 bytes. It has to equal the limit the file reader applies,
// because the tests put one file exactly at it, which must be read, and one a single byte above
// it, which must be refused.
constexpr std::size_t kSizeLimit = std::size_t{1} << 20;

// Keeps a missing text apart from an empty one: no value gives none without quotes, while an empty
// string gives ''. A value that is itself the word none prints as 'none' and stays
// distinguishable.
std::string quoted_or_none(const std::optional<std::string>& text) {
  return text ? "'" + *text + "'" : std::string("none");
}

// The parts are views, so what they point at must outlive the call. Temporaries such as the
// std::to_string results in render() do, since they last until the end of the full expression that
// contains the call.
void append(std::string& out, std::initializer_list<std::string_view> parts) {
  for (const auto part : parts) out.append(part);
}

// One line per accepted entry, so that whole configurations compare as text.
std::string render(const RuleConfig& config) {
  // Sections come out in this fixed order whatever their order in the file, while entries keep
  // their own order within a section. SectionsReadIndependentlyInFileOrder depends on that: its
  // overrides stand before allow in the TOML and after it in the expected text.
  std::string out;
  for (const auto& rule : config.allow) {
    append(out, {"allow '", rule.pattern, "' '", rule.reason, "'\n"});
  }
  for (const auto& rule : config.block) {
    // A mitre value of the wrong type shows as none, just like a missing one, but mitre = '' shows
    // as ''. Case BlockEntries has all of these: 'b' with mitre = 3 ends in none and 'c' ends in
    // ''.
    append(out,
           {"block '", rule.pattern, "' '", rule.reason, "' ", quoted_or_none(rule.mitre), "\n"});
  }
  for (const auto& rule : config.commands) {
    // The weight is printed as stored, so the clamping to 0..100 can be seen: base_weight 250
    // shows as 100 and -3 as 0. A float or a string, such as 70.5 or '80', is not converted and
    // leaves the default 50.
    append(out, {"command '", rule.name, "' '", rule.intent, "' ", std::to_string(rule.base_weight),
                 " '", rule.reversibility, "' ", quoted_or_none(rule.mitre), "\n"});
    for (const auto& flag : rule.dangerous_flags) {
      out += "  flag";
      // Prints each spelling that was kept, so flags = ['-a', 3, '-b'] shows as '-a' '-b'. An
      // entry without a usable spelling, such as flags = [1, 2], gives no line because the reader
      // drops it.
      for (const auto& text : flag.flags) append(out, {" '", text, "'"});
      // Modifiers are held to -100..100: -500 prints as -100 and 500 as 100. A missing modifier,
      // or one that is not an integer such as 1.5, prints as the default 10.
      append(out, {" ", std::to_string(flag.modifier), " '", flag.description, "'\n"});
    }
  }
  for (const auto& rule : config.paths) {
    // A missing or non-string sensitivity prints as 'normal' and a missing description as 'Custom
    // path rule', whereas an empty string given in the file is kept and prints as ''.
    append(out, {"path '", rule.pattern, "' '", rule.sensitivity, "' '", rule.description, "'\n"});
  }
  for (const auto& rule : config.overrides) {
    // Scores are clamped to 0..100 as well, so 101 prints as 100 and -1 as 0; a missing score is
    // 0. An override has no default reason, which is why a missing one prints as none here, unlike
    // in the allow and block lines.
    append(out, {"override '", rule.command, "' ", std::to_string(rule.score), " ",
                 quoted_or_none(rule.reason), "\n"});
  }
  return out;
}

// ---------------------------------------------------------------------------
// Format

struct FormatCase {
  // Becomes the last part of the generated test name, so it must be unique within the table and
  // consist of ASCII letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* toml;
  const char* expected;  // render() of the result
};

// The cases fix the reading rules: an entry of the wrong shape is dropped while its neighbours
// stay, and an optional field of the wrong type falls back to its default. AllowTables keeps three
// of seven entries: 'ls' with the default reason in place of 7, 'cat' with its empty reason and
// 'make' with its own. A plain '' in allow or block is kept, but a table with pattern = '' is
// dropped in allow.
const FormatCase kFormatCases[] = {
    {"EmptyFile", "", ""},
    {"OnlyUnknownKeys", "title = 'x'\n[other]\nallow = ['a']\n", ""},
    {"KeysAreCaseSensitive", "Allow = ['a']\nOVERRIDES = [{command = 'x'}]\n", ""},
    {"AllowStringsIncludingEmpty", "allow = ['git status', '']\n",
     "allow 'git status' 'Allowed by project rules'\n"
     "allow '' 'Allowed by project rules'\n"},
    {"AllowTables",
     "allow = [{pattern = ''}, {reason = 'r'}, {pattern = 'ls', reason = 7},\n"
     "         {pattern = 'cat', reason = ''}, {pattern = 'make', reason = 'ok'}, 5, true]\n",
     "allow 'ls' 'Allowed by project rules'\n"
     "allow 'cat' ''\n"
     "allow 'make' 'ok'\n"},
    {"SectionThatIsNotAnArrayIsIgnored", "block = 'rm -rf /'\ncommands = {name = 'x'}\n", ""},
    {"BlockEntries",
     "block = ['', {pattern = 'a', mitre = 'T1485'}, {pattern = 'b', mitre = 3},\n"
     "         {pattern = 'c', mitre = '', reason = ''}, {pattern = 5}]\n",
     "block '' 'Blocked by project rules' none\n"
     "block 'a' 'Blocked by project rules' 'T1485'\n"
     "block 'b' 'Blocked by project rules' none\n"
     "block 'c' '' ''\n"},
    {"CommandDefaultsAndRequiredName",
     "commands = [{name = 'deploy'}, {name = ''}, {intent = 'x'}, {}, 'deploy', 4]\n",
     "command 'deploy' 'execute' 50 'hard_to_reverse' none\n"},
    {"CommandTexts",
     "[[commands]]\nname = 'a'\nintent = ''\nreversibility = 'irreversible'\nmitre = 'T1'\n"
     "[[commands]]\nname = 'b'\nintent = 3\nreversibility = false\nmitre = 1\n",
     "command 'a' '' 50 'irreversible' 'T1'\n"
     "command 'b' 'execute' 50 'hard_to_reverse' none\n"},
    {"BaseWeightClamping",
     "commands = [{name = 'a', base_weight = 250}, {name = 'b', base_weight = -3},\n"
     "  {name = 'c', base_weight = 70.5}, {name = 'd', base_weight = '80'},\n"
     "  {name = 'e', base_weight = 9223372036854775807},\n"
     "  {name = 'f', base_weight = -9223372036854775808}, {name = 'g', base_weight = 0x2A}]\n",
     "command 'a' 'execute' 100 'hard_to_reverse' none\n"
     "command 'b' 'execute' 0 'hard_to_reverse' none\n"
     "command 'c' 'execute' 50 'hard_to_reverse' none\n"
     "command 'd' 'execute' 50 'hard_to_reverse' none\n"
     "command 'e' 'execute' 100 'hard_to_reverse' none\n"
     "command 'f' 'execute' 0 'hard_to_reverse' none\n"
     "command 'g' 'execute' 42 'hard_to_reverse' none\n"},
    {"DangerousFlags",
     "[[commands]]\nname = 'tool'\n"
     "dangerous_flags = [\n"
     "  {flags = ['--force'], modifier = -500},\n"
     "  {flags = [1, 2]},\n"
     "  {flags = ['-a', 3, '-b'], modifier = 500, description = 'both'},\n"
     "  {flags = ['', '-x'], modifier = 1.5, description = 9},\n"
     "  {flags = '-f'}, {modifier = 5}, {}, '-z',\n"
     "  {flags = ['-m'], modifier = -9223372036854775808},\n"
     "]\n",
     "command 'tool' 'execute' 50 'hard_to_reverse' none\n"
     "  flag '--force' -100 ''\n"
     "  flag '-a' '-b' 100 'both'\n"
     "  flag '' '-x' 10 ''\n"
     "  flag '-m' -100 ''\n"},
    {"DangerousFlagsNotAnArray", "commands = [{name = 'a', dangerous_flags = {flags = ['-f']}}]\n",
     "command 'a' 'execute' 50 'hard_to_reverse' none\n"},
    {"DangerousFlagsAsArrayOfTablesHeader",
     "[[commands]]\nname = 'a'\n[[commands.dangerous_flags]]\nflags = ['-f']\nmodifier = 20\n"
     "[[commands.dangerous_flags]]\nflags = ['-g']\n",
     "command 'a' 'execute' 50 'hard_to_reverse' none\n"
     "  flag '-f' 20 ''\n"
     "  flag '-g' 10 ''\n"},
    {"PathDefaults",
     "paths = [{pattern = '.env'}, {pattern = 'k', sensitivity = '', description = ''},\n"
     "  {pattern = ''}, {sensitivity = 'secrets'}, {pattern = 'x', sensitivity = 2}]\n",
     "path '.env' 'normal' 'Custom path rule'\n"
     "path 'k' '' ''\n"
     "path 'x' 'normal' 'Custom path rule'\n"},
    {"Overrides",
     "[[overrides]]\ncommand = 'curl'\n"
     "[[overrides]]\ncommand = 'curl'\nscore = 90\nreason = 'net'\n"
     "[[overrides]]\ncommand = 'wget'\nscore = 101\nreason = 5\n"
     "[[overrides]]\ncommand = 'x'\nscore = -1\n"
     "[[overrides]]\ncommand = ''\nscore = 40\n",
     "override 'curl' 0 none\n"
     "override 'curl' 90 'net'\n"
     "override 'wget' 100 none\n"
     "override 'x' 0 none\n"},
    {"SectionsReadIndependentlyInFileOrder",
     "overrides = [{command = 'b', score = 1}, {command = 'a', score = 2}]\n"
     "allow = ['z', 'y']\npaths = 3\n",
     "allow 'z' 'Allowed by project rules'\n"
     "allow 'y' 'Allowed by project rules'\n"
     "override 'b' 1 none\n"
     "override 'a' 2 none\n"},
    {"DotsAndBracketsInsideStringsAndComments",
     "# [[[[a.b.c.d]]]] {{{{\n"
     "allow = ['a.b.c[[[[{{{{', \"x.y.z\\\"[[[[\", '''\n[[[[.....\n''']\n"
     "block = [\"\"\"q\"\"\"\"\"]  # ]]]] ....\n"
     "values = [1.5, 2.5, 3.5, 1979-05-27T07:32:00.999Z]\n"
     "'quoted.key' = { \"dotted.inside\" = 1 }\n"
     "overrides = [{command = 'ok', score = 5}]\n",
     "allow 'a.b.c[[[[{{{{' 'Allowed by project rules'\n"
     "allow 'x.y.z\"[[[[' 'Allowed by project rules'\n"
     "allow '[[[[.....\n' 'Allowed by project rules'\n"
     "block 'q\"\"' 'Blocked by project rules' none\n"
     "override 'ok' 5 none\n"},
};

// Adds nothing to the base and exists to carry the parameter. Each FormatCase then runs as a test
// of its own, so one failing case does not hide the others.
class CustomRulesFormat : public testing::TestWithParam<FormatCase> {};

// Valid TOML has to give a value even if it holds no usable entry: EmptyFile yields a
// configuration that renders as empty text, not nullopt. Dropped entries and replaced values are
// silent, hence the empty standard error.
TEST_P(CustomRulesFormat, ReadsEntries) {
  StderrCapture err;
  const auto config = RuleConfig::from_toml(GetParam().toml);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config), GetParam().expected);
  EXPECT_EQ(err.text(), "");
}

// Names each run after its case, for example CustomRules/CustomRulesFormat.ReadsEntries/EmptyFile,
// so that a test filter can select a single row of the table.
INSTANTIATE_TEST_SUITE_P(CustomRules, CustomRulesFormat, testing::ValuesIn(kFormatCases),
                         [](const auto& test) { return std::string(test.param.name); });

// TOML can write an array of tables with [[...]] headers or as an inline array. Both texts
// describe command 'a' with weight 70 and flag '-f', plus path 'p', and must read the same,
// including the nested flags array.
TEST(CustomRulesNotation, BothArrayOfTablesNotationsAgree) {
  const auto headers = RuleConfig::from_toml(
      "[[commands]]\nname = 'a'\nbase_weight = 70\n[[commands.dangerous_flags]]\n"
      "flags = ['-f']\n[[paths]]\npattern = 'p'\n");
  const auto inline_form = RuleConfig::from_toml(
      "commands = [{name = 'a', base_weight = 70, dangerous_flags = [{flags = ['-f']}]}]\n"
      "paths = [{pattern = 'p'}]\n");
  ASSERT_TRUE(headers && inline_form);
  EXPECT_EQ(render(*headers), render(*inline_form));
  // Two empty results would also be equal, so this makes sure that the entries were read at all.
  EXPECT_NE(render(*headers), "");
}

// Reserves the full length first, so that the loop does not reallocate while it builds texts of up
// to two million characters. A count of 0 gives an empty string.
std::string repeated(std::string_view part, std::size_t count) {
  std::string out;
  out.reserve(part.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += part;
  return out;
}

// A document that does not parse gives no configuration at all, not the part before the error.
// from_toml reports this through the empty result alone; the message naming a path comes when a
// file is read.
TEST(CustomRulesInvalid, RejectedWithoutMessage) {
  // The cases cover unclosed arrays, an unclosed header, a key defined twice, a missing key and
  // integers that are too wide. -9223372036854775809 lies one below the smallest 64-bit integer;
  // -9223372036854775808 itself is read, and BaseWeightClamping expects it to become 0.
  const std::string cases[] = {
      "allow = [\n",
      "allow = ['a'\n",
      "[[overrides]\n",
      "x = 1\nx = 2\n",
      "= 3\n",
      // The reader holds 64-bit integers; a wider literal is not a document it accepts.
      "overrides = [{command = 'a', score = 99999999999999999999}]\n",
      "commands = [{name = 'a', base_weight = -9223372036854775809}]\n",
  };
  for (const auto& text : cases) {
    StderrCapture err;
    EXPECT_FALSE(RuleConfig::from_toml(text).has_value()) << text;
    EXPECT_EQ(err.text(), "") << text;
  }
}

// toml++ asks its whitespace test about characters after a bare value or key, where
// the test reaches __builtin_unreachable for most non-ASCII code points (found by
// fuzzing: a bare key ending in U+0494, a number followed by a quoted "é"); it reads
// ASCII text of the same meaning instead. Strings that run into each other, quotes past
// a multi-line string's closing ones and ill-formed UTF-8 stay invalid there.
TEST(CustomRulesInvalid, NonAsciiOutsideStringsAndBrokenStringsAreRejected) {
  // A multi-line string may end in at most five quotes: two that belong to the text and the three
  // that close it. Six after the x, as in '''x'''''', leave one over and the text is invalid,
  // while the five in DotsAndBracketsInsideStringsAndComments read as q followed by two quotes.
  const std::string cases[] = {
      "[a.b\xd2\x94\xd1\x94 < [[]]]\ncommand = 'x'\n",
      "a = 0['caf\xc3\xa9 \xf0\x9f\x98\x80'b\n]lo]\nblock",
      "a\xc3\xa9 = 1\n",
      "a = 1 \xc2\xa1\n",
      "a = 1\xe3\x80\x81\n",
      "a = [1,\xef\xbb\xbe 2]\n",
      "allow = ['x']\xd2\x94\n",
      "s = \"\"\"\\\xd2\x94\"\"\"\n",
      "a = '''x''''''\n",
      "a = '''x\xc3\xa9''''''\n",
      "a = 'x''y'\n",
      "a = 'x'\"y\"\n",
      "a = \"\"\"x\"\"\"'\xc3\xa9'\n",
      "a = 'x\xc3'\n",
      "# \xff\na = 1\n",
      "a = \"\\\xc3\xa9\"\n",
  };
  for (const auto& text : cases) {
    StderrCapture err;
    EXPECT_FALSE(RuleConfig::from_toml(text).has_value()) << text;
    EXPECT_EQ(err.text(), "") << text;
  }
}

// Non-ASCII text inside strings and comments reads, also where the reader skips
// whitespace after a line-ending backslash.
TEST(CustomRulesNotation, NonAsciiInStringsAndComments) {
  // A backslash at the end of a line removes the line break and the whitespace up to the next
  // character. The first block string therefore loses a newline and two blanks; the second loses a
  // blank, CR LF, an empty line and a tab. In the allow list, \t becomes a tab because it stands
  // in a basic string.
  const auto config = RuleConfig::from_toml(
      "# \xd2\x94 \xc3\xa9 \xe3\x80\x81\n"
      "allow = ['\xd2\x94', \"\xc3\xa9\\t\", '''\xe3\x80\x81''']  # \xc2\xa1\n"
      "block = [\"\"\"a\\\n  \xd2\x94\"\"\", \"\"\"b\\ \r\n\n\t\xef\xbb\xbe\"\"\"]\n");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config),
            "allow '\xd2\x94' 'Allowed by project rules'\n"
            "allow '\xc3\xa9\t' 'Allowed by project rules'\n"
            "allow '\xe3\x80\x81' 'Allowed by project rules'\n"
            "block 'a\xd2\x94' 'Blocked by project rules' none\n"
            "block 'b\xef\xbb\xbe' 'Blocked by project rules' none\n");
}

// The reader sees non-ASCII characters of strings as escapes, literal strings as basic
// ones: values with backslashes, quotes and a leading byte order mark keep their text.
TEST(CustomRulesNotation, LiteralStringsKeepTheirText) {
  const auto config = RuleConfig::from_toml(
      "\xef\xbb\xbf"
      "allow = ['a\\b \"\xc3\xa9\"', '''\nc\\\n\"\"\"\xf0\x9f\x98\x80''''', \"\\u00e9\xc3\xa9\"]\n"
      "block = [{pattern = 'rm', reason = '''d\xc3\xa9j\xc3\xa0 ''\\'''}]\n"
      "['caf\xc3\xa9']\nx = 1\n");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config),
            "allow 'a\\b \"\xc3\xa9\"' 'Allowed by project rules'\n"
            "allow 'c\\\n\"\"\"\xf0\x9f\x98\x80''' 'Allowed by project rules'\n"
            "allow '\xc3\xa9\xc3\xa9' 'Allowed by project rules'\n"
            "block 'rm' 'd\xc3\xa9j\xc3\xa0 ''\\' none\n");
}

// Hostile nesting must come back as "not valid", never as a stack overflow.
TEST(CustomRulesInvalid, DeepNestingIsRejected) {
  // The depth is what counts here, not the size: the first case is 4 + 200000 + 1 = 200005 bytes,
  // far below kSizeLimit, so a limit on file size would not keep such a text away from the parser.
  constexpr std::size_t kLevels = 100000;
  // Each way of nesting has its own case: arrays, inline tables, dotted keys, both kinds of
  // header, and dotted keys inside an inline table. Dotted keys belong here because every part
  // before the last one opens a table. The case with open brackets puts 101 arrays below a long
  // key and leaves them unclosed.
  const std::string cases[] = {
      "a = " + repeated("[", kLevels) + repeated("]", kLevels) + "\n",
      "a = " + repeated("{b = ", kLevels) + "1" + repeated("}", kLevels) + "\n",
      repeated("a.", kLevels) + "a = 1\n",
      "[" + repeated("a.", kLevels) + "a]\n",
      "[[" + repeated("a.", kLevels) + "a]]\n",
      "x = {" + repeated("a.", kLevels) + "a = 1}\n",
      "[a]\n" + repeated("b.", kLevels) + "c = [" + repeated("[", 100) + "\n",
      // Deep enough to overflow an 8 MiB stack in the reader's tree walk.
      repeated("a.", 1000000) + "a = 1\n",
  };
  for (const auto& text : cases) {
    // Prints just the first 40 characters on failure, since the longest text has two million.
    EXPECT_FALSE(RuleConfig::from_toml(text).has_value()) << text.substr(0, 40);
  }
}

// Ordinary nesting, far beyond what a rule file needs, still reads.
TEST(CustomRulesNesting, ModerateNestingIsAccepted) {
  // Eleven header parts, eleven key parts and twenty arrays lie on one path, about 42 levels, so
  // the depth limit has to be above that. The [[overrides]] header starts again at the root, which
  // shows that the reader got past the nested value.
  const std::string text = "[" + repeated("a.", 10) + "a]\n" + repeated("k.", 10) +
                           "v = " + repeated("[", 20) + repeated("]", 20) + "\n" +
                           "[[overrides]]\ncommand = 'x'\nscore = 3\n";
  const auto config = RuleConfig::from_toml(text);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config), "override 'x' 3 none\n");
}

// Sibling containers do not add up: only the depth of one path counts.
TEST(CustomRulesNesting, ManySiblingsAreAccepted) {
  // The matrix opens three arrays per repetition, 15000 in all, yet is nowhere more than four
  // deep. A counter that is not lowered when a container closes would refuse this text.
  std::string text = "overrides = [\n";
  for (int i = 0; i < 5000; ++i) text += "  {command = 'c" + std::to_string(i) + "', score = 1},\n";
  // The repeated part ends in a comma, as do the override lines; TOML allows a trailing comma in
  // an array, so no special last element is needed.
  text += "]\nmatrix = [" + repeated("[[1.0], [2.0]], ", 5000) + "]\n";
  const auto config = RuleConfig::from_toml(text);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->overrides.size(), 5000u);
}

// ---------------------------------------------------------------------------
// Files and discovery

// The single override command of the rules found, "none" when there are none.
std::string found(const std::optional<RuleConfig>& config) {
  if (!config) return "none";
  // Keeps a file that was read but has no override, or several, apart from a search without
  // result, which gives "none". Test commands should therefore not be called "none" or "other".
  if (config->overrides.size() != 1) return "other";
  return config->overrides[0].command;
}

// Adds the rule texts, contexts and messages that the discovery tests share. A test writes files
// with different override commands, builds a context, starts the capture and asks found() which
// file won; the folders, user_file() and write() come from the base.
class CustomRulesFiles : public test::RuleFolders {
 protected:
  // Gives exactly one override, which is what found() needs to return the command. The command is
  // put between single quotes unchanged, so it must not contain a single quote or a line break.
  static std::string override_file(std::string_view command) {
    return "overrides = [{command = '" + std::string(command) + "', score = 1}]\n";
  }

  // A false flag leaves the field unset, which is not the same as an empty string:
  // EmptyBasesAreRelativeToTheWorkingDirectory sets cwd to "" and does get a candidate from it.
  ClassifyContext context(bool with_project, bool with_cwd) const {
    ClassifyContext ctx;
    if (with_project) ctx.project_root = project_.string();
    if (with_cwd) ctx.cwd = cwd_.string();
    return ctx;
  }

  // The complete line with its newline. Tests compare it for equality with all captured text, so a
  // second message fails them just as a missing one does.
  static std::string read_failure(const fs::path& path, std::string_view error) {
    return "corvane: failed to read " + path.string() + ": " + std::string(error) + "\n";
  }
};

// The order is project root, working directory, user file. Each stage removes the file that won
// and expects the next one, until none is left; no message may appear on the way, since an absent
// candidate is not an error.
TEST_F(CustomRulesFiles, CandidatePrecedence) {
  write(project_ / ".corvane.toml", override_file("project"));
  write(cwd_ / ".corvane.toml", override_file("cwd"));
  write(user_file(), override_file("user"));
  StderrCapture err;
  auto both = context(true, true);
  auto only_cwd = context(false, true);
  EXPECT_EQ(found(RuleConfig::discover(&both)), "project");
  EXPECT_EQ(found(RuleConfig::discover(&only_cwd)), "cwd");
  // Without a context there is neither a project nor a working directory to search, so the user
  // file wins although the other two still exist.
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "user");

  fs::remove(project_ / ".corvane.toml");
  EXPECT_EQ(found(RuleConfig::discover(&both)), "cwd");
  fs::remove(cwd_ / ".corvane.toml");
  EXPECT_EQ(found(RuleConfig::discover(&both)), "user");
  fs::remove(user_file());
  EXPECT_EQ(found(RuleConfig::discover(&both)), "none");
  EXPECT_EQ(err.text(), "");
}

// HOME is unset so that the environment offers no user file. The context's home_dir points at a
// folder that does hold a valid rules.toml, and discovery must still come back with nothing.
TEST_F(CustomRulesFiles, HomeDirOfContextPlaysNoPart) {
  write(project_ / ".config/corvane/rules.toml", override_file("context-home"));
  ::unsetenv("HOME");
  ClassifyContext ctx;
  ctx.home_dir = project_.string();
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "none");
}

// The first candidate that exists decides. If it does not parse, the search ends with one message
// and no rules; it does not fall back to the user's file, whose rules could differ from what the
// project intended.
TEST_F(CustomRulesFiles, ProjectFileWithSyntaxErrorHidesUserFile) {
  write(project_ / ".corvane.toml", "allow = [\n");
  write(user_file(), override_file("user"));
  auto ctx = context(true, true);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "none");
  EXPECT_EQ(err.text(), "corvane: failed to parse " + (project_ / ".corvane.toml").string() +
                            ": invalid TOML or rule format\n");
}

// Being present is enough to be chosen, even for something that is not a file. The directory then
// fails to be read, and the valid user file is not tried.
TEST_F(CustomRulesFiles, DirectoryNamedLikeTheRuleFileIsChosenAndFails) {
  fs::create_directories(project_ / ".corvane.toml");
  write(user_file(), override_file("user"));
  auto ctx = context(true, false);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "none");
  EXPECT_EQ(err.text(), read_failure(project_ / ".corvane.toml", "Is a directory"));
}

// A readable file without a known section still counts as found: the result is an empty
// configuration, so a caller can tell it from the nullopt of a search without result.
TEST_F(CustomRulesFiles, ValidFileWithoutSectionsGivesEmptyRules) {
  write(user_file(), "[tool]\nname = 'x'\n");
  StderrCapture err;
  const auto config = RuleConfig::discover(nullptr);
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config), "");
  EXPECT_EQ(err.text(), "");
}

// The directory is there to provoke a message, because a successful read would not reveal how the
// path was put together.
TEST_F(CustomRulesFiles, JoiningPaths) {
  // A base ending in "/" gets no second one: the message shows the joined path.
  fs::create_directories(project_ / ".corvane.toml");
  ClassifyContext ctx;
  ctx.project_root = project_.string() + "/";
  StderrCapture err;
  EXPECT_FALSE(RuleConfig::discover(&ctx).has_value());
  EXPECT_EQ(err.text(), read_failure(project_ / ".corvane.toml", "Is a directory"));
}

TEST_F(CustomRulesFiles, EmptyBasesAreRelativeToTheWorkingDirectory) {
  // Relative candidates are resolved against the process's working directory, so it has to be
  // changed before discovery runs.
  fs::current_path(cwd_);
  write(cwd_ / ".corvane.toml", override_file("relative-project"));
  write(cwd_ / ".config/corvane/rules.toml", override_file("relative-user"));
  ClassifyContext ctx;
  // Set but empty: the candidate is then .corvane.toml in the current folder, not /.corvane.toml.
  ctx.cwd = "";
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "relative-project");
  ::setenv("HOME", "", 1);
  // An empty HOME still gives a candidate, .config/corvane/rules.toml below the current folder. An
  // unset HOME gives none, as the next test shows.
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "relative-user");
}

TEST_F(CustomRulesFiles, HomeUnsetOrNotUtf8GivesNoUserCandidate) {
  write(user_file(), override_file("user"));
  ::unsetenv("HOME");
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "none");

  // The bytes ff and fe do not occur in UTF-8 but are allowed in a Linux file name. The rule file
  // therefore really exists, and it is the text of HOME that rules it out, without a message.
  const fs::path odd_home = root_ / "h\xff\xfe";
  write(odd_home / ".config/corvane/rules.toml", override_file("odd"));
  ::setenv("HOME", odd_home.c_str(), 1);
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "none");
  EXPECT_EQ(err.text(), "");
}

TEST_F(CustomRulesFiles, BrokenLinksAreSkippedSilently) {
  // This link points at itself, so following it fails with a loop error, while the next one leads
  // to a name that does not exist. Both count as absent candidates, and the search goes on to the
  // user file.
  fs::create_symlink(project_ / ".corvane.toml", project_ / ".corvane.toml");  // loop
  fs::create_symlink(root_ / "missing", cwd_ / ".corvane.toml");               // dangling
  write(user_file(), override_file("user"));
  auto ctx = context(true, true);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "user");
  EXPECT_EQ(err.text(), "");
}

// The target of a link decides: a regular file is read, a missing target is passed over, and a
// device is refused, as SpecialFilesAreNotRead shows.
TEST_F(CustomRulesFiles, LinkToARegularFileIsFollowed) {
  write(root_ / "shared.toml", override_file("linked"));
  fs::create_symlink(root_ / "shared.toml", project_ / ".corvane.toml");
  auto ctx = context(true, false);
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "linked");
}

// Runs discovery with a time bound; a blocked read would otherwise hang the suite.
std::optional<std::string> discover_within(const ClassifyContext& ctx, const fs::path& fifo) {
  // Shared with the thread because the thread may outlive this call after a timeout; a promise in
  // this stack frame would be gone by then. The lambda copies ctx for the same reason, and the
  // thread is detached since joining a blocked one would hang here.
  auto done = std::make_shared<std::promise<std::string>>();
  auto result = done->get_future();
  std::thread([done, ctx] { done->set_value(found(RuleConfig::discover(&ctx))); }).detach();
  if (result.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return result.get();
  // Give a blocked reader its end of file before failing.
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // With O_NONBLOCK the open fails at once if nobody has the FIFO open for reading, so a negative
  // descriptor is an ordinary outcome here.
  if (fd >= 0) ::close(fd);
  return std::nullopt;
}

TEST_F(CustomRulesFiles, SpecialFilesAreNotRead) {
  const fs::path fifo = project_ / ".corvane.toml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  write(user_file(), override_file("user"));
  auto ctx = context(true, false);
  {
    StderrCapture err;
    // A timeout gives nullopt, which differs from the text "none", so a blocked read fails this
    // line instead of passing as a refused file.
    EXPECT_EQ(discover_within(ctx, fifo), "none") << "reading a FIFO blocked";
    EXPECT_EQ(err.text(), read_failure(fifo, "not a regular file"));
  }
  // The same path becomes a link to /dev/zero, which delivers bytes without end. It has to be
  // refused by the type of the link's target, since reading up to the end of the file would not
  // finish.
  fs::remove(fifo);
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  fs::create_symlink("/dev/zero", fifo);
  StderrCapture err;
  EXPECT_EQ(discover_within(ctx, fifo), "none");
  EXPECT_EQ(err.text(), read_failure(fifo, "not a regular file"));
}

// from_file is given its path directly, so no search is involved and each failure belongs to the
// file named in the message.
TEST_F(CustomRulesFiles, ReadFailures) {
  struct Case {
    const char* file;
    std::string content;
    const char* error;
  };
  // The encoding is checked before the syntax: truncated.toml also lacks its closing quote and
  // bracket, yet it is reported as a failed read, not a failed parse. The last case is kSizeLimit
  // + 1 newlines, which would be valid TOML, so its size alone is the reason for refusal.
  const Case cases[] = {
      {"latin1.toml", "allow = ['caf\xe9']\n", "stream did not contain valid UTF-8"},
      {"surrogate.toml", "allow = ['\xed\xa0\x80']\n", "stream did not contain valid UTF-8"},
      {"overlong.toml", "allow = ['\xc0\xaf']\n", "stream did not contain valid UTF-8"},
      {"truncated.toml", "allow = ['\xe2\x82", "stream did not contain valid UTF-8"},
      {"limit-plus-one.toml", std::string(kSizeLimit + 1, '\n'), "file too large"},
  };
  for (const auto& c : cases) {
    write(root_ / c.file, c.content);
    StderrCapture err;
    EXPECT_FALSE(RuleConfig::from_file((root_ / c.file).string()).has_value()) << c.file;
    EXPECT_EQ(err.text(), read_failure(root_ / c.file, c.error)) << c.file;
  }
  // Discovery passes over an absent candidate in silence, but a path given to from_file is
  // expected to exist, so here its absence is reported.
  StderrCapture err;
  EXPECT_FALSE(RuleConfig::from_file((root_ / "absent.toml").string()).has_value());
  EXPECT_EQ(err.text(), read_failure(root_ / "absent.toml", "No such file or directory"));
}

TEST_F(CustomRulesFiles, ValidUtf8AndFileAtTheSizeLimitAreRead) {
  std::string text = "allow = ['caf\xc3\xa9 \xf0\x9f\x98\x80']\n";
  // Pads with newlines, which TOML reads as blank lines, up to exactly 1048576 bytes. The text
  // before it must be shorter than the limit, or the unsigned subtraction would wrap around.
  text += std::string(kSizeLimit - text.size(), '\n');
  write(root_ / "limit.toml", text);
  StderrCapture err;
  const auto config = RuleConfig::from_file((root_ / "limit.toml").string());
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(render(*config), "allow 'caf\xc3\xa9 \xf0\x9f\x98\x80' 'Allowed by project rules'\n");
  EXPECT_EQ(err.text(), "");
}

TEST_F(CustomRulesFiles, HugeSparseFileIsRefusedUnread) {
  const fs::path path = project_ / ".corvane.toml";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // Extends the new file to 50000000 bytes without writing data, which takes next to no disk space
  // where sparse files are supported.
  ASSERT_EQ(::ftruncate(fd, 50 * 1000 * 1000), 0);
  ::close(fd);
  auto ctx = context(true, false);
  StderrCapture err;
  EXPECT_FALSE(RuleConfig::discover(&ctx).has_value());
  EXPECT_EQ(err.text(), read_failure(path, "file too large"));
}

// The file has about 400000 bytes and so passes the size check. The refusal must come from the
// parser, and the message says "failed to parse" instead of "failed to read".
TEST_F(CustomRulesFiles, DeeplyNestedFileFailsToParse) {
  const fs::path path = project_ / ".corvane.toml";
  write(path, "a = " + repeated("[", 100000) + repeated("]", 100000) + "\n" +
                  repeated("b.", 100000) + "c = 1\n");
  auto ctx = context(true, false);
  StderrCapture err;
  EXPECT_FALSE(RuleConfig::discover(&ctx).has_value());
  EXPECT_EQ(err.text(),
            "corvane: failed to parse " + path.string() + ": invalid TOML or rule format\n");
}

// Seeing that a file exists needs access to its folder, not to the file. The project file is
// therefore chosen, opening it fails, and the user file is not tried.
TEST_F(CustomRulesFiles, UnreadableFileIsChosenAndFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files regardless of permissions";
  const fs::path path = project_ / ".corvane.toml";
  write(path, override_file("project"));
  fs::permissions(path, fs::perms::none);
  write(user_file(), override_file("user"));
  auto ctx = context(true, false);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "none");
  EXPECT_EQ(err.text(), read_failure(path, "Permission denied"));
}

TEST_F(CustomRulesFiles, InaccessibleDirectoryIsSkippedSilently) {
  if (::geteuid() == 0) GTEST_SKIP() << "root passes through directories regardless of permissions";
  write(project_ / ".corvane.toml", override_file("project"));
  // Without permissions on the folder, the file in it cannot even be looked up. It counts as
  // absent and the user file is used, in contrast to the unreadable file of the test before.
  fs::permissions(project_, fs::perms::none);
  write(user_file(), override_file("user"));
  auto ctx = context(true, false);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "user");
  EXPECT_EQ(err.text(), "");
  // Gives the owner access again, without which the folder's contents could not be listed or
  // deleted afterwards. The checks above use EXPECT, so the test gets here even when one of them
  // fails.
  fs::permissions(project_, fs::perms::owner_all);
}

TEST_F(CustomRulesFiles, PathWithNulByteIsNeverTruncated) {
  write(project_ / ".corvane.toml", override_file("project"));
  ClassifyContext ctx;
  // The length 3 keeps the NUL byte in the string. A system call would stop reading at that byte
  // and see the project folder itself, which exists; the path must be dropped as a whole, without
  // a choice and without a message.
  ctx.project_root = project_.string() + std::string("\0/x", 3);
  StderrCapture err;
  EXPECT_EQ(found(RuleConfig::discover(&ctx)), "none");
  EXPECT_EQ(err.text(), "");
}

// Rules are read anew on each call, so nothing may be cached between these two calls in one
// process.
TEST_F(CustomRulesFiles, EditsTakeEffectOnTheNextCall) {
  write(user_file(), override_file("first"));
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "first");
  write(user_file(), override_file("second"));
  EXPECT_EQ(found(RuleConfig::discover(nullptr)), "second");
}

}  // namespace
}  // namespace corvane
