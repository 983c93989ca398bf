// corvane audit: every line of one or more logs judged on all cores, one summary.
//
// The reading thread cuts each log into chunks of lines; a pool of workers takes chunks
// from a bounded queue and judges each with audit_lines into a summary of its own. The
// workers' summaries merge into the same result as one thread's would (corvane/audit.h).
#include "corvane/audit.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "commands.h"
#include "line_reader.h"

namespace corvane::cli {
namespace {

constexpr std::size_t kChunkLines = 256;
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

struct Chunk {
  std::size_t source = 0;  // index of the log
  LogForm form = LogForm::Lines;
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

void work(Shared& shared, const std::vector<std::string>& sources, const ClassifyContext* context,
          const GuardPolicy& policy, AuditSummary& summary) {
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
    audit_lines(chunk.lines, sources[chunk.source], chunk.form, chunk.first_line, context, policy,
                summary);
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
  Pool(std::size_t workers, std::size_t top_n, const std::vector<std::string>& sources,
       const Progress& progress, const ClassifyContext* context, const GuardPolicy& policy)
      : top_n_(top_n), progress_(progress) {
    shared_.capacity = 2 * workers;
    shared_.running = workers;
    for (std::size_t i = 0; i < workers; ++i) {
      AuditSummary& summary = summaries_.emplace_back(top_n_);
      threads_.emplace_back(work, std::ref(shared_), std::cref(sources), context, std::cref(policy),
                            std::ref(summary));
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { close(); }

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

  std::size_t top_n_;
  const Progress& progress_;
  Shared shared_;
  std::deque<AuditSummary> summaries_;  // stable addresses
  std::vector<std::thread> threads_;
};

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

void close_input(const Input& input) {
  if (input.fd > STDIN_FILENO) ::close(input.fd);
}

// The size of all logs when each is a regular file. Each is opened once before any
// work, so that one that cannot be opened stops the audit at once.
bool survey(const std::vector<std::string>& files, std::optional<std::uint64_t>& total) {
  total = 0;
  for (const std::string& file : files) {
    const std::optional<Input> input = open_input(file);
    if (!input) return false;
    close_input(*input);
    if (total && input->size) {
      *total += *input->size;
    } else {
      total.reset();
    }
  }
  return true;
}

// Cuts one log into chunks for the pool. Chunks wait until the log's form is known: it
// is taken from the first line that is not blank.
void read_log(std::size_t source, int fd, AuditForm choice, Pool& pool, std::uint64_t& bytes) {
  LineReader reader(fd);
  std::optional<LogForm> form;
  if (choice != AuditForm::Auto)
    form = choice == AuditForm::Jsonl ? LogForm::Jsonl : LogForm::Lines;
  std::uint64_t lines = 0;
  std::uint64_t consumed = 0;
  Chunk chunk;
  std::string line;
  while (reader.next(line)) {
    ++lines;
    if (!form && !blank(line)) form = detect_form(line);
    if (chunk.lines.empty()) chunk.first_line = lines;
    chunk.lines.push_back(std::move(line));
    chunk.bytes += reader.consumed() - consumed;
    consumed = reader.consumed();
    if (chunk.lines.size() >= kChunkLines && form) {
      chunk.source = source;
      chunk.form = *form;
      pool.submit(std::exchange(chunk, {}));
    }
  }
  chunk.source = source;
  chunk.form = form.value_or(LogForm::Lines);  // nothing but blank lines
  pool.submit(std::move(chunk));               // even empty: it names the log
  bytes += consumed;
}

}  // namespace

CLI::App* add_audit(CLI::App& app, AuditOptions& options) {
  CLI::App* audit = app.add_subcommand("audit", "classify every line of a log and summarise");
  audit->footer(
      "Classify every command of one or more logs (one command per line, or JSON lines with a "
      "\"command\" field) on all cores and print one summary. Exit status as for check.");
  audit->add_option("FILE", options.files, "the logs; \"-\" for standard input")->required();
  const std::map<std::string, AuditForm> forms{
      {"auto", AuditForm::Auto}, {"lines", AuditForm::Lines}, {"jsonl", AuditForm::Jsonl}};
  audit
      ->add_option("--format", options.form,
                   "auto (default): JSON lines when the first non-blank line is a JSON object")
      ->transform(CLI::CheckedTransformer(forms))
      ->option_text("auto|lines|jsonl");
  audit->add_option("--top", options.top, "entries per list (default 10)")->option_text("N");
  audit->add_flag("--json", options.json, "write the summary as one JSON object");
  add_jobs_option(*audit, options.jobs, "threads that classify (default: one per core)");
  add_color_option(*audit, options.color);
  add_threshold_options(*audit, options.thresholds);
  add_context_options(*audit, options.context, true);
  return audit;
}

int run_audit(const AuditOptions& options) {
  if (options.top < 0 || static_cast<std::size_t>(options.top) > kMaxTop) {
    throw UsageError(fmt::format("--top must lie between 0 and {}", kMaxTop));
  }
  const std::size_t workers = worker_count(options.jobs);
  if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
    throw UsageError("standard input (\"-\") can be read only once");
  }
  const GuardPolicy policy = policy_of(options.thresholds);
  const std::optional<ClassifyContext> context = context_of(options.context);
  std::optional<std::uint64_t> total;
  if (!survey(options.files, total)) return kExitNoInput;

  const std::size_t top_n = static_cast<std::size_t>(options.top);
  const Progress progress(total);
  Pool pool(workers, top_n, options.files, progress, context ? &*context : nullptr, policy);
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::optional<Input> input = open_input(options.files[i]);
    if (!input) return kExitNoInput;
    read_log(i, input->fd, options.form, pool, bytes);
    close_input(*input);
  }
  const AuditSummary summary = pool.finish();
  progress.show(summary.lines(), bytes);
  progress.clear();
  write_all(stdout,
            options.json ? summary.json() : summary.readable(wants_colour(stdout, options.color)));
  return summary.exit_status();
}

}  // namespace corvane::cli
