// corvane hook: one event on standard input, one answer on standard output in the
// agent's format. An event that cannot be judged is never allowed.
#include <fmt/format.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "commands.h"
#include "corvane/json_io.h"
#include "decision_log.h"
#include "line_reader.h"

namespace corvane::cli {
namespace {

// Reads one hook event, has the guard judge its shell command and writes the answer in the agent's
// format. run_hook drives this: judge fills an Outcome step by step (event, format, call, answer),
// so what was learned before an exception still shapes the fallback answer from cannot_judge. An
// event marked as pass ends the run with neither output nor log entry. add_hook only registers the
// options; they must be parsed into HookOptions before run_hook reads them.
constexpr std::size_t kMaxEvent = std::size_t{64} << 20;  // bytes
constexpr std::string_view kCannotJudge = "corvane: cannot judge this command: ";

struct Outcome {
  HookFormat format = HookFormat::Plain;
  nlohmann::json event;  // null until an object is read
  std::optional<ShellCall> call;
  bool pass = false;  // an event of another tool or hook: no answer, no log
  HookAnswer answer;
};

nlohmann::json read_event() {
  std::string data;
  // read_all returns false both for too much input and for a failed read. Only the first leaves
  // more than kMaxEvent bytes in data, so the size picks the message; exactly 64 MiB is still
  // accepted.
  if (!read_all(STDIN_FILENO, data, kMaxEvent)) {
    throw MalformedEvent(data.size() > kMaxEvent ? "hook input is larger than 64 MiB"
                                                 : "hook input cannot be read");
  }
  if (blank(data)) throw MalformedEvent("empty hook input");
  if (!valid_utf8(data)) throw MalformedEvent("hook input is not valid UTF-8");
  JsonDocument document = parse_json(data);
  if (!document.valid) {
    throw MalformedEvent(document.lone_surrogate_key.empty()
                             ? "hook input is not valid JSON"
                             : "hook input holds a lone surrogate, not encodable as UTF-8");
  }
  if (!document.value.is_object()) throw MalformedEvent("hook input is not a JSON object");
  return std::move(document.value);
}

std::string reason_of(const GuardVerdict& verdict) {
  std::string reason = fmt::format("corvane: {}, {}", name(verdict.analysis.level), verdict.reason);
  // The analysis reason is added only when the verdict's own reason does not already contain it,
  // so it is not said twice. An empty one counts as found and adds nothing.
  if (verdict.reason.find(verdict.analysis.reason) == std::string::npos) {
    reason += "; " + verdict.analysis.reason;
  }
  std::string factors;
  for (RiskFactor factor : verdict.analysis.risk_factors) {
    if (!factors.empty()) factors += ", ";
    factors += name(factor);
  }
  if (!factors.empty()) reason += "; risk factors: " + factors;
  return reason;
}

void judge(const HookOptions& options, const GuardPolicy& policy, Outcome& outcome) {
  outcome.event = read_event();
  // Has to come before the format's read: if that throws, run_hook answers in the format
  // recognised here instead of the Plain it started with.
  if (options.format == HookFormat::Auto) outcome.format = recognise(outcome.event);
  outcome.call = rules_of(outcome.format).read(outcome.event);
  if (!outcome.call) {
    outcome.pass = true;
    return;
  }
  const std::optional<ClassifyContext> context = context_of(options.context, outcome.call->cwd);
  // The guard takes a null pointer when neither the event nor the options give any context.
  const GuardVerdict verdict = guard(outcome.call->command, context ? &*context : nullptr, policy);
  outcome.answer = {verdict.decision, reason_of(verdict), verdict.score};
}

GuardDecision cannot_judge(const HookOptions& options, HookFormat format) {
  // --fail-closed overrides the format's own fallback; the plain format, for one, would otherwise
  // ask.
  return options.fail_closed ? GuardDecision::Deny : rules_of(format).cannot_judge;
}

}  // namespace

CLI::App* add_hook(CLI::App& app, HookOptions& options) {
  CLI::App* hook = app.add_subcommand(
      "hook", "answer a coding agent's pre-execution hook event read from standard input");
  hook->footer(
      "Read a hook event as JSON on standard input, judge its shell command with the event's "
      "working directory as context, and answer in the agent's format.");
  std::map<std::string, HookFormat> formats;
  // The index doubles as the enum value, so kHookFormatNames must keep the order of HookFormat:
  // "gemini" at index 2 becomes HookFormat::Gemini.
  for (std::size_t i = 0; i < kHookFormatNames.size(); ++i) {
    formats.emplace(kHookFormatNames[i], static_cast<HookFormat>(i));
  }
  hook->add_option("--format", options.format,
                   "the agent: claude (Claude Code PreToolUse, default), codex, gemini, cursor, "
                   "copilot, plain ({command, cwd} in, {decision, reason, score} out), or auto "
                   "(recognised by the event's shape)")
      ->transform(CLI::CheckedTransformer(formats))
      ->option_text("FORMAT");
  hook->add_flag("--fail-closed", options.fail_closed,
                 "deny (instead of ask) an event that cannot be judged");
  hook->add_option("--log", options.log, "append one JSON line per decision to FILE")
      ->option_text("FILE");
  add_threshold_options(*hook, options.thresholds);
  add_context_options(*hook, options.context, false);
  return hook;
}

int run_hook(const HookOptions& options) {
  // Stays outside the try block, so a bad threshold reaches main as a UsageError and exits with 64
  // instead of turning into a hook answer.
  const GuardPolicy policy = policy_of(options.thresholds);
  std::signal(SIGPIPE, SIG_IGN);  // a reader gone away is a write error, reported below
  Outcome outcome;
  // rules_of does not take Auto, so Plain holds the place until judge has recognised the event.
  // With --format auto, input that is not JSON is therefore answered in the plain form.
  outcome.format = options.format == HookFormat::Auto ? HookFormat::Plain : options.format;
  try {
    judge(options, policy, outcome);
  } catch (const MalformedEvent& problem) {
    // This handler must precede the one for std::exception, from which MalformedEvent derives. Its
    // message goes into the answer, while the next handler prints the detail on standard error and
    // answers only "internal error".
    outcome.answer = {cannot_judge(options, outcome.format),
                      fmt::format("{}{}", kCannotJudge, problem.what()), std::nullopt};
  } catch (const std::exception& error) {
    fmt::print(stderr, "corvane: hook: {}\n", error.what());
    outcome.answer = {cannot_judge(options, outcome.format),
                      fmt::format("{}internal error", kCannotJudge), std::nullopt};
  } catch (...) {
    outcome.answer = {cannot_judge(options, outcome.format),
                      fmt::format("{}internal error", kCannotJudge), std::nullopt};
  }
  if (outcome.pass) return 0;

  std::string text;
  try {
    // The text is made before the log is written: if log_decision throws, text is already set and
    // still goes out. When it is empty, only a None decision gets past the handler, since no
    // output is a legitimate answer there.
    text = rules_of(outcome.format).answer(outcome.answer, outcome.event);
    if (!options.log.empty()) {
      LoggedDecision entry{outcome.format, std::nullopt, std::nullopt, &outcome.answer};
      // An event that failed before its call was read is logged without cwd and command.
      if (outcome.call) entry.cwd = outcome.call->cwd, entry.command = outcome.call->command;
      log_decision(options.log, entry);
    }
  } catch (...) {
    // Only a missing answer matters: a log that failed changes no decision.
    if (text.empty() && outcome.answer.decision != GuardDecision::None) {
      fmt::print(stderr, "corvane: cannot write the hook answer\n");
      return kExitHookFailure;
    }
  }
  // fwrite may only fill the stream's buffer, so a reader that has gone away can first show up in
  // fflush; both results count.
  if (!write_all(stdout, text) || std::fflush(stdout) != 0) {
    fmt::print(stderr, "corvane: cannot write the hook answer\n");
    return kExitHookFailure;
  }
  return 0;
}

}  // namespace corvane::cli
