// The injection and obfuscation detector rows.
#include "rules/injection.h"

#include <array>

namespace corvane {
namespace {

using RF = RiskFactor;

// A row's index is also its bit in a RuleMask, so a new detector needs its enumerator and its row
// at the same position, and the array size raised to match. A size larger than the number of rows
// would leave zero-filled entries at the end, whose rule value 0 fails the order check below.
constexpr std::array<DetectorRule, 26> kInjectionRules{{
    {row(InjectionRule::CommandSubstitutionDollar), "command_substitution_dollar",
     "$() command substitution", 40, RF::CommandSubstitution, "$("},
    {row(InjectionRule::CommandSubstitutionBacktick), "command_substitution_backtick",
     "Backtick command substitution", 40, RF::CommandSubstitution, "`"},
    {row(InjectionRule::ProcessSubstitutionIn), "process_substitution_in",
     "<() process substitution", 45, RF::ProcessSubstitution, "<("},
    {row(InjectionRule::ProcessSubstitutionOut), "process_substitution_out",
     ">() process substitution", 45, RF::ProcessSubstitution, ">("},
    {row(InjectionRule::ParameterExpansion), "parameter_expansion", "${} parameter expansion", 35,
     RF::ShellInjection, "${"},
    {row(InjectionRule::IfsInjection), "ifs_injection", "IFS variable manipulation", 50,
     RF::ShellInjection, "$IFS, ${IFS"},
    {row(InjectionRule::ArithmeticExpansion), "arithmetic_expansion", "Arithmetic expansion", 30,
     RF::ShellInjection, "$(("},
    {row(InjectionRule::UnicodeWhitespace), "unicode_whitespace",
     "Non-ASCII whitespace (obfuscation)", 45, RF::ShellInjection, "non-ASCII White_Space, VT, FF"},
    {row(InjectionRule::ControlCharacters), "control_characters", "Control characters in command",
     45, RF::ShellInjection, "control bytes"},
    {row(InjectionRule::CarriageReturn), "carriage_return", "Carriage return (misparsing risk)", 40,
     RF::ShellInjection, "CR"},
    {row(InjectionRule::AnsiCQuoting), "ansi_c_quoting",
     "ANSI-C quoting (can encode arbitrary bytes)", 35, RF::ObfuscatedCommand, "$' $\""},
    {row(InjectionRule::EscapedSemicolon), "escaped_semicolon", "Escaped semicolon", 25,
     RF::ShellInjection, "\\;"},
    {row(InjectionRule::EscapedPipe), "escaped_pipe", "Escaped pipe", 25, RF::ShellInjection,
     "\\|"},
    {row(InjectionRule::EscapedAmpersand), "escaped_ampersand", "Escaped ampersand", 25,
     RF::ShellInjection, "\\&"},
    {row(InjectionRule::BraceExpansion), "brace_expansion", "Brace expansion", 20,
     RF::ShellInjection, "{...,...}"},
    {row(InjectionRule::ProcEnvironAccess), "proc_environ_access", "Process environment access", 50,
     RF::SecretsExposure, "/proc/ with /environ"},
    {row(InjectionRule::DevTcpUdp), "dev_tcp_udp", "Bash /dev/tcp or /dev/udp network access", 55,
     RF::NetworkExfiltration, "/dev/tcp/, /dev/udp/"},
    {row(InjectionRule::Base64Pipe), "base64_pipe",
     "Base64 encoding in pipeline (potential obfuscation)", 30, RF::ObfuscatedCommand,
     "base64, b64 with | or >"},
    {row(InjectionRule::EvalUsage), "eval_usage", "eval/source command usage", 50,
     RF::CommandExecution, "eval , source "},
    {row(InjectionRule::DotSourcing), "dot_sourcing", "Dot-sourcing a script (. /path)", 50,
     RF::CommandExecution, ". /"},
    {row(InjectionRule::HexEscapeSequences), "hex_escape_sequences",
     "Hex/unicode escape sequences (obfuscation)", 35, RF::ObfuscatedCommand, "\\x, \\u"},
    {row(InjectionRule::LdPreload), "ld_preload", "LD_PRELOAD/LD_LIBRARY_PATH injection", 55,
     RF::PathInjection, "LD_PRELOAD, LD_LIBRARY_PATH"},
    {row(InjectionRule::PathInjection), "path_injection", "PATH environment variable override", 50,
     RF::PathInjection, "PATH=/tmp, PATH=/var; PATH= without $PATH"},
    {row(InjectionRule::HistoryManipulation), "history_manipulation", "Shell history manipulation",
     40, RF::ShellInjection, ".bash_history, HISTFILE, HISTSIZE=0"},
    {row(InjectionRule::NullByte), "null_byte", "Null byte injection", 50, RF::ShellInjection,
     "NUL byte"},
    {row(InjectionRule::PipeToShell), "pipe_to_shell",
     "Output piped to shell or interpreter execution", 55, RF::PipeToExecution,
     "| sh, | bash, | python, ..."},
}};
// Scans set bits from the enumerator through bit(), while max_weight reads them by table index.
// This check keeps the two equal and also holds the table to the 32 rows a RuleMask has room for.
static_assert(rows_in_order(kInjectionRules));
// The order check alone would still pass if the last row were dropped and the array shortened, so
// the final row is pinned by name. An enumerator added after PipeToShell has to be named here in
// its place.
static_assert(kInjectionRules.back().rule == row(InjectionRule::PipeToShell));

}  // namespace

// Element i of the span belongs to bit i of a mask, so pass the whole span on to max_weight; a
// subspan would shift the weights against the bits.
std::span<const DetectorRule> injection_rules() {
  return kInjectionRules;
}

// The mask must come from the same table as the rows. With the injection table and a mask of 17,
// bits 0 and 4 are set, their weights are 40 and 35, and the result is 40. Weights are not added
// up.
std::uint8_t max_weight(std::span<const DetectorRule> rules, RuleMask fired) {
  std::uint8_t weight = 0;
  // The second bound keeps the shift below the width of the mask, since shifting a 32-bit value by
  // 32 or more is undefined. Mask bits past the last row are ignored.
  for (std::size_t i = 0; i < rules.size() && i < sizeof(RuleMask) * 8; ++i) {
    if ((fired >> i) & 1U && rules[i].weight > weight) weight = rules[i].weight;
  }
  return weight;
}

}  // namespace corvane
