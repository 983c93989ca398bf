// Environment variables that change what a program runs, and those that change only how
// its output looks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "knowledge/row.h"

namespace corvane::knowledge {

enum class VariableEffect : std::uint8_t {
  Harmless,         // only how output looks or what language it speaks: LANG, TZ, NO_COLOR
  CommandLine,      // the value is a command line a program runs: GIT_PAGER, EDITOR, LESSOPEN
  Unreadable,       // the value names code the guard cannot read (a library, a script): ask
  ChangesWhatRuns,  // a search path or setting that picks other code: PATH, PYTHONPATH
};
inline constexpr std::array<std::string_view, 4> kVariableEffectNames{
    "harmless", "command_line", "unreadable", "changes_what_runs"};
constexpr std::string_view name(VariableEffect v) {
  return kVariableEffectNames[static_cast<std::size_t>(v)];
}

struct VariableRow {
  std::string_view id;    // "env.git-pager"
  std::string_view name;  // the variable, or a prefix ending in "*" ("LC_*")
  VariableEffect effect;
  std::string_view description;
  Names examples = {};     // lines whose decision this variable makes or shares
  Names near_misses = {};  // lines it must not decide
};

std::span<const VariableRow> variable_rows();

// The row of a variable name; null for a variable the guard does not know, which may
// change what runs.
const VariableRow* find_variable(std::string_view name);

// The command line a CommandLine variable's value runs: LESSOPEN's "|cmd %s" as "cmd %s".
std::string_view command_line_of(const VariableRow& row, std::string_view value);

}  // namespace corvane::knowledge
