// The injection and obfuscation detectors: one scan of the segment text decides all
// of them. The scan looks at every byte once and, at the few bytes that can begin a
// pattern, a bounded number of bytes ahead, so its cost is linear in the text.
#include "detectors/injection.h"

#include <array>
#include <cstddef>

#include "text.h"
#include "unicode.h"

namespace corvane {
namespace {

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
  constexpr void fire(InjectionRule rule) { fired_ |= bit(rule); }
  constexpr void fire_if(bool found, InjectionRule rule) {
    if (found) fire(rule);
  }

  constexpr void at_text_start() {
    fire_if(starts_with_any(text_, "eval ", "source "), InjectionRule::EvalUsage);
    fire_if(text_.starts_with(". /"), InjectionRule::DotSourcing);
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
        fire(InjectionRule::CommandSubstitutionBacktick);
        break;
      case '<':
        fire_if(next.starts_with('('), InjectionRule::ProcessSubstitutionIn);
        break;
      case '>':
        fire_if(next.starts_with('('), InjectionRule::ProcessSubstitutionOut);
        has_pipe_or_redirect_ = true;
        break;
      case '|':
        has_pipe_or_redirect_ = true;
        if (!(fired_ & bit(InjectionRule::PipeToShell)))
          fire_if(pipes_into_shell(text_, i), InjectionRule::PipeToShell);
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
        fire_if(rest.starts_with(".bash_history"), InjectionRule::HistoryManipulation);
        break;
      case 'b':
        has_base64_ = has_base64_ || starts_with_any(rest, "base64", "b64");
        break;
      case 'L':
        fire_if(starts_with_any(rest, "LD_PRELOAD", "LD_LIBRARY_PATH"), InjectionRule::LdPreload);
        break;
      case 'P':
        at_capital_p(rest);
        break;
      case 'H':
        fire_if(starts_with_any(rest, "HISTFILE", "HISTSIZE=0"),
                InjectionRule::HistoryManipulation);
        break;
      case 0x00:
        fire(InjectionRule::NullByte);
        fire(InjectionRule::ControlCharacters);
        break;
      case 0x0B:
      case 0x0C:
        fire(InjectionRule::UnicodeWhitespace);
        break;
      case 0x0D:
        fire(InjectionRule::CarriageReturn);
        break;
      default:
        // NUL, VT, FF and CR have their own cases above.
        if (is_control_byte(byte)) {
          fire(InjectionRule::ControlCharacters);
        } else if (byte >= 0xC2) {
          fire_if(white_space_length(text_, i) > 1, InjectionRule::UnicodeWhitespace);
        }
    }
  }

  constexpr void at_dollar(std::string_view next) {
    fire_if(next.starts_with('('), InjectionRule::CommandSubstitutionDollar);
    fire_if(next.starts_with("(("), InjectionRule::ArithmeticExpansion);
    fire_if(next.starts_with('{'), InjectionRule::ParameterExpansion);
    fire_if(starts_with_any(next, "IFS", "{IFS"), InjectionRule::IfsInjection);
    fire_if(next.starts_with('\'') || next.starts_with('"'), InjectionRule::AnsiCQuoting);
    has_path_reference_ = has_path_reference_ || next.starts_with("PATH");
  }

  constexpr void at_backslash(std::string_view next) {
    if (next.empty()) return;
    switch (next.front()) {
      case ';':
        fire(InjectionRule::EscapedSemicolon);
        break;
      case '|':
        fire(InjectionRule::EscapedPipe);
        break;
      case '&':
        fire(InjectionRule::EscapedAmpersand);
        break;
      case 'x':
      case 'u':
        fire(InjectionRule::HexEscapeSequences);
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
    fire_if(starts_with_any(rest, "/dev/tcp/", "/dev/udp/"), InjectionRule::DevTcpUdp);
  }

  constexpr void at_space(std::string_view next) {
    fire_if(starts_with_any(next, "eval ", "source "), InjectionRule::EvalUsage);
    fire_if(next.starts_with(". /"), InjectionRule::DotSourcing);
  }

  constexpr void at_capital_p(std::string_view rest) {
    if (!rest.starts_with("PATH=")) return;
    has_path_assignment_ = true;
    fire_if(starts_with_any(rest.substr(5), "/tmp", "/var"), InjectionRule::PathInjection);
  }

  constexpr RuleMask combined_findings() const {
    RuleMask found = 0;
    if (brace_ == Brace::Closed && brace_has_comma_) found |= bit(InjectionRule::BraceExpansion);
    if (has_proc_ && has_environ_) found |= bit(InjectionRule::ProcEnvironAccess);
    if (has_base64_ && has_pipe_or_redirect_) found |= bit(InjectionRule::Base64Pipe);
    if (has_path_assignment_ && !has_path_reference_) found |= bit(InjectionRule::PathInjection);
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

RuleMask match_injection_rules(std::string_view text) {
  return InjectionScan(text).run();
}

}  // namespace corvane
