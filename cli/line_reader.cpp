// Lines of a file descriptor, read in large blocks.
#include "line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "corvane/audit.h"

namespace corvane::cli {
namespace {

// Reads a descriptor block by block, either as lines through LineReader or whole through read_all.
// next hands out lines from buffer_, where start_ marks the first byte not yet handed out, and
// calls fill for another block when no newline is left.
constexpr std::size_t kBlock = 1 << 16;

// Appends up to `size` bytes (at most kBlock); the count read, 0 at the end, -1 on error.
ssize_t read_some(int fd, std::string& out, std::size_t size) {
  char block[kBlock];
  ssize_t n;
  do {
    n = ::read(fd, block, std::min(size, kBlock));
  } while (n < 0 && errno == EINTR);
  if (n > 0) out.append(block, static_cast<std::size_t>(n));
  return n;
}

}  // namespace

bool LineReader::fill() {
  if (end_) return false;
  if (start_ != 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  if (read_some(fd_, buffer_, kBlock) <= 0) end_ = true;
  return !end_;
}

bool LineReader::next(std::string& line) {
  std::size_t searched = start_;
  for (;;) {
    const std::size_t newline = buffer_.find('\n', searched);
    if (newline != std::string::npos) {
      line = without_line_end(std::string_view(buffer_).substr(start_, newline + 1 - start_));
      consumed_ += newline + 1 - start_;
      start_ = newline + 1;
      return true;
    }
    // The unfinished line has been searched already, and fill moves it to the front. With 10 bytes
    // buffered and start_ at 6, the search resumes at 4, the first new byte.
    searched = buffer_.size() - start_;
    if (!fill()) break;
  }
  if (start_ == buffer_.size()) return false;
  line.assign(buffer_, start_);
  consumed_ += buffer_.size() - start_;
  start_ = buffer_.size();
  return true;
}

bool read_all(int fd, std::string& out, std::size_t limit) {
  for (;;) {
    const ssize_t n = read_some(fd, out, kBlock);
    if (n < 0) return false;
    if (n == 0) return true;
    // Checked after appending, so out may exceed the limit by up to one block.
    if (out.size() > limit) return false;
  }
}

}  // namespace corvane::cli
