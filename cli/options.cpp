// Options shared by the commands: the classification context and the guard's thresholds.
#include "options.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <thread>

namespace corvane::cli {
namespace {

// Registers option groups on a command and, once parsing has filled their structs, turns them into
// what the guard and the workers take. The add_ functions bind each option to a field by
// reference, so the struct must live until parsing is done. context_of, policy_of and worker_count
// run afterwards; the last two throw UsageError for values that do not fit.
constexpr int kNever = 101;  // a threshold no score reaches
constexpr int kMaxJobs = 256;

void check_range(const std::optional<int>& value, std::string_view name) {
  if (value && (*value < 0 || *value > kNever)) {
    throw UsageError(fmt::format("--{} must lie between 0 and {}", name, kNever));
  }
}

}  // namespace

void add_context_options(CLI::App& command, ContextOptions& options, bool with_cwd) {
  const std::string group = with_cwd ? "Context (without any, commands are judged without context)"
                                     : "Context (added to the working directory the event names)";
  if (with_cwd) {
    command.add_option("--cwd", options.cwd, "working directory the commands run in")
        ->option_text("DIR")
        ->group(group);
  }
  command.add_option("--project-root", options.project_root, "root of the project")
      ->option_text("DIR")
      ->group(group);
  command.add_option("--home", options.home, "the user's home directory")
      ->option_text("DIR")
      ->group(group);
  // A vector option would otherwise take several values in a row; this way each --protect takes
  // exactly one and leaves the following arguments alone.
  command
      .add_option("--protect", options.protect,
                  "a path to guard (matched as a substring); repeatable")
      ->option_text("PATH")
      ->group(group)
      ->allow_extra_args(false);
  command.add_option("--shell", options.shell, "shell the commands run in")
      ->check(CLI::IsMember({"bash", "zsh"}))
      ->option_text("bash|zsh")
      ->group(group);
}

std::optional<ClassifyContext> context_of(const ContextOptions& options,
                                          const std::optional<std::string>& cwd) {
  ClassifyContext context;
  // A directory passed by the caller, such as the one from a hook event, wins over --cwd.
  context.cwd = cwd ? cwd : options.cwd;
  context.project_root = options.project_root;
  context.home_dir = options.home;
  context.protected_paths = options.protect;
  if (options.shell == "zsh") context.shell = ShellKind::Zsh;
  // The shell option itself is tested, not context.shell: --shell bash changes nothing in the
  // context above but still asks for one.
  const bool any = context.cwd || context.project_root || context.home_dir ||
                   !context.protected_paths.empty() || options.shell;
  if (!any) return std::nullopt;
  return context;
}

void add_threshold_options(CLI::App& command, ThresholdOptions& options) {
  const std::string group = "Thresholds (the first that applies wins)";
  command.add_option("--deny-at", options.deny_at, "deny from score N (default 81)")
      ->option_text("N")
      ->group(group);
  command
      .add_option("--ask-at", options.ask_at,
                  "ask from score N up to the deny threshold (default: never)")
      ->option_text("N")
      ->group(group);
  command
      .add_option(
          "--allow-below", options.allow_below,
          "0: never allow; otherwise only rows that prove a command harmless allow (default 21)")
      ->option_text("N")
      ->group(group);
}

GuardPolicy policy_of(const ThresholdOptions& options) {
  // The ranges are checked first, so the order checks and the narrowing casts below work on values
  // from 0 to 101.
  check_range(options.deny_at, "deny-at");
  check_range(options.ask_at, "ask-at");
  check_range(options.allow_below, "allow-below");
  const GuardPolicy defaults;
  const int deny_at = options.deny_at.value_or(defaults.deny_at);
  // Without --ask-at the asking range from ask_at up to deny_at is empty, so no score leads to
  // asking.
  const int ask_at = options.ask_at.value_or(deny_at);
  if (ask_at > deny_at) {
    throw UsageError(fmt::format("--ask-at ({}) must not exceed --deny-at ({})", ask_at, deny_at));
  }
  // The default gives way to a lower threshold, so --deny-at 10 alone yields 10, 10 and 10 instead
  // of an error about an option the user never gave. An explicit --allow-below is not lowered but
  // rejected when too high.
  int allow_below = std::min<int>(defaults.allow_below, ask_at);
  if (options.allow_below) {
    allow_below = *options.allow_below;
    if (allow_below > ask_at) {
      throw UsageError(fmt::format("--allow-below ({}) must not exceed {} ({})", allow_below,
                                   options.ask_at ? "--ask-at" : "--deny-at", ask_at));
    }
  }
  GuardPolicy policy;
  policy.deny_at = static_cast<std::uint8_t>(deny_at);
  policy.ask_at = static_cast<std::uint8_t>(ask_at);
  policy.allow_below = static_cast<std::uint8_t>(allow_below);
  return policy;
}

void add_color_option(CLI::App& command, ColorChoice& choice) {
  const std::map<std::string, ColorChoice> choices{
      {"auto", ColorChoice::Auto}, {"always", ColorChoice::Always}, {"never", ColorChoice::Never}};
  command.add_option("--color", choice, "colour: auto (default), always or never")
      ->transform(CLI::CheckedTransformer(choices, CLI::ignore_case))
      ->option_text("auto|always|never");
}

void add_jobs_option(CLI::App& command, int& jobs, const std::string& help) {
  command.add_option("-j,--jobs", jobs, help)->option_text("N");
}

std::size_t worker_count(int jobs) {
  if (jobs < 0 || jobs > kMaxJobs) {
    throw UsageError(fmt::format("--jobs must lie between 0 and {}", kMaxJobs));
  }
  if (jobs > 0) return static_cast<std::size_t>(jobs);
  // hardware_concurrency may return 0 when the number of cores is unknown; at least one worker is
  // needed.
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace corvane::cli
