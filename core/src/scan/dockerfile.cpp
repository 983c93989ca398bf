// Dockerfiles (the grammar is published on PyPI only as compiled wheels): read as the
// builder reads them. Parser directives (# escape=), comment lines, instructions continued
// by the escape character at the end of a line, and here-documents. RUN and ONBUILD RUN
// are commands: the shell form through a shell (a here-document without a command is the
// script itself), the exec form (a JSON array) without one.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvane/json_io.h"
#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {
namespace {

struct Line {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;   // before the newline (and a carriage return)
  std::uint32_t next = 0;  // where the next line starts
};

bool blank(char c) {
  return c == ' ' || c == '\t';
}

class Lines {
 public:
  explicit Lines(std::string_view file) : file_(file) {}

  bool next(Line& line) {
    if (at_ >= file_.size()) return false;
    const std::size_t newline = file_.find('\n', at_);
    const std::uint32_t stop = newline == std::string_view::npos
                                   ? static_cast<std::uint32_t>(file_.size())
                                   : static_cast<std::uint32_t>(newline);
    line.begin = at_;
    line.end = stop > at_ && file_[stop - 1] == '\r' ? stop - 1 : stop;
    line.next = newline == std::string_view::npos ? stop : stop + 1;
    at_ = line.next;
    return true;
  }

  std::string_view text(const Line& line) const {
    return file_.substr(line.begin, line.end - line.begin);
  }

 private:
  std::string_view file_;
  std::uint32_t at_ = 0;
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The escape directive of the file's first lines (# escape=`), before any instruction.
char escape_character(std::string_view file) {
  Lines lines(file);
  Line line;
  while (lines.next(line)) {
    const std::string_view text = trimmed(lines.text(line));
    if (!text.starts_with('#')) break;
    std::string_view directive = trimmed(text.substr(1));
    if (directive.starts_with("escape") || directive.starts_with("ESCAPE")) {
      directive = trimmed(directive.substr(6));
      if (directive.starts_with('=')) {
        directive = trimmed(directive.substr(1));
        if (directive == "`") return '`';
      }
    }
  }
  return '\\';
}

// The delimiters of the here-documents a line opens (<<EOF, <<-EOF, <<"EOF", <<'EOF').
std::vector<std::string> heredoc_delimiters(std::string_view text) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while ((at = text.find("<<", at)) != std::string_view::npos) {
    at += 2;
    if (at < text.size() && text[at] == '-') ++at;
    std::string delimiter;
    char quote = at < text.size() && (text[at] == '"' || text[at] == '\'') ? text[at] : '\0';
    if (quote != '\0') ++at;
    while (at < text.size() && !blank(text[at]) && text[at] != quote && text[at] != ';' &&
           text[at] != '&' && text[at] != '|' && text[at] != '>' && text[at] != '<') {
      delimiter += text[at++];
    }
    if (!delimiter.empty()) found.push_back(std::move(delimiter));
  }
  return found;
}

struct Instruction {
  std::string keyword;   // upper case
  MappedText arguments;  // the lines joined, continuations and comment lines removed
};

class Reader {
 public:
  Reader(std::string_view file, Collector& out)
      : file_(file), lines_(file), escape_(escape_character(file)), out_(out) {}

  void read() {
    Line line;
    while (lines_.next(line)) {
      const std::string_view text = lines_.text(line);
      const std::size_t start = text.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      if (text[start] == '#') {
        out_.comment(line.begin + static_cast<std::uint32_t>(start), text.substr(start));
        continue;
      }
      instruction(line, static_cast<std::uint32_t>(start));
    }
  }

 private:
  void instruction(const Line& first, std::uint32_t start) {
    Instruction found;
    std::uint32_t at = first.begin + start;
    while (at < first.end && !blank(file_[at])) {
      const char c = file_[at++];
      found.keyword += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    while (at < first.end && blank(file_[at])) ++at;
    Line line = first;
    line.begin = at;
    for (;;) {
      const std::string_view text = lines_.text(line);
      const bool continued = !trimmed(text).empty() && trimmed(text).back() == escape_;
      const std::size_t kept = continued ? text.rfind(escape_) : text.size();
      found.arguments.copy(file_, line.begin, line.begin + kept);
      if (!continued || !next_content_line(line)) break;
    }
    if (found.keyword == "ONBUILD") {
      const std::string_view rest = found.arguments.text;
      const std::size_t word = rest.find_first_of(" \t");
      std::string inner(rest.substr(0, word));
      for (char& c : inner) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (inner != "RUN" || word == std::string_view::npos) return;
      const std::size_t args = rest.find_first_not_of(" \t", word);
      if (args == std::string_view::npos) return;
      found.arguments = slice(found.arguments, args);
      found.keyword = "ONBUILD RUN";
    }
    if (found.keyword == "RUN" || found.keyword == "ONBUILD RUN") run(found);
  }

  // The next line of a continued instruction; comment lines and blank lines are skipped.
  bool next_content_line(Line& line) {
    while (lines_.next(line)) {
      const std::string_view text = trimmed(lines_.text(line));
      if (text.starts_with('#')) {
        out_.comment(line.begin, lines_.text(line));
        continue;
      }
      if (text.empty()) continue;
      return true;
    }
    return false;
  }

  static MappedText slice(const MappedText& text, std::size_t from) {
    MappedText out;
    out.text = text.text.substr(from);
    out.origin.assign(text.origin.begin() + static_cast<std::ptrdiff_t>(from), text.origin.end());
    return out;
  }

  void run(Instruction& found) {
    MappedText command = found.arguments;
    // Options of RUN (--mount=..., --network=..., --security=...).
    std::size_t skip = 0;
    const std::string& text = command.text;
    while (text.compare(skip, 2, "--") == 0) {
      const std::size_t end = text.find_first_of(" \t", skip);
      if (end == std::string::npos) return;
      skip = text.find_first_not_of(" \t", end);
      if (skip == std::string::npos) return;
    }
    command = slice(command, skip);
    if (command.empty()) return;
    const std::string where = found.keyword;
    if (command.text.front() == '[' && exec_form(command, where)) return;
    const std::vector<std::string> delimiters = heredoc_delimiters(command.text);
    if (delimiters.empty()) {
      add_shell_script(command, ScanSource::Dockerfile, where, command.origin.front(), out_);
      return;
    }
    with_heredocs(command, delimiters, where);
  }

  // ["executable", "arg", ...]: words run without a shell. Not a JSON array of strings:
  // the builder takes the text as the shell form.
  bool exec_form(const MappedText& command, const std::string& where) {
    const JsonDocument document = parse_json(command.text);
    if (!document.valid || !document.value.is_array() || document.value.empty()) return false;
    std::vector<MappedText> words;
    for (const nlohmann::json& word : document.value) {
      if (!word.is_string()) return false;
      MappedText mapped;
      mapped.put(word.get_ref<const std::string&>(), command.origin.front());
      words.push_back(std::move(mapped));
    }
    if (!words.empty()) words.back().origin.back() = command.origin.back();
    out_.add_argv(words, ScanSource::Dockerfile, where);
    return true;
  }

  // The here-documents' lines follow the instruction. RUN <<EOF alone runs the first one
  // as the script; otherwise the shell reads the line with its here-documents.
  void with_heredocs(MappedText command, const std::vector<std::string>& delimiters,
                     const std::string& where) {
    const std::string_view head = trimmed(command.text);
    const bool script_only = delimiters.size() == 1 && head.starts_with("<<") &&
                             head.find_first_of(" \t") == std::string_view::npos;
    MappedText body;
    for (const std::string& delimiter : delimiters) {
      Line line;
      while (lines_.next(line)) {
        std::string_view text = lines_.text(line);
        if (trimmed(text) == delimiter) {
          if (!script_only) {
            command.put('\n', line.begin);
            command.copy(file_, line.begin, line.end);
          }
          break;
        }
        MappedText& into = script_only ? body : command;
        if (!script_only || !into.empty()) into.put('\n', line.begin);
        into.copy(file_, line.begin, line.end);
      }
    }
    if (script_only) {
      add_shell_script(body, ScanSource::Dockerfile, where, command.origin.front(), out_);
    } else {
      add_shell_script(command, ScanSource::Dockerfile, where, command.origin.front(), out_);
    }
  }

  std::string_view file_;
  Lines lines_;
  char escape_;
  Collector& out_;
};

}  // namespace

void extract_dockerfile(std::string_view file, Collector& out) {
  Reader(file, out).read();
}

}  // namespace corvane::scanning
