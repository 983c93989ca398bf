#include "guard/line_state.h"

#include <algorithm>

#include "guard/inner_lines.h"
#include "knowledge/flows.h"
#include "shell/options.h"
#include "text.h"

namespace corvane::guarding {
namespace {

// Past this many places a relative path is unknown: the line moves about too much to follow.
constexpr std::size_t kMaxPlaces = 4;
constexpr std::size_t kMaxVariables = 64;
constexpr std::size_t kMaxWritten = 64;
constexpr std::size_t kMaxContentBytes = 64 * 1024;

// The directory `cd`/`pushd` goes to: its first operand, the home without one; nothing
// when the text cannot tell.
std::optional<std::string> cd_target(const SimpleCommand& command) {
  const auto args = command.args();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    if (v == "--") {
      if (i + 1 == args.size()) break;
      const Word& target = args[i + 1];
      if (!target.is_literal() && !target.has_tilde) return std::nullopt;
      return target.value;
    }
    if (v.size() > 1 && v.starts_with('-') &&
        v.find_first_not_of("LPe@", 1) == std::string_view::npos) {
      continue;
    }
    if (!args[i].is_literal() && !args[i].has_tilde && !args[i].has_expansion) return std::nullopt;
    if (args[i].has_expansion) {
      // $HOME and $PWD are read by the place; any other expansion is unknown.
      const bool known = v.starts_with("$HOME") || v.starts_with("${HOME}");
      if (!known) return std::nullopt;
      std::string home("~");
      home.append(v.substr(v.starts_with("${") ? 7 : 5));
      return home;
    }
    return std::string(v);
  }
  return std::string("~");
}

// `export NAME=value`, `declare -x NAME=value`, `readonly`, `local`: the assignments their
// words make; `export NAME` alone exports a value the line cannot see.
void declared_variables(const SimpleCommand& command, std::vector<Assignment>& out) {
  for (const Word& word : command.args()) {
    if (word.value.starts_with('-') || word.value.starts_with('+')) continue;
    const std::size_t equals = word.value.find('=');
    Assignment assignment;
    assignment.name = word.value.substr(0, equals);
    if (equals == std::string::npos) {
      assignment.value.has_expansion = true;  // whatever it held
    } else {
      assignment.value = word;
      assignment.value.value = word.value.substr(equals + 1);
    }
    out.push_back(std::move(assignment));
  }
}

bool declares(std::string_view name) {
  return name == "export" || name == "declare" || name == "typeset" || name == "readonly" ||
         name == "local";
}

// Commands after which any variable may hold anything: a sourced file, an eval.
bool environment_unknown_after(std::string_view name) {
  return name == "source" || name == "." || name == "eval" || name == "alias";
}

bool is_package_runner(std::string_view name) {
  return name == "npm" || name == "yarn" || name == "pnpm" || name == "bun";
}

}  // namespace

std::optional<std::string_view> package_script_run(const SimpleCommand& command) {
  if (command.words.size() < 2 || !command.words[0].is_literal()) return std::nullopt;
  const std::string_view tool = base_name(command.name());
  if (!is_package_runner(tool)) return std::nullopt;
  const auto args = command.args();
  const std::string_view verb = args[0].value;
  for (std::string_view lifecycle : {"test", "start", "stop", "restart"}) {
    if (verb == lifecycle) return lifecycle;
  }
  if (verb == "t" || verb == "tst") return "test";
  if (verb == "run" || verb == "run-script" || verb == "rum" || verb == "urn") {
    if (args.size() < 2) return std::nullopt;
    return std::string_view(args[1].value);
  }
  // yarn NAME and pnpm NAME run a script of that name.
  if ((tool == "yarn" || tool == "pnpm") && !verb.starts_with('-')) return verb;
  return std::nullopt;
}

std::optional<std::string_view> LineState::package_script(std::string_view name) const {
  for (auto it = package_scripts_.rbegin(); it != package_scripts_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

bool LineState::package_json_written() const {
  return std::any_of(written_.begin(), written_.end(),
                     [](const WrittenFile& f) { return base_name(f.path) == "package.json"; });
}

// `npm pkg set scripts.test='...'` (also several key=value pairs), `npm set-script NAME CMD`.
void LineState::record_package_scripts(const SimpleCommand& command) {
  if (command.words.size() < 3 || base_name(command.name()) != "npm") return;
  const auto args = command.args();
  if (args[0].value == "set-script" && args.size() >= 3) {
    package_scripts_.emplace_back(args[1].value, args[2].value);
    return;
  }
  if (args[0].value != "pkg" || args[1].value != "set") return;
  for (const Word& word : args.subspan(2)) {
    constexpr std::string_view kPrefix = "scripts.";
    const std::size_t equals = word.value.find('=');
    if (!word.value.starts_with(kPrefix) || equals == std::string::npos) continue;
    package_scripts_.emplace_back(word.value.substr(kPrefix.size(), equals - kPrefix.size()),
                                  word.value.substr(equals + 1));
  }
}

void LineState::add_written(WrittenFile file) {
  if (written_.size() < kMaxWritten) written_.push_back(std::move(file));
}

// How curl and wget read the options that matter here (from their man pages): which short
// options take a value, so that "-fsSLo i.sh" reads as -o i.sh.
constexpr std::string_view kCurlLongValue[] = {"output", "data",    "header",     "user",
                                               "url",    "request", "user-agent", "config"};
constexpr shell::OptionSpec kCurlOptions{
    "AbcCdDeEFHKmoPQrtTuUwxXyYz", kCurlLongValue, {}, true, true};
constexpr std::string_view kWgetLongValue[] = {
    "output-document", "output-file", "directory-prefix", "input-file", "execute",
    "user-agent",      "tries"};
constexpr shell::OptionSpec kWgetOptions{"oOaBeilPtTUwQ", kWgetLongValue, {}, true, true};

constexpr std::string_view kTeeLongFlags[] = {"append", "ignore-interrupts", "output-error"};
constexpr shell::OptionSpec kTeeOptions{"", {}, kTeeLongFlags, true, true};
constexpr std::string_view kCopyLongValue[] = {
    "target-directory", "suffix", "mode",   "owner",   "group",
    "context",          "backup", "sparse", "reflink", "preserve"};
constexpr shell::OptionSpec kCopyOptions{"tSmogZ", kCopyLongValue, {}, true, true};

// The file a download writes: curl -o FILE / -O, wget -O FILE or, by default, the URL's
// last part.
void LineState::record_download(const SimpleCommand& command) {
  if (command.words.empty() || !command.words[0].is_literal()) return;
  const std::string_view tool = base_name(command.name());
  if (tool != "curl" && tool != "wget") return;
  const auto args = command.args();
  const ParsedArgs parsed = parse_args(args, tool == "curl" ? kCurlOptions : kWgetOptions);
  std::optional<std::string_view> output =
      tool == "curl" ? parsed.value('o', "output") : parsed.value('O', "output-document");
  std::string_view url;
  // Every operand is a URL, with or without its scheme.
  for (std::size_t k : parsed.operands) url = args[k].value;
  std::string file;
  const bool remote_name = tool == "wget" || parsed.has('O', "remote-name");
  if (output) {
    file = std::string(*output);
  } else if (remote_name && !url.empty()) {
    file = std::string(base_name(url.substr(0, url.find_first_of("?#"))));
  }
  if (file.empty() || file == "-") return;
  Word word;
  word.value = std::move(file);
  if (const auto path = shell::resolve_word(word, places().front())) {
    add_written({*path, std::nullopt, true});
  }
}

// `printf '...' | tee x.sh`: each file gets what the command piped in prints, or what it
// downloads; `tee -a` adds to what the line wrote there before.
void LineState::record_tee(const SimpleCommand& command, const SimpleCommand* fed_by) {
  if (command.words.empty() || !command.words[0].is_literal() ||
      base_name(command.name()) != "tee") {
    return;
  }
  const auto args = command.args();
  const ParsedArgs parsed = parse_args(args, kTeeOptions);
  const bool append = parsed.has('a', "append");
  std::optional<std::string> content;
  bool downloaded = false;
  if (command.piped_in && fed_by != nullptr) {
    content = printed_text(*fed_by);
    downloaded =
        knowledge::pipe_source(*fed_by, places().front()) == knowledge::PipeSource::Download;
  }
  for (std::size_t k : parsed.operands) {
    const auto path = shell::resolve_word(args[k], places().front());
    if (!path) continue;
    std::optional<std::string> written = content;
    if (append) {
      const WrittenFile* before = written_file(*path);
      written = before != nullptr && before->content && content
                    ? std::optional(*before->content + "\n" + *content)
                    : std::nullopt;
    }
    if (written && written->size() > kMaxContentBytes) written.reset();
    add_written({*path, std::move(written), downloaded});
  }
}

// `cp a.sh b.sh`, `mv`, `install`: the copy holds what the line wrote into the source.
void LineState::record_copy(const SimpleCommand& command) {
  if (command.words.empty() || !command.words[0].is_literal()) return;
  const std::string_view name = base_name(command.name());
  if (name != "cp" && name != "mv" && name != "install") return;
  const auto args = command.args();
  const ParsedArgs parsed = parse_args(args, kCopyOptions);
  if (parsed.operands.size() != 2) return;
  const auto from = shell::resolve_word(args[parsed.operands[0]], places().front());
  const auto to = shell::resolve_word(args[parsed.operands[1]], places().front());
  const WrittenFile* source = from ? written_file(*from) : nullptr;
  if (source == nullptr || !to) return;
  WrittenFile copy{*to, source->content, source->downloaded};
  add_written(std::move(copy));
}

const WrittenFile* LineState::written_file(std::string_view path) const {
  for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
    if (it->path == path) return &*it;
  }
  return nullptr;
}

void LineState::add_place(const std::optional<std::string>& directory) {
  if (places_.empty()) places_.assign(start_.begin(), start_.end());
  Place next = places_.back().after_cd(directory);
  if (places_.size() >= kMaxPlaces) next.cwd_unknown = true;
  const bool known = std::any_of(places_.begin(), places_.end(), [&](const Place& p) {
    return p.cwd_unknown == next.cwd_unknown && p.cwd == next.cwd;
  });
  if (!known) places_.push_back(std::move(next));
}

void LineState::after(const SimpleCommand& command, const SimpleCommand* fed_by) {
  record_writes(command);
  record_download(command);
  record_tee(command, fed_by);
  record_copy(command);
  record_package_scripts(command);
  if (command.words.empty()) {
    for (const Assignment& a : command.assignments) {
      if (variables_.size() < kMaxVariables) variables_.push_back(a);
    }
    return;
  }
  if (!command.words[0].is_literal()) return;
  const std::string_view name = base_name(command.name());
  if (name == "cd" || name == "pushd") add_place(cd_target(command));
  if (name == "popd") return;  // back to a place the line has already been
  std::vector<Assignment> declared;
  if (declares(name)) declared_variables(command, declared);
  if (environment_unknown_after(name)) {
    Assignment anything;
    anything.name = "*";
    anything.value.has_expansion = true;
    declared.push_back(std::move(anything));
  }
  for (Assignment& a : declared) {
    if (variables_.size() < kMaxVariables) variables_.push_back(std::move(a));
  }
}

// A redirection's file gets what the command prints, when the words tell (echo, printf,
// cat of a heredoc); `>>` adds to what the line wrote there before.
void LineState::record_writes(const SimpleCommand& command) {
  for (const Redirect& redirect : command.redirects) {
    if (!shell::writes_to_file(redirect)) continue;
    const auto path = shell::resolve_word(redirect.target, places().front());
    if (!path) continue;
    std::optional<std::string> content;
    if (redirect.fd.value_or(1) == 1) content = printed_text(command);
    if (redirect.op == RedirectOp::Append) {
      const WrittenFile* before = written_file(*path);
      if (before == nullptr || !before->content || !content) {
        content.reset();
      } else {
        content = *before->content + "\n" + *content;
      }
    }
    if (content && content->size() > kMaxContentBytes) content.reset();
    // `curl -s URL > x.sh`: what the download prints.
    const bool downloaded =
        redirect.fd.value_or(1) == 1 &&
        knowledge::pipe_source(command, places().front()) == knowledge::PipeSource::Download;
    add_written({*path, std::move(content), downloaded});
  }
}

}  // namespace corvane::guarding
