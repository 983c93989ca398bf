/*
 * Feeds word lists to parse_args() under different option specs and compares the outcome as one
 * line of text. words_of() builds the input, and render() prints the options, a bar and the
 * operands, looking the operands up by index in the same word list. The last two tests cover
 * abbreviations that fit several names and lookups by short or long name.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace corvane::shell {
namespace {

std::vector<Word> words_of(std::initializer_list<std::string_view> texts) {
  std::vector<Word> words;
  for (std::string_view text : texts) words.push_back(Word{std::string(text), std::string(text)});
  return words;
}

// Options as "name" or "name=value", operands as their text, in the order found.
std::string render(const std::vector<Word>& words, const ParsedArgs& parsed) {
  // Options are each followed by a blank and operands preceded by one, so "-rf /" gives "-r -f |
  // /" and a line without options starts with the bar. An option without a value prints no "=",
  // which keeps it distinct from one with an empty value.
  std::string out;
  for (const Option& o : parsed.options) {
    out.append(o.is_long ? "--" : "-").append(o.name);
    if (o.value) out.append("=").append(*o.value);
    out += ' ';
  }
  out += '|';
  for (std::size_t i : parsed.operands) out.append(" ").append(words[i].value);
  return out;
}

constexpr std::array<std::string_view, 2> kRmLong{"recursive", "force"};
constexpr std::array<std::string_view, 2> kSudoLongValue{"user", "group"};
constexpr std::array<std::string_view, 1> kSudoLong{"login"};

// The fourth field decides whether options may follow operands. With true, "x --recursive y" still
// yields the option; with false, reading stops at the first operand, so in "-uroot -E ls -l" the
// "-l" belongs to ls.
const OptionSpec kRm{"", {}, kRmLong, true, true};
// Letters in the first string take a value, either attached or as the next word: "-uroot" and "-u
// root" read the same. "E" is not among them and stands alone.
const OptionSpec kSudo{"ugCDhprTU", kSudoLongValue, kSudoLong, false, true};

struct Case {
  const OptionSpec* option_spec;
  std::initializer_list<std::string_view> words;
  std::string_view expected;
  // Index of the first word after the options: 2 for "-u root bash -c x", which is bash. It equals
  // the word count when operands and options may mix, or when nothing follows the options.
  std::size_t rest;
};

TEST(ParseArgs, ReadsOptionsAsProgramsDo) {
  const Case cases[] = {
      {&kRm, {"-rf", "/"}, "-r -f | /", 2},
      {&kRm, {"-r", "-f", "./x"}, "-r -f | ./x", 3},
      {&kRm, {"x", "--recursive", "y"}, "--recursive | x y", 3},
      {&kRm, {"--rec", "x"}, "--recursive | x", 2},        // unique abbreviation
      {&kRm, {"--", "-rf"}, "| -rf", 2},                   // "--" ends the options
      {&kRm, {"-", "x"}, "| - x", 2},                      // a lone dash is an operand
      {&kRm, {"--no-such=1", "x"}, "--no-such=1 | x", 2},  // unknown long kept as given
      {&kSudo, {"-u", "root", "bash", "-c", "x"}, "-u=root | bash -c x", 2},
      {&kSudo, {"-uroot", "-E", "ls", "-l"}, "-u=root -E | ls -l", 2},
      {&kSudo, {"--user=root", "ls"}, "--user=root | ls", 1},
      {&kSudo, {"--us", "root", "ls"}, "--user=root | ls", 2},
      {&kSudo, {"--", "-x"}, "| -x", 1},
      {&kSudo, {"-u"}, "-u |", 1},  // value missing at the end
  };
  for (const Case& c : cases) {
    const std::vector<Word> words = words_of(c.words);
    const ParsedArgs parsed = parse_args(words, *c.option_spec);
    EXPECT_EQ(render(words, parsed), c.expected) << c.expected;
    EXPECT_EQ(parsed.rest, c.rest) << c.expected;
  }
}

TEST(ParseArgs, AmbiguousAbbreviationIsNotExpanded) {
  constexpr std::array<std::string_view, 2> names{"force", "force-with-lease"};
  const OptionSpec option_spec{"", {}, names, true, true};
  // "--for" begins both names and is kept as typed. "--force" also begins both, but equals one of
  // them, and the exact name wins.
  const std::vector<Word> words = words_of({"--for", "--force"});
  const ParsedArgs parsed = parse_args(words, option_spec);
  EXPECT_EQ(render(words, parsed), "--for --force |");
  EXPECT_TRUE(parsed.has_long("force"));
  EXPECT_FALSE(parsed.has_long("force-with-lease"));
}

TEST(ParseArgs, LookupsByShortOrLongName) {
  constexpr std::array<std::string_view, 1> with_value{"user"};
  const OptionSpec option_spec{"u", with_value, {}, false, true};
  const std::vector<Word> words = words_of({"-u", "a", "--user", "b", "cmd"});
  const ParsedArgs parsed = parse_args(words, option_spec);
  EXPECT_TRUE(parsed.has('u'));
  // No option parsed here has the letter '\0', so only the long name can satisfy this lookup.
  EXPECT_TRUE(parsed.has('\0', "user"));
  EXPECT_EQ(parsed.value('u', "user"), "b");  // the last one counts
  EXPECT_FALSE(parsed.has('x'));
}

}  // namespace
}  // namespace corvane::shell
