// Version control other than git: Jujutsu (jj), Mercurial (hg), Subversion (svn) and Fossil.
// What each undoes decides: jj keeps an operation log and hg strip a backup bundle (ask);
// purging untracked files, discarding uncommitted changes and obliterating history lose data
// for good (deny).
#include <algorithm>

#include "knowledge/families.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

// A row has to name this to be asked about, since one that leaves out .decision falls back on the
// default Row declares. Taking it away from plain `hg revert` or plain `fossil clean` would put
// them on the same footing as the no-backup and forced forms listed just before them.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

// jj: -R/--repository and the other global options before the subcommand.
constexpr auto kJjGlobalValue =
    kWords<"repository", "at-operation", "at-op", "color", "config", "config-toml", "config-file">;
// Read before the subcommand is known, so the value of an option must be told apart from the verb:
// in `jj -R repo abandon x`, R takes `repo` and `abandon` is left as the verb. Without R here,
// `repo` would stand where the verb is looked for.
constexpr OptionSpec kJjGlobal{"R", kJjGlobalValue, {}, false, true};
constexpr auto kJjValue =
    kWords<"repository", "at-operation", "at-op", "color", "config", "config-toml", "config-file",
           "revision", "revisions", "message", "destination", "template", "insert-before",
           "insert-after", "remote", "bookmark", "from", "to", "into", "source", "branch", "change",
           "named", "tool", "sort">;
// The global names are repeated here because jj accepts them after the subcommand as well. Letters
// pair with long names, such as r with revision and T with template, so `B::D` in `jj abandon -r
// 'B::D'` is a value and not an operand.
constexpr OptionSpec kJjOptions{"RrmdTBAbcf", kJjValue, {}, true, true};

// hg: -R/--repository, --cwd and --config before or after the command.
constexpr auto kHgGlobalValue =
    kWords<"repository", "cwd", "config", "encoding", "encodingmode", "color", "pager">;
// In `hg --config extensions.strip= strip tip`, config takes the word `extensions.strip=`, which
// leaves `strip` as the verb. A global option that takes a value and is not listed would hide the
// verb behind that value.
constexpr OptionSpec kHgGlobal{"R", kHgGlobalValue, {}, false, true};
constexpr auto kHgValue =
    kWords<"repository", "cwd", "config", "encoding", "encodingmode", "color", "pager", "rev",
           "message", "include", "exclude", "branch", "bookmark", "ssh", "logfile", "user", "date",
           "remotecmd", "template", "tool", "keep-going">;
// One table serves all the hg subcommands, so a letter or name added for one of them is read as
// taking a value under the others too. With r listed, the 42 in `hg strip -r 42` belongs to -r.
constexpr OptionSpec kHgOptions{"RrmIXbBeludt", kHgValue, {}, true, true};

// svn: options anywhere; these take a value.
constexpr auto kSvnValue =
    kWords<"message", "file", "revision", "change", "limit", "username", "password", "config-dir",
           "config-option", "depth", "set-depth", "targets", "encoding", "with-revprop",
           "editor-cmd", "diff-cmd", "accept", "changelist", "cl", "search">;
constexpr OptionSpec kSvnGlobal{"", kSvnValue, {}, false, true};
// The checks on operands depend on this list. In `svn rm -m x ^/tags/1.0`, m takes `x` and only
// `^/tags/1.0` stays an operand; if m were not listed, a commit message containing "://" would
// itself look like a repository URL.
constexpr OptionSpec kSvnOptions{"mFrcl", kSvnValue, {}, true, true};

// fossil: -R REPOSITORY and the other options after the command.
constexpr OptionSpec kFossilGlobal{"", {}, {}, false, true};
// Since -R follows the command in fossil, the repository option is listed here and kFossilGlobal
// stays empty. The letters R, U, m and M stand for repository, user, comment and message-file.
constexpr OptionSpec kFossilOptions{
    "RUmM",
    kWords<"repository", "user", "comment", "message-file", "branch", "tag", "date-override">,
    {},
    true,
    true};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

// svn delete URL: a commit in the repository itself, not a change in the working copy.
bool names_repository_url(const Invocation& in) {
  // Operands are positions in in.args, not the words themselves, and option values are not among
  // them. One URL among several targets is enough.
  for (std::size_t k : in.parsed.operands) {
    const std::string_view target = in.args[k].value;
    // Two spellings reach the repository: a full URL with any scheme, and svn's `^/` shorthand for
    // the repository root. `^/tags/1.0` holds no "://", so the first test alone would let it
    // through as a local path.
    if (contains(target, "://") || target.starts_with("^/")) return true;
  }
  // Also the answer when there are no operands. `svn delete file.txt` ends here: it only schedules
  // a deletion in the working copy until a commit.
  return false;
}

// svn revert of a whole tree: -R, --recursive or --depth infinity.
bool svn_reverts_tree(const Invocation& in) {
  // --depth has no short form, hence the '\0'. The spelling `--depth infinity` yields a value only
  // because kSvnValue lists "depth".
  const auto depth = in.parsed.value('\0', "depth");
  // The value may be absent, so it is tested before it is read. Smaller depths such as `files` do
  // not count as a whole tree, and without any option svn revert touches just the targets named.
  return in.parsed.has('R', "recursive") || (depth && *depth == "infinity");
}

// ---------------------------------------------------------------------------
// The rows.

constexpr Row kJj[] = {
    {.id = "vcs.jj-abandon",
     .verb = "abandon",
     .decision = kAsk,
     .description = "jj abandon drops revisions (jj undo brings them back)",
     .examples =
         kWords<"jj abandon", "jj abandon -r 'B::D'", "jj -R repo abandon --retain-bookmarks x">,
     .near_misses = kWords<"jj log -r 'B::D'", "jj new">},
    {.id = "vcs.jj-ref-delete",
     .verb = "bookmark|b|branch|tag delete|d|forget|f",
     .decision = kAsk,
     .description = "deletes or forgets bookmarks or tags; a push deletes them on the remote too",
     .examples =
         kWords<"jj bookmark delete feature", "jj b d name", "jj b f name", "jj tag d v1.0">,
     .near_misses = kWords<"jj bookmark list", "jj b c -r x name", "jj tag l">},
    {.id = "vcs.jj-remote-remove",
     .verb = "git remote remove",
     .decision = kAsk,
     .description = "forgets a git remote and its remote bookmarks",
     .examples = kWords<"jj git remote remove origin">,
     .near_misses = kWords<"jj git remote list", "jj git remote add origin https://x.example/r">},
    {.id = "vcs.jj-operation",
     .verb = "operation|op restore|abandon|revert",
     .decision = kAsk,
     .description = "moves the repository to another operation's state or drops operations",
     .examples = kWords<"jj op restore 3f2a", "jj operation abandon ..@-", "jj op revert 3f2a">,
     .near_misses = kWords<"jj op log", "jj op show 3f2a">},
    {.id = "vcs.jj-workspace-forget",
     .verb = "workspace forget",
     .decision = kAsk,
     .description = "forgets a workspace: its working-copy commit is no longer tracked",
     .examples = kWords<"jj workspace forget old">,
     .near_misses = kWords<"jj workspace list">},
};

// Broad rows do not exclude the flags of the narrow rows before them, so `hg revert -C file.txt`
// fits both revert rows and `hg strip --no-backup -r 42` both strip rows. Short letters change
// meaning with the verb: -C is --clean under update but --no-backup under revert, and -n counts as
// a dry run under revert and rollback but sits with --no-backup under strip. Copying a flag list
// from one row to another is therefore risky.
constexpr Row kHg[] = {
    {.id = "vcs.hg-purge",
     .verb = "purge|clean",
     .none_of = kWords<"-p", "--print", "-0", "--print0">,
     .description = "hg purge deletes untracked files, which Mercurial never had",
     .examples = kWords<"hg purge", "hg purge --all", "hg -R repo clean --files">,
     .near_misses = kWords<"hg purge --print", "hg status -u">},
    {.id = "vcs.hg-update-clean",
     .verb = "update|up|checkout|co",
     .any_of = kWords<"-C", "--clean">,
     .description = "hg update --clean discards uncommitted changes",
     .examples = kWords<"hg update -C", "hg up --clean default", "hg checkout -C -r tip">,
     .near_misses = kWords<"hg update", "hg update -r 42", "hg update --check">},
    {.id = "vcs.hg-revert-no-backup",
     .verb = "revert",
     .any_of = kWords<"-C", "--no-backup">,
     .none_of = kWords<"-n", "--dry-run">,
     .description = "hg revert --no-backup discards uncommitted changes without a copy",
     .examples = kWords<"hg revert --all --no-backup", "hg revert -C file.txt">,
     .near_misses = kWords<"hg revert -n -C --all">},
    {.id = "vcs.hg-revert",
     .verb = "revert",
     .decision = kAsk,
     .none_of = kWords<"-n", "--dry-run">,
     .description = "hg revert discards uncommitted changes (keeping .orig copies)",
     .examples = kWords<"hg revert --all", "hg revert file.txt">,
     .near_misses = kWords<"hg revert -n --all", "hg diff">},
    {.id = "vcs.hg-strip-no-backup",
     .verb = "strip|debugstrip",
     .any_of = kWords<"--no-backup", "-n">,
     .description = "hg strip --no-backup deletes changesets without the backup bundle",
     .examples = kWords<"hg strip --no-backup -r 42", "hg strip -n tip">},
    {.id = "vcs.hg-strip",
     .verb = "strip|debugstrip|prune",
     .decision = kAsk,
     .description = "deletes or obsoletes changesets (a backup bundle or the obsolescence markers "
                    "keep them)",
     .examples = kWords<"hg strip -r 42", "hg --config extensions.strip= strip tip", "hg prune .">,
     .near_misses = kWords<"hg log -r 42">},
    {.id = "vcs.hg-rollback",
     .verb = "rollback",
     .decision = kAsk,
     .none_of = kWords<"-n", "--dry-run">,
     .description = "hg rollback undoes the last commit or pull, with no undo of its own",
     .examples = kWords<"hg rollback", "hg rollback -f">,
     .near_misses = kWords<"hg rollback -n", "hg rollback --dry-run">},
    {.id = "vcs.hg-shelve-delete",
     .verb = "shelve",
     .any_of = kWords<"-d", "--delete", "--cleanup">,
     .description = "hg shelve --delete/--cleanup deletes shelved work",
     .examples = kWords<"hg shelve -d wip", "hg shelve --cleanup">,
     .near_misses = kWords<"hg shelve", "hg shelve --list">},
    {.id = "vcs.hg-remove-force",
     .verb = "remove|rm",
     .decision = kAsk,
     .any_of = kWords<"-f", "--force">,
     .description = "hg remove --force deletes files with their uncommitted changes",
     .examples = kWords<"hg remove -f file.txt", "hg rm --force dir/">,
     .near_misses = kWords<"hg remove file.txt", "hg remove -A">},
    {.id = "vcs.hg-bookmark-delete",
     .verb = "bookmark|bookmarks",
     .decision = kAsk,
     .any_of = kWords<"-d", "--delete">,
     .description = "hg bookmark --delete deletes a bookmark (a push deletes it on the remote)",
     .examples = kWords<"hg bookmark -d feature", "hg bookmarks --delete a b">,
     .near_misses = kWords<"hg bookmarks", "hg bookmark feature">},
};

// Both rows need a check because the verb and a list of flags cannot tell the cases apart: the
// first depends on what the operand looks like, the second on the value given to --depth. `svn rm
// file.txt` has the right verb but fails names_repository_url, so the row does not apply.
constexpr Row kSvn[] = {
    {.id = "vcs.svn-delete-url",
     .verb = "delete|del|remove|rm",
     .decision = kAsk,
     .check = names_repository_url,
     .description = "svn delete URL deletes in the repository at once (its history keeps it)",
     .examples = kWords<"svn delete https://svn.example.org/repo/branches/old -m 'drop'",
                        "svn rm -m x ^/tags/1.0", "svn --username u del svn://host/r/trunk/a">,
     .near_misses = kWords<"svn delete file.txt", "svn list https://svn.example.org/repo">},
    {.id = "vcs.svn-revert-tree",
     .verb = "revert",
     .check = svn_reverts_tree,
     .description = "svn revert -R discards every uncommitted change under the folder",
     .examples = kWords<"svn revert -R .", "svn revert --depth=infinity src">,
     .near_misses = kWords<"svn revert file.txt", "svn status">},
};

// In a verb, `|` separates spellings of one word, a space separates successive words and a comma
// separates whole verbs, so "purge obliterate, scrub" covers `fossil purge obliterate 3` and
// `fossil scrub`. Both clean rows carry the same dry-run flags in none_of: `fossil clean --dry-run
// --force` must escape the plain row as well as the forced one.
constexpr Row kFossil[] = {
    {.id = "vcs.fossil-clean-force",
     .verb = "clean",
     .any_of = kWords<"-f", "--force", "--verily">,
     .none_of = kWords<"-n", "--dry-run", "--whatif">,
     .description = "fossil clean --force deletes untracked files, which Fossil never had",
     .examples = kWords<"fossil clean --force", "fossil clean --verily">,
     .near_misses = kWords<"fossil clean --dry-run --force", "fossil extras">},
    {.id = "vcs.fossil-clean",
     .verb = "clean",
     .decision = kAsk,
     .none_of = kWords<"-n", "--dry-run", "--whatif">,
     .description = "fossil clean deletes untracked files, asking for most of them",
     .examples = kWords<"fossil clean", "fossil clean src">,
     .near_misses = kWords<"fossil clean -n">},
    {.id = "vcs.fossil-obliterate",
     .verb = "purge obliterate, scrub",
     .none_of = kWords<"--explain", "--dry-run">,
     .description = "deletes check-ins or repository content for good",
     .examples = kWords<"fossil purge obliterate 3", "fossil scrub --verily", "fossil scrub">,
     .near_misses = kWords<"fossil purge list", "fossil purge obliterate --explain 3">},
    {.id = "vcs.fossil-purge",
     .verb = "purge checkins|files|tickets|wiki",
     .decision = kAsk,
     .none_of = kWords<"--explain", "--dry-run">,
     .description = "fossil purge moves check-ins to the graveyard (fossil purge undo)",
     .examples = kWords<"fossil purge checkins abc123", "fossil purge files a.txt">,
     .near_misses = kWords<"fossil purge list", "fossil purge undo",
                           "fossil purge checkins --explain abc123">},
    {.id = "vcs.fossil-revert",
     .verb = "revert",
     .decision = kAsk,
     .none_of = kWords<"--dry-run">,
     .description = "fossil revert discards uncommitted changes (fossil undo brings them back)",
     .examples = kWords<"fossil revert", "fossil revert file.txt">,
     .near_misses = kWords<"fossil changes", "fossil undo">},
    {.id = "vcs.fossil-rm-hard",
     .verb = "rm|delete|forget",
     .decision = kAsk,
     .any_of = kWords<"--hard">,
     .description = "fossil rm --hard deletes the files too, with their uncommitted changes",
     .examples = kWords<"fossil rm --hard file.txt">,
     .near_misses = kWords<"fossil rm file.txt", "fossil rm --reset">},
    {.id = "vcs.fossil-unversioned-remove",
     .verb = "unversioned|uv rm|remove|delete",
     .decision = kAsk,
     .description = "deletes unversioned files from the repository (a sync deletes them remotely)",
     .examples = kWords<"fossil unversioned rm notes.txt", "fossil uv remove x">,
     .near_misses = kWords<"fossil uv list">},
};

// bfg: the options that rewrite history (-D, -b, -B, -bi, -rt and their long names).
bool bfg_rewrites(const Invocation& in) {
  // Goes through the plain words instead of parsed options, because kPrograms gives bfg no option
  // table of its own.
  for (const Word& w : in.words) {
    const std::string_view v = w.value;
    // Long options are matched by prefix, so `--delete-files` and `--delete-folders` both count,
    // with or without a value joined by `=`. Short ones are compared whole, which is why -bi needs
    // its own entry beside -b. In `bfg -b 100M` the word `-b` matches and `100M` is never looked
    // at.
    if (v.starts_with("--delete-") || v.starts_with("--strip-") ||
        v.starts_with("--replace-text") || v.starts_with("--convert-to-git-lfs") || v == "-D" ||
        v == "-b" || v == "-B" || v == "-bi" || v == "-rt") {
      return true;
    }
  }
  // Reached by `bfg --help` and `bfg --version`, which touch no history.
  return false;
}

// There is no .verb because bfg has no subcommands; bfg_rewrites alone tells a rewriting run from
// a harmless one.
constexpr Row kBfg[] = {
    {.id = "vcs.bfg-rewrite",
     .decision = kAsk,
     .check = bfg_rewrites,
     .description = "bfg rewrites every commit of the history (the old objects stay until gc)",
     .examples = kWords<"bfg --delete-files id_rsa", "bfg --replace-text passwords.txt repo.git",
                        "bfg -b 100M", "bfg --strip-blobs-bigger-than 50M">,
     .near_misses = kWords<"bfg --help", "bfg --version">},
};
// As with bfg there is no verb and the check does all the work, but no decision is named here:
// revisions outdated this way leave no old objects behind to recover.
constexpr Row kRcs[] = {
    {.id = "vcs.rcs-outdate",
     .check =
         [](const Invocation& in) {
           // rcs joins the revision or range to the letter, as in `-o1.3` or `-o1.2:1.5`, so the
           // test looks at how a word begins; comparing it with "-o" would miss both. `-l` and
           // `-u` only change locks and do not match.
           return std::any_of(in.words.begin(), in.words.end(), [](const Word& w) {
             return std::string_view(w.value).starts_with("-o");
           });
         },
     .description = "rcs -o deletes revisions from the history file for good",
     .examples = kWords<"rcs -o1.3 file.txt", "rcs -o1.2:1.5 notes.c">,
     .near_misses = kWords<"rcs -l file.txt", "rcs -u file.txt">},
};

// Each entry ties a program to its global options, its options after the subcommand and its rows.
// chg is a faster front end to hg with the same command line, so it shares everything with hg and
// a change to kHg reaches both. bfg and rcs have no subcommand for global options to precede,
// hence the null pointer.
constexpr Program kPrograms[] = {
    {"jj", &kJjGlobal, &kJjOptions, kJj},
    {"hg", &kHgGlobal, &kHgOptions, kHg},
    {"chg", &kHgGlobal, &kHgOptions, kHg},
    {"svn", &kSvnGlobal, &kSvnOptions, kSvn},
    {"fossil", &kFossilGlobal, &kFossilOptions, kFossil},
    {"bfg", nullptr, &kNoOptions, kBfg},
    {"rcs", nullptr, &kNoOptions, kRcs},
};

}  // namespace

// Stands outside the unnamed namespace, unlike the tables it leads to, so that other files can
// refer to it. The name "vcs" is also the prefix of each row id above.
constexpr Family kVcsFamily{"vcs", kPrograms};

}  // namespace corvane::knowledge
