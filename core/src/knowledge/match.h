// A simple command looked up in the rows: the rows it matches, by what they say.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "knowledge/row.h"

namespace corvane::knowledge {

// What a row, or a notable file a row's command reads, decides.
struct Finding {
  std::string_view id;
  GuardDecision decision = GuardDecision::None;
  std::string_view description;
  std::string_view prefix;  // "reads " when a file decided

  static Finding of(const Row& row) { return {row.id, row.decision, row.description, {}}; }
};

struct Findings {
  std::optional<Finding> floor;  // the strictest floor (the first in table order of equals)
  std::optional<Finding> cap;    // the strictest cap
  const Row* proof = nullptr;    // a proof that holds for every word of the command
  std::vector<Code> code;        // what Runs rows found the command carries
  bool known = false;            // some family knows the program
};

// Looks `command` up in every family, its paths read against `place`; `fed_by` is the
// command whose output is piped into it.
Findings match_command(const SimpleCommand& command, const Place& place,
                       const SimpleCommand* fed_by = nullptr);

// The words after the verb `verb` ("stash drop", "delete|rm", or a list of verbs such as
// "rm, container rm|remove"), or nothing when the command does not have it. An empty verb
// of a program with subcommands means "no verb at all".
std::optional<std::span<const Word>> after_verb(std::span<const Word> words,
                                                std::optional<std::size_t> at,
                                                std::string_view verb);

// A program named by a path runs that file: only the system's own folders are trusted, so
// that a repository's ./cat or bin/git is not taken for the real one.
bool trusted_program_name(std::string_view name);

}  // namespace corvane::knowledge
