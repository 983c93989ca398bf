// What a line carries from one command to the next: where its relative paths may be read
// (each `cd` adds a place, since a failed `cd` leaves the shell where it was), the
// variables its commands set for the commands after them, and the files it writes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "guard/model.h"

namespace corvane::guarding {

// A file written earlier in the line, with what it holds when the line tells.
struct WrittenFile {
  std::string path;                    // absolute, normal
  std::optional<std::string> content;  // nothing when the writer's output is not known
  bool downloaded = false;             // fetched from the network (curl -o, wget)
};

class LineState {
 public:
  // `places` (where the line starts) outlive the state.
  explicit LineState(std::span<const Place> places) : start_(places) {}

  std::span<const Place> places() const {
    return places_.empty() ? start_ : std::span<const Place>(places_);
  }
  std::span<const Assignment> variables() const { return variables_; }
  std::span<const WrittenFile> written() const { return written_; }
  const WrittenFile* written_file(std::string_view path) const;

  // A package script the line set (`npm pkg set scripts.test=...`), or nothing.
  std::optional<std::string_view> package_script(std::string_view name) const;
  // Whether the line wrote package.json some other way: its scripts are unknown.
  bool package_json_written() const;

  // Takes in what `command` leaves for the commands after it.
  // `fed_by`: the command piped into this one, when the line tells (what tee writes).
  void after(const SimpleCommand& command, const SimpleCommand* fed_by = nullptr);

 private:
  void add_place(const std::optional<std::string>& directory);
  void record_writes(const SimpleCommand& command);
  void record_package_scripts(const SimpleCommand& command);
  void record_download(const SimpleCommand& command);
  void record_tee(const SimpleCommand& command, const SimpleCommand* fed_by);
  void record_copy(const SimpleCommand& command);
  void add_written(WrittenFile file);

  std::span<const Place> start_;
  std::vector<Place> places_;  // after a `cd`: the places of the start and those added
  std::vector<Assignment> variables_;
  std::vector<WrittenFile> written_;
  std::vector<std::pair<std::string, std::string>> package_scripts_;
};

// The package script a command runs: `npm test`, `npm run build`, `yarn lint`, `pnpm dev`.
std::optional<std::string_view> package_script_run(const SimpleCommand& command);

}  // namespace corvane::guarding
