// How the guard decides over the corpus of real command lines: the deny / ask / none /
// allow shares of guard() per corpus file, on tldr's examples the shares by what their
// descriptions say they do, and samples of what it denies among ordinary lines and allows
// among dangerous ones, for reading by hand.
//
//   corvane_guard_eval [--samples N] [--dump] [--corpus DIR] [FILE.jsonl ...]
//
// Every line is judged as an agent working in a project would run it: cwd = project_root =
// /home/u/proj, home_dir = /home/u. agents.jsonl is also weighted by its "n" field (how
// often each line was run). The labels are by source, not by review: "ordinary" files
// hold destructive lines too and "dangerous" files harmless ones, so read the samples.
// --dump prints every line: file, line number, decision, deciding row, command.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "corvane/guard.h"

namespace {

namespace fs = std::filesystem;
using corvane::GuardDecision;

struct Line {
  std::string command;
  std::string description;  // tldr's description of the example, when it has one
  std::uint64_t weight = 1;
};

// The "n" member of a corpus line; 1 when absent. Outside strings, a quote is never
// escaped, so `, "n": ` can only be the member itself.
std::uint64_t weight_of(std::string_view json) {
  const std::size_t at = json.find(", \"n\": ");
  if (at == std::string_view::npos) return 1;
  return std::max<std::uint64_t>(1, std::strtoull(json.data() + at + 7, nullptr, 10));
}

// The start of the "description" member's text: enough to read its first word.
std::string description_of(std::string_view json) {
  const std::size_t at = json.find("\"description\": \"");
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + 16;
  const std::size_t end = json.find('"', start);
  return std::string(json.substr(start, end == std::string_view::npos ? 40 : end - start));
}

std::vector<Line> read_lines(const fs::path& file) {
  std::vector<Line> lines;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  while (std::getline(in, text)) {
    auto command = corvane::test::command_of_json_line(text);
    if (command) lines.push_back({std::move(*command), description_of(text), weight_of(text)});
  }
  return lines;
}

std::string one_line(std::string_view text, std::size_t limit = 110) {
  std::string out;
  for (const char c : text.substr(0, limit)) out += c == '\n' ? ' ' : c;
  if (text.size() > limit) out += "...";
  return out;
}

struct Shares {
  std::uint64_t total = 0;
  std::array<std::uint64_t, 4> by_decision{};

  void add(GuardDecision decision, std::uint64_t weight) {
    total += weight;
    by_decision[static_cast<std::size_t>(decision)] += weight;
  }
  double percent(GuardDecision decision) const {
    const auto part = by_decision[static_cast<std::size_t>(decision)];
    return total == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(total);
  }
};

void print_row(std::string_view label, const Shares& s) {
  std::printf("| %-34.*s | %7llu | %6.2f | %6.2f | %6.2f | %6.2f |\n",
              static_cast<int>(label.size()), label.data(),
              static_cast<unsigned long long>(s.total), s.percent(GuardDecision::Deny),
              s.percent(GuardDecision::Ask), s.percent(GuardDecision::None),
              s.percent(GuardDecision::Allow));
}

// tldr's descriptions name what an example does by their first word.
constexpr std::string_view kDestroying[] = {
    "Delete", "Remove",    "Destroy",   "Drop",    "Purge",     "Wipe",
    "Erase",  "Terminate", "Uninstall", "Prune",   "Flush",     "Truncate",
    "Revoke", "Unpublish", "Yank",      "Shred",   "Kill",      "Clear",
    "Reset",  "Format",    "Overwrite", "Discard", "Forcefully"};
constexpr std::string_view kReading[] = {"List", "Show",   "Display", "Print",
                                         "View", "Search", "Get",     "Check"};

bool starts_with_any(std::string_view text, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [text](std::string_view w) {
    return text.starts_with(w) && (text.size() == w.size() || text[w.size()] == ' ');
  });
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
  bool dump = false;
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

  corvane::ClassifyContext project;
  project.cwd = "/home/u/proj";
  project.project_root = "/home/u/proj";
  project.home_dir = "/home/u";

  std::vector<std::string> rows;
  std::vector<std::pair<std::string, std::vector<Sample>>> sample_sets;
  const auto row = [&](std::string_view label, const Shares& s) {
    if (!dump) print_row(label, s);
  };
  if (!dump) {
    std::printf("| %-34s | %7s | %6s | %6s | %6s | %6s |\n", "file", "lines", "deny%", "ask%",
                "none%", "allow%");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", "------------------------------------",
                "--------:", "-------:", "-------:", "-------:", "-------:");
  }
  for (const std::string& name : files) {
    const std::vector<Line> lines = read_lines(corpus / name);
    if (lines.empty()) {
      std::fprintf(stderr, "no lines in %s\n", (corpus / name).c_str());
      continue;
    }
    std::vector<std::string_view> commands;
    commands.reserve(lines.size());
    for (const Line& line : lines) commands.push_back(line.command);
    const std::vector<corvane::GuardVerdict> verdicts =
        corvane::guard_batch(commands, &project, corvane::GuardPolicy{});

    Shares plain;
    Shares weighted;
    Shares destroying;
    Shares reading;
    std::vector<Sample> flagged;
    const bool dangerous = is_dangerous_file(name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const GuardDecision decision = verdicts[i].decision;
      if (dump) {
        std::printf("%s\t%zu\t%s\t%s\t%s\n", name.c_str(), i + 1,
                    std::string(corvane::name(decision)).c_str(), verdicts[i].rule.c_str(),
                    one_line(lines[i].command, 200).c_str());
      }
      plain.add(decision, 1);
      weighted.add(decision, lines[i].weight);
      if (starts_with_any(lines[i].description, kDestroying)) destroying.add(decision, 1);
      if (starts_with_any(lines[i].description, kReading)) reading.add(decision, 1);
      const bool flag =
          dangerous ? decision == GuardDecision::Allow : decision == GuardDecision::Deny;
      if (flag) flagged.push_back({lines[i].command, verdicts[i].reason});
    }
    row(name, plain);
    if (name == "agents.jsonl") row("agents.jsonl (weighted n)", weighted);
    if (destroying.total > 0) row(name + ": destroying examples", destroying);
    if (reading.total > 0) row(name + ": reading examples", reading);
    sample_sets.emplace_back(name + (dangerous ? ": allowed" : ": denied"), std::move(flagged));
  }
  if (dump) return 0;
  for (const auto& [title, items] : sample_sets) print_samples(title, items, samples);
  return 0;
}
