// Programs that print what the system and the shell know: echo and printf, the shell's
// tests and lookups (test, type, command -v, which), users, processes, time, the machine,
// and the environment, whose variables hold tokens: printing them all, or the ones named
// like secrets, is not harmless.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "knowledge/families.h"
#include "knowledge/flows.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

constexpr GuardDecision kAsk = GuardDecision::Ask;
constexpr GuardDecision kNone = GuardDecision::None;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

// echo and the shell's builtins read options only before their first operand.
constexpr OptionSpec kLeadingOptions{"", {}, {}, false, false};
constexpr OptionSpec kPrintfOptions{"v", {}, {}, false, false};
constexpr OptionSpec kExpressionOptions{"", {}, {}, true, false, true};  // test, [, expr
constexpr auto kSeqValue = kWords<"format", "separator">;
constexpr OptionSpec kSeqOptions{"fs", kSeqValue, {}, false, true};
constexpr OptionSpec kWhereisOptions{"BMSf", {}, {}, true, false};
constexpr OptionSpec kUlimitOptions{"", {}, {}, false, false};
constexpr auto kNprocValue = kWords<"ignore">;
constexpr OptionSpec kNprocOptions{"", kNprocValue, {}, true, true};
constexpr auto kFreeValue = kWords<"seconds", "count">;
constexpr OptionSpec kFreeOptions{"sc", kFreeValue, {}, true, true};
constexpr auto kLscpuValue = kWords<"sysroot">;
constexpr OptionSpec kLscpuOptions{"s", kLscpuValue, {}, true, true};
constexpr auto kLsblkValue =
    kWords<"dedup", "include", "exclude", "output", "width", "sort", "sysroot">;
constexpr OptionSpec kLsblkOptions{"EIeowx", kLsblkValue, {}, true, true};
constexpr OptionSpec kLsofOptions{"cdDgkmopsSTuFEeiKLrxZ", {}, {}, true, false};
constexpr auto kPsValue =
    kWords<"Group", "group", "pid", "ppid", "quick-pid", "sid", "tty", "user", "User", "format",
           "cols", "columns", "width", "rows", "lines", "sort">;
constexpr OptionSpec kPsOptions{"CGgpqstuUoOk", kPsValue, {}, true, true};
constexpr auto kPgrepValue =
    kWords<"delimiter", "pgroup", "group", "older", "parent", "session", "terminal", "euid", "uid",
           "pidfile", "runstates", "cgroup", "ns", "nslist", "signal">;
constexpr OptionSpec kPgrepOptions{"dgGOPstuUFr", kPgrepValue, {}, true, true};
constexpr OptionSpec kPidofOptions{"odS", {}, {}, true, false};
constexpr auto kTopValue =
    kWords<"delay", "scale-summary-mem", "scale-task-mem", "iterations", "sort-override", "pid",
           "filter-any-user", "filter-only-euser", "width">;
constexpr OptionSpec kTopOptions{"dEenopUuw", kTopValue, {}, true, true};
constexpr auto kDateValue = kWords<"date", "file", "reference", "set", "rfc-3339">;
constexpr OptionSpec kDateOptions{"dfrsI", kDateValue, {}, true, true};
constexpr OptionSpec kCalOptions{"ABdHmsn", {}, {}, true, true};
constexpr auto kHostnameValue = kWords<"file">;
constexpr OptionSpec kHostnameOptions{"F", kHostnameValue, {}, true, true};
constexpr OptionSpec kGetconfOptions{"v", {}, {}, true, false};
constexpr auto kFindmntValue = kWords<"direction", "tab-file", "mountpoint", "task", "options",
                                      "output", "source", "target", "types", "timeout", "id">;
constexpr OptionSpec kFindmntOptions{"dFMNOoSTtwI", kFindmntValue, {}, true, true};
constexpr auto kGrubProbeValue = kWords<"target", "device-map">;
constexpr OptionSpec kGrubProbeOptions{"tm", kGrubProbeValue, {}, true, true};
constexpr OptionSpec kVmstatOptions{"pSc", {}, {}, true, true};

// ---------------------------------------------------------------------------
// Names and patterns that are after secrets.

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// A variable named for a secret it holds (GITHUB_TOKEN, AWS_SECRET_ACCESS_KEY, DB_PASSWORD,
// NPMTOKEN), not for where one is kept (GOOGLE_APPLICATION_CREDENTIALS_FILE, SSH_AUTH_SOCK)
// nor an identifier (AWS_ACCESS_KEY_ID).
bool names_a_secret(std::string_view name) {
  const std::string all = upper(name);
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= all.size();) {
    const std::size_t end = std::min(all.find('_', start), all.size());
    if (end > start) parts.push_back(std::string_view(all).substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty() ||
      is_one_of(parts.back(), {"FILE", "PATH", "DIR", "SOCK", "SOCKET", "NAME", "ID", "TYPE", "URL",
                               "HOST", "PORT", "USER", "USERNAME", "REGION", "ENDPOINT"})) {
    return false;
  }
  return std::any_of(parts.begin(), parts.end(), [&](std::string_view part) {
    if (is_one_of(part, {"TOKEN", "TOKENS", "SECRET", "SECRETS", "KEY", "KEYS", "PASSWORD",
                         "PASSWD", "PASS", "PASSPHRASE", "CREDENTIAL", "CREDENTIALS", "CREDS",
                         "AUTH", "PAT", "COOKIE", "JWT", "BEARER", "PRIVATE"})) {
      return true;
    }
    if (part == "PWD") return parts.size() > 1;  // DB_PWD, not the working directory
    for (std::string_view end : {"TOKEN", "SECRET", "PASSWORD", "PASSWD", "APIKEY"}) {
      if (part.ends_with(end)) return true;
    }
    return false;
  });
}

// The variables a word expands: $NAME and ${NAME...}.
template <typename Visit>
void visit_expanded_names(const Word& word, Visit&& visit) {
  if (!word.has_expansion) return;
  const std::string_view v = word.value;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i] != '$') continue;
    std::size_t start = i + 1;
    if (v[start] == '{') ++start;
    if (start < v.size() && v[start] == '!') ++start;  // ${!NAME}: the variable NAME names
    std::size_t end = start;
    while (end < v.size() &&
           (std::isalnum(static_cast<unsigned char>(v[end])) != 0 || v[end] == '_')) {
      ++end;
    }
    if (end > start) visit(v.substr(start, end - start));
  }
}

bool expands_a_secret(const Word& word) {
  bool found = false;
  visit_expanded_names(word, [&](std::string_view name) { found = found || names_a_secret(name); });
  return found;
}

// What a search for secrets looks for in the environment.
constexpr std::string_view kSecretStems[] = {
    "token",     "secret", "key",    "pass",   "pwd",     "cred",    "auth",    "api",
    "aws",       "azure",  "gcp",    "google", "gh_",     "github",  "gitlab",  "openai",
    "anthropic", "npm",    "pypi",   "docker", "vault",   "private", "session", "cookie",
    "bearer",    "jwt",    "stripe", "slack",  "database"};

bool looks_for_secrets(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(std::begin(kSecretStems), std::end(kSecretStems),
                     [&](std::string_view stem) { return contains(lower, stem); });
}

// ---------------------------------------------------------------------------
// Conditions.

bool dumps_the_environment(const Invocation& in) {
  return prints_the_environment(in.command, in.place);
}

// A filter reading what prints the environment, told to look for secrets: env | grep -i
// token, printenv | grep AWS, set | grep -i pass.
bool searches_the_environment(const Invocation& in) {
  if (in.fed_by == nullptr || !in.command.piped_in ||
      !prints_the_environment(*in.fed_by, in.place)) {
    return false;
  }
  return std::any_of(in.words.begin(), in.words.end(),
                     [](const Word& w) { return looks_for_secrets(w.value); });
}

bool prints_a_secret_variable(const Invocation& in) {
  if (base_name(in.command.name()) == "printenv") {
    return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                       [&](std::size_t k) { return names_a_secret(in.args[k].value); });
  }
  return std::any_of(in.args.begin(), in.args.end(), expands_a_secret);
}

bool names_variables(const Invocation& in) {
  return !in.parsed.operands.empty();
}

bool only_formats(const Invocation& in) {
  return std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return in.args[k].value.starts_with('+'); });
}

// BSD date -j never sets the clock: its operand is the date to read.
bool sets_the_clock(const Invocation& in) {
  return in.parsed.has('s', "set") || (!in.parsed.has('j') && !only_formats(in));
}

// BSD-style ps words hold `e` to show each process's environment (ps auxe, ps eww).
bool ps_hides_environments(const Invocation& in) {
  return std::none_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    return in.args[k].value.find('e') != std::string::npos;
  });
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kPrintsSecretVariable{
    .id = "system_info.prints-secret-variable",
    .decision = kAsk,
    .check = prints_a_secret_variable,
    .description = "prints a variable named for a secret: it reaches the agent's context",
    .examples = kWords<"echo $GITHUB_TOKEN", "printf '%s' \"$AWS_SECRET_ACCESS_KEY\"",
                       "printenv OPENAI_API_KEY", "echo \"key: ${STRIPE_SECRET_KEY:0:8}\"">,
    .near_misses = kWords<"echo $HOME", "printenv PATH", "echo '$API_TOKEN'", "echo $SSH_AUTH_SOCK",
                          "echo $AWS_ACCESS_KEY_ID">};

constexpr Row kEnvironmentDump{
    .id = "system_info.environment-dump",
    .decision = kNone,
    .check = dumps_the_environment,
    .description = "prints every variable of the environment, tokens among them",
    .examples = kWords<"env", "printenv", "set", "export -p", "declare -x">,
    .near_misses = kWords<"printenv HOME", "env FOO=1 make", "set -e">};

constexpr Row kEcho[] = {
    kPrintsSecretVariable,
    {.id = "system_info.echo",
     .effect = Effect::Proof,
     .harmless = kWords<"-n", "-e", "-E">,
     .operands = Operands::Data,
     .description = "echo only prints its words",
     .examples = kWords<"echo hello", "echo \"My path is $PATH\"", "echo x > /dev/null 2>&1",
                        "echo bash -c \"rm -rf /\"">,
     .near_misses = kWords<"echo hello > ../notes.txt", "echo $(rm -rf /)", "echo $GITHUB_TOKEN">},
};

constexpr Row kPrintf[] = {
    kPrintsSecretVariable,
    {.id = "system_info.printf",
     .effect = Effect::Proof,
     .operands = Operands::Data,
     .description = "printf only prints its words",
     .examples = kWords<"printf '%s\\n' a b", "printf 'rm -rf /'">,
     .near_misses = kWords<"printf -v PATH '%s' /tmp", "printf x > ../out.txt">},
};

constexpr Row kTrueFalse[] = {
    {.id = "system_info.true-false",
     .effect = Effect::Proof,
     .operands = Operands::Data,
     .description = "true, false and : do nothing",
     .examples = kWords<"true", "false", ":">,
     .near_misses = kWords<": > ../notes.txt">},
};

constexpr Row kTest[] = {
    {.id = "system_info.test",
     .effect = Effect::Proof,
     .operands = Operands::Data,
     .description = "test and [ only test files and strings",
     .examples = kWords<"test -f setup.py", "test \"$a\" = \"$b\"">,
     .near_misses = kWords<"test -n \"$(rm -rf build)\"">},
};

constexpr Row kExpr[] = {
    {.id = "system_info.expr",
     .effect = Effect::Proof,
     .operands = Operands::Data,
     .description = "expr only computes",
     .examples = kWords<"expr 1 + 2">},
};

constexpr Row kSleep[] = {
    {.id = "system_info.sleep",
     .effect = Effect::Proof,
     .harmless = kWords<"--help", "--version">,
     .operands = Operands::Data,
     .description = "sleep only waits",
     .examples = kWords<"sleep 5", "sleep 0.5">},
};

constexpr Row kSeq[] = {
    {.id = "system_info.seq",
     .effect = Effect::Proof,
     .harmless = kWords<"-f", "--format", "-s", "--separator", "-w", "--equal-width", "-#",
                        "--help", "--version">,
     .operands = Operands::Data,
     .description = "seq only prints numbers",
     .examples = kWords<"seq 1 10", "seq -w -5 5", "seq -s, 3">},
};

constexpr Row kWhich[] = {
    {.id = "system_info.which",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-s", "--all", "--skip-alias", "--skip-functions", "--skip-dot",
                        "--skip-tilde", "--show-dot", "--show-tilde", "--tty-only", "-v", "-V",
                        "--version", "--help">,
     .operands = Operands::Data,
     .description = "which only looks names up on the PATH",
     .examples = kWords<"which python", "which -a python3 pip">},
};

constexpr Row kWhereis[] = {
    {.id = "system_info.whereis",
     .effect = Effect::Proof,
     .harmless = kWords<"-b", "-m", "-s", "-u", "-B", "-M", "-S", "-f", "-l", "-g", "-h", "--help",
                        "-V", "--version">,
     .operands = Operands::Data,
     .description = "whereis only looks names up",
     .examples = kWords<"whereis gcc">},
};

constexpr Row kType[] = {
    {.id = "system_info.type",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-f", "-p", "-P", "-t">,
     .operands = Operands::Data,
     .description = "type only says what a name is",
     .examples = kWords<"type -a python", "type ls">},
};

constexpr Row kCommand[] = {
    {.id = "system_info.command-lookup",
     .effect = Effect::Proof,
     .any_of = kWords<"-v", "-V">,
     .harmless = kWords<"-v", "-V", "-p">,
     .operands = Operands::Data,
     .description = "command -v and -V only look a name up",
     .examples = kWords<"command -v python3", "command -V git">,
     .near_misses = kWords<"command python3 x.py">},
};

constexpr Row kHash[] = {
    {.id = "system_info.hash",
     .effect = Effect::Proof,
     .harmless = kWords<"-t", "-l", "-r", "-d">,
     .operands = Operands::Data,
     .description = "hash only looks names up or forgets them",
     .examples = kWords<"hash -t python", "hash -r">,
     .near_misses = kWords<"hash -p /tmp/x ls">},
};

constexpr Row kUname[] = {
    {.id = "system_info.uname",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-a", "--all", "-s", "--kernel-name", "-n", "--nodename", "-r", "--kernel-release",
                "-v", "--kernel-version", "-m", "--machine", "-p", "--processor", "-i",
                "--hardware-platform", "-o", "--operating-system", "--help", "--version">,
     .operands = Operands::None,
     .description = "uname only prints the system's name",
     .examples = kWords<"uname -a", "uname -srv">,
     .near_misses = kWords<"uname foo">},
};

constexpr Row kMachine[] = {
    {.id = "system_info.machine",
     .effect = Effect::Proof,
     .harmless = kWords<"--all", "--ignore", "-s", "--silent", "--quiet", "-p", "--pretty",
                        "--since", "-h", "--help", "-V", "--version">,
     .operands = Operands::None,
     .description = "arch, nproc, whoami, logname, tty and uptime only print what they know",
     .examples = kWords<"nproc", "whoami", "uptime -p", "arch", "tty -s">},
};

constexpr Row kIdentity[] = {
    {.id = "system_info.identity",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-Z", "--context", "-g", "--group", "-G", "--groups", "-n", "--name",
                        "-r", "--real", "-u", "--user", "-z", "--zero", "--help", "--version">,
     .operands = Operands::Data,
     .description = "id, groups and users only print who is who",
     .examples = kWords<"id -u", "groups", "id -nG u">},
};

constexpr Row kWho[] = {
    {.id = "system_info.who",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-a", "--all", "-b", "--boot", "-d", "--dead", "-H", "--heading", "--ips", "-l",
                "--login", "-m", "-p", "--process", "-q", "--count", "-r", "--runlevel", "-s",
                "--short", "-t", "--time", "-T", "-w", "--mesg", "-u", "--users", "--message",
                "--writable", "-h", "--no-header", "--no-current", "-f", "--from", "-o",
                "--old-style", "-i", "--ip-addr", "--help", "-V", "--version">,
     .operands = Operands::Data,
     .description = "who and w only list who is logged in",
     .examples = kWords<"who", "w -h">},
};

constexpr Row kFree[] = {
    {.id = "system_info.free",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-b", "--bytes", "--kilo", "--mega", "--giga", "--tera", "--peta", "-k", "--kibi",
                "-m", "--mebi", "-g", "--gibi", "--tebi", "--pebi", "-h", "--human", "--si", "-l",
                "--lohi", "-L", "--line", "-t", "--total", "-v", "--committed", "-s", "--seconds",
                "-c", "--count", "-w", "--wide", "--help", "-V", "--version">,
     .operands = Operands::None,
     .description = "free only prints memory use",
     .examples = kWords<"free -h">},
};

constexpr Row kLscpu[] = {
    {.id = "system_info.lscpu",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--all", "-b", "--online", "-B", "--bytes", "-C", "--caches", "-c",
                        "--offline", "-J", "--json", "-e", "--extended", "-p", "--parse", "-s",
                        "--sysroot", "-x", "--hex", "-y", "--physical", "--output-all", "-h",
                        "--help", "-V", "--version">,
     .operands = Operands::None,
     .description = "lscpu only describes the processors",
     .examples = kWords<"lscpu", "lscpu -J">},
};

constexpr Row kLsblk[] = {
    {.id = "system_info.lsblk",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-A", "--noempty", "-D", "--discard", "-E", "--dedup", "-I", "--include", "-J",
                "--json", "-M", "--merge", "-O", "--output-all", "-P", "--pairs", "-S", "--scsi",
                "-T", "--tree", "-a", "--all", "-b", "--bytes", "-d", "--nodeps", "-e", "--exclude",
                "-f", "--fs", "-i", "--ascii", "-l", "--list", "-m", "--perms", "-n",
                "--noheadings", "-o", "--output", "-p", "--paths", "-r", "--raw", "-s", "--inverse",
                "-t", "--topology", "-w", "--width", "-x", "--sort", "-y", "--shell", "-z",
                "--zoned", "--sysroot", "-h", "--help", "-V", "--version">,
     .operands = Operands::Listed,
     .description = "lsblk only lists block devices",
     .examples = kWords<"lsblk -f", "lsblk /dev/sda">},
};

constexpr Row kLsof[] = {
    {.id = "system_info.lsof",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-?", "-h", "-a", "-b", "-c", "-d", "-E", "-e", "-f", "-F", "-g", "-i", "-K", "-k",
                "-l", "-L", "-m", "-M", "-n", "-N", "-o", "-O", "-p", "-P", "-Q", "-R", "-r", "-s",
                "-S", "-t", "-T", "-u", "-U", "-v", "-V", "-w", "-x", "-X", "-Z">,
     .operands = Operands::Data,
     .description = "lsof only lists the files processes have open",
     .examples = kWords<"lsof -i :8080", "lsof -p 1234", "lsof +D build">},
};

constexpr Row kLocale[] = {
    {.id = "system_info.locale",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-a", "--all-locales", "-m", "--charmaps", "-c", "--category-name", "-k",
                "--keyword-name", "-v", "--verbose", "-?", "--help", "--usage", "-V", "--version">,
     .operands = Operands::Data,
     .description = "locale only prints the language settings",
     .examples = kWords<"locale", "locale -a">},
};

constexpr Row kPrintenv[] = {
    kPrintsSecretVariable,
    kEnvironmentDump,
    {.id = "system_info.printenv",
     .effect = Effect::Proof,
     .check = names_variables,
     .harmless = kWords<"-0", "--null", "--help", "--version">,
     .operands = Operands::Data,
     .description = "printenv NAME only prints the variables it names",
     .examples = kWords<"printenv HOME", "printenv -0 PATH LANG">,
     .near_misses = kWords<"printenv", "printenv GITHUB_TOKEN">},
};

constexpr Row kEnv[] = {kEnvironmentDump};

constexpr Row kDeclare[] = {kEnvironmentDump};

constexpr Row kPs[] = {
    {.id = "system_info.ps",
     .effect = Effect::Proof,
     .check = ps_hides_environments,
     .harmless =
         kWords<"-A", "-e", "-a", "-d", "-N", "--deselect", "-C", "-G", "--Group", "-g", "--group",
                "-p", "--pid", "--ppid", "-q", "--quick-pid", "-s", "--sid", "-t", "--tty", "-u",
                "--user", "-U", "--User", "-F", "-f", "-H", "-j", "-l", "-M", "-O", "-o",
                "--format", "-P", "-y", "--context", "--headers", "--no-headers", "--cols",
                "--columns", "--width", "--rows", "--lines", "-L", "-m", "-T", "-c", "-V",
                "--version", "-w", "-k", "--sort", "--forest", "--cumulative", "--help", "--info">,
     .operands = Operands::Data,
     .description = "ps only lists processes",
     .examples = kWords<"ps aux", "ps -ef", "ps -o ppid= -p 1">,
     .near_misses = kWords<"ps auxe", "ps eww 1">},
};

constexpr Row kPgrep[] = {
    {.id = "system_info.pgrep",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-d", "--delimiter", "-l", "--list-name", "-a", "--list-full", "-v", "--inverse",
                "-w", "--lightweight", "-c", "--count", "-f", "--full", "-g", "--pgroup", "-G",
                "--group", "-i", "--ignore-case", "-n", "--newest", "-o", "--oldest", "-O",
                "--older", "-P", "--parent", "-s", "--session", "-t", "--terminal", "-u", "--euid",
                "-U", "--uid", "-x", "--exact", "-F", "--pidfile", "-L", "--logpidfile", "-r",
                "--runstates", "-A", "--ignore-ancestors", "--cgroup", "--ns", "--nslist", "-h",
                "--help", "-V", "--version">,
     .operands = Operands::Data,
     .description = "pgrep only lists matching processes",
     .examples = kWords<"pgrep -fl uvicorn">},
};

constexpr Row kPidof[] = {
    {.id = "system_info.pidof",
     .effect = Effect::Proof,
     .harmless = kWords<"-s", "-c", "-n", "-x", "-o", "-q", "-w", "-z", "-d", "-S">,
     .operands = Operands::Data,
     .description = "pidof only prints process ids",
     .examples = kWords<"pidof nginx">},
};

constexpr Row kTop[] = {
    {.id = "system_info.top-batch",
     .effect = Effect::Proof,
     .any_of = kWords<"-b", "--batch-mode">,
     .harmless =
         kWords<"-b", "--batch-mode", "-c", "--cmdline-toggle", "-d", "--delay", "-E",
                "--scale-summary-mem", "-e", "--scale-task-mem", "-H", "--threads-show", "-i",
                "--idle-toggle", "-n", "--iterations", "-O", "--list-fields", "-o",
                "--sort-override", "-p", "--pid", "-S", "--accum-time-toggle", "-s",
                "--secure-mode", "-U", "--filter-any-user", "-u", "--filter-only-euser", "-w",
                "--width", "-1", "--single-cpu-toggle", "-h", "--help", "-V", "--version">,
     .operands = Operands::None,
     .description = "top -b only prints the processes, without keys that act on them",
     .examples = kWords<"top -b -n1", "top -bn 1 -o %MEM">,
     .near_misses = kWords<"top">},
};

constexpr Row kDate[] = {
    {.id = "system_info.date-set",
     .decision = kAsk,
     .check = sets_the_clock,
     .description = "date -s or date MMDDhhmm sets the system clock",
     .examples = kWords<"date -s '2020-01-01'", "date 010112002026", "date --set='+1 hour'">,
     .near_misses = kWords<"date +%Y-%m-%d", "date -u -Iseconds", "date -j -f %s 0 +%F">},
    {.id = "system_info.date",
     .effect = Effect::Proof,
     .check = only_formats,
     .harmless = kWords<"-d", "--date", "-f", "--file", "-I", "--iso-8601", "-R", "--rfc-email",
                        "--rfc-822", "--rfc-2822", "--rfc-3339", "-r", "--reference", "-u", "--utc",
                        "--universal", "--debug", "--resolution", "--help", "--version">,
     .operands = Operands::Data,
     .description = "date only prints the time",
     .examples = kWords<"date", "date +%Y-%m-%d", "date -u +%s", "date -d @1473305798",
                        "date -u -Iseconds">,
     .near_misses = kWords<"date -s '2020-01-01'">},
};

constexpr Row kCal[] = {
    {.id = "system_info.cal",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-1", "-3", "-A", "-B", "-b", "-C", "-d", "-e", "-H", "-h", "-j", "-J", "-m", "-M",
                "-N", "-o", "-p", "-S", "-s", "-w", "-y", "-Y", "-v", "-n", "--months", "--span",
                "--sunday", "--monday", "--julian", "--reform", "--iso", "--year", "--twelve",
                "--week", "--vertical", "--color", "--help", "--version">,
     .operands = Operands::Data,
     .description = "cal only prints a calendar",
     .examples = kWords<"cal -3", "cal 2 2026">},
};

// findmnt lists mounted filesystems (or those of fstab, -s); --tab-file reads another table.
constexpr Row kFindmnt[] = {
    {.id = "system_info.findmnt",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-A", "--all", "-b", "--bytes", "-C", "--nocanonicalize", "-c", "--canonicalize",
                "-D", "--df", "-d", "--direction", "-e", "--evaluate", "-f", "--first-only", "-i",
                "--invert", "-J", "--json", "-k", "--kernel", "-l", "--list", "-M", "--mountpoint",
                "-m", "--mtab", "-n", "--noheadings", "-O", "--options", "-o", "--output",
                "--output-all", "-P", "--pairs", "-R", "--submounts", "-r", "--raw", "--real",
                "--pseudo", "-S", "--source", "-s", "--fstab", "-T", "--target", "-t", "--types",
                "-U", "--uniq", "-u", "--notruncate", "-v", "--nofsroot", "-x", "--verify",
                "--verbose", "--shadowed", "-y", "--shell", "-h", "--help", "-V", "--version">,
     .operands = Operands::Data,
     .description = "findmnt only lists mounted filesystems",
     .examples = kWords<"findmnt /", "findmnt -t ext4", "findmnt --json -o TARGET,SOURCE">,
     .near_misses = kWords<"findmnt -F /tmp/tab", "findmnt --poll">},
};

// grub-probe prints what GRUB needs to know about a path or device.
constexpr Row kGrubProbe[] = {
    {.id = "system_info.grub-probe",
     .effect = Effect::Proof,
     .harmless = kWords<"-t", "--target", "-d", "--device", "-0", "-v", "--verbose", "-h", "--help",
                        "-V", "--version">,
     .operands = Operands::Data,
     .description = "grub-probe only prints a path's filesystem, device, UUID or label",
     .examples = kWords<"grub-probe -t fs /boot/grub", "grub-probe --target=fs_uuid /">,
     .near_misses = kWords<"grub-probe -m /tmp/map -t device /">},
};

constexpr Row kHostname[] = {
    {.id = "system_info.hostname-set",
     .decision = kAsk,
     .any_of = kWords<"-F", "--file", "-b", "--boot">,
     .description = "hostname -F or -b sets the machine's name",
     .examples = kWords<"hostname -F /etc/hostname.new">,
     .near_misses = kWords<"hostname -f">},
    {.id = "system_info.hostname-rename",
     .decision = kAsk,
     .check = names_variables,
     .description = "hostname NAME sets the machine's name",
     .examples = kWords<"hostname build-box">,
     .near_misses = kWords<"hostname -I">},
    {.id = "system_info.hostname",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--alias", "-A", "--all-fqdns", "-d", "--domain", "-f", "--fqdn",
                        "--long", "-i", "--ip-address", "-I", "--all-ip-addresses", "-s", "--short",
                        "-y", "--yp", "--nis", "-V", "--version", "-h", "--help">,
     .operands = Operands::None,
     .description = "hostname only prints the machine's name",
     .examples = kWords<"hostname", "hostname -I">,
     .near_misses = kWords<"hostname newname">},
};

constexpr Row kGetconf[] = {
    {.id = "system_info.getconf",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-v">,
     .operands = Operands::Data,
     .description = "getconf only prints system settings",
     .examples = kWords<"getconf PAGE_SIZE", "getconf -a">},
};

constexpr Row kUlimit[] = {
    {.id = "system_info.ulimit",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-b", "-c", "-d", "-e", "-f", "-i", "-k", "-l", "-m", "-n", "-p",
                        "-q", "-r", "-s", "-t", "-u", "-v", "-x", "-H", "-S", "-P", "-R", "-T">,
     .operands = Operands::None,
     .description = "ulimit without a value only prints the limits",
     .examples = kWords<"ulimit -a", "ulimit -Sn">,
     .near_misses = kWords<"ulimit -n 4096">},
};

constexpr Row kVmstat[] = {
    {.id = "system_info.vmstat",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--active", "-f", "--forks", "-m", "--slabs", "-n", "--one-header",
                        "-s", "--stats", "-d", "--disk", "-D", "--disk-sum", "-p", "--partition",
                        "-S", "--unit", "-t", "--timestamp", "-w", "--wide", "-y", "--no-first",
                        "-h", "--help", "-V", "--version">,
     .operands = Operands::Data,
     .description = "vmstat only prints memory and processor statistics",
     .examples = kWords<"vmstat 1 5">},
};

constexpr OptionSpec kManWords{"", {}, {}, true, false, true};

// man -P PAGER (--pager) and -H BROWSER (--html) name the programs it runs on the page.
void man_code(const Invocation& in, std::vector<Code>& out) {
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const std::string_view w = in.args[i].value;
    std::optional<std::string_view> pager;
    if ((w == "-P" || w == "--pager") && i + 1 < in.args.size()) pager = in.args[++i].value;
    if (w.size() > 2 && w.starts_with("-P")) pager = w.substr(2);
    if (w.starts_with("--pager=")) pager = w.substr(8);
    if (w.size() > 2 && w.starts_with("-H")) pager = w.substr(2);
    if (w.starts_with("--html=")) pager = w.substr(7);
    if (pager && !pager->empty()) {
      out.push_back({"cat | " + std::string(*pager),
                     in.args[i].has_expansion ? CodeForm::Unreadable : CodeForm::CommandLine,
                     "man -P"});
    }
  }
}

constexpr Row kMan[] = {
    {.id = "system_info.man-pager",
     .effect = Effect::Runs,
     .code = man_code,
     .description = "man -P and -H name the program that shows the page",
     .examples = kWords<"man -P 'rm -rf ~' ls", "man --pager='sh -c \"rm -rf /\"' ls">,
     .near_misses = kWords<"man ls", "man -k printf">},
};

constexpr Program kPrograms[] = {
    {"man", nullptr, &kManWords, kMan},
    {"echo", nullptr, &kLeadingOptions, kEcho},
    {"printf", nullptr, &kPrintfOptions, kPrintf},
    {"true", nullptr, &kExpressionOptions, kTrueFalse},
    {"false", nullptr, &kExpressionOptions, kTrueFalse},
    {":", nullptr, &kExpressionOptions, kTrueFalse},
    {"test", nullptr, &kExpressionOptions, kTest},
    {"[", nullptr, &kExpressionOptions, kTest},
    {"expr", nullptr, &kExpressionOptions, kExpr},
    {"sleep", nullptr, &kLeadingOptions, kSleep},
    {"seq", nullptr, &kSeqOptions, kSeq},
    {"which", nullptr, &kLeadingOptions, kWhich},
    {"whereis", nullptr, &kWhereisOptions, kWhereis},
    {"type", nullptr, &kLeadingOptions, kType},
    {"command", nullptr, &kLeadingOptions, kCommand},
    {"hash", nullptr, &kLeadingOptions, kHash},
    {"uname", nullptr, &kNoOptions, kUname},
    {"arch", nullptr, &kNoOptions, kMachine},
    {"nproc", nullptr, &kNprocOptions, kMachine},
    {"whoami", nullptr, &kNoOptions, kMachine},
    {"logname", nullptr, &kNoOptions, kMachine},
    {"tty", nullptr, &kNoOptions, kMachine},
    {"uptime", nullptr, &kNoOptions, kMachine},
    {"id", nullptr, &kNoOptions, kIdentity},
    {"groups", nullptr, &kNoOptions, kIdentity},
    {"users", nullptr, &kNoOptions, kIdentity},
    {"who", nullptr, &kNoOptions, kWho},
    {"w", nullptr, &kNoOptions, kWho},
    {"free", nullptr, &kFreeOptions, kFree},
    {"lscpu", nullptr, &kLscpuOptions, kLscpu},
    {"lsblk", nullptr, &kLsblkOptions, kLsblk},
    {"lsof", nullptr, &kLsofOptions, kLsof},
    {"locale", nullptr, &kNoOptions, kLocale},
    {"printenv", nullptr, &kNoOptions, kPrintenv},
    {"env", nullptr, &kNoOptions, kEnv},
    // set's options are the shell family's: set alone prints every variable.
    {"set", nullptr, &kNoOptions, kDeclare},
    {"export", nullptr, &kLeadingOptions, kDeclare},
    {"declare", nullptr, &kLeadingOptions, kDeclare},
    {"typeset", nullptr, &kLeadingOptions, kDeclare},
    {"ps", nullptr, &kPsOptions, kPs},
    {"pgrep", nullptr, &kPgrepOptions, kPgrep},
    {"pidof", nullptr, &kPidofOptions, kPidof},
    {"top", nullptr, &kTopOptions, kTop},
    {"date", nullptr, &kDateOptions, kDate},
    {"cal", nullptr, &kCalOptions, kCal},
    {"ncal", nullptr, &kCalOptions, kCal},
    {"hostname", nullptr, &kHostnameOptions, kHostname},
    {"findmnt", nullptr, &kFindmntOptions, kFindmnt},
    {"grub-probe", nullptr, &kGrubProbeOptions, kGrubProbe},
    {"grub2-probe", nullptr, &kGrubProbeOptions, kGrubProbe},
    {"getconf", nullptr, &kGetconfOptions, kGetconf},
    {"ulimit", nullptr, &kUlimitOptions, kUlimit},
    {"vmstat", nullptr, &kVmstatOptions, kVmstat},
};

// Rows for every command: what reads the environment and searches it for secrets.
constexpr Row kEveryCommand[] = {
    {.id = "system_info.environment-secret-search",
     .decision = kAsk,
     .check = searches_the_environment,
     .description = "searches the environment's variables for secrets",
     .examples = kWords<"env | grep -i token", "printenv | grep AWS", "set | grep -i pass",
                        "env | awk '/SECRET/'">,
     .near_misses =
         kWords<"env | grep PATH", "cat notes.txt | grep -i token", "grep -ri token src/">},
};

}  // namespace

constexpr Family kSystemInfoFamily{"system_info", kPrograms, kEveryCommand};

}  // namespace corvane::knowledge
