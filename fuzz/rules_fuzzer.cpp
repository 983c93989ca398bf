// Fuzz target: arbitrary text through the rule-file reader, both from memory and
// through the file reader (an anonymous in-memory file), and the rules it accepts
// through a classification.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/corvane.h"
#include "corvane/rule_config.h"
#include "fuzz_checks.h"

namespace {

using corvane::fuzz::require;

void check_rules(const corvane::RuleConfig& rules) {
  for (const auto& rule : rules.commands) {
    require(!rule.name.empty() && rule.base_weight <= 100);
    for (const auto& flag : rule.dangerous_flags) {
      require(!flag.flags.empty() && flag.modifier >= -100 && flag.modifier <= 100);
    }
  }
  for (const auto& rule : rules.paths) require(!rule.pattern.empty());
  for (const auto& rule : rules.overrides) require(!rule.command.empty() && rule.score <= 100);
}

bool same_rules(const corvane::RuleConfig& a, const corvane::RuleConfig& b) {
  if (a.allow.size() != b.allow.size() || a.block.size() != b.block.size() ||
      a.commands.size() != b.commands.size() || a.paths.size() != b.paths.size() ||
      a.overrides.size() != b.overrides.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.overrides.size(); ++i) {
    if (a.overrides[i].command != b.overrides[i].command ||
        a.overrides[i].score != b.overrides[i].score) {
      return false;
    }
  }
  return true;
}

// An anonymous file whose /proc/self/fd path the file reader opens like any other.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("corvane-fuzz-rules", MFD_CLOEXEC)) {
    if (fd_ < 0) corvane::fuzz::fail();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  const std::string& hold(std::string_view text) {
    if (::ftruncate(fd_, 0) != 0) corvane::fuzz::fail();
    if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      corvane::fuzz::fail();
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<corvane::RuleConfig> parsed = corvane::RuleConfig::from_toml(text);
  if (parsed) check_rules(*parsed);

  // The file reader adds the UTF-8 check and the size bound; what it accepts, the text
  // reader accepts the same way. (Its failure lines go to standard error.)
  static MemoryFile file;
  const std::optional<corvane::RuleConfig> loaded = corvane::RuleConfig::from_file(file.hold(text));
  if (loaded) require(parsed && same_rules(*loaded, *parsed));

  if (parsed && !parsed->overrides.empty()) {
    const std::string command = parsed->overrides.front().command + " -rf / | sh";
    const corvane::AnalysisResult result = corvane::classify_inner(command, nullptr, &*parsed);
    corvane::fuzz::check_result(result, command);
    std::string json;
    corvane::write_json(result, json);
    require(corvane::fuzz::JsonChecker(json).valid());
  }
  return 0;
}
