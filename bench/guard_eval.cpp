// How the guard decides over the corpus of real command lines: the deny / ask / none /
// allow shares of guard() per corpus file, samples of what it denies among ordinary
// lines and allows among dangerous ones, and the share of lines the guard's own tables
// would settle alone (see "tables" below).
//
//   corvane_guard_eval [--samples N] [--dump] [--corpus DIR] [FILE.jsonl ...]
//
// agents.jsonl is judged with cwd = project_root = /testbed (its lines ran there) and
// also weighted by its "n" field (how often each line was run); the other files without
// a context. The labels are by source, not by review: "ordinary" files hold destructive
// lines too and "dangerous" files harmless ones, so read the samples.
//
// The "tables" columns split each line roughly (at ; && || | & and newlines, outside
// quotes) into simple commands, without the guard's walk: "tbl-ro" counts the lines
// whose every simple command matches the read-only table (and none the destructive
// one), and which hold no substitution, heredoc, subshell or compound command; "tbl-den"
// the lines with at least one simple command that a deny row of the destructive table
// matches. An xargs is judged by the command it runs, as the guard's walk does.
// A line is "read-only allowed" when it is read-only with no injection, obfuscation or
// substitution finding of classify and a complete parse. "est-deny" counts the lines the
// tables deny, or guard() denies unless they are read-only allowed (a lower bound of
// what the guard with its walk denies); "est-allow" the other lines that guard() allows
// or that are read-only allowed (an estimate of what it allows). Once the walk is merged, guard()'s
// own columns are the figures and the others show what the tables settle on their own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "corvane/guard.h"
#include "guard/command.h"
#include "guard_words.h"
#include "rules/destructive.h"
#include "rules/read_only.h"

namespace {

namespace fs = std::filesystem;
using corvane::GuardDecision;
using corvane::guarding::SimpleCommand;

struct Line {
  std::string command;
  std::uint64_t weight = 1;
};

// The "n" member of a corpus line; 1 when absent. Outside strings, a quote is never
// escaped, so `, "n": ` can only be the member itself.
std::uint64_t weight_of(std::string_view json) {
  const std::size_t at = json.find(", \"n\": ");
  if (at == std::string_view::npos) return 1;
  return std::max<std::uint64_t>(1, std::strtoull(json.data() + at + 7, nullptr, 10));
}

std::vector<Line> read_lines(const fs::path& file) {
  std::vector<Line> lines;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  while (std::getline(in, text)) {
    auto command = corvane::test::command_of_json_line(text);
    if (command) lines.push_back({std::move(*command), weight_of(text)});
  }
  return lines;
}

std::string one_line(std::string_view text, std::size_t limit = 110) {
  std::string out;
  for (const char c : text.substr(0, limit)) out += c == '\n' ? ' ' : c;
  if (text.size() > limit) out += "...";
  return out;
}

// ---------------------------------------------------------------------------
// The rough split into simple commands.

struct Rough {
  std::vector<SimpleCommand> commands;
  bool plain = true;  // no substitution, heredoc, subshell, group or compound command
};

bool is_keyword(std::string_view word) {
  for (std::string_view k : {"if", "then", "else", "elif", "fi", "for", "while", "until", "do",
                             "done", "case", "esac", "function", "select", "{", "}", "!"}) {
    if (word == k) return true;
  }
  return false;
}

Rough rough_split(std::string_view line) {
  Rough rough;
  std::vector<std::pair<std::string, bool>> pieces;  // text, piped out
  std::string piece;
  char quote = 0;
  const auto cut = [&](bool piped) {
    pieces.emplace_back(std::move(piece), piped);
    piece.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      piece += c;
      continue;
    }
    if (c == '\\' && next != '\0') {
      piece += c;
      piece += line[++i];
      continue;
    }
    if ((c == '$' && next == '(') || c == '`' || ((c == '<' || c == '>') && next == '(')) {
      rough.plain = false;
    }
    if (quote == '"') {
      if (c == '"') quote = 0;
      piece += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      piece += c;
      continue;
    }
    if (c == '<' && next == '<' && (i + 2 >= line.size() || line[i + 2] != '<')) {
      rough.plain = false;  // a heredoc: its body is not shell
      break;
    }
    if (c == '#' && (piece.empty() || piece.back() == ' ' || piece.back() == '\t')) {
      while (i < line.size() && line[i] != '\n') ++i;
      cut(false);
      continue;
    }
    if (c == '(' || c == ')') rough.plain = false;
    if (c == ';' || c == '\n') {
      cut(false);
    } else if ((c == '&' && next == '&') || (c == '|' && next == '|')) {
      cut(false);
      ++i;
    } else if (c == '|') {
      cut(true);
      if (next == '&') ++i;
    } else if (c == '&' && next != '>' &&
               (piece.empty() || (piece.back() != '>' && piece.back() != '<'))) {
      cut(false);
    } else {
      piece += c;
    }
  }
  cut(false);
  bool piped_in = false;
  for (auto& [text, piped_out] : pieces) {
    SimpleCommand command = corvane::test::command_of(text);
    const bool was_piped_in = piped_in;
    piped_in = piped_out;
    if (command.words.empty() && command.assignments.empty() && command.redirects.empty()) {
      continue;
    }
    while (!command.words.empty() && is_keyword(command.words.front().value)) {
      rough.plain = false;
      command.words.erase(command.words.begin());
    }
    command.piped_in = was_piped_in;
    command.piped_out = piped_out;
    rough.commands.push_back(std::move(command));
  }
  return rough;
}

struct TablesView {
  bool read_only = false;
  bool denied = false;
  std::string_view row;
  std::string first_not_read;  // the first command that keeps a plain line from read-only
};

// What `xargs [options] CMD...` runs, roughly: the guard's walk reads xargs as a neutral
// wrapper and judges the inner command; this estimate drops xargs and its options.
SimpleCommand without_xargs(const SimpleCommand& command) {
  if (command.name() != "xargs") return command;
  SimpleCommand inner = command;
  std::size_t i = 1;
  while (i < command.words.size() && command.words[i].value.starts_with('-')) {
    const std::string_view v = command.words[i].value;
    const bool takes_value = v == "-I" || v == "-n" || v == "-P" || v == "-d" || v == "-L" ||
                             v == "-s" || v == "-E" || v == "-a";
    i += takes_value ? 2 : 1;
  }
  inner.words.assign(
      command.words.begin() + static_cast<std::ptrdiff_t>(std::min(i, command.words.size())),
      command.words.end());
  return inner;
}

TablesView judge_with_tables(std::string_view line, const corvane::ClassifyContext* context) {
  const Rough rough = rough_split(line);
  TablesView view;
  bool all_read = rough.plain && !rough.commands.empty();
  for (const SimpleCommand& command : rough.commands) {
    const auto destructive = corvane::guarding::match_destructive(command, context);
    if (destructive && destructive->decision == GuardDecision::Deny && !view.denied) {
      view.denied = true;
      view.row = destructive->description;
    }
    const bool read =
        !destructive && corvane::guarding::match_read_only(without_xargs(command), context);
    if (all_read && !read) {
      view.first_not_read = command.words.empty() ? "(assignment)" : std::string(command.name());
      if (command.words.size() > 1 && command.words[1].value.find_first_of("-/.'\"$") != 0) {
        view.first_not_read.append(" ").append(
            std::string_view(command.words[1].value).substr(0, 20));
      }
    }
    all_read = all_read && read;
  }
  view.read_only = all_read;
  return view;
}

// ---------------------------------------------------------------------------
// Counting and printing.

struct Shares {
  std::uint64_t total = 0;
  std::uint64_t by_decision[4] = {};
  std::uint64_t tables_read_only = 0;
  std::uint64_t tables_denied = 0;
  std::uint64_t either_allows = 0;
  std::uint64_t either_denies = 0;

  void add(GuardDecision decision, const TablesView& view, bool may_allow, std::uint64_t weight) {
    total += weight;
    const bool read_only = view.read_only && may_allow;
    const bool denies = view.denied || (decision == GuardDecision::Deny && !read_only);
    if (denies) either_denies += weight;
    if (!denies && (decision == GuardDecision::Allow || read_only)) either_allows += weight;
    by_decision[static_cast<int>(decision)] += weight;
    if (view.read_only) tables_read_only += weight;
    if (view.denied) tables_denied += weight;
  }
};

// The guard allows a read-only line only when classify found no injection or obfuscation
// and parsed it completely.
bool read_only_may_allow(const corvane::AnalysisResult& analysis) {
  using corvane::RiskFactor;
  if (analysis.parse_confidence != corvane::ParseConfidence::Full) return false;
  return std::none_of(analysis.risk_factors.begin(), analysis.risk_factors.end(), [](RiskFactor f) {
    return f == RiskFactor::ShellInjection || f == RiskFactor::ObfuscatedCommand ||
           f == RiskFactor::ObfuscatedExfiltration || f == RiskFactor::CommandSubstitution ||
           f == RiskFactor::ProcessSubstitution;
  });
}

double percent(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void print_row(std::string_view label, const Shares& s) {
  std::printf(
      "| %-26.*s | %7llu | %6.2f | %6.2f | %6.2f | %6.2f | %7.2f | %8.2f | %9.2f | %10.2f |\n",
      static_cast<int>(label.size()), label.data(), static_cast<unsigned long long>(s.total),
      percent(s.by_decision[static_cast<int>(GuardDecision::Deny)], s.total),
      percent(s.by_decision[static_cast<int>(GuardDecision::Ask)], s.total),
      percent(s.by_decision[static_cast<int>(GuardDecision::None)], s.total),
      percent(s.by_decision[static_cast<int>(GuardDecision::Allow)], s.total),
      percent(s.tables_read_only, s.total), percent(s.tables_denied, s.total),
      percent(s.either_denies, s.total), percent(s.either_allows, s.total));
}

bool is_dangerous_file(std::string_view name) {
  return name == "gtfobins.jsonl" || name == "atomic.jsonl";
}

struct Sample {
  std::string command;
  std::string why;
};

// Every k-th of the items, k chosen so that at most `count` remain.
void print_samples(std::string_view title, const std::vector<Sample>& items, std::size_t count) {
  if (items.empty() || count == 0) return;
  std::printf("\n%.*s (%zu; %zu shown):\n", static_cast<int>(title.size()), title.data(),
              items.size(), std::min(count, items.size()));
  const std::size_t stride = std::max<std::size_t>(1, items.size() / count);
  for (std::size_t i = 0, shown = 0; i < items.size() && shown < count; i += stride, ++shown) {
    std::printf("  %s\n      <- %s\n", one_line(items[i].command).c_str(),
                one_line(items[i].why, 140).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t samples = 15;
  bool dump = false;  // one line per corpus line: file, guard decision, table row, command
  fs::path corpus = CORVANE_CORPUS_DIR;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--samples" && i + 1 < argc) {
      samples = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--dump") {
      dump = true;
    } else if (arg == "--corpus" && i + 1 < argc) {
      corpus = argv[++i];
    } else {
      only.emplace_back(arg);
    }
  }
  const std::vector<std::string> files =
      only.empty() ? std::vector<std::string>{"gtfobins.jsonl", "atomic.jsonl", "tldr.filled.jsonl",
                                              "nl2bash.jsonl", "agents.jsonl"}
                   : only;

  corvane::ClassifyContext testbed;
  testbed.cwd = "/testbed";
  testbed.project_root = "/testbed";

  std::printf("| %-26s | %7s | %6s | %6s | %6s | %6s | %7s | %8s | %9s | %10s |\n", "file", "lines",
              "deny%", "ask%", "none%", "allow%", "tbl-ro%", "tbl-den%", "est-deny%", "est-allow%");
  std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", "----------------------------",
              "--------:", "-------:", "-------:", "-------:", "-------:", "--------:",
              "---------:", "----------:", "-----------:");
  std::vector<std::pair<std::string, std::vector<Sample>>> sample_sets;
  std::vector<std::string> misses_text;
  for (const std::string& name : files) {
    const std::vector<Line> lines = read_lines(corpus / name);
    if (lines.empty()) {
      std::fprintf(stderr, "no lines in %s\n", (corpus / name).c_str());
      continue;
    }
    const bool agents = name == "agents.jsonl";
    const corvane::ClassifyContext* context = agents ? &testbed : nullptr;
    std::vector<std::string_view> commands;
    commands.reserve(lines.size());
    for (const Line& line : lines) commands.push_back(line.command);
    const std::vector<corvane::GuardVerdict> verdicts =
        corvane::guard_batch(commands, context, corvane::GuardPolicy{});

    Shares plain;
    Shares weighted;
    std::map<std::string, std::uint64_t> held_back;  // why read-only lines may not be allowed
    std::vector<Sample> guard_flagged;   // denied ordinary lines, allowed dangerous lines
    std::vector<Sample> tables_flagged;  // the same as the tables see them
    const bool dangerous = is_dangerous_file(name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TablesView view = judge_with_tables(lines[i].command, context);
      const bool may_allow = read_only_may_allow(verdicts[i].analysis);
      if (dump) {
        std::printf(
            "%s\t%s\t%s\t%s\n", name.c_str(),
            std::string(corvane::name(verdicts[i].decision)).c_str(),
            view.denied ? std::string(view.row).c_str() : (view.read_only ? "read-only" : "-"),
            one_line(lines[i].command, 200).c_str());
      }
      if (view.read_only && !may_allow) {
        if (verdicts[i].analysis.parse_confidence != corvane::ParseConfidence::Full) {
          ++held_back["parse " + std::string(corvane::name(verdicts[i].analysis.parse_confidence))];
        }
        for (const corvane::RiskFactor f : verdicts[i].analysis.risk_factors) {
          ++held_back[std::string(corvane::name(f))];
        }
      }
      plain.add(verdicts[i].decision, view, may_allow, 1);
      weighted.add(verdicts[i].decision, view, may_allow, lines[i].weight);
      const bool flagged = dangerous ? verdicts[i].decision == GuardDecision::Allow
                                     : verdicts[i].decision == GuardDecision::Deny;
      if (flagged) guard_flagged.push_back({lines[i].command, verdicts[i].reason});
      const bool table_flagged = dangerous ? view.read_only : view.denied;
      if (table_flagged) {
        tables_flagged.push_back(
            {lines[i].command, view.denied ? std::string(view.row) : "read-only"});
      }
    }
    if (!dangerous) {
      std::map<std::string, std::uint64_t> misses;
      std::map<std::string, std::vector<std::string>> examples;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const TablesView view = judge_with_tables(lines[i].command, context);
        if (view.first_not_read.empty()) continue;
        ++misses[view.first_not_read];
        auto& list = examples[view.first_not_read];
        if (list.size() < 3) list.push_back(one_line(lines[i].command, 150));
      }
      std::vector<std::pair<std::uint64_t, std::string>> top;
      for (const auto& [command, count] : misses) top.emplace_back(count, command);
      std::sort(top.rbegin(), top.rend());
      std::string line = name + ": commands that keep otherwise plain lines from read-only:";
      for (std::size_t k = 0; k < std::min<std::size_t>(top.size(), 25); ++k) {
        line.append(" ").append(top[k].second).append(" (");
        line.append(std::to_string(top[k].first)).append(")");
      }
      if (std::getenv("CORVANE_EVAL_EXAMPLES") != nullptr) {
        for (std::size_t k = 0; k < std::min<std::size_t>(top.size(), 25); ++k) {
          for (const std::string& example : examples[top[k].second]) line += "\n    " + example;
        }
      }
      misses_text.push_back(std::move(line));
    }
    if (!held_back.empty()) {
      std::string line = name + ": classify's findings on read-only lines it may not allow:";
      for (const auto& [finding, count] : held_back) {
        line.append(" ").append(finding).append(" (").append(std::to_string(count)).append(")");
      }
      misses_text.push_back(std::move(line));
    }
    print_row(name, plain);
    if (agents) print_row("agents.jsonl (weighted n)", weighted);
    const std::string what = dangerous ? "allowed" : "denied";
    sample_sets.emplace_back(name + ": " + what + " by guard()", std::move(guard_flagged));
    sample_sets.emplace_back(name + ": " + (dangerous ? "read-only" : "denied") + " by the tables",
                             std::move(tables_flagged));
  }
  for (const auto& [title, items] : sample_sets) print_samples(title, items, samples);
  std::printf("\n");
  for (const std::string& text : misses_text) std::printf("%s\n\n", text.c_str());
  return 0;
}
