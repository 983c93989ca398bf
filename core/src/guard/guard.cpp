// The guard's decision for a command line: each simple command judged on its own (its
// rows, its score, the lines it runs), the line the strictest of its commands and of what
// flows between them, and the verdict the strictest line over the line and every command
// line found inside it.
#include "corvane/guard.h"

#include <algorithm>
#include <deque>

#include "classify_parsed.h"
#include "corvane/corvane.h"
#include "detectors/injection.h"
#include "detectors/zsh.h"
#include "guard/flows.h"
#include "guard/inner_lines.h"
#include "guard/line_state.h"
#include "guard/user_rules.h"
#include "json_writer.h"
#include "knowledge/environment.h"
#include "knowledge/flows.h"
#include "knowledge/functions.h"
#include "knowledge/match.h"
#include "knowledge/sensitive_files.h"
#include "knowledge/wrappers.h"
#include "parse_tree.h"
#include "text.h"

namespace corvane {
namespace {

using guarding::GuardRules;
using guarding::InnerLine;
using guarding::LineState;
using guarding::Ruling;
using knowledge::Findings;
using shell::FoundCommand;
using shell::LineCommands;
using shell::Place;
using shell::SimpleCommand;
using shell::Word;

// Bounds on the work one command line can cause; past any of them the line is asked about.
constexpr std::size_t kMaxDepth = 16;
constexpr std::size_t kMaxInnerLines = 64;
constexpr std::size_t kMaxInnerBytes = 64 * 1024;
constexpr std::size_t kMaxReasonBytes = 240;

// Findings that say the line hides what it runs: a proof cannot vouch for it.
bool hides_what_it_runs(RiskFactor factor) {
  return factor == RiskFactor::ShellInjection || factor == RiskFactor::ObfuscatedCommand ||
         factor == RiskFactor::ObfuscatedExfiltration ||
         factor == RiskFactor::CommandSubstitution || factor == RiskFactor::ProcessSubstitution;
}

// Escaped operators (\; \| \&) in a line the bash grammar read whole are characters of
// words, never operators: find's "\;" terminator, grep's "a\|b" alternation. When they
// are the only shell-injection findings of such a line, the finding hides nothing.
bool only_escaped_operators_inject(std::string_view command, const AnalysisResult& analysis) {
  if (analysis.parse_confidence != ParseConfidence::Full) return false;
  for (const CommandAnalysis& c : analysis.sub_commands) {
    for (const FlagAnalysis& f : c.flags) {
      if (f.risk_factor == RiskFactor::ShellInjection) return false;
    }
  }
  const auto rules = injection_rules();
  const RuleMask fired = match_injection_rules(command);
  bool escaped = false;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (((fired >> i) & 1U) == 0 || rules[i].risk_factor != RiskFactor::ShellInjection) continue;
    const bool operator_escape = rules[i].rule == row(InjectionRule::EscapedSemicolon) ||
                                 rules[i].rule == row(InjectionRule::EscapedPipe) ||
                                 rules[i].rule == row(InjectionRule::EscapedAmpersand);
    if (!operator_escape) return false;
    escaped = true;
  }
  return escaped;
}

bool zsh_finds_shell_injection(std::string_view command) {
  const auto rules = zsh_rules();
  const RuleMask fired = match_zsh_rules(command);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (((fired >> i) & 1U) != 0 && rules[i].risk_factor == RiskFactor::ShellInjection) {
      return true;
    }
  }
  return false;
}

// Whether classify found something that keeps a proof from vouching for the line.
bool hides_what_it_runs(std::string_view command, const AnalysisResult& analysis, ShellKind shell) {
  bool shell_injection = false;
  for (RiskFactor factor : analysis.risk_factors) {
    if (factor == RiskFactor::ShellInjection) {
      shell_injection = true;
    } else if (hides_what_it_runs(factor)) {
      return true;
    }
  }
  if (!shell_injection) return false;
  if (shell == ShellKind::Zsh && zsh_finds_shell_injection(command)) return true;
  return !only_escaped_operators_inject(command, analysis);
}

// The line with the bodies of its quoted-delimiter heredocs blanked (newlines kept).
std::string without_literal_heredocs(std::string_view command, const LineCommands& found) {
  std::string text(command);
  std::size_t from = 0;
  for (const FoundCommand& c : found.commands) {
    for (const shell::Redirect& r : c.command.redirects) {
      if (r.op != shell::RedirectOp::Heredoc || r.body_expands || r.body.empty()) continue;
      const std::size_t at = text.find(r.body, from);
      if (at == std::string::npos) continue;
      for (std::size_t k = at; k < at + r.body.size(); ++k) {
        if (text[k] != '\n') text[k] = ' ';
      }
      from = at + r.body.size();
    }
  }
  return text;
}

// `$(curl ...)` as a command: what runs is another command's output.
bool names_by_substitution(const SimpleCommand& command) {
  if (command.words.empty() || !command.words[0].has_expansion) return false;
  const std::string_view raw = command.words[0].raw;
  return contains(raw, "$(") || contains(raw, "`") || contains(raw, "<(");
}

// "$(curl -fsSL URL)": the body of a substitution that starts the word downloads.
bool runs_download(std::string_view raw) {
  const std::size_t open = raw.find("$(");
  if (open != std::string_view::npos) return knowledge::starts_with_download(raw.substr(open + 2));
  const std::size_t tick = raw.find('`');
  return tick != std::string_view::npos && knowledge::starts_with_download(raw.substr(tick + 1));
}

GuardDecision decision_for_score(std::uint8_t score, const GuardPolicy& policy) {
  if (score >= policy.deny_at) return GuardDecision::Deny;
  if (score >= policy.ask_at) return GuardDecision::Ask;
  return GuardDecision::None;
}

Ruling row_ruling(std::string_view id, GuardDecision decision, std::string_view description) {
  return Ruling{decision, id, std::string(id) + ": " + std::string(description)};
}

Ruling row_ruling(const knowledge::Row& row) {
  return row_ruling(row.id, row.decision, row.description);
}

Ruling row_ruling(const knowledge::Finding& finding) {
  return Ruling{finding.decision, finding.id,
                std::string(finding.id) + ": " + std::string(finding.prefix) +
                    std::string(finding.description)};
}

void raise(Ruling& ruling, Ruling by) {
  if (by.decision > ruling.decision) ruling = std::move(by);
}

// One simple command's share of its line's decision.
struct Judged {
  Ruling floor;                          // what its rows, environment and redirections say
  std::optional<std::uint8_t> score;     // classify's score of it, when classify listed it
  std::optional<Ruling> cap;             // a row that says the score overstates it
  std::vector<std::size_t> runs;         // inner lines it only runs (wrappers, find -exec)
  std::optional<Ruling> proof;           // a row that proves it only reads
  std::vector<std::size_t> proof_needs;  // inner lines that must be allowed for the proof
};

struct Line {
  std::string_view command;  // the guarded line, or `inner` of an inner line
  std::string inner;
  std::string route;
  std::size_t depth = 0;
  guarding::OperandSource operands = guarding::OperandSource::Known;
  std::vector<Place> places;
  std::uint8_t score = 0;
  ParseConfidence confidence = ParseConfidence::Full;
  std::string score_reason;
  Ruling floor;  // line-wide: the parse, the bounds, classify's findings, the flows
  bool provable = true;
  std::vector<Judged> commands;
  std::vector<std::uint8_t> other_scores;  // classify's scores of commands the walk did not find
  std::optional<std::uint8_t> flow_score;  // classify's pipe score, when a flow it found counts
  Ruling ruling;
};

// classify's sub-commands by their text, each taken once, in order: sorted by text, with
// the next one to take at the start of each run of equal texts.
class SubCommandIndex {
 public:
  explicit SubCommandIndex(const std::vector<CommandAnalysis>& analyses)
      : by_text_(analyses.size()) {
    for (std::size_t i = 0; i < analyses.size(); ++i) by_text_[i] = {analyses[i].command, i};
    std::stable_sort(by_text_.begin(), by_text_.end(),
                     [](const Entry& a, const Entry& b) { return a.text < b.text; });
    for (std::size_t i = 0; i < by_text_.size(); ++i) by_text_[i].next = i;
  }

  std::optional<std::size_t> take(std::string_view text) {
    const auto run = std::lower_bound(
        by_text_.begin(), by_text_.end(), text,
        [](const Entry& entry, std::string_view wanted) { return entry.text < wanted; });
    if (run == by_text_.end() || run->text != text) return std::nullopt;
    const std::size_t at = run->next;
    if (at == by_text_.size() || by_text_[at].text != text) return std::nullopt;
    run->next = at + 1;
    by_text_[at].taken = true;
    return by_text_[at].index;
  }

  // The sub-commands not taken, in order.
  std::vector<std::size_t> left() const {
    std::vector<std::size_t> indices;
    for (const Entry& entry : by_text_) {
      if (!entry.taken) indices.push_back(entry.index);
    }
    std::sort(indices.begin(), indices.end());
    return indices;
  }

 private:
  struct Entry {
    std::string_view text;
    std::size_t index = 0;
    std::size_t next = 0;  // at the start of a run of equal texts: the next to take
    bool taken = false;
  };
  std::vector<Entry> by_text_;
};

// The rows of a command in every place its relative paths may be read: the strictest
// floor of any, a cap and a proof only where every place has one.
Findings match_in_places(const FoundCommand& found, const LineCommands& line,
                         std::span<const Place> places) {
  const SimpleCommand& command = found.command;
  const SimpleCommand* fed_by = found.fed_by ? &line.commands[*found.fed_by].command : nullptr;
  Findings all = knowledge::match_command(command, places.front(), fed_by);
  for (std::size_t i = 1; i < places.size(); ++i) {
    Findings here = knowledge::match_command(command, places[i], fed_by);
    if (here.floor && (!all.floor || here.floor->decision > all.floor->decision)) {
      all.floor = here.floor;
    }
    if (!here.cap) all.cap.reset();
    if (all.cap && here.cap->decision > all.cap->decision) all.cap = here.cap;
    if (here.proof == nullptr) all.proof = nullptr;
  }
  return all;
}

bool is_wrapper(const SimpleCommand& command) {
  if (command.words.empty() || !command.words[0].is_literal()) return false;
  const auto args = command.args();
  return find_wrapper(base_name(command.name()), args.empty() ? "" : args[0].value) != nullptr;
}

bool redirects_are_harmless_in(const SimpleCommand& command, std::span<const Place> places) {
  return std::all_of(places.begin(), places.end(), [&](const Place& place) {
    return knowledge::redirects_are_harmless(command, place);
  });
}

// Operands read at run time from standard input (xargs) may be any file: only a proof
// that reads no files holds.
bool proof_fits_operands(const knowledge::Row& proof, const Line& line) {
  if (line.operands != guarding::OperandSource::Input) return true;
  return proof.operands == knowledge::Operands::Data || proof.operands == knowledge::Operands::None;
}

class Judge {
 public:
  Judge(const ClassifyContext* context, const GuardPolicy& policy, const GuardRules& rules)
      : context_(context), policy_(policy), rules_(rules) {}

  GuardVerdict run(std::string_view command) {
    Line top;
    top.command = command;
    top.places.push_back(Place::of(context_));
    lines_.push_back(std::move(top));
    for (std::size_t i = 0; i < lines_.size(); ++i) read_line(i);
    for (std::size_t i = lines_.size(); i-- > 0;) decide(lines_[i]);
    return verdict();
  }

 private:
  ShellKind shell() const { return context_ != nullptr ? context_->shell : ShellKind::Bash; }

  const RuleConfig* classify_rules() const {
    return rules_.classify_rules ? &*rules_.classify_rules : nullptr;
  }

  void read_line(std::size_t index) {
    const std::string_view command = lines_[index].command;
    ParsedLine parsed = parse_keeping_tree(command);
    AnalysisResult analysis =
        classify_parsed(command, std::move(parsed.parsed), context_, classify_rules());
    {
      Line& line = lines_[index];
      line.score = analysis.score;
      line.confidence = analysis.parse_confidence;
      line.score_reason = analysis.reason;
      if (line.confidence == ParseConfidence::Fallback) {
        raise(line.floor, {GuardDecision::Ask, "guard.unparsed", "the line could not be parsed"});
      } else if (line.confidence == ParseConfidence::Partial) {
        raise(line.floor,
              {GuardDecision::None, "guard.partial-parse", "the line was parsed only in part"});
      }
    }
    LineCommands found;
    if (parsed.tree) found = shell::walk_commands(ts_tree_root_node(parsed.tree.get()), command);
    if (hides_code(command, analysis, found)) {
      raise(lines_[index].floor, {GuardDecision::None, "guard.hidden-code",
                                  "classify found code hidden in the line: " + analysis.reason});
    }
    read_functions(index, found);
    read_commands(index, found, analysis);
    if (index == 0) analysis_ = std::move(analysis);
  }

  // The text of a heredoc with a quoted delimiter is data, never run by the shell: a file's
  // contents written with `cat > f.py <<'EOF'` hide no code of the line's.
  bool hides_code(std::string_view command, const AnalysisResult& analysis,
                  const LineCommands& found) const {
    if (!hides_what_it_runs(command, analysis, shell())) return false;
    const std::string text = without_literal_heredocs(command, found);
    if (text == command) return true;
    const AnalysisResult rest = classify_parsed(text, parse(text), context_, classify_rules());
    return hides_what_it_runs(text, rest, shell());
  }

  // A function the line defines can shadow any command a proof trusts; one whose body
  // runs itself through a pipe is a fork bomb.
  void read_functions(std::size_t index, const LineCommands& found) {
    for (const shell::FunctionDefinition& function : found.functions) {
      std::vector<SimpleCommand> body;
      for (std::size_t k = function.first; k < function.end && k < found.commands.size(); ++k) {
        body.push_back(found.commands[k].command);
      }
      if (knowledge::is_fork_bomb(function.name, body)) {
        raise(lines_[index].floor, row_ruling(knowledge::kForkBomb));
      }
      raise(lines_[index].floor, {GuardDecision::None, "guard.defines-function",
                                  "defines the shell function " + function.name});
    }
  }

  void read_commands(std::size_t index, const LineCommands& found, const AnalysisResult& analysis) {
    SubCommandIndex scored(analysis.sub_commands);
    LineState state(lines_[index].places);
    lines_[index].commands.reserve(found.commands.size());
    for (std::size_t k = 0; k < found.commands.size(); ++k) {
      Judged judged = judge_command(index, found, k, state);
      if (const auto s = scored.take(found.commands[k].text)) {
        judged.score = analysis.sub_commands[*s].score;
      }
      lines_[index].commands.push_back(std::move(judged));
      const auto& fed_by = found.commands[k].fed_by;
      state.after(found.commands[k].command, fed_by ? &found.commands[*fed_by].command : nullptr);
    }
    for (const shell::Substitution& substitution : found.substitutions) {
      add_inner(index, {substitution.body, std::string(substitution.label), false, {}},
                lines_[index].places);
    }
    Line& line = lines_[index];
    for (std::size_t s : scored.left()) {
      if (!score_the_commands_within(line, found, analysis.sub_commands[s])) {
        line.other_scores.push_back(analysis.sub_commands[s].score);
      }
    }
    guarding::Flows flows = guarding::judge_flows(found, analysis, line.places.back());
    if (flows.ruling) raise(line.floor, std::move(*flows.ruling));
    line.flow_score = flows.score;
  }

  // classify scores a subshell or a group (`(rm -rf build)`, `{ ls; pwd; }`) as one segment:
  // its score is that of the walked commands within it, for their own rows to judge.
  static bool score_the_commands_within(Line& line, const LineCommands& found,
                                        const CommandAnalysis& segment) {
    bool within = false;
    for (std::size_t k = 0; k < found.commands.size() && k < line.commands.size(); ++k) {
      if (found.commands[k].text.empty() ||
          segment.command.find(found.commands[k].text) == std::string::npos) {
        continue;
      }
      std::optional<std::uint8_t>& score = line.commands[k].score;
      score = std::max<std::uint8_t>(score.value_or(0), segment.score);
      within = true;
    }
    return within;
  }

  Judged judge_command(std::size_t index, const LineCommands& found, std::size_t k,
                       const LineState& state) {
    const SimpleCommand& command = found.commands[k].command;
    Judged judged;
    const std::span<const Place> places = state.places();
    if (names_by_substitution(command)) {
      raise(judged.floor, runs_download(command.words[0].raw)
                              ? row_ruling(knowledge::kDownloadRun)
                              : Ruling{GuardDecision::Ask, "guard.command-from-output",
                                       "runs a command named by another command's output"});
    }
    if (auto block = guarding::match_block_rule(command, rules_)) raise(judged.floor, *block);
    const Findings findings = match_in_places(found.commands[k], found, places);
    if (findings.floor) raise(judged.floor, row_ruling(*findings.floor));
    if (findings.cap) judged.cap = row_ruling(*findings.cap);
    if (findings.proof != nullptr && proof_fits_operands(*findings.proof, lines_[index])) {
      judged.proof = row_ruling(*findings.proof);
      judged.proof->decision = GuardDecision::Allow;
    }
    if (!judged.proof) {
      if (auto allow = guarding::match_allow_rule(command, rules_)) judged.proof = *allow;
    }
    read_environment(index, command, state, judged);
    for (const knowledge::Code& code : findings.code) add_code(index, code, places, judged);
    read_written_runs(index, command, state, places, judged);
    const std::vector<InnerLine> inner = guarding::inner_lines(found, k);
    // A command that only runs others is proven by them when it picks none of their
    // operands (find -exec {} picks files: find's own row decides) and writes nothing.
    bool only_runs = !inner.empty() && redirects_are_harmless_in(command, places);
    for (const InnerLine& line : inner) {
      const std::optional<std::size_t> child = add_inner(index, line, places);
      if (child && line.neutral) {
        judged.runs.push_back(*child);
      } else {
        only_runs = false;
      }
      only_runs = only_runs && line.operands != guarding::OperandSource::Found;
    }
    // A wrapper (timeout, nice, xargs, bash -c) is as harmless as what it runs, when it
    // writes nothing itself and picks none of their files; a program with proof rows of its
    // own (find) is held to those.
    if (!judged.proof && only_runs && is_wrapper(command) &&
        redirects_are_harmless_in(command, places)) {
      judged.proof = Ruling{GuardDecision::Allow, "guard.runs-proven",
                            std::string(command.name()) + " runs only commands proven harmless"};
      judged.proof_needs = judged.runs;
    }
    if (lines_[index].operands != guarding::OperandSource::Known) {
      judged.cap.reset();  // a cap cannot vouch for operands that come at run time
    }
    return judged;
  }

  // A file the line wrote and now runs is judged by what it holds (`echo 'rm -rf ~' > x.sh;
  // bash x.sh`); a package script it set, when a package manager runs it. What the line
  // cannot know of such a file keeps the command from being proven.
  void read_written_runs(std::size_t index, const SimpleCommand& command, const LineState& state,
                         std::span<const Place> places, Judged& judged) {
    std::vector<InnerLine> inner;
    if (const auto run = guarding::script_run(command)) {
      const auto path = shell::resolve_word(run->file, places.front());
      const guarding::WrittenFile* file = path ? state.written_file(*path) : nullptr;
      if (file != nullptr && file->downloaded) {
        Ruling remote = row_ruling(knowledge::kDownloadRun);
        remote.reason += " (" + run->file.value + ", downloaded earlier in the line)";
        raise(judged.floor, std::move(remote));
      } else if (file != nullptr && file->content) {
        guarding::add_script_content(*run, *file->content,
                                     "runs " + run->file.value + " written earlier", inner);
      } else if (file != nullptr) {
        raise(judged.floor, {GuardDecision::None, "guard.runs-written-file",
                             "runs " + run->file.value +
                                 ", written earlier in the line with what the line cannot see"});
      }
    }
    if (const auto script = guarding::package_script_run(command)) {
      for (std::string_view prefix : {"pre", "", "post"}) {
        const std::string name = std::string(prefix) + std::string(*script);
        if (const auto body = state.package_script(name)) {
          inner.push_back({std::string(*body), "script " + name + " set earlier", false, {}});
        }
      }
      if (state.package_json_written()) {
        raise(judged.floor, {GuardDecision::None, "guard.runs-written-file",
                             "runs a package script after the line wrote package.json"});
      }
    }
    for (InnerLine& line : inner) add_inner(index, std::move(line), places);
  }

  // Variables set for the command (prefix assignments) or earlier in the line (exported,
  // or assigned where they may already be exported): a command line a program runs from
  // one is judged as an inner line; code the guard cannot read is asked about; anything
  // else unknown keeps the command from being proven.
  void read_environment(std::size_t index, const SimpleCommand& command, const LineState& state,
                        Judged& judged) {
    const auto visit = [&](const shell::Assignment& a) {
      const knowledge::VariableRow* row = knowledge::find_variable(a.name);
      if (row == nullptr) {
        raise(judged.floor, {GuardDecision::None, "env.unknown",
                             "sets " + a.name + ", which may change what runs"});
        return;
      }
      switch (row->effect) {
        case knowledge::VariableEffect::Harmless:
          return;
        case knowledge::VariableEffect::ChangesWhatRuns:
          raise(judged.floor, row_ruling(row->id, GuardDecision::None, row->description));
          return;
        case knowledge::VariableEffect::Unreadable:
          raise(judged.floor, row_ruling(row->id, GuardDecision::Ask, row->description));
          return;
        case knowledge::VariableEffect::CommandLine:
          if (!a.value.is_literal()) {
            raise(judged.floor, row_ruling(row->id, GuardDecision::Ask, row->description));
            return;
          }
          if (auto child = add_inner(
                  index,
                  {std::string(knowledge::command_line_of(*row, a.value.value)), a.name, true, {}},
                  lines_[index].places)) {
            judged.proof_needs.push_back(*child);
          }
          return;
      }
    };
    for (const shell::Assignment& a : state.variables()) {
      if (a.name == "*") {
        raise(judged.floor,
              {GuardDecision::None, "env.unknown",
               "runs after the line sourced or evaluated code that may set anything"});
      } else {
        visit(a);
      }
    }
    if (!command.words.empty()) {
      for (const shell::Assignment& a : command.assignments) visit(a);
    }
  }

  void add_code(std::size_t index, const knowledge::Code& code, std::span<const Place> places,
                Judged& judged) {
    if (code.form == knowledge::CodeForm::Unreadable) {
      const std::string_view rule = code.rule.empty() ? "guard.unreadable-code" : code.rule;
      raise(judged.floor, {GuardDecision::Ask, rule,
                           "via " + std::string(code.route) +
                               ": runs code the guard cannot read (" + code.text + ")"});
      return;
    }
    if (auto child = add_inner(index, {code.text, std::string(code.route), false, {}}, places)) {
      judged.proof_needs.push_back(*child);
    }
  }

  // Queues an inner line within the bounds; past them the outer line is asked about.
  std::optional<std::size_t> add_inner(std::size_t parent, InnerLine inner,
                                       std::span<const Place> places) {
    Line& outer = lines_[parent];
    const std::string route = outer.route.empty() ? inner.route : outer.route + " > " + inner.route;
    if (!inner.unreadable.empty()) {
      Ruling unreadable{GuardDecision::Ask, "guard.unreadable-code",
                        "via " + route + ": " + inner.unreadable};
      if (inner.decided_by != nullptr) {
        unreadable = row_ruling(*inner.decided_by);
        unreadable.reason = "via " + route + ": " + unreadable.reason;
      }
      raise(outer.floor, std::move(unreadable));
      return std::nullopt;
    }
    std::string_view bound;
    if (outer.depth + 1 > kMaxDepth) bound = "nested deeper than the guard follows";
    if (lines_.size() > kMaxInnerLines) bound = "more inner command lines than the guard follows";
    if (inner_bytes_ + inner.command.size() > kMaxInnerBytes) {
      bound = "inner command lines longer than the guard reads";
    }
    if (!bound.empty()) {
      raise(outer.floor,
            {GuardDecision::Ask, "guard.bound", "via " + route + ": " + std::string(bound)});
      return std::nullopt;
    }
    inner_bytes_ += inner.command.size();
    Line line;
    line.inner = std::move(inner.command);
    line.route = route;
    line.depth = outer.depth + 1;
    line.operands = inner.operands;
    line.places.assign(places.begin(), places.end());
    lines_.push_back(std::move(line));
    lines_.back().command = lines_.back().inner;  // where it lives now
    return lines_.size() - 1;
  }

  bool allowed(const std::vector<std::size_t>& indices) const {
    return std::all_of(indices.begin(), indices.end(), [this](std::size_t i) {
      return lines_[i].ruling.decision == GuardDecision::Allow;
    });
  }

  // What the score says of a command: never allow on its own; replaced by a cap row (the
  // row says the score misjudges it), not counted when the command only runs inner lines
  // that are all allowed.
  Ruling score_ruling(const Line& line, const Judged& judged) const {
    const std::uint8_t score = with_parse_penalty(*judged.score, line.confidence);
    const GuardDecision by_score = decision_for_score(score, policy_);
    if (!judged.runs.empty() && allowed(judged.runs) && by_score > GuardDecision::None) {
      return {
          GuardDecision::None, "guard.runs-proven",
          "runs only commands proven harmless (score " + std::to_string(score) + " not counted)"};
    }
    if (judged.cap) {
      Ruling cap = *judged.cap;
      if (cap.decision < by_score) {
        cap.reason += " (score " + std::to_string(score) + " not counted)";
      }
      return cap;
    }
    if (line.operands != guarding::OperandSource::Known && by_score == GuardDecision::Deny) {
      // The score judged a command whose operands are filled in at run time (xargs, find
      // -exec): the rows (find's own among them) may still deny it, the score alone only
      // asks.
      return {
          GuardDecision::Ask, {}, line.score_reason + " (its targets are known only when it runs)"};
    }
    if (by_score == GuardDecision::None) {
      return {by_score, {}, "nothing proves it harmless: " + line.score_reason};
    }
    return {by_score, {}, line.score_reason};
  }

  Ruling command_ruling(const Line& line, const Judged& judged) const {
    // A proof allows whatever the score says; an allow threshold of 0 asks for no allow.
    const bool proven = judged.proof && judged.floor.decision == GuardDecision::Allow &&
                        allowed(judged.proof_needs) && policy_.allow_below > 0;
    if (proven) return *judged.proof;
    Ruling ruling = judged.score ? score_ruling(line, judged)
                    : judged.cap ? *judged.cap
                                 : Ruling{GuardDecision::None, {}, "nothing proves it harmless"};
    if (judged.floor.decision >= ruling.decision && judged.floor.decision > GuardDecision::Allow) {
      ruling = judged.floor;
    }
    return ruling;
  }

  // Inner lines come after the line that found them, so they are decided first.
  void decide(Line& line) {
    Ruling ruling = line.floor;
    bool all_allowed = line.floor.decision == GuardDecision::Allow && !line.commands.empty();
    std::optional<Ruling> first_proof;
    for (const Judged& judged : line.commands) {
      Ruling r = command_ruling(line, judged);
      if (r.decision == GuardDecision::Allow) {
        if (!first_proof) first_proof = std::move(r);
        continue;
      }
      all_allowed = false;
      raise(ruling, std::move(r));
    }
    const auto raise_by_score = [&](GuardDecision decision) {
      if (decision > ruling.decision) ruling = {decision, {}, line.score_reason};
    };
    // classify's segments that are not one of the walked commands (a group, a compound
    // statement) hold the same commands: their score counts, but does not veto a proof.
    for (std::uint8_t score : line.other_scores) {
      raise_by_score(decision_for_score(with_parse_penalty(score, line.confidence), policy_));
    }
    if (line.flow_score) {
      raise_by_score(
          decision_for_score(with_parse_penalty(*line.flow_score, line.confidence), policy_));
    }
    if (line.commands.empty() && line.other_scores.empty()) {
      raise_by_score(decision_for_score(line.score, policy_));
    }
    if (all_allowed && first_proof) {
      line.ruling = std::move(*first_proof);
      return;
    }
    if (ruling.decision == GuardDecision::Allow) ruling.decision = GuardDecision::None;
    line.ruling = std::move(ruling);
  }

  GuardVerdict verdict() {
    GuardVerdict verdict;
    std::size_t deciding = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      verdict.score = std::max(verdict.score, lines_[i].score);
      // The strictest line; of equals the one with the higher score, then the innermost.
      const Line& best = lines_[deciding];
      if (lines_[i].ruling.decision > best.ruling.decision ||
          (lines_[i].ruling.decision == best.ruling.decision && lines_[i].score >= best.score)) {
        deciding = i;
      }
    }
    const Line& line = lines_[deciding];
    verdict.decision = line.ruling.decision;
    verdict.rule = std::string(line.ruling.rule);
    verdict.reason = one_line(line.route.empty() || line.ruling.reason.starts_with("via ")
                                  ? line.ruling.reason
                                  : "via " + line.route + ": " + line.ruling.reason);
    verdict.analysis = std::move(analysis_);
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      Line& inner = lines_[i];
      verdict.inner.push_back({std::move(inner.inner), inner.route, inner.score, inner.confidence,
                               inner.ruling.decision, std::string(inner.ruling.rule)});
    }
    return verdict;
  }

  static std::string one_line(std::string reason) {
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (reason.size() > kMaxReasonBytes) {
      std::size_t cut = kMaxReasonBytes;
      while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
      reason.resize(cut);
      reason += "...";
    }
    return reason;
  }

  const ClassifyContext* context_;
  const GuardPolicy& policy_;
  const GuardRules& rules_;
  std::deque<Line> lines_;  // a deque: a line's command stays where it is as lines are added
  std::size_t inner_bytes_ = 0;
  AnalysisResult analysis_;
};

GuardVerdict judge(std::string_view command, const ClassifyContext* context,
                   const GuardPolicy& policy, const GuardRules& rules) {
  try {
    return Judge(context, policy, rules).run(command);
  } catch (...) {
    GuardVerdict verdict;
    verdict.decision = GuardDecision::Ask;
    verdict.rule = "guard.failed";
    verdict.reason = "the guard failed on this line";
    return verdict;
  }
}

}  // namespace

GuardVerdict guard(std::string_view command, const ClassifyContext* context,
                   const GuardPolicy& policy) {
  const GuardRules rules = guarding::discover_guard_rules(context);
  return judge(command, context, policy, rules);
}

std::vector<GuardVerdict> guard_batch(std::span<const std::string_view> commands,
                                      const ClassifyContext* context, const GuardPolicy& policy) {
  const GuardRules rules = guarding::discover_guard_rules(context);
  std::vector<GuardVerdict> verdicts;
  verdicts.reserve(commands.size());
  for (std::string_view command : commands) {
    verdicts.push_back(judge(command, context, policy, rules));
  }
  return verdicts;
}

void write_json(const GuardVerdict& verdict, std::string& out) {
  json::Writer w(out);
  w.raw(R"({"decision":)");
  w.name_of(verdict.decision);
  w.raw(R"(,"score":)");
  w.number(verdict.score);
  w.raw(R"(,"reason":)");
  w.string(verdict.reason);
  w.raw(R"(,"rule":)");
  w.string(verdict.rule);
  w.raw(R"(,"parse_confidence":)");
  w.name_of(verdict.analysis.parse_confidence);
  w.raw(R"(,"inner":)");
  w.list(verdict.inner, [&w](const JudgedLine& line) {
    w.raw(R"({"command":)");
    w.string(line.command);
    w.raw(R"(,"route":)");
    w.string(line.route);
    w.raw(R"(,"score":)");
    w.number(line.score);
    w.raw(R"(,"parse_confidence":)");
    w.name_of(line.parse_confidence);
    w.raw(R"(,"decision":)");
    w.name_of(line.decision);
    w.raw(R"(,"rule":)");
    w.string(line.rule);
    w.raw('}');
  });
  w.raw('}');
}

}  // namespace corvane
