// Finding, reading and modelling the custom rule files.
//
// toml++ is used header-only and without exceptions in this one translation unit,
// so the library carries no run-time dependency on a shared TOML library.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>
// (toml++ first: its configuration macros must precede any other inclusion of it.)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/rule_config.h"
#include "rules/unicode.h"

namespace corvane {
namespace {

constexpr std::string_view kProjectFile = ".corvane.toml";
constexpr std::string_view kUserFile = ".config/corvane/rules.toml";

// A rule file is written by hand and holds a few kilobytes. The project file comes
// from whatever repository the caller works in, so it may be hostile: toml++ needs
// some 40 bytes of memory and 60 ns per byte of input, and the file is read afresh
// on every call. 1 MiB keeps one call under about 50 MB and 100 ms.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// toml++ walks and frees its tree recursively (about 1 KiB of stack per nested
// array), so a dotted key of 100,000 parts overflows any stack. Documents that could
// nest deeper than this are refused before parsing; rule files need about ten levels.
constexpr std::size_t kMaxNesting = 128;

constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";
constexpr std::string_view kNotRegular = "not a regular file";
constexpr std::string_view kTooLarge = "file too large";

// ---------------------------------------------------------------------------
// Text and file system helpers

std::string join_path(std::string_view base, std::string_view name) {
  std::string path;
  path.reserve(base.size() + 1 + name.size());
  path.append(base);
  if (!base.empty() && base.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// "HOME", when it is set and valid UTF-8.
std::optional<std::string_view> home_variable() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return std::nullopt;
  const std::string_view value(home);
  if (!is_valid_utf8(value)) return std::nullopt;
  return value;
}

bool has_nul(const std::string& path) {
  return path.find('\0') != std::string::npos;
}

// Metadata query that follows symbolic links; any failure means "absent".
bool metadata_readable(const std::string& path) {
  struct stat info {};
  return !has_nul(path) && ::stat(path.c_str(), &info) == 0;
}

// strerror_r comes in a GNU flavour (returns the text) and an XSI one (fills buffer).
[[maybe_unused]] const char* strerror_text(const char* text, const char* /*buffer*/) {
  return text;
}
[[maybe_unused]] const char* strerror_text(int status, const char* buffer) {
  return status == 0 ? buffer : "Unknown error";
}

std::string error_text(int errnum) {
  std::array<char, 256> buffer{};
  return strerror_text(strerror_r(errnum, buffer.data(), buffer.size()), buffer.data());
}

// One line on standard error, in a single write so that concurrent lines stay whole.
void report(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

void report_read_failure(std::string_view path, std::string_view error) {
  std::string line = "corvane: failed to read ";
  line.append(path).append(": ").append(error).push_back('\n');
  report(line);
}

void report_parse_failure(std::string_view path) {
  std::string line = "corvane: failed to parse ";
  line.append(path).append(": invalid TOML or rule format\n");
  report(line);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Why a file with these attributes cannot serve as a rule file; empty when it can.
std::string unusable_kind(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return error_text(EISDIR);
  if (!S_ISREG(info.st_mode)) return std::string(kNotRegular);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) return std::string(kTooLarge);
  return {};
}

// Reads at most kMaxFileBytes + 1 bytes, so a file that grows while being read is
// still caught as too large.
std::optional<std::string> read_all(int fd, std::size_t size_hint, std::string& error) {
  std::string text(std::min(size_hint, kMaxFileBytes) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == text.size()) {
      if (length > kMaxFileBytes) {
        error = kTooLarge;
        return std::nullopt;
      }
      text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
    }
    const ssize_t count = ::read(fd, text.data() + length, text.size() - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = error_text(errno);
      return std::nullopt;
    }
    if (count == 0) break;
    length += static_cast<std::size_t>(count);
  }
  text.resize(length);
  return text;
}

// The whole content of a regular file as UTF-8 text. Only regular files are opened
// for reading: a FIFO would block and a device such as /dev/zero never ends. The
// attributes are checked again on the opened descriptor, so a file swapped in between
// cannot slip through.
std::optional<std::string> read_rule_text(const std::string& path, std::string& error) {
  if (has_nul(path)) {
    error = error_text(EINVAL);
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (error = unusable_kind(info); !error.empty()) return std::nullopt;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (::fstat(file.get(), &info) != 0) {
    error = error_text(errno);
    return std::nullopt;
  }
  if (error = unusable_kind(info); !error.empty()) return std::nullopt;
  auto text = read_all(file.get(), static_cast<std::size_t>(info.st_size), error);
  if (text && !is_valid_utf8(*text)) {
    error = kInvalidUtf8;
    return std::nullopt;
  }
  return text;
}

// ---------------------------------------------------------------------------
// Nesting bound, computed in one pass over the text before toml++ sees it.
//
// The scan follows the TOML structure just far enough to tell keys from values:
// strings and comments are skipped, dots count only inside keys and headers. Every
// key part counts two levels (a part may pass through an array of tables) and
// every array or inline table one; the result is never below the true depth.

std::size_t skip_multiline_string(std::string_view text, std::size_t i, char quote) {
  const char triple[] = {quote, quote, quote};
  const std::string_view closing(triple, 3);
  for (std::size_t j = i + 3; j < text.size();) {
    if (quote == '"' && text[j] == '\\') {
      j += 2;
    } else if (text.substr(j, 3) == closing) {
      j += 3;
      // Up to two quotes right before the closing ones belong to the content.
      for (int extra = 0; extra < 2 && j < text.size() && text[j] == quote; ++extra) ++j;
      return j;
    } else {
      ++j;
    }
  }
  return text.size();
}

// Index just past the string starting at text[i]; a single-line string left open
// stops before the newline.
std::size_t skip_string(std::string_view text, std::size_t i) {
  const char quote = text[i];
  if (text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) {
    return skip_multiline_string(text, i, quote);
  }
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (quote == '"' && text[j] == '\\') {
      ++j;
    } else if (text[j] == quote) {
      return j + 1;
    } else if (text[j] == '\n') {
      return j;
    }
  }
  return text.size();
}

std::size_t skip_comment(std::string_view text, std::size_t i) {
  const auto newline = text.find('\n', i);
  return newline == std::string_view::npos ? text.size() : newline;
}

class NestingScan {
 public:
  // False as soon as some node could lie deeper than kMaxNesting.
  bool step(char c) {
    switch (mode_) {
      case Mode::Header:
        return header(c);
      case Mode::Key:
        return key(c);
      case Mode::Value:
        return value(c);
    }
    return true;
  }

 private:
  enum class Mode : std::uint8_t { Key, Value, Header };
  struct Frame {
    bool is_table;
    std::uint16_t depth;  // depth of the container itself
  };

  bool header(char c) {
    if (c == '.') return add_key_part();
    if (c == ']') {
      statement_base_ = base_ + 2 * parts_ + 1;
      mode_ = Mode::Value;  // the rest of the line holds nothing that nests
    }
    return true;
  }

  bool key(char c) {
    switch (c) {
      case '.':
        return add_key_part();
      case '=':
        value_depth_ = base_ + 2 * parts_;
        mode_ = Mode::Value;
        return true;
      case '[':
        if (open_ == 0) start_key(0, Mode::Header);
        return true;
      default:
        return value(c);
    }
  }

  bool value(char c) {
    switch (c) {
      case '[':
        return push(false);
      case '{':
        return push(true);
      case ']':
      case '}':
        if (open_ > 0) --open_;
        mode_ = Mode::Value;
        return true;
      case ',':
        if (open_ > 0) next_element();
        return true;
      case '\n':
        if (open_ == 0) start_key(statement_base_, Mode::Key);
        return true;
      default:
        return true;
    }
  }

  bool add_key_part() {
    ++parts_;
    return base_ + 2 * parts_ + 1 <= kMaxNesting;
  }

  void start_key(std::size_t base, Mode mode) {
    base_ = base;
    parts_ = 1;
    mode_ = mode;
  }

  bool push(bool is_table) {
    if (value_depth_ + 1 > kMaxNesting || open_ == frames_.size()) return false;
    frames_[open_++] = Frame{is_table, static_cast<std::uint16_t>(value_depth_)};
    if (is_table) {
      start_key(value_depth_, Mode::Key);
    } else {
      ++value_depth_;
    }
    return true;
  }

  void next_element() {
    const Frame& frame = frames_[open_ - 1];
    if (frame.is_table) {
      start_key(frame.depth, Mode::Key);
    } else {
      value_depth_ = frame.depth + std::size_t{1};
      mode_ = Mode::Value;
    }
  }

  Mode mode_ = Mode::Key;
  std::size_t statement_base_ = 0;  // depth of the table the last header opened
  std::size_t base_ = 0;            // depth of the table the current key goes into
  std::size_t parts_ = 1;           // parts of the current key so far
  std::size_t value_depth_ = 0;     // depth of the value being read
  std::array<Frame, kMaxNesting> frames_{};
  std::size_t open_ = 0;
};

bool nests_too_deep(std::string_view text) {
  NestingScan scan;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = skip_string(text, i);
    } else if (c == '#') {
      i = skip_comment(text, i);
    } else {
      if (!scan.step(c)) return true;
      ++i;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Reading the parsed document. Missing keys and values of the wrong type both
// read as absent.

std::optional<std::string> string_at(const toml::table& table, std::string_view key) {
  const toml::node* node = table.get(key);
  const auto* text = node == nullptr ? nullptr : node->as_string();
  if (text == nullptr) return std::nullopt;
  return text->get();
}

// Required texts must be present and non-empty.
std::optional<std::string> required_string_at(const toml::table& table, std::string_view key) {
  auto text = string_at(table, key);
  if (text && text->empty()) return std::nullopt;
  return text;
}

template <typename Int>
Int clamped_integer_at(const toml::table& table, std::string_view key, Int low, Int high,
                       Int fallback) {
  const toml::node* node = table.get(key);
  const auto* integer = node == nullptr ? nullptr : node->as_integer();
  if (integer == nullptr) return fallback;
  return static_cast<Int>(std::clamp<std::int64_t>(integer->get(), low, high));
}

const toml::array* array_at(const toml::table& table, std::string_view key) {
  const toml::node* node = table.get(key);
  return node == nullptr ? nullptr : node->as_array();
}

// Elements of the sections that take only tables: a table without any key is skipped.
const toml::table* keyed_table(const toml::node& element) {
  const toml::table* table = element.as_table();
  return table == nullptr || table->empty() ? nullptr : table;
}

// A plain string element is a pattern of its own, an empty one included.
template <typename Rule>
std::optional<Rule> pattern_only(const toml::node& element) {
  const auto* text = element.as_string();
  if (text == nullptr) return std::nullopt;
  Rule rule;
  rule.pattern = text->get();
  return rule;
}

std::optional<AllowRule> read_allow(const toml::node& element) {
  if (element.is_string()) return pattern_only<AllowRule>(element);
  const toml::table* table = element.as_table();
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  AllowRule rule;
  rule.pattern = std::move(*pattern);
  if (auto reason = string_at(*table, "reason")) rule.reason = std::move(*reason);
  return rule;
}

std::optional<BlockRule> read_block(const toml::node& element) {
  if (element.is_string()) return pattern_only<BlockRule>(element);
  const toml::table* table = element.as_table();
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  BlockRule rule;
  rule.pattern = std::move(*pattern);
  if (auto reason = string_at(*table, "reason")) rule.reason = std::move(*reason);
  rule.mitre = string_at(*table, "mitre");
  return rule;
}

std::optional<CustomFlagRule> read_flag(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  const toml::array* flags = table == nullptr ? nullptr : array_at(*table, "flags");
  if (flags == nullptr) return std::nullopt;
  CustomFlagRule rule;
  for (const toml::node& flag : *flags) {
    if (const auto* text = flag.as_string()) rule.flags.push_back(text->get());
  }
  if (rule.flags.empty()) return std::nullopt;
  rule.modifier = clamped_integer_at<std::int8_t>(*table, "modifier", -100, 100, rule.modifier);
  if (auto description = string_at(*table, "description")) {
    rule.description = std::move(*description);
  }
  return rule;
}

std::optional<CustomCommandRule> read_command(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto name = required_string_at(*table, "name");
  if (!name) return std::nullopt;
  CustomCommandRule rule;
  rule.name = std::move(*name);
  if (auto intent = string_at(*table, "intent")) rule.intent = std::move(*intent);
  rule.base_weight = clamped_integer_at<std::uint8_t>(*table, "base_weight", 0, 100, 50);
  if (auto reversibility = string_at(*table, "reversibility")) {
    rule.reversibility = std::move(*reversibility);
  }
  rule.mitre = string_at(*table, "mitre");
  if (const toml::array* flags = array_at(*table, "dangerous_flags")) {
    for (const toml::node& flag : *flags) {
      if (auto flag_rule = read_flag(flag)) rule.dangerous_flags.push_back(std::move(*flag_rule));
    }
  }
  return rule;
}

std::optional<CustomPathRule> read_path(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto pattern = required_string_at(*table, "pattern");
  if (!pattern) return std::nullopt;
  CustomPathRule rule;
  rule.pattern = std::move(*pattern);
  if (auto sensitivity = string_at(*table, "sensitivity")) {
    rule.sensitivity = std::move(*sensitivity);
  }
  if (auto description = string_at(*table, "description")) {
    rule.description = std::move(*description);
  }
  return rule;
}

std::optional<ScoreOverride> read_override(const toml::node& element) {
  const toml::table* table = keyed_table(element);
  if (table == nullptr) return std::nullopt;
  auto command = required_string_at(*table, "command");
  if (!command) return std::nullopt;
  ScoreOverride rule;
  rule.command = std::move(*command);
  rule.score = clamped_integer_at<std::uint8_t>(*table, "score", 0, 100, 0);
  rule.reason = string_at(*table, "reason");
  return rule;
}

// Appends the accepted entries of one section, in file order; a section that is not
// an array is ignored.
template <typename Rule, typename Reader>
void read_section(const toml::table& root, std::string_view key, Reader read,
                  std::vector<Rule>& rules) {
  const toml::array* entries = array_at(root, key);
  if (entries == nullptr) return;
  for (const toml::node& element : *entries) {
    if (auto rule = read(element)) rules.push_back(std::move(*rule));
  }
}

std::optional<RuleConfig> parse_rules(std::string_view text) {
  if (nests_too_deep(text)) return std::nullopt;
  const toml::parse_result document = toml::parse(text);
  if (!document) return std::nullopt;
  const toml::table& root = document.table();
  RuleConfig config;
  read_section(root, "allow", read_allow, config.allow);
  read_section(root, "block", read_block, config.block);
  read_section(root, "commands", read_command, config.commands);
  read_section(root, "paths", read_path, config.paths);
  read_section(root, "overrides", read_override, config.overrides);
  return config;
}

std::optional<RuleConfig> load_rules(const std::string& path) {
  std::string error;
  const auto text = read_rule_text(path, error);
  if (!text) {
    report_read_failure(path, error);
    return std::nullopt;
  }
  auto config = parse_rules(*text);
  if (!config) report_parse_failure(path);
  return config;
}

// The first candidate whose metadata can be read decides, even when it cannot be
// loaded; the rest are not looked at.
std::optional<RuleConfig> discover_rules(const ClassifyContext* context) {
  if (context != nullptr) {
    for (const auto* base : {&context->project_root, &context->cwd}) {
      if (!base->has_value()) continue;
      const std::string path = join_path(**base, kProjectFile);
      if (metadata_readable(path)) return load_rules(path);
    }
  }
  if (const auto home = home_variable()) {
    const std::string path = join_path(*home, kUserFile);
    if (metadata_readable(path)) return load_rules(path);
  }
  return std::nullopt;
}

}  // namespace

// The public functions never throw: running out of memory means no custom rules.

std::optional<RuleConfig> RuleConfig::discover(const ClassifyContext* context) {
  try {
    return discover_rules(context);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<RuleConfig> RuleConfig::from_file(const std::string& path) {
  try {
    return load_rules(path);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<RuleConfig> RuleConfig::from_toml(std::string_view text) {
  try {
    return parse_rules(text);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace corvane
