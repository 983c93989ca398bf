/*
 * Checks the zsh rule matcher in two ways: tables of command lines with the exact rule ids each
 * must fire, and a slow reference matcher that has to agree with it on random text and on a corpus
 * of commands. Both sides end in the same form, a rule mask turned into a list of ids by
 * fired_ids, so a mismatch prints rule names instead of bits. The reference sets its bits by
 * position, which ties it to the order of the table that zsh_rules returns.
 */
#include "detectors/zsh.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "detector_test_support.h"
#include "unicode.h"

namespace corvane {
namespace {

using test::fired_ids;
using Ids = std::vector<std::string_view>;

Ids zsh_ids(std::string_view text) {
  return fired_ids(zsh_rules(), match_zsh_rules(text));
}

// The text is a view and owns nothing, so cases are built from string literals, which outlive the
// test run.
struct ZshCase {
  std::string_view text;
  Ids expected;  // in table order
};

// GoogleTest finds this overload through the namespace of ZshCase. PrintToString escapes bytes
// such as 0xFF, so the invalid UTF-8 cases stay readable in the output.
void PrintTo(const ZshCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text));
}

class ZshCases : public ::testing::TestWithParam<ZshCase> {};

// Whole lists are compared, so an extra rule, a missing one or a different order fails, and an
// empty list demands that no zsh rule fires.
TEST_P(ZshCases, FiresExactlyTheExpectedRules) {
  EXPECT_EQ(zsh_ids(GetParam().text), GetParam().expected)
      << "text: " << ::testing::PrintToString(std::string(GetParam().text));
}

// Loading a module fires the general zmodload rule as well as the module's own, while a builtin
// such as ztcp fires the module's rule alone. The last cases pin near misses: a zf_ name that is
// not listed, a bare zsh/net, and upper case.
INSTANTIATE_TEST_SUITE_P(
    Modules, ZshCases,
    ::testing::Values(ZshCase{"", {}}, ZshCase{"ls -la", {}},
                      ZshCase{"zmodload zsh/system", {"zmodload", "zsh_system_module"}},
                      ZshCase{"zmodload zsh/zpty", {"zmodload", "zsh_zpty_module"}},
                      ZshCase{"zpty -w x ls", {"zsh_zpty_module"}},
                      ZshCase{"zmodload zsh/net/tcp", {"zmodload", "zsh_net_tcp"}},
                      ZshCase{"ztcp host 80", {"zsh_net_tcp"}},
                      ZshCase{"zmodload zsh/net/socket", {"zmodload", "zsh_net_socket"}},
                      ZshCase{"zsocket -l /tmp/s", {"zsh_net_socket"}},
                      ZshCase{"mapfile -t lines < file", {"zsh_mapfile"}},
                      ZshCase{"zmodload zsh/files", {"zmodload", "zsh_files_module"}},
                      ZshCase{"zf_rmdir x", {"zsh_files_module"}},
                      ZshCase{"zf_ln -s a b", {"zsh_files_module"}},
                      ZshCase{"zf_chgrp g f", {"zsh_files_module"}}, ZshCase{"zf_cp a b", {}},
                      ZshCase{"zsh/net", {}}, ZshCase{"ZMODLOAD", {}}));

// The two parts of emulate_eval may come in either order. The noglob rule needs a space after the
// word and either the start of the text or a space before it, so "echo noglob" and "noglobber x"
// stay silent.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ZshCases,
    ::testing::Values(ZshCase{"emulate sh -c 'id'", {"emulate_eval"}}, ZshCase{"emulate zsh", {}},
                      ZshCase{"-c x; emulate", {"emulate_eval"}},
                      ZshCase{"sysopen -r -u 3 /etc/passwd", {"sysopen"}},
                      ZshCase{"sysread -i 3 buf", {"sysread_syswrite"}},
                      ZshCase{"syswrite -o 1 x", {"sysread_syswrite"}},
                      ZshCase{"sysseek 0", {"sysread_syswrite"}}, ZshCase{"systemctl", {}},
                      ZshCase{"echo always", {"always_block"}},
                      ZshCase{"noglob rm *", {"precommand_noglob"}},
                      ZshCase{"sudo noglob rm *", {"precommand_noglob"}},
                      ZshCase{"echo noglob", {}}, ZshCase{"noglobber x", {}},
                      ZshCase{"autoload -Uz compinit", {"zsh_autoload"}},
                      ZshCase{"autoload compinit", {}}, ZshCase{"autoload -u x", {}}));

// The glob rule looks for "(e:" or "(+" anywhere, so the arithmetic in "$((+1))" fires it too. The
// equals rule needs a word that starts with "=" followed directly by an alphabetic character,
// which rules out "==", "=1" and "x=ls".
INSTANTIATE_TEST_SUITE_P(
    GlobsAndEquals, ZshCases,
    ::testing::Values(ZshCase{"print -l *(e:'reply=(x)':)", {"glob_qualifier_exec"}},
                      ZshCase{"ls *(+fn)", {"glob_qualifier_exec"}},
                      ZshCase{"echo $((+1))", {"glob_qualifier_exec"}}, ZshCase{"ls *(.)", {}},
                      ZshCase{"ls =ls", {"equals_expansion"}}, ZshCase{"=ls", {"equals_expansion"}},
                      ZshCase{"a = b", {}}, ZshCase{"[[ $a == b ]]", {}}, ZshCase{"echo =1", {}},
                      ZshCase{"x=ls", {}}, ZshCase{"echo =", {}},
                      ZshCase{"echo =\xC3\xA9t\xC3\xA9", {"equals_expansion"}},  // =été
                      ZshCase{"echo =\xE4\xB8\xAD", {"equals_expansion"}},       // =中
                      ZshCase{"echo\t=ls", {"equals_expansion"}},
                      ZshCase{"echo\xC2\xA0=ls", {"equals_expansion"}},  // no-break space
                      ZshCase{"echo\xE3\x80\x80=ls", {"equals_expansion"}},
                      ZshCase{"echo\xFF=ls", {}},               // an invalid byte is not whitespace
                      ZshCase{"echo\xE2\x80\x8B=ls", {}},       // U+200B is not whitespace
                      ZshCase{"echo =\xCC\x81x", {}},           // combining acute: not alphabetic
                      ZshCase{"echo =\xC3", {}},                // truncated sequence
                      ZshCase{"echo =\xF0\x9F\x98\x80", {}}));  // emoji

TEST(ZshRules, MaxWeightOfZshSystemIsSixty) {
  // This line fires two rules, yet the result is the single weight 60. With no rule fired, as for
  // "ls", it is 0.
  EXPECT_EQ(max_weight(zsh_rules(), match_zsh_rules("zmodload zsh/system")), 60);
  EXPECT_EQ(max_weight(zsh_rules(), match_zsh_rules("ls")), 0);
}

// The rules written out as plain substring searches and a word split.
bool has(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

bool has_any(std::string_view text, std::initializer_list<std::string_view> needles) {
  for (const auto needle : needles) {
    if (has(text, needle)) return true;
  }
  return false;
}

bool equals_word_reference(std::string_view t) {
  std::vector<std::string_view> words;
  std::size_t word_begin = 0;
  for (std::size_t i = 0; i <= t.size();) {
    // One step past the end a made-up space closes the last word, so no separate flush is needed
    // after the loop.
    const Utf8Char ch = i < t.size() ? decode_utf8(t, i) : Utf8Char{' ', 1};
    // An undecodable byte stays part of its word: "echo\xFF=ls" is one word starting with "e", so
    // its "=" does not count.
    const bool space = ch.code_point != kReplacementCharacter && is_white_space(ch.code_point);
    if (space) {
      if (i > word_begin) words.push_back(t.substr(word_begin, i - word_begin));
      // Skipping the full length matters for multi-byte spaces. In "echo\xC2\xA0=ls" the space is
      // at 4 with length 2, so the next word starts at 6, on the "=".
      word_begin = i + ch.length;
    }
    i += ch.length;
  }
  for (const std::string_view word : words) {
    // A lone "=" is dropped here, which also guarantees that there is a byte at index 1 to decode.
    if (word.size() < 2 || word[0] != '=') continue;
    const Utf8Char second = decode_utf8(word, 1);
    if (second.code_point != kReplacementCharacter && is_alphabetic(second.code_point)) {
      return true;
    }
  }
  return false;
}

RuleMask reference_zsh(std::string_view t) {
  // Entry i becomes bit i of the mask, so the entries must stay in the order of the rule table. A
  // new rule needs its entry at the same position, or later bits name the wrong rules. For
  // example, "ls =ls" sets only entry 11, giving the mask 2048.
  const std::vector<bool> results{has(t, "zmodload"),
                                  has(t, "zsh/system"),
                                  has_any(t, {"zsh/zpty", "zpty"}),
                                  has_any(t, {"zsh/net/tcp", "ztcp"}),
                                  has_any(t, {"zsh/net/socket", "zsocket"}),
                                  has_any(t, {"zsh/mapfile", "mapfile"}),
                                  has_any(t, {"zsh/files", "zf_rm", "zf_mv", "zf_chmod", "zf_chown",
                                              "zf_mkdir", "zf_rmdir", "zf_ln", "zf_chgrp"}),
                                  has(t, "emulate") && has(t, "-c"),
                                  has(t, "sysopen"),
                                  has_any(t, {"sysread", "syswrite", "sysseek"}),
                                  has_any(t, {"(e:", "(+"}),
                                  equals_word_reference(t),
                                  has(t, "always"),
                                  t.starts_with("noglob ") || has(t, " noglob "),
                                  has(t, "autoload") && has(t, "-U")};
  RuleMask mask = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i]) mask |= RuleMask{1} << i;
  }
  return mask;
}

TEST(ZshRules, ScanAgreesWithPlainSubstringSearches) {
  // Many needles are cut into pieces, such as "sys" and "open" or "(" and "e:", so that joins
  // produce both full matches and near misses. Stray and truncated UTF-8 bytes test the word
  // split.
  const std::vector<std::string_view> fragments{
      "zmodload", "zsh/",         "system", "zpty",     "net/", "tcp",    "ztcp",   "socket",
      "zsocket",  "mapfile",      "files",  "zf_",      "rm",   "mv",     "chmod",  "ln",
      "chgrp",    "emulate",      "-",      "c",        "U",    "sys",    "open",   "read",
      "write",    "seek",         "(",      "e:",       "+",    "=",      "ls",     " ",
      "\t",       "\xC2\xA0",     "\xFF",   "\xC3\xA9", "1",    "always", "noglob", "autoload",
      "\xCC\x81", "\xE2\x80\x8B", "\xC3"};
  // The fixed seed repeats the same texts on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(54321);
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::uniform_int_distribution<int> length(1, 10);
  for (int n = 0; n < 30000; ++n) {
    std::string text;
    // The length is drawn once per text, from 1 to 10 pieces. The empty text is therefore left to
    // the table cases.
    for (int k = length(random); k > 0; --k) text += fragments[pick(random)];
    ASSERT_EQ(zsh_ids(text), fired_ids(zsh_rules(), reference_zsh(text)))
        << ::testing::PrintToString(text);
  }
}

TEST(ZshRules, ScanAgreesWithPlainSubstringSearchesOnTheCorpus) {
  const auto commands = test::corpus_commands();
  // Without this check an empty corpus would pass with nothing compared; skipping makes that
  // visible.
  if (commands.empty()) GTEST_SKIP() << "corpus not present";
  for (const std::string& text : commands) {
    ASSERT_EQ(zsh_ids(text), fired_ids(zsh_rules(), reference_zsh(text)))
        << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace corvane
