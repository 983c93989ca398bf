// corvane scan: the commands a repository runs by itself (install scripts, dev container
// and editor commands, agent hooks and MCP servers, git hooks, CI steps, Makefiles, ...),
// found in the files that hold them and judged by the guard, on all cores.
#include "corvane/scan.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "commands.h"

namespace corvane::cli {
namespace {

// Turns the options of the scan command into a judged report and an exit status. The parser fills
// one options struct through references; the run then resolves the root, rewrites the named paths
// relative to it, plans the files to read and judges them on a pool of threads. The baseline is
// applied to the finished report before anything is written, so accepted findings affect both the
// output and the status. Bad usage is thrown as UsageError, while an unreadable input is printed
// to standard error and returned as a status.
constexpr std::size_t kMaxBaselineBytes = 64 * 1024 * 1024;

// realpath allocates the buffer when given null, so it is copied and freed here. On failure errno
// still holds the cause, which relative_paths puts in its message.
std::optional<std::string> real_path(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// stat follows symlinks, so a link to a folder counts as one; a path that cannot be examined does
// not.
bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The root: --root, else the one folder named, else the working directory.
std::string root_of(const ScanCommandOptions& options) {
  // A single named file, or several paths, leave the root at the working directory: "a b" scans
  // both below ".", while "a" alone makes the folder a the root.
  std::string root = ".";
  if (options.root) {
    root = *options.root;
  } else if (options.paths.size() == 1 && is_directory(options.paths.front())) {
    root = options.paths.front();
  }
  // The resolved root is absolute and free of symlinks and of a trailing slash, unless it is "/"
  // itself. relative_paths compares text prefixes and depends on that form.
  const std::optional<std::string> real = real_path(root);
  if (!real || !is_directory(*real)) {
    throw UsageError(fmt::format("{} is not a folder", printable(root)));
  }
  return *real;
}

// The paths named, relative to the root; each must lie inside it. The final component
// of a file is not resolved, so that a symlink is judged as a symlink.
std::vector<std::string> relative_paths(const ScanCommandOptions& options,
                                        const std::string& root) {
  std::vector<std::string> relative;
  for (const std::string& path : options.paths) {
    // Splits off the last component so that just the folder before it is resolved: "src/run.sh"
    // gives "src/" and "run.sh", "run.sh" gives "." and "run.sh", and "src/" leaves the name
    // empty.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::optional<std::string> real = real_path(folder);
    if (!real) throw UsageError(fmt::format("{}: {}", printable(path), std::strerror(errno)));
    std::string full = *real;
    // An empty name or "." adds nothing, because the resolved folder is already the path meant.
    // The separator is left out under "/" to avoid "//etc".
    if (!name.empty() && name != "." && name != "..") full += (full == "/" ? "" : "/") + name;
    // ".." cannot be appended as text, since the prefix test below would take "/w/app/.." to lie
    // inside "/w/app"; the whole path is resolved instead.
    if (name == "..") full = real_path(path).value_or(full);
    // An empty entry stands for the whole root. The prefix test that follows includes the slash,
    // so "/w/app2" is not taken to lie inside "/w/app".
    if (full == root) {
      relative.emplace_back();
    } else if (full.starts_with(root == "/" ? root : root + "/")) {
      // With root "/w/app", "/w/app/src/x.sh" is cut at 7 and gives "src/x.sh". The root "/"
      // already ends in its slash, so the cut is at 1.
      relative.push_back(full.substr(root == "/" ? 1 : root.size() + 1));
    } else {
      throw UsageError(fmt::format("{} lies outside {}", printable(path), printable(root)));
    }
  }
  return relative;
}

// Failure is told through ok, not through the text: a file that cannot be opened gives empty
// content, and so does an empty file, but the latter leaves ok true. Content of exactly the limit
// is accepted.
std::string read_whole(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  ok = static_cast<bool>(in);
  if (ok) text << in.rdbuf();
  std::string content = text.str();
  if (content.size() > kMaxBaselineBytes) ok = false;
  return content;
}

// Every planned file on a pool of threads; the results in plan order.
std::vector<FileScan> scan_all(const ScanPlan& plan, const ScanSettings& settings,
                               std::size_t workers) {
  // Sized before any thread starts and never resized, so threads can write different elements
  // without a lock.
  std::vector<FileScan> files(plan.targets.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands an index to one thread alone. A thread stops at its first index
    // past the end, so next finishes above the file count.
    for (std::size_t i = next++; i < files.size(); i = next++) {
      files[i] = scan_file(plan.targets[i], settings);
    }
  };
  // No more threads than files: 8 workers and 3 files give 3, of which the calling thread is one,
  // so 2 are started. With no files the calling thread finds nothing to claim and returns.
  workers = std::min(workers, std::max<std::size_t>(1, files.size()));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // The threads use files, next and the arguments by reference, so they must end before this
  // function returns.
  for (std::thread& thread : threads) thread.join();
  return files;
}

// Relies on the enum's order of strictness. With fail_on Ask, an ask gives 1 and a deny 2; with
// fail_on Deny, an ask gives 0.
int exit_status_for(GuardDecision worst, GuardDecision fail_on) {
  if (worst < fail_on) return 0;
  return worst == GuardDecision::Deny ? 2 : 1;
}

// Shared by --show and --fail-on, so --fail-on parses "allow" and "none" too; run_scan refuses
// them afterwards.
const std::map<std::string, GuardDecision>& decisions() {
  static const std::map<std::string, GuardDecision> kDecisions{{"allow", GuardDecision::Allow},
                                                               {"none", GuardDecision::None},
                                                               {"ask", GuardDecision::Ask},
                                                               {"deny", GuardDecision::Deny}};
  return kDecisions;
}

}  // namespace

// The options are bound by reference and filled during parsing, so the struct must outlive the
// parse.
CLI::App* add_scan(CLI::App& app, ScanCommandOptions& options) {
  CLI::App* scan = app.add_subcommand(
      "scan", "find the commands a repository runs by itself and judge each with the guard");
  scan->footer(
      "Reads install scripts, dev container, editor and agent settings, git hooks, .envrc, "
      "Makefiles, justfiles, pre-commit hooks, Dockerfiles, CI files and shell scripts. Exit "
      "status: 0 when nothing reaches --fail-on, 1 when the strictest finding is ask (or a file "
      "could not be read), 2 when it is deny; 64 usage error.");
  scan->add_option("PATH", options.paths,
                   "folders and files to scan (default: the current folder)");
  scan->add_option("--root", options.root,
                   "the repository the paths lie in (default: the one folder named, else the "
                   "current folder)")
      ->option_text("DIR");
  const std::map<std::string, ScanOutput> outputs{
      {"text", ScanOutput::Text}, {"json", ScanOutput::Json}, {"sarif", ScanOutput::Sarif}};
  scan->add_flag_function(
      "--json", [&options](std::int64_t) { options.output = ScanOutput::Json; },
      "write the findings as one JSON object");
  scan->add_flag_function(
      "--sarif", [&options](std::int64_t) { options.output = ScanOutput::Sarif; },
      "write the findings as SARIF 2.1.0");
  scan->add_option("--show", options.show,
                   "show findings from this decision up (default ask; allow shows every command)")
      ->transform(CLI::CheckedTransformer(decisions()))
      ->option_text("allow|none|ask|deny");
  scan->add_option("--fail-on", options.fail_on,
                   "exit non-zero from this decision up (default ask)")
      ->transform(CLI::CheckedTransformer(decisions()))
      ->option_text("ask|deny");
  scan->add_option("--baseline", options.baseline, "leave out the findings this file accepts")
      ->option_text("FILE");
  scan->add_option("--write-baseline", options.write_baseline,
                   "write the findings shown to FILE as accepted, and exit 0")
      ->option_text("FILE");
  scan->add_flag("--no-gitignore", options.no_gitignore,
                 "also read files that .gitignore leaves out");
  // One value per use: in "--exclude '*.md' src", src remains a PATH rather than becoming a second
  // pattern.
  scan->add_option("--exclude", options.exclude,
                   "leave out paths matching PATTERN (.gitignore "
                   "syntax); repeatable")
      ->option_text("PATTERN")
      ->allow_extra_args(false);
  scan->add_option("--max-size", options.max_size, "skip files larger than BYTES (default 1048576)")
      ->option_text("BYTES");
  add_jobs_option(*scan, options.jobs, "threads that read and judge (default: one per core)");
  add_color_option(*scan, options.color);
  add_threshold_options(*scan, options.thresholds);
  add_context_options(*scan, options.context, false);
  return scan;
}

int run_scan(const ScanCommandOptions& options) {
  const std::size_t workers = worker_count(options.jobs);
  if (options.fail_on < GuardDecision::Ask) throw UsageError("--fail-on must be ask or deny");
  const std::string root = root_of(options);
  // Runs before relative_paths, which resolves just the folder of a path and would let a missing
  // file through. lstat does not follow a final symlink, so a dangling link is accepted here.
  for (const std::string& path : options.paths) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      fmt::print(stderr, "corvane: cannot open {}: {}\n", printable(path), std::strerror(errno));
      return kExitNoInput;
    }
  }
  ScanOptions scan_options;
  scan_options.max_bytes = options.max_size;
  scan_options.gitignore = !options.no_gitignore;
  scan_options.exclude = options.exclude;
  scan_options.paths = relative_paths(options, root);

  ScanSettings settings;
  settings.root = root;
  settings.policy = policy_of(options.thresholds);
  // The same limit goes to the walk and to the reading of a file, so both skip by one size.
  settings.max_bytes = options.max_size;
  if (std::optional<ClassifyContext> context = context_of(options.context)) {
    settings.context = std::move(*context);
  }

  ScanPlan plan = plan_scan(root, scan_options);
  ScanReport report;
  report.root = plan.root;
  report.files_seen = plan.files_seen;
  // Moving the skipped list out leaves plan.targets intact for scan_all below.
  report.skipped = std::move(plan.skipped);
  report.files = scan_all(plan, settings, workers);

  if (options.baseline) {
    bool ok = false;
    const std::string text = read_whole(*options.baseline, ok);
    if (!ok) {
      fmt::print(stderr, "corvane: cannot read the baseline {}\n", printable(*options.baseline));
      return kExitNoInput;
    }
    // Marks findings in the report, so it has to follow the scan and precede output and status.
    // Text that was read but is not a baseline is a usage error, unlike a file that could not be
    // read.
    if (!apply_baseline(text, report)) {
      throw UsageError(
          fmt::format("{} is not a baseline of corvane scan", printable(*options.baseline)));
    }
  }
  // Returns before the report is printed and before the status is computed, so a deny finding
  // still ends in 0 here. The --show threshold bounds what is written.
  if (options.write_baseline) {
    std::ofstream out(*options.write_baseline, std::ios::binary | std::ios::trunc);
    out << baseline_json(report, options.show);
    if (!out) {
      fmt::print(stderr, "corvane: cannot write {}\n", printable(*options.write_baseline));
      return kExitNoInput;
    }
    return 0;
  }
  switch (options.output) {
    case ScanOutput::Json:
      write_all(stdout, scan_json(report, options.show));
      break;
    case ScanOutput::Sarif:
      write_all(stdout, scan_sarif(report, options.show));
      break;
    default:
      write_all(stdout, scan_text(report, options.show, wants_colour(stdout, options.color)));
  }
  // What is shown does not change the status: every finding counts.
  return exit_status_for(worst_decision(report, GuardDecision::Allow), options.fail_on);
}

}  // namespace corvane::cli
