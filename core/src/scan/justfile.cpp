// justfiles (no grammar of them is published): read line by line as just reads them. A
// recipe is a header at the start of a line and the indented lines below it; each body
// line runs in a shell of its own, unless the body starts with a shebang or the recipe is
// marked [script], when the body is one script. Backticks in assignments run when the
// justfile is evaluated. {{ expressions }} become shell variables.
#include <algorithm>
#include <string>
#include <vector>

#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {
namespace {

struct Line {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;  // before the newline (and a carriage return)
};

std::vector<Line> lines_of(std::string_view file) {
  std::vector<Line> lines;
  std::uint32_t begin = 0;
  for (std::uint32_t i = 0; i <= file.size(); ++i) {
    if (i < file.size() && file[i] != '\n') continue;
    std::uint32_t end = i;
    if (end > begin && file[end - 1] == '\r') --end;
    lines.push_back({begin, end});
    begin = i + 1;
  }
  return lines;
}

bool blank(char c) {
  return c == ' ' || c == '\t';
}

bool identifier_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// A recipe header: [@]name [parameters]: [dependencies], not an assignment (:=).
std::string recipe_header(std::string_view line) {
  std::size_t i = line.starts_with('@') ? 1 : 0;
  const std::size_t start = i;
  while (i < line.size() && identifier_character(line[i])) ++i;
  if (i == start) return {};
  const std::size_t colon = line.find(':', i);
  if (colon == std::string_view::npos || line.substr(colon).starts_with(":=")) return {};
  return std::string(line.substr(start, i - start));
}

// A body line with {{ }} replaced and {{{{ kept as {{.
MappedText interpolated(std::string_view file, std::uint32_t begin, std::uint32_t end) {
  MappedText out;
  std::uint32_t i = begin;
  while (i < end) {
    if (file.substr(i, 4) == "{{{{") {
      out.put("{{", i);
      i += 4;
    } else if (file.substr(i, 2) == "{{") {
      const std::size_t close = file.substr(0, end).find("}}", i + 2);
      const std::uint32_t stop =
          close == std::string_view::npos ? end : static_cast<std::uint32_t>(close + 2);
      std::string name;
      for (std::uint32_t k = i + 2; k < stop; ++k) {
        const char c = file[k];
        if (blank(c) && name.empty()) continue;
        if (c != '_' &&
            !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
          if (c != '}' && !blank(c)) name.clear();
          break;
        }
        name += c;
      }
      std::string variable = "${";
      variable.append(name.empty() ? std::string_view("JUST_VALUE") : std::string_view(name));
      variable.push_back('}');
      out.put(variable, i);
      i = stop;
    } else {
      out.copy(file, i, i + 1);
      ++i;
    }
  }
  return out;
}

// Backticks of an assignment (name := `command`): each runs in a shell.
void add_backticks(std::string_view file, const Line& line, Collector& out) {
  std::uint32_t i = line.begin;
  while (i < line.end) {
    const std::size_t open = file.substr(0, line.end).find('`', i);
    if (open == std::string_view::npos) return;
    const std::size_t close = file.substr(0, line.end).find('`', open + 1);
    if (close == std::string_view::npos) return;
    MappedText command;
    command.copy(file, open + 1, close);
    add_shell_script(command, ScanSource::Justfile, "backtick", static_cast<std::uint32_t>(open),
                     out);
    i = static_cast<std::uint32_t>(close + 1);
  }
}

class Reader {
 public:
  Reader(std::string_view file, Collector& out) : file_(file), out_(out) {}

  void read() {
    for (const Line& line : lines_of(file_)) {
      const std::string_view text = file_.substr(line.begin, line.end - line.begin);
      const bool indented = !text.empty() && blank(text.front());
      if (!recipe_.empty() && (indented || text.empty())) {
        body_line(line, text);
        continue;
      }
      finish_recipe();
      top_line(line, text);
    }
    finish_recipe();
  }

 private:
  void top_line(const Line& line, std::string_view text) {
    if (text.starts_with('#')) {
      out_.comment(line.begin, text);
      return;
    }
    if (text.starts_with('[')) {
      if (text.find("script") != std::string_view::npos) script_attribute_ = true;
      return;
    }
    if (text.find(":=") != std::string_view::npos) {
      add_backticks(file_, line, out_);
      return;
    }
    recipe_ = recipe_header(text);
    script_ = script_attribute_;
    script_attribute_ = false;
    indent_ = 0;
    first_body_ = true;
  }

  void body_line(const Line& line, std::string_view text) {
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
      if (script_) script_lines_.push_back(line);
      return;
    }
    if (first_body_) {
      indent_ = static_cast<std::uint32_t>(text.find_first_not_of(" \t"));
      script_ = script_ || text.substr(indent_).starts_with("#!");
      first_body_ = false;
    }
    if (script_) {
      script_lines_.push_back(line);
      return;
    }
    std::uint32_t begin = line.begin + static_cast<std::uint32_t>(text.find_first_not_of(" \t"));
    if (file_[begin] == '#') {
      out_.comment(begin, file_.substr(begin, line.end - begin));
      return;
    }
    while (begin < line.end && (file_[begin] == '@' || file_[begin] == '-')) ++begin;
    continued_.push_back({begin, line.end});
    if (line.end > begin && file_[line.end - 1] == '\\') return;  // continues below
    MappedText command;
    for (std::size_t k = 0; k < continued_.size(); ++k) {
      if (k > 0) command.put('\n', continued_[k].begin);
      command.append(interpolated(file_, continued_[k].begin, continued_[k].end));
    }
    const std::uint32_t start = continued_.front().begin;
    continued_.clear();
    add_shell_script(command, ScanSource::Justfile, "recipe " + recipe_, start, out_);
  }

  // A script recipe: the body is one script (a shebang other than a shell's is not read).
  void finish_recipe() {
    if (!script_lines_.empty()) {
      const Line& first = script_lines_.front();
      const std::uint32_t from = std::min(first.begin + indent_, first.end);
      const std::string_view head = file_.substr(from, first.end - from);
      if (!head.starts_with("#!") || shell_shebang(head)) {
        MappedText script;
        for (const Line& line : script_lines_) {
          const std::uint32_t begin = std::min(line.begin + indent_, line.end);
          script.append(interpolated(file_, begin, line.end));
          script.put('\n', line.end);
        }
        add_shell_script(script, ScanSource::Justfile, "recipe " + recipe_, kNoValue, out_);
      }
    }
    script_lines_.clear();
    continued_.clear();
    recipe_.clear();
    script_ = false;
  }

  std::string_view file_;
  Collector& out_;
  std::string recipe_;
  bool script_ = false;
  bool script_attribute_ = false;
  bool first_body_ = true;
  std::uint32_t indent_ = 0;
  std::vector<Line> script_lines_;
  std::vector<Line> continued_;
};

}  // namespace

void extract_justfile(std::string_view file, Collector& out) {
  Reader(file, out).read();
}

}  // namespace corvane::scanning
