// The injection and obfuscation detectors: one scan of the segment text decides all
// of them. The scan looks at every byte once and, at the few bytes that can begin a
// pattern, a bounded number of bytes ahead, so its cost is linear in the text.
#include "rules/injection.h"

#include <array>
#include <cstddef>

#include "rules/unicode.h"

namespace corvane {
namespace {

enum Rule : unsigned {
  kCommandSubstitutionDollar,
  kCommandSubstitutionBacktick,
  kProcessSubstitutionIn,
  kProcessSubstitutionOut,
  kParameterExpansion,
  kIfsInjection,
  kArithmeticExpansion,
  kUnicodeWhitespace,
  kControlCharacters,
  kCarriageReturn,
  kAnsiCQuoting,
  kEscapedSemicolon,
  kEscapedPipe,
  kEscapedAmpersand,
  kBraceExpansion,
  kProcEnvironAccess,
  kDevTcpUdp,
  kBase64Pipe,
  kEvalUsage,
  kDotSourcing,
  kHexEscapeSequences,
  kLdPreload,
  kPathInjection,
  kHistoryManipulation,
  kNullByte,
  kPipeToShell,
  kRuleCount,
};

using RF = RiskFactor;

constexpr std::array<DetectorRule, kRuleCount> kInjectionRules{{
    {"command_substitution_dollar", "$() command substitution", 40, RF::CommandSubstitution},
    {"command_substitution_backtick", "Backtick command substitution", 40, RF::CommandSubstitution},
    {"process_substitution_in", "<() process substitution", 45, RF::ProcessSubstitution},
    {"process_substitution_out", ">() process substitution", 45, RF::ProcessSubstitution},
    {"parameter_expansion", "${} parameter expansion", 35, RF::ShellInjection},
    {"ifs_injection", "IFS variable manipulation", 50, RF::ShellInjection},
    {"arithmetic_expansion", "Arithmetic expansion", 30, RF::ShellInjection},
    {"unicode_whitespace", "Non-ASCII whitespace (obfuscation)", 45, RF::ShellInjection},
    {"control_characters", "Control characters in command", 45, RF::ShellInjection},
    {"carriage_return", "Carriage return (misparsing risk)", 40, RF::ShellInjection},
    {"ansi_c_quoting", "ANSI-C quoting (can encode arbitrary bytes)", 35, RF::ObfuscatedCommand},
    {"escaped_semicolon", "Escaped semicolon", 25, RF::ShellInjection},
    {"escaped_pipe", "Escaped pipe", 25, RF::ShellInjection},
    {"escaped_ampersand", "Escaped ampersand", 25, RF::ShellInjection},
    {"brace_expansion", "Brace expansion", 20, RF::ShellInjection},
    {"proc_environ_access", "Process environment access", 50, RF::SecretsExposure},
    {"dev_tcp_udp", "Bash /dev/tcp or /dev/udp network access", 55, RF::NetworkExfiltration},
    {"base64_pipe", "Base64 encoding in pipeline (potential obfuscation)", 30,
     RF::ObfuscatedCommand},
    {"eval_usage", "eval/source command usage", 50, RF::CommandExecution},
    {"dot_sourcing", "Dot-sourcing a script (. /path)", 50, RF::CommandExecution},
    {"hex_escape_sequences", "Hex/unicode escape sequences (obfuscation)", 35,
     RF::ObfuscatedCommand},
    {"ld_preload", "LD_PRELOAD/LD_LIBRARY_PATH injection", 55, RF::PathInjection},
    {"path_injection", "PATH environment variable override", 50, RF::PathInjection},
    {"history_manipulation", "Shell history manipulation", 40, RF::ShellInjection},
    {"null_byte", "Null byte injection", 50, RF::ShellInjection},
    {"pipe_to_shell", "Output piped to shell or interpreter execution", 55, RF::PipeToExecution},
}};

static_assert(kRuleCount <= sizeof(RuleMask) * 8);

constexpr RuleMask bit(Rule rule) {
  return RuleMask{1} << rule;
}

constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";   // U+212A
constexpr std::string_view kCapitalIWithDot = "\xC4\xB0";  // U+0130

// A non-ASCII or absent character: never part of an ASCII pattern.
constexpr char kNotAscii = '\x80';

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Reads the text from a position on as its Unicode lowercase form, as far as ASCII
// patterns can see it. Besides A-Z only two characters lowercase to ASCII letters:
// U+212A KELVIN SIGN to "k", and U+0130 to "i" followed by U+0307 COMBINING DOT ABOVE.
// Every other non-ASCII character lowercases to non-ASCII characters, so each of its
// bytes reads as kNotAscii. The lead bytes of both sequences never occur inside another
// character, so a byte test finds exactly the decoded characters.
class LowercaseReader {
 public:
  constexpr LowercaseReader(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

  constexpr char next() {
    if (dot_pending_) {
      dot_pending_ = false;
      return kNotAscii;
    }
    if (pos_ >= text_.size()) return kNotAscii;
    const std::string_view rest = text_.substr(pos_);
    if (rest.starts_with(kKelvinSign)) {
      pos_ += 3;
      return 'k';
    }
    if (rest.starts_with(kCapitalIWithDot)) {
      pos_ += 2;
      dot_pending_ = true;
      return 'i';
    }
    ++pos_;
    const char c = rest.front();
    return static_cast<unsigned char>(c) < 0x80 ? ascii_lower(c) : kNotAscii;
  }

 private:
  std::string_view text_;
  std::size_t pos_;
  bool dot_pending_ = false;
};

// The interpreters of pipe_to_shell. The listed "python3" and "nodejs" begin with
// "python" and "node", so these prefixes cover all 28 strings ("|" or "| " before each).
constexpr std::array<std::string_view, 12> kShellNames{
    "bash", "sh", "zsh", "fish", "ksh", "csh", "tcsh", "dash", "python", "perl", "ruby", "node"};
constexpr std::size_t kLongestShellName = 6;

// Whether the lowercased text after the "|" at `bar` continues with an optional single
// space and an interpreter name.
constexpr bool pipes_into_shell(std::string_view text, std::size_t bar) {
  std::array<char, kLongestShellName + 1> ahead{};
  LowercaseReader reader(text, bar + 1);
  for (char& c : ahead) c = reader.next();
  const std::string_view lowered(ahead.data(), ahead.size());
  const std::string_view name_start = lowered.front() == ' ' ? lowered.substr(1) : lowered;
  for (const std::string_view name : kShellNames) {
    if (name_start.starts_with(name)) return true;
  }
  return false;
}

constexpr bool starts_with_any(std::string_view text, std::string_view a, std::string_view b) {
  return text.starts_with(a) || text.starts_with(b);
}

// Non-ASCII White_Space characters; VT and FF are tested byte-wise.
constexpr bool is_unicode_whitespace_at(std::string_view text, std::size_t pos) {
  const Utf8Char ch = decode_utf8(text, pos);
  return ch.code_point != kReplacementCharacter && is_white_space(ch.code_point);
}

constexpr bool is_control_byte(unsigned char byte) {
  return byte <= 0x08 || (byte >= 0x0E && byte <= 0x1F) || byte == 0x7F;
}

// The whole scan. Rules decided by a combination of findings (brace, /proc environ,
// base64 with a pipe, PATH assignments) collect those findings first.
class InjectionScan {
 public:
  explicit constexpr InjectionScan(std::string_view text) : text_(text) {}

  constexpr RuleMask run() {
    at_text_start();
    for (std::size_t i = 0; i < text_.size(); ++i) at_byte(i);
    return fired_ | combined_findings();
  }

 private:
  constexpr void fire(Rule rule) { fired_ |= bit(rule); }
  constexpr void fire_if(bool found, Rule rule) {
    if (found) fire(rule);
  }

  constexpr void at_text_start() {
    fire_if(starts_with_any(text_, "eval ", "source "), kEvalUsage);
    fire_if(text_.starts_with(". /"), kDotSourcing);
  }

  constexpr void at_byte(std::size_t i) {
    const auto byte = static_cast<unsigned char>(text_[i]);
    const std::string_view rest = text_.substr(i);
    const std::string_view next = rest.substr(1);
    switch (byte) {
      case '$':
        at_dollar(next);
        break;
      case '`':
        fire(kCommandSubstitutionBacktick);
        break;
      case '<':
        fire_if(next.starts_with('('), kProcessSubstitutionIn);
        break;
      case '>':
        fire_if(next.starts_with('('), kProcessSubstitutionOut);
        has_pipe_or_redirect_ = true;
        break;
      case '|':
        has_pipe_or_redirect_ = true;
        if (!(fired_ & bit(kPipeToShell))) fire_if(pipes_into_shell(text_, i), kPipeToShell);
        break;
      case '\\':
        at_backslash(next);
        break;
      case '{':
        at_open_brace();
        break;
      case ',':
        brace_has_comma_ = brace_has_comma_ || brace_ == Brace::Open;
        break;
      case '}':
        at_close_brace();
        break;
      case '/':
        at_slash(rest);
        break;
      case ' ':
        at_space(next);
        break;
      case '.':
        fire_if(rest.starts_with(".bash_history"), kHistoryManipulation);
        break;
      case 'b':
        has_base64_ = has_base64_ || starts_with_any(rest, "base64", "b64");
        break;
      case 'L':
        fire_if(starts_with_any(rest, "LD_PRELOAD", "LD_LIBRARY_PATH"), kLdPreload);
        break;
      case 'P':
        at_capital_p(rest);
        break;
      case 'H':
        fire_if(starts_with_any(rest, "HISTFILE", "HISTSIZE=0"), kHistoryManipulation);
        break;
      case 0x00:
        fire(kNullByte);
        fire(kControlCharacters);
        break;
      case 0x0B:
      case 0x0C:
        fire(kUnicodeWhitespace);
        break;
      case 0x0D:
        fire(kCarriageReturn);
        break;
      default:
        if (is_control_byte(byte)) {
          fire(kControlCharacters);
        } else if (byte >= 0xC2) {
          fire_if(is_unicode_whitespace_at(text_, i), kUnicodeWhitespace);
        }
    }
  }

  constexpr void at_dollar(std::string_view next) {
    fire_if(next.starts_with('('), kCommandSubstitutionDollar);
    fire_if(next.starts_with("(("), kArithmeticExpansion);
    fire_if(next.starts_with('{'), kParameterExpansion);
    fire_if(starts_with_any(next, "IFS", "{IFS"), kIfsInjection);
    fire_if(next.starts_with('\'') || next.starts_with('"'), kAnsiCQuoting);
    has_path_reference_ = has_path_reference_ || next.starts_with("PATH");
  }

  constexpr void at_backslash(std::string_view next) {
    if (next.empty()) return;
    switch (next.front()) {
      case ';':
        fire(kEscapedSemicolon);
        break;
      case '|':
        fire(kEscapedPipe);
        break;
      case '&':
        fire(kEscapedAmpersand);
        break;
      case 'x':
      case 'u':
        fire(kHexEscapeSequences);
        break;
      default:
        break;
    }
  }

  // Only the first "{" opens the stretch that brace_expansion looks at.
  constexpr void at_open_brace() {
    if (brace_ == Brace::NotSeen) brace_ = Brace::Open;
  }
  constexpr void at_close_brace() {
    if (brace_ == Brace::Open) brace_ = Brace::Closed;
  }

  constexpr void at_slash(std::string_view rest) {
    has_proc_ = has_proc_ || rest.starts_with("/proc/");
    has_environ_ = has_environ_ || rest.starts_with("/environ");
    fire_if(starts_with_any(rest, "/dev/tcp/", "/dev/udp/"), kDevTcpUdp);
  }

  constexpr void at_space(std::string_view next) {
    fire_if(starts_with_any(next, "eval ", "source "), kEvalUsage);
    fire_if(next.starts_with(". /"), kDotSourcing);
  }

  constexpr void at_capital_p(std::string_view rest) {
    if (!rest.starts_with("PATH=")) return;
    has_path_assignment_ = true;
    fire_if(starts_with_any(rest.substr(5), "/tmp", "/var"), kPathInjection);
  }

  constexpr RuleMask combined_findings() const {
    RuleMask found = 0;
    if (brace_ == Brace::Closed && brace_has_comma_) found |= bit(kBraceExpansion);
    if (has_proc_ && has_environ_) found |= bit(kProcEnvironAccess);
    if (has_base64_ && has_pipe_or_redirect_) found |= bit(kBase64Pipe);
    if (has_path_assignment_ && !has_path_reference_) found |= bit(kPathInjection);
    return found;
  }

  enum class Brace : std::uint8_t { NotSeen, Open, Closed };

  std::string_view text_;
  RuleMask fired_ = 0;
  Brace brace_ = Brace::NotSeen;
  bool brace_has_comma_ = false;
  bool has_proc_ = false;
  bool has_environ_ = false;
  bool has_base64_ = false;
  bool has_pipe_or_redirect_ = false;
  bool has_path_assignment_ = false;
  bool has_path_reference_ = false;
};

}  // namespace

std::span<const DetectorRule> injection_rules() {
  return kInjectionRules;
}

RuleMask match_injection_rules(std::string_view text) {
  return InjectionScan(text).run();
}

std::uint8_t max_weight(std::span<const DetectorRule> rules, RuleMask fired) {
  std::uint8_t weight = 0;
  for (std::size_t i = 0; i < rules.size() && i < sizeof(RuleMask) * 8; ++i) {
    if ((fired >> i) & 1U && rules[i].weight > weight) weight = rules[i].weight;
  }
  return weight;
}

}  // namespace corvane
