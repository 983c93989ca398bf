// What a line carries from one command to the next: where its relative paths may be read
// (each `cd` adds a place, since a failed `cd` leaves the shell where it was), the
// variables its commands set for the commands after them, and the files it writes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "guard/model.h"

namespace corvane::guarding {

// A file written earlier in the line, with what it holds when the line tells.
struct WrittenFile {
  std::string path;                    // absolute, normal
  std::optional<std::string> content;  // nothing when the writer's output is not known
};

class LineState {
 public:
  explicit LineState(std::vector<Place> places) : places_(std::move(places)) {}

  std::span<const Place> places() const { return places_; }
  std::span<const Assignment> variables() const { return variables_; }
  std::span<const WrittenFile> written() const { return written_; }
  const WrittenFile* written_file(std::string_view path) const;

  // Takes in what `command` leaves for the commands after it.
  void after(const SimpleCommand& command);

 private:
  void add_place(const std::optional<std::string>& directory);
  void record_writes(const SimpleCommand& command);

  std::vector<Place> places_;
  std::vector<Assignment> variables_;
  std::vector<WrittenFile> written_;
};

}  // namespace corvane::guarding
