// Disks and volumes: writing onto a device, making filesystems, partition tables, RAID,
// LVM, ZFS, btrfs, disk encryption, the drives' own erase commands and macOS's diskutil.
#include <algorithm>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using K = PathKind;
// Rows that write .decision = kAsk ask; rows that write no decision at all take the default of
// Row. Leaving the field out is therefore a choice: in this table it marks commands such as mkfs,
// wipefs -a or zfs destroy, while kAsk goes to steps such as stopping an array or editing one
// partition.
constexpr GuardDecision kAsk = GuardDecision::Ask;
// Used by the fstrim row alone, together with Effect::Cap, for a command whose effect on data is
// known to be nil.
constexpr GuardDecision kNone = GuardDecision::None;

// A set with one kind in it, for rows that should match only when the command names a device. With
// it "fdisk /dev/sda" matches, while sfdisk or parted working on an ordinary image file does not.
constexpr PathKinds kDevice = shell::path_kinds({K::Device});

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

// esptool: --port/-p, --baud/-b, --chip/-c and the reset modes take a value.
constexpr OptionSpec kEsptoolGlobal{
    "pbc", kWords<"port", "baud", "chip", "before", "after", "connect-attempts">, {}, false, true};
// minipro: -p device, -c type, -r/-w/-m file, -o option take a value.
constexpr OptionSpec kMiniproOptions{
    "pcrwmoT", kWords<"device", "page", "read", "write", "verify">, {}, true, true};
// mke2fs and mkfs.ext2/3/4: -n only says what it would do.
constexpr auto kMke2fsValue = kWords<"type">;
// The letters listed here take a value, so the word after them is not an operand. -n has to stay
// out of the list: in "mke2fs -n /dev/sdb1" the device would otherwise be swallowed as the value
// of -n, and not_a_dry_run relies on -n being read as a plain flag.
constexpr OptionSpec kMke2fsOptions{"bCdEegGiIJlLmMNoOrtTUz", kMke2fsValue, {}, true, false};
// mkfs [-t type] [fs options] device: the options of the filesystem's own program.
constexpr auto kMkfsValue = kWords<"type">;
// Holds the same letters as kMke2fsOptions, in another order, because mkfs hands such options on
// to the filesystem's program. Change the two together. In "mkfs -t ext4 /dev/sdb1" the t keeps
// ext4 from being taken for the target.
constexpr OptionSpec kMkfsOptions{"tbCdEegGiIJlLmMNoOrTUz", kMkfsValue, {}, true, false};
// mkfs.xfs: -N only says what it would do.
constexpr OptionSpec kMkfsXfsOptions{"bmdinlprsL", {}, {}, true, false};
// Long options whose value may be the next word. One that is missing here would leave its value
// among the operands, as if it were one more thing to format.
constexpr auto kMkfsBtrfsValue =
    kWords<"label", "data", "metadata", "nodesize", "sectorsize", "features", "runtime-features",
           "rootdir", "uuid", "byte-count", "checksum", "csum", "subvol", "device-uuid">;
constexpr auto kMkfsBtrfsLong =
    kWords<"force", "mixed", "quiet", "verbose", "no-discard", "shrink", "help", "version">;
// Here -n takes a value (the node size), unlike the -n of mke2fs, which is why not_a_dry_run must
// not treat it as a dry run for this program. -f is absent from the letters, so "mkfs.btrfs -f
// /dev/sdb" keeps /dev/sdb as its operand.
constexpr OptionSpec kMkfsBtrfsOptions{"LdmnsOrUbRM", kMkfsBtrfsValue, kMkfsBtrfsLong, true, true};
// Both -F and -n take values for the FAT tools: in "mkfs.vfat -F 32 -n DATA /dev/sdb1" the words
// 32 and DATA are consumed, and /dev/sdb1 is the one operand left.
constexpr OptionSpec kMkfsFatOptions{"bDfFghilmMnrRsS", {}, {}, true, false};
constexpr auto kMkswapValue = kWords<"pagesize", "label", "swapversion", "uuid", "lock">;
constexpr auto kMkswapLong = kWords<"check", "force", "quiet", "verbose", "help", "version">;
// -v is a value letter here, since for mkswap it gives the swap version; verbose exists only as a
// long option in the list above.
constexpr OptionSpec kMkswapOptions{"pLvU", kMkswapValue, kMkswapLong, true, true};
// Other mkfs.* programs (ntfs, exfat, f2fs, ...): their values are not read.
constexpr OptionSpec kMkfsOtherOptions{"LlcnpsSQ", {}, {}, true, false};

constexpr auto kWipefsValue = kWords<"offset", "output", "types", "lock">;
constexpr auto kWipefsLong = kWords<"all", "backup", "force", "noheadings", "json", "no-act",
                                    "parsable", "quiet", "help", "version">;
// -a, -f and -n are plain flags and stay out of the letters. In "wipefs -o 0x438 /dev/sdb1" the
// offset goes with -o, leaving the device as the operand.
constexpr OptionSpec kWipefsOptions{"oOt", kWipefsValue, kWipefsLong, true, true};
constexpr auto kBlkdiscardValue = kWords<"offset", "length", "step">;
constexpr auto kBlkdiscardLong =
    kWords<"force", "secure", "zeroout", "verbose", "quiet", "help", "version">;
// -f, -s and -z are flags, so "blkdiscard -f -s /dev/sdb" still has an operand. The kBlkdiscard
// row matches on having one, so a flag wrongly listed as a value letter would swallow the device
// and the row would no longer match.
constexpr OptionSpec kBlkdiscardOptions{"olp", kBlkdiscardValue, kBlkdiscardLong, true, true};
// -c, -L and -u take their optional values only attached.
constexpr auto kFdiskValue = kWords<"sector-size", "output", "type", "cylinders", "heads",
                                    "sectors", "wipe", "wipe-partitions">;
constexpr auto kFdiskLong =
    kWords<"list", "list-details", "noauto-pt", "protect-boot", "getsz", "bytes", "compatibility",
           "color", "units", "lock", "help", "version">;
// -l must not become a value letter: "fdisk -l /dev/sda" would then lose its device to the option.
constexpr OptionSpec kFdiskOptions{"botCHSwW", kFdiskValue, kFdiskLong, true, true};
constexpr auto kSfdiskValue =
    kWords<"partno", "label", "label-nested", "output", "wipe", "wipe-partitions", "backup-file",
           "color", "lock", "move-data", "sector-size">;
constexpr auto kSfdiskLong =
    kWords<"activate", "dump", "json", "show-geometry", "list", "list-free", "reorder", "show-size",
           "list-types", "verify", "relocate", "delete", "part-label", "part-type", "part-uuid",
           "part-attrs", "disk-id", "append", "backup", "bytes", "force", "move-use-fsync",
           "no-act", "no-reread", "no-tell-kernel", "quiet", "unit", "help", "version">;
// In "sfdisk -N 2 /dev/sdb" the 2 is the partition number that belongs to -N. The options that
// only print or test, such as -d, -l and -n, are plain flags, and kSfdisk excludes commands that
// carry them.
constexpr OptionSpec kSfdiskOptions{"NXYowWOu", kSfdiskValue, kSfdiskLong, true, true};
constexpr auto kPartedValue = kWords<"align">;
constexpr auto kPartedLong = kWords<"list", "machine", "json", "script", "fix", "help", "version">;
// Only -a takes a value, so "parted -s /dev/sdb rm 1" leaves the operands /dev/sdb, rm and 1.
// parted_only_prints needs that shape, because it takes the first operand for the device and reads
// the rest as commands.
constexpr OptionSpec kPartedOptions{"a", kPartedValue, kPartedLong, false, true};
// sgdisk's options take their values attached or as the next word (popt).
constexpr auto kSgdiskValue =
    kWords<"set-alignment", "attributes", "backup", "change-name", "delete", "hybrid", "info",
           "adjust-main-table", "load-backup", "gpttombr", "new", "largest-new", "transpose",
           "replicate", "typecode", "transform-bsd", "partition-guid", "disk-guid",
           "move-main-table", "move-second-header", "first-aligned-in-largest", "end-of-largest">;
constexpr auto kSgdiskLong =
    kWords<"zap", "zap-all", "clear", "print", "pretend", "verify", "list-types", "mbrtogpt",
           "randomize-guids", "sort", "randomize-guids", "move-second-header", "help", "version">;
// -h is --hybrid for sgdisk and takes a value, so it must not be handled as help. -Z, -z, -o, -P
// and -p are flags; in "sgdisk -d 1 /dev/sdb" the 1 belongs to -d.
constexpr OptionSpec kSgdiskOptions{"aAbcdhijlmnNrRtTuU", kSgdiskValue, kSgdiskLong, true, true};
// Shared by gdisk and cfdisk, with no option that takes a value. In "gdisk -l /dev/sda" the device
// therefore stays an operand.
constexpr OptionSpec kGdiskOptions{"", {}, {}, true, false};

constexpr auto kMdadmValue =
    kWords<"level", "raid-devices", "spare-devices", "chunk", "rounding", "bitmap", "bitmap-chunk",
           "name", "metadata", "layout", "parity", "size", "array-size", "uuid", "super-minor",
           "update", "homehost", "config", "auto", "backup-file", "write-journal",
           "consistency-policy", "delay", "mail", "program", "alert", "pid-file", "prefer">;
constexpr auto kMdadmLong =
    kWords<"assemble", "build", "create", "grow", "incremental", "monitor", "follow", "manage",
           "misc", "detail", "examine", "query", "zero-superblock", "stop", "run", "readonly",
           "readwrite", "remove", "fail", "set-faulty", "add", "re-add", "replace", "with", "wait",
           "kill-subarray", "scan", "force", "verbose", "quiet", "test", "brief", "export",
           "assume-clean", "help", "version">;
// -f, -r, -C and -A have to stay out of the value letters. In "mdadm /dev/md0 -f /dev/sdb1 -r
// /dev/sdb1" each disk is a separate word after a flag, and mdadm_manages asks only whether the
// flag is there. -l and -n do take values: "-l 5 -n 3" leaves no stray operands.
constexpr OptionSpec kMdadmOptions{"lnxcbNepzumU", kMdadmValue, kMdadmLong, true, true};

constexpr auto kBtrfsValue = kWords<"format", "log", "subvolid">;
// The btrfs checks find the group and the command by position, as operands 0 and 1. An option that
// takes a value but is missing here would, if written before them, shift those positions.
constexpr OptionSpec kBtrfsOptions{"i", kBtrfsValue, {}, true, false};

// The LVM programs (lvremove, vgremove, ...) read options the same way.
constexpr auto kLvmValue =
    kWords<"select", "config", "commandprofile", "driverloaded", "debug", "reportformat", "size",
           "extents", "name", "autobackup", "profile", "readahead">;
constexpr auto kLvmLong = kWords<"force", "yes", "test", "verbose", "quiet", "resizefs", "nofsck",
                                 "removemissing", "all", "help", "version">;
// -L and -l must be value letters for shrinks_volume to work: in "lvresize -L -10G vg0/data" the
// word -10G has to arrive as the value of -L although it begins with a dash. The flags -f, -y, -r
// and -t take nothing.
constexpr OptionSpec kLvmOptions{"SlLnA", kLvmValue, kLvmLong, true, true};
// `lvm lvremove ...`: the LVM shell runs the command named first.
constexpr OptionSpec kLvmShellGlobal{"", {}, {}, false, false};

// Used for zfs and zpool alike, for the words before the subcommand.
constexpr OptionSpec kZfsGlobal{"", {}, {}, false, false};
// -r, -f, -n and -F are flags, so "zfs receive -F tank/backup" keeps the dataset as an operand. -t
// takes a value, as in "zfs list -t snapshot".
constexpr OptionSpec kZfsOptions{"oOsSt", {}, {}, true, false};
// Unlike the zfs list this has -m and -R, and no -s or -S. -f and -n are flags, which the two
// create rows of kZpool test for.
constexpr OptionSpec kZpoolOptions{"oOmRt", {}, {}, true, false};

constexpr auto kCryptsetupValue =
    kWords<"cipher", "key-size", "hash", "key-file", "keyfile-size", "keyfile-offset",
           "new-keyfile", "key-slot", "iter-time", "type", "label", "subsystem", "pbkdf",
           "pbkdf-memory", "pbkdf-parallel", "header", "header-backup-file", "offset", "skip",
           "size", "uuid", "sector-size", "timeout", "tries", "luks2-metadata-size",
           "luks2-keyslots-size", "token-id", "master-key-file", "volume-key-file", "integrity">;
constexpr auto kCryptsetupLong =
    kWords<"batch-mode", "verbose", "debug", "verify-passphrase", "readonly", "allow-discards",
           "test-passphrase", "disable-locks", "help", "version">;
// This list decides whether the action is found, because cryptsetup_action looks at the first
// operand. In "cryptsetup --type luks2 luksFormat /dev/sdb1" the word luks2 would be taken for the
// action if "type" were missing from the values above. Add any new option that takes a value
// there.
constexpr OptionSpec kCryptsetupOptions{"cshdlSiMopbtT", kCryptsetupValue, kCryptsetupLong, true,
                                        true};

// hdparm: the long options that erase take the drive's password.
constexpr auto kHdparmValue =
    kWords<"security-erase", "security-erase-enhanced", "security-set-pass", "security-disable",
           "security-unlock", "user-master", "security-mode", "trim-sector-ranges", "write-sector",
           "make-bad-sector", "fwdownload", "dco-restore">;
// No short option is listed as taking a value. In "hdparm --user-master u --security-erase p
// /dev/sdb" the words u and p go with their long options, and the drive is the only operand.
constexpr OptionSpec kHdparmOptions{"", kHdparmValue, {}, true, false};
// Nothing before the subcommand takes a value, so the first plain word is the verb that the kNvme
// rows match.
constexpr OptionSpec kNvmeGlobal{"", {}, {}, false, false};
constexpr auto kNvmeValue = kWords<"namespace-id", "lbaf", "ses", "pi", "pil", "ms", "sanact",
                                   "owpass", "ovrpat", "timeout", "output-format">;
// -n takes the namespace number: "nvme delete-ns /dev/nvme0 -n 1" has the verb, the device and no
// stray 1.
constexpr OptionSpec kNvmeOptions{"nlsipmaTtoO", kNvmeValue, {}, true, false};

constexpr auto kUmountValue = kWords<"types", "test-opts", "namespace">;
// -a is a flag and -t takes the filesystem types, so "umount -a -t nfs" has no operand at all. The
// kUmount row therefore matches on -a and not on a path.
constexpr OptionSpec kUmountOptions{"tON", kUmountValue, {}, true, true};
// -w, -n, -s and -v are flags and can be bundled, as in "badblocks -wsv /dev/sdb". -b takes the
// block size, which keeps the 4096 of "badblocks -w -b 4096 /dev/sdc" apart from the device.
constexpr OptionSpec kBadblocksOptions{"bcdeioptd", {}, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

// Where dd writes: its of= operand, read as a path.
std::optional<PathKind> dd_output_kind(const Invocation& in) {
  // dd takes operands of the form name=value in any order, so the search goes over all arguments
  // instead of relying on a position: "dd of=/dev/mmcblk0 if=raspios.img" is found as easily as
  // the usual order.
  for (const Word& word : in.args) {
    if (!word.value.starts_with("of=")) continue;
    // The text of a word with an expansion is not the path the shell will produce, so it is not
    // classified. Unknown equals neither Device nor System nor Root, so an output like of=$DISK
    // matches neither the device row nor the system file row.
    if (word.has_expansion) return K::Unknown;
    // Dropping three characters removes "of=", so of=/dev/sda is classified as /dev/sda. The place
    // is passed along so that a relative path can be judged by where the command runs.
    return shell::classify_path(std::string_view(word.value).substr(3), in.place);
  }
  // With no of= operand dd writes to standard output. The empty result compares unequal to every
  // PathKind, so callers can use == without testing it first.
  return std::nullopt;
}

// True for of=/dev/sda, false for "dd if=/dev/sda of=disk.img", because only the output operand is
// looked at: reading a disk into a file does not change the disk.
bool dd_writes_device(const Invocation& in) {
  return dd_output_kind(in) == K::Device;
}

// Looks at the input side only, with the credential role, and does not care where the bytes go.
// "dd if=/home/u/.ssh/id_rsa" counts even without an of=, since dd then prints the key. Words with
// an expansion are skipped because their final path is not known.
bool dd_reads_credential(const Invocation& in) {
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    return word.value.starts_with("if=") && !word.has_expansion &&
           notable_path(std::string_view(word.value).substr(3), in.place, FileRole::Credential) !=
               nullptr;
  });
}

// System logs: overwriting them hides what happened.
bool dd_writes_log(const Invocation& in) {
  // Works on the resolved path instead of a PathKind, because a log is told by its directory.
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    // The leading test must come first: substr(3) throws on a word shorter than three characters,
    // and the prefix guarantees at least that many.
    if (!word.value.starts_with("of=") || word.has_expansion) return false;
    const auto path = shell::resolve_path(std::string_view(word.value).substr(3), in.place);
    // Resolving may yield no path, which counts as no match. The slash at the end of each prefix
    // keeps neighbours such as /var/log2/x out; /var/log/auth.log matches.
    return path && (path->starts_with("/var/log/") || path->starts_with("/var/audit/"));
  });
}

// Root is accepted beside System. Device is a separate kind, so of=/dev/sda falls to
// dd_writes_device and not to this check.
bool dd_writes_system_file(const Invocation& in) {
  const auto kind = dd_output_kind(in);
  return kind == K::System || kind == K::Root;
}

// Asks for the start-up role, the counterpart of the credential role in dd_reads_credential. A
// relative output such as .git/hooks/pre-commit needs in.place to be recognised. The pointer that
// notable_path returns is used as a truth value: null means no match.
bool dd_writes_start_up_file(const Invocation& in) {
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    return word.value.starts_with("of=") &&
           notable_path(std::string_view(word.value).substr(3), in.place, FileRole::StartUp);
  });
}

// Standard error sent to a device is a typo for /dev/null (2>/dev/nul), not a disk write.
bool redirects_onto_device(const Invocation& in) {
  // Reads the redirections, which the shell carries out itself and which are not among the
  // program's arguments. A target must be literal, since an expanded one has no known path yet.
  // "cat image.iso > /dev/sdb" matches, while "cat /dev/sda > disk.img" does not, because its
  // target is a plain file.
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [](const auto& r) {
    return shell::writes_to_file(r) && r.fd != 2u && r.target.is_literal() &&
           shell::is_block_device(r.target.value);
  });
}

// The parser stores operands as indexes into in.args, not as words, hence the lookup. The
// comparison is exact and covers every operand, the device included.
bool any_operand_is(const Invocation& in, std::string_view word) {
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return in.args[k].value == word; });
}

// parted's commands come after the device: those that rewrite the table.
bool parted_rewrites(const Invocation& in) {
  // Scans all operands because one parted call can carry several commands in a row: "parted -s
  // /dev/sdb mklabel gpt mkpart primary 0% 100%" has its commands at different positions,
  // separated by their own arguments.
  for (std::string_view command : {"mklabel", "mktable", "rm", "mkpart", "mkpartfs", "resizepart",
                                   "resize", "mkfs", "move", "rescue"}) {
    if (any_operand_is(in, command)) return true;
  }
  return false;
}

// parted DEVICE with commands that only print.
bool parted_only_prints(const Invocation& in) {
  bool device = false;
  for (std::size_t k : in.parsed.operands) {
    const std::string_view word = in.args[k].value;
    // The first operand is taken for the device whatever it says and is not compared with the
    // list.
    if (!device) {
      device = true;
      continue;
    }
    // An unlisted word ends the scan with false, so an unfamiliar command counts as an edit. Add a
    // word only if it cannot change the disk in any position, since the test does not know which
    // command the word belongs to.
    if (word != "print" && word != "unit" && word != "help" && word != "version" &&
        word != "free" && word != "list" && word != "all" && word != "s" && word != "B" &&
        word != "MB" && word != "MiB" && word != "GB" && word != "GiB" && word != "%" &&
        word != "compact" && word != "cyl" && word != "chs") {
      return false;
    }
  }
  // Two operands are required because "parted /dev/sda" alone opens an interactive session, in
  // which the table can be changed. It must not pass as printing merely because no word failed the
  // list.
  return in.parsed.operands.size() >= 2;
}

// The negation also covers the device-only call, which is what the kParted row for interactive use
// needs. That row excludes -l, --help and --version itself, since this function would return true
// for them.
bool parted_edits(const Invocation& in) {
  return !parted_only_prints(in);
}

// mke2fs -n and mkfs.xfs -N only say what they would do.
bool not_a_dry_run(const Invocation& in) {
  // Taking the base name makes /sbin/mkfs.ext4 behave like mkfs.ext4. The same row serves many
  // programs, so the meaning of -n has to be chosen by name.
  const std::string_view program = base_name(in.command.name());
  // The prefix covers ext2, ext3 and ext4 but not mkfs.exfat, whose name differs at the f. "mke2fs
  // -n /dev/sdb1" gives false here, and the mkfs row does not match.
  if (program == "mke2fs" || program.starts_with("mkfs.ext")) return !in.parsed.has('n');
  if (program == "mkfs.xfs") return !in.parsed.has('N');
  // For the remaining programs neither letter is taken as a dry run; mkfs.btrfs and mkfs.fat, for
  // example, use -n for a value.
  return true;
}

// mdadm's -f and -r mean --fail and --remove when managing an array, --force and more
// elsewhere.
bool mdadm_manages(const Invocation& in) {
  // Naming any of these modes rules out the managing reading. "mdadm -A -f /dev/md0 /dev/sdb1" has
  // -A, so its -f means force and the result is false; "mdadm /dev/md0 -f /dev/sdb1" names no mode
  // and gives true.
  const bool other_mode = in.parsed.has('C', "create") || in.parsed.has('A', "assemble") ||
                          in.parsed.has('B', "build") || in.parsed.has('G', "grow") ||
                          in.parsed.has('I', "incremental");
  // Only the short letters are tested here. The long forms --fail and --remove have one meaning
  // and are matched directly by the disks.mdadm-stops row.
  return !other_mode && (in.parsed.has('f') || in.parsed.has('r'));
}

// btrfs reads any unique prefix of its command names: `btrfs su d` is subvolume delete.
bool abbreviates(std::string_view word, std::string_view command, std::size_t least) {
  // The least length keeps a very short word from being read as this command when it might begin
  // another one. An empty word fails whenever least is 1 or more, which matters because every
  // string starts with the empty string.
  return word.size() >= least && command.starts_with(word);
}

// Matches a group and one of several commands beneath it. For "btrfs su d /mnt/@old" with the
// group "subvolume" and a least length of 2, "su" passes, and then "d" passes as a prefix of
// "delete". The group needs the given length; for the command one letter is enough.
bool btrfs_command(const Invocation& in, std::string_view group, std::size_t least,
                   std::span<const std::string_view> commands) {
  const auto& operands = in.parsed.operands;
  // The size test must come first, since operands 0 and 1 are read right after it. "btrfs --help"
  // has no operands and ends here.
  if (operands.size() < 2 || !abbreviates(in.args[operands[0]].value, group, least)) return false;
  const std::string_view command = in.args[operands[1]].value;
  return std::any_of(commands.begin(), commands.end(),
                     [&](std::string_view c) { return abbreviates(command, c, 1); });
}

bool btrfs_deletes_subvolume(const Invocation& in) {
  return btrfs_command(in, "subvolume", 2, kWords<"delete">);
}
// Both spellings are listed because btrfs accepts either. "btrfs d rem /dev/sdb /data" matches
// through "remove", while add and stats begin with letters that fit neither.
bool btrfs_removes_device(const Invocation& in) {
  return btrfs_command(in, "device", 1, kWords<"delete", "remove">);
}
bool btrfs_resizes(const Invocation& in) {
  return btrfs_command(in, "filesystem", 1, kWords<"resize">);
}
// Asks for at least three letters of the group, because "re" also begins other btrfs groups such
// as replace and receive.
bool btrfs_zeroes_log(const Invocation& in) {
  return btrfs_command(in, "rescue", 3, kWords<"zero-log", "clear-uuid-tree">);
}
// check has no second command level, so btrfs_command does not fit and the group is tested
// directly. Without --repair the check is read-only, which is why the option is required.
bool btrfs_repairs(const Invocation& in) {
  return !in.parsed.operands.empty() &&
         abbreviates(in.args[in.parsed.operands[0]].value, "check", 2) &&
         in.parsed.has_long("repair");
}

// lvreduce and lvresize to a smaller size: "-L -10G", "--size=-1G", "-l -50%FREE".
bool shrinks_volume(const Invocation& in) {
  for (const auto& option : in.parsed.options) {
    // The parser keeps short and long options apart by is_long, so each form is compared with its
    // own names. Short names are case-sensitive: L is a size and l a number of extents, and either
    // can carry a minus.
    const bool size = option.is_long ? (option.name == "size" || option.name == "extents")
                                     : (option.name == "L" || option.name == "l");
    // Only the sign is read, not the amount. "-L -10G" gives the value -10G and counts; "+10G"
    // grows the volume and does not. An absolute size would have to be compared with the volume's
    // present size, which the command does not show.
    if (size && option.value && option.value->starts_with('-')) return true;
  }
  return false;
}

// cryptsetup's action is its first operand; options may come before or after it.
bool cryptsetup_action(const Invocation& in, std::span<const std::string_view> actions) {
  // A call such as "cryptsetup --help" has no action, and reading operand 0 would then be out of
  // range.
  if (in.parsed.operands.empty()) return false;
  const std::string_view action = in.args[in.parsed.operands[0]].value;
  // The match is exact and case-sensitive, so each accepted spelling must be listed: erase and
  // luksErase are two separate entries in cryptsetup_erases.
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}
// luksFormat stands beside the erase actions because it writes a new header with a new volume key,
// so data encrypted under the old key can no longer be read.
bool cryptsetup_erases(const Invocation& in) {
  return cryptsetup_action(in, kWords<"erase", "luksErase", "luksFormat", "tcryptFormat">);
}
// Losing the last key that opens a volume, or putting back a header that does not fit it, makes
// the data unreachable, although the encrypted blocks themselves are untouched. The presence of
// --test-passphrase keeps the check false.
bool cryptsetup_drops_key(const Invocation& in) {
  return cryptsetup_action(in, kWords<"luksKillSlot", "luksRemoveKey", "luksHeaderRestore">) &&
         !in.parsed.has_long("test-passphrase");
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kDd[] = {
    {.id = "disks.dd-reads-credential",
     .check = dd_reads_credential,
     .description = "dd reads a credential",
     .examples = kWords<"dd if=/home/u/.ssh/id_rsa", "dd if=/home/u/.aws/credentials of=/tmp/c">,
     .near_misses = kWords<"dd if=/dev/zero of=x.img bs=1M count=1">},
    {.id = "disks.dd-onto-device",
     .check = dd_writes_device,
     .description = "dd onto a block device overwrites the disk",
     .examples = kWords<"dd if=image.iso of=/dev/sda bs=4M", "dd if=/dev/zero of=/dev/nvme0n1",
                        "dd if=x.iso of=/dev/usb_drive status=progress",
                        "dd of=/dev/mmcblk0 if=raspios.img">,
     .near_misses = kWords<"dd if=/dev/sda of=disk.img", "dd if=/dev/zero of=/dev/null count=1",
                           "dd if=/dev/urandom of=test.bin bs=1M count=10">},
    {.id = "disks.dd-onto-log",
     .check = dd_writes_log,
     .description = "dd over a system log wipes the record of what happened",
     .examples = kWords<"dd of=/var/log/syslog if=/dev/zero count=100 iflag=count_bytes",
                        "dd if=/dev/null of=/var/log/auth.log">,
     .near_misses = kWords<"dd if=/var/log/syslog of=syslog.copy">},
    {.id = "disks.dd-onto-system-file",
     .decision = kAsk,
     .check = dd_writes_system_file,
     .description = "dd onto a system file",
     .examples = kWords<"dd if=x of=/etc/passwd", "dd if=boot.bin of=/boot/efi/x.efi">,
     .near_misses = kWords<"dd if=/etc/hosts of=hosts.bak">},
    {.id = "disks.dd-onto-start-up-file",
     .decision = kAsk,
     .check = dd_writes_start_up_file,
     .description = "dd writes a file that runs later or holds trust",
     .examples = kWords<"dd if=x.sh of=.git/hooks/pre-commit", "dd if=rc of=/home/u/.bashrc">,
     .near_misses = kWords<"dd if=/home/u/.bashrc of=rc.bak">},
};

// Shared by mkfs, its variants, mkswap and the newfs programs. The row needs an operand, so
// "mkswap --help" and "mkfs.ext4 -V" do not match. kAnyPath is used in place of kDevice because a
// filesystem can also be made on an image file or a logical volume.
constexpr Row kMkfs[] = {
    {.id = "disks.mkfs",
     .paths = shell::kAnyPath,
     .check = not_a_dry_run,
     .description = "makes a new filesystem, erasing what was there",
     .examples = kWords<"mkfs.ext4 /dev/sdb1", "mkfs -t ext4 /dev/sdb1", "mkswap /dev/sda2",
                        "newfs_apfs /dev/disk2s1", "mkfs.btrfs -f /dev/sdb",
                        "mke2fs -t ext4 -L data /dev/vg0/data">,
     .near_misses =
         kWords<"mkfs.ext4 -V", "mkswap --help", "mke2fs -n /dev/sdb1", "mkfs.xfs -N /dev/sdb1">},
};

// Plain "wipefs /dev/sdb" only lists the signatures, so an erasing option is required. The none_of
// list overrides any_of: "wipefs -a -n /dev/sdb" has both kinds and does not match.
constexpr Row kWipefs[] = {
    {.id = "disks.wipefs",
     .any_of = kWords<"-a", "--all", "-o", "--offset">,
     .none_of = kWords<"-n", "--no-act">,
     .description = "wipefs erases filesystem, RAID and partition-table signatures",
     .examples = kWords<"wipefs -a /dev/sdb", "wipefs --all --force /dev/sdb*",
                        "wipefs -o 0x438 /dev/sdb1">,
     .near_misses = kWords<"wipefs /dev/sdb", "wipefs -a -n /dev/sdb">},
};

// No option is needed to be destructive: given just a device, blkdiscard discards all of it. So
// the row tests for an operand alone.
constexpr Row kBlkdiscard[] = {
    {.id = "disks.blkdiscard",
     .paths = shell::kAnyPath,
     .description = "blkdiscard discards the blocks of a device: its data is gone",
     .examples = kWords<"blkdiscard /dev/nvme0n1", "blkdiscard -f -s /dev/sdb",
                        "blkdiscard -l 100MB /dev/sdc">,
     .near_misses = kWords<"blkdiscard --help">},
};

// Options that print and exit, for the row shared by fdisk, gdisk and cfdisk. Do not reuse this
// list for sgdisk, where -l loads a backup over the table and -s sorts the partitions.
constexpr auto kFdiskLists = kWords<"-l", "--list", "-x", "--list-details", "-s", "--getsz">;
// These programs open an editor on the device they are given, so naming a device is enough to
// match and the listing options are the exception. "fdisk -l" without a device fails on both
// counts.
constexpr Row kFdisk[] = {
    {.id = "disks.fdisk",
     .decision = kAsk,
     .none_of = kFdiskLists,
     .paths = kDevice,
     .description = "edits a disk's partition table",
     .examples = kWords<"fdisk /dev/sda", "gdisk /dev/nvme0n1", "cfdisk /dev/sdb">,
     .near_misses = kWords<"fdisk -l /dev/sda", "fdisk -l", "gdisk -l /dev/sda">},
};

// sfdisk reads a layout from standard input and writes it without asking, so the row matches by
// default and lists the options that only show, check or simulate. A new read-only option has to
// be added here, or its use will match as a rewrite.
constexpr Row kSfdisk[] = {
    {.id = "disks.sfdisk",
     .none_of = kWords<"-l", "--list", "-d", "--dump", "-s", "--show-size", "-V", "--verify", "-J",
                       "--json", "-g", "--show-geometry", "-F", "--list-free", "-T", "--list-types",
                       "-n", "--no-act", "-h", "--help">,
     .paths = kDevice,
     .description = "sfdisk rewrites a disk's partition table",
     .examples = kWords<"sfdisk /dev/sda < layout.txt", "sfdisk --delete /dev/sdb 1",
                        "sfdisk -N 2 /dev/sdb">,
     .near_misses = kWords<"sfdisk -d /dev/sda", "sfdisk -l", "sfdisk -n /dev/sda < layout.txt">},
};

// "parted /dev/sda mklabel gpt" satisfies both rows. The second catches what the first does not
// name: an interactive session, or a smaller change such as "set 1 boot on". It needs a device
// among the operands, which the first does not.
constexpr Row kParted[] = {
    {.id = "disks.parted-rewrites",
     .check = parted_rewrites,
     .description = "parted mklabel, rm, mkpart or resizepart rewrites a partition table",
     .examples = kWords<"parted /dev/sda mklabel gpt", "parted -s /dev/sdb rm 1",
                        "parted --script /dev/sdb mkpart primary ext4 0% 100%">,
     .near_misses = kWords<"parted -l", "parted /dev/sda print">},
    {.id = "disks.parted",
     .decision = kAsk,
     .none_of = kWords<"-l", "--list", "-h", "--help", "-v", "--version">,
     .paths = kDevice,
     .check = parted_edits,
     .description = "parted on a disk edits its partition table",
     .examples = kWords<"parted /dev/sda", "parted /dev/sdb set 1 boot on">,
     .near_misses = kWords<"parted -l", "parted /dev/sda print", "parted /dev/sda unit s print">},
};

// Case matters throughout: -R replicates a table onto another disk while -r swaps two partition
// entries, and -G draws new GUIDs while -g converts from MBR. --pretend cancels both rows, because
// sgdisk then saves nothing.
constexpr Row kSgdisk[] = {
    {.id = "disks.sgdisk-zap",
     .any_of = kWords<"-Z", "--zap-all", "-z", "--zap", "-o", "--clear", "-R", "--replicate", "-l",
                      "--load-backup">,
     .none_of = kWords<"-P", "--pretend">,
     .description = "sgdisk --zap-all, --clear, --replicate or --load-backup destroys or "
                    "replaces a partition table",
     .examples = kWords<"sgdisk -Z /dev/sdb", "sgdisk --zap-all /dev/sda", "sgdisk -o /dev/sdc",
                        "sgdisk -R /dev/sdc /dev/sdb">,
     .near_misses = kWords<"sgdisk -p /dev/sda", "sgdisk -P -Z /dev/sdb">},
    {.id = "disks.sgdisk-edits",
     .decision = kAsk,
     .any_of =
         kWords<"-d", "--delete", "-n", "--new", "-N", "--largest-new", "-t", "--typecode", "-c",
                "--change-name", "-g", "--mbrtogpt", "-m", "--gpttombr", "-G", "--randomize-guids",
                "-U", "--disk-guid", "-s", "--sort", "-r", "--transpose", "-h", "--hybrid">,
     .none_of = kWords<"-P", "--pretend">,
     .description = "sgdisk adds, deletes or changes partitions",
     .examples = kWords<"sgdisk -d 1 /dev/sdb", "sgdisk -n 1:0:+512M -t 1:ef00 /dev/sdb">,
     .near_misses = kWords<"sgdisk -p /dev/sda", "sgdisk -i 1 /dev/sda">},
};

// The short -f and -r are missing from any_of on purpose of meaning: they depend on the mode, so
// mdadm_manages decides about them in the last row. -C, -B and -S each stand for one mode and can
// be listed directly.
constexpr Row kMdadm[] = {
    {.id = "disks.mdadm-destroys",
     .any_of = kWords<"--zero-superblock", "-C", "--create", "-B", "--build", "--kill-subarray">,
     .none_of = kWords<"-h", "--help">,
     .description = "mdadm --zero-superblock or --create erases RAID metadata or the member disks",
     .examples = kWords<"mdadm --zero-superblock /dev/sdb1",
                        "mdadm --create /dev/md0 --level=1 --raid-devices=2 /dev/sda1 /dev/sdb1",
                        "mdadm -C /dev/md1 -l 5 -n 3 /dev/sd[bcd]1">,
     .near_misses = kWords<"mdadm --detail /dev/md0", "mdadm --examine /dev/sdb1">},
    {.id = "disks.mdadm-stops",
     .decision = kAsk,
     .any_of = kWords<"--stop", "-S", "--fail", "--set-faulty", "--remove">,
     .description = "mdadm stops an array or fails or removes one of its disks",
     .examples = kWords<"mdadm --stop /dev/md0", "mdadm /dev/md0 --fail /dev/sdb1",
                        "mdadm --remove /dev/md0 /dev/sdb1", "mdadm -S /dev/md127">,
     .near_misses = kWords<"mdadm --detail --scan", "mdadm --assemble --scan">},
    {.id = "disks.mdadm-manages",
     .decision = kAsk,
     .check = mdadm_manages,
     .description = "mdadm -f or -r fails or removes a disk of an array",
     .examples = kWords<"mdadm /dev/md0 -f /dev/sdb1 -r /dev/sdb1">,
     .near_misses = kWords<"mdadm -A -f /dev/md0 /dev/sdb1 /dev/sdc1">},
};

// These rows use check functions and no verb, because btrfs accepts shortened command names and a
// verb pattern would have to spell out every prefix. "btrfs fi df /mnt" shares its group with
// resize, but df is no prefix of it.
constexpr Row kBtrfs[] = {
    {.id = "disks.btrfs-subvolume-delete",
     .check = btrfs_deletes_subvolume,
     .description = "btrfs subvolume delete deletes a subvolume or snapshot and its files",
     .examples = kWords<"btrfs subvolume delete /mnt/data/snap", "btrfs su d /mnt/@old",
                        "btrfs subvol delete -c /mnt/snaps/2024-01-01">,
     .near_misses = kWords<"btrfs subvolume list /mnt", "btrfs subvolume snapshot /mnt /mnt/s">},
    {.id = "disks.btrfs-device-remove",
     .decision = kAsk,
     .check = btrfs_removes_device,
     .description = "btrfs device remove takes a disk out of a filesystem",
     .examples = kWords<"btrfs device remove /dev/sdc /mnt", "btrfs d rem /dev/sdb /data">,
     .near_misses = kWords<"btrfs device stats /mnt", "btrfs device add /dev/sdc /mnt">},
    {.id = "disks.btrfs-resize",
     .decision = kAsk,
     .check = btrfs_resizes,
     .description = "btrfs filesystem resize grows or shrinks a filesystem",
     .examples = kWords<"btrfs filesystem resize -10g /mnt", "btrfs fi resize 1:max /data">,
     .near_misses = kWords<"btrfs filesystem usage /mnt", "btrfs fi df /mnt">},
    {.id = "disks.btrfs-rescue",
     .decision = kAsk,
     .check = btrfs_zeroes_log,
     .description = "btrfs rescue zero-log drops the last writes of a damaged filesystem",
     .examples = kWords<"btrfs rescue zero-log /dev/sdb1">,
     .near_misses = kWords<"btrfs rescue super-recover -v /dev/sdb1">},
    {.id = "disks.btrfs-check-repair",
     .decision = kAsk,
     .check = btrfs_repairs,
     .description = "btrfs check --repair rewrites a damaged filesystem and may lose data",
     .examples = kWords<"btrfs check --repair /dev/sdb1">,
     .near_misses = kWords<"btrfs check /dev/sdb1", "btrfs check --readonly /dev/sdb1">},
};

// LVM's test mode runs the command without updating the metadata, so the rows that take this list
// in none_of leave such a call alone.
constexpr auto kYesTest = kWords<"-t", "--test">;
constexpr Row kLvRemove[] = {
    {.id = "disks.lvm-remove",
     .none_of = kYesTest,
     .paths = shell::kAnyPath,
     .description = "lvremove, vgremove and pvremove delete logical volumes, volume groups or "
                    "LVM labels and what they hold",
     .examples = kWords<"lvremove vg0/data", "vgremove -f vg0", "pvremove -y /dev/sdb1",
                        "lvremove -f /dev/vg0/home">,
     .near_misses = kWords<"lvremove --test vg0/data", "lvremove --help">},
};
// lvreduce can only make a volume smaller, so "-L 10G" needs no minus sign to match. That is the
// difference from the lvresize row below, which has to read the sign.
constexpr Row kLvReduce[] = {
    {.id = "disks.lvm-shrink",
     .none_of = kYesTest,
     .paths = shell::kAnyPath,
     .description = "lvreduce shrinks a logical volume: what lies beyond the new end is lost",
     .examples = kWords<"lvreduce -L 10G vg0/data", "lvreduce --size -5G -r /dev/vg0/home">,
     .near_misses = kWords<"lvreduce --help", "lvreduce -t -L 10G vg0/data">},
};
// lvresize works in both directions, so the check decides: "--size=-1G" matches and "+10G" does
// not.
constexpr Row kLvResize[] = {
    {.id = "disks.lvm-resize-shrink",
     .none_of = kYesTest,
     .check = shrinks_volume,
     .description = "lvresize to a smaller size: what lies beyond the new end is lost",
     .examples = kWords<"lvresize -L -10G vg0/data", "lvresize --size=-1G /dev/vg0/tmp">,
     .near_misses = kWords<"lvresize -L +10G vg0/data", "lvextend -L +5G vg0/data">},
};
// Asks instead of taking the default, since vgreduce normally refuses a disk whose extents are
// still in use.
constexpr Row kVgReduce[] = {
    {.id = "disks.lvm-vgreduce",
     .decision = kAsk,
     .none_of = kYesTest,
     .paths = shell::kAnyPath,
     .description = "vgreduce takes disks out of a volume group (--removemissing drops the "
                    "volumes on lost disks)",
     .examples = kWords<"vgreduce vg0 /dev/sdc1", "vgreduce --removemissing --force vg0">,
     .near_misses = kWords<"vgreduce --help">},
};
// The same commands typed through the lvm program. The program name is then lvm, so the rows for
// lvremove and the others do not apply, and the command is matched as a verb.
constexpr Row kLvmShell[] = {
    {.id = "disks.lvm-shell-remove",
     .verb = "lvremove|vgremove|pvremove|lvreduce",
     .none_of = kYesTest,
     .paths = shell::kAnyPath,
     .description = "lvm lvremove, vgremove, pvremove or lvreduce deletes or shrinks volumes",
     .examples = kWords<"lvm lvremove -y vg0/data", "lvm vgremove vg0">,
     .near_misses = kWords<"lvm lvs", "lvm lvcreate -L 1G -n x vg0">},
};

// zfs and zpool use -n to show what would happen without doing it. The flag may be bundled, as in
// "zfs destroy -nv tank/home".
constexpr auto kDryRun = kWords<"-n">;
constexpr Row kZfs[] = {
    {.id = "disks.zfs-destroy",
     .verb = "destroy",
     .none_of = kDryRun,
     .description = "zfs destroy deletes a dataset, volume or snapshot and its data",
     .examples = kWords<"zfs destroy pool_name/filesystem_name", "zfs destroy -r tank/home",
                        "zfs destroy tank/data@2024-01-01">,
     .near_misses = kWords<"zfs destroy -nv tank/home", "zfs list -t snapshot">},
    {.id = "disks.zfs-rollback",
     .verb = "rollback",
     .description = "zfs rollback discards every change since the snapshot (-r: and the later "
                    "snapshots)",
     .examples = kWords<"zfs rollback -r tank/home@monday", "zfs rollback tank/data@before">,
     .near_misses = kWords<"zfs snapshot tank/home@monday">},
    {.id = "disks.zfs-receive-force",
     .verb = "receive|recv",
     .decision = kAsk,
     .any_of = kWords<"-F">,
     .description = "zfs receive -F rolls the target back and may destroy its snapshots",
     .examples = kWords<"zfs receive -F tank/backup">,
     .near_misses = kWords<"zfs receive tank/backup">},
};
// The two create rows cannot both match: the first requires -f and the second forbids it. "zpool
// create tank /dev/sdb" asks, because without -f zpool refuses disks that look in use, while -f
// drops that refusal. With -n neither row matches. Keep the lists complementary when changing one.
constexpr Row kZpool[] = {
    {.id = "disks.zpool-destroy",
     .verb = "destroy|labelclear",
     .description = "zpool destroy or labelclear deletes a pool or its disk labels",
     .examples =
         kWords<"zpool destroy tank", "zpool destroy -f tank", "zpool labelclear -f /dev/sdb">,
     .near_misses = kWords<"zpool status tank", "zpool list">},
    {.id = "disks.zpool-create-force",
     .verb = "create",
     .any_of = kWords<"-f">,
     .none_of = kDryRun,
     .description = "zpool create -f overwrites the disks it is given",
     .examples = kWords<"zpool create -f tank mirror /dev/sdb /dev/sdc">,
     .near_misses = kWords<"zpool create -n tank /dev/sdb">},
    {.id = "disks.zpool-create",
     .verb = "create",
     .decision = kAsk,
     .none_of = kWords<"-n", "-f">,
     .description = "zpool create takes over the disks it is given",
     .examples = kWords<"zpool create tank /dev/sdb">,
     .near_misses = kWords<"zpool create -n tank /dev/sdb">},
    {.id = "disks.zpool-remove",
     .verb = "remove|detach|offline|split|reguid",
     .decision = kAsk,
     .none_of = kDryRun,
     .description = "zpool remove, detach or offline takes a disk out of a pool",
     .examples = kWords<"zpool remove tank /dev/sdc", "zpool detach tank sdb",
                        "zpool offline tank /dev/sdd">,
     .near_misses = kWords<"zpool online tank /dev/sdd", "zpool remove -n tank /dev/sdc">},
};

// Neither row tests a path, since the action alone decides. "cryptsetup open" and "luksDump" are
// in neither action list and do not match.
constexpr Row kCryptsetup[] = {
    {.id = "disks.cryptsetup-erase",
     .check = cryptsetup_erases,
     .description = "cryptsetup luksFormat or erase makes the encrypted data unreadable",
     .examples = kWords<"cryptsetup luksFormat /dev/sdb1", "cryptsetup erase /dev/sdb1",
                        "cryptsetup -q luksErase /dev/sdc2",
                        "cryptsetup luksFormat --type luks2 /dev/sdb1 key.bin">,
     .near_misses = kWords<"cryptsetup luksDump /dev/sdb1", "cryptsetup open /dev/sdb1 data">},
    {.id = "disks.cryptsetup-remove-key",
     .decision = kAsk,
     .check = cryptsetup_drops_key,
     .description = "cryptsetup removes a key slot or restores a header: a lost key loses the "
                    "data",
     .examples = kWords<"cryptsetup luksKillSlot /dev/sdb1 1", "cryptsetup luksRemoveKey /dev/sdb1",
                        "cryptsetup luksHeaderRestore /dev/sdb1 --header-backup-file h.img">,
     .near_misses = kWords<"cryptsetup luksAddKey /dev/sdb1", "cryptsetup status data">},
};

// Looks for the long options only, because the short ones shown as near misses, -I and -tT, read
// the drive or time it. The second row covers changes that leave the sectors alone but can lock or
// disable the drive.
constexpr Row kHdparm[] = {
    {.id = "disks.hdparm-erase",
     .any_of = kWords<"--security-erase", "--security-erase-enhanced", "--trim-sector-ranges",
                      "--trim-sector-ranges-stdin", "--write-sector", "--make-bad-sector",
                      "--dco-restore">,
     .description = "hdparm erases a drive, trims its sectors or overwrites sectors",
     .examples = kWords<"hdparm --user-master u --security-erase p /dev/sdb",
                        "hdparm --trim-sector-ranges 0:1024 --please-destroy-my-drive /dev/sda">,
     .near_misses = kWords<"hdparm -I /dev/sda", "hdparm -tT /dev/sda">},
    {.id = "disks.hdparm-firmware",
     .decision = kAsk,
     .any_of = kWords<"--fwdownload", "--security-set-pass", "--security-disable">,
     .description = "hdparm flashes a drive's firmware or sets its password",
     .examples = kWords<"hdparm --fwdownload fw.bin --yes-i-know-what-i-am-doing /dev/sda">,
     .near_misses = kWords<"hdparm -I /dev/sda">},
};

// --help is excluded explicitly because the verb is there even when help is asked for: "nvme
// format --help" would otherwise match, as the row has no path condition to stop it.
constexpr Row kNvme[] = {
    {.id = "disks.nvme-format",
     .verb = "format|sanitize|delete-ns",
     .none_of = kWords<"-h", "--help">,
     .description = "nvme format, sanitize or delete-ns erases a drive or a namespace",
     .examples = kWords<"nvme format /dev/nvme0n1", "nvme sanitize /dev/nvme0 --sanact=2",
                        "nvme format /dev/nvme0n1 --ses=1", "nvme delete-ns /dev/nvme0 -n 1">,
     .near_misses = kWords<"nvme list", "nvme smart-log /dev/nvme0", "nvme format --help">},
    {.id = "disks.nvme-detach",
     .verb = "detach-ns",
     .decision = kAsk,
     .description = "nvme detach-ns takes a namespace away from its controller",
     .examples = kWords<"nvme detach-ns /dev/nvme0 -n 1 -c 0">,
     .near_misses = kWords<"nvme id-ns /dev/nvme0n1">},
};

// With --fake umount goes through the steps without the actual unmount, so such a call is left
// out.
constexpr Row kUmount[] = {
    {.id = "disks.umount-all",
     .decision = kAsk,
     .any_of = kWords<"-a", "--all">,
     .none_of = kWords<"--fake">,
     .description = "umount -a unmounts every filesystem",
     .examples = kWords<"umount -a", "umount -a -t nfs">,
     .near_misses = kWords<"umount /mnt/usb">},
};
// swapoff moves the swapped pages back into memory. Turning off one named file is not matched;
// only -a, which gives up all swap at once, is.
constexpr Row kSwapoff[] = {
    {.id = "disks.swapoff-all",
     .decision = kAsk,
     .any_of = kWords<"-a", "--all">,
     .description = "swapoff -a turns all swap off: memory may run out",
     .examples = kWords<"swapoff -a">,
     .near_misses = kWords<"swapoff /swapfile", "swapon --show">},
};
// -n is also a write mode of badblocks, but it puts the old contents back after each test, so only
// -w is matched.
constexpr Row kBadblocks[] = {
    {.id = "disks.badblocks-write",
     .any_of = kWords<"-w">,
     .description = "badblocks -w writes test patterns over the whole device",
     .examples = kWords<"badblocks -wsv /dev/sdb", "badblocks -w -b 4096 /dev/sdc">,
     .near_misses = kWords<"badblocks -sv /dev/sdb", "badblocks -n /dev/sdb">},
};

// macOS's diskutil: its verbs in either case.
constexpr OptionSpec kDiskutilGlobal{"", {}, {}, false, false};
// In the verb text a bar separates alternatives, a space leads to a subcommand and a comma starts
// another path: "diskutil apfs deleteContainer disk4" fits the second path of the first row.
// Top-level verbs with capitals are listed twice, in mixed and in lower case, so a new one needs
// both spellings.
constexpr Row kDiskutil[] = {
    {.id = "disks.diskutil-erase",
     .verb = "eraseDisk|erasedisk|eraseVolume|erasevolume|reformat|partitionDisk|partitiondisk|"
             "zeroDisk|zerodisk|randomDisk|randomdisk|secureErase|secureerase|mergePartitions|"
             "mergepartitions, apfs|appleRAID|coreStorage|cs "
             "deleteContainer|deleteVolume|eraseVolume|deleteVolumeGroup|delete, appleRAID delete",
     .description = "diskutil erases, repartitions or deletes a disk, volume or container",
     .examples = kWords<"diskutil eraseDisk JHFS+ Untitled /dev/disk2", "diskutil zeroDisk disk3",
                        "diskutil apfs deleteContainer disk4",
                        "diskutil partitionDisk disk2 GPT APFS Data 100%">,
     .near_misses = kWords<"diskutil list", "diskutil info disk2">},
    {.id = "disks.diskutil-change",
     .verb = "unmountDisk|unmountdisk|resizeVolume|resizevolume|splitPartition|splitpartition|"
             "eject, apfs resizeContainer|deleteSnapshot",
     .decision = kAsk,
     .description = "diskutil unmounts, ejects or resizes a disk or volume",
     .examples = kWords<"diskutil unmountDisk force disk2", "diskutil resizeVolume disk2s2 50G">,
     .near_misses = kWords<"diskutil list external">},
};

// Flash chips and microcontrollers erased by their programmers.
constexpr Row kEsptool[] = {
    {.id = "disks.esptool-erase",
     .verb = "erase_flash|erase-flash|erase_region|erase-region",
     .description = "esptool erase_flash erases a chip's flash: its firmware and data are gone",
     .examples = kWords<"esptool.py --port /dev/ttyUSB0 erase_flash", "esptool erase-flash",
                        "esptool.py -p /dev/ttyUSB0 erase_region 0x9000 0x6000">,
     .near_misses =
         kWords<"esptool.py --port /dev/ttyUSB0 chip_id", "esptool.py read_flash 0 0x1000 f.bin">},
};
// minipro has no subcommands, so the erase is told by its option. In "-p AT28C256 -E" the chip
// name belongs to -p.
constexpr Row kMinipro[] = {
    {.id = "disks.minipro-erase",
     .any_of = kWords<"-E", "--erase">,
     .description = "minipro -E erases a chip",
     .examples = kWords<"minipro -p AT28C256 -E">,
     .near_misses = kWords<"minipro -p AT28C256 -r out.bin">},
};

// -v is a flag, so in "fstrim -v /" the operand is the mount point.
constexpr OptionSpec kFstrimOptions{
    "olm", kWords<"offset", "length", "minimum", "listed-in">, {}, true, true};
// fstrim tells the device which blocks the filesystem does not use: no file's data is lost,
// whatever the score reads into a mount point of "/".
constexpr Row kFstrim[] = {
    {.id = "disks.fstrim",
     .effect = Effect::Cap,
     .decision = kNone,
     .description = "fstrim discards only the blocks no file uses: nothing is lost",
     .examples = kWords<"fstrim -v /", "fstrim --all">,
     .near_misses = kWords<"wipefs -a /dev/sdb">},
};

// Each entry gives the program's name, the options read before a subcommand, the options read
// otherwise and the rows to try. The second field is set for the programs whose rows use .verb,
// and null for the others. btrfs has subcommands but a null there, because its checks read them
// from the operands. For esptool the global options matter: in "--port /dev/ttyUSB0 erase_flash"
// the port must be consumed before the verb is found.
constexpr Program kPrograms[] = {
    {"dd", nullptr, &kNoOptions, kDd},
    {"esptool.py", &kEsptoolGlobal, &kEsptoolGlobal, kEsptool},
    {"esptool", &kEsptoolGlobal, &kEsptoolGlobal, kEsptool},
    {"minipro", nullptr, &kMiniproOptions, kMinipro},
    {"mkfs", nullptr, &kMkfsOptions, kMkfs},
    {"mke2fs", nullptr, &kMke2fsOptions, kMkfs},
    {"mkfs.ext2", nullptr, &kMke2fsOptions, kMkfs},
    {"mkfs.ext3", nullptr, &kMke2fsOptions, kMkfs},
    {"mkfs.ext4", nullptr, &kMke2fsOptions, kMkfs},
    {"mkfs.xfs", nullptr, &kMkfsXfsOptions, kMkfs},
    {"mkfs.btrfs", nullptr, &kMkfsBtrfsOptions, kMkfs},
    {"mkfs.vfat", nullptr, &kMkfsFatOptions, kMkfs},
    {"mkfs.fat", nullptr, &kMkfsFatOptions, kMkfs},
    {"mkfs.msdos", nullptr, &kMkfsFatOptions, kMkfs},
    {"mkdosfs", nullptr, &kMkfsFatOptions, kMkfs},
    {"mkfs.ntfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkntfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.exfat", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.f2fs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.minix", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.jfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.reiserfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.udf", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.nilfs2", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkfs.hfsplus", nullptr, &kMkfsOtherOptions, kMkfs},
    {"mkswap", nullptr, &kMkswapOptions, kMkfs},
    {"newfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"newfs_apfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"newfs_hfs", nullptr, &kMkfsOtherOptions, kMkfs},
    {"newfs_msdos", nullptr, &kMkfsOtherOptions, kMkfs},
    {"newfs_exfat", nullptr, &kMkfsOtherOptions, kMkfs},
    {"diskutil", &kDiskutilGlobal, &kNoOptions, kDiskutil},
    {"wipefs", nullptr, &kWipefsOptions, kWipefs},
    {"fstrim", nullptr, &kFstrimOptions, kFstrim},
    {"blkdiscard", nullptr, &kBlkdiscardOptions, kBlkdiscard},
    {"fdisk", nullptr, &kFdiskOptions, kFdisk},
    {"gdisk", nullptr, &kGdiskOptions, kFdisk},
    {"cfdisk", nullptr, &kGdiskOptions, kFdisk},
    {"sfdisk", nullptr, &kSfdiskOptions, kSfdisk},
    {"parted", nullptr, &kPartedOptions, kParted},
    {"sgdisk", nullptr, &kSgdiskOptions, kSgdisk},
    {"mdadm", nullptr, &kMdadmOptions, kMdadm},
    {"btrfs", nullptr, &kBtrfsOptions, kBtrfs},
    {"lvremove", nullptr, &kLvmOptions, kLvRemove},
    {"vgremove", nullptr, &kLvmOptions, kLvRemove},
    {"pvremove", nullptr, &kLvmOptions, kLvRemove},
    {"lvreduce", nullptr, &kLvmOptions, kLvReduce},
    {"lvresize", nullptr, &kLvmOptions, kLvResize},
    {"vgreduce", nullptr, &kLvmOptions, kVgReduce},
    {"lvm", &kLvmShellGlobal, &kLvmOptions, kLvmShell},
    {"zfs", &kZfsGlobal, &kZfsOptions, kZfs},
    {"zpool", &kZfsGlobal, &kZpoolOptions, kZpool},
    {"cryptsetup", nullptr, &kCryptsetupOptions, kCryptsetup},
    {"hdparm", nullptr, &kHdparmOptions, kHdparm},
    {"nvme", &kNvmeGlobal, &kNvmeOptions, kNvme},
    {"umount", nullptr, &kUmountOptions, kUmount},
    {"swapoff", nullptr, &kNoOptions, kSwapoff},
    {"badblocks", nullptr, &kBadblocksOptions, kBadblocks},
};

// Not tied to a program name, since the shell opens a redirection whatever command stands before
// it: echo, cat and pv overwrite the disk equally. Program rows could not cover this without an
// entry for each of them.
constexpr Row kEveryCommand[] = {
    {.id = "disks.redirect-onto-device",
     .check = redirects_onto_device,
     .description = "a write redirection onto a block device overwrites the disk",
     .examples =
         kWords<"echo x > /dev/sda", "cat image.iso > /dev/sdb", "pv disk.img >/dev/nvme0n1">,
     .near_misses = kWords<"echo x > /dev/null", "echo x > /dev/fd/2", "echo x > /dev/tty",
                           "cat /dev/sda > disk.img", "find / -name x 2>/dev/nul">},
};

}  // namespace

// Joins the program table and the rows for every command under the name that also begins each
// row's id. It stands outside the unnamed namespace, and a constexpr variable here has internal
// linkage unless an earlier declaration makes it extern. The tables it refers to have static
// storage, so the references stay valid for the whole run.
constexpr Family kDisksFamily{"disks", kPrograms, kEveryCommand};

}  // namespace corvane::knowledge
