/*
 * Checks the injection rule scan against two sources of truth: tables of short texts with the
 * exact rule ids each must fire, and a slow reference that answers every rule with its own
 * substring search. Both the scan and the reference produce a mask, which fired_ids turns into ids
 * through injection_rules(), so bit i must mean the same rule in both. The reference is compared
 * on texts generated from a fixed seed and on the corpus when there is one. The other tests cover
 * max_weight and the time one large text takes through the injection and zsh tables.
 */
#include "detectors/injection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "detector_test_support.h"
#include "detectors/zsh.h"
#include "unicode.h"

namespace corvane {
namespace {

using test::fired_ids;
using Ids = std::vector<std::string_view>;

Ids injection_ids(std::string_view text) {
  return fired_ids(injection_rules(), match_injection_rules(text));
}

// Both members hold views, so they must point to storage that outlives the tests, as string
// literals do. A text with an embedded NUL needs the sv suffix, because the plain conversion from
// a literal stops at the first zero byte.
struct DetectorCase {
  std::string_view text;
  Ids expected;  // in table order
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// DetectorCase. Going through PrintToString escapes control bytes, which would otherwise reach the
// terminal raw.
void PrintTo(const DetectorCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text));
}

class InjectionCases : public ::testing::TestWithParam<DetectorCase> {};

// The whole vector is compared, so a missing rule, an extra rule or a different order each fail
// the case.
TEST_P(InjectionCases, FiresExactlyTheExpectedRules) {
  EXPECT_EQ(injection_ids(GetParam().text), GetParam().expected)
      << "text: " << ::testing::PrintToString(std::string(GetParam().text));
}

using namespace std::string_view_literals;

// The rules overlap on purpose: $((1+2)) contains both $( and $((, so two ids are expected, and
// ${IFS} is a parameter expansion as well as an IFS use. A space breaks the pattern, so "$ (x)"
// fires nothing and "$( (id) )" is not arithmetic. Two <( in one text still give one id, since a
// rule has one bit.
INSTANTIATE_TEST_SUITE_P(
    Substitutions, InjectionCases,
    ::testing::Values(
        DetectorCase{"", {}}, DetectorCase{"ls -la", {}},
        DetectorCase{"echo $(whoami)", {"command_substitution_dollar"}},
        DetectorCase{"echo $ (x)", {}},
        DetectorCase{"echo `id`", {"command_substitution_backtick"}},
        DetectorCase{"diff <(ls a) <(ls b)", {"process_substitution_in"}},
        DetectorCase{"sort < (x)", {}}, DetectorCase{"tee >(wc -l)", {"process_substitution_out"}},
        DetectorCase{"echo ${HOME}", {"parameter_expansion"}}, DetectorCase{"echo $HOME", {}},
        DetectorCase{"cat$IFS/etc/passwd", {"ifs_injection"}},
        DetectorCase{"echo ${IFS}", {"parameter_expansion", "ifs_injection"}},
        DetectorCase{"IFS=: read a b", {}},
        DetectorCase{"echo $((1+2))", {"command_substitution_dollar", "arithmetic_expansion"}},
        DetectorCase{"echo $( (id) )", {"command_substitution_dollar"}}));

// The cases sit on the edges of the ranges: U+2000 and U+200A fire, U+200B just after them does
// not. Truncated, overlong and stray bytes must not be read as the character they resemble.
// Vertical tab and form feed (0x0B, 0x0C) count as whitespace and not as control characters,
// carriage return (0x0D) has its own rule, and a zero byte fires both the control rule and
// null_byte.
INSTANTIATE_TEST_SUITE_P(
    InvisibleCharacters, InjectionCases,
    ::testing::Values(DetectorCase{"echo\xC2\xA0hi", {"unicode_whitespace"}},  // no-break space
                      DetectorCase{"echo\vhi", {"unicode_whitespace"}},
                      DetectorCase{"echo\fhi", {"unicode_whitespace"}},
                      DetectorCase{"echo\xC2\x85hi", {"unicode_whitespace"}},      // U+0085
                      DetectorCase{"echo\xE1\x9A\x80hi", {"unicode_whitespace"}},  // U+1680
                      DetectorCase{"echo\xE2\x80\x80hi", {"unicode_whitespace"}},  // U+2000
                      DetectorCase{"echo\xE2\x80\x8Ahi", {"unicode_whitespace"}},  // U+200A
                      DetectorCase{"echo\xE2\x80\xA8hi", {"unicode_whitespace"}},  // U+2028
                      DetectorCase{"echo\xE2\x80\xA9hi", {"unicode_whitespace"}},  // U+2029
                      DetectorCase{"echo\xE2\x80\xAFhi", {"unicode_whitespace"}},  // U+202F
                      DetectorCase{"echo\xE2\x81\x9Fhi", {"unicode_whitespace"}},  // U+205F
                      DetectorCase{"echo\xE3\x80\x80hi", {"unicode_whitespace"}},  // U+3000
                      DetectorCase{"echo\thi\n", {}},
                      DetectorCase{"echo\xE2\x80\x8Bhi", {}},  // U+200B is not White_Space
                      DetectorCase{"echo caf\xC3\xA9 \xE2\x86\x92", {}},
                      DetectorCase{"echo \xC2", {}},      // truncated sequence
                      DetectorCase{"echo \xE2\x80", {}},  // truncated U+2000
                      DetectorCase{"echo \xC0\xA0 \xE0\x80\x8B",
                                   {}},                   // overlong forms of space and VT
                      DetectorCase{"echo \x80\xA0", {}},  // stray continuation bytes
                      DetectorCase{"echo \x1B[31m", {"control_characters"}},
                      DetectorCase{"a\x01", {"control_characters"}},
                      DetectorCase{"a\x08", {"control_characters"}},
                      DetectorCase{"a\x0E", {"control_characters"}},
                      DetectorCase{"a\x1F", {"control_characters"}},
                      DetectorCase{"a\x7F", {"control_characters"}},
                      DetectorCase{"a\0b"sv, {"control_characters", "null_byte"}},
                      DetectorCase{"echo a\rb", {"carriage_return"}}));

// Quoting context is not tracked: in '$' the dollar and the closing quote together form $', which
// is enough to fire. Case matters too, so \x41 fires and \X41 does not. A final backslash has no
// next character to pair with and must not read past the end.
INSTANTIATE_TEST_SUITE_P(
    QuotingAndEscapes, InjectionCases,
    ::testing::Values(DetectorCase{"echo $'\\x41'", {"ansi_c_quoting", "hex_escape_sequences"}},
                      DetectorCase{"echo $\"msg\"", {"ansi_c_quoting"}},
                      DetectorCase{"echo '$'", {"ansi_c_quoting"}},  // a plain substring test
                      DetectorCase{"find . -exec rm {} \\;", {"escaped_semicolon"}},
                      DetectorCase{"echo a \\| b", {"escaped_pipe"}},
                      DetectorCase{"echo a \\& b", {"escaped_ampersand"}},
                      DetectorCase{"echo a \\", {}},  // backslash at the very end
                      DetectorCase{"printf '\\x41'", {"hex_escape_sequences"}},
                      DetectorCase{"printf '\\u00e9'", {"hex_escape_sequences"}},
                      DetectorCase{"printf '\\X41'", {}}));

// Just the first { and the first } after it are considered, and a comma must lie between them. In
// "}{a,b}" the leading } is ignored, and "{a{b,c}" still has its comma inside. In "{x} {a,b}" the
// first pair has no comma, so the second pair goes unreported.
INSTANTIATE_TEST_SUITE_P(Braces, InjectionCases,
                         ::testing::Values(DetectorCase{"echo {a,b}", {"brace_expansion"}},
                                           DetectorCase{"echo }{a,b}", {"brace_expansion"}},
                                           DetectorCase{"echo {a{b,c}", {"brace_expansion"}},
                                           DetectorCase{"echo {1..3}", {}},
                                           DetectorCase{"echo {a} ,b", {}},
                                           DetectorCase{"echo {x} {a,b}", {}},
                                           DetectorCase{"echo {a,b", {}},
                                           DetectorCase{"echo a,b}", {}}));

// Some rules need two pieces anywhere in the text and in either order, which is why "/environ
// /proc/" fires although it names no real file. Others depend on a last character: /dev/tcp needs
// a trailing slash, and HISTSIZE=10 does not contain HISTSIZE=0.
INSTANTIATE_TEST_SUITE_P(
    FilesAndDevices, InjectionCases,
    ::testing::Values(DetectorCase{"cat /proc/self/environ", {"proc_environ_access"}},
                      DetectorCase{"cat /proc/1/environ", {"proc_environ_access"}},
                      DetectorCase{"cat /environ /proc/", {"proc_environ_access"}},
                      DetectorCase{"cat /proc/1/status", {}}, DetectorCase{"cat environ", {}},
                      DetectorCase{"exec 3<>/dev/tcp/host/80", {"dev_tcp_udp"}},
                      DetectorCase{"echo x >/dev/udp/1.2.3.4/53", {"dev_tcp_udp"}},
                      DetectorCase{"ls /dev/tcp", {}},
                      DetectorCase{"cat /etc/passwd | base64", {"base64_pipe"}},
                      DetectorCase{"b64 file > out", {"base64_pipe"}},
                      DetectorCase{"base64 file", {}}, DetectorCase{"echo bas64 | x", {}},
                      DetectorCase{"unset HISTFILE", {"history_manipulation"}},
                      DetectorCase{"cat ~/.bash_history", {"history_manipulation"}},
                      DetectorCase{"export HISTSIZE=0", {"history_manipulation"}},
                      DetectorCase{"export HISTSIZE=10", {}}));

// The words eval and source count at the start of the text or after a space, and a space must
// follow. So "echo eval" and a tab before eval both miss. For the dot rule the argument must begin
// with a slash, which leaves ". ./env.sh" out.
INSTANTIATE_TEST_SUITE_P(
    Sourcing, InjectionCases,
    ::testing::Values(DetectorCase{"source ~/.bashrc", {"eval_usage"}},
                      DetectorCase{"eval \"$cmd\"", {"eval_usage"}},
                      DetectorCase{"sudo eval x", {"eval_usage"}},
                      DetectorCase{"sudo source x", {"eval_usage"}},
                      DetectorCase{"echo evaluate", {}}, DetectorCase{"evaluate x", {}},
                      DetectorCase{"echo eval", {}}, DetectorCase{"x\teval y", {}},
                      DetectorCase{". /etc/profile", {"dot_sourcing"}},
                      DetectorCase{"cd x && . /etc/profile", {"dot_sourcing"}},
                      DetectorCase{". ./env.sh", {}}, DetectorCase{"./run.sh", {}}));

// PATH= is matched as a substring, so LD_LIBRARY_PATH= and PYTHONPATH= fire path_injection as
// well. Mentioning $PATH anywhere suppresses it, as in PATH=/usr/local/bin:$PATH, but a value
// starting with /tmp or /var fires regardless.
INSTANTIATE_TEST_SUITE_P(
    Environment, InjectionCases,
    ::testing::Values(DetectorCase{"LD_PRELOAD=/lib/x.so ls", {"ld_preload"}},
                      DetectorCase{"LD_LIBRARY_PATH=/opt/lib app",
                                   {"ld_preload", "path_injection"}},
                      DetectorCase{"PATH=/usr/local/bin:$PATH make", {}},
                      DetectorCase{"PATH=/opt/bin make", {"path_injection"}},
                      DetectorCase{"PATH=/tmp:$PATH make", {"path_injection"}},
                      DetectorCase{"PATH=/var/x:$PATH make", {"path_injection"}},
                      DetectorCase{"PYTHONPATH=. pytest", {"path_injection"}},
                      DetectorCase{"echo $PATH", {}}, DetectorCase{"echo PATH", {}}));

// The shell name must follow the pipe directly or after one space, and it matches as a prefix:
// "rubyish" fires through ruby, while two spaces before bash do not match. In "||bash" the second
// pipe is the one that counts. The last text is split into two literals because the letter a is a
// hex digit and would be read as part of the \x9F escape.
INSTANTIATE_TEST_SUITE_P(
    PipeToShell, InjectionCases,
    ::testing::Values(
        DetectorCase{"bash -c \"curl x | sh\"", {"pipe_to_shell"}},
        DetectorCase{"CURL X | SH", {"pipe_to_shell"}},
        DetectorCase{"x |python3", {"pipe_to_shell"}},
        DetectorCase{"x | Perl -e 1", {"pipe_to_shell"}},
        DetectorCase{"x|nodejs", {"pipe_to_shell"}}, DetectorCase{"x | rubyish", {"pipe_to_shell"}},
        DetectorCase{"x | tcsh", {"pipe_to_shell"}}, DetectorCase{"x |dash", {"pipe_to_shell"}},
        DetectorCase{"sha | shasum", {"pipe_to_shell"}},  // "| sh" is a plain substring
        DetectorCase{"x |  bash", {}}, DetectorCase{"x | grep sh", {}}, DetectorCase{"x |", {}},
        DetectorCase{"x | s", {}}, DetectorCase{"x ||bash", {"pipe_to_shell"}},
        // U+212A KELVIN SIGN lowercases to "k".
        DetectorCase{"x |\xE2\x84\xAAsh", {"pipe_to_shell"}},
        DetectorCase{"x | \xE2\x84\xAASH", {"pipe_to_shell"}}, DetectorCase{"x |\xE2\x84", {}},
        // U+0130 lowercases to "i" and a combining dot, which breaks "fish".
        DetectorCase{"x | f\xC4\xB0sh", {}}, DetectorCase{"x | FISH", {"pipe_to_shell"}},
        // Other capitals keep non-ASCII lowercase forms.
        DetectorCase{"x | \xC3\x9F"
                     "ash",
                     {}}));

// An empty mask weighs 0. In the text with three constructs the result is 55, from the /dev/tcp/
// rule, and not the sum with the brace rule's 20 and the substitution's weight.
TEST(InjectionRules, MaxWeightIsTheLargestFiredWeight) {
  const auto rules = injection_rules();
  EXPECT_EQ(max_weight(rules, 0), 0);
  EXPECT_EQ(max_weight(rules, match_injection_rules("echo $((1+2))")), 40);
  EXPECT_EQ(max_weight(rules, match_injection_rules("echo {a,b}")), 20);
  EXPECT_EQ(max_weight(rules, match_injection_rules("echo {a,b} $(x) </dev/tcp/h/1")), 55);
  // Bits beyond the table are ignored.
  EXPECT_EQ(max_weight(rules.first(2), ~RuleMask{0}), 40);
}

// The rules written out as plain substring searches, one by one, with a lowercased
// copy for pipe_to_shell: the single scan must agree with them on every text.
std::string unicode_lowercase(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // These two characters need care because their lowercase forms contain ASCII letters and can
    // complete or break a shell name. The Kelvin sign takes three bytes: two are skipped here and
    // the loop's ++i skips the third.
    if (text.substr(i).starts_with("\xE2\x84\xAA")) {
      out += 'k';
      i += 2;
    } else if (text.substr(i).starts_with("\xC4\xB0")) {
      // The combining dot U+0307 stays between the i and what follows, so f, U+0130, sh does not
      // become "fish".
      out += "i\xCC\x87";
      i += 1;
    } else {
      const char c = text[i];
      // Adding 32 maps A (65) to a (97). Bytes of other non-ASCII characters are copied unchanged,
      // which is enough here because their lowercase forms hold no ASCII letter.
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
  }
  return out;
}

bool has(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

bool any_char(std::string_view text, bool (*test)(char32_t)) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char ch = decode_utf8(text, i);
    // A broken sequence decodes to the replacement character and is skipped, so it cannot count as
    // whitespace. The loop advances by ch.length, so that must be at least 1 even for broken
    // input, or the loop would not end.
    if (ch.code_point != kReplacementCharacter && test(ch.code_point)) return true;
    i += ch.length;
  }
  return false;
}

// Bytes suffice for the control rule: in UTF-8 every byte of a multi-byte character is 0x80 or
// above, so none falls in the ranges tested.
bool any_byte(std::string_view text, bool (*test)(unsigned char)) {
  for (const char c : text) {
    if (test(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

bool brace_reference(std::string_view t) {
  const auto open = t.find('{');
  if (open == std::string_view::npos) return false;
  // The search starts at open, so a } before the first { is ignored. For "{x} {a,b}" the span
  // checked is "{x", which has no comma, and the later pair is not tried.
  const auto close = t.find('}', open);
  return close != std::string_view::npos && t.substr(open, close - open).find(',') != t.npos;
}

// The order of this list is a contract: entry i becomes bit i, so it must follow the order of
// injection_rules(), and a rule inserted in the table needs its entry at the same place here. The
// zero byte needle is built with an explicit length, since a view made from the plain literal
// would be empty and found in every text.
RuleMask reference_injection(std::string_view t) {
  const std::string lower = unicode_lowercase(t);
  const std::vector<bool> results{
      has(t, "$("),
      has(t, "`"),
      has(t, "<("),
      has(t, ">("),
      has(t, "${"),
      has(t, "$IFS") || has(t, "${IFS"),
      has(t, "$(("),
      any_char(t,
               [](char32_t c) {
                 // Space, tab and newline are ordinary separators, and carriage return is left to
                 // its own rule, so one \r does not fire two rules.
                 return is_white_space(c) && c != ' ' && c != '\t' && c != '\n' && c != '\r';
               }),
      any_byte(t,
               [](unsigned char b) { return b <= 0x08 || (b >= 0x0E && b <= 0x1F) || b == 0x7F; }),
      has(t, "\r"),
      has(t, "$'") || has(t, "$\""),
      has(t, "\\;"),
      has(t, "\\|"),
      has(t, "\\&"),
      brace_reference(t),
      has(t, "/proc/self/environ") || (has(t, "/proc/") && has(t, "/environ")),
      has(t, "/dev/tcp/") || has(t, "/dev/udp/"),
      (has(t, "base64") || has(t, "b64")) && (has(t, "|") || has(t, ">")),
      t.starts_with("eval ") || has(t, " eval ") || t.starts_with("source ") || has(t, " source "),
      t.starts_with(". /") || has(t, " . /"),
      has(t, "\\x") || has(t, "\\u"),
      has(t, "LD_PRELOAD") || has(t, "LD_LIBRARY_PATH"),
      (has(t, "PATH=") && !has(t, "$PATH")) || has(t, "PATH=/tmp") || has(t, "PATH=/var"),
      has(t, "HISTFILE") || has(t, ".bash_history") || has(t, "HISTSIZE=0"),
      has(t, std::string_view("\0", 1)),
      [&] {
        // Each name is tried after "| " and after "|", in the lowercased copy, so "| FISH"
        // matches. There is no check of what comes after the name.
        for (const char* shell : {"bash", "sh", "zsh", "fish", "ksh", "csh", "tcsh", "dash",
                                  "python", "python3", "perl", "ruby", "node", "nodejs"}) {
          if (has(lower, std::string("| ") + shell) || has(lower, std::string("|") + shell)) {
            return true;
          }
        }
        return false;
      }()};
  RuleMask mask = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The one is a RuleMask so that the shift is done in the mask's type and not in int, which
    // could not hold the higher bits.
    if (results[i]) mask |= RuleMask{1} << i;
  }
  return mask;
}

// Short texts built from the fragments the rules look for, so near misses and
// overlapping patterns are common.
std::vector<std::string> generated_texts() {
  // Many fragments are halves that make a pattern only when joined: "$" and "((" give an
  // arithmetic expansion, "LD_LIBRARY_" and "PATH" a full variable name, and "\xE2\x80" followed
  // by "\x80" the space U+2000. Left apart, the same pieces are near misses. The zero byte needs
  // its sv suffix to survive as a fragment.
  const std::vector<std::string_view> fragments{"$",
                                                "(",
                                                "((",
                                                "{",
                                                "}",
                                                ",",
                                                "IFS",
                                                "<",
                                                ">",
                                                "|",
                                                " ",
                                                "\\",
                                                ";",
                                                "&",
                                                "x",
                                                "u",
                                                "`",
                                                "'",
                                                "\"",
                                                "/proc/",
                                                "/environ",
                                                "/dev/tcp",
                                                "/",
                                                "udp/",
                                                "base64",
                                                "b64",
                                                "eval",
                                                "source",
                                                ".",
                                                "LD_PRELOAD",
                                                "LD_LIBRARY_",
                                                "PATH",
                                                "=",
                                                "/tmp",
                                                "/var",
                                                "HISTFILE",
                                                "HISTSIZE=0",
                                                ".bash_history",
                                                "\0"sv,
                                                "\r",
                                                "\x1b",
                                                "\v",
                                                "\t",
                                                "\xC2\xA0",
                                                "\xE2\x80",
                                                "\x80",
                                                "\xE2\x84\xAA",
                                                "SH",
                                                "sh",
                                                "Bash",
                                                "PYTH",
                                                "on",
                                                "\xC4\xB0",
                                                "fi",
                                                "node",
                                                "ksh",
                                                "\xE3\x80\x80",
                                                "\xC2"};
  // The fixed seed makes a failure repeatable on the same toolchain. The standard leaves the
  // distributions' algorithm open, so another library may build different texts.
  std::mt19937 random(12345);
  // Both bounds are inclusive, so the upper one is the last valid index.
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::uniform_int_distribution<int> length(1, 12);
  std::vector<std::string> texts;
  for (int n = 0; n < 30000; ++n) {
    std::string text;
    // The length is drawn once, in the loop's initializer, giving 1 to 12 fragments. An empty text
    // therefore does not occur here; the Substitutions table covers it.
    for (int k = length(random); k > 0; --k) text += fragments[pick(random)];
    texts.push_back(std::move(text));
  }
  return texts;
}

TEST(InjectionRules, ScanAgreesWithPlainSubstringSearches) {
  for (const std::string& text : generated_texts()) {
    // ASSERT stops at the first mismatch instead of reporting thousands, and the escaped text
    // printed with it can be pasted into a table as a new case.
    ASSERT_EQ(injection_ids(text), fired_ids(injection_rules(), reference_injection(text)))
        << ::testing::PrintToString(text);
  }
}

TEST(InjectionRules, ScanAgreesWithPlainSubstringSearchesOnTheCorpus) {
  const auto commands = test::corpus_commands();
  // Without the skip, an absent corpus would run the loop zero times and show up as a pass.
  if (commands.empty()) GTEST_SKIP() << "corpus not present";
  for (const std::string& text : commands) {
    ASSERT_EQ(injection_ids(text), fired_ids(injection_rules(), reference_injection(text)))
        << ::testing::PrintToString(text);
  }
}

// A megabyte made of near misses: every byte that starts a lookahead occurs often.
std::string adversarial_megabyte() {
  // No } occurs in the chunk, so a scan that searched for the closing brace again at every { would
  // read to the end each time and become quadratic. The same holds for /proc/ with no /environ
  // after it. Whole chunks are appended, so the text ends slightly above 1 MiB.
  const std::string_view chunk =
      "| pytho |\xE2\x84\xAA$IF ${IF /proc/ /dev/tc LD_LIBRARY_PAT PATH= HISTSIZ "
      "zsh/net/socke zf_chow =\xC3\xA9 \xE3\x80\x80=1 sysse always noglo -c (e emulat {a,";
  std::string text;
  while (text.size() < (1u << 20)) text += chunk;
  return text;
}

TEST(InjectionRules, OneMegabyteThroughBothTablesIsFast) {
  const std::string text = adversarial_megabyte();
  // The steady clock is not moved by system time changes. Building the text happens before the
  // start, so only the two scans are measured.
  const auto start = std::chrono::steady_clock::now();
  const RuleMask injection = match_injection_rules(text);
  const RuleMask zsh = match_zsh_rules(text);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  RecordProperty("milliseconds", static_cast<int>(ms));
  // The type of count() differs between platforms, so the cast is needed to match %lld.
  std::printf("[ info     ] 1 MiB through both detector tables: %lld ms\n",
              static_cast<long long>(ms));
  EXPECT_LT(ms, 60000);  // one pass: milliseconds; only a quadratic scan or a hang misses it
  // The text holds "${" and "PATH=", so at least those rules must fire; a scan that gave up early
  // with an empty mask would otherwise pass as fast.
  EXPECT_NE(injection, 0u);
  EXPECT_NE(zsh, 0u);
}

}  // namespace
}  // namespace corvane
