// corvane rules: what the guard knows, row by row.
//
//   corvane rules               one line per row: id, decision, description
//   corvane rules ID...         each row named, with its examples and near misses
//   corvane rules --json        every row as one JSON array
//   corvane rules --markdown    the README's tables of what is denied and asked, by family
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "commands.h"
#include "corvane/display.h"
#include "corvane/knowledge.h"
#include "output.h"

namespace corvane::cli {
namespace {

nlohmann::json list_of(std::span<const std::string_view> lines) {
  nlohmann::json out = nlohmann::json::array();
  for (std::string_view line : lines) out.push_back(line);
  return out;
}

std::string as_json(const std::vector<KnowledgeRow>& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const KnowledgeRow& row : rows) {
    out.push_back({{"id", row.id},
                   {"family", row.family},
                   {"program", row.program},
                   {"verb", row.verb},
                   {"effect", row.effect},
                   {"decision", name(row.decision)},
                   {"description", row.description},
                   {"examples", list_of(row.examples)},
                   {"near_misses", list_of(row.near_misses)}});
  }
  return out.dump() + "\n";
}

// A Markdown table cell: no pipes or line breaks of its own.
std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string command_of(const KnowledgeRow& row) {
  if (row.program.empty()) return "any command";
  std::string text = fmt::format("`{}`", row.program);
  if (!row.verb.empty()) text += fmt::format(" `{}`", row.verb);
  return text;
}

// The rows that deny, ask or lower the score, one table per family; proofs and files are
// listed by `corvane rules`.
std::string as_markdown(const std::vector<KnowledgeRow>& rows) {
  std::string out;
  std::string_view family;
  for (const KnowledgeRow& row : rows) {
    const bool shown = row.effect == "floor" || row.effect == "cap" || row.effect == "runs";
    if (!shown || row.decision == GuardDecision::Allow) continue;
    if (row.family != family) {
      family = row.family;
      out += fmt::format("\n**{}**\n\n| row | command | decision | what |\n|---|---|---|---|\n",
                         family);
    }
    const std::string decision = row.effect == "cap"
                                     ? fmt::format("{} (score lowered)", name(row.decision))
                                     : std::string(name(row.decision));
    out += fmt::format("| `{}` | {} | {} | {} |\n", row.id, cell(command_of(row)), decision,
                       cell(row.description));
  }
  return out;
}

std::string as_text(const std::vector<KnowledgeRow>& rows) {
  std::string out;
  for (const KnowledgeRow& row : rows) {
    out += fmt::format("{:<44} {:<5} {}\n", row.id, name(row.decision), row.description);
  }
  return out;
}

std::string detail(const KnowledgeRow& row) {
  std::string out = fmt::format("{}\n  {} ({}): {}\n  command: {}\n", row.id, name(row.decision),
                                row.effect, row.description, command_of(row));
  for (std::string_view line : row.examples) out += fmt::format("  decides: {}\n", printable(line));
  for (std::string_view line : row.near_misses) {
    out += fmt::format("  not:     {}\n", printable(line));
  }
  return out;
}

}  // namespace

CLI::App* add_rules(CLI::App& app, RulesOptions& options) {
  CLI::App* command = app.add_subcommand("rules", "List what the guard knows, row by row.");
  command->add_option("ids", options.ids, "Show these rows with their examples.");
  command->add_flag("--json", options.json, "Every row as one JSON array.");
  command->add_flag("--markdown", options.markdown,
                    "The tables of what is denied and asked, by family, in Markdown.");
  return command;
}

int run_rules(const RulesOptions& options) {
  const std::vector<KnowledgeRow> rows = knowledge_rows();
  std::string out;
  if (options.json) {
    out = as_json(rows);
  } else if (options.markdown) {
    out = as_markdown(rows);
  } else if (options.ids.empty()) {
    out = as_text(rows);
  } else {
    for (const std::string& id : options.ids) {
      const auto found = std::find_if(rows.begin(), rows.end(),
                                      [&](const KnowledgeRow& row) { return row.id == id; });
      if (found == rows.end()) throw UsageError(fmt::format("no row {}", id));
      out += detail(*found);
    }
  }
  return write_all(stdout, out) ? 0 : 1;
}

}  // namespace corvane::cli
