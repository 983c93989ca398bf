/*
 * Constant tables and three linear searches over them tell which interpreter a command starts,
 * whether a program's text names something that runs commands or deletes files, and what a
 * resolved call amounts to. The rule from find_interpreter feeds names_a_shell_out, which searches
 * plain text and so needs no grammar. find_shell_out instead takes a language and a function name
 * already resolved from the code. Nothing here changes at run time, so returned pointers stay
 * valid for the whole run and lookups may overlap between threads.
 */
#include "knowledge/interpreters.h"

namespace corvane {
namespace {

using Names = std::span<const std::string_view>;

// Matched as substrings, so a short name covers longer ones: "exec" also hits execvp, and "spawn"
// hits posix_spawn.
constexpr std::array<std::string_view, 11> kPythonRuns{"system", "popen",  "subprocess", "spawn",
                                                       "exec",   "rmtree", "remove",     "unlink",
                                                       "rmdir",  "pty",    "__import__"};
// "rm(" keeps its parenthesis because a bare "rm" would be found inside words such as "format";
// rmSync then needs its own entry, since "rm(" does not occur in "rmSync(".
constexpr std::array<std::string_view, 8> kNodeRuns{"child_process", "exec",   "spawn", "rmSync",
                                                    "rm(",           "unlink", "rmdir", "require("};
constexpr std::array<std::string_view, 2> kNodeLong{"eval", "print"};
constexpr std::array<std::string_view, 11> kPerlRubyRuns{
    "system", "exec", "`", "qx", "open", "popen", "spawn", "rm_rf", "unlink", "rmtree", "%x"};
constexpr std::array<std::string_view, 8> kPhpRuns{"system", "exec",      "passthru", "shell_exec",
                                                   "popen",  "proc_open", "`",        "unlink"};

constexpr std::array<std::string_view, 3> kLuaRuns{"os.execute", "io.popen", "os.remove"};

// The rows hold spans over the arrays above, so those must keep static storage. "nodejs" needs its
// own row: "node" is not versioned, and "js" would not pass as a version anyway.
constexpr std::array<InterpreterRule, 7> kInterpreters{{
    {"lua", true, Language::Other, "e", "l", {}, Names(kLuaRuns), ""},
    {"node", false, Language::JavaScript, "ep", "r", Names(kNodeLong), Names(kNodeRuns), ""},
    {"nodejs", false, Language::JavaScript, "ep", "r", Names(kNodeLong), Names(kNodeRuns), ""},
    {"perl", false, Language::Other, "eE", "IMm", {}, Names(kPerlRubyRuns), ""},
    {"php", false, Language::Other, "r", "cdz", {}, Names(kPhpRuns), ""},
    {"python", true, Language::Python, "c", "mWX", {}, Names(kPythonRuns), "m"},
    {"ruby", false, Language::Other, "e", "IrCE", {}, Names(kPerlRubyRuns), ""},
}};

constexpr Language kPy = Language::Python;
constexpr Language kJs = Language::JavaScript;
using F = ShellOutForm;

// Module names as the program imports them; "node:" prefixes and "fs/promises" are
// folded into these before the lookup.
constexpr std::array<ShellOut, 56> kShellOuts{{
    {kPy, "os.system", F::CommandLine},
    {kPy, "os.popen", F::CommandLine},
    {kPy, "subprocess.run", F::LineOrWords},
    {kPy, "subprocess.call", F::LineOrWords},
    {kPy, "subprocess.check_call", F::LineOrWords},
    {kPy, "subprocess.check_output", F::LineOrWords},
    {kPy, "subprocess.Popen", F::LineOrWords},
    {kPy, "subprocess.getoutput", F::CommandLine},
    {kPy, "subprocess.getstatusoutput", F::CommandLine},
    {kPy, "pty.spawn", F::LineOrWords},
    {kPy, "os.execv", F::FileAndArgv},
    {kPy, "os.execve", F::FileAndArgv},
    {kPy, "os.execvp", F::FileAndArgv},
    {kPy, "os.execvpe", F::FileAndArgv},
    {kPy, "os.execl", F::FileAndArgvWords},
    {kPy, "os.execle", F::FileAndArgvWords},
    {kPy, "os.execlp", F::FileAndArgvWords},
    {kPy, "os.execlpe", F::FileAndArgvWords},
    {kPy, "os.spawnl", F::RunsBuiltCode},
    {kPy, "os.spawnlp", F::RunsBuiltCode},
    {kPy, "os.spawnv", F::RunsBuiltCode},
    {kPy, "os.spawnvp", F::RunsBuiltCode},
    {kPy, "os.posix_spawn", F::RunsBuiltCode},
    {kPy, "shutil.rmtree", F::RemoveTree},
    {kPy, "os.remove", F::RemoveFile},
    {kPy, "os.unlink", F::RemoveFile},
    {kPy, "os.rmdir", F::RemoveDirectory},
    {kPy, "os.removedirs", F::RemoveDirectory},
    {kPy, "exec", F::RunsBuiltCode},
    {kPy, "eval", F::RunsBuiltCode},
    {kPy, "compile", F::RunsBuiltCode},
    {kJs, "child_process.exec", F::CommandLine},
    {kJs, "child_process.execSync", F::CommandLine},
    {kJs, "child_process.execFile", F::FileAndArguments},
    {kJs, "child_process.execFileSync", F::FileAndArguments},
    {kJs, "child_process.spawn", F::FileAndArguments},
    {kJs, "child_process.spawnSync", F::FileAndArguments},
    {kJs, "fs.rm", F::RemoveMaybeTree},
    {kJs, "fs.rmSync", F::RemoveMaybeTree},
    {kJs, "fs.rmdir", F::RemoveMaybeTree},
    {kJs, "fs.rmdirSync", F::RemoveMaybeTree},
    {kJs, "fs.unlink", F::RemoveFile},
    {kJs, "fs.unlinkSync", F::RemoveFile},
    {kJs, "eval", F::RunsBuiltCode},
    {kJs, "Function", F::RunsBuiltCode},
    // Files a program reads, as cat would: what it shows of a credential reaches the agent.
    {kPy, "open", F::ReadsFile},
    {kPy, "io.open", F::ReadsFile},
    {kPy, "codecs.open", F::ReadsFile},
    {kPy, "os.open", F::ReadsFile},
    {kPy, "pathlib.Path", F::ReadsFile},
    {kJs, "fs.readFileSync", F::ReadsFile},
    {kJs, "fs.readFile", F::ReadsFile},
    {kJs, "fs.createReadStream", F::ReadsFile},
    {kJs, "fs.openSync", F::ReadsFile},
    {kJs, "fs.open", F::ReadsFile},
    {kJs, "Bun.file", F::ReadsFile},
}};

}  // namespace

// Expects a base name, as match_programs passes it: "/usr/bin/python3" with its folder equals no
// row and gives null.
const InterpreterRule* find_interpreter(std::string_view name) {
  for (const InterpreterRule& rule : kInterpreters) {
    if (name == rule.name) return &rule;
    // After the rule's name only digits and dots may follow. "python3.11" leaves "3.11" and fits;
    // "python3-config" fails at the hyphen, and "perl5.36" fails because perl is not versioned.
    if (rule.versioned && name.starts_with(rule.name) &&
        name.find_first_not_of("0123456789.", rule.name.size()) == std::string_view::npos) {
      return &rule;
    }
  }
  return nullptr;
}

// The order of the rule's list decides the result, not the position in the text: PHP's
// shell_exec('ls') is reported as "exec", which comes earlier in the list. Comments and string
// literals in the program count too, since the text is not parsed.
std::optional<std::string_view> names_a_shell_out(const InterpreterRule& rule,
                                                  std::string_view code) {
  for (std::string_view name : rule.runs_commands) {
    if (code.find(name) != std::string_view::npos) return name;
  }
  return std::nullopt;
}

// The language is part of the key because "eval" has a row in both. Names compare exactly and with
// case, so an alias such as sp.run must already be resolved to "subprocess.run". No row has
// Language::Other, which therefore gives null.
const ShellOut* find_shell_out(Language language, std::string_view function) {
  for (const ShellOut& row : kShellOuts) {
    if (row.language == language && row.function == function) return &row;
  }
  return nullptr;
}

}  // namespace corvane
