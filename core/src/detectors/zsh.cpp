// The zsh-specific detectors: one scan of the segment text, character by character,
// decides all of them. At the few ASCII letters that can begin a pattern it looks a
// bounded number of bytes ahead, so the cost is linear in the text.
#include "detectors/zsh.h"

#include <array>
#include <cstddef>

#include "unicode.h"

namespace corvane {
namespace {

template <std::size_t N>
constexpr bool starts_with_any(std::string_view text,
                               const std::array<std::string_view, N>& prefixes) {
  for (const std::string_view prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// "zf_rmdir" begins with "zf_rm", so it needs no entry of its own.
constexpr std::array<std::string_view, 8> kFilesModuleNames{
    "zsh/files", "zf_rm", "zf_mv", "zf_chmod", "zf_chown", "zf_mkdir", "zf_ln", "zf_chgrp"};
constexpr std::array<std::string_view, 3> kRawIoBuiltins{"sysread", "syswrite", "sysseek"};

class ZshScan {
 public:
  explicit constexpr ZshScan(std::string_view text) : text_(text) {}

  RuleMask run() {
    // At the very start there is no space before "noglob ", so the space case in at_ascii would
    // miss it.
    fire_if(text_.starts_with("noglob "), ZshRule::PrecommandNoglob);
    // The start of the text counts as a word start, so "=ls" at index 0 is tested like "=ls" after
    // a space.
    bool word_start = true;
    for (std::size_t i = 0; i < text_.size();) {
      const Utf8Char ch = decode_utf8(text_, i);
      // Every pattern begins with an ASCII character, so a longer character is only stepped over,
      // never looked into.
      if (ch.code_point < 0x80) at_ascii(i, word_start);
      // Set after the dispatch, so at_ascii sees what the previous character was. In "a =ls" the
      // space at 1 makes the "=" at 2 a word start; in "a=ls" the "a" does not.
      word_start = ch.code_point != kReplacementCharacter && is_white_space(ch.code_point);
      i += ch.length;
    }
    return fired_ | combined_findings();
  }

 private:
  constexpr void fire(ZshRule rule) { fired_ |= bit(rule); }
  constexpr void fire_if(bool found, ZshRule rule) {
    if (found) fire(rule);
  }

  // Dispatches on the character at `i`, which must lie inside the text because front() is read
  // unchecked. The index is passed, not just the rest, since names_a_command decodes from the
  // whole text.
  void at_ascii(std::size_t i, bool word_start) {
    const std::string_view rest = text_.substr(i);
    switch (rest.front()) {
      case 'z':
        at_z(rest);
        break;
      case 'm':  // also inside "zsh/mapfile"
        fire_if(rest.starts_with("mapfile"), ZshRule::ZshMapfile);
        break;
      case 'e':
        // Only half of a rule: EmulateEval also needs "-c", which may stand before or after, so
        // the finding is kept for combined_findings.
        has_emulate_ = has_emulate_ || rest.starts_with("emulate");
        break;
      case 'a':
        at_a(rest);
        break;
      case 's':
        at_s(rest);
        break;
      case '-':
        at_dash(rest);
        break;
      case '(':
        fire_if(rest.starts_with("(e:") || rest.starts_with("(+"), ZshRule::GlobQualifierExec);
        break;
      case ' ':
        fire_if(rest.starts_with(" noglob "), ZshRule::PrecommandNoglob);
        break;
      case '=':
        fire_if(word_start && names_a_command(i + 1), ZshRule::EqualsExpansion);
        break;
      default:
        break;
    }
  }

  // In "zmodload zsh/net/tcp" the scan comes here twice: the first "z" fires Zmodload, the second
  // ZshNetTcp. "zsh/mapfile" matches nothing here and is caught later at its "m".
  constexpr void at_z(std::string_view rest) {
    fire_if(rest.starts_with("zmodload"), ZshRule::Zmodload);
    fire_if(rest.starts_with("zsh/system"), ZshRule::ZshSystemModule);
    fire_if(rest.starts_with("zpty"), ZshRule::ZshZptyModule);  // also inside "zsh/zpty"
    fire_if(rest.starts_with("zsh/net/tcp") || rest.starts_with("ztcp"), ZshRule::ZshNetTcp);
    fire_if(rest.starts_with("zsh/net/socket") || rest.starts_with("zsocket"),
            ZshRule::ZshNetSocket);
    fire_if(starts_with_any(rest, kFilesModuleNames), ZshRule::ZshFilesModule);
  }

  constexpr void at_a(std::string_view rest) {
    fire_if(rest.starts_with("always"), ZshRule::AlwaysBlock);
    has_autoload_ = has_autoload_ || rest.starts_with("autoload");
  }

  constexpr void at_s(std::string_view rest) {
    fire_if(rest.starts_with("sysopen"), ZshRule::Sysopen);
    fire_if(starts_with_any(rest, kRawIoBuiltins), ZshRule::SysreadSyswrite);
  }

  constexpr void at_dash(std::string_view rest) {
    // A prefix test wherever a dash stands, so "-cx" counts as well as "-c".
    has_dash_c_ = has_dash_c_ || rest.starts_with("-c");
    has_dash_upper_u_ = has_dash_upper_u_ || rest.starts_with("-U");
  }

  // The "=" that begins a word is followed by an alphabetic character ("=ls", "=é").
  bool names_a_command(std::size_t after_equals) const {
    // An "=" that ends the text names nothing, and there is no character left to decode.
    if (after_equals >= text_.size()) return false;
    const Utf8Char ch = decode_utf8(text_, after_equals);
    return ch.code_point != kReplacementCharacter && is_alphabetic(ch.code_point);
  }

  // Meaningful only once the loop in run has seen the whole text, because the two halves of a pair
  // may come in either order and any distance apart.
  constexpr RuleMask combined_findings() const {
    RuleMask found = 0;
    if (has_emulate_ && has_dash_c_) found |= bit(ZshRule::EmulateEval);
    if (has_autoload_ && has_dash_upper_u_) found |= bit(ZshRule::ZshAutoload);
    return found;
  }

  std::string_view text_;
  RuleMask fired_ = 0;
  bool has_emulate_ = false;
  bool has_dash_c_ = false;
  bool has_autoload_ = false;
  bool has_dash_upper_u_ = false;
};

}  // namespace

RuleMask match_zsh_rules(std::string_view text) {
  return ZshScan(text).run();
}

}  // namespace corvane
