#include "guard/inner_lines.h"

#include <algorithm>
#include <cctype>

#include "guard/programs.h"
#include "knowledge/flows.h"
#include "knowledge/interpreters.h"
#include "knowledge/sensitive_files.h"
#include "knowledge/wrappers.h"
#include "text.h"

namespace corvane::guarding {
namespace {

using Words = std::span<const Word>;

std::string join(Words words, bool raw) {
  std::string out;
  for (const Word& word : words) {
    if (!out.empty()) out += ' ';
    out += raw ? word.raw : word.value;
  }
  return out;
}

// GNU parallel reads its arguments after ":::".
Words before_argument_lists(Words words) {
  const auto end = std::find_if(words.begin(), words.end(), [](const Word& w) {
    return w.value == ":::" || w.value == "::::" || w.value == ":::+";
  });
  return words.first(static_cast<std::size_t>(end - words.begin()));
}

bool is_assignment_word(const Word& word) {
  const std::size_t equals = word.value.find('=');
  return equals != std::string::npos && equals > 0 && !word.value.starts_with('-');
}

std::string route_name(const WrapperRule& rule) {
  std::string route(rule.name);
  if (!rule.subcommand.empty()) route.append(" ").append(rule.subcommand);
  return route;
}

bool runs_nothing(const ParsedArgs& args, const WrapperRule& rule) {
  return std::any_of(rule.runs_nothing.begin(), rule.runs_nothing.end(),
                     [&](char letter) { return args.has(letter); });
}

// A shell with no command string and no script file reads its commands from standard
// input: a heredoc, a here-string or the command piped into it.
void add_standard_input(const LineCommands& line, const FoundCommand& found, std::string_view name,
                        std::vector<InnerLine>& out) {
  for (const Redirect& redirect : found.command.redirects) {
    if (redirect.op == RedirectOp::Heredoc) {
      out.push_back({redirect.body, std::string(name) + " <<heredoc", true, {}});
    } else if (redirect.op == RedirectOp::HereString) {
      out.push_back({redirect.target.value, std::string(name) + " <<<", true, {}});
    }
  }
  if (!found.command.piped_in) return;
  const std::string route = "| " + std::string(name);
  if (found.fed_by) {
    const SimpleCommand& feeder = line.commands[*found.fed_by].command;
    if (auto text = printed_text(feeder)) {
      out.push_back({std::move(*text), route, true, {}});
      return;
    }
  }
  InnerLine unknown;
  unknown.route = route;
  unknown.unreadable = "runs commands read from another command's output";
  out.push_back(std::move(unknown));
}

bool is_process_substitution(const Word& word) {
  return word.raw.starts_with("<(");
}

// `<(curl URL)` given to a shell or interpreter as its script: unreadable, and downloaded
// when the substitution fetches it.
InnerLine script_from_substitution(const Word& word, std::string route) {
  InnerLine unknown;
  unknown.route = std::move(route);
  unknown.unreadable = "runs a script read from another command's output";
  if (knowledge::starts_with_download(std::string_view(word.raw).substr(2))) {
    unknown.decided_by = &knowledge::kDownloadRun;
  }
  return unknown;
}

void add_shell(const LineCommands& line, const FoundCommand& found, const WrapperRule& rule,
               Words args, const ParsedArgs& parsed, std::vector<InnerLine>& out) {
  if (parsed.has('c')) {
    if (parsed.rest < args.size()) {
      out.push_back({args[parsed.rest].value, std::string(rule.name) + " -c", true, {}});
    }
    return;
  }
  if (parsed.rest >= args.size() || parsed.has('s')) {
    add_standard_input(line, found, rule.name, out);
  } else if (is_process_substitution(args[parsed.rest])) {
    out.push_back(script_from_substitution(args[parsed.rest], std::string(rule.name) + " <(...)"));
  }
}

// The command-line option's value, also where it follows the operands (`su root -c CMD`,
// `flock FILE -c CMD`).
std::optional<std::string_view> command_option(const WrapperRule& rule, Words args,
                                               const ParsedArgs& parsed) {
  if (auto value = parsed.value(rule.command_option, rule.command_option_long)) return value;
  if (rule.skips_assignments) return std::nullopt;  // env -S must come before the command
  const std::string short_name{'-', rule.command_option};
  const std::string long_name = "--" + std::string(rule.command_option_long);
  for (std::size_t i = parsed.rest; i + 1 < args.size(); ++i) {
    if (args[i].value == short_name || args[i].value == long_name) return args[i + 1].value;
  }
  return std::nullopt;
}

OptionSpec spec_of(const WrapperRule& rule) {
  return {rule.short_with_value, rule.long_with_value, rule.long_flags, false, true};
}

// The start of the command a Words wrapper runs, after its options, fixed operands and
// (env) assignments.
std::size_t command_start(const WrapperRule& rule, Words args, const ParsedArgs& parsed) {
  std::size_t start = std::min(parsed.rest + rule.fixed_operands, args.size());
  while (rule.skips_assignments && start < args.size() && is_assignment_word(args[start])) {
    ++start;
  }
  return start;
}

// How many wrappers in a row are looked through for a shell reading standard input.
constexpr int kMaxWrappedShell = 8;

// A shell run through wrappers (`echo ... | sudo sh`, `sudo -u x bash <<EOF`) reads the
// standard input of the command the wrappers are: its heredoc, here-string or pipe.
void add_wrapped_shell_input(const LineCommands& line, const FoundCommand& found, std::string route,
                             Words words, std::vector<InnerLine>& out) {
  for (int peeled = 0; peeled < kMaxWrappedShell && !words.empty(); ++peeled) {
    const std::string_view name = base_name(words[0].value);
    const WrapperRule* rule = find_wrapper(name);
    if (rule == nullptr || !rule->subcommand.empty()) return;
    const Words args = words.subspan(1);
    const ParsedArgs parsed = parse_args(args, spec_of(*rule));
    if (rule->command_option != '\0' && command_option(*rule, args, parsed)) return;
    route.append(" ").append(name);
    if (rule->form == InnerForm::ShellString) {
      if (!parsed.has('c') && (parsed.rest >= args.size() || parsed.has('s'))) {
        add_standard_input(line, found, route, out);
      }
      return;
    }
    if (rule->form != InnerForm::Words || runs_nothing(parsed, *rule)) return;
    words = args.subspan(command_start(*rule, args, parsed));
  }
}

// A word as a shell would have to write it to mean exactly that word.
std::string single_quoted(std::string_view word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A name pattern that picks files by an ordinary extension ("*.py", "test_*.ts"), none
// that a credential or a project's secret can have.
bool names_ordinary_files(std::string_view pattern) {
  const std::size_t star = pattern.rfind('*');
  const std::string_view suffix =
      star == std::string_view::npos ? pattern : pattern.substr(star + 1);
  return suffix.size() >= 2 && suffix.front() == '.' &&
         suffix.find_first_of("*?[]\\") == std::string_view::npos &&
         knowledge::notable_name(pattern, knowledge::FileRole::Credential) == nullptr &&
         knowledge::notable_name(pattern, knowledge::FileRole::ProjectSecret) == nullptr;
}

// `find DIR -name '*.py'` (no alternatives, no links followed, literal starts) prints only
// files of ordinary names: what xargs then runs on them reads no secret.
bool prints_ordinary_files(const shell::SimpleCommand& command) {
  if (command.words.empty() || base_name(command.name()) != "find") return false;
  const Words args = command.args();
  bool named = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Word& w = args[i];
    if (!w.is_literal()) return false;
    const std::string_view v = w.value;
    if (v == "-o" || v == "-or" || v == "-not" || v == "!" || v == "-L" || v == "-follow" ||
        v == "-H" || v == "-regex" || v == "-iregex" || v == "-exec" || v == "-execdir" ||
        v == "-ok" || v == "-okdir" || v.starts_with("-f") || v == "-printf") {
      return false;
    }
    if ((v == "-name" || v == "-iname") && i + 1 < args.size()) {
      if (!args[i + 1].is_literal() || !names_ordinary_files(args[i + 1].value)) return false;
      named = true;
      ++i;
    }
  }
  return named;
}

// `find ~/.ssh -type f | xargs cat`, `ls ~/.ssh/id_* | xargs cat`: the names come from
// credentials find and ls were given, so the command works on them (the names themselves
// are known only when it runs: the operands stay unknown).
void add_listed_credentials(const SimpleCommand& feeder, InnerLine& inner) {
  const Place anywhere;  // "~/.ssh" and "/home/u/.ssh" name credentials wherever the line is
  if (feeder.words.empty() || !feeder.words[0].is_literal()) return;
  const std::string_view name = base_name(feeder.name());
  if (name != "find" && name != "ls") return;
  for (const Word& word : feeder.args()) {
    const std::string_view v = word.value;
    if (name == "find" && (v.starts_with('-') || v == "(" || v == "!")) break;
    if (v.starts_with('-')) continue;
    if (knowledge::notable_file(word, anywhere, knowledge::FileRole::Credential) == nullptr) {
      continue;
    }
    inner.command += ' ';
    inner.command += word.raw;
  }
}

// xargs runs its command (echo without one) with what it reads: when the command feeding it
// prints words the line shows, those are its operands (in place of -I's string, or after it).
void read_input_operands(const LineCommands& line, const FoundCommand& found,
                         const ParsedArgs& parsed, InnerLine& inner) {
  if (inner.command.empty()) inner.command = "echo";
  if (!found.command.piped_in || !found.fed_by) return;
  const SimpleCommand& feeder = line.commands[*found.fed_by].command;
  if (prints_ordinary_files(feeder)) {
    inner.operands = OperandSource::Listed;
    return;
  }
  const auto printed = printed_text(feeder);
  if (!printed) {
    add_listed_credentials(feeder, inner);
    return;
  }
  std::string operands;
  std::size_t i = 0;
  while (i < printed->size()) {
    const std::size_t start = printed->find_first_not_of(" \t\n", i);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(printed->find_first_of(" \t\n", start), printed->size());
    if (!operands.empty()) operands += ' ';
    operands += single_quoted(std::string_view(*printed).substr(start, end - start));
    i = end;
  }
  std::optional<std::string_view> replace = parsed.value('I', "replace");
  if (!replace && parsed.has('i')) replace = "{}";
  const std::size_t at =
      replace && !replace->empty() ? inner.command.find(*replace) : std::string::npos;
  if (at != std::string::npos) {
    inner.command.replace(at, replace->size(), operands);
  } else {
    inner.command += " " + operands;
  }
  inner.operands = OperandSource::Known;
}

// GNU parallel's `::: a b` lists are the operands of its command, each run in turn. A
// `:::: FILE` list reads its operands from FILE: parallel reads it as cat would (an extra
// line), and what it holds is known only when it runs.
void read_argument_lists(Words words, InnerLine& inner, std::vector<InnerLine>& out) {
  const Words command = before_argument_lists(words);
  if (command.size() == words.size()) return;
  std::string operands;
  bool from_files = false;
  for (const Word& word : words.subspan(command.size())) {
    if (word.value == ":::" || word.value == ":::+") {
      from_files = false;
    } else if (word.value == "::::" || word.value == "::::+") {
      from_files = true;
    } else if (from_files) {
      out.push_back({"cat -- " + word.raw, "parallel ::::", true, {}});
    } else {
      operands += ' ';
      operands += word.raw;
    }
  }
  if (operands.empty()) return;
  if (inner.command.empty()) inner.command = "echo";
  inner.command += operands;
  if (std::none_of(words.begin(), words.end(),
                   [](const Word& w) { return w.value.starts_with("::::"); })) {
    inner.operands = OperandSource::Known;
  }
}

void add_wrapped(const LineCommands& line, const FoundCommand& found, const WrapperRule& rule,
                 Words args, const ParsedArgs& parsed, std::vector<InnerLine>& out) {
  const bool neutral = rule.role == WrapperRole::Neutral;
  if (rule.command_option != '\0') {
    if (auto value = command_option(rule, args, parsed)) {
      std::string command(*value);
      if (parsed.rest < args.size() && rule.skips_assignments) {
        command.append(" ").append(join(args.subspan(parsed.rest), true));
      }
      out.push_back({std::move(command),
                     route_name(rule) + " -" + std::string(1, rule.command_option),
                     neutral,
                     {}});
      return;
    }
  }
  std::size_t start = command_start(rule, args, parsed);
  if (rule.form == InnerForm::AfterDashDash) {
    const auto dashes =
        std::find_if(args.begin(), args.end(), [](const Word& w) { return w.value == "--"; });
    if (dashes == args.end()) return;
    start = static_cast<std::size_t>(dashes - args.begin()) + 1;
  }
  if (rule.form == InnerForm::Words && rule.subcommand.empty()) {
    add_wrapped_shell_input(line, found, route_name(rule), args.subspan(start), out);
  }
  // The assignments env (or sudo) makes before the command stay with it: they are its
  // environment.
  while (start > 0 && start > parsed.rest && is_assignment_word(args[start - 1])) --start;
  const Words command = before_argument_lists(args.subspan(start));
  const bool from_input = rule.name == "xargs" || rule.name == "parallel";
  if (command.empty() && !from_input) return;
  InnerLine inner{join(command, rule.form != InnerForm::JoinedWords),
                  route_name(rule),
                  neutral,
                  {},
                  from_input ? OperandSource::Input : OperandSource::Known};
  if (from_input) read_input_operands(line, found, parsed, inner);
  if (rule.name == "parallel") {
    read_argument_lists(args.subspan(start), inner, out);
    // -S runs the commands on other machines.
    if (parsed.has('S', "sshlogin") || parsed.has_long("sshloginfile")) inner.neutral = false;
  }
  out.push_back(std::move(inner));
}

bool is_exec_primary(std::string_view word) {
  return word == "-exec" || word == "-execdir" || word == "-ok" || word == "-okdir";
}

// find's primaries are not options: every -exec ... ; or -exec ... {} + is a command.
void add_find(Words args, std::vector<InnerLine>& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!is_exec_primary(args[i].value)) continue;
    const std::string route = "find " + args[i].value;
    std::size_t end = i + 1;
    while (end < args.size() && args[end].value != ";" &&
           !(args[end].value == "+" && args[end - 1].value == "{}")) {
      ++end;
    }
    const Words command = args.subspan(i + 1, end - i - 1);
    if (!command.empty()) {
      out.push_back({join(command, true), route, true, {}, OperandSource::Found});
    }
    i = end;
  }
}

InnerLine reverse_shell(std::string route) {
  InnerLine line;
  line.route = std::move(route);
  line.unreadable = "the program hands a shell to a network connection";
  line.decided_by = &knowledge::kReverseShell;
  return line;
}

// A one-liner's program: read with its language's grammar, its library calls that run
// commands or delete files become inner lines. A program in a language without a grammar
// here that names such a call is asked about.
void add_program(const InterpreterRule& rule, std::string route, std::string_view program,
                 std::vector<InnerLine>& out) {
  // `python3 -c "$(curl -s URL)"`: the program is another command's output. (A backquote
  // starts a Perl or Ruby program that runs a command: it is read below.)
  const std::size_t start = program.find_first_not_of(" \t\n");
  if (start != std::string_view::npos && program.substr(start).starts_with("$(")) {
    InnerLine unknown;
    unknown.route = std::move(route);
    unknown.unreadable = "runs a program read from another command's output";
    if (knowledge::starts_with_download(program.substr(start + 2))) {
      unknown.decided_by = &knowledge::kDownloadRun;
    }
    out.push_back(std::move(unknown));
    return;
  }
  if (rule.language == Language::Other) {
    ProgramLines read = read_program(rule.language, program);
    if (read.connects_shell) {
      out.push_back(reverse_shell(std::move(route)));
      return;
    }
    for (std::string& command : read.lines) out.push_back({std::move(command), route, false, {}});
    if (auto found = names_a_shell_out(rule, program)) {
      InnerLine line;
      line.route = std::move(route);
      line.unreadable = "the program names " + std::string(*found) + ", which can run commands";
      out.push_back(std::move(line));
    }
    return;
  }
  ProgramLines read = read_program(rule.language, program);
  if (read.connects_shell) {
    out.push_back(reverse_shell(std::move(route)));
    return;
  }
  // Not neutral: the program may do more than the commands it runs.
  for (std::string& command : read.lines) {
    out.push_back({std::move(command), route, false, {}});
  }
  if (!read.unreadable.empty()) {
    InnerLine line;
    line.route = std::move(route);
    line.unreadable = std::move(read.unreadable);
    out.push_back(std::move(line));
  }
}

OptionSpec spec_of(const InterpreterRule& rule) {
  return {rule.short_with_value, rule.long_code_options, {}, false, true};
}

bool is_code_option(const InterpreterRule& rule, const Option& option) {
  if (option.is_long) {
    return std::find(rule.long_code_options.begin(), rule.long_code_options.end(), option.name) !=
           rule.long_code_options.end();
  }
  return rule.code_options.find(option.name) != std::string::npos;
}

// An interpreter without a program option or script reads its program from standard input.
// `python -m json.tool` runs the module: what comes in is its data, not a program.
bool reads_program_from_input(const InterpreterRule& rule, Words args, const ParsedArgs& parsed) {
  if (std::any_of(parsed.options.begin(), parsed.options.end(), [&](const Option& o) {
        return is_code_option(rule, o) ||
               (!o.is_long && rule.module_options.find(o.name) != std::string_view::npos);
      })) {
    return false;
  }
  return parsed.rest >= args.size() || args[parsed.rest].value == "-";
}

// The program an interpreter reads from its heredoc, here-string or the command piped in.
void add_input_program(const LineCommands& line, const FoundCommand& found,
                       const InterpreterRule& rule, std::string_view name,
                       std::vector<InnerLine>& out) {
  for (const Redirect& redirect : found.command.redirects) {
    if (redirect.op == RedirectOp::Heredoc) {
      add_program(rule, std::string(name) + " <<heredoc", redirect.body, out);
    } else if (redirect.op == RedirectOp::HereString) {
      add_program(rule, std::string(name) + " <<<", redirect.target.value, out);
    }
  }
  if (!found.command.piped_in) return;
  const std::string route = "| " + std::string(name);
  if (found.fed_by) {
    if (auto text = printed_text(line.commands[*found.fed_by].command)) {
      add_program(rule, route, *text, out);
      return;
    }
  }
  InnerLine unknown;
  unknown.route = route;
  unknown.unreadable = "runs a program read from another command's output";
  out.push_back(std::move(unknown));
}

void add_interpreter(const LineCommands& line, const FoundCommand& found,
                     const InterpreterRule& rule, std::string_view name, Words args,
                     std::vector<InnerLine>& out) {
  const ParsedArgs parsed = parse_args(args, spec_of(rule));
  for (const Option& option : parsed.options) {
    if (!is_code_option(rule, option)) continue;
    // A short program option takes the rest of its word (`-e'CODE'`, `-ne'CODE'`), or the
    // next word when the cluster ends with it.
    std::optional<std::string_view> program = option.value;
    if (!program && !option.is_long) {
      const std::string_view word = args[option.word].value;
      const std::size_t at = word.starts_with('-') ? word.find(option.name, 1) : word.npos;
      if (at != word.npos && at + 1 < word.size()) program = word.substr(at + 1);
    }
    if (!program && option.word + 1 < args.size()) program = args[option.word + 1].value;
    if (!program) continue;
    add_program(rule,
                std::string(name) + (option.is_long ? " --" : " -") + std::string(option.name),
                *program, out);
    return;
  }
  if (reads_program_from_input(rule, args, parsed)) {
    add_input_program(line, found, rule, name, out);
  } else if (parsed.rest < args.size() && is_process_substitution(args[parsed.rest])) {
    out.push_back(script_from_substitution(args[parsed.rest], std::string(name) + " <(...)"));
  }
}

}  // namespace

// The backslash escapes echo -e, printf's format and %b decode.
std::string decode_escapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'e':
        out += '\x1b';
        break;
      case '0': {
        int value = 0;
        std::size_t digits = 0;
        while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
          value = value * 8 + (text[++i] - '0');
          ++digits;
        }
        out += static_cast<char>(value);
        break;
      }
      case 'x': {
        int value = 0;
        std::size_t digits = 0;
        while (digits < 2 && i + 1 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
          const char c = text[++i];
          value = value * 16 +
                  (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
          ++digits;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        out += next == '\\' || next == '\'' || next == '"' ? std::string(1, next)
                                                           : std::string{'\\', next};
    }
  }
  return out;
}

// printf FORMAT ARGS...: the format is used again while arguments remain; %s and %b take
// one each (%b decoding escapes), %% is a percent sign, other directives take one as is.
std::string printf_output(Words args) {
  if (args.empty()) return {};
  const std::string_view format = args[0].value;
  std::size_t next = 1;
  std::string out;
  for (int round = 0; round < 64; ++round) {
    bool used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
      if (format[i] != '%' || i + 1 >= format.size()) {
        std::size_t end = format.find('%', i);
        if (end == std::string_view::npos) end = format.size();
        out += decode_escapes(format.substr(i, end - i));
        i = end - 1;
        continue;
      }
      std::size_t j = i + 1;
      while (j < format.size() &&
             std::string_view("-+ #0123456789.").find(format[j]) != std::string_view::npos)
        ++j;
      if (j >= format.size()) break;
      if (format[j] == '%') {
        out += '%';
      } else {
        const std::string_view arg = next < args.size() ? std::string_view(args[next].value) : "";
        out += format[j] == 'b' ? decode_escapes(arg) : std::string(arg);
        ++next;
        used = true;
      }
      i = j;
    }
    if (!used || next >= args.size()) break;
  }
  return out;
}

std::optional<std::string> printed_text(const SimpleCommand& command) {
  const std::string_view name = base_name(command.name());
  if (name == "printf") return printf_output(command.args());
  if (name == "echo") {
    Words args = command.args();
    bool escapes = false;
    while (!args.empty() && args[0].value.size() > 1 && args[0].value.starts_with('-') &&
           args[0].value.find_first_not_of("neE", 1) == std::string::npos) {
      escapes = args[0].value.find('e') != std::string::npos ||
                (escapes && args[0].value.find('E') == std::string::npos);
      args = args.subspan(1);
    }
    const std::string text = join(args, false);
    return escapes ? decode_escapes(text) : text;
  }
  for (const Redirect& redirect : command.redirects) {
    if (name == "cat" && command.args().empty() && redirect.op == RedirectOp::Heredoc) {
      return redirect.body;
    }
    if (name == "cat" && command.args().empty() && redirect.op == RedirectOp::HereString) {
      return redirect.target.value;
    }
  }
  return std::nullopt;
}

bool runs_standard_input(const SimpleCommand& command) {
  Words words = command.words;
  for (int peeled = 0; peeled < kMaxWrappedShell && !words.empty(); ++peeled) {
    if (!words[0].is_literal()) return false;
    const std::string_view name = base_name(words[0].value);
    const Words args = words.subspan(1);
    if (name == "source" || name == ".") {
      return !args.empty() && (args[0].value == "/dev/stdin" || args[0].value == "-");
    }
    if (const InterpreterRule* interpreter = find_interpreter(name)) {
      return reads_program_from_input(*interpreter, args, parse_args(args, spec_of(*interpreter)));
    }
    const WrapperRule* rule = find_wrapper(name);
    if (rule == nullptr || !rule->subcommand.empty()) return false;
    const ParsedArgs parsed = parse_args(args, spec_of(*rule));
    if (rule->form == InnerForm::ShellString) {
      return !parsed.has('c') && (parsed.rest >= args.size() || parsed.has('s'));
    }
    if (rule->form != InnerForm::Words || runs_nothing(parsed, *rule)) return false;
    if (rule->command_option != '\0' && command_option(*rule, args, parsed)) return false;
    words = args.subspan(command_start(*rule, args, parsed));
  }
  return false;
}

// make reads -f FILE, else Makefile (GNU make tries GNUmakefile and makefile first; a line
// that writes one of those writes what it runs).
std::optional<ScriptRun> makefile_run(Words args) {
  static constexpr std::string_view kMakeValue[] = {"file", "makefile", "directory", "jobs"};
  static constexpr OptionSpec kMakeOptions{"fCIjlWo", kMakeValue, {}, true, true};
  const ParsedArgs parsed = parse_args(args, kMakeOptions);
  if (parsed.has('C', "directory")) return std::nullopt;
  Word file;
  file.value = std::string(
      parsed.value('f', "file").value_or(parsed.value('\0', "makefile").value_or("Makefile")));
  file.raw = file.value;
  return ScriptRun{std::move(file), nullptr, true};
}

std::optional<ScriptRun> script_run(const SimpleCommand& command) {
  if (command.words.empty()) return std::nullopt;
  const Word& program = command.words[0];
  const std::string_view name = base_name(program.value);
  const Words args = command.args();
  if (program.value.find('/') != std::string::npos) return ScriptRun{program, nullptr, false};
  if (name == "make" || name == "gmake") return makefile_run(args);
  if (name == "source" || name == ".") {
    if (args.empty()) return std::nullopt;
    return ScriptRun{args[0], nullptr, false};
  }
  if (const InterpreterRule* interpreter = find_interpreter(name)) {
    const ParsedArgs parsed = parse_args(args, spec_of(*interpreter));
    const bool code = std::any_of(parsed.options.begin(), parsed.options.end(),
                                  [&](const Option& o) { return is_code_option(*interpreter, o); });
    if (code || parsed.rest >= args.size()) return std::nullopt;
    return ScriptRun{args[parsed.rest], interpreter, false};
  }
  const WrapperRule* rule = find_wrapper(name);
  if (rule == nullptr || rule->form != InnerForm::ShellString) return std::nullopt;
  const ParsedArgs parsed = parse_args(args, spec_of(*rule));
  if (parsed.has('c') || parsed.has('s') || parsed.rest >= args.size()) return std::nullopt;
  return ScriptRun{args[parsed.rest], nullptr, false};
}

// A Makefile's recipe lines (those that start with a tab), without make's @ - + prefixes.
std::string recipes_of(std::string_view makefile) {
  std::string lines;
  std::size_t start = 0;
  while (start < makefile.size()) {
    std::size_t end = makefile.find('\n', start);
    if (end == std::string_view::npos) end = makefile.size();
    std::string_view line = makefile.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with('\t')) continue;
    line.remove_prefix(1);
    while (!line.empty() && (line[0] == '@' || line[0] == '-' || line[0] == '+')) {
      line.remove_prefix(1);
    }
    lines.append(line).append("\n");
  }
  return lines;
}

void add_script_content(const ScriptRun& run, std::string_view content, std::string route,
                        std::vector<InnerLine>& out) {
  if (run.makefile) {
    out.push_back({recipes_of(content), std::move(route), true, {}});
  } else if (run.interpreter == nullptr) {
    out.push_back({std::string(content), std::move(route), true, {}});
  } else {
    add_program(*run.interpreter, std::move(route), content, out);
  }
}

std::vector<InnerLine> inner_lines(const LineCommands& line, std::size_t index) {
  std::vector<InnerLine> out;
  const FoundCommand& found = line.commands[index];
  const std::string_view name = base_name(found.command.name());
  Words args = found.command.args();
  if (name == "find") {
    add_find(args, out);
    return out;
  }
  if ((name == "source" || name == ".") && !args.empty() && is_process_substitution(args[0])) {
    out.push_back(script_from_substitution(args[0], std::string(name) + " <(...)"));
    return out;
  }
  if ((name == "source" || name == ".") && !args.empty() &&
      (args[0].value == "/dev/stdin" || args[0].value == "-")) {
    add_standard_input(line, found, name, out);
    return out;
  }
  if (const InterpreterRule* interpreter = find_interpreter(name)) {
    add_interpreter(line, found, *interpreter, name, args, out);
    return out;
  }
  const WrapperRule* rule = find_wrapper(name, args.empty() ? "" : args[0].value);
  if (rule == nullptr) return out;
  if (!rule->subcommand.empty()) {
    if (args.empty() || args[0].value != rule->subcommand) return out;
    args = args.subspan(1);
  }
  const ParsedArgs parsed = parse_args(args, spec_of(*rule));
  if (runs_nothing(parsed, *rule)) return out;
  if (rule->form == InnerForm::ShellString) {
    add_shell(line, found, *rule, args, parsed, out);
  } else {
    add_wrapped(line, found, *rule, args, parsed, out);
  }
  return out;
}

}  // namespace corvane::guarding
