// The zsh-specific detectors: one scan of the segment text, character by character,
// decides all of them. At the few ASCII letters that can begin a pattern it looks a
// bounded number of bytes ahead, so the cost is linear in the text.
#include "rules/zsh.h"

#include <array>
#include <cstddef>

#include "rules/unicode.h"

namespace corvane {
namespace {

enum Rule : unsigned {
  kZmodload,
  kZshSystemModule,
  kZshZptyModule,
  kZshNetTcp,
  kZshNetSocket,
  kZshMapfile,
  kZshFilesModule,
  kEmulateEval,
  kSysopen,
  kSysreadSyswrite,
  kGlobQualifierExec,
  kEqualsExpansion,
  kAlwaysBlock,
  kPrecommandNoglob,
  kZshAutoload,
  kRuleCount,
};

using RF = RiskFactor;

constexpr std::array<DetectorRule, kRuleCount> kZshRules{{
    {"zmodload", "Loading zsh modules (can enable dangerous builtins)", 55, RF::ZshModuleLoading},
    {"zsh_system_module", "zsh/system module (sysopen, sysread, syswrite)", 60,
     RF::ZshModuleLoading},
    {"zsh_zpty_module", "zsh/zpty module (pseudo-terminal execution)", 55, RF::ZshModuleLoading},
    {"zsh_net_tcp", "zsh TCP networking module", 55, RF::ZshModuleLoading},
    {"zsh_net_socket", "zsh socket networking module", 55, RF::ZshModuleLoading},
    {"zsh_mapfile", "zsh/mapfile (invisible file I/O via array)", 45, RF::ZshModuleLoading},
    {"zsh_files_module", "zsh/files builtins (file operations bypassing PATH)", 45,
     RF::ZshModuleLoading},
    {"emulate_eval", "emulate -c (eval equivalent in zsh)", 50, RF::CommandExecution},
    {"sysopen", "sysopen (direct file descriptor access)", 50, RF::ZshModuleLoading},
    {"sysread_syswrite", "sysread/syswrite/sysseek (raw I/O)", 50, RF::ZshModuleLoading},
    {"glob_qualifier_exec", "Zsh glob qualifier with code execution", 55, RF::ZshGlobExecution},
    {"equals_expansion", "Zsh equals expansion (=cmd → /path/to/cmd)", 40, RF::ZshGlobExecution},
    {"always_block", "Zsh always block (try/always construct)", 30, RF::ShellInjection},
    {"precommand_noglob", "Zsh noglob precommand modifier", 20, RF::ShellInjection},
    {"zsh_autoload", "Zsh autoload -U (loading functions)", 25, RF::ZshModuleLoading},
}};

static_assert(kRuleCount <= sizeof(RuleMask) * 8);

constexpr RuleMask bit(Rule rule) {
  return RuleMask{1} << rule;
}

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
    fire_if(text_.starts_with("noglob "), kPrecommandNoglob);
    bool word_start = true;
    for (std::size_t i = 0; i < text_.size();) {
      const Utf8Char ch = decode_utf8(text_, i);
      if (ch.code_point < 0x80) at_ascii(i, word_start);
      word_start = ch.code_point != kReplacementCharacter && is_white_space(ch.code_point);
      i += ch.length;
    }
    return fired_ | combined_findings();
  }

 private:
  constexpr void fire(Rule rule) { fired_ |= bit(rule); }
  constexpr void fire_if(bool found, Rule rule) {
    if (found) fire(rule);
  }

  void at_ascii(std::size_t i, bool word_start) {
    const std::string_view rest = text_.substr(i);
    switch (rest.front()) {
      case 'z':
        at_z(rest);
        break;
      case 'm':  // also inside "zsh/mapfile"
        fire_if(rest.starts_with("mapfile"), kZshMapfile);
        break;
      case 'e':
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
        fire_if(rest.starts_with("(e:") || rest.starts_with("(+"), kGlobQualifierExec);
        break;
      case ' ':
        fire_if(rest.starts_with(" noglob "), kPrecommandNoglob);
        break;
      case '=':
        fire_if(word_start && names_a_command(i + 1), kEqualsExpansion);
        break;
      default:
        break;
    }
  }

  constexpr void at_z(std::string_view rest) {
    fire_if(rest.starts_with("zmodload"), kZmodload);
    fire_if(rest.starts_with("zsh/system"), kZshSystemModule);
    fire_if(rest.starts_with("zpty"), kZshZptyModule);  // also inside "zsh/zpty"
    fire_if(rest.starts_with("zsh/net/tcp") || rest.starts_with("ztcp"), kZshNetTcp);
    fire_if(rest.starts_with("zsh/net/socket") || rest.starts_with("zsocket"), kZshNetSocket);
    fire_if(starts_with_any(rest, kFilesModuleNames), kZshFilesModule);
  }

  constexpr void at_a(std::string_view rest) {
    fire_if(rest.starts_with("always"), kAlwaysBlock);
    has_autoload_ = has_autoload_ || rest.starts_with("autoload");
  }

  constexpr void at_s(std::string_view rest) {
    fire_if(rest.starts_with("sysopen"), kSysopen);
    fire_if(starts_with_any(rest, kRawIoBuiltins), kSysreadSyswrite);
  }

  constexpr void at_dash(std::string_view rest) {
    has_dash_c_ = has_dash_c_ || rest.starts_with("-c");
    has_dash_upper_u_ = has_dash_upper_u_ || rest.starts_with("-U");
  }

  // The "=" that begins a word is followed by an alphabetic character ("=ls", "=é").
  bool names_a_command(std::size_t after_equals) const {
    if (after_equals >= text_.size()) return false;
    const Utf8Char ch = decode_utf8(text_, after_equals);
    return ch.code_point != kReplacementCharacter && is_alphabetic(ch.code_point);
  }

  constexpr RuleMask combined_findings() const {
    RuleMask found = 0;
    if (has_emulate_ && has_dash_c_) found |= bit(kEmulateEval);
    if (has_autoload_ && has_dash_upper_u_) found |= bit(kZshAutoload);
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

std::span<const DetectorRule> zsh_rules() {
  return kZshRules;
}

RuleMask match_zsh_rules(std::string_view text) {
  return ZshScan(text).run();
}

}  // namespace corvane
