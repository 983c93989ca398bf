// Lines of a log read as commands, judged by the guard and added to a summary.
#include <utility>

#include "corvane/audit.h"
#include "corvane/display.h"
#include "corvane/json_io.h"

namespace corvane {
namespace {

// Consumes the verdict: its strings and factor list are moved, not copied. The values are listed
// in the field order of AuditedLine, so the two must change together.
AuditedLine audited(std::uint64_t line, GuardVerdict&& verdict) {
  AnalysisResult& result = verdict.analysis;
  return {line,
          std::move(result.command),
          result.score,
          result.level,
          result.quick_decision,
          verdict.decision,
          std::move(result.reason),
          std::move(result.risk_factors),
          result.parse_confidence};
}

}  // namespace

// The brace test avoids a JSON parse for ordinary command lines. A shell group such as "{ ls; }"
// passes it but fails to parse, and so still counts as Lines.
LogForm detect_form(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string_view::npos || line[start] != '{') return LogForm::Lines;
  const JsonDocument document = parse_json(line);
  return document.valid && document.value.is_object() ? LogForm::Jsonl : LogForm::Lines;
}

// Sets skip only when it returns no command. The encoding is checked first, for both forms; in the
// Lines form the whole line is then the command.
std::optional<std::string> command_of(std::string&& line, LogForm form, SkipReason& skip) {
  if (!valid_utf8(line)) {
    skip = SkipReason::NotUtf8;
    return std::nullopt;
  }
  if (form != LogForm::Jsonl) return std::move(line);
  JsonDocument document = parse_json(line);
  if (!document.valid) {
    skip =
        document.lone_surrogate_key == "command" ? SkipReason::NotEncodable : SkipReason::NotJson;
    return std::nullopt;
  }
  // A valid document that is not an object, such as [1], maps to end() and is skipped as
  // NoCommand, like a missing or non-string command.
  const auto command =
      document.value.is_object() ? document.value.find("command") : document.value.end();
  if (command == document.value.end() || !command->is_string()) {
    skip = SkipReason::NoCommand;
    return std::nullopt;
  }
  return std::move(command->get_ref<std::string&>());
}

// Consumes the strings in lines. judged may be null, in which case only the summary is updated.
void audit_lines(std::span<std::string> lines, std::string_view source, LogForm form,
                 std::uint64_t first_line, const ClassifyContext* context,
                 const GuardPolicy& policy, AuditSummary& summary,
                 std::vector<AuditedLine>* judged) {
  summary.add_source(source, form);
  std::vector<std::string> commands;
  std::vector<std::uint64_t> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (blank(lines[i])) {
      summary.add_blank();
      continue;
    }
    SkipReason skip = SkipReason::NotUtf8;
    std::optional<std::string> command = command_of(std::move(lines[i]), form, skip);
    if (!command) {
      summary.add_skipped(skip);
      continue;
    }
    commands.push_back(std::move(*command));
    // Stays parallel to commands and keeps the original numbering: with first_line 10 and a blank
    // second line, the first and third lines get 10 and 12.
    numbers.push_back(first_line + i);
  }
  // Built only once commands is complete, because growth could move the strings and invalidate the
  // views.
  const std::vector<std::string_view> views(commands.begin(), commands.end());
  std::vector<GuardVerdict> verdicts = guard_batch(views, context, policy);
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    // Must precede audited(), which empties the verdict.
    summary.add(source, numbers[i], verdicts[i].analysis, verdicts[i].decision);
    if (judged) judged->push_back(audited(numbers[i], std::move(verdicts[i])));
  }
}

void audit_text(std::string_view text, std::string_view source, std::optional<LogForm> form,
                std::uint64_t first_line, const ClassifyContext* context, const GuardPolicy& policy,
                AuditSummary& summary, std::vector<AuditedLine>* judged) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Includes the line break, so "a\nb\n" yields two lines and no empty third one.
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = without_line_end(text.substr(0, length));
    // The first line that is not blank decides the form for the whole text, unless the caller gave
    // one. Text with only blank lines ends up as Lines.
    if (!form && !blank(line)) form = detect_form(line);
    lines.emplace_back(line);
    text.remove_prefix(length);
  }
  audit_lines(lines, source, form.value_or(LogForm::Lines), first_line, context, policy, summary,
              judged);
}

}  // namespace corvane
