// The guard's decision for a command line: the strictest verdict over the line and the
// command lines found inside it, each classified and looked up in the guard's tables.
#include "corvane/guard.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "classify_parsed.h"
#include "corvane/corvane.h"
#include "detectors/injection.h"
#include "detectors/zsh.h"
#include "guard/command_walk.h"
#include "guard/inner_lines.h"
#include "guard/tables.h"
#include "json_writer.h"
#include "parse_tree.h"
#include "rules/arguments.h"
#include "rules/paths.h"
#include "text.h"

namespace corvane {
namespace {

using guarding::FoundCommand;
using guarding::GuardRules;
using guarding::InnerLine;
using guarding::LineCommands;
using guarding::RowMatch;

// Bounds on the work one command line can cause; past any of them the line is asked about.
constexpr std::size_t kMaxDepth = 16;
constexpr std::size_t kMaxInnerLines = 64;
constexpr std::size_t kMaxInnerBytes = 64 * 1024;
constexpr std::size_t kMaxReasonBytes = 240;

// Findings that say the line hides what it runs: a read-only row cannot vouch for it.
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

// Whether classify found something that keeps a read-only row from vouching for the line.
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

// `$(curl ...)` as a command: what runs is another command's output.
bool names_by_substitution(const guarding::SimpleCommand& command) {
  if (command.words.empty() || !command.words[0].has_expansion) return false;
  const std::string_view raw = command.words[0].raw;
  return contains(raw, "$(") || contains(raw, "`") || contains(raw, "<(");
}

bool writes_a_file(const guarding::Redirect& redirect) {
  using guarding::RedirectOp;
  if (redirect.op != RedirectOp::Write && redirect.op != RedirectOp::Append &&
      redirect.op != RedirectOp::ReadWrite) {
    return false;
  }
  const std::string_view target = redirect.target.value;
  return target != "/dev/null" && target != "/dev/stdout" && target != "/dev/stderr" &&
         !target.starts_with("/dev/fd/");
}

// A file or folder of the home folder whose name starts with a dot: shell start-up files,
// ~/.ssh, ~/.config and the like decide what runs next time.
bool is_home_dotfile(std::string_view path) {
  for (std::string_view home : {"~/", "$HOME/", "${HOME}/", "/root/"}) {
    if (path.starts_with(home)) return path.substr(home.size()).starts_with('.');
  }
  if (!path.starts_with("/home/")) return false;
  const std::size_t user_end = path.find('/', 6);
  return user_end != std::string_view::npos && path.substr(user_end + 1).starts_with('.');
}

// How far a file written by a redirection lets the guard go: the score does not see
// where a redirection writes, so only files inside the project (or scratch space) may be
// written by a line the guard allows, and a sensitive file is asked about.
std::optional<std::pair<GuardDecision, std::string>> written_file_floor(
    const guarding::Redirect& redirect, const ClassifyContext* context) {
  using guarding::Target;
  const std::string_view path = redirect.target.value;
  const Target target = guarding::classify_target(redirect.target, context);
  const bool sensitive = match_sensitivity(path).has_value() || is_home_dotfile(path) ||
                         target == Target::System || target == Target::Root ||
                         target == Target::VersionControl;
  if (sensitive) {
    return std::pair{GuardDecision::Ask, "writes " + std::string(path) + ": a sensitive file"};
  }
  if (target == Target::Inside || target == Target::Scratch || target == Target::Relative) {
    return std::nullopt;
  }
  return std::pair{GuardDecision::None,
                   "writes " + std::string(path) + ": a file outside the project"};
}

GuardDecision decision_for_score(std::uint8_t score, const GuardPolicy& policy) {
  if (score >= policy.deny_at) return GuardDecision::Deny;
  if (score >= policy.ask_at) return GuardDecision::Ask;
  if (score < policy.allow_below) return GuardDecision::Allow;
  return GuardDecision::None;
}

std::string row_reason(const RowMatch& row) {
  return std::string(row.table) + ": " + std::string(row.description);
}

// A sub-command's or a pipeline's share of the score. A false-alarm row can disprove
// it: outright, or only when the inner lines it names are all allowed.
struct ScorePart {
  std::uint8_t score = 0;
  std::string disproved_by;
  std::vector<std::size_t> unless_not_allowed;
};

struct Line {
  std::string command;
  std::string route;
  std::size_t depth = 0;
  bool operands_unknown = false;  // no row may vouch for the targets: they come at run time
  std::uint8_t score = 0;
  ParseConfidence confidence = ParseConfidence::Full;
  std::string score_reason;
  std::vector<ScorePart> parts;
  // The strictest decision of the rows, the parse and the bounds, and why.
  GuardDecision floor = GuardDecision::Allow;
  std::string floor_reason;
  // Every command only reads; `allow_needs` lists inner lines that must be allowed too.
  bool read_only = false;
  std::string read_only_reason;
  std::vector<std::size_t> allow_needs;
  GuardDecision decision = GuardDecision::None;
  std::string reason;
};

Line new_line(std::string command, std::string route, std::size_t depth) {
  Line line;
  line.command = std::move(command);
  line.route = std::move(route);
  line.depth = depth;
  return line;
}

// classify's sub-commands by their text, each taken once, in order.
class SubCommandIndex {
 public:
  explicit SubCommandIndex(const std::vector<CommandAnalysis>& analyses)
      : taken_(analyses.size(), false) {
    for (std::size_t i = 0; i < analyses.size(); ++i) by_text_[analyses[i].command].push_back(i);
  }

  std::optional<std::size_t> take(std::string_view text) {
    const auto found = by_text_.find(text);
    if (found == by_text_.end() || found->second.empty()) return std::nullopt;
    const std::size_t index = found->second.front();
    found->second.pop_front();
    taken_[index] = true;
    return index;
  }

  std::vector<std::size_t> left() const {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < taken_.size(); ++i) {
      if (!taken_[i]) indices.push_back(i);
    }
    return indices;
  }

 private:
  std::unordered_map<std::string_view, std::deque<std::size_t>> by_text_;
  std::vector<bool> taken_;
};

void raise(Line& line, GuardDecision decision, std::string reason) {
  if (decision <= line.floor) return;
  line.floor = decision;
  line.floor_reason = std::move(reason);
}

class Judge {
 public:
  Judge(const ClassifyContext* context, const GuardPolicy& policy, const GuardRules& rules)
      : context_(context), policy_(policy), rules_(rules) {}

  GuardVerdict run(std::string_view command) {
    lines_.reserve(kMaxInnerLines + 1);
    lines_.push_back(new_line(std::string(command), {}, 0));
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
    const std::string command = lines_[index].command;
    ParsedLine parsed = parse_keeping_tree(command);
    AnalysisResult analysis =
        classify_parsed(command, std::move(parsed.parsed), context_, classify_rules());
    Line& line = lines_[index];
    line.score = analysis.score;
    line.confidence = analysis.parse_confidence;
    line.score_reason = analysis.reason;
    if (line.confidence == ParseConfidence::Fallback) {
      raise(line, GuardDecision::Ask, "the line could not be parsed");
    }
    LineCommands found;
    if (parsed.tree) found = guarding::walk_commands(ts_tree_root_node(parsed.tree.get()), command);
    read_commands(index, found, analysis);
    for (const guarding::Substitution& substitution : found.substitutions) {
      add_inner(index, InnerLine{substitution.body, std::string(substitution.label), false, {}});
    }
    Line& done = lines_[index];
    done.read_only = done.read_only && done.confidence == ParseConfidence::Full &&
                     done.floor == GuardDecision::Allow &&
                     !hides_what_it_runs(command, analysis, shell());
    if (index == 0) analysis_ = std::move(analysis);
  }

  // A function the line defines can shadow any command the tables trust; one whose body
  // runs itself through a pipe is a fork bomb.
  void apply_function_rows(Line& line, const LineCommands& found) {
    for (const guarding::FunctionDefinition& function : found.functions) {
      std::vector<guarding::SimpleCommand> body;
      for (std::size_t k = function.first; k < function.end && k < found.commands.size(); ++k) {
        body.push_back(found.commands[k].command);
      }
      if (auto row = guarding::match_fork_bomb(function.name, body)) {
        raise(line, row->decision, row_reason(*row));
      }
      raise(line, GuardDecision::None, "defines the shell function " + function.name);
    }
  }

  void read_commands(std::size_t index, const LineCommands& found, const AnalysisResult& analysis) {
    apply_function_rows(lines_[index], found);
    SubCommandIndex scored(analysis.sub_commands);
    bool all_read_only = true;
    std::string first_reader;
    std::vector<std::vector<std::size_t>> neutral_inner(found.commands.size());
    for (std::size_t k = 0; k < found.commands.size(); ++k) {
      const guarding::SimpleCommand& command = found.commands[k].command;
      apply_rows(lines_[index], command);
      const std::vector<InnerLine> inner = guarding::inner_lines(found, k);
      bool inner_all_neutral = !inner.empty();
      for (const InnerLine& line : inner) {
        const std::optional<std::size_t> child = add_inner(index, line);
        if (child && line.neutral) {
          neutral_inner[k].push_back(*child);
        } else {
          inner_all_neutral = false;
        }
      }
      std::optional<RowMatch> reads = guarding::match_read_only(command, context_);
      if (!reads) reads = guarding::match_allow_rule(command, rules_);
      if (first_reader.empty()) {
        if (reads) first_reader = row_reason(*reads);
        if (!reads && inner_all_neutral) {
          first_reader = "read-only: " + std::string(command.name()) + " runs read-only commands";
        }
      }
      if (!reads && inner_all_neutral) {
        append(lines_[index].allow_needs, neutral_inner[k]);
      } else if (!reads) {
        all_read_only = false;
      }
      add_command_part(index, found.commands[k], neutral_inner[k], !reads, analysis, scored);
    }
    for (std::size_t s : scored.left()) {
      lines_[index].parts.push_back({analysis.sub_commands[s].score, {}, {}});
    }
    add_pipeline_part(index, found, neutral_inner, analysis);
    Line& line = lines_[index];
    line.read_only = all_read_only && !found.commands.empty();
    line.read_only_reason = first_reader.empty() ? "read-only" : first_reader;
  }

  static void append(std::vector<std::size_t>& to, const std::vector<std::size_t>& from) {
    to.insert(to.end(), from.begin(), from.end());
  }

  void apply_rows(Line& line, const guarding::SimpleCommand& command) {
    for (const guarding::Redirect& redirect : command.redirects) {
      if (!writes_a_file(redirect)) continue;
      if (auto floor = written_file_floor(redirect, context_)) {
        raise(line, floor->first, std::move(floor->second));
      }
    }
    if (names_by_substitution(command)) {
      raise(line, GuardDecision::Ask, "runs a command named by another command's output");
    }
    if (auto row = guarding::match_destructive(command, context_)) {
      raise(line, row->decision, row_reason(*row));
    }
    if (auto row = guarding::match_block_rule(command, rules_)) {
      raise(line, row->decision, row_reason(*row));
    }
  }

  // The command's score counts unless a cleanup row disproves it, or it runs (xargs,
  // find -exec) inner lines that all turn out to be allowed.
  void add_command_part(std::size_t index, const FoundCommand& found,
                        const std::vector<std::size_t>& neutral_inner, bool runs_inner,
                        const AnalysisResult& analysis, SubCommandIndex& scored) {
    const std::optional<std::size_t> s = scored.take(found.text);
    if (!s) return;
    ScorePart part{analysis.sub_commands[*s].score, {}, {}};
    const bool targets_known = !lines_[index].operands_unknown;
    if (auto row =
            targets_known ? guarding::match_cleanup(found.command, context_) : std::nullopt) {
      part.disproved_by = row_reason(*row);
    } else if (runs_inner && !neutral_inner.empty()) {
      part.disproved_by = "runs only read-only commands";
      part.unless_not_allowed = neutral_inner;
    }
    lines_[index].parts.push_back(std::move(part));
  }

  // A pipeline's own score counts unless every command it feeds only filters its input
  // or runs read-only inner lines.
  void add_pipeline_part(std::size_t index, const LineCommands& found,
                         const std::vector<std::vector<std::size_t>>& neutral_inner,
                         const AnalysisResult& analysis) {
    if (!analysis.pipeline_flow) return;
    ScorePart part{analysis.pipeline_flow->composite_score, {}, {}};
    bool disproved = false;
    for (std::size_t k = 0; k < found.commands.size(); ++k) {
      const guarding::SimpleCommand& command = found.commands[k].command;
      if (!command.piped_in) continue;
      if (auto row = guarding::match_filter(command)) {
        if (part.disproved_by.empty()) part.disproved_by = row_reason(*row);
        disproved = true;
      } else if (!neutral_inner[k].empty()) {
        if (part.disproved_by.empty()) part.disproved_by = "pipe into read-only commands";
        append(part.unless_not_allowed, neutral_inner[k]);
        disproved = true;
      } else {
        part.disproved_by.clear();
        part.unless_not_allowed.clear();
        disproved = false;
        break;
      }
    }
    if (!disproved) part.disproved_by.clear();
    lines_[index].parts.push_back(std::move(part));
  }

  // Queues an inner line within the bounds; past them the outer line is asked about.
  std::optional<std::size_t> add_inner(std::size_t parent, InnerLine inner) {
    Line& outer = lines_[parent];
    const std::string route = outer.route.empty() ? inner.route : outer.route + " > " + inner.route;
    if (!inner.unreadable.empty()) {
      raise(outer, GuardDecision::Ask, "via " + route + ": " + inner.unreadable);
      return std::nullopt;
    }
    std::string_view bound;
    if (outer.depth + 1 > kMaxDepth) bound = "nested deeper than the guard follows";
    if (lines_.size() > kMaxInnerLines) bound = "more inner command lines than the guard follows";
    if (inner_bytes_ + inner.command.size() > kMaxInnerBytes) {
      bound = "inner command lines longer than the guard reads";
    }
    if (!bound.empty()) {
      raise(outer, GuardDecision::Ask, "via " + route + ": " + std::string(bound));
      return std::nullopt;
    }
    inner_bytes_ += inner.command.size();
    const std::size_t depth = outer.depth + 1;
    lines_.push_back(new_line(std::move(inner.command), route, depth));
    lines_.back().operands_unknown = inner.operands_unknown;
    return lines_.size() - 1;
  }

  bool allowed(const std::vector<std::size_t>& indices) const {
    return std::all_of(indices.begin(), indices.end(), [this](std::size_t i) {
      return lines_[i].decision == GuardDecision::Allow;
    });
  }

  // Inner lines come after the line that found them, so they are decided first.
  void decide(Line& line) {
    int score = 0;
    std::string_view lowered_by;
    int disproved = 0;
    for (const ScorePart& part : line.parts) {
      const bool counts = part.disproved_by.empty() ||
                          (!part.unless_not_allowed.empty() && !allowed(part.unless_not_allowed));
      if (counts) {
        score = std::max<int>(score, part.score);
      } else if (part.score > disproved) {
        disproved = part.score;
        lowered_by = part.disproved_by;
      }
    }
    const bool lowered = disproved > score;
    const std::uint8_t effective =
        line.parts.empty() ? line.score : with_parse_penalty(score, line.confidence);
    GuardDecision by_score = decision_for_score(effective, policy_);
    if (lowered && by_score == GuardDecision::Allow) by_score = GuardDecision::None;
    if (line.confidence != ParseConfidence::Full && by_score == GuardDecision::Allow) {
      by_score = GuardDecision::None;
    }
    // An allow threshold of 0 asks for no allow at all, read-only work included.
    if (line.read_only && allowed(line.allow_needs) && policy_.allow_below > 0) {
      line.decision = GuardDecision::Allow;
      line.reason = line.read_only_reason;
      return;
    }
    if (line.floor > by_score) {
      line.decision = line.floor;
      line.reason = line.floor_reason;
      return;
    }
    line.decision = by_score;
    line.reason =
        lowered ? std::string(lowered_by) + " (score " + std::to_string(disproved) + " not counted)"
                : line.score_reason;
    // The score judged a command whose operands are filled in at run time (find -exec {},
    // xargs): the table rows may still deny it, the score alone only asks.
    if (line.operands_unknown && line.decision == GuardDecision::Deny) {
      line.decision = GuardDecision::Ask;
      line.reason += " (its targets are known only when it runs)";
    }
  }

  GuardVerdict verdict() {
    GuardVerdict verdict;
    std::size_t deciding = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      verdict.score = std::max(verdict.score, lines_[i].score);
      // The strictest line; of equals the one with the higher score, then the innermost.
      const Line& best = lines_[deciding];
      if (lines_[i].decision > best.decision ||
          (lines_[i].decision == best.decision && lines_[i].score >= best.score)) {
        deciding = i;
      }
    }
    const Line& line = lines_[deciding];
    verdict.decision = line.decision;
    verdict.reason = one_line(line.route.empty() || starts_with_via(line.reason)
                                  ? line.reason
                                  : "via " + line.route + ": " + line.reason);
    verdict.analysis = std::move(analysis_);
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      Line& inner = lines_[i];
      verdict.inner.push_back(
          {std::move(inner.command), inner.route, inner.score, inner.confidence, inner.decision});
    }
    return verdict;
  }

  static bool starts_with_via(std::string_view reason) { return reason.starts_with("via "); }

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
  std::vector<Line> lines_;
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
    w.raw('}');
  });
  w.raw('}');
}

}  // namespace corvane
