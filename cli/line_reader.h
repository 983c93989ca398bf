// Lines of a file descriptor, read in large blocks.
#pragma once

#include <cstdint>
#include <string>

namespace corvane::cli {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its "\n" (nor a "\r" before it); false at the end of input.
  // The last line counts even without a final "\n".
  bool next(std::string& line);
  // Bytes handed out so far, line ends included.
  std::uint64_t consumed() const { return consumed_; }

 private:
  bool fill();

  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool end_ = false;
  std::uint64_t consumed_ = 0;
};

// Everything left on a file descriptor, up to `limit` bytes; false when it holds more or
// cannot be read.
bool read_all(int fd, std::string& out, std::size_t limit);

}  // namespace corvane::cli
