// corvane check: the verdict and the guard's decision for each command line given as an
// argument, or for each line of standard input.
#include <fmt/format.h>
#include <unistd.h>

#include "commands.h"
#include "corvane/corvane.h"
#include "line_reader.h"

namespace corvane::cli {
namespace {

// Judges command lines one at a time, prints each result as text or as a line of JSON, and turns
// the strictest outcome into the exit status. run_check() feeds a Checker from the arguments or,
// if there are none, from standard input. Checker::check() calls guard() once per valid command,
// and that one verdict supplies both the printed text and the status. The status only ever rises,
// so the order of the commands does not affect it.
std::string readable(const GuardVerdict& verdict, bool colour) {
  const AnalysisResult& result = verdict.analysis;
  std::string text = fmt::format(
      "{} {:>3}  {:<7}  {}\n  {} {}\n",
      paint(fmt::format("{:<8}", name(result.level)), level_colour(result.level), colour),
      result.score, name(result.quick_decision), printable(result.command),
      paint("reason:", kDim, colour), printable(result.reason));
  if (!result.risk_factors.empty()) {
    std::string factors;
    for (RiskFactor factor : result.risk_factors) {
      if (!factors.empty()) factors += ", ";
      factors += name(factor);
    }
    text += fmt::format("  {} {}\n", paint("risk factors:", kDim, colour), factors);
  }
  // The guard's reason only where it says more than the classification's.
  const bool repeats = verdict.reason.find(result.reason) != std::string::npos;
  // An empty classification reason is found in any text, so the score is shown in that case too.
  text += fmt::format("  {} {} ({})\n", paint("guard:", kDim, colour), name(verdict.decision),
                      repeats ? fmt::format("score {}", verdict.score) : printable(verdict.reason));
  return text;
}

std::string json_text(const GuardVerdict& verdict, bool guard_form) {
  std::string text;
  if (guard_form) {
    // The guard's verdict, with the command it is about.
    text = R"({"command":)";
    // The replace handler substitutes invalid UTF-8 instead of letting dump() throw.
    text += nlohmann::json(verdict.analysis.command)
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += R"(,"guard":)";
    write_json(verdict, text);
    text += '}';
  } else {
    write_json(verdict.analysis, text);
  }
  text += '\n';
  return text;
}

class Checker {
 public:
  // Keeps a reference to the options, which must therefore outlive the Checker.
  Checker(const CheckOptions& options)
      : options_(options),
        context_(context_of(options.context)),
        policy_(policy_of(options.thresholds)),
        colour_(wants_colour(stdout, options.color)) {}

  void check(std::string_view command, std::size_t number, std::string_view where) {
    if (!valid_utf8(command)) {
      // Not judged, so not known to be safe.
      std::fflush(stdout);
      // Standard output is flushed first so that the message appears after the results of earlier
      // commands when both streams share a terminal.
      fmt::print(stderr, "corvane: {} {}: not valid UTF-8, not classified\n", where, number);
      status_ = std::max(status_, 1);
      return;
    }
    const GuardVerdict verdict = guard(command, context_ ? &*context_ : nullptr, policy_);
    const std::string text =
        options_.json ? json_text(verdict, options_.guard) : readable(verdict, colour_);
    write_all(stdout, text);
    const int status = options_.guard ? exit_status(verdict.decision)
                                      : exit_status(verdict.analysis.quick_decision);
    // Statuses of 0, 2 and 1 in turn leave 2.
    status_ = std::max(status_, status);
  }

  int status() const { return status_; }

 private:
  const CheckOptions& options_;
  std::optional<ClassifyContext> context_;
  GuardPolicy policy_;
  bool colour_;
  int status_ = 0;
};

}  // namespace

CLI::App* add_check(CLI::App& app, CheckOptions& options) {
  CLI::App* check = app.add_subcommand(
      "check", "classify command lines given as arguments, or one per line on standard input");
  check->footer(
      "Classify command lines given as arguments, or one per line on standard input, and show "
      "the guard's decision. Exit status: 0 safe, 1 risky, 2 blocked (the strictest quick "
      "decision); with --guard 0 allow, 1 no decision or ask, 2 deny.");
  // CLI11 keeps references to these fields and fills them when it parses, so options must still
  // exist then.
  check->add_option("CMD", options.commands, "a command line to classify");
  check->add_flag("--json", options.json,
                  "write one JSON result per line (with --guard: the guard's verdict)");
  check->add_flag("--guard", options.guard, "exit status by the guard's decision");
  add_color_option(*check, options.color);
  add_threshold_options(*check, options.thresholds);
  add_context_options(*check, options.context, true);
  return check;
}

int run_check(const CheckOptions& options) {
  Checker checker(options);
  if (!options.commands.empty()) {
    // Arguments take precedence: standard input is not read when at least one is given. Positions
    // in messages start at 1.
    for (std::size_t i = 0; i < options.commands.size(); ++i) {
      checker.check(options.commands[i], i + 1, "argument");
    }
    return checker.status();
  }
  LineReader lines(STDIN_FILENO);
  std::string line;
  for (std::size_t number = 1; lines.next(line); ++number) {
    if (blank(line)) continue;
    checker.check(line, number, "line");
    // Flushed after each line so that a program feeding commands through a pipe gets each answer
    // without waiting for the buffer to fill.
    std::fflush(stdout);
  }
  return checker.status();
}

}  // namespace corvane::cli
