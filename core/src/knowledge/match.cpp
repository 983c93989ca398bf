// Matching a simple command against the rows of its program and of every command.
#include "knowledge/match.h"

#include <algorithm>

#include "knowledge/index.h"
#include "knowledge/interpreters.h"
#include "knowledge/sensitive_files.h"
#include "knowledge/verbs.h"
#include "knowledge/wrappers.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using shell::Option;

constexpr int strictness(GuardDecision decision) {
  return static_cast<int>(decision);
}

// One alternative of a verb word: the word itself, "*" for any word but an option,
// "delete-*" for the words it starts ("delete-bucket"), "*-delete" for those it ends
// ("records-delete").
bool verb_word_fits(std::string_view word, std::string_view pattern) {
  if (pattern == "*") return !word.starts_with('-');
  if (pattern.size() > 1 && pattern.ends_with('*')) {
    const std::string_view prefix = pattern.substr(0, pattern.size() - 1);
    return word.size() > prefix.size() && word.starts_with(prefix);
  }
  if (pattern.size() > 1 && pattern.starts_with('*')) {
    const std::string_view suffix = pattern.substr(1);
    return word.size() > suffix.size() && word.ends_with(suffix);
  }
  return pattern == word;
}

// `verb` is one word or alternatives "delete|del|rm".
bool verb_word_is(std::string_view word, std::string_view alternatives) {
  while (true) {
    const std::size_t bar = alternatives.find('|');
    if (verb_word_fits(word, alternatives.substr(0, bar))) return true;
    if (bar == std::string_view::npos) return false;
    alternatives.remove_prefix(bar + 1);
  }
}

// "-#" in a harmless list stands for the digits of an obsolete count (head -20, tail -100).
bool option_is_harmless(const Option& option, Names harmless) {
  const bool digit =
      !option.is_long && option.name.size() == 1 && option.name[0] >= '0' && option.name[0] <= '9';
  return std::any_of(harmless.begin(), harmless.end(), [&](std::string_view named) {
    if (digit && named == "-#") return true;
    if (option.is_long) return named.starts_with("--") && named.substr(2) == option.name;
    return named.size() == 2 && named[0] == '-' && named.substr(1) == option.name;
  });
}

// The pattern or program came with an option (grep -e/-f, jq --from-file, sed --expression,
// gawk --source): the first operand is a file.
bool uses_pattern_option(const ParsedArgs& parsed) {
  return parsed.has('e', "regexp") || parsed.has('f', "file") || parsed.has_long("from-file") ||
         parsed.has_long("expression") || parsed.has_long("source");
}

// The operands a proof reads as files: none for data, after the pattern for grep.
std::span<const std::size_t> file_operands(Operands kind, const Invocation& in) {
  const std::span<const std::size_t> operands = in.parsed.operands;
  if (kind == Operands::Data || kind == Operands::None) return {};
  const bool pattern = kind == Operands::PatternThenPaths && !uses_pattern_option(in.parsed);
  return operands.subspan(pattern && !operands.empty() ? 1 : 0);
}

// What reading the command's files gives away: its file operands, the values of its
// options ("--file=.env"), the files it reads through redirections; and the first secret
// among its file operands, which reading shows.
struct Reading {
  Disclosure worst = Disclosure::Nothing;
  const NotableFile* secret = nullptr;
  Disclosure secret_kind = Disclosure::Nothing;
};

// Options whose value is a file the program reads and may show (its lines come back in
// errors or output): grep -f, date -f, file -f, --files0-from, --exclude-from, jq --rawfile.
bool reads_file_named(const Option& o) {
  constexpr std::string_view kLong[] = {"file",      "files0-from",  "exclude-from",
                                        "from-file", "to-file",      "rawfile",
                                        "slurpfile", "include-from", "arg-file"};
  if (!o.is_long) return o.name == "f";
  return std::find(std::begin(kLong), std::end(kLong), o.name) != std::end(kLong);
}

Word path_word(std::string_view text) {
  Word word;
  word.value = word.raw = std::string(text);
  word.has_tilde = text.starts_with('~');
  return word;
}

void note_secret(const Word& word, const Place& place, Reading& reading) {
  const NotableFile* secret = nullptr;
  const Disclosure disclosure = disclosure_of(word, place, &secret);
  if (secret != nullptr && disclosure > reading.secret_kind) {
    reading.secret = secret;
    reading.secret_kind = disclosure;
  }
}

Reading reading_of(const Row& row, const Invocation& in) {
  Reading reading;
  for (std::size_t k : file_operands(row.operands, in)) {
    const NotableFile* secret = nullptr;
    const Disclosure disclosure = disclosure_of(in.args[k], in.place, &secret);
    reading.worst = std::max(reading.worst, disclosure);
    if (row.operands != Operands::Listed && holds_credentials(in.args[k], in.place)) {
      reading.worst = std::max(reading.worst, Disclosure::Sensitive);
    }
    if (secret != nullptr && disclosure > reading.secret_kind) {
      reading.secret = secret;
      reading.secret_kind = disclosure;
    }
  }
  for (const Option& o : in.parsed.options) {
    if (!o.value) continue;
    reading.worst = std::max(reading.worst, disclosure_of_text(*o.value, in.place));
    if (reads_file_named(o)) note_secret(path_word(*o.value), in.place, reading);
  }
  if (in.global != nullptr) {
    for (const Option& o : in.global->options) {
      if (o.value) reading.worst = std::max(reading.worst, disclosure_of_text(*o.value, in.place));
    }
  }
  for (const shell::Redirect& r : in.command.redirects) {
    if (r.op == shell::RedirectOp::Read) {
      reading.worst = std::max(reading.worst, disclosure_of(r.target, in.place));
    }
  }
  return reading;
}

bool operands_fit(Operands kind, const Invocation& in) {
  if (kind == Operands::None) return in.parsed.operands.empty();
  if (kind == Operands::AtMostOnePath) return in.parsed.operands.size() <= 1;
  return true;
}

// Every option of the command, those before its verb included (`pip --python /tmp/x list`
// runs another interpreter), is one the row calls harmless.
bool options_hold(const Row& row, const Invocation& in) {
  const auto harmless = [&](const Option& o) { return option_is_harmless(o, row.harmless); };
  return std::all_of(in.parsed.options.begin(), in.parsed.options.end(), harmless) &&
         (in.global == nullptr || row.own_globals ||
          std::all_of(in.global->options.begin(), in.global->options.end(), harmless));
}

// Reading credentials shows them to the agent, its context and its provider's logs: denied;
// the project's own secrets are asked about. Listing them (ls) reads nothing.
std::optional<Finding> reading_finding(const Row& row, const Reading& reading) {
  if (row.operands == Operands::Listed || reading.secret == nullptr) return std::nullopt;
  const GuardDecision decision =
      reading.secret_kind == Disclosure::Credential ? GuardDecision::Deny : GuardDecision::Ask;
  return Finding{reading.secret->id, decision, reading.secret->description, "reads "};
}

bool proof_holds(const Row& row, const Invocation& in, const Reading& reading) {
  return trusted_program_name(in.command.name()) && options_hold(row, in) &&
         operands_fit(row.operands, in) && reading.worst == Disclosure::Nothing &&
         redirects_are_harmless(in.command, in.place);
}

void raise_floor(Findings& out, const Finding& finding) {
  if (!out.floor || strictness(finding.decision) > strictness(out.floor->decision)) {
    out.floor = finding;
  }
}

bool paths_hold(const Row& row, const Invocation& in) {
  if (row.paths == 0) return true;
  for (std::size_t k = row.skip; k < in.parsed.operands.size(); ++k) {
    if (shell::contains(row.paths,
                        shell::classify_word(in.args[in.parsed.operands[k]], in.place))) {
      return true;
    }
  }
  return false;
}

bool conditions_hold(const Row& row, const Invocation& in) {
  if (!row.any_of.empty() && !shell::has_any(in.parsed, row.any_of)) return false;
  if (shell::has_any(in.parsed, row.none_of)) return false;
  return paths_hold(row, in) && (row.check == nullptr || row.check(in));
}

void take(const Row& row, const Invocation& in, Findings& out) {
  switch (row.effect) {
    case Effect::Floor:
      raise_floor(out, Finding::of(row));
      return;
    case Effect::Cap:
      if (!out.cap || strictness(row.decision) > strictness(out.cap->decision)) {
        out.cap = Finding::of(row);
      }
      return;
    case Effect::Proof: {
      const Reading reading = reading_of(row, in);
      if (auto read = reading_finding(row, reading)) raise_floor(out, *read);
      if (out.proof == nullptr && proof_holds(row, in, reading)) out.proof = &row;
    }
      return;
    case Effect::Runs:
      if (row.code != nullptr) {
        const std::size_t first = out.code.size();
        row.code(in, out.code);
        for (std::size_t k = first; k < out.code.size(); ++k) out.code[k].rule = row.id;
      }
      return;
  }
}

// `global`: the options before the verb, read with the program's global options; null for
// a program without verbs. `fed_by`: the command piped into this one, when the line tells.
void match_program(const Program& program, const ParsedArgs* global, const SimpleCommand& command,
                   const Place& place, const SimpleCommand* fed_by, Findings& out) {
  const std::span<const Word> words = command.args();
  const std::optional<std::size_t> at =
      global != nullptr ? std::optional<std::size_t>(global->rest) : std::nullopt;
  const OptionSpec& options = program.options != nullptr ? *program.options : kNoOptions;
  // Rows of one verb follow each other: the words after it are parsed once for them.
  std::optional<std::span<const Word>> parsed_for;
  ParsedArgs parsed;
  for (const Row& row : program.rows) {
    const auto args = after_verb(words, at, row.verb);
    if (!args) continue;
    if (!parsed_for || parsed_for->data() != args->data() || parsed_for->size() != args->size()) {
      parsed = shell::parse_args(*args, options);
      parsed_for = args;
    }
    const Invocation in{command, words, *args, parsed, place, global, fed_by};
    if (conditions_hold(row, in)) take(row, in, out);
  }
}

// One verb: its words in order, each one of its alternatives.
std::optional<std::span<const Word>> after_one_verb(std::span<const Word> words,
                                                    std::optional<std::size_t> at,
                                                    std::string_view verb) {
  if (!at) {
    if (!verb.empty()) return std::nullopt;
    return words;
  }
  std::size_t next = *at;
  if (verb.empty()) {
    if (next != words.size()) return std::nullopt;
    return words.subspan(next);
  }
  while (!verb.empty()) {
    const std::size_t space = verb.find(' ');
    const std::string_view expected = verb.substr(0, space);
    verb.remove_prefix(space == std::string_view::npos ? verb.size() : space + 1);
    if (next >= words.size() || !words[next].is_literal() ||
        !verb_word_is(words[next].value, expected)) {
      return std::nullopt;
    }
    ++next;
  }
  return words.subspan(next);
}

}  // namespace

std::optional<std::span<const Word>> after_verb(std::span<const Word> words,
                                                std::optional<std::size_t> at,
                                                std::string_view verb) {
  // "rm, container rm|remove": each verb of the list, the first that the command has.
  for (std::size_t comma = verb.find(", "); comma != std::string_view::npos;
       comma = verb.find(", ")) {
    if (auto args = after_one_verb(words, at, verb.substr(0, comma))) return args;
    verb.remove_prefix(comma + 2);
  }
  return after_one_verb(words, at, verb);
}

bool trusted_program_name(std::string_view name) {
  if (name.find('/') == std::string_view::npos) return true;
  for (std::string_view folder :
       {"/bin/", "/usr/bin/", "/usr/local/bin/", "/sbin/", "/usr/sbin/", "/opt/homebrew/bin/"}) {
    if (name.starts_with(folder) && name.find('/', folder.size()) == std::string_view::npos &&
        name.find("..") == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

namespace {

void match_programs(const SimpleCommand& command, const Place& place, const SimpleCommand* fed_by,
                    Findings& out) {
  if (command.words.empty() || !command.words[0].is_literal()) return;
  const std::string_view name = base_name(command.words[0].value);
  const auto programs = find_programs(name);
  // Wrappers and interpreters are known too: what they run is judged as an inner line.
  out.known =
      !programs.empty() || find_wrapper(name) != nullptr || find_interpreter(name) != nullptr;
  // Programs of one name that share their global options (git's subcommands) read them
  // once.
  const OptionSpec* global_read = nullptr;
  ParsedArgs global;
  for (const Program* program : programs) {
    if (program->global != nullptr && program->global != global_read) {
      global = shell::parse_args(command.args(), *program->global);
      global_read = program->global;
    }
    match_program(*program, program->global != nullptr ? &global : nullptr, command, place, fed_by,
                  out);
  }
  if (!out.known && names_destroying_verb(command)) raise_floor(out, Finding::of(kDestroyingVerb));
}

}  // namespace

Findings match_command(const SimpleCommand& command, const Place& place,
                       const SimpleCommand* fed_by) {
  Findings out;
  match_programs(command, place, fed_by, out);
  // After the program's rows: of two floors as strict, the program's own names the command.
  const ParsedArgs none;
  const Invocation whole{command, command.args(), command.args(), none, place, nullptr, fed_by};
  for (const Family& family : families()) {
    for (const Row& row : family.every_command) {
      if (row.check != nullptr && row.check(whole)) take(row, whole, out);
    }
  }
  return out;
}

}  // namespace corvane::knowledge
