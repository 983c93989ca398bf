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
#include <utility>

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
  const auto command =
      document.value.is_object() ? document.value.find("command") : document.value.end();
  if (command == document.value.end() || !command->is_string()) {
    skip = SkipReason::NoCommand;
    return std::nullopt;
  }
  return std::move(command->get_ref<std::string&>());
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

// Worker threads over a bounded queue of chunks, each with a summary of its own.
class Pool {
 public:
  Pool(std::size_t workers, std::size_t top_n, const Progress& progress,
       const ClassifyContext* context, const GuardPolicy& policy)
      : workers_(workers), top_n_(top_n), progress_(progress), context_(context), policy_(policy) {
    shared_.capacity = 2 * workers;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { close(); }

  bool started() const { return !threads_.empty(); }

  // The form is known once the first line that is not blank has been read.
  void start(AuditForm form) {
    shared_.running = workers_;
    for (std::size_t i = 0; i < workers_; ++i) {
      AuditSummary& summary = summaries_.emplace_back(top_n_);
      threads_.emplace_back(work, std::ref(shared_), form, context_, std::cref(policy_),
                            std::ref(summary));
    }
  }

  void submit(Chunk&& chunk) {
    std::unique_lock lock(shared_.mutex);
    wait_showing(lock, [this] { return shared_.queue.size() < shared_.capacity; });
    shared_.queue.push_back(std::move(chunk));
    lock.unlock();
    shared_.changed.notify_all();
  }

  // Waits for every chunk submitted; the workers' summaries merged.
  AuditSummary finish() {
    close();
    AuditSummary summary(top_n_);
    for (const AuditSummary& part : summaries_) summary.merge(part);
    return summary;
  }

 private:
  template <typename Ready>
  void wait_showing(std::unique_lock<std::mutex>& lock, Ready ready) {
    while (!shared_.changed.wait_for(lock, kProgressInterval, ready)) {
      progress_.show(shared_.lines_done, shared_.bytes_done);
    }
  }

  void close() {
    {
      std::unique_lock lock(shared_.mutex);
      shared_.closed = true;
      shared_.changed.notify_all();
      wait_showing(lock, [this] { return shared_.running == 0; });
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  std::size_t workers_;
  std::size_t top_n_;
  const Progress& progress_;
  const ClassifyContext* context_;
  const GuardPolicy& policy_;
  Shared shared_;
  std::deque<AuditSummary> summaries_;  // stable addresses
  std::vector<std::thread> threads_;
};

AuditForm detect_form(std::string_view first) {
  const std::size_t start = first.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string_view::npos || first[start] != '{') return AuditForm::Lines;
  const JsonDocument document = parse_json(first);
  return document.valid && document.value.is_object() ? AuditForm::Jsonl : AuditForm::Lines;
}

constexpr int kMaxJobs = 256;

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
  if (input.fd > STDIN_FILENO) ::close(input.fd);
  fmt::print(stderr, "corvane: cannot open {}: {}\n", printable(source), std::strerror(error));
  return std::nullopt;
}

struct Read {
  AuditForm form = AuditForm::Lines;
  std::uint64_t lines = 0;
  std::uint64_t bytes = 0;
};

// Cuts the log into chunks for the pool, started once the form is known.
Read read_log(int fd, AuditForm form, Pool& pool) {
  LineReader reader(fd);
  Read read;
  Chunk chunk;
  std::string line;
  while (reader.next(line)) {
    ++read.lines;
    if (form == AuditForm::Auto && !blank(line)) form = detect_form(line);
    if (!pool.started() && form != AuditForm::Auto) pool.start(form);
    if (chunk.lines.empty()) chunk.first_line = read.lines;
    chunk.lines.push_back(std::move(line));
    chunk.bytes += reader.consumed() - read.bytes;
    read.bytes = reader.consumed();
    if (chunk.lines.size() >= kChunkLines && pool.started()) pool.submit(std::exchange(chunk, {}));
  }
  if (form == AuditForm::Auto) form = AuditForm::Lines;  // nothing but blank lines
  if (!pool.started()) pool.start(form);
  if (!chunk.lines.empty()) pool.submit(std::move(chunk));
  read.form = form;
  return read;
}

}  // namespace

CLI::App* add_audit(CLI::App& app, AuditOptions& options) {
  CLI::App* audit = app.add_subcommand("audit", "classify every line of a log and summarise");
  audit->footer(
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
  if (options.jobs < 0 || options.jobs > kMaxJobs) {
    throw UsageError(fmt::format("--jobs must lie between 0 and {}", kMaxJobs));
  }
  const GuardPolicy policy = policy_of(options.thresholds);
  const std::optional<ClassifyContext> context = context_of(options.context);
  const std::optional<Input> input = open_input(options.file);
  if (!input) return kExitNoInput;

  const std::size_t top_n = static_cast<std::size_t>(options.top);
  const Progress progress(input->size);
  Pool pool(worker_count(options.jobs), top_n, progress, context ? &*context : nullptr, policy);
  const Read read = read_log(input->fd, options.form, pool);
  if (input->fd != STDIN_FILENO) ::close(input->fd);
  AuditSummary summary = pool.finish();
  progress.show(read.lines, read.bytes);
  progress.clear();
  summary.set_lines(read.lines);
  const std::string_view form_name = read.form == AuditForm::Jsonl ? "jsonl" : "lines";
  const std::string text =
      options.json ? summary.json(options.file, form_name)
                   : summary.readable(options.file, form_name, wants_colour(stdout, options.color));
  write_all(stdout, text);
  return summary.exit_status();
}

}  // namespace corvane::cli
