// What the guard knows, as rows of constant data: each row names a program's verb and
// options, the conditions on its operands, what it decides and why, and the lines it
// must and must not decide. One file per tool family declares its programs (their
// options once, for every row) and their rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/guard.h"
#include "shell/command.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "word_list.h"

namespace corvane::knowledge {

using shell::OptionSpec;
using shell::ParsedArgs;
using shell::PathKind;
using shell::PathKinds;
using shell::Place;
using shell::SimpleCommand;
using shell::Word;
using Names = std::span<const std::string_view>;

// What a row says about a command it matches.
enum class Effect : std::uint8_t {
  Floor,  // the command's decision is at least `decision` (deny, ask; none: never allow)
  Cap,    // the score misjudges it here: `decision` (none or ask) replaces the score's;
          // floors of other rows still apply, and a cap never allows
  Proof,  // the command only reads: allowed when every option is among `harmless`, every
          // operand is classified and harmless, and nothing around it changes what runs
  Runs,   // an option or operand carries code: `code` gives the command lines it runs,
          // judged as inner lines
};
inline constexpr std::array<std::string_view, 4> kEffectNames{"floor", "cap", "proof", "runs"};
constexpr std::string_view name(Effect v) {
  return kEffectNames[static_cast<std::size_t>(v)];
}

// How a proof reads the operands after the verb.
enum class Operands : std::uint8_t {
  Paths,             // each operand is a file whose content is read and shown
  PatternThenPaths,  // grep: the first operand is the pattern unless -e/-f gave it
  AtMostOnePath,     // uniq, xxd: a second operand would be a file written
  Listed,            // ls, stat, du: files named and described, their content not read
  Data,              // echo, sleep: operands are data, not files
  None,              // hostname: an operand would change something
};
inline constexpr std::array<std::string_view, 6> kOperandsNames{
    "paths", "pattern_then_paths", "at_most_one_path", "listed", "data", "none"};
constexpr std::string_view name(Operands v) {
  return kOperandsNames[static_cast<std::size_t>(v)];
}

// A command as a row's check sees it.
struct Invocation {
  const SimpleCommand& command;
  std::span<const Word> words;  // every word after the program name
  std::span<const Word> args;   // the words after the verb (all of them without one)
  const ParsedArgs& parsed;     // `args` read with the program's options
  const Place& place;
  const ParsedArgs* global = nullptr;     // the options before the verb, read with the program's
                                          // global options; null for a program without verbs
  const SimpleCommand* fed_by = nullptr;  // the command piped into this one, when the line tells
};
// A condition data cannot say; a plain function, so rows stay constant data.
using Check = bool (*)(const Invocation&);

// How the code an option carries is read.
enum class CodeForm : std::uint8_t {
  CommandLine,  // a shell command line (`--to-command='rm -rf ~'`, `core.pager=less`)
  Unreadable,   // code the guard cannot read (a script file, a library): at least "ask"
};
inline constexpr std::array<std::string_view, 2> kCodeFormNames{"command_line", "unreadable"};
constexpr std::string_view name(CodeForm v) {
  return kCodeFormNames[static_cast<std::size_t>(v)];
}

struct Code {
  std::string text;  // the command line, or what could not be read
  CodeForm form = CodeForm::CommandLine;
  std::string_view route;      // how it is reached: "tar --to-command", "git -c core.pager"
  std::string_view rule = {};  // the Runs row that found it (the lookup sets it)
};
using CodeOf = void (*)(const Invocation&, std::vector<Code>&);

struct Row {
  std::string_view id = {};    // "family.name", stable: reasons, SARIF and user reports name it
  std::string_view verb = {};  // the subcommand after the program's global options: "reset",
                               // "stash drop", "apps:destroy", alternatives "delete|del|rm", a
                               // list of verbs "rm, container rm|remove", patterns "* delete-*"
                               // (any word, then one starting "delete-") and "*-delete"; empty:
                               // no subcommand (a program with subcommands: none given)
  Effect effect = Effect::Floor;
  GuardDecision decision = GuardDecision::Deny;
  Names any_of = {};         // at least one of these options ("-f", "--force", "--prune=now")
  Names none_of = {};        // none of these options
  PathKinds paths = 0;       // some operand (after `skip`) is of these kinds; 0: no condition
  std::uint8_t skip = 0;     // leading operands that are not paths (chmod's mode)
  Check check = nullptr;     // a further condition
  bool own_globals = false;  // Proof: `check` judges the options before the verb itself
  Names harmless = {};       // Proof: the options that change only what is printed
  Operands operands = Operands::Paths;  // Proof: how operands are read
  bool filter = false;                  // Proof: only filters standard input to standard output
  CodeOf code = nullptr;                // Runs: the code carried
  std::string_view description = {};    // one line: what the command does that makes the decision
  Names examples = {};                  // lines this row decides (with the standard test context)
  Names near_misses = {};               // lines close to these that this row must not decide
};

// A program the rows know, by its base name.
struct Program {
  std::string_view name = {};
  const OptionSpec* global = nullptr;   // options before the subcommand; null: no subcommands
  const OptionSpec* options = nullptr;  // the options of the program (after its subcommand)
  std::span<const Row> rows = {};
};

// One tool family: its programs, and rows that apply to every command whatever its program
// (redirections, assignments; their checks see the whole command, `parsed` is empty).
struct Family {
  std::string_view name = {};  // "git", "files", "cloud", ...
  std::span<const Program> programs = {};
  std::span<const Row> every_command = {};
};

inline constexpr OptionSpec kNoOptions{"", {}, {}, true, false};

}  // namespace corvane::knowledge
