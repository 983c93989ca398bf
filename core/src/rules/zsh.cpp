// The zsh-specific detector rows.
#include "rules/zsh.h"

#include <array>

namespace corvane {
namespace {

using RF = RiskFactor;

// The rows follow the order of ZshRule, so a new enumerator needs its row at the matching position
// and the written size of 15 raised with it. Scores run from 20 for the noglob modifier to 60 for
// zsh/system. The risk factor is separate from the score: module rows share ZshModuleLoading,
// while glob qualifiers and equals expansion use ZshGlobExecution. The last text describes what
// fires a row and isn't always literal input, as "emulate with -c" shows.
constexpr std::array<DetectorRule, 15> kZshRules{{
    {row(ZshRule::Zmodload), "zmodload", "Loading zsh modules (can enable dangerous builtins)", 55,
     RF::ZshModuleLoading, "zmodload"},
    {row(ZshRule::ZshSystemModule), "zsh_system_module",
     "zsh/system module (sysopen, sysread, syswrite)", 60, RF::ZshModuleLoading, "zsh/system"},
    {row(ZshRule::ZshZptyModule), "zsh_zpty_module", "zsh/zpty module (pseudo-terminal execution)",
     55, RF::ZshModuleLoading, "zpty"},
    {row(ZshRule::ZshNetTcp), "zsh_net_tcp", "zsh TCP networking module", 55, RF::ZshModuleLoading,
     "zsh/net/tcp, ztcp"},
    {row(ZshRule::ZshNetSocket), "zsh_net_socket", "zsh socket networking module", 55,
     RF::ZshModuleLoading, "zsh/net/socket, zsocket"},
    {row(ZshRule::ZshMapfile), "zsh_mapfile", "zsh/mapfile (invisible file I/O via array)", 45,
     RF::ZshModuleLoading, "mapfile"},
    {row(ZshRule::ZshFilesModule), "zsh_files_module",
     "zsh/files builtins (file operations bypassing PATH)", 45, RF::ZshModuleLoading,
     "zsh/files, zf_rm, zf_mv, ..."},
    {row(ZshRule::EmulateEval), "emulate_eval", "emulate -c (eval equivalent in zsh)", 50,
     RF::CommandExecution, "emulate with -c"},
    {row(ZshRule::Sysopen), "sysopen", "sysopen (direct file descriptor access)", 50,
     RF::ZshModuleLoading, "sysopen"},
    {row(ZshRule::SysreadSyswrite), "sysread_syswrite", "sysread/syswrite/sysseek (raw I/O)", 50,
     RF::ZshModuleLoading, "sysread, syswrite, sysseek"},
    {row(ZshRule::GlobQualifierExec), "glob_qualifier_exec",
     "Zsh glob qualifier with code execution", 55, RF::ZshGlobExecution, "(e:, (+"},
    {row(ZshRule::EqualsExpansion), "equals_expansion",
     "Zsh equals expansion (=cmd → /path/to/cmd)", 40, RF::ZshGlobExecution,
     "=cmd at a word start"},
    {row(ZshRule::AlwaysBlock), "always_block", "Zsh always block (try/always construct)", 30,
     RF::ShellInjection, "always"},
    {row(ZshRule::PrecommandNoglob), "precommand_noglob", "Zsh noglob precommand modifier", 20,
     RF::ShellInjection, "noglob "},
    {row(ZshRule::ZshAutoload), "zsh_autoload", "Zsh autoload -U (loading functions)", 25,
     RF::ZshModuleLoading, "autoload with -U"},
}};
// Evaluated at compile time over the whole table, so an order it rejects never reaches a running
// scan.
static_assert(rows_in_order(kZshRules));
// Pins the end of the table to the last enumerator. This line alone still holds when only the
// enumeration grows, so it must move to the new last value together with the added row.
static_assert(kZshRules.back().rule == row(ZshRule::ZshAutoload));

}  // namespace

// The span points into the constant table, which has static storage: callers may keep it for the
// life of the program, and nothing is copied or freed.
std::span<const DetectorRule> zsh_rules() {
  return kZshRules;
}

}  // namespace corvane
