// corvane audit: every line of a log judged on all cores, one summary.
//
// The reading thread cuts the log into chunks of lines; a pool of workers takes chunks
// from a bounded queue, reads the commands out of them, judges them in one guard_batch
// call per chunk and adds them to a summary of its own. The workers' summaries merge
// into the same result as one thread's would (see audit_summary.h).
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "audit_summary.h"
#include "commands.h"
#include "json_input.h"
#include "line_reader.h"

namespace corvane::cli {
namespace {

constexpr std::size_t kChunkLines = 256;
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

struct Chunk {
  std::uint64_t first_line = 0;  // number of lines[0], from 1
  std::uint64_t bytes = 0;
  std::vector<std::string> lines;
};

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Chunk> queue;
  std::size_t capacity = 0;
  bool closed = false;
  std::size_t running = 0;
  std::atomic<std::uint64_t> lines_done{0};
  std::atomic<std::uint64_t> bytes_done{0};
};

// A one-line count on standard error, redrawn in place; silent when not a terminal.
class Progress {
 public:
  explicit Progress(std::optional<std::uint64_t> total) : total_(total) {}

  void show(std::uint64_t lines, std::uint64_t bytes) const {
    if (!enabled_) return;
    std::string text = fmt::format("\rcorvane: {} lines", grouped(lines));
    if (total_ && *total_ != 0) {
      const double share =
          std::min(100.0, 100.0 * static_cast<double>(bytes) / static_cast<double>(*total_));
      text += fmt::format(" ({:.0f}%)", share);
    }
    write_all(stderr, text);
    std::fflush(stderr);
  }
  void clear() const {
    if (enabled_) write_all(stderr, "\r\x1b[K");
  }

 private:
  bool enabled_ = isatty(STDERR_FILENO) != 0;
  std::optional<std::uint64_t> total_;
};

// The command of a line, or the reason it is skipped.
std::optional<std::string> command_of(std::string&& line, AuditForm form, SkipReason& skip) {
  if (!valid_utf8(line)) {
    skip = SkipReason::NotUtf8;
    return std::nullopt;
  }
  if (form != AuditForm::Jsonl) return std::move(line);
  JsonDocument document = parse_json(line);
  if (!document.valid) {
    skip =
        document.lone_surrogate_key == "command" ? SkipReason::NotEncodable : SkipReason::NotJson;
    return std::nullopt;
  }
  std::string* command = const_cast<std::string*>(string_member(document.value, "command"));
  if (command == nullptr) {
    skip = SkipReason::NoCommand;
    return std::nullopt;
  }
  return std::move(*command);
}

void judge_chunk(Chunk& chunk, AuditForm form, const ClassifyContext* context,
                 const GuardPolicy& policy, AuditSummary& summary) {
  std::vector<std::string> commands;
  std::vector<std::uint64_t> numbers;
  for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
    if (blank(chunk.lines[i])) {
      summary.add_blank();
      continue;
    }
    SkipReason skip = SkipReason::NotUtf8;
    std::optional<std::string> command = command_of(std::move(chunk.lines[i]), form, skip);
    if (!command) {
      summary.add_skipped(skip);
      continue;
    }
    commands.push_back(std::move(*command));
    numbers.push_back(chunk.first_line + i);
  }
  const std::vector<std::string_view> views(commands.begin(), commands.end());
  const std::vector<GuardVerdict> verdicts = guard_batch(views, context, policy);
  for (std::size_t i = 0; i < verdicts.size(); ++i) summary.add(numbers[i], verdicts[i]);
}

void work(Shared& shared, AuditForm form, const ClassifyContext* context, const GuardPolicy& policy,
          AuditSummary& summary) {
  for (;;) {
    Chunk chunk;
    {
      std::unique_lock lock(shared.mutex);
      shared.changed.wait(lock, [&] { return !shared.queue.empty() || shared.closed; });
      if (shared.queue.empty()) break;
      chunk = std::move(shared.queue.front());
      shared.queue.pop_front();
    }
    shared.changed.notify_all();
    judge_chunk(chunk, form, context, policy, summary);
    shared.lines_done += chunk.lines.size();
    shared.bytes_done += chunk.bytes;
  }
  {
    std::lock_guard lock(shared.mutex);
    --shared.running;
  }
  shared.changed.notify_all();
}

// Waits for `ready` under the lock, showing progress meanwhile.
template <typename Ready>
void wait_showing(Shared& shared, std::unique_lock<std::mutex>& lock, const Progress& progress,
                  Ready ready) {
  while (!shared.changed.wait_for(lock, kProgressInterval, ready)) {
    progress.show(shared.lines_done, shared.bytes_done);
  }
}

AuditForm detect_form(std::string_view first) {
  const std::size_t start = first.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string_view::npos || first[start] != '{') return AuditForm::Lines;
  const JsonDocument document = parse_json(first);
  return document.valid && document.value.is_object() ? AuditForm::Jsonl : AuditForm::Lines;
}

std::size_t worker_count(int jobs) {
  if (jobs > 0) return static_cast<std::size_t>(jobs);
  return std::max(1U, std::thread::hardware_concurrency());
}

struct Input {
  int fd = -1;
  std::optional<std::uint64_t> size;  // of a regular file
};

std::optional<Input> open_input(const std::string& source) {
  Input input;
  input.fd = source == "-" ? STDIN_FILENO : ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  int error = input.fd < 0 ? errno : 0;
  if (error == 0 && ::fstat(input.fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) error = EISDIR;
    if (S_ISREG(info.st_mode)) input.size = static_cast<std::uint64_t>(info.st_size);
  }
  if (error == 0) return input;
  fmt::print(stderr, "corvane: cannot open {}: {}\n", printable(source), std::strerror(error));
  return std::nullopt;
}

}  // namespace

CLI::App* add_audit(CLI::App& app, AuditOptions& options) {
  CLI::App* audit = app.add_subcommand("audit", "classify every line of a log and summarise");
  audit->description(
      "Classify every command of a log (one command per line, or JSON lines with a \"command\" "
      "field) on all cores and print a summary. Exit status as for check.");
  audit->add_option("FILE", options.file, "the log; \"-\" for standard input")->required();
  const std::map<std::string, AuditForm> forms{
      {"auto", AuditForm::Auto}, {"lines", AuditForm::Lines}, {"jsonl", AuditForm::Jsonl}};
  audit
      ->add_option("--format", options.form,
                   "auto (default): JSON lines when the first non-blank line is a JSON object")
      ->transform(CLI::CheckedTransformer(forms))
      ->option_text("auto|lines|jsonl");
  audit->add_option("--top", options.top, "entries per list (default 10)")->option_text("N");
  audit->add_flag("--json", options.json, "write the summary as one JSON object");
  audit->add_option("-j,--jobs", options.jobs, "threads that classify (default: one per core)")
      ->option_text("N");
  add_color_option(*audit, options.color);
  add_threshold_options(*audit, options.thresholds);
  add_context_options(*audit, options.context, true);
  return audit;
}

int run_audit(const AuditOptions& options) {
  if (options.top < 0) throw UsageError("--top must not be negative");
  if (options.jobs < 0) throw UsageError("--jobs must not be negative");
  const GuardPolicy policy = policy_of(options.thresholds);
  const std::optional<ClassifyContext> context = context_of(options.context);
  const std::optional<Input> input = open_input(options.file);
  if (!input) return kExitNoInput;

  const std::size_t top_n = static_cast<std::size_t>(options.top);
  const std::size_t workers = worker_count(options.jobs);
  const Progress progress(input->size);
  Shared shared;
  shared.capacity = 2 * workers;
  shared.running = workers;
  std::deque<AuditSummary> summaries;  // one per worker, stable addresses
  std::vector<std::thread> threads;
  AuditForm form = options.form;
  LineReader reader(input->fd);
  std::uint64_t lines = 0;

  const auto start_workers = [&] {
    for (std::size_t i = 0; i < workers; ++i) {
      AuditSummary& summary = summaries.emplace_back(top_n);
      threads.emplace_back(work, std::ref(shared), form, context ? &*context : nullptr,
                           std::cref(policy), std::ref(summary));
    }
  };
  Chunk chunk;
  const auto submit = [&] {
    std::unique_lock lock(shared.mutex);
    wait_showing(shared, lock, progress, [&] { return shared.queue.size() < shared.capacity; });
    shared.queue.push_back(std::move(chunk));
    lock.unlock();
    shared.changed.notify_all();
    chunk = Chunk{};
  };

  std::string line;
  std::uint64_t consumed = 0;
  while (reader.next(line)) {
    ++lines;
    if (form == AuditForm::Auto && !blank(line)) form = detect_form(line);
    if (threads.empty() && form != AuditForm::Auto) start_workers();
    if (chunk.lines.empty()) chunk.first_line = lines;
    chunk.lines.push_back(std::move(line));
    chunk.bytes += reader.consumed() - consumed;
    consumed = reader.consumed();
    if (chunk.lines.size() >= kChunkLines && !threads.empty()) submit();
  }
  if (form == AuditForm::Auto) form = AuditForm::Lines;  // nothing but blank lines
  if (threads.empty()) start_workers();
  if (!chunk.lines.empty()) submit();
  {
    std::unique_lock lock(shared.mutex);
    shared.closed = true;
    shared.changed.notify_all();
    wait_showing(shared, lock, progress, [&] { return shared.running == 0; });
  }
  for (std::thread& thread : threads) thread.join();
  if (input->fd != STDIN_FILENO) ::close(input->fd);
  progress.show(lines, consumed);
  progress.clear();

  AuditSummary summary(top_n);
  for (const AuditSummary& part : summaries) summary.merge(part);
  summary.set_lines(lines);
  const std::string_view form_name = form == AuditForm::Jsonl ? "jsonl" : "lines";
  const std::string text =
      options.json ? summary.json(options.file, form_name)
                   : summary.readable(options.file, form_name, wants_colour(stdout, options.color));
  write_all(stdout, text);
  return summary.exit_status();
}

}  // namespace corvane::cli
