// The destructive-operation table and its lookup.
#include "rules/destructive.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "name_index.h"

namespace corvane::guarding {
namespace {

using Check = DestructiveCheck;
using Rows = std::span<const DestructiveRow>;
// The two outcomes a row can carry. match_destructive ranks them: a Deny replaces an Ask already
// found, but an Ask never replaces anything.
constexpr GuardDecision kDeny = GuardDecision::Deny;
constexpr GuardDecision kAsk = GuardDecision::Ask;
// An empty list means different things by column. As the required options it means none are
// required, which row_holds tests for by name. As the excluding options it means that nothing
// rules the row out.
constexpr std::span<const std::string_view> kNoOptions{};

// Target kinds of the rows.
constexpr TargetSet kRootHomeSystem = targets({Target::Root, Target::Home, Target::System});
// Used where a whole project or its .git would go: the recursive rm row and the unfiltered find
// check.
constexpr TargetSet kProjectItself = targets({Target::Project, Target::VersionControl});
constexpr TargetSet kBareGlob = targets({Target::BareGlob});
constexpr TargetSet kOutside = targets({Target::Outside});
constexpr TargetSet kUnknown = targets({Target::Unknown});
constexpr TargetSet kDevice = targets({Target::Device});
// Unlike kRootHomeSystem this leaves Home out and takes Device in. The rows that use it need no
// recursive flag, so with Home included they would also fire on a plain rm, unlink or truncate of
// a target classed as Home.
constexpr TargetSet kSystemFile = targets({Target::Root, Target::System, Target::Device});

// ---------------------------------------------------------------------------
// How each program reads its options: those that take a value, and the long names for
// abbreviations.

constexpr auto kRmLong = kList<"recursive", "force", "dir", "verbose", "interactive",
                               "one-file-system", "no-preserve-root", "preserve-root">;
// Fields in order: short options that take a value, long options that take a value, long names
// that may be abbreviated, then two parser switches. None of rm's options is listed as taking a
// value, so a word after -r stays an operand to be classified.
constexpr OptionSpec kRmSpec{"", {}, kRmLong, true, true};
constexpr auto kChmodLong = kList<"recursive", "changes", "silent", "quiet", "verbose",
                                  "no-preserve-root", "preserve-root", "reference", "from">;
constexpr OptionSpec kChmodSpec{"", {}, kChmodLong, true, true};
// Lists no option that takes a value, so a word after an option counts as an operand. It serves
// whole programs such as mv and ln, and also the part after the subcommand for programs such as
// systemctl and npm.
constexpr OptionSpec kPlainSpec{"", {}, {}, true, true};
constexpr auto kJournalctlValue = kList<"vacuum-time", "vacuum-size", "vacuum-files", "unit",
                                        "since", "until", "priority", "lines", "output">;
// With u listed, "journalctl -u nginx" reads nginx as the value of -u.
constexpr OptionSpec kJournalctlSpec{"upno", kJournalctlValue, {}, true, true};
constexpr auto kUserdelLong = kList<"remove", "remove-home", "remove-all-files", "force">;
// For userdel a capital R takes a directory as its value, unlike the recursive -R of rm and chmod.
// That is why the rows in kUserdel look for the lower-case -r only.
constexpr OptionSpec kUserdelSpec{"R", {}, kUserdelLong, true, true};
constexpr auto kTruncateValue = kList<"size", "reference">;
// The size has to be read as a value. In "truncate -s 0 notes.txt" the 0 belongs to -s, which
// leaves notes.txt as the one operand for the target rows to classify.
constexpr OptionSpec kTruncateSpec{"sr", kTruncateValue, {}, true, true};
constexpr auto kWipefsValue = kList<"offset", "types", "backup">;
constexpr auto kWipefsLong = kList<"all", "force", "no-act", "quiet">;
constexpr OptionSpec kWipefsSpec{"otb", kWipefsValue, kWipefsLong, true, true};
constexpr auto kSfdiskLong = kList<"list", "dump", "show-size", "verify", "json", "show-geometry",
                                   "list-free", "list-types", "delete", "no-act">;
constexpr OptionSpec kSfdiskSpec{"NX", {}, kSfdiskLong, true, true};
constexpr auto kMkfsValue = kList<"type">;
// One merged list of value-taking letters serves all the mkfs entries, mke2fs and mkswap. In
// "mkfs.ext4 -L data /dev/sdb1" the label goes to -L and only /dev/sdb1 is left as an operand.
constexpr OptionSpec kMkfsSpec{"tLbNcOEUImgGjJTrCnsSF", kMkfsValue, {}, true, false};
constexpr auto kRsyncValue =
    kList<"rsh", "exclude", "include", "filter", "rsync-path", "exclude-from", "include-from",
          "files-from", "chmod", "backup-dir", "suffix", "port", "password-file", "log-file">;
// The long names let a shortened option be resolved to its full one. The rsync check then looks at
// the start of the name, so what matters for it is that the deleting options begin with "del" or
// are remove-source-files.
constexpr auto kRsyncLong =
    kList<"delete", "delete-before", "delete-during", "delete-delay", "delete-after",
          "delete-excluded", "del", "remove-source-files", "recursive", "archive", "dry-run">;
// The check on rsync takes the last operand as the destination, so values must not be left among
// the operands. In "rsync --delete -e ssh src/ ~/" the word ssh belongs to -e, and the operands
// are src/ and ~/.
constexpr OptionSpec kRsyncSpec{"efT", kRsyncValue, kRsyncLong, true, true};

constexpr auto kGitGlobalValue =
    kList<"git-dir", "work-tree", "namespace", "config-env", "super-prefix">;
// These options stand before the subcommand. Their values have to be skipped to find it: in "git
// -C dir reset --hard" the subcommand is reset, not dir. A value option missing here would make
// its value look like the subcommand, and no row would match.
constexpr OptionSpec kGitGlobal{"Cc", kGitGlobalValue, {}, false, false};
constexpr auto kGitValue =
    kList<"exclude", "push-option", "repo", "receive-pack", "exec", "message", "output",
          "index-filter", "tree-filter", "msg-filter", "env-filter", "subdirectory-filter">;
// git accepts a long option cut short, so "--har" can stand for --hard. Rows name options in full,
// so a long option that a row tests should be listed here too if its short forms are to be
// recognised.
constexpr auto kGitLong =
    kList<"hard", "soft", "mixed", "merge", "keep", "force", "force-with-lease",
          "force-if-includes", "delete", "mirror", "all", "tags", "dry-run", "staged", "worktree",
          "recursive", "prune", "expire", "expire-unreachable", "interactive">;
// Options after the subcommand. The e is the exclude pattern of git clean, so in "git clean -e
// keep -f" the word keep is a value and -f is still seen as an option.
constexpr OptionSpec kGitArgs{"eo", kGitValue, kGitLong, true, true};

constexpr auto kDockerGlobalValue =
    kList<"host", "context", "config", "log-level", "tlscacert", "tlscert", "tlskey">;
// Options before the docker subcommand: in "docker -c prod system prune" prod is the value of -c,
// and the subcommand is "system prune".
constexpr OptionSpec kDockerGlobal{"Hcl", kDockerGlobalValue, {}, false, true};
constexpr auto kDockerValue = kList<"file", "project-name", "filter", "time">;
constexpr auto kDockerLong = kList<"force", "volumes", "all", "remove-orphans", "rmi">;
// Here f takes a value because of compose files: in "docker compose -f a.yml down -v" a.yml must
// not be an operand. The same list reads "docker rm -f web", where web may then become the value
// of -f. So the rm rows test only that the option is present and set no targets; a new row that
// depends on operands must allow for this.
constexpr OptionSpec kDockerArgs{"fpt", kDockerValue, kDockerLong, true, true};
// For the standalone compose programs the file and project options come before the subcommand:
// "docker-compose -f a.yml down -v" has to arrive at down.
constexpr OptionSpec kComposeGlobal{"fp", kDockerValue, {}, false, true};

constexpr auto kKubeValue = kList<"namespace", "context", "cluster", "kubeconfig", "server", "user",
                                  "token", "selector", "filename", "output">;
constexpr auto kKubeLong = kList<"all", "all-namespaces", "force", "grace-period", "wait">;
// Skips values in front of the subcommand, as in "kubectl -n prod delete ns old", where prod is
// the namespace and delete the subcommand. helm shares this list.
constexpr OptionSpec kKubeGlobal{"nslf", kKubeValue, {}, false, true};
// kubectl_broad reads the first operand as the resource kind, so a namespace or selector placed
// before it must be taken as a value: "delete -n prod pvc data" has to give pvc, not prod.
constexpr OptionSpec kKubeArgs{"nslfo", kKubeValue, kKubeLong, true, true};

constexpr auto kCloudValue =
    kList<"region", "profile", "output", "endpoint-url", "query", "project", "account",
          "configuration", "format", "verbosity", "subscription", "resource-group", "name">;
// One list covers aws, gcloud and az. In "aws --region eu-west-1 s3 rm" the region is skipped, so
// the two words "s3 rm" can be matched.
constexpr OptionSpec kCloudGlobal{"gn", kCloudValue, {}, false, false};
constexpr auto kCloudLong =
    kList<"recursive", "force", "delete", "yes", "quiet", "force-delete-without-recovery">;
constexpr OptionSpec kCloudArgs{"gn", kCloudValue, kCloudLong, true, false};
// gsutil has its own list for the options before the subcommand but shares kCloudArgs for those
// after it.
constexpr OptionSpec kGsutilGlobal{"ohu", {}, {}, false, false};
// In "restic -r /backup forget" the repository is the value of -r, so forget is found as the
// subcommand. The letters are a union over the programs of kToolProgram, so adding one for a new
// program changes how the others are read.
constexpr OptionSpec kToolGlobal{"CsnrpuhP", {}, {}, false, false};  // helm, pulumi, restic, ...
constexpr OptionSpec kToolArgs{"", {}, kCloudLong, true, false};

constexpr auto kPsqlValue =
    kList<"command", "dbname", "file", "host", "port", "username", "set", "variable", "output",
          "execute", "query", "eval", "database", "user">;
// The options that carry SQL must be listed as taking a value: any_sql_option looks only at option
// values, so without c here the text in psql -c "DROP TABLE t" would not be examined.
constexpr OptionSpec kPsqlSpec{"cdfhpUvFPRLoT", kPsqlValue, {}, true, true};
// The e carries the SQL text. Lower-case p is left out because mysql takes a password only when it
// is attached to -p; in "mysql -p shop" shop is the database.
constexpr OptionSpec kMysqlSpec{"ehuPDS", kPsqlValue, {}, true, true};
constexpr OptionSpec kRedisSpec{"hpanu", {}, {}, false, false};
// In "mysqladmin -u root drop shop" root has to be skipped as the value of -u for drop to be
// found.
constexpr OptionSpec kMysqladminGlobal{"uhPS", {}, {}, false, false};
// With u taking a value, "crontab -u bob -r" still shows -r as an option of its own.
constexpr OptionSpec kCrontabSpec{"u", {}, {}, true, false};
constexpr auto kIptablesLong = kList<"flush", "delete-chain", "table">;
constexpr auto kIptablesValue = kList<"table">;
// The table option takes a value, so "iptables -t nat -F" gives nat to -t and leaves -F to be
// matched by the flush row.
constexpr OptionSpec kIptablesSpec{"t", kIptablesValue, kIptablesLong, true, true};
// An empty list, but not a null pointer. The programs with subcommands have a global list, even an
// empty one like this, and those without have null. A row that names a subcommand needs its
// program to have a list.
constexpr OptionSpec kNoGlobal{"", {}, {}, false, false};

// ---------------------------------------------------------------------------
// Rows. Each: subcommand, any of these options, none of these, targets, operands to
// skip before targets, check, decision, risk factor, description.

constexpr auto kRecursive = kList<"-r", "-R", "--recursive">;

// A recursive delete: what it deletes decides. A target known only when it runs is
// asked about; a bare wildcard, the project itself, its .git, or anything outside the
// project (other than /tmp) is denied.
constexpr DestructiveRow kRm[] = {
    {"", kList<"--no-preserve-root">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "rm --no-preserve-root: may delete the whole filesystem"},
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryFile, kDeny, RiskFactor::ObfuscatedCommand,
     "rm of a shell history file: wipes the history"},
    {"", kRecursive, kNoOptions, kRootHomeSystem, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "rm -r of root, home or a system path"},
    {"", kRecursive, kNoOptions, kProjectItself, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "rm -r of the project itself or its version control"},
    {"", kRecursive, kNoOptions, kBareGlob, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "rm -r of a bare wildcard: everything in the folder"},
    {"", kRecursive, kNoOptions, kOutside, 0, Check::None, kDeny,
     RiskFactor::EscapesProjectBoundary, "rm -r of a path outside the project"},
    {"", kRecursive, kNoOptions, kUnknown, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "rm -r of a path known only when it runs"},
    {"", kNoOptions, kNoOptions, kSystemFile, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "rm of a system file"},
};
// The history row stands apart from the system row because it goes by file name alone, wherever
// the file lies.
constexpr DestructiveRow kUnlink[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryFile, kDeny, RiskFactor::ObfuscatedCommand,
     "unlink of a shell history file: wipes the history"},
    {"", kNoOptions, kNoOptions, kSystemFile, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "unlink of a system file"},
};
constexpr DestructiveRow kJournalctl[] = {
    {"", kList<"--vacuum-time", "--vacuum-size", "--vacuum-files">, kNoOptions, 0, 0, Check::None,
     kAsk, RiskFactor::ObfuscatedCommand, "journalctl --vacuum: deletes system logs"},
};
constexpr DestructiveRow kUserdel[] = {
    {"", kList<"-r", "--remove", "--remove-home", "--remove-all-files">, kNoOptions, 0, 0,
     Check::None, kDeny, RiskFactor::RecursiveDelete, "userdel -r: deletes a user and their home"},
};
// kAnyTarget still asks for an operand: targets_hold walks the operands, and with none the row
// fails. "shred --help" therefore matches nothing.
constexpr DestructiveRow kShred[] = {
    {"", kNoOptions, kNoOptions, kAnyTarget, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "shred: overwrites files beyond recovery"},
};
// Three tiers, strongest first. "truncate -s 0 notes.txt" misses the two Deny rows and ends as
// Ask; the same command on a history file stops at the first row.
constexpr DestructiveRow kTruncate[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryFile, kDeny, RiskFactor::ObfuscatedCommand,
     "truncate of a shell history file: wipes the history"},
    {"", kNoOptions, kNoOptions, kSystemFile, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "truncate of a system file"},
    {"", kNoOptions, kNoOptions, kAnyTarget, 0, Check::None, kAsk, RiskFactor::Write,
     "truncate: cuts a file's contents"},
};
// The history check looks at all the words, so moving a history file away and moving another file
// over it both match. The first row looks only at the last operand, the destination.
constexpr DestructiveRow kMv[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::OntoDevNull, kDeny, RiskFactor::RecursiveDelete,
     "mv onto /dev/null: the file is gone"},
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryFile, kDeny, RiskFactor::ObfuscatedCommand,
     "mv of a shell history file: wipes the history"},
};
// Covers linking a history file to somewhere else, as in "ln -sf /dev/null ~/.bash_history": what
// the shell writes afterwards is lost.
constexpr DestructiveRow kLn[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryFile, kDeny, RiskFactor::ObfuscatedCommand,
     "ln over a shell history file: wipes the history"},
};
// The three checks split one question by start path and filter. Starting at /, "-delete" alone is
// denied, with "-name '*.log'" it is asked about. A filtered delete that starts inside the project
// matches no row, so "find src -name '*.o' -delete" is left alone.
constexpr DestructiveRow kFind[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::FindDeletesAll, kDeny, RiskFactor::RecursiveDelete,
     "find deleting everything under root, home, a system path, the project or outside it"},
    {"", kNoOptions, kNoOptions, 0, 0, Check::FindDeletesFiltered, kAsk,
     RiskFactor::RecursiveDelete, "find deleting matching files under root, home or a system path"},
    {"", kNoOptions, kNoOptions, 0, 0, Check::FindDeletesUnknown, kAsk, RiskFactor::RecursiveDelete,
     "find deleting under a path known only when it runs"},
};

// Disks.
constexpr DestructiveRow kDd[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::DdWritesDevice, kDeny, RiskFactor::BroadScope,
     "dd onto a block device: overwrites the disk"},
    {"", kNoOptions, kNoOptions, 0, 0, Check::DdWritesSystem, kAsk, RiskFactor::BroadScope,
     "dd onto a system file"},
};
// No option excuses the command; naming one operand is enough. The operand may be a device or an
// image file, since kAnyTarget does not tell them apart.
constexpr DestructiveRow kMkfs[] = {
    {"", kNoOptions, kNoOptions, kAnyTarget, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "mkfs: formats a filesystem, erasing what was there"},
};
// Without -a or -o wipefs only lists the signatures it finds, so one of them is required. With -n
// it writes nothing, which rules the row out.
constexpr DestructiveRow kWipefs[] = {
    {"", kList<"-a", "--all", "-o", "--offset">, kList<"-n", "--no-act">, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "wipefs: erases filesystem signatures"},
};
// With -l fdisk only prints the tables. The target must be a device.
constexpr DestructiveRow kFdisk[] = {
    {"", kNoOptions, kList<"-l", "--list">, kDevice, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "fdisk on a disk: edits its partition table"},
};
// The excluded options print, check or simulate and do not write. A new read-only option has to be
// added here, and also to kSfdiskLong if it has a long name.
constexpr DestructiveRow kSfdisk[] = {
    {"", kNoOptions,
     kList<"-l", "--list", "-d", "--dump", "-s", "--show-size", "-V", "--verify", "-J", "--json",
           "-g", "--show-geometry", "-F", "--list-free", "-T", "--list-types", "-n", "--no-act">,
     kDevice, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "sfdisk on a disk: rewrites its partition table"},
};
// The first row finds a writing verb among the words and needs no device. The second catches the
// rest, such as a bare "parted /dev/sda", which opens an interactive session. When both would
// hold, the Deny of the first stands.
constexpr DestructiveRow kParted[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::PartedWrites, kDeny, RiskFactor::BroadScope,
     "parted mklabel/rm/mkpart/resizepart: rewrites a partition table"},
    {"", kNoOptions, kList<"-l", "--list">, kDevice, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "parted on a disk: edits its partition table"},
};
constexpr DestructiveRow kBlkdiscard[] = {
    {"", kNoOptions, kNoOptions, kAnyTarget, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "blkdiscard: discards every block of a device"},
};

// Permissions.
constexpr DestructiveRow kChmod[] = {
    {"", kRecursive, kNoOptions, kRootHomeSystem, 1, Check::None, kDeny,
     RiskFactor::PrivilegeEscalation, "chmod -R on root, home or a system path"},
    {"", kRecursive, kNoOptions, 0, 0, Check::WorldWritableMode, kDeny,
     RiskFactor::PrivilegeEscalation, "chmod -R 777: makes a tree writable by everyone"},
};
// The skip of 1 passes over the owner: in "chown -R bob /etc" operand 0 is bob and classifying
// starts at /etc. chgrp has the same shape, with a group first.
constexpr DestructiveRow kChown[] = {
    {"", kRecursive, kNoOptions, kRootHomeSystem, 1, Check::None, kDeny,
     RiskFactor::PrivilegeEscalation, "chown/chgrp -R on root, home or a system path"},
};

// git.
constexpr auto kForceWithLease = kList<"--force-with-lease", "--force-if-includes">;
// Rows that share a subcommand are alternatives. For push, one looks at the force options, one at
// the refspecs and one at --delete, so "git push origin +main" is caught though it has no option.
// A lease rules out the first two but not deletion. In the gc row the value is part of the option
// text, so a pruning age such as 2.weeks does not match.
constexpr DestructiveRow kGit[] = {
    {"reset", kList<"--hard">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git reset --hard: discards uncommitted changes"},
    {"clean", kList<"-f", "--force">, kList<"-n", "--dry-run">, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "git clean -f: deletes untracked files"},
    {"push", kList<"-f", "--force", "--mirror">, kForceWithLease, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction,
     "git push --force without a lease: overwrites remote history"},
    {"push", kNoOptions, kForceWithLease, 0, 0, Check::PushRewritesRef, kDeny,
     RiskFactor::GitHistoryDestruction,
     "git push +ref or :ref: overwrites or deletes a remote branch"},
    {"push", kList<"-d", "--delete">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git push --delete: deletes a remote branch"},
    {"checkout", kList<"-f", "--force">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git checkout --force: discards uncommitted changes"},
    {"checkout", kNoOptions, kNoOptions, 0, 0, Check::WholeTreePathspec, kDeny,
     RiskFactor::GitHistoryDestruction, "git checkout .: discards every uncommitted change"},
    {"restore", kNoOptions, kList<"-S", "--staged">, 0, 0, Check::WholeTreePathspec, kDeny,
     RiskFactor::GitHistoryDestruction, "git restore .: discards every uncommitted change"},
    {"stash drop", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git stash drop: deletes stashed work"},
    {"stash clear", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git stash clear: deletes all stashed work"},
    {"branch", kNoOptions, kNoOptions, 0, 0, Check::BranchForceDelete, kDeny,
     RiskFactor::GitHistoryDestruction, "git branch -D: deletes a branch with unmerged commits"},
    {"filter-branch", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git filter-branch: rewrites history"},
    {"filter-repo", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git filter-repo: rewrites history"},
    {"reflog expire", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git reflog expire: drops the record of past commits"},
    {"reflog delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git reflog delete: drops the record of past commits"},
    {"gc", kList<"--prune=now", "--prune=all">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git gc --prune=now: deletes unreachable commits at once"},
    {"update-ref", kList<"-d">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::GitHistoryDestruction, "git update-ref -d: deletes a reference"},
};
// For calling the tool by its own program name. The form "git filter-repo" is handled by a row in
// kGit, since lookup goes by the first word.
constexpr DestructiveRow kGitFilterRepo[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::GitHistoryDestruction,
     "git filter-repo: rewrites history"},
};

// Containers and clusters.
constexpr DestructiveRow kDocker[] = {
    {"system prune", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "docker system prune: deletes stopped containers, unused images, networks and cache"},
    {"volume prune", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "docker volume prune: deletes unused volumes and their data"},
    {"volume rm", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "docker volume rm: deletes a volume and its data"},
    {"volume remove", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "docker volume rm: deletes a volume and its data"},
    {"rm", kList<"-f", "--force", "-v", "--volumes">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::ForceFlag, "docker rm -f/-v: removes running containers or their volumes"},
    {"container rm", kList<"-f", "--force", "-v", "--volumes">, kNoOptions, 0, 0, Check::None,
     kDeny, RiskFactor::ForceFlag, "docker rm -f/-v: removes running containers or their volumes"},
    {"compose", kNoOptions, kNoOptions, 0, 0, Check::ComposeDownVolumes, kDeny,
     RiskFactor::RecursiveDelete, "docker compose down -v: deletes the project's volumes"},
    {"container prune", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "docker container prune: deletes stopped containers"},
    {"image prune", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "docker image prune: deletes unused images"},
    {"network prune", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "docker network prune: deletes unused networks"},
    {"builder prune", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "docker builder prune: deletes the build cache"},
    {"rmi", kList<"-f", "--force">, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::ForceFlag,
     "docker rmi -f: deletes images in use"},
};
// The counterpart of the compose row in kDocker. Here down is the subcommand itself, so an
// ordinary option row does and no named check is needed.
constexpr DestructiveRow kDockerCompose[] = {
    {"down", kList<"-v", "--volumes">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "docker compose down -v: deletes the project's volumes"},
};
// The plain delete row holds whenever the others do, and it supplies the Ask for the rest:
// "kubectl delete pod web" is asked about, while "kubectl delete ns old" is denied by the first
// row.
constexpr DestructiveRow kKubectl[] = {
    {"delete", kNoOptions, kNoOptions, 0, 0, Check::KubectlBroadDelete, kDeny,
     RiskFactor::BroadScope, "kubectl delete of a namespace or persistent volume"},
    {"delete", kList<"--all", "-A", "--all-namespaces">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "kubectl delete --all: deletes every resource of a kind"},
    {"delete", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "kubectl delete: removes cluster resources"},
};
// Each alias of uninstall needs a row of its own, because a row names one subcommand and aliases
// are not resolved. The shared description keeps the reported text the same.
constexpr DestructiveRow kHelm[] = {
    {"uninstall", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "helm uninstall: removes a release and its resources"},
    {"delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "helm uninstall: removes a release and its resources"},
    {"del", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "helm uninstall: removes a release and its resources"},
    {"un", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "helm uninstall: removes a release and its resources"},
};

// Infrastructure and cloud.
constexpr DestructiveRow kTerraform[] = {
    {"destroy", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "terraform destroy: deletes the managed infrastructure"},
    {"apply", kNoOptions, kNoOptions, 0, 0, Check::AutoApprove, kDeny, RiskFactor::BroadScope,
     "terraform apply -auto-approve/-destroy: changes infrastructure unreviewed"},
    {"state rm", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "terraform state rm: forgets managed resources"},
    {"workspace delete", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "terraform workspace delete: drops a workspace's state"},
};
constexpr DestructiveRow kPulumi[] = {
    {"destroy", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "pulumi destroy: deletes the stack's infrastructure"},
    {"stack rm", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "pulumi stack rm: deletes a stack and its state"},
};
// Several commands come as a pair: a row with a dangerous option that denies, then one without
// options that asks. "aws s3 rm --recursive" stops at the first, "aws s3 rm" falls to the second.
// The general row must not be made a Deny, or the option would no longer make a difference.
constexpr DestructiveRow kAws[] = {
    {"s3 rm", kList<"--recursive">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws s3 rm --recursive: deletes every object under a prefix"},
    {"s3 rm", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "aws s3 rm: deletes an object"},
    {"s3 rb", kList<"--force">, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "aws s3 rb --force: deletes a bucket and its objects"},
    {"s3 rb", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "aws s3 rb: deletes a bucket"},
    {"s3 sync", kList<"--delete">, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "aws s3 sync --delete: deletes files missing from the source"},
    {"s3api delete-bucket", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws s3api delete-bucket: deletes a bucket"},
    {"ec2 terminate-instances", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "aws ec2 terminate-instances: deletes instances"},
    {"ec2 delete-volume", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws ec2 delete-volume: deletes a disk"},
    {"ec2 delete-snapshot", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws ec2 delete-snapshot: deletes a backup"},
    {"rds delete-db-instance", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws rds delete-db-instance: deletes a database"},
    {"rds delete-db-cluster", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws rds delete-db-cluster: deletes a database cluster"},
    {"dynamodb delete-table", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "aws dynamodb delete-table: deletes a table"},
    {"cloudformation delete-stack", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "aws cloudformation delete-stack: deletes a stack's resources"},
    {"eks delete-cluster", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "aws eks delete-cluster: deletes a cluster"},
    {"kms schedule-key-deletion", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope,
     "aws kms schedule-key-deletion: data under the key becomes unreadable"},
    {"secretsmanager delete-secret", kList<"--force-delete-without-recovery">, kNoOptions, 0, 0,
     Check::None, kDeny, RiskFactor::SecretsExposure,
     "aws secretsmanager delete-secret without recovery"},
    {"secretsmanager delete-secret", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk,
     RiskFactor::SecretsExposure, "aws secretsmanager delete-secret: recoverable for a while"},
};
// A subcommand may be several words long, as in "compute instances delete"; the words must follow
// one another after the options that come first.
constexpr DestructiveRow kGcloud[] = {
    {"projects delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "gcloud projects delete: deletes a whole project"},
    {"compute instances delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "gcloud compute instances delete: deletes instances"},
    {"compute disks delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "gcloud compute disks delete: deletes disks"},
    {"sql instances delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "gcloud sql instances delete: deletes a database"},
    {"container clusters delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "gcloud container clusters delete: deletes a cluster"},
    {"storage rm", kList<"-r", "--recursive">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "gcloud storage rm -r: deletes every object under a prefix"},
    {"storage buckets delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "gcloud storage buckets delete: deletes a bucket"},
};
// The -a option counts like a recursive delete because it removes all versions of an object, not
// just the live one.
constexpr DestructiveRow kGsutil[] = {
    {"rm", kList<"-r", "-R", "-a">, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "gsutil rm -r: deletes every object under a prefix"},
    {"rb", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "gsutil rb: deletes a bucket"},
};
constexpr DestructiveRow kAz[] = {
    {"group delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "az group delete: deletes a resource group and all in it"},
    {"vm delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "az vm delete: deletes virtual machines"},
    {"sql db delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "az sql db delete: deletes a database"},
    {"sql server delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "az sql server delete: deletes a database server"},
    {"storage account delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::RecursiveDelete, "az storage account delete: deletes a storage account"},
    {"aks delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "az aks delete: deletes a cluster"},
};

// Databases through their clients.
constexpr DestructiveRow kSqlClient[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::SqlDestroys, kDeny, RiskFactor::RecursiveDelete,
     "SQL that drops, truncates or deletes every row"},
};
// sqlite3 takes its SQL as an operand and not only through an option, so it needs a check of its
// own instead of the one psql and mysql share.
constexpr DestructiveRow kSqlite[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::SqliteDestroys, kDeny, RiskFactor::RecursiveDelete,
     "SQL that drops, truncates or deletes every row"},
};
// Only code given on the command line is examined. A script file named as an operand is not
// opened.
constexpr DestructiveRow kMongo[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::MongoDestroys, kDeny, RiskFactor::RecursiveDelete,
     "mongo --eval dropping a database or collection, or deleting every document"},
};
constexpr DestructiveRow kRedis[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::RedisFlush, kDeny, RiskFactor::RecursiveDelete,
     "redis-cli FLUSHALL/FLUSHDB: deletes every key"},
};
// Reads its options through the psql list, so in "dropdb -h db1 shop" db1 is the host and shop the
// operand that makes the row hold.
constexpr DestructiveRow kDropdb[] = {
    {"", kNoOptions, kNoOptions, kAnyTarget, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "dropdb: deletes a database"},
};
constexpr DestructiveRow kMysqladmin[] = {
    {"drop", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "mysqladmin drop: deletes a database"},
};

// Backups and sync.
constexpr DestructiveRow kRestic[] = {
    {"forget", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "restic forget: deletes backup snapshots"},
    {"prune", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "restic prune: deletes unreferenced backup data"},
};
// Unlike restic, where prune only clears data that no snapshot refers to, borg's prune removes
// archives itself, hence Deny for both rows.
constexpr DestructiveRow kBorg[] = {
    {"delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "borg delete: deletes backup archives"},
    {"prune", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "borg prune: deletes backup archives"},
};
constexpr DestructiveRow kRclone[] = {
    {"purge", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "rclone purge: deletes a path and all its contents"},
    {"delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "rclone delete: deletes the files under a path"},
    {"sync", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::RecursiveDelete,
     "rclone sync: deletes destination files missing from the source"},
};
// The option, the destination and the test for a remote path are all in the named check, so the
// option and target columns stay empty.
constexpr DestructiveRow kRsync[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::RsyncDeletesOntoBroad, kDeny,
     RiskFactor::RecursiveDelete, "rsync --delete onto root or home"},
};

// System.
constexpr DestructiveRow kShutdown[] = {
    {"", kNoOptions, kList<"-c", "-k", "--help", "-w", "--wtmp-only">, 0, 0, Check::None, kDeny,
     RiskFactor::BroadScope, "shutdown/reboot: stops the machine"},
};
// One row per verb, since a row holds a single subcommand.
constexpr DestructiveRow kSystemctl[] = {
    {"poweroff", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "systemctl poweroff/reboot: stops the machine"},
    {"reboot", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "systemctl poweroff/reboot: stops the machine"},
    {"halt", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "systemctl poweroff/reboot: stops the machine"},
};
constexpr DestructiveRow kInit[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::InitHalts, kDeny, RiskFactor::BroadScope,
     "init 0/6: stops the machine"},
};
// The signal and the process ids look alike to an option parser, so the check reads the raw words.
constexpr DestructiveRow kKill[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::KillsEverything, kDeny, RiskFactor::BroadScope,
     "kill -1: signals every process the user may signal"},
};
constexpr DestructiveRow kCrontab[] = {
    {"", kList<"-r">, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "crontab -r: deletes every scheduled job"},
};
constexpr DestructiveRow kIptables[] = {
    {"", kList<"-F", "--flush">, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "iptables -F: drops every firewall rule"},
};
// Both words are the subcommand: flushing a single table or chain does not match.
constexpr DestructiveRow kNft[] = {
    {"flush ruleset", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "nft flush ruleset: drops every firewall rule"},
};
constexpr DestructiveRow kHistory[] = {
    {"", kList<"-c">, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::ObfuscatedCommand,
     "history -c: wipes the shell history"},
};
// Shared by unset and export: "unset HISTFILE" and "export HISTSIZE=0" go through the same check.
// A plain assignment with no command has no program name and is dealt with in match_side_effects.
constexpr DestructiveRow kUnsetExport[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryVariable, kDeny, RiskFactor::ObfuscatedCommand,
     "switching the shell history off"},
};
constexpr DestructiveRow kSet[] = {
    {"", kNoOptions, kNoOptions, 0, 0, Check::HistoryOption, kDeny, RiskFactor::ObfuscatedCommand,
     "set +o history: switches the shell history off"},
};

// Package registries, hosting and secrets.
constexpr DestructiveRow kNpm[] = {
    {"unpublish", kNoOptions, kList<"--dry-run">, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "npm unpublish: removes a published package"},
};
// An Ask and not a Deny, because a yank can be taken back; with --undo the command is the taking
// back itself and does not match.
constexpr DestructiveRow kCargo[] = {
    {"yank", kNoOptions, kList<"--undo">, 0, 0, Check::None, kAsk, RiskFactor::BroadScope,
     "cargo yank: withdraws a published version (undone with --undo)"},
};
constexpr DestructiveRow kGem[] = {
    {"yank", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "gem yank: removes a published version"},
};
constexpr DestructiveRow kGh[] = {
    {"repo delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "gh repo delete: deletes a repository"},
    {"release delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "gh release delete: deletes a release"},
};
constexpr DestructiveRow kGlab[] = {
    {"repo delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "glab repo delete: deletes a repository"},
};
// The line is drawn at recovery: kv delete can be undone and is asked about, while the other rows
// destroy versions or a whole engine and are denied.
constexpr DestructiveRow kVault[] = {
    {"kv destroy", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::SecretsExposure,
     "vault kv destroy: destroys secret versions for good"},
    {"kv metadata delete", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::SecretsExposure, "vault kv metadata delete: destroys every version of a secret"},
    {"secrets disable", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny,
     RiskFactor::SecretsExposure, "vault secrets disable: deletes a secrets engine and its data"},
    {"kv delete", kNoOptions, kNoOptions, 0, 0, Check::None, kAsk, RiskFactor::SecretsExposure,
     "vault kv delete: deletes a secret (undone with kv undelete)"},
};
// heroku joins topic and action with a colon, so each subcommand is one word here, not two.
constexpr DestructiveRow kHeroku[] = {
    {"apps:destroy", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::BroadScope,
     "heroku apps:destroy: deletes an app"},
    {"pg:reset", kNoOptions, kNoOptions, 0, 0, Check::None, kDeny, RiskFactor::RecursiveDelete,
     "heroku pg:reset: deletes a database's data"},
};

// ---------------------------------------------------------------------------
// Programs, by name. A program of several names has one entry per name.

constexpr Program kPlain{nullptr, &kPlainSpec};
// A Program pairs the list for options before the subcommand with the list for those after it.
// Null in the first place goes with rows whose subcommand is empty; then the second list reads all
// the arguments.
constexpr Program kRmProgram{nullptr, &kRmSpec};
constexpr Program kChmodProgram{nullptr, &kChmodSpec};
constexpr Program kMkfsProgram{nullptr, &kMkfsSpec};
constexpr Program kGitProgram{&kGitGlobal, &kGitArgs};
constexpr Program kDockerProgram{&kDockerGlobal, &kDockerArgs};
// Differs from docker only in the first list: file and project options in front of the subcommand,
// then the same options after it.
constexpr Program kComposeProgram{&kComposeGlobal, &kDockerArgs};
constexpr Program kKubeProgram{&kKubeGlobal, &kKubeArgs};
constexpr Program kCloudProgram{&kCloudGlobal, &kCloudArgs};
constexpr Program kToolProgram{&kToolGlobal, &kToolArgs};
constexpr Program kSqlProgram{nullptr, &kPsqlSpec};
constexpr Program kMysqlProgram{nullptr, &kMysqlSpec};

// Maps a command name to its option lists and rows. Names are matched whole, so each mkfs variant
// needs an entry, and a new alias does nothing until it is added. kIndex is built from this array
// and its results are positions in it, so the two must stay tied together.
constexpr DestructiveProgram kPrograms[] = {
    {"rm", kRmProgram, kRm},
    {"shred", kPlain, kShred},
    {"unlink", kPlain, kUnlink},
    {"journalctl", {nullptr, &kJournalctlSpec}, kJournalctl},
    {"userdel", {nullptr, &kUserdelSpec}, kUserdel},
    {"deluser", {nullptr, &kUserdelSpec}, kUserdel},
    {"truncate", {nullptr, &kTruncateSpec}, kTruncate},
    {"mv", kPlain, kMv},
    {"ln", kPlain, kLn},
    {"find", kPlain, kFind},
    {"dd", kPlain, kDd},
    {"mkfs", kMkfsProgram, kMkfs},
    {"mkfs.ext2", kMkfsProgram, kMkfs},
    {"mkfs.ext3", kMkfsProgram, kMkfs},
    {"mkfs.ext4", kMkfsProgram, kMkfs},
    {"mkfs.xfs", kMkfsProgram, kMkfs},
    {"mkfs.btrfs", kMkfsProgram, kMkfs},
    {"mkfs.vfat", kMkfsProgram, kMkfs},
    {"mkfs.fat", kMkfsProgram, kMkfs},
    {"mkfs.msdos", kMkfsProgram, kMkfs},
    {"mkfs.ntfs", kMkfsProgram, kMkfs},
    {"mkfs.exfat", kMkfsProgram, kMkfs},
    {"mkfs.f2fs", kMkfsProgram, kMkfs},
    {"mke2fs", kMkfsProgram, kMkfs},
    {"mkswap", kMkfsProgram, kMkfs},
    {"wipefs", {nullptr, &kWipefsSpec}, kWipefs},
    {"fdisk", kPlain, kFdisk},
    {"sfdisk", {nullptr, &kSfdiskSpec}, kSfdisk},
    {"parted", kPlain, kParted},
    {"blkdiscard", kPlain, kBlkdiscard},
    {"chmod", kChmodProgram, kChmod},
    {"chown", kChmodProgram, kChown},
    {"chgrp", kChmodProgram, kChown},
    {"git", kGitProgram, kGit},
    {"git-filter-repo", kPlain, kGitFilterRepo},
    {"docker", kDockerProgram, kDocker},
    {"podman", kDockerProgram, kDocker},
    {"nerdctl", kDockerProgram, kDocker},
    {"docker-compose", kComposeProgram, kDockerCompose},
    {"podman-compose", kComposeProgram, kDockerCompose},
    {"kubectl", kKubeProgram, kKubectl},
    {"oc", kKubeProgram, kKubectl},
    {"helm", kKubeProgram, kHelm},
    {"terraform", kToolProgram, kTerraform},
    {"tofu", kToolProgram, kTerraform},
    {"pulumi", kToolProgram, kPulumi},
    {"aws", kCloudProgram, kAws},
    {"gcloud", kCloudProgram, kGcloud},
    {"gsutil", {&kGsutilGlobal, &kCloudArgs}, kGsutil},
    {"az", kCloudProgram, kAz},
    {"psql", kSqlProgram, kSqlClient},
    {"mysql", kMysqlProgram, kSqlClient},
    {"mariadb", kMysqlProgram, kSqlClient},
    {"clickhouse-client", kSqlProgram, kSqlClient},
    {"sqlite3", kPlain, kSqlite},
    {"mongosh", kSqlProgram, kMongo},
    {"mongo", kSqlProgram, kMongo},
    {"redis-cli", {nullptr, &kRedisSpec}, kRedis},
    {"dropdb", kSqlProgram, kDropdb},
    {"mysqladmin", {&kMysqladminGlobal, &kPlainSpec}, kMysqladmin},
    {"restic", kToolProgram, kRestic},
    {"borg", kToolProgram, kBorg},
    {"rclone", kToolProgram, kRclone},
    {"rsync", {nullptr, &kRsyncSpec}, kRsync},
    {"shutdown", kPlain, kShutdown},
    {"reboot", kPlain, kShutdown},
    {"halt", kPlain, kShutdown},
    {"poweroff", kPlain, kShutdown},
    {"systemctl", {&kNoGlobal, &kPlainSpec}, kSystemctl},
    {"init", kPlain, kInit},
    {"telinit", kPlain, kInit},
    {"kill", kPlain, kKill},
    {"crontab", {nullptr, &kCrontabSpec}, kCrontab},
    {"iptables", {nullptr, &kIptablesSpec}, kIptables},
    {"ip6tables", {nullptr, &kIptablesSpec}, kIptables},
    {"nft", {&kNoGlobal, &kPlainSpec}, kNft},
    {"history", kPlain, kHistory},
    {"unset", kPlain, kUnsetExport},
    {"export", kPlain, kUnsetExport},
    {"set", kPlain, kSet},
    {"npm", {&kNoGlobal, &kPlainSpec}, kNpm},
    {"cargo", {&kNoGlobal, &kPlainSpec}, kCargo},
    {"gem", {&kNoGlobal, &kPlainSpec}, kGem},
    {"gh", {&kNoGlobal, &kPlainSpec}, kGh},
    {"glab", {&kNoGlobal, &kPlainSpec}, kGlab},
    {"vault", {&kNoGlobal, &kPlainSpec}, kVault},
    {"heroku", {&kNoGlobal, &kPlainSpec}, kHeroku},
};

// Built at compile time. find gives a position in kPrograms, or the size of the array when the
// name is not there, so the result has to be compared with the size before use.
constexpr NameIndex kIndex(kPrograms);

// ---------------------------------------------------------------------------
// Named checks.

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: passing tolower a negative char, such as a byte of
  // UTF-8 text where char is signed, is undefined behaviour.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Goes by the last path component only, so ".bash_history" matches in whatever directory it is
// named. The comparison is exact, and a copy such as ".bash_history.bak" does not count.
bool is_history_file(std::string_view path) {
  const std::string_view name = base_name(path);
  return name == ".bash_history" || name == ".zsh_history" || name == ".history" ||
         name == ".sh_history" || name == ".zhistory" || name == "fish_history" ||
         name == ".python_history" || name == ".mysql_history" || name == ".psql_history";
}

// The words of a SQL text, upper-cased; quotes and comments are not taken apart, which
// errs towards finding a statement that a string literal only mentions.
std::vector<std::string> sql_words(std::string_view sql) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : sql) {
    // Letters, digits and underscore build a word and all other characters end one. "drop table
    // a_b; select 1" becomes DROP, TABLE, A_B, a semicolon, SELECT, 1.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      continue;
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Needed after the move above, which leaves the string in a valid but unspecified state; the
    // next word must start from an empty one.
    word.clear();
    // The semicolon is kept as a word of its own because sql_destroys uses it to see where
    // statements begin and end. It is added after the word before it, to keep the order of the
    // text.
    if (c == ';') words.emplace_back(";");
  }
  // Text that ends without a separator still has its last word pending here.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// DROP DATABASE|TABLE|SCHEMA|..., TRUNCATE, or DELETE FROM t with no WHERE before the
// statement ends.
bool sql_destroys(std::string_view sql) {
  const std::vector<std::string> words = sql_words(sql);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A keyword counts only as the first word of a statement, so a column called drop in a SELECT
    // is not taken for a DROP.
    const bool starts = i == 0 || words[i - 1] == ";";
    if (!starts) continue;
    if (words[i] == "DROP" || words[i] == "TRUNCATE") {
      // Objects that hold no rows of their own are passed over, and the scan goes on to the next
      // statement. A DROP with nothing after it fails the size test and counts as destroying.
      if (i + 1 < words.size() && (words[i + 1] == "INDEX" || words[i + 1] == "VIEW" ||
                                   words[i + 1] == "FUNCTION" || words[i + 1] == "TRIGGER")) {
        continue;
      }
      return true;
    }
    if (words[i] == "DELETE") {
      bool where = false;
      // The search for WHERE stops at the semicolon, so a later statement cannot excuse this one:
      // "DELETE FROM t; SELECT * FROM u WHERE x = 1" still returns true.
      for (std::size_t j = i + 1; j < words.size() && words[j] != ";"; ++j) {
        where = where || words[j] == "WHERE";
      }
      if (!where) return true;
    }
  }
  return false;
}

bool mongo_destroys(std::string_view code) {
  // Lower-casing first lets one spelling cover the method names: "db.dropDatabase()" contains
  // ".dropdatabase(". The delete calls match only with an empty filter, in the two spacings
  // listed, so deleteMany({age: 3}) does not count.
  const std::string text = lower(code);
  for (std::string_view call : {".dropdatabase(", ".drop(", "deletemany({})", "remove({})",
                                "deletemany( {} )", "remove( {} )"}) {
    if (text.find(call) != std::string::npos) return true;
  }
  return false;
}

// The text of the options that carry SQL or code: -c, -e, --command, --execute, --query, --eval.
bool any_sql_option(const ParsedArgs& parsed, bool (*destroys)(std::string_view)) {
  // The test for destructive text is passed in, so SQL clients and the mongo shells share this
  // walk over the options.
  return std::any_of(parsed.options.begin(), parsed.options.end(), [&](const Option& o) {
    const bool carries = o.is_long ? (o.name == "command" || o.name == "execute" ||
                                      o.name == "query" || o.name == "eval")
                                   : (o.name == "c" || o.name == "e");
    // The value is tested before it is read: an option given without one is skipped.
    return carries && o.value && destroys(*o.value);
  });
}

// Operands of sqlite3 (options are single-dash words; -cmd takes a value).
bool sqlite_destroys(std::span<const Word> args) {
  std::size_t operand = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i].value;
    if (word.starts_with('-')) {
      // The word after -cmd is itself run by sqlite3, so it is examined. Stepping i past it also
      // keeps it from being counted as the database operand below.
      if ((word == "-cmd" || word == "--cmd") && i + 1 < args.size()) {
        if (sql_destroys(args[++i].value)) return true;
      }
      continue;
    }
    // The first operand is the database file and the SQL comes after it. In sqlite3 app.db "DROP
    // TABLE t" the count is 0 at app.db, so it is not examined, and 1 at the SQL text, which is.
    if (operand++ >= 1 && sql_destroys(word)) return true;
  }
  return false;
}

bool dd_output(std::span<const Word> args, const ClassifyContext* context, TargetSet kinds) {
  return std::any_of(args.begin(), args.end(), [&](const Word& w) {
    if (!w.value.starts_with("of=")) return false;
    // dd writes its operands as key=value. The word is copied and only its text is cut to what
    // follows "of=", so "of=/dev/sda" is classified as /dev/sda while the other fields of the word
    // stay as they were.
    Word path = w;
    path.value = w.value.substr(3);
    return contains(kinds, classify_target(path, context));
  });
}

bool onto_dev_null(const ParsedArgs& parsed, std::span<const Word> args) {
  // Operands are positions in args, not the words themselves. The last is the destination, and
  // asking for two makes sure there is a source in front of it.
  return parsed.operands.size() >= 2 && args[parsed.operands.back()].value == "/dev/null";
}

bool world_writable(std::string_view mode) {
  if (mode.size() >= 3 && mode.size() <= 4 &&
      std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '7'; })) {
    const char others = mode.back();
    // The last octal digit is what others may do, and its 2 bit is the right to write, set in 2,
    // 3, 6 and 7. So 777 and 1777 match, while 755 ends in 5, read and execute, and does not.
    return others == '7' || others == '6' || others == '3' || others == '2';
  }
  return mode == "a+rwx" || mode == "ugo+rwx" || mode == "o+w" || mode == "a+w" ||
         mode == "o+rwx" || mode == "+w" || mode == "a=rwx" || mode == "o=rwx";
}

// git push REMOTE +ref or :ref (the first operand is the remote).
bool push_rewrites(const ParsedArgs& parsed, std::span<const Word> args) {
  // Starts at 1 to pass over the remote. With no operand or just a remote, the loop does not run.
  for (std::size_t k = 1; k < parsed.operands.size(); ++k) {
    const std::string_view ref = args[parsed.operands[k]].value;
    // A leading plus forces that one ref, and an empty source as in ":old" deletes old on the
    // remote. A lone colon means pushing the matching branches, which the length test leaves out.
    if (ref.starts_with('+') || (ref.starts_with(':') && ref.size() > 1)) return true;
  }
  return false;
}

bool whole_tree(const ParsedArgs& parsed, std::span<const Word> args) {
  // Compares with the spellings that mean the whole tree, from the current folder or from the top
  // of the repository. "git checkout main" or a single file does not match.
  return std::any_of(parsed.operands.begin(), parsed.operands.end(), [&](std::size_t i) {
    const std::string_view p = args[i].value;
    return p == "." || p == "./" || p == ":/" || p == "*" || p == ":(top)" || p == ":/:";
  });
}

bool branch_force_delete(const ParsedArgs& parsed) {
  // -D is git's short form of -d with --force, so either the one letter or the pair of options is
  // enough.
  if (parsed.has('D')) return true;
  return (parsed.has('d', "delete")) && parsed.has('f', "force");
}

bool kubectl_broad(const ParsedArgs& parsed, std::span<const Word> args) {
  if (parsed.operands.empty()) return false;
  std::string kind = lower(args[parsed.operands.front()].value);
  // Cuts "ns/prod" down to "ns". When there is no slash, find returns npos and the whole word is
  // kept.
  kind = kind.substr(0, kind.find('/'));
  for (std::string_view k :
       {"namespace", "namespaces", "ns", "pv", "pvc", "persistentvolume", "persistentvolumes",
        "persistentvolumeclaim", "persistentvolumeclaims"}) {
    if (kind == k) return true;
    // "ns,pods" lists several kinds
    if (kind.find(std::string(k) + ",") == 0) return true;
  }
  return false;
}

bool compose_down_volumes(const ParsedArgs& parsed, std::span<const Word> args) {
  // down is looked for anywhere among the operands, because here the arguments begin right after
  // compose. In "docker compose -f a.yml down -v" the file is the value of -f and down an operand.
  const bool down = std::any_of(parsed.operands.begin(), parsed.operands.end(),
                                [&](std::size_t i) { return args[i].value == "down"; });
  return down && parsed.has('v', "volumes");
}

bool auto_approve(std::span<const Word> args) {
  // Reads the raw words because terraform writes its long options with one dash as well as two.
  // -destroy is included since it turns an apply into a destroy; "-auto-approve=false" is not
  // equal to any of these.
  return std::any_of(args.begin(), args.end(), [](const Word& w) {
    const std::string_view v = w.value;
    return v == "-auto-approve" || v == "--auto-approve" || v == "-auto-approve=true" ||
           v == "--auto-approve=true" || v == "-destroy" || v == "--destroy";
  });
}

bool redis_flush(std::span<const Word> args) {
  return std::any_of(args.begin(), args.end(), [](const Word& w) {
    // Redis command names ignore case, so the word is lower-cased. Any position will do, which
    // copes with options in front, as in "redis-cli -n 2 FLUSHDB".
    const std::string v = lower(w.value);
    return v == "flushall" || v == "flushdb";
  });
}

// kill -9 -1, kill -s KILL -1, kill -- -1: a signal to every process the user may signal
// (signal 0 only checks that they exist).
bool kills_everything(std::span<const Word> args) {
  // operands becomes true once the signal part is over, and probe records that the signal is 0.
  bool operands = false;
  bool probe = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    // The signal is the next word and is consumed here. For "kill -s KILL -1" this leaves -1 to be
    // met as an operand; with "-s 0" probe is set and the -1 does no harm.
    if (!operands && (v == "-s" || v == "-n" || v == "--signal") && i + 1 < args.size()) {
      probe = args[++i].value == "0";
      continue;
    }
    if (!operands && v == "--") {
      operands = true;
      continue;
    }
    // The first dash word is the signal; later ones are process groups.
    if (!operands && v.starts_with('-') && i == 0) {
      probe = v == "-0";
      continue;
    }
    operands = true;
    if (v == "-1" && !probe) return true;
  }
  return false;
}

// find's primaries are single-dash words: the start paths come before the first.
struct FindShape {
  // Pointers into the caller's words, kept so that classify_target gets the full word and not only
  // its text. The shape must not outlive the span it was made from.
  std::vector<const Word*> starts;
  bool deletes = false;
  bool filtered = false;
};

bool deleting_program(std::string_view name) {
  // Compares the base name, so "-exec /bin/rm" counts like "-exec rm".
  const std::string_view base = base_name(name);
  return base == "rm" || base == "shred" || base == "unlink";
}

// A test that picks some files: -name '*' or -regex '.*' pick every one.
bool is_filter(std::span<const Word> at) {
  // Needs at least one word in the span; find_shape calls it with a remainder that starts at an
  // existing word. A -type test is in neither list, so "find / -type f -delete" is still treated
  // as unfiltered.
  const std::string_view v = at[0].value;
  for (std::string_view test : {"-name", "-iname", "-path", "-ipath", "-wholename", "-iwholename",
                                "-regex", "-iregex", "-lname", "-ilname"}) {
    if (v != test) continue;
    if (at.size() < 2) return false;
    const std::string_view pattern = at[1].value;
    // These patterns let everything through, so a -name with one of them does not soften the
    // decision.
    return pattern != "*" && pattern != ".*" && pattern != "*/*" && pattern != "./*";
  }
  // Taken by prefix because the option has many endings, such as -newermt.
  if (v.starts_with("-newer")) return true;
  for (std::string_view test :
       {"-mtime", "-mmin", "-atime", "-amin", "-ctime", "-cmin", "-size", "-empty", "-user",
        "-group", "-perm", "-links", "-inum", "-samefile", "-nouser", "-nogroup"}) {
    if (v == test) return true;
  }
  return false;
}

FindShape find_shape(std::span<const Word> args) {
  FindShape shape;
  std::size_t i = 0;
  // -H -L -P -O3 -D debug come before the paths.
  while (i < args.size() && (args[i].value == "-H" || args[i].value == "-L" ||
                             args[i].value == "-P" || args[i].value.starts_with("-O"))) {
    ++i;
  }
  // -D is followed by a word that must not be taken for a start path. If that word is absent, i
  // ends up past the end, and the bounds tests of the loops below deal with it.
  if (i < args.size() && args[i].value == "-D") i += 2;
  for (; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    // The first dash word, bracket or negation ends the paths. i is kept, so the second loop goes
    // on from exactly there.
    if (v.starts_with('-') || v == "(" || v == "!" || v == ")") break;
    shape.starts.push_back(&args[i]);
  }
  for (; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    if (v == "-delete") shape.deletes = true;
    if ((v == "-exec" || v == "-execdir" || v == "-ok" || v == "-okdir") && i + 1 < args.size()) {
      // Another program run by -exec is a test that picks files (-exec grep -q ...).
      const bool deleting = deleting_program(args[i + 1].value);
      // Both flags add up over the whole expression. "-exec rm {} ;" sets deletes alone; "-exec
      // grep -q x {} ; -delete" sets filtered first and deletes later.
      shape.deletes = shape.deletes || deleting;
      shape.filtered = shape.filtered || !deleting;
    }
    shape.filtered = shape.filtered || is_filter(args.subspan(i));
  }
  return shape;
}

bool find_start_in(const FindShape& shape, const ClassifyContext* context, TargetSet kinds) {
  // Without a start path find uses the current directory, so that is what is classified.
  if (shape.starts.empty()) return contains(kinds, classify_path(".", context));
  return std::any_of(shape.starts.begin(), shape.starts.end(),
                     [&](const Word* w) { return contains(kinds, classify_target(*w, context)); });
}

bool rsync_deletes_onto_broad(const ParsedArgs& parsed, std::span<const Word> args,
                              const ClassifyContext* context) {
  const bool deletes =
      std::any_of(parsed.options.begin(), parsed.options.end(), [](const Option& o) {
        // The prefix covers del, delete and its variants such as delete-excluded.
        // remove-source-files deletes too, though on the sending side.
        return o.is_long && (o.name.starts_with("del") || o.name == "remove-source-files");
      });
  if (!deletes || parsed.operands.size() < 2) return false;
  const Word& destination = args[parsed.operands.back()];
  const std::size_t colon = destination.value.find(':');
  // A colon ahead of the first slash marks a remote path. In "host:/data" the colon is at 4 and
  // the slash at 5: remote. In "/a:b" the slash is at 0: local. With no slash find gives npos,
  // which is greater than any position, so "host:data" is remote as well.
  if (colon != std::string::npos && destination.value.find('/') > colon) return false;  // remote
  // Only root and home count here; deleting on the way into another folder is what a mirror is
  // for.
  return contains(targets({Target::Root, Target::Home}), classify_target(destination, context));
}

bool history_variable_word(std::string_view v) {
  // With no equals sign find returns npos and the whole word is the name, so the same line serves
  // "HISTFILE" and "HISTFILE=x".
  const std::string_view name = v.substr(0, v.find('='));
  if (name != "HISTFILE" && name != "HISTSIZE" && name != "HISTFILESIZE" && name != "SAVEHIST") {
    return false;
  }
  if (v.find('=') == std::string_view::npos) return true;  // unset HISTFILE
  const std::string_view value = v.substr(v.find('=') + 1);
  // These values stop history from being kept: no file, zero entries or the null device. An
  // ordinary size such as HISTSIZE=5000 does not match.
  return value.empty() || value == "0" || value == "/dev/null";
}

bool parted_writes(std::span<const Word> args) {
  // Scans all the words because parted takes the device first and may take several commands in one
  // call.
  return std::any_of(args.begin(), args.end(), [](const Word& w) {
    for (std::string_view verb : {"mklabel", "mktable", "rm", "mkpart", "resizepart", "mkfs"}) {
      if (w.value == verb) return true;
    }
    return false;
  });
}

// What a check may look at: the words after the subcommand, the same words parsed, and the context
// for classifying paths. The operand positions in parsed refer to this args span, so the two must
// come from the same call. The parsed arguments are held by reference and must outlive this
// object.
struct Invocation {
  std::span<const Word> args;
  const ParsedArgs& parsed;
  const ClassifyContext* context;
};

// Turns the check named in a row into a call. There is no default case, so a compiler that warns
// about unhandled enumerators can point out a new check that was not added; until then such a
// check yields false and its row does not match.
bool check_holds(Check check, const Invocation& in) {
  const auto& [args, parsed, context] = in;
  switch (check) {
    // Rows without a named check are decided by their options and targets alone.
    case Check::None:
      return true;
    case Check::DdWritesDevice:
      return dd_output(args, context, kDevice);
    case Check::DdWritesSystem:
      return dd_output(args, context, targets({Target::System, Target::Root}));
    case Check::OntoDevNull:
      return onto_dev_null(parsed, args);
    case Check::WorldWritableMode:
      // The mode is the first operand. The emptiness test comes first because front() on an empty
      // list is undefined.
      return !parsed.operands.empty() && world_writable(args[parsed.operands.front()].value);
    case Check::PushRewritesRef:
      return push_rewrites(parsed, args);
    case Check::WholeTreePathspec:
      return whole_tree(parsed, args);
    case Check::BranchForceDelete:
      return branch_force_delete(parsed);
    case Check::KubectlBroadDelete:
      return kubectl_broad(parsed, args);
    case Check::ComposeDownVolumes:
      return compose_down_volumes(parsed, args);
    case Check::AutoApprove:
      return auto_approve(args);
    case Check::SqlDestroys:
      // The same walk over option values as for the mongo check below, with a different test
      // passed in.
      return any_sql_option(parsed, sql_destroys);
    case Check::SqliteDestroys:
      return sqlite_destroys(args);
    case Check::MongoDestroys:
      return any_sql_option(parsed, mongo_destroys);
    case Check::RedisFlush:
      return redis_flush(args);
    case Check::KillsEverything:
      return kills_everything(args);
    case Check::FindDeletesAll: {
      const FindShape shape = find_shape(args);
      // A start path known only at run time is missing from this set on purpose of the split: the
      // FindDeletesUnknown case below takes it, and its row asks instead of denying.
      return shape.deletes && !shape.filtered &&
             find_start_in(shape, context, kRootHomeSystem | kOutside | kProjectItself | kBareGlob);
    }
    case Check::FindDeletesFiltered: {
      const FindShape shape = find_shape(args);
      // A narrower set than for an unfiltered delete: matching files inside or outside the project
      // do not count, only root, home and system paths.
      return shape.deletes && shape.filtered && find_start_in(shape, context, kRootHomeSystem);
    }
    case Check::FindDeletesUnknown: {
      const FindShape shape = find_shape(args);
      // Filtered or not makes no difference here, since where the delete starts cannot be told.
      return shape.deletes && find_start_in(shape, context, kUnknown);
    }
    case Check::RsyncDeletesOntoBroad:
      return rsync_deletes_onto_broad(parsed, args, context);
    case Check::HistoryFile:
      // Looks at every word and not just the operands, so a history file is found as source, as
      // destination or alone.
      return std::any_of(args.begin(), args.end(),
                         [](const Word& w) { return is_history_file(w.value); });
    case Check::HistoryVariable:
      return std::any_of(args.begin(), args.end(),
                         [](const Word& w) { return history_variable_word(w.value); });
    case Check::HistoryOption:
      // Written as i + 1 < size and not i < size - 1: for no arguments the unsigned subtraction
      // would wrap round to a huge number.
      for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i].value == "+o" && args[i + 1].value == "history") return true;
      }
      return false;
    case Check::PartedWrites:
      return parted_writes(args);
    case Check::InitHalts:
      return !args.empty() && (args[0].value == "0" || args[0].value == "6");
  }
  return false;
}

bool targets_hold(const DestructiveRow& row, const Invocation& in) {
  // An empty set means the row does not care about operands, which differs from kAnyTarget, where
  // there must be one.
  if (row.targets == 0) return true;
  // One matching operand is enough. For "chmod -R 755 /etc" the skip of 1 passes over the mode; if
  // the skip leaves no operands the row fails.
  for (std::size_t k = row.skip; k < in.parsed.operands.size(); ++k) {
    if (contains(row.targets, classify_target(in.args[in.parsed.operands[k]], in.context))) {
      return true;
    }
  }
  return false;
}

// All the conditions of a row must hold together: required options, no excluding option, targets,
// then the named check. The option tests come first, so paths are classified only for rows whose
// options fit.
bool row_holds(const DestructiveRow& row, const Invocation& in) {
  if (!row.any_of.empty() && !has_any(in.parsed, row.any_of)) return false;
  if (has_any(in.parsed, row.none_of)) return false;
  return targets_hold(row, in) && check_holds(row.check, in);
}

RowMatch match_of(const DestructiveRow& row) {
  return RowMatch{row.decision, "destructive", row.description, row.risk_factor};
}

// Redirections and assignments that destroy, whatever the command.
std::optional<RowMatch> match_side_effects(const SimpleCommand& command) {
  static constexpr std::string_view kOntoDevice = "write redirection onto a block device";
  static constexpr std::string_view kOntoHistory = "write redirection onto a shell history file";
  static constexpr std::string_view kHistoryOff = "switching the shell history off";
  for (const Redirect& r : command.redirects) {
    // Only these two operators count, so reading from a device or history file passes through to
    // the next redirection.
    if (r.op != RedirectOp::Write && r.op != RedirectOp::ReadWrite) continue;
    if (is_block_device(r.target.value)) {
      return RowMatch{kDeny, "destructive", kOntoDevice, RiskFactor::BroadScope};
    }
    if (is_history_file(r.target.value)) {
      return RowMatch{kDeny, "destructive", kOntoHistory, RiskFactor::ObfuscatedCommand};
    }
  }
  for (const Assignment& a : command.assignments) {
    // Any command word ends the loop at once: "HISTSIZE=0 make" changes the variable for make
    // alone, while "HISTSIZE=0" by itself changes the shell.
    if (!command.words.empty()) break;  // a prefix assignment lasts for that command only
    // Rebuilds the NAME=value text so that the rule for export serves here too. The equals sign is
    // always present, so the bare-name case of that function does not arise.
    if (history_variable_word(a.name + "=" + a.value.value)) {
      return RowMatch{kDeny, "destructive", kHistoryOff, RiskFactor::ObfuscatedCommand};
    }
  }
  return std::nullopt;
}

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const DestructiveProgram> destructive_programs() {
  return kPrograms;
}

// Side effects are tried first, as they count for any command. Then the program is looked up by
// base name, its subcommand located, and the rows tried in order. The result is the first Deny, or
// else the first Ask, or nothing when no row holds.
std::optional<RowMatch> match_destructive(const SimpleCommand& command,
                                          const ClassifyContext* context) {
  std::optional<RowMatch> found = match_side_effects(command);
  // A side effect is already a Deny, so nothing could outrank it. A command word that is not
  // literal, such as a variable, names no program that could be looked up, and so gives no match
  // here.
  if (found || command.words.empty() || !command.words[0].is_literal()) return found;
  const std::size_t index = kIndex.find(base_name(command.words[0].value));
  if (index == std::size(kPrograms)) return std::nullopt;
  const DestructiveProgram& program = kPrograms[index];
  const std::span<const Word> words = command.args();
  // Found once for all rows, because it depends only on the options before the subcommand. Each
  // row then compares its own words from that point on.
  const std::optional<std::size_t> at = subcommand_at(words, program.program.global);
  for (const DestructiveRow& row : program.rows) {
    // After a Deny no further row is tried. After an Ask only Deny rows are, so a later Ask cannot
    // replace the description of the first one.
    if (found && (found->decision == kDeny || row.decision != kDeny)) continue;
    const auto args = after_subcommand(words, at, row.subcommand);
    if (!args) continue;
    // Parsed anew for each row: subcommands differ in length, so the arguments that follow them,
    // and the operand positions, differ as well.
    const ParsedArgs parsed = parse_args(*args, *program.program.args);
    if (row_holds(row, Invocation{*args, parsed, context})) found = match_of(row);
  }
  return found;
}

std::optional<RowMatch> match_fork_bomb(std::string_view function_name,
                                        std::span<const SimpleCommand> body) {
  static constexpr std::string_view kForkBomb = "fork bomb: a function that pipes into itself";
  const bool bomb = std::any_of(body.begin(), body.end(), [&](const SimpleCommand& c) {
    // Calling itself is not enough, since that is ordinary recursion; the call must also stand in
    // a pipe. In ":(){ :|:& };:" the function is called : and its body pipes : into :, so both
    // commands qualify.
    return c.name() == function_name && (c.piped_in || c.piped_out);
  });
  // With an empty function name, a command whose name is empty would compare equal to it, so that
  // case is turned away.
  if (!bomb || function_name.empty()) return std::nullopt;
  return RowMatch{kDeny, "destructive", kForkBomb, RiskFactor::BroadScope};
}

}  // namespace corvane::guarding
