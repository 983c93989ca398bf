// The log of hook decisions: one JSON line per decision, appended.
#include "decision_log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace corvane::cli {
namespace {

// UTC, to the millisecond: 2026-01-31T12:00:00.000Z.
std::string timestamp() {
  // Turns a hook decision into one JSON line and appends it to the log, opening and closing the
  // file for each entry. The time is read once, so its seconds and milliseconds belong to the same
  // instant.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03d}Z", text, static_cast<int>(millis));
}

nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
  // A missing value becomes null, so the key is still present in the line.
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

bool log_decision(const std::string& path, const LoggedDecision& entry) {
  nlohmann::ordered_json line;
  line["time"] = timestamp();
  line["format"] = name(entry.format);
  line["cwd"] = optional_text(entry.cwd);
  line["command"] = optional_text(entry.command);
  // The answer pointer must be set; it is dereferenced without a test.
  line["decision"] = name(entry.answer->decision);
  line["score"] = entry.answer->score ? nlohmann::ordered_json(*entry.answer->score) : nullptr;
  line["reason"] = entry.answer->reason;
  const std::string text = json_line(line);

  // O_APPEND places each write at the current end of the file, even when several processes log to
  // it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  if (written) {
    written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close() stands first so that it runs even after a failed or short write.
    written = (::close(fd) == 0) && written;
  }
  if (!written) {
    fmt::print(stderr, "corvane: cannot write the decision log {}: {}\n", path,
               std::strerror(errno));
  }
  return written;
}

}  // namespace corvane::cli
