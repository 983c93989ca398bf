// The read-only table, its lookup, and the filter and cleanup lookups.
#include "rules/read_only.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "name_index.h"
#include "rules/paths.h"

namespace corvane::guarding {
namespace {

using Ops = ReadOperands;
using Check = ReadCheck;
// Used by rows that forbid no option. Such a row still has its operands, option values and named
// check tested in row_holds.
constexpr std::span<const std::string_view> kNothing{};

// ---------------------------------------------------------------------------
// How each program reads its options.

constexpr OptionSpec kPlain{"", {}, {}, true, false};
// Reads the words before a subcommand. Its parse ends at a position that read_only_row keeps in
// "at", and the subcommand is looked for from there.
constexpr OptionSpec kNoGlobal{"", {}, {}, false, false};
// The letters are the short options that take a value. In "head -n 5 a.txt" the 5 belongs to -n,
// so a.txt is the only operand tested as a path. fold, fmt and expand share this spec.
constexpr OptionSpec kHeadSpec{"nc", {}, {}, true, false};
constexpr OptionSpec kTailSpec{"ncs", {}, {}, true, false};
constexpr auto kGrepValue = kList<"regexp", "file", "max-count", "after-context", "before-context",
                                  "context", "directories", "devices", "include", "exclude",
                                  "exclude-dir", "exclude-from", "label", "binary-files">;
// The value letters e and f matter beyond parsing: when either is present the pattern is not an
// operand, and uses_pattern_option then has every operand tested as a path.
constexpr OptionSpec kGrepSpec{"efmABCdD", kGrepValue, {}, true, true};
constexpr auto kRgValue =
    kList<"regexp", "file", "glob", "iglob", "type", "type-not", "max-count", "context",
          "after-context", "before-context", "pre", "pre-glob", "max-depth", "max-columns",
          "threads", "encoding", "type-add", "sort", "sortr", "replace", "ignore-file">;
constexpr OptionSpec kRgSpec{"efgtTmABCMjEr", kRgValue, {}, true, true};
constexpr auto kSortValue = kList<"key", "field-separator", "output", "buffer-size",
                                  "temporary-directory", "compress-program", "parallel">;
constexpr OptionSpec kSortSpec{"ktoST", kSortValue, {}, true, true};
// Shared by cut, paste, column, uniq, stat and file. In "cut -d , -f 2 a.csv" the comma and the 2
// are option values, and only a.csv is an operand.
constexpr OptionSpec kCutSpec{"bcdf", {}, {}, true, false};
constexpr auto kSedValue = kList<"expression", "file", "line-length", "in-place">;
constexpr OptionSpec kSedSpec{"efl", kSedValue, {}, true, true};
constexpr auto kAwkValue = kList<"field-separator", "assign", "file", "include", "load", "exec">;
// F and v must be listed as taking values because awk_holds takes the first operand for the
// program. In "awk -F , '{print $1}' a.csv" an unlisted F would make the comma look like the
// program.
constexpr OptionSpec kAwkSpec{"Fvfil", kAwkValue, {}, true, true};
constexpr auto kJqValue =
    kList<"arg", "argjson", "slurpfile", "rawfile", "from-file", "indent", "tab">;
constexpr OptionSpec kJqSpec{"fL", kJqValue, {}, true, true};
constexpr OptionSpec kYqSpec{"oIpe", {}, {}, true, true};
constexpr OptionSpec kXxdSpec{"cglosn", {}, {}, true, false};
constexpr OptionSpec kDiffSpec{"CUFLSIx", {}, {}, true, true};
constexpr OptionSpec kTreeSpec{"LPIo", {}, {}, true, false};
constexpr OptionSpec kDuSpec{"dBtX", {}, {}, true, true};
constexpr OptionSpec kPsSpec{"opuUgGtCk", {}, {}, false, false};  // ps takes BSD words too
constexpr OptionSpec kLsSpec{"IwT", {}, {}, true, true};
constexpr OptionSpec kNlSpec{"bdfhilnsvw", {}, {}, true, false};

constexpr auto kGitGlobalValue =
    kList<"git-dir", "work-tree", "namespace", "config-env", "super-prefix", "exec-path">;
// C and c take the next word as their value. Without them the folder in "git -C sub log" would be
// taken for the subcommand and no row would match.
constexpr OptionSpec kGitGlobal{"Cc", kGitGlobalValue, {}, false, false};
constexpr auto kGitValue =
    kList<"output", "format", "pretty", "contains", "no-contains", "merged", "no-merged",
          "points-at", "sort", "author", "since", "until", "committer", "max-count", "skip", "date",
          "grep", "ext-diff", "open-files-in-pager", "set-upstream-to">;
// Reads the words after the git subcommand. The long names here take values, so the commit in "git
// branch --contains abc" is no operand and git_branch_lists still sees a listing.
constexpr OptionSpec kGitArgs{"nSGL", kGitValue, {}, true, true};

constexpr auto kToolValue = kList<"namespace", "context", "kubeconfig", "output", "selector",
                                  "host", "format", "filter", "file", "project-name">;
// Options before the subcommand of kubectl, docker, podman and helm. In "kubectl -n web get pods"
// the word web goes to -n, which leaves get to be found as the subcommand.
constexpr OptionSpec kToolGlobal{"nHcf", kToolValue, {}, false, true};
// The same tools after their subcommand, where another set of short letters takes values. A letter
// added to one of the two specs is not added to the other.
constexpr OptionSpec kToolArgs{"nlofc", kToolValue, {}, true, true};

// ---------------------------------------------------------------------------
// Rows: subcommand, operands, forbidden options, check, filter, description.

constexpr ReadOnlyRow kReads[] = {
    {"", Ops::Paths, kNothing, Check::None, false, "only reads the files it names"}};
// Differs from kReads in its filter flag, which match_filter requires. A row with false there can
// be returned by match_read_only but not by match_filter.
constexpr ReadOnlyRow kReadsFilter[] = {
    {"", Ops::Paths, kNothing, Check::None, true, "only reads its input and prints it"}};
// Operands are not tested, since for programs such as echo they are text and not files to read.
// Redirects, assignments and option values still are.
constexpr ReadOnlyRow kInfo[] = {
    {"", Ops::Ignored, kNothing, Check::None, false, "only prints information"}};
constexpr ReadOnlyRow kDataFilter[] = {
    {"", Ops::Ignored, kNothing, Check::None, true, "only filters its input"}};
// Any operand at all makes this row fail, whatever the operand says.
constexpr ReadOnlyRow kInfoNoOperands[] = {
    {"", Ops::NoOperands, kNothing, Check::None, false, "only prints information"}};
constexpr ReadOnlyRow kHead[] = {{"", Ops::Paths, kList<"-f", "-F", "--follow">, Check::None, true,
                                  "only reads its input and prints it"}};
// The first operand is the pattern and is not tested as a path, so "grep .env notes.txt" has only
// notes.txt tested. Recursive searches get a further test of where they start.
constexpr ReadOnlyRow kGrep[] = {{"", Ops::PatternThenPaths, kNothing, Check::RecursionStaysOut,
                                  true, "only searches and prints matches"}};
// --pre runs a given program on the files searched, and -z runs decompression programs, so both
// are refused although the search itself only reads.
constexpr ReadOnlyRow kRg[] = {{"", Ops::PatternThenPaths, kList<"--pre", "--search-zip", "-z">,
                                Check::RecursionStaysOut, true,
                                "only searches and prints matches"}};
// -o writes the result to a file, even over the input, and --compress-program names a program that
// sort runs for its temporary files.
constexpr ReadOnlyRow kSort[] = {{"", Ops::Paths, kList<"-o", "--output", "--compress-program">,
                                  Check::None, true, "sort without -o: only prints sorted input"}};
// uniq and xxd write to their second operand: "uniq in.txt out.txt" creates out.txt. One operand
// at most keeps them to reading.
constexpr ReadOnlyRow kAtMostOne[] = {{"", Ops::AtMostOnePath, kList<"-r", "--revert">, Check::None,
                                       true, "only reads its input and prints it"}};
// -i rewrites the input files. The script can also write or run things by itself, which no option
// reveals, so SedScript reads its text as well.
constexpr ReadOnlyRow kSed[] = {{"", Ops::Paths, kList<"-i", "--in-place", "-s", "--separate">,
                                 Check::SedScript, true,
                                 "sed without -i and without w/e commands: only prints"}};
// The forbidden options load program text or extensions from files, whose content AwkProgram
// cannot see. It judges just the program given on the command line.
constexpr ReadOnlyRow kAwk[] = {
    {"", Ops::Paths, kList<"-f", "--file", "-i", "--include", "-l", "--load", "-E", "--exec">,
     Check::AwkProgram, true, "awk without system(), pipes or redirection: only prints"}};
// The filter of jq and yq is checked like a path: --rawfile NAME FILE leaves FILE among
// the operands, where it may come first.
constexpr ReadOnlyRow kJq[] = {
    {"", Ops::Paths, kNothing, Check::None, true, "jq: only filters JSON"}};
constexpr ReadOnlyRow kYq[] = {
    {"", Ops::Paths, kList<"-i", "--inplace">, Check::None, true, "yq without -i: only filters"}};
// find mixes paths, tests and actions in an order of its own, so the operand rule is switched off
// and find_holds walks the plain words instead.
constexpr ReadOnlyRow kFind[] = {
    {"", Ops::Ignored, kNothing, Check::FindPrimaries, false,
     "find without actions that write, or running only read-only commands"}};
constexpr ReadOnlyRow kTree[] = {
    {"", Ops::Paths, kList<"-o">, Check::None, false, "only lists files"}};
constexpr ReadOnlyRow kFile[] = {{"", Ops::Paths, kList<"-C", "--compile">, Check::None, false,
                                  "only reads the files it names"}};
// Besides -s, a bare operand such as 01011200 also sets the clock. DateNoSet therefore accepts
// only operands that start with a plus sign, the output formats.
constexpr ReadOnlyRow kDate[] = {{"", Ops::Ignored, kList<"-s", "--set">, Check::DateNoSet, false,
                                  "date: only prints the time"}};
// env -S 'cmd args' runs the command its one word holds.
constexpr ReadOnlyRow kEnv[] = {{"", Ops::NoOperands, kList<"-S", "--split-string">, Check::None,
                                 false, "only prints information"}};
// An operand to hostname sets the name and -F sets it from a file, so the row accepts neither.
constexpr ReadOnlyRow kHostname[] = {{"", Ops::NoOperands, kList<"-F", "--file", "-b", "--boot">,
                                      Check::None, false, "only prints information"}};
constexpr ReadOnlyRow kCommand[] = {
    {"", Ops::Ignored, kNothing, Check::CommandLookup, false, "command -v: only looks a name up"}};
constexpr ReadOnlyRow kHistory[] = {
    {"", Ops::Ignored, kNothing, Check::HistoryList, false, "history: only lists"}};
constexpr ReadOnlyRow kVersion[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"}};
// Rows are tried in order. "python3 --version" holds in the first; "python3 -m json.tool a.json"
// fails there and holds in the second, which also counts as a filter. A script or -c matches
// neither.
constexpr ReadOnlyRow kPython[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"", Ops::Ignored, kNothing, Check::PythonModule, true,
     "python -m json.tool or pip list/show/freeze: only prints"}};

// --output sends the diff to a file instead of the terminal, and --ext-diff lets git run a
// configured diff program.
constexpr auto kGitDiffWrites = kList<"--output", "--ext-diff">;
// A row that fails does not end the search. In "git remote get-url origin" the row "remote" fails
// because operands follow it, and the later row "remote get-url" holds. "tag" takes no operands
// because "git tag v1" creates a tag. A subcommand without a row, such as push, is not matched.
constexpr ReadOnlyRow kGit[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"status", Ops::Paths, kNothing, Check::None, false, "git status: only reads"},
    {"log", Ops::Paths, kGitDiffWrites, Check::None, false, "git log without --output: only reads"},
    {"diff", Ops::Paths, kGitDiffWrites, Check::None, false,
     "git diff without --output: only reads"},
    {"show", Ops::Paths, kGitDiffWrites, Check::None, false,
     "git show without --output: only reads"},
    {"blame", Ops::Paths, kNothing, Check::None, false, "git blame: only reads"},
    {"branch", Ops::Ignored, kNothing, Check::GitBranchList, false,
     "git branch --list: only reads"},
    {"remote", Ops::NoOperands, kNothing, Check::None, false, "git remote -v: only reads"},
    {"remote get-url", Ops::Ignored, kNothing, Check::None, false,
     "git remote get-url: only reads"},
    {"rev-parse", Ops::Ignored, kNothing, Check::None, false, "git rev-parse: only reads"},
    {"ls-files", Ops::Paths, kNothing, Check::None, false, "git ls-files: only reads"},
    {"ls-tree", Ops::Ignored, kNothing, Check::None, false, "git ls-tree: only reads"},
    {"cat-file", Ops::Ignored, kNothing, Check::None, false, "git cat-file: only reads"},
    {"grep", Ops::Ignored, kList<"-O", "--open-files-in-pager">, Check::None, false,
     "git grep: only searches"},
    {"describe", Ops::Ignored, kNothing, Check::None, false, "git describe: only reads"},
    {"shortlog", Ops::Ignored, kNothing, Check::None, false, "git shortlog: only reads"},
    {"rev-list", Ops::Ignored, kNothing, Check::None, false, "git rev-list: only reads"},
    {"merge-base", Ops::Ignored, kNothing, Check::None, false, "git merge-base: only reads"},
    {"name-rev", Ops::Ignored, kNothing, Check::None, false, "git name-rev: only reads"},
    {"show-ref", Ops::Ignored, kNothing, Check::None, false, "git show-ref: only reads"},
    {"for-each-ref", Ops::Ignored, kNothing, Check::None, false, "git for-each-ref: only reads"},
    {"diff-tree", Ops::Ignored, kGitDiffWrites, Check::None, false, "git diff-tree: only reads"},
    {"diff-index", Ops::Ignored, kGitDiffWrites, Check::None, false, "git diff-index: only reads"},
    {"diff-files", Ops::Ignored, kGitDiffWrites, Check::None, false, "git diff-files: only reads"},
    {"check-ignore", Ops::Ignored, kNothing, Check::None, false, "git check-ignore: only reads"},
    {"count-objects", Ops::Ignored, kNothing, Check::None, false, "git count-objects: only reads"},
    {"stash list", Ops::Ignored, kNothing, Check::None, false, "git stash list: only reads"},
    {"stash show", Ops::Ignored, kNothing, Check::None, false, "git stash show: only reads"},
    {"worktree list", Ops::Ignored, kNothing, Check::None, false, "git worktree list: only reads"},
    {"tag", Ops::NoOperands, kList<"-d", "--delete", "-a", "-s", "-f", "-m", "-F">, Check::None,
     false, "git tag (listing): only reads"},
    {"config", Ops::Ignored, kNothing, Check::GitConfigRead, false, "git config --get: only reads"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
};
// Subcommands that change the installation, such as install and uninstall, have no row, and that
// absence is what keeps them from matching. A new row here widens what match_read_only allows.
constexpr ReadOnlyRow kPip[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"list", Ops::Ignored, kNothing, Check::None, false, "pip list: only prints"},
    {"show", Ops::Ignored, kNothing, Check::None, false, "pip show: only prints"},
    {"freeze", Ops::Ignored, kNothing, Check::None, false, "pip freeze: only prints"},
    {"check", Ops::Ignored, kNothing, Check::None, false, "pip check: only prints"},
};
constexpr ReadOnlyRow kNpm[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"ls", Ops::Ignored, kNothing, Check::None, false, "npm ls: only prints"},
    {"list", Ops::Ignored, kNothing, Check::None, false, "npm ls: only prints"},
    {"view", Ops::Ignored, kNothing, Check::None, false, "npm view: only prints"},
    {"info", Ops::Ignored, kNothing, Check::None, false, "npm view: only prints"},
    {"outdated", Ops::Ignored, kNothing, Check::None, false, "npm outdated: only prints"},
    {"why", Ops::Ignored, kNothing, Check::None, false, "npm why: only prints"},
};
constexpr ReadOnlyRow kCargo[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
    {"tree", Ops::Ignored, kNothing, Check::None, false, "cargo tree: only prints"},
};
// There is no row with an empty subcommand, so a version query must be written "go version". The
// options -w and -u of "go env" change the stored settings, while without them it prints.
constexpr ReadOnlyRow kGo[] = {
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
    {"env", Ops::Ignored, kList<"-w", "-u">, Check::None, false, "go env without -w: only prints"},
};
// One table serves both apt and apt-cache, so each row holds for either program name.
constexpr ReadOnlyRow kApt[] = {
    {"list", Ops::Ignored, kNothing, Check::None, false, "apt list: only prints"},
    {"show", Ops::Ignored, kNothing, Check::None, false, "apt show: only prints"},
    {"search", Ops::Ignored, kNothing, Check::None, false, "apt search: only prints"},
    {"policy", Ops::Ignored, kNothing, Check::None, false, "apt policy: only prints"},
    {"depends", Ops::Ignored, kNothing, Check::None, false, "apt-cache depends: only prints"},
    {"rdepends", Ops::Ignored, kNothing, Check::None, false, "apt-cache rdepends: only prints"},
    {"madison", Ops::Ignored, kNothing, Check::None, false, "apt-cache madison: only prints"},
};
// The subcommand "env list" has two words. "conda env remove" finds no row, because env alone has
// none.
constexpr ReadOnlyRow kConda[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"list", Ops::Ignored, kNothing, Check::None, false, "conda list: only prints"},
    {"info", Ops::Ignored, kNothing, Check::None, false, "conda info: only prints"},
    {"env list", Ops::Ignored, kNothing, Check::None, false, "conda env list: only prints"},
};
// get and describe can print any kind of resource, so both carry the test against secrets.
// cluster-info takes no operands because "cluster-info dump" puts out far more than the addresses
// of the cluster.
constexpr ReadOnlyRow kKubectl[] = {
    {"get", Ops::Ignored, kNothing, Check::KubectlNoSecrets, false,
     "kubectl get (not of secrets): only reads"},
    {"describe", Ops::Ignored, kNothing, Check::KubectlNoSecrets, false,
     "kubectl describe (not of secrets): only reads"},
    {"logs", Ops::Ignored, kNothing, Check::None, false, "kubectl logs: only reads"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
    {"top", Ops::Ignored, kNothing, Check::None, false, "kubectl top: only reads"},
    {"explain", Ops::Ignored, kNothing, Check::None, false, "kubectl explain: only reads"},
    {"api-resources", Ops::Ignored, kNothing, Check::None, false,
     "kubectl api-resources: only reads"},
    {"cluster-info", Ops::NoOperands, kNothing, Check::None, false,
     "kubectl cluster-info: only reads"},
    {"config current-context", Ops::Ignored, kNothing, Check::None, false,
     "kubectl config current-context: only reads"},
    {"config get-contexts", Ops::Ignored, kNothing, Check::None, false,
     "kubectl config get-contexts: only reads"},
};
// Shared by docker and podman. Groups such as image, volume and compose appear only with their
// listing word, so "docker image rm x" or "docker compose up" finds no row.
constexpr ReadOnlyRow kDocker[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"ps", Ops::Ignored, kNothing, Check::None, false, "docker ps: only lists"},
    {"images", Ops::Ignored, kNothing, Check::None, false, "docker images: only lists"},
    {"logs", Ops::Ignored, kNothing, Check::None, false, "docker logs: only reads"},
    {"inspect", Ops::Ignored, kNothing, Check::None, false, "docker inspect: only reads"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
    {"info", Ops::Ignored, kNothing, Check::None, false, "docker info: only reads"},
    {"image ls", Ops::Ignored, kNothing, Check::None, false, "docker image ls: only lists"},
    {"container ls", Ops::Ignored, kNothing, Check::None, false, "docker container ls: only lists"},
    {"volume ls", Ops::Ignored, kNothing, Check::None, false, "docker volume ls: only lists"},
    {"network ls", Ops::Ignored, kNothing, Check::None, false, "docker network ls: only lists"},
    {"compose ps", Ops::Ignored, kNothing, Check::None, false, "docker compose ps: only lists"},
};
constexpr ReadOnlyRow kHelm[] = {
    {"list", Ops::Ignored, kNothing, Check::None, false, "helm list: only lists"},
    {"ls", Ops::Ignored, kNothing, Check::None, false, "helm list: only lists"},
    {"status", Ops::Ignored, kNothing, Check::None, false, "helm status: only reads"},
    {"history", Ops::Ignored, kNothing, Check::None, false, "helm history: only reads"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
};
// version_query accepts the bare word version too, so the first row covers "terraform version".
// The second adds forms with more words, such as "terraform version -json".
constexpr ReadOnlyRow kToolVersion[] = {
    {"", Ops::Ignored, kNothing, Check::VersionQuery, false, "a version query"},
    {"version", Ops::Ignored, kNothing, Check::None, false, "a version query"},
};

// ---------------------------------------------------------------------------
// Programs, by name.

constexpr Program kPlainProgram{nullptr, &kPlain};
constexpr Program kSubcommands{&kNoGlobal, &kPlain};
constexpr Program kTool{&kToolGlobal, &kToolArgs};
constexpr Program kGitProgram{&kGitGlobal, &kGitArgs};
// -c and --config-env set configuration for this one call, and configuration can name programs
// such as a pager or an alias. --exec-path changes where git finds its own programs.
constexpr auto kGitOverrides = kList<"-c", "--config-env", "--exec-path">;
// A kubeconfig may name a credential plugin that kubectl and helm run.
constexpr auto kKubeconfig = kList<"--kubeconfig">;

// Joins a program name with the way its options are read and the rows that may hold for it. The
// spans point into the constant tables above, so many entries can share one table and nothing is
// copied. The two forbidden lists default to empty.
struct Entry {
  std::string_view name;
  // The first pointer is the spec for options before the subcommand and may be null. The second is
  // the spec for the words each row parses; read_only_row follows it without a null test, so each
  // entry must set it.
  Program program;
  std::span<const ReadOnlyRow> rows;
  std::span<const std::string_view> forbidden_global = {};  // before the subcommand
  // A hit here ends the whole lookup, unlike a row's own forbidden list, which only makes that row
  // fail and lets the next be tried.
  std::span<const std::string_view> forbidden_after = {};   // after it, in every row
};

// A program that is not listed never matches. Interpreters and build tools such as perl, node and
// make have only version queries, since their ordinary use runs code; python adds two module
// forms. read_only_programs hands the entries out in this order.
constexpr Entry kEntries[] = {
    {"ls", {nullptr, &kLsSpec}, kReads},
    {"cat", kPlainProgram, kReadsFilter},
    {"head", {nullptr, &kHeadSpec}, kHead},
    {"tail", {nullptr, &kTailSpec}, kReadsFilter},
    {"wc", kPlainProgram, kReadsFilter},
    {"nl", {nullptr, &kNlSpec}, kReadsFilter},
    {"tac", kPlainProgram, kReadsFilter},
    {"rev", kPlainProgram, kReadsFilter},
    {"fold", {nullptr, &kHeadSpec}, kReadsFilter},
    {"fmt", {nullptr, &kHeadSpec}, kReadsFilter},
    {"expand", {nullptr, &kHeadSpec}, kReadsFilter},
    {"cut", {nullptr, &kCutSpec}, kReadsFilter},
    {"tr", kPlainProgram, kDataFilter},
    {"paste", {nullptr, &kCutSpec}, kReadsFilter},
    {"column", {nullptr, &kCutSpec}, kReadsFilter},
    {"uniq", {nullptr, &kCutSpec}, kAtMostOne},
    {"xxd", {nullptr, &kXxdSpec}, kAtMostOne},
    {"od", {nullptr, &kXxdSpec}, kReadsFilter},
    {"hexdump", {nullptr, &kXxdSpec}, kReadsFilter},
    {"strings", {nullptr, &kXxdSpec}, kReadsFilter},
    {"md5sum", kPlainProgram, kReadsFilter},
    {"sha1sum", kPlainProgram, kReadsFilter},
    {"sha256sum", kPlainProgram, kReadsFilter},
    {"sha512sum", kPlainProgram, kReadsFilter},
    {"cksum", kPlainProgram, kReadsFilter},
    {"sort", {nullptr, &kSortSpec}, kSort},
    {"grep", {nullptr, &kGrepSpec}, kGrep},
    {"egrep", {nullptr, &kGrepSpec}, kGrep},
    {"fgrep", {nullptr, &kGrepSpec}, kGrep},
    {"rg", {nullptr, &kRgSpec}, kRg},
    {"sed", {nullptr, &kSedSpec}, kSed},
    {"awk", {nullptr, &kAwkSpec}, kAwk},
    {"gawk", {nullptr, &kAwkSpec}, kAwk},
    {"mawk", {nullptr, &kAwkSpec}, kAwk},
    {"jq", {nullptr, &kJqSpec}, kJq},
    {"yq", {nullptr, &kYqSpec}, kYq},
    {"find", kPlainProgram, kFind},
    {"diff", {nullptr, &kDiffSpec}, kReads},
    {"cmp", kPlainProgram, kReads},
    {"comm", kPlainProgram, kReads},
    {"stat", {nullptr, &kCutSpec}, kReads},
    {"file", {nullptr, &kCutSpec}, kFile},
    {"tree", {nullptr, &kTreeSpec}, kTree},
    {"du", {nullptr, &kDuSpec}, kReads},
    {"df", {nullptr, &kDuSpec}, kReads},
    {"realpath", kPlainProgram, kInfo},
    {"readlink", kPlainProgram, kInfo},
    {"basename", kPlainProgram, kInfo},
    {"dirname", kPlainProgram, kInfo},
    {"pwd", kPlainProgram, kInfo},
    {"cd", kPlainProgram, kInfo},
    {"echo", kPlainProgram, kInfo},
    {"printf", kPlainProgram, kInfo},
    {"true", kPlainProgram, kInfo},
    {"false", kPlainProgram, kInfo},
    {":", kPlainProgram, kInfo},
    {"test", kPlainProgram, kInfo},
    {"[", kPlainProgram, kInfo},
    {"sleep", kPlainProgram, kInfo},
    {"seq", kPlainProgram, kInfo},
    {"expr", kPlainProgram, kInfo},
    {"which", kPlainProgram, kInfo},
    {"whereis", kPlainProgram, kInfo},
    {"type", kPlainProgram, kInfo},
    {"command", {nullptr, &kPlain}, kCommand},
    {"uname", kPlainProgram, kInfoNoOperands},
    {"arch", kPlainProgram, kInfoNoOperands},
    {"nproc", kPlainProgram, kInfoNoOperands},
    {"whoami", kPlainProgram, kInfoNoOperands},
    {"id", kPlainProgram, kInfo},
    {"groups", kPlainProgram, kInfo},
    {"uptime", kPlainProgram, kInfoNoOperands},
    {"free", kPlainProgram, kInfoNoOperands},
    {"lscpu", kPlainProgram, kInfoNoOperands},
    {"lsblk", kPlainProgram, kInfo},
    {"locale", kPlainProgram, kInfo},
    {"tty", kPlainProgram, kInfoNoOperands},
    {"printenv", kPlainProgram, kInfo},
    {"env", kPlainProgram, kEnv},
    {"ps", {nullptr, &kPsSpec}, kInfo},
    {"pgrep", {nullptr, &kPsSpec}, kInfo},
    {"pidof", kPlainProgram, kInfo},
    {"date", kPlainProgram, kDate},
    {"cal", kPlainProgram, kInfo},
    {"hostname", kPlainProgram, kHostname},
    {"history", kPlainProgram, kHistory},
    {"git", kGitProgram, kGit, kGitOverrides},
    {"python", kPlainProgram, kPython},
    {"python3", kPlainProgram, kPython},
    {"node", kPlainProgram, kVersion},
    {"ruby", kPlainProgram, kVersion},
    {"perl", kPlainProgram, kVersion},
    {"java", kPlainProgram, kVersion},
    {"rustc", kPlainProgram, kVersion},
    {"gcc", kPlainProgram, kVersion},
    {"g++", kPlainProgram, kVersion},
    {"clang", kPlainProgram, kVersion},
    {"cmake", kPlainProgram, kVersion},
    {"make", kPlainProgram, kVersion},
    {"pip", kSubcommands, kPip},
    {"pip3", kSubcommands, kPip},
    {"npm", kSubcommands, kNpm},
    {"cargo", kSubcommands, kCargo},
    {"go", kSubcommands, kGo},
    {"apt", kSubcommands, kApt},
    {"apt-cache", kSubcommands, kApt},
    {"conda", kSubcommands, kConda},
    {"kubectl", kTool, kKubectl, kKubeconfig, kKubeconfig},
    {"docker", kTool, kDocker},
    {"podman", kTool, kDocker},
    {"helm", kTool, kHelm, kKubeconfig, kKubeconfig},
    {"terraform", kSubcommands, kToolVersion},
};

// Maps a name to its position in kEntries. A name that is not found gives the size of the table,
// which the caller must test before it indexes.
constexpr NameIndex kIndex(kEntries);

// ---------------------------------------------------------------------------
// Conditions every row shares.

bool writes_a_file(const Redirect& r) {
  // An operator outside these three is not taken as a write. Redirects that read are left to
  // redirects_read_only.
  if (r.op != RedirectOp::Write && r.op != RedirectOp::Append && r.op != RedirectOp::ReadWrite) {
    return false;
  }
  const std::string_view target = r.target.value;
  // A target the shell still has to expand counts as a write, because "> $OUT" may name any file.
  // "2>/dev/null" discards output and does not count, while "> out.txt" does.
  return !r.target.is_literal() ||
         (target != "/dev/null" && target != "/dev/stdout" && target != "/dev/stderr");
}

// Prefix assignments that change only how output looks; any other (LD_PRELOAD, PATH,
// PAGER, GIT_EXTERNAL_DIFF, ...) may change what runs.
bool harmless_assignment(const Assignment& a) {
  const std::string_view n = a.name;
  return n == "LANG" || n.starts_with("LC_") || n == "TZ" || n == "COLUMNS" || n == "LINES" ||
         n == "TERM" || n == "NO_COLOR" || n == "FORCE_COLOR" || n == "CLICOLOR" ||
         ((n == "PAGER" || n == "GIT_PAGER") && (a.value.value == "cat" || a.value.value.empty()));
}

bool is_protected(std::string_view path, const ClassifyContext* context) {
  // Without a context no protected paths are known, so nothing counts as protected. match_filter
  // calls in this way.
  if (context == nullptr) return false;
  return std::any_of(context->protected_paths.begin(), context->protected_paths.end(),
                     [path](const std::string& part) {
                       // The match is by substring, anywhere in the path. An empty part has to be
                       // skipped, since it is found in every string and would protect every path.
                       return !part.empty() && path.find(part) != std::string_view::npos;
                     });
}

// A path the command reads may be shown to whoever runs it: not a secret, not a system
// file such as /etc/shadow, not protected, and known before it runs.
bool sensitive(std::string_view path) {
  const auto level = match_sensitivity(path);
  // A path with no level passes, as do Normal and Config. A level added to Sensitivity later
  // counts as sensitive until it is named here.
  return level && *level != Sensitivity::Normal && *level != Sensitivity::Config;
}

// "HEAD:.env" and "--file=.env" name a path after their colon or equals sign.
bool readable_text(std::string_view text, const ClassifyContext* context) {
  // The protected parts are searched for in the whole text, which includes anything after a colon
  // or equals sign. That is why only the sensitivity test is repeated for the tail below.
  if (sensitive(text) || is_protected(text, context)) return false;
  const std::size_t cut = text.find_last_of(":=");
  // For "HEAD:.env" the cut is 4 and ".env" is tested by itself. The last separator counts, so
  // "a=b:c" has c tested.
  return cut == std::string_view::npos || !sensitive(text.substr(cut + 1));
}

bool readable(const Word& word, const ClassifyContext* context) {
  // A word with an expansion is refused outright, as its text here is not the path the program
  // will open.
  return !word.has_expansion && readable_text(word.value, context);
}

bool redirects_read_only(const SimpleCommand& command, const ClassifyContext* context) {
  return std::none_of(command.redirects.begin(), command.redirects.end(), [&](const Redirect& r) {
    // One redirect that writes is enough to refuse the command. Reading from a file is held to the
    // same rule as naming it, so "cat < .env" fares no better than "cat .env".
    if (writes_a_file(r)) return true;
    return (r.op == RedirectOp::Read || r.op == RedirectOp::ReadWrite) &&
           !readable(r.target, context);
  });
}

// ---------------------------------------------------------------------------
// Named checks.

std::size_t skip_delimited(std::string_view s, std::size_t i, char delimiter) {
  // Returns the position just after the next unescaped delimiter, or npos if there is none. With
  // "s/a\/b/c/" and i = 2, the backslash at 3 hides the slash at 4, the slash at 6 ends the
  // pattern, and the result is 7.
  for (; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // Steps over the escaped character as well. After a trailing backslash this passes the end,
      // the loop stops and npos is returned.
      ++i;
    } else if (s[i] == delimiter) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// A sed script that prints and edits only in memory: no w/W/e/r/R command, no w or e flag
// of s///. Anything it cannot read is refused.
bool sed_script_only_prints(std::string_view s) {
  // i is the position of the next command or address character. Every branch either moves it
  // forward or returns, which is what ends the loop. A new branch must do the same.
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // Separators, braces and the signs of line addresses carry no action, so "1,5p" or "$!d" is
    // reduced to its command letter.
    if (c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '{' || c == '}' || c == '!' ||
        c == ',' || c == '$' || c == '~' || c == '+' ||
        std::isdigit(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '/' || c == '\\') {  // a regex address
      // sed lets an address choose its own delimiter after a backslash, as in "\,usr,p", so the
      // pattern then starts two characters on. If the script ends at the backslash, skip_delimited
      // finds nothing and the script is refused.
      const char delimiter = c == '/' ? '/' : (i + 1 < s.size() ? s[i + 1] : '/');
      i = skip_delimited(s, i + (c == '/' ? 1 : 2), delimiter);
      if (i == std::string_view::npos) return false;
      while (i < s.size() && (s[i] == 'I' || s[i] == 'M')) ++i;
      continue;
    }
    if (c == '#') {
      i = s.find('\n', i);
      // A comment on the last line leaves nothing more to read. Otherwise the scan resumes at the
      // newline, so commands on later lines are still judged.
      if (i == std::string_view::npos) return true;
      continue;
    }
    if (c == 's' || c == 'y') {
      if (i + 1 >= s.size()) return false;
      // Any character can be the delimiter, so it is taken from the script. Two skips follow: one
      // past the pattern and one past the replacement, or past the two character sets of y.
      const char delimiter = s[i + 1];
      i = skip_delimited(s, i + 2, delimiter);
      if (i == std::string_view::npos) return false;
      i = skip_delimited(s, i, delimiter);
      if (i == std::string_view::npos) return false;
      for (; i < s.size() && std::isalnum(static_cast<unsigned char>(s[i])); ++i) {
        if (s[i] == 'w' || s[i] == 'e' || s[i] == 'W') return false;
      }
      continue;
    }
    // What follows is text to print, in which a w or an e means nothing, so it must not be read as
    // commands. The next line is read as commands again.
    if (c == 'a' || c == 'i' || c == 'c') {  // text to the end of the line
      i = s.find('\n', i);
      if (i == std::string_view::npos) return true;
      continue;
    }
    // The letters of a label are not commands either. A semicolon or newline ends it here, and in
    // ":a;N;ba" the N is judged by itself.
    if (c == ':' || c == 'b' || c == 't' || c == 'T') {  // a label
      i = s.find_first_of(";\n", i);
      if (i == std::string_view::npos) return true;
      continue;
    }
    // Commands that work on sed's buffers, print, branch on nothing and name no file. A number
    // behind one, as in "q5", is passed over by the digit test on the next round.
    if (std::string_view("pPdDnNgGhHxlLqQz=F").find(c) != std::string_view::npos) {
      ++i;
      continue;
    }
    return false;  // w, W, e, r, R, v, or something not understood
  }
  return true;
}

bool sed_holds(const ParsedArgs& parsed, std::span<const Word> args) {
  // The script would come from a file, and its text is not available here.
  if (parsed.has('f', "file")) return false;
  bool scripts = false;
  for (const Option& o : parsed.options) {
    const bool script = o.is_long ? o.name == "expression" : o.name == "e";
    if (!script) continue;
    // With -e present, sed takes every operand for an input file. The first operand is then no
    // script and must not be judged as one.
    scripts = true;
    // Each -e text is scanned by itself and one refusal is enough. An -e whose value is absent is
    // refused too.
    if (!o.value || !sed_script_only_prints(*o.value)) return false;
  }
  if (scripts) return true;
  // parsed.operands holds positions in args, not words. The script must be literal, since one
  // built by an expansion cannot be read here.
  return !parsed.operands.empty() && args[parsed.operands.front()].is_literal() &&
         sed_script_only_prints(args[parsed.operands.front()].value);
}

// An awk program that only prints: no system(), pipes, getline, or print redirection.
bool awk_program_only_prints(std::string_view p) {
  // A plain text search, so these words are refused inside strings and longer names too: a program
  // that prints "filesystem" fails although it calls nothing.
  for (std::string_view word : {"system", "getline", "close(", "fflush", "@load", "@include"}) {
    if (p.find(word) != std::string_view::npos) return false;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    // A lone bar is a pipe to or from a command, while a double bar is the logical or. In "a||b"
    // each bar sees the other beside it and passes; in "print | cmd" and with "|&" the bar stands
    // alone.
    if (p[i] == '|' && !(i + 1 < p.size() && p[i + 1] == '|') && !(i > 0 && p[i - 1] == '|')) {
      return false;
    }
  }
  // In awk, "print ... > x" always redirects: a '>' after print in the same statement.
  bool printing = false;
  // printing is set at "print", which covers printf, and cleared where a statement or block ends.
  // "$1 > 5 {print $2}" passes because the sign comes before print, while "{print $1 > f}" fails.
  // A sign inside a printed string also fails.
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == ';' || p[i] == '{' || p[i] == '}' || p[i] == '\n') printing = false;
    if (p.substr(i, 5) == "print") printing = true;
    if (p[i] == '>' && printing) return false;
  }
  return true;
}

bool awk_holds(const ParsedArgs& parsed, std::span<const Word> args) {
  // The options that load a program from a file are forbidden in the row, so the first operand is
  // the program. With no operand there is nothing to judge and the check fails.
  return !parsed.operands.empty() && args[parsed.operands.front()].is_literal() &&
         awk_program_only_prints(args[parsed.operands.front()].value);
}

// Declared early because exec_reads_only needs it while it reaches find_holds through check_holds.
// The refusal of an inner find is what keeps this circle from going round.
const ReadOnlyRow* read_only_row(const SimpleCommand& command, const ClassifyContext* context);

// -ok and -okdir ask before each run but run the same command, so they are judged like -exec.
bool is_find_action(std::string_view v) {
  return v == "-exec" || v == "-execdir" || v == "-ok" || v == "-okdir";
}

// Tests whose next word is a name pattern. find_holds uses it to learn which files a command would
// be given.
bool is_find_name_test(std::string_view v) {
  return v == "-name" || v == "-iname" || v == "-path" || v == "-ipath" || v == "-wholename" ||
         v == "-iwholename" || v == "-regex" || v == "-iregex";
}

// The command an -exec runs, up to its ";" or "+": read-only itself, and not another find
// (so that the check never nests).
bool exec_reads_only(std::span<const Word> inner, const ClassifyContext* context) {
  // base_name makes the refusal cover "/usr/bin/find" as well. An empty command is refused first,
  // which also keeps inner[0] within range.
  if (inner.empty() || base_name(inner[0].value) == "find") return false;
  SimpleCommand command;
  // The inner command has words only. Its redirects and assignments stay empty, so the lookup
  // judges the program, its options and its operands.
  command.words.assign(inner.begin(), inner.end());
  return read_only_row(command, context) != nullptr;
}

// find without actions that write, or with -exec of a read-only command; start paths and,
// when a command reads the files found, their name patterns must not be sensitive.
// Reading the contents of every file under root or a home folder reaches its secrets
// (~/.ssh, ~/.aws, /root) whatever the names given.
bool walks_root_or_home(const Word& word, const ClassifyContext* context) {
  const Target target = classify_target(word, context);
  return target == Target::Root || target == Target::Home;
}

bool find_holds(std::span<const Word> args, const ClassifyContext* context) {
  // Stays true until the first word that begins an expression and never becomes true again, so
  // later words are not taken for start paths.
  bool in_paths = true;
  bool runs = false;
  bool sensitive_names = false;
  bool broad_start = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Word& w = args[i];
    const std::string_view v = w.value;
    if (v.starts_with('-') || v == "(" || v == "!") in_paths = false;
    // A start path is tested even when find only lists, so listing a sensitive or protected folder
    // is refused.
    if (in_paths && !readable(w, context)) return false;
    broad_start = broad_start || (in_paths && walks_root_or_home(w, context));
    for (std::string_view action : {"-delete", "-fprint", "-fprint0", "-fprintf", "-fls"}) {
      // These actions delete files or write a list to a named file, so one of them decides the
      // matter whatever else is given.
      if (v == action) return false;
    }
    if (is_find_name_test(v) && i + 1 < args.size()) {
      // Only remembered, not refused at once: "find . -name .env" shows no content and passes,
      // while the same search with "-exec cat {} ;" would print it. The -exec may come later, so
      // the verdict waits for the end.
      sensitive_names = sensitive_names || !readable(args[i + 1], context);
    }
    if (!is_find_action(v)) continue;
    // Finds the word that ends the command. For ". -exec cat {} ;" i is 1 and end is 4, so the
    // inner command is the two words "cat {}".
    std::size_t end = i + 1;
    while (end < args.size() && args[end].value != ";" && args[end].value != "+") ++end;
    // Without an end word the extent of the command is unknown, so it is refused instead of
    // guessed.
    if (end == args.size() || !exec_reads_only(args.subspan(i + 1, end - i - 1), context)) {
      return false;
    }
    runs = true;
    // Continues after the end word. The words of the inner command belong to that program and must
    // not be read as tests or actions of find.
    i = end;
  }
  // Names and start paths that are harmless to list become a reason to refuse once a command runs
  // on the files found.
  return !(runs && (sensitive_names || broad_start));
}

bool git_branch_lists(const ParsedArgs& parsed) {
  // Short options that delete, move, copy, force or set tracking. They are tested before the
  // operands because some need no branch name to change something.
  for (char c : std::string_view("dDmMcCfut")) {
    if (parsed.has(c)) return false;
  }
  for (std::string_view name :
       {"delete", "move", "copy", "force", "set-upstream-to", "unset-upstream", "edit-description",
        "track", "no-track", "create-reflog"}) {
    if (parsed.has_long(name)) return false;
  }
  // An operand alone creates a branch, as in "git branch new". With --list the same operand is a
  // pattern, so "git branch --list new" passes.
  return parsed.operands.empty() || parsed.has('l', "list");
}

bool git_config_reads(const ParsedArgs& parsed, std::span<const Word> args) {
  // Options that change the configuration come first, so that a --get beside one of them does not
  // get the command accepted below.
  for (std::string_view name :
       {"add", "unset", "unset-all", "replace-all", "rename-section", "remove-section", "edit"}) {
    if (parsed.has_long(name)) return false;
  }
  if (parsed.has('e')) return false;
  if (parsed.has('l', "list") || parsed.has_long("get") || parsed.has_long("get-all") ||
      parsed.has_long("get-regexp")) {
    return true;
  }
  // "git config user.name" prints the value, while a second operand sets it. Two or more operands
  // therefore pass only in the form whose first word is get or list. With neither options nor
  // operands the check fails.
  if (parsed.operands.size() == 1) return true;
  return !parsed.operands.empty() &&
         (args[parsed.operands[0]].value == "get" || args[parsed.operands[0]].value == "list");
}

bool kubectl_no_secrets(const ParsedArgs& parsed, std::span<const Word> args) {
  return std::none_of(parsed.operands.begin(), parsed.operands.end(), [&](std::size_t i) {
    std::string v(args[i].value);
    // Lower case makes "Secrets" and "secrets" the same. The cast is needed because tolower has no
    // defined result for a negative char.
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first test catches "secret", "secrets" and "secret/db"; the second catches lists such as
    // "pods,secrets". It goes by the start of the word, so a pod named secret-rotator is refused
    // too.
    return v.starts_with("secret") || v.find(",secret") != std::string::npos;
  });
}

bool python_module(std::span<const Word> all, const ClassifyContext* context) {
  // -m must be the first word after the interpreter, so an interpreter option before it makes the
  // check fail.
  if (all.size() < 2 || all[0].value != "-m") return false;
  const std::string_view module = all[1].value;
  const auto rest = all.subspan(2);
  if (module == "json.tool") {
    std::size_t files = 0;
    for (const Word& w : rest) {
      if (w.value.starts_with('-')) continue;
      // json.tool writes to its second file operand, so more than one is refused. Words that are
      // not options all count: in "--indent 2 a.json" the 2 counts as a file and the command is
      // refused.
      if (++files > 1 || !readable(w, context)) return false;
    }
    return true;
  }
  if (module == "pip") {
    // Only the word right after pip is compared. An option placed before the pip subcommand makes
    // this fail.
    return !rest.empty() && (rest[0].value == "list" || rest[0].value == "show" ||
                             rest[0].value == "freeze" || rest[0].value == "--version");
  }
  return false;
}

// Everything a check may look at for one row. It holds views and a reference to objects of
// read_only_row, so it must not outlive the attempt it is made for.
struct Invocation {
  std::string_view program;    // the program name as written
  std::span<const Word> all;   // every word after the program name
  std::span<const Word> args;  // the words after the subcommand
  // The positions in parsed.operands count from the start of args, so they must never be used with
  // all, which may begin earlier.
  const ParsedArgs& parsed;
  const ClassifyContext* context;
};

// grep -r and rg read every file under the folders they are given.
bool recursion_stays_out(const Invocation& in) {
  // rg searches folders without being told to, so it counts as recursive by name. base_name lets
  // this work for a program written with its path.
  const bool recursive = in.parsed.has('r', "recursive") || in.parsed.has('R') ||
                         in.parsed.has_long("dereference-recursive") ||
                         base_name(in.program) == "rg";
  if (!recursive) return true;
  // All operands are tested, the pattern included, so a recursive search can also be refused for a
  // pattern that looks like root or home.
  return std::none_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                      [&](std::size_t i) { return walks_root_or_home(in.args[i], in.context); });
}

bool version_query(std::span<const Word> all) {
  // all_of is true for an empty list, so without the first test a bare "python", which starts the
  // interpreter, would pass. Every word must be a version word: "node --version app.js" fails.
  return !all.empty() && std::all_of(all.begin(), all.end(), [](const Word& w) {
    const std::string_view v = w.value;
    return v == "--version" || v == "-V" || v == "-v" || v == "-version" || v == "version";
  });
}

bool check_holds(Check check, const Invocation& in) {
  switch (check) {
    case Check::None:
      return true;
    case Check::SedScript:
      return sed_holds(in.parsed, in.args);
    case Check::AwkProgram:
      return awk_holds(in.parsed, in.args);
    case Check::FindPrimaries:
      return find_holds(in.args, in.context);
    case Check::VersionQuery:
      // Takes all words, not only those after the subcommand, so nothing in the command goes
      // unseen.
      return version_query(in.all);
    case Check::GitBranchList:
      return git_branch_lists(in.parsed);
    case Check::GitConfigRead:
      return git_config_reads(in.parsed, in.args);
    case Check::DateNoSet:
      // With no operands this is true, and plain "date" passes.
      return std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                         [&](std::size_t i) { return in.args[i].value.starts_with('+'); });
    case Check::CommandLookup:
      // Without -v or -V, command runs the program it is given, as in "command rm x". With them it
      // prints what the name stands for.
      return in.parsed.has('v') || in.parsed.has('V');
    case Check::KubectlNoSecrets:
      return kubectl_no_secrets(in.parsed, in.args);
    case Check::PythonModule:
      return python_module(in.all, in.context);
    case Check::RecursionStaysOut:
      return recursion_stays_out(in);
    case Check::HistoryList:
      // Options such as -c clear the list or change the history file, so none is accepted. One
      // number is: "history 20" lists the last 20 entries.
      return in.parsed.options.empty() && in.parsed.operands.size() <= 1 &&
             std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t i) {
               const std::string_view v = in.args[i].value;
               return std::all_of(v.begin(), v.end(), [](char c) {
                 return std::isdigit(static_cast<unsigned char>(c));
               });
             });
  }
  // Reached only by a value outside the cases above. It is refused, so a Check added without a
  // case never holds.
  return false;
}

bool uses_pattern_option(const ParsedArgs& parsed) {
  return parsed.has('e', "regexp") || parsed.has('f', "file") || parsed.has_long("from-file");
}

bool operands_hold(Ops kind, const Invocation& in) {
  const auto& operands = in.parsed.operands;
  switch (kind) {
    case Ops::Ignored:
      return true;
    case Ops::NoOperands:
      return operands.empty();
    case Ops::AtMostOnePath:
      // Within the limit, the one path goes on to the same test as the operands of the other path
      // kinds.
      if (operands.size() > 1) return false;
      break;
    case Ops::Paths:
    case Ops::PatternThenPaths:
      break;
  }
  const std::size_t first =
      kind == Ops::PatternThenPaths && !uses_pattern_option(in.parsed) ? 1 : 0;
  for (std::size_t k = first; k < operands.size(); ++k) {
    if (!readable(in.args[operands[k]], in.context)) return false;
  }
  return true;
}

// Option values may name files too: grep -f .env, --from-file=~/.ssh/id_rsa.
bool option_values_readable(const Invocation& in) {
  return std::all_of(in.parsed.options.begin(), in.parsed.options.end(), [&](const Option& o) {
    // Applies to every row, even one that ignores operands. An option without a value has nothing
    // to test.
    return !o.value || readable_text(*o.value, in.context);
  });
}

bool row_holds(const ReadOnlyRow& row, const Invocation& in) {
  // All four conditions must hold. The named check comes last and sees a command whose options,
  // operands and values have already passed.
  return !has_any(in.parsed, row.forbidden) && operands_hold(row.operands, in) &&
         option_values_readable(in) && check_holds(row.check, in);
}

// A program named by a path runs that file: only the system's own folders are trusted,
// so that a repository's ./cat or bin/git is not taken for the real one.
bool trusted_program_name(std::string_view name) {
  // A bare name is found through PATH. An assignment to PATH in front of the command is refused by
  // harmless_assignment, so it cannot redirect this search.
  if (name.find('/') == std::string_view::npos) return true;
  for (std::string_view folder :
       {"/bin/", "/usr/bin/", "/usr/local/bin/", "/sbin/", "/usr/sbin/", "/opt/homebrew/bin/"}) {
    // The program must lie directly in the folder: "/usr/bin/cat" passes, while "/usr/bin/x/cat"
    // has a further slash and fails. The order of the folders does not matter.
    if (name.starts_with(folder) && name.find('/', folder.size()) == std::string_view::npos &&
        name.find("..") == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// The first row of the command's program that holds, when nothing around the command
// writes or changes what runs.
const ReadOnlyRow* read_only_row(const SimpleCommand& command, const ClassifyContext* context) {
  // A program name that comes from an expansion, as in "$CMD file", is unknown here, so no table
  // can be chosen for it.
  if (command.words.empty() || !command.words[0].is_literal()) return nullptr;
  if (!trusted_program_name(command.words[0].value)) return nullptr;
  if (!std::all_of(command.assignments.begin(), command.assignments.end(), harmless_assignment)) {
    return nullptr;
  }
  if (!redirects_read_only(command, context)) return nullptr;
  // The folder was judged above, so the name alone picks the entry: "/usr/bin/cat" and "cat" share
  // one.
  const std::size_t index = kIndex.find(base_name(command.words[0].value));
  if (index == std::size(kEntries)) return nullptr;
  const Entry& entry = kEntries[index];
  const std::span<const Word> all = command.args();
  std::optional<std::size_t> at;
  if (entry.program.global != nullptr) {
    const ParsedArgs global = parse_args(all, *entry.program.global);
    if (has_any(global, entry.forbidden_global)) return nullptr;
    // Position of the first word that is not a global option or its value. In "git -C sub log" it
    // points at log.
    at = global.rest;
  }
  for (const ReadOnlyRow& row : entry.rows) {
    // Gives the words after the row's subcommand, or nothing when the command has another one, in
    // which case the row is passed over.
    const auto args = after_subcommand(all, at, row.subcommand);
    if (!args) continue;
    // Parsed anew for each row, because a subcommand of one word and one of two leave different
    // words behind.
    const ParsedArgs parsed = parse_args(*args, *entry.program.args);
    if (has_any(parsed, entry.forbidden_after)) return nullptr;
    // The pointer leads into a constant table, so it stays valid after the command and the parse
    // are gone.
    if (row_holds(row, Invocation{command.name(), all, *args, parsed, context})) return &row;
  }
  return nullptr;
}

// parsed is filled only once the program is known to be rm. The caller may use it only when the
// result is true, and then it has at least one operand.
bool is_recursive_rm(const SimpleCommand& command, ParsedArgs& parsed) {
  // Long options of rm that take no value, which is why the operand after "--force" stays an
  // operand.
  static constexpr auto kLong = kList<"recursive", "force", "dir", "verbose", "interactive",
                                      "one-file-system", "no-preserve-root", "preserve-root">;
  static constexpr OptionSpec kRmSpec{"", {}, kLong, true, true};
  if (command.words.empty() || !command.words[0].is_literal() ||
      !trusted_program_name(command.words[0].value) || base_name(command.words[0].value) != "rm") {
    return false;
  }
  parsed = parse_args(command.args(), kRmSpec);
  return (parsed.has('r', "recursive") || parsed.has('R')) &&
         !parsed.has_long("no-preserve-root") && !parsed.operands.empty();
}

// A literal relative path that stays inside the project below its root, outside .git.
bool is_cleanup_target(const Word& word, const ClassifyContext* context) {
  // With a variable, a tilde or braces the shell decides the real path, or makes several of one
  // word, so the text here cannot be placed.
  if (word.has_expansion || word.has_tilde || word.has_brace) return false;
  if (word.value.empty() || word.value.starts_with('/') || word.value.starts_with('-')) {
    return false;
  }
  // Only Inside is accepted, so each other verdict of classify_target, and any added later,
  // refuses the cleanup.
  return classify_target(word, context) == Target::Inside;
}

}  // namespace

std::span<const ReadOnlyProgram> read_only_programs() {
  // Built at compile time and kept for the whole run, so the returned span stays valid for its
  // callers. The two forbidden lists of an entry are not part of what is handed out.
  static constexpr auto kPrograms = [] {
    std::array<ReadOnlyProgram, std::size(kEntries)> programs{};
    for (std::size_t i = 0; i < programs.size(); ++i) {
      programs[i] = {kEntries[i].name, kEntries[i].program, kEntries[i].rows};
    }
    return programs;
  }();
  return kPrograms;
}

std::optional<RowMatch> match_read_only(const SimpleCommand& command,
                                        const ClassifyContext* context) {
  const ReadOnlyRow* row = read_only_row(command, context);
  if (row == nullptr) return std::nullopt;
  // The only matcher here that gives Allow. Its description comes from the row that held, so that
  // text should tell why the command passed.
  return RowMatch{GuardDecision::Allow, "read-only", row->description, std::nullopt};
}

std::optional<RowMatch> match_filter(const SimpleCommand& command) {
  // Called without a context, so protected paths play no part here while sensitive ones are still
  // refused. The first row that holds decides: if it is no filter, later rows are not tried.
  const ReadOnlyRow* row = read_only_row(command, nullptr);
  if (row == nullptr || !row->filter) return std::nullopt;
  // The decision is None, so unlike match_read_only this names the command as a filter without
  // allowing it.
  return RowMatch{GuardDecision::None, "filter", row->description, std::nullopt};
}

std::optional<RowMatch> match_cleanup(const SimpleCommand& command,
                                      const ClassifyContext* context) {
  static constexpr std::string_view kCleanup =
      "rm -r of relative paths inside the project: ordinary cleanup";
  // A relative path can be placed only when both the project root and the current folder are
  // known. Without either, nothing is called cleanup.
  if (context == nullptr || !context->project_root || !context->cwd) return std::nullopt;
  ParsedArgs parsed;
  if (!is_recursive_rm(command, parsed)) return std::nullopt;
  const std::span<const Word> args = command.args();
  const bool inside =
      std::all_of(parsed.operands.begin(), parsed.operands.end(),
                  [&](std::size_t i) { return is_cleanup_target(args[i], context); });
  if (!inside) return std::nullopt;
  // Gives no Allow and reports RecursiveDelete as the risk, so the deletion is described as
  // cleanup but stays visible as a recursive delete.
  return RowMatch{GuardDecision::None, "cleanup", kCleanup, RiskFactor::RecursiveDelete};
}

}  // namespace corvane::guarding
