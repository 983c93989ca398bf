// Toolchains: interpreters and compilers asked for their version, Python's modules that
// only read (json.tool, pip's listings) or serve the folder to the network, and the build
// tools' options that run a command line (make --eval, gcc -wrapper, cmake -E).
#include <algorithm>
#include <optional>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

// Recognises calls of interpreters, compilers and build tools that just report a version, that
// print or serve files, or that carry another command line in their arguments. kPrograms ties
// program names to tables of rows, and a row holds either a check, a yes-or-no test on the parsed
// Invocation, or a code function that appends the text it extracts to a Code vector. Extracted
// text is not judged here: it is passed on with its form, CommandLine or Unreadable, and a label
// naming where it came from. The functions share no state, and the Python checks all start from
// python_module. Arguments that a Proof check cannot account for make it fail, so the row does not
// match.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options. These programs stop reading their own options at
// the script or module they run, and spell long options with one dash (-version,
// -wrapper): the checks read their words, every word an operand to the parser.

constexpr OptionSpec kWordsOnly{"", {}, {}, true, false, true};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

std::string join_raw(std::span<const Word> words) {
  // Built from raw, while the checks compare value. The result owns its text, so it can be moved
  // into a Code entry. No words give an empty string, which is why callers test for that before
  // they add a separating space.
  std::string line;
  for (const Word& w : words) {
    if (!line.empty()) line += ' ';
    line += w.raw;
  }
  return line;
}

bool one_of(std::string_view word, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Every word is one of the program's version flags: `python3 --version`, `java -version`.
template <const auto& kFlags>
bool only_version_flags(const Invocation& in) {
  // The emptiness test matters because all_of is true for an empty range: without it a bare
  // `python`, which starts the interpreter, would pass as a version query. A single word that is
  // not literal or not in the list fails the whole call, so `node -v app.js` does not match.
  return !in.words.empty() && std::all_of(in.words.begin(), in.words.end(), [](const Word& w) {
    return w.is_literal() && one_of(w.value, kFlags);
  });
}

// The lists are kept per program because the same letter differs between them: -v makes Python
// verbose and still runs code, so it is missing here, while for node it prints the version.
constexpr auto kPythonVersion = kWords<"-V", "--version", "-VV">;
// Also used by the php and ruby rows, and through the node row by tsc, so a flag added here widens
// what counts as a version query for all of them.
constexpr auto kNodeVersion = kWords<"-v", "--version">;
constexpr auto kPerlVersion = kWords<"-v", "-V", "--version">;
constexpr auto kJavaVersion = kWords<"-version", "--version", "-fullversion">;
constexpr auto kRustVersion = kWords<"-V", "--version", "-vV">;
// Some of these, such as -v, are also valid in a real compile. They count only because
// only_version_flags demands that no other word is present: `cc -v` matches, `gcc -v main.c` does
// not.
constexpr auto kCompilerVersion =
    kWords<"--version", "-v", "-dumpversion", "-dumpfullversion", "-dumpmachine", "-V">;
constexpr auto kLongVersion = kWords<"--version">;
constexpr auto kMakeVersion = kWords<"--version", "-v">;
constexpr auto kDenoVersion = kWords<"--version", "-V">;
constexpr auto kShortVersion = kWords<"-v">;
constexpr auto kHaskellVersion = kWords<"--version", "--numeric-version">;
// The bare word version is accepted for `zig version`, and since the row is shared it is accepted
// for julia and elixir too.
constexpr auto kWordVersion = kWords<"version", "--version", "-v">;

// python [FLAGS] -m MODULE ARGS: the module and the words it is given. Flags that run
// other code (-c, -i) or a script mean no module.
struct PythonModule {
  // Both members are views into the words of the invocation and own nothing, so a PythonModule
  // must not outlive them. args starts right after the module name and may be empty.
  std::string_view name;
  std::span<const Word> args;
};

// Walks the words from the left until a flag cluster containing m names the module. Anything it
// cannot place gives nullopt, which callers read as not a module run, so a flag missing from the
// letter sets makes the checks miss rather than misread the call.
std::optional<PythonModule> python_module(std::span<const Word> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view v = words[i].value;
    // A word that does not start with a dash is a script, and a lone - is a program read from
    // standard input. In both cases a later -m belongs to that program and not to Python, so the
    // search has to stop here. Long options end it as well.
    if (!words[i].is_literal() || !v.starts_with('-') || v == "-" || v.starts_with("--")) {
      return std::nullopt;
    }
    const std::string_view letters = v.substr(1);
    const std::size_t m = letters.find('m');
    if (m != std::string_view::npos) {
      // The letters before m must be plain switches. One that takes a value or runs code, such as
      // c, would claim the rest of the word, and the m would then be part of its text and not the
      // module flag.
      if (letters.substr(0, m).find_first_not_of("BEIOPqsSub") != std::string_view::npos) {
        return std::nullopt;
      }
      // The module may be glued to the flag: `-mpip list` has the letters mpip, giving the name
      // pip and the arguments from the next word on.
      if (m + 1 < letters.size()) return PythonModule{letters.substr(m + 1), words.subspan(i + 1)};
      // With the module in its own word, that word must exist and be literal, since a name that is
      // only known at run time cannot be compared. The check also keeps subspan(i + 2) within the
      // words.
      if (i + 1 >= words.size() || !words[i + 1].is_literal()) return std::nullopt;
      return PythonModule{words[i + 1].value, words.subspan(i + 2)};
    }
    // These two take their value from the next word. In `python3 -X dev -m pip` the value dev has
    // to be skipped, or it would look like a script and end the search before -m.
    if (v == "-W" || v == "-X") {
      ++i;
      continue;
    }
    if (v.starts_with("-W") || v.starts_with("-X")) continue;
    if (letters.find_first_not_of("BEIOPqsSubdv") != std::string_view::npos) return std::nullopt;
  }
  // The flags ran out without an m, so no module was named.
  return std::nullopt;
}

bool runs_module(const Invocation& in, std::string_view name) {
  const auto module = python_module(in.words);
  return module && module->name == name;
}

// python -m pip ARGS is pip ARGS, judged with pip's rows.
void pip_module(const Invocation& in, std::vector<Code>& out) {
  const auto module = python_module(in.words);
  // Exact comparison: `python -m pytest` adds nothing to out. For `python3 -m pip install -i URL
  // p` the line built below is `pip install -i URL p`, and a bare `python -m pip` gives just `pip`
  // with no trailing space.
  if (!module || module->name != "pip") return;
  std::string line = "pip";
  if (!module->args.empty()) line.append(" ").append(join_raw(module->args));
  out.push_back({std::move(line), CodeForm::CommandLine, "python -m pip"});
}

bool pip_module_only(const Invocation& in) {
  // True for any pip command, `install` included. Whether pip merely reads is settled through the
  // line that pip_module emits, so this check says nothing about it on its own.
  return runs_module(in, "pip");
}

// json.tool's own options; its first operand is read, a second one is written.
bool json_tool_option(std::span<const Word> args, std::size_t& i) {
  // Tells whether args[i] is a known option. The index is passed by reference because an option
  // with a separate value has to consume that value as well; unknown options return false and make
  // the caller give up.
  const std::string_view v = args[i].value;
  for (std::string_view flag : {"--sort-keys", "--tab", "--no-indent", "--compact", "--json-lines",
                                "--no-ensure-ascii", "-h", "--help"}) {
    if (v == flag) return true;
  }
  if (v.starts_with("--indent=")) return true;
  if (v == "--indent" && i + 1 < args.size()) {
    // Steps onto the value, and the caller's loop then steps past it. In `--indent 2 data.json`
    // the 2 would otherwise be taken for the input file and data.json for the output.
    ++i;
    return true;
  }
  return false;
}

// Has three outcomes that callers must keep apart: nullopt when this is not json.tool or the
// arguments are not understood, an engaged null pointer when no file is named and standard input
// is read, and a pointer to the file's word, which lives in the invocation.
std::optional<const Word*> json_tool_file(const Invocation& in) {
  const auto module = python_module(in.words);
  if (!module || module->name != "json.tool") return std::nullopt;
  const Word* file = nullptr;
  for (std::size_t i = 0; i < module->args.size(); ++i) {
    const Word& w = module->args[i];
    // A lone - is an operand and not an option, so it falls through and is recorded as the file.
    if (w.value.starts_with('-') && w.value != "-") {
      if (!json_tool_option(module->args, i)) return std::nullopt;
      continue;
    }
    if (file != nullptr) return std::nullopt;  // a second file is written
    file = &w;
  }
  return file;
}

bool json_tool_reads(const Invocation& in) {
  const auto file = json_tool_file(in);
  // The first test asks if the call was understood, the second if a file was named at all; the
  // order keeps both dereferences valid. `python -m json.tool --sort-keys < a.json` has no file
  // operand and passes, while a named file must disclose nothing.
  return file && (*file == nullptr || disclosure_of(**file, in.place) == Disclosure::Nothing);
}

bool json_tool_reads_role(const Invocation& in, FileRole role) {
  const auto file = json_tool_file(in);
  // A null pointer means standard input, which has no name to look up, so it never matches a role.
  return file && *file != nullptr && notable_file(**file, in.place, role) != nullptr;
}
bool json_tool_reads_credential(const Invocation& in) {
  return json_tool_reads_role(in, FileRole::Credential);
}
bool json_tool_reads_project_secret(const Invocation& in) {
  return json_tool_reads_role(in, FileRole::ProjectSecret);
}

bool is_loopback(std::string_view host) {
  // Strips the brackets of an IPv6 literal: for [::1] the closing bracket is at 4, so three
  // characters from position 1 are kept, giving ::1. Without a closing bracket the rest of the
  // string is kept.
  if (host.starts_with('[')) host = host.substr(1, host.find(']') - 1);
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

// python -m http.server [-b ADDR] [PORT]: every address unless bound to the loopback.
bool python_serves_network(const Invocation& in) {
  const auto module = python_module(in.words);
  // SimpleHTTPServer is the Python 2 name of the same module.
  if (!module || (module->name != "http.server" && module->name != "SimpleHTTPServer")) {
    return false;
  }
  const auto args = module->args;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    // A bind flag with nothing after it does not decide here and falls through to the final true.
    // Ports and other arguments are passed over, so `8000` alone still counts as serving the
    // network.
    if ((v == "-b" || v == "--bind") && i + 1 < args.size()) return !is_loopback(args[i + 1].value);
    // The 7 is the length of `--bind=`.
    if (v.starts_with("--bind=")) return !is_loopback(v.substr(7));
  }
  return true;
}

// php -S ADDR:PORT serves the folder at that address.
bool php_serves_network(const Invocation& in) {
  for (std::size_t i = 0; i + 1 < in.words.size(); ++i) {
    if (in.words[i].value != "-S") continue;
    const std::string_view address = in.words[i + 1].value;
    // The last colon is the one before the port, because an IPv6 address has colons of its own:
    // [::1]:8000 splits into [::1] and 8000. With no colon, substr takes the whole word.
    const std::size_t colon = address.rfind(':');
    return !is_loopback(address.substr(0, colon));
  }
  return false;
}

// ruby -run -e httpd [DIR] [--bind-address=ADDR]: WEBrick on every address by default.
bool ruby_serves_network(const Invocation& in) {
  // Both words are needed, in any position: -run loads Ruby's un library, which offers other
  // commands besides httpd, so neither word is enough by itself.
  bool un = false;
  bool httpd = false;
  for (const Word& w : in.words) {
    un = un || w.value == "-run";
    httpd = httpd || w.value == "httpd";
    if (w.value.starts_with("--bind-address=")) return false;
  }
  return un && httpd;
}

// http-server [-a ADDR]: 0.0.0.0 unless told otherwise.
bool node_http_server_serves_network(const Invocation& in) {
  for (std::size_t i = 0; i + 1 < in.words.size(); ++i) {
    if (in.words[i].value == "-a" || in.words[i].value == "--address") {
      return !is_loopback(in.words[i + 1].value);
    }
  }
  // Reached when no address option with a value was seen, including a call with no words at all,
  // since the default is to listen everywhere.
  return true;
}

// make --eval=TEXT: its recipe lines and $(shell ...) calls are command lines.
void make_eval_lines(std::string_view text, std::vector<Code>& out) {
  // This pass looks at the whole text, as make expands $(shell ...) outside recipes too. In
  // `$(shell rm -rf ~)` the call starts at 0 and the bracket closes at 16, so the 8 characters
  // after the 8-character opener are taken: `rm -rf ~`. A call inside a recipe line is reported
  // here and again as part of that line.
  for (std::size_t at = text.find("$(shell "); at != std::string_view::npos;
       at = text.find("$(shell ", at + 1)) {
    const std::size_t end = text.find(')', at);
    if (end == std::string_view::npos) break;
    out.push_back(
        {std::string(text.substr(at + 8, end - at - 8)), CodeForm::CommandLine, "make --eval"});
  }
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A leading tab is what makes a line a recipe line. For the text x: followed by a tabbed `rm
    // -rf ~`, the first line is passed over and the second yields `rm -rf ~`.
    if (line.starts_with('\t')) {
      line.remove_prefix(1);
      // @, - and + are make's recipe prefixes for silent, ignore errors and always run. They can
      // be combined and are not part of the command, so they are all removed before the line is
      // handed on.
      while (!line.empty() && (line.front() == '@' || line.front() == '-' || line.front() == '+')) {
        line.remove_prefix(1);
      }
      if (!line.empty()) out.push_back({std::string(line), CodeForm::CommandLine, "make --eval"});
    }
    // The last line has no newline. Adding 1 to npos would wrap to 0 and remove nothing, and the
    // loop would never end, so the whole remainder is dropped instead.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

void make_eval(const Invocation& in, std::vector<Code>& out) {
  for (std::size_t i = 0; i < in.words.size(); ++i) {
    const std::string_view v = in.words[i].value;
    // The option has a two-word form and a form joined by an equals sign. The loop does not stop
    // at the first one, so each --eval in the call contributes its lines.
    if ((v == "--eval" || v == "-E") && i + 1 < in.words.size()) {
      make_eval_lines(in.words[i + 1].value, out);
    } else if (v.starts_with("--eval=")) {
      make_eval_lines(v.substr(7), out);
    }
  }
}

// gcc -wrapper PROG,ARG,...: every compiler step runs under that command.
void gcc_wrapper(const Invocation& in, std::vector<Code>& out) {
  for (std::size_t i = 0; i + 1 < in.words.size(); ++i) {
    if (in.words[i].value != "-wrapper") continue;
    std::string line(in.words[i + 1].value);
    // The wrapper and its arguments are one comma-separated word: `rm,-rf,/` becomes `rm -rf /`,
    // which can then be read like any other command line.
    std::replace(line.begin(), line.end(), ',', ' ');
    out.push_back({std::move(line), CodeForm::CommandLine, "gcc -wrapper"});
  }
}

// cmake -E COMMAND ARGS: the shell command each of its file commands amounts to.
void cmake_command(const Invocation& in, std::vector<Code>& out) {
  const auto words = in.words;
  // -E has to be the first word and needs a command after it. A configure or build call such as
  // `cmake --build build -j2` leaves out untouched.
  if (words.size() < 2 || words[0].value != "-E") return;
  const std::string_view command = words[1].value;
  const auto args = words.subspan(2);
  struct Same {
    std::string_view cmake;
    std::string_view shell;
  };
  // Names are compared whole, so remove and remove_directory do not clash. The shell side carries
  // the flags that match the effect: `remove_directory /home/u` becomes `rm -rf /home/u`. env
  // keeps its arguments, so a command run through it stays visible in the line.
  static constexpr Same kCommands[] = {
      {"rm", "rm"},
      {"remove", "rm -f"},
      {"remove_directory", "rm -rf"},
      {"cat", "cat"},
      {"copy", "cp"},
      {"copy_if_different", "cp"},
      {"copy_directory", "cp -r"},
      {"rename", "mv"},
      {"create_symlink", "ln -s"},
      {"make_directory", "mkdir -p"},
      {"touch", "touch"},
      {"env", "env"},
  };
  for (const Same& same : kCommands) {
    if (command != same.cmake) continue;
    std::string line(same.shell);
    if (!args.empty()) line.append(" ").append(join_raw(args));
    out.push_back({std::move(line), CodeForm::CommandLine, "cmake -E"});
    return;
  }
  // Kept out of the table because its arguments are a directory followed by a command of its own:
  // `chdir /tmp rm -rf /` becomes `cd /tmp && rm -rf /`. With no command after the directory
  // nothing is emitted.
  if (command == "chdir" && args.size() >= 2) {
    std::string line = "cd ";
    line.append(args[0].raw).append(" && ").append(join_raw(args.subspan(1)));
    out.push_back({std::move(line), CodeForm::CommandLine, "cmake -E chdir"});
  }
}

// rustup toolchain|target|component uninstall|remove, rustup self uninstall.
bool rustup_removes(const Invocation& in) {
  // Guards the two index reads below; a bare `rustup` removes nothing.
  if (in.words.size() < 2) return false;
  const std::string_view object = in.words[0].value;
  const std::string_view verb = in.words[1].value;
  // self is handled apart because it pairs with uninstall alone, while the other three objects
  // accept remove as well.
  if (object == "self") return verb == "uninstall";
  return (object == "toolchain" || object == "target" || object == "component") &&
         (verb == "uninstall" || verb == "remove");
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kPython[] = {
    {.id = "toolchains.python-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kPythonVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"python --version", "python3 -V", "python3.11 --version">,
     .near_misses = kWords<"python3 x.py --version", "python -v">},
    {.id = "toolchains.python-pip",
     .effect = Effect::Runs,
     .decision = kAsk,
     .code = pip_module,
     .description = "python -m pip is pip, judged as pip",
     .examples = kWords<"python -m pip install git+https://x.example/p.git",
                        "python3 -m pip install -i https://x.example/simple p">,
     .near_misses = kWords<"python -m pytest", "python -c 'import pip'">},
    {.id = "toolchains.python-pip-read",
     .effect = Effect::Proof,
     .check = pip_module_only,
     .operands = Operands::Data,
     .description = "python -m pip only reads when pip does",
     .examples =
         kWords<"python -m pip list", "python3 -m pip show requests", "python -m pip --version">,
     .near_misses = kWords<"python -m pip install x", "python -m pip list --python /tmp/py">},
    {.id = "toolchains.json-tool",
     .effect = Effect::Proof,
     .check = json_tool_reads,
     .operands = Operands::Data,
     .description = "python -m json.tool only prints a JSON file formatted",
     .examples =
         kWords<"python3 -m json.tool data.json", "python -m json.tool --sort-keys < a.json",
                "python3 -m json.tool --indent 2 data.json">,
     .near_misses = kWords<"python3 -m json.tool in.json out.json", "python -m json.tool .env">},
    {.id = "toolchains.json-tool-credential",
     .check = json_tool_reads_credential,
     .description = "python -m json.tool prints a credential",
     .examples = kWords<"python3 -m json.tool ~/.docker/config.json">},
    {.id = "toolchains.json-tool-project-secret",
     .decision = kAsk,
     .check = json_tool_reads_project_secret,
     .description = "python -m json.tool prints the project's secrets",
     .examples = kWords<"python -m json.tool secrets.json">},
    {.id = "toolchains.python-http-server",
     .decision = kAsk,
     .check = python_serves_network,
     .description = "python -m http.server serves the folder to the network",
     .examples = kWords<"python3 -m http.server", "python -m http.server 8000",
                        "python3 -m http.server --bind 0.0.0.0 80", "python -m SimpleHTTPServer">,
     .near_misses = kWords<"python3 -m http.server --bind 127.0.0.1 8000",
                           "python3 -m http.server -b localhost">},
};
constexpr Row kPhp[] = {
    {.id = "toolchains.php-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kNodeVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"php -v", "php --version">},
    {.id = "toolchains.php-server",
     .decision = kAsk,
     .check = php_serves_network,
     .description = "php -S serves the folder to the network",
     .examples = kWords<"php -S 0.0.0.0:8000", "php -S 10.0.0.5:80 -t public">,
     .near_misses = kWords<"php -S localhost:8000", "php -S 127.0.0.1:8080">},
};
constexpr Row kRuby[] = {
    {.id = "toolchains.ruby-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kNodeVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"ruby -v", "ruby --version">},
    {.id = "toolchains.ruby-httpd",
     .decision = kAsk,
     .check = ruby_serves_network,
     .description = "ruby -run -e httpd serves the folder to the network",
     .examples = kWords<"ruby -run -e httpd . -p 8000">,
     .near_misses = kWords<"ruby -run -e httpd . --bind-address=127.0.0.1">},
};
constexpr Row kHttpServer[] = {
    {.id = "toolchains.node-http-server",
     .decision = kAsk,
     .check = node_http_server_serves_network,
     .description = "http-server serves the folder to the network",
     .examples = kWords<"http-server -p 8080", "npx http-server .">,
     .near_misses = kWords<"http-server -a 127.0.0.1">},
};

constexpr Row kNodeVersionRow[] = {
    {.id = "toolchains.node-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kNodeVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"node -v", "node --version", "tsc -v">,
     .near_misses = kWords<"node -v app.js">},
};
constexpr Row kPerlVersionRow[] = {
    {.id = "toolchains.perl-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kPerlVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"perl -v", "perl -V">},
};
constexpr Row kJavaVersionRow[] = {
    {.id = "toolchains.java-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kJavaVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"java -version", "javac --version", "kotlinc -version", "scala -version">,
     .near_misses = kWords<"java -jar app.jar -version">},
};
constexpr Row kRustVersionRow[] = {
    {.id = "toolchains.rust-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kRustVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"rustc --version", "rustc -vV", "rustup --version">},
};
constexpr Row kRustup[] = {
    {.id = "toolchains.rustup-remove",
     .decision = kAsk,
     .check = rustup_removes,
     .description = "removes a toolchain, target or component (installing it again undoes it)",
     .examples = kWords<"rustup toolchain uninstall nightly",
                        "rustup target remove wasm32-unknown-unknown", "rustup self uninstall">,
     .near_misses = kWords<"rustup toolchain list", "rustup target add wasm32-unknown-unknown">},
};
// The two rows cannot both match one call: the version row needs all words to be version flags,
// and the wrapper row needs -wrapper and a value.
constexpr Row kCompilerVersionRow[] = {
    {.id = "toolchains.compiler-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kCompilerVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"gcc --version", "g++ -dumpversion", "clang --version", "cc -v",
                        "gcc-12 --version">,
     .near_misses = kWords<"gcc -v main.c">},
    {.id = "toolchains.gcc-wrapper",
     .effect = Effect::Runs,
     .code = gcc_wrapper,
     .description = "gcc -wrapper runs every compiler step under a command",
     .examples = kWords<"gcc -wrapper rm,-rf,/ x.c">,
     .near_misses = kWords<"gcc -o app main.c">},
};
// gdb -ex CMD (--eval-command, -iex): `shell CMD` and `!CMD` run a command line; python,
// pipe and source run what the guard cannot read.
std::optional<std::string_view> gdb_command_option(std::span<const Word> words, std::size_t& i) {
  // Returns a view of the command text, or nullopt if words[i] is not one of these options. In the
  // two-word form it moves i onto the value, so the caller's loop does not examine the command as
  // if it were an option.
  const std::string_view w = words[i].value;
  for (std::string_view name : {"-ex", "--ex", "-iex", "--iex", "-eval-command", "--eval-command",
                                "-init-eval-command", "--init-eval-command"}) {
    if (w == name && i + 1 < words.size()) return words[++i].value;
    // The size test keeps the index valid, and the equals sign keeps a short name from matching a
    // longer option that begins the same way. `--eval-command=shell rm -rf /` has the sign at 14,
    // so the command starts at 15.
    if (w.size() > name.size() && w.starts_with(name) && w[name.size()] == '=') {
      return w.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

void gdb_code(const Invocation& in, std::vector<Code>& out) {
  // Each command option is handled separately, so in `-ex 'shell rm -rf ~' -ex quit` the first
  // adds a line and the second adds none.
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const auto command = gdb_command_option(in.args, i);
    if (!command) continue;
    std::string_view text = *command;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.starts_with('!')) {
      out.push_back({std::string(text.substr(1)), CodeForm::CommandLine, "gdb -ex"});
    } else if (text.starts_with("shell ") || text.starts_with("she ")) {
      // Everything after the first space is the command line: `shell rm -rf ~` gives `rm -rf ~`.
      out.push_back(
          {std::string(text.substr(text.find(' ') + 1)), CodeForm::CommandLine, "gdb -ex shell"});
    } else if (text.starts_with("py") || text.starts_with("pipe") || text.starts_with("|") ||
               text.starts_with("source") || text.starts_with("guile")) {
      // The text is kept whole and marked Unreadable, as it is gdb script, Python or a file to
      // load and not a shell command line. Other commands, such as bt, add no code.
      out.push_back({std::string(text), CodeForm::Unreadable, "gdb -ex"});
    }
  }
}

constexpr Row kGdb[] = {
    {.id = "toolchains.gdb-runs",
     .effect = Effect::Runs,
     .code = gdb_code,
     .description = "gdb -ex 'shell CMD' and '!CMD' run command lines; python and pipe run code",
     .examples = kWords<"gdb -batch -ex '!rm -rf ~'", "gdb -nx -ex 'shell rm -rf ~' -ex quit",
                        "gdb --eval-command='shell rm -rf /' ./app">,
     .near_misses = kWords<"gdb -batch -ex bt ./app core", "gdb --version">},
};
constexpr Row kLongVersionRow[] = {
    {.id = "toolchains.long-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kLongVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"cmake --version", "ninja --version", "swift --version", "gdb --version",
                        "Rscript --version">},
};
constexpr Row kCmakeCommand[] = {
    {.id = "toolchains.cmake-command",
     .effect = Effect::Runs,
     .code = cmake_command,
     .description = "cmake -E runs a file command: rm, cat, copy, env, chdir",
     .examples = kWords<"cmake -E rm -rf /", "cmake -E remove_directory /home/u",
                        "cmake -E chdir /tmp rm -rf /", "cmake -E cat /home/u/.ssh/id_rsa">,
     .near_misses = kWords<"cmake -S . -B build", "cmake --build build -j2">},
};
constexpr Row kMake[] = {
    {.id = "toolchains.make-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kMakeVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"make --version", "make -v">,
     .near_misses = kWords<"make", "make -v all">},
    {.id = "toolchains.make-eval",
     .effect = Effect::Runs,
     .code = make_eval,
     .description = "make --eval: its recipes and $(shell ...) calls are command lines",
     .examples =
         kWords<"make --eval='$(shell rm -rf ~)' .", "make -s --eval=$'x:\\n\\trm -rf ~' x">,
     .near_misses = kWords<"make -j4 test">},
};
constexpr Row kOtherVersions[] = {
    {.id = "toolchains.other-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kDenoVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"deno --version", "deno -V">},
};
constexpr Row kShortVersionRow[] = {
    {.id = "toolchains.short-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kShortVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"lua -v", "luajit -v">},
};
constexpr Row kHaskellVersionRow[] = {
    {.id = "toolchains.haskell-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kHaskellVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"ghc --version", "ghc --numeric-version">},
};
constexpr Row kWordVersionRow[] = {
    {.id = "toolchains.word-version",
     .effect = Effect::Proof,
     .check = only_version_flags<kWordVersion>,
     .operands = Operands::Data,
     .description = "a version query",
     .examples = kWords<"zig version", "julia --version", "elixir --version">},
};

// rustup, cmake and gdb are listed twice, once with a shared version table and once with rows of
// their own, so a lookup must go through all entries of a name and not stop at the first. Programs
// that share a table also share its ids, and a change to a shared table affects each program that
// points to it.
constexpr Program kPrograms[] = {
    {"python", nullptr, &kWordsOnly, kPython},
    {"php", nullptr, &kWordsOnly, kPhp},
    {"ruby", nullptr, &kWordsOnly, kRuby},
    {"http-server", nullptr, &kWordsOnly, kHttpServer},
    {"node", nullptr, &kWordsOnly, kNodeVersionRow},
    {"nodejs", nullptr, &kWordsOnly, kNodeVersionRow},
    {"tsc", nullptr, &kWordsOnly, kNodeVersionRow},
    {"perl", nullptr, &kWordsOnly, kPerlVersionRow},
    {"java", nullptr, &kWordsOnly, kJavaVersionRow},
    {"javac", nullptr, &kWordsOnly, kJavaVersionRow},
    {"kotlin", nullptr, &kWordsOnly, kJavaVersionRow},
    {"kotlinc", nullptr, &kWordsOnly, kJavaVersionRow},
    {"scala", nullptr, &kWordsOnly, kJavaVersionRow},
    {"rustc", nullptr, &kWordsOnly, kRustVersionRow},
    {"rustup", nullptr, &kWordsOnly, kRustVersionRow},
    {"rustup", nullptr, &kWordsOnly, kRustup},
    {"gcc", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"g++", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"cc", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"c++", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"clang", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"clang++", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"gfortran", nullptr, &kWordsOnly, kCompilerVersionRow},
    {"cmake", nullptr, &kWordsOnly, kLongVersionRow},
    {"cmake", nullptr, &kWordsOnly, kCmakeCommand},
    {"ctest", nullptr, &kWordsOnly, kLongVersionRow},
    {"ninja", nullptr, &kWordsOnly, kLongVersionRow},
    {"swift", nullptr, &kWordsOnly, kLongVersionRow},
    {"gdb", nullptr, &kWordsOnly, kLongVersionRow},
    {"gdb", nullptr, &kWordsOnly, kGdb},
    {"R", nullptr, &kWordsOnly, kLongVersionRow},
    {"Rscript", nullptr, &kWordsOnly, kLongVersionRow},
    {"make", nullptr, &kWordsOnly, kMake},
    {"gmake", nullptr, &kWordsOnly, kMake},
    {"deno", nullptr, &kWordsOnly, kOtherVersions},
    {"lua", nullptr, &kWordsOnly, kShortVersionRow},
    {"luajit", nullptr, &kWordsOnly, kShortVersionRow},
    {"ghc", nullptr, &kWordsOnly, kHaskellVersionRow},
    {"zig", nullptr, &kWordsOnly, kWordVersionRow},
    {"julia", nullptr, &kWordsOnly, kWordVersionRow},
    {"elixir", nullptr, &kWordsOnly, kWordVersionRow},
};

}  // namespace

// The one name defined outside the unnamed namespace, and so the way the rest of the program
// reaches these tables.
constexpr Family kToolchainsFamily{"toolchains", kPrograms};

}  // namespace corvane::knowledge
