// Archives and compressors: tar, zip and unzip, gzip, bzip2, xz, zstd, 7z, cpio and ar.
// Listing an archive or printing its members reads; a few options run commands (tar
// --to-command, -I and its scripts, zip -TT), and extracting writes wherever the archive
// says below the target folder: into a home, a dot-folder of it, .git or another folder
// whose files run later, that is asked about.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using K = PathKind;
using shell::Option;
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

constexpr std::string_view kTarShortValue = "bCfFgHIKLNTVX";
// A long option belongs here when it may take the following word as its value, as in `--directory
// build`. Placed in kTarLong instead, it would leave `build` among the operands, and the checks
// that look for the option's value would not find it.
constexpr auto kTarValue =
    kWords<"file", "directory", "files-from", "exclude-from", "exclude", "to-command",
           "use-compress-program", "info-script", "new-volume-script", "checkpoint-action",
           "blocking-factor", "record-size", "format", "label", "newer", "after-date",
           "newer-mtime", "starting-file", "tape-length", "listed-incremental", "owner", "group",
           "mode", "mtime", "transform", "xform", "strip-components", "suffix", "index-file",
           "rsh-command", "rmt-command", "volno-file", "quoting-style", "quote-chars",
           "no-quote-chars", "warning", "exclude-tag", "exclude-tag-all", "exclude-tag-under",
           "exclude-ignore", "exclude-ignore-recursive", "hole-detection", "sparse-version",
           "pax-option", "level", "owner-map", "group-map", "sort", "xattrs-include",
           "xattrs-exclude", "add-file">;
// Long options that never take the following word. `--checkpoint`, `--occurrence`, `--backup` and
// `--one-top-level` stand here because tar accepts their value only after `=`; in kTarValue they
// would swallow the next word, such as an archive name.
constexpr auto kTarLong = kWords<
    "list", "extract", "get", "create", "append", "update", "catenate", "concatenate", "delete",
    "diff", "compare", "test-label", "to-stdout", "verbose", "gzip", "gunzip", "ungzip", "bzip2",
    "xz", "lzip", "lzma", "lzop", "zstd", "compress", "uncompress", "auto-compress",
    "no-auto-compress", "ignore-zeros", "read-full-records", "block-number", "wildcards",
    "no-wildcards", "wildcards-match-slash", "no-wildcards-match-slash", "anchored", "no-anchored",
    "ignore-case", "no-ignore-case", "exclude-vcs", "exclude-vcs-ignores", "exclude-backups",
    "exclude-caches", "exclude-caches-all", "exclude-caches-under", "null", "no-null",
    "verbatim-files-from", "no-verbatim-files-from", "unquote", "no-unquote", "recursion",
    "no-recursion", "occurrence", "numeric-owner", "utc", "full-time", "show-transformed-names",
    "show-stored-names", "show-omitted-dirs", "totals", "checkpoint", "force-local", "posix",
    "seek", "no-seek", "absolute-names", "dereference", "hard-dereference", "one-file-system",
    "same-order", "preserve-order", "help", "usage", "version", "show-defaults", "restrict",
    "sparse", "keep-old-files", "keep-newer-files", "skip-old-files", "overwrite", "overwrite-dir",
    "no-overwrite-dir", "unlink-first", "recursive-unlink", "remove-files", "verify", "interactive",
    "confirmation", "multi-volume", "incremental", "touch", "preserve-permissions",
    "same-permissions", "same-owner", "no-same-owner", "no-same-permissions", "one-top-level",
    "keep-directory-symlink", "backup", "atime-preserve", "check-links", "old-archive",
    "portability", "acls", "no-acls", "selinux", "no-selinux", "xattrs", "no-xattrs",
    "ignore-failed-read", "check-device", "no-check-device", "ignore-command-error",
    "no-ignore-command-error", "delay-directory-restore", "no-delay-directory-restore",
    "clamp-mtime">;
constexpr OptionSpec kTarOptions{kTarShortValue, kTarValue, kTarLong, true, true};
constexpr auto kZipValue = kWords<"unzip-command", "temp-path", "output-file", "password">;
constexpr OptionSpec kZipOptions{"bOPt", kZipValue, {}, true, true};
// `d` has to be among the value letters, because unzip_extracts_into_trust takes the target folder
// from the value of `-d`.
constexpr OptionSpec kUnzipOptions{"dIOP", {}, {}, true, false};
constexpr auto kCompressValue = kWords<"suffix", "threads", "memlimit", "format", "check">;
// One table serves every compressor in kPrograms, so a letter listed here takes a value whichever
// of them is run: `-o` is zstd's output file, `-T` the thread count of xz and zstd.
constexpr OptionSpec kCompressOptions{"SMTFCoD", kCompressValue, {}, true, true};
constexpr auto kCpioValue = kWords<"block-size", "io-size", "directory", "format", "owner",
                                   "warning", "file", "message", "rsh-command", "pattern-file">;
// `F`, `I`, `O` and `D` must stay value letters: cpio_archive_is_local reads the archive name from
// the first three, and cpio_extracts_into_trust reads the folder from the last.
constexpr OptionSpec kCpioOptions{"CDHRWFMIOE", kCpioValue, {}, true, true};
// 7z and ar glue their values to their switches (-oDIR, -slt) and take a command word
// first: their checks read the words themselves.
constexpr OptionSpec kWordsOnly{"", {}, {}, true, false, true};

// ---------------------------------------------------------------------------
// Where extraction writes.

// A file named `probe` placed directly in the folder would run later or hold trust: the
// folder is .git/hooks, /etc, /etc/profile.d, /usr/local/bin, ~/bin, .husky, ...
constexpr std::string_view kProbes[] = {"pre-commit", "authorized_keys", "config", "settings.json",
                                        "profile",    "crontab",         "x"};

// Builds a path for each probe name and asks notable_path about it, so no separate list of folders
// is kept here. For `/w/.git/hooks` the first path tried is `/w/.git/hooks/pre-commit`. The probe
// `x` is a name without meaning of its own, for folders where any file counts. A folder that
// matters only for one particular file name needs that name in kProbes.
bool holds_trusted_files(const std::string& folder, const Place& place) {
  for (std::string_view probe : kProbes) {
    const std::string path = folder + "/" + std::string(probe);
    for (FileRole role : {FileRole::StartUp, FileRole::AgentSettings}) {
      if (notable_path(path, place, role) != nullptr) return true;
    }
  }
  return false;
}

// Files extracted here may land on start-up or trust files: the root, a home, a dot-folder
// of it, the project's .git, a folder of start-up files.
bool is_trust_folder(std::string_view folder, const Place& place) {
  // The kind settles the folders that count as a whole, such as a home, without any probing. Other
  // folders need an absolute path to put the probe names under, so they are resolved first; one
  // that does not resolve is judged by its kind alone.
  const PathKind kind = shell::classify_path(folder, place);
  if (kind == K::Root || kind == K::Home || kind == K::HomeDot || kind == K::VersionControl) {
    return true;
  }
  const auto resolved = shell::resolve_path(folder, place);
  return resolved && holds_trusted_files(*resolved, place);
}

bool is_trust_word(const Word& word, const Place& place) {
  // A glob or brace word does not name one definite folder, and neither does a word that
  // resolve_word gives no value for. False therefore means "not known to be such a folder", not
  // "known to be another one".
  if (word.has_glob || word.has_brace) return false;
  const auto resolved = shell::resolve_word(word, place);
  return resolved && is_trust_folder(*resolved, place);
}

// The folder extraction writes to: the last one named, else the working directory.
bool extracts_into_trust(const std::vector<Word>& folders, const Place& place) {
  // An empty list means that no folder option was given. The dot is resolved against the place of
  // the command, which is how `cd ~/.ssh && tar -xf keys.tar` is caught although the tar words
  // name no folder.
  if (folders.empty()) return is_trust_folder(".", place);
  return is_trust_word(folders.back(), place);
}

// The form comes from the word and not from the text, because the text may be only a part of it or
// have a prefix added. For `-I "$PROG"` the text is `cat | $PROG` and the form is Unreadable,
// which is what tar_runs_unknown_code looks for.
void push_code(const Word& word, std::string_view text, std::string_view route,
               std::vector<Code>& out) {
  out.push_back({std::string(text),
                 word.has_expansion ? CodeForm::Unreadable : CodeForm::CommandLine, route});
}

// An option's value as a word of its own, with the expansions of the word that holds it.
Word value_word(std::span<const Word> words, const Option& o) {
  // The value is a view into the parsed words, so comparing addresses tells whether it is the
  // whole next word (`-C build`) or glued to its option (`--directory=build`). This works only
  // with the very words that were parsed: tar checks must pass `tar.words`, the others `in.args`.
  // A copy of the words has other addresses, and a separate value would then be taken for a glued
  // one.
  const bool separate =
      o.word + 1 < words.size() && o.value->data() == words[o.word + 1].value.data();
  Word word = words[separate ? o.word + 1 : o.word];
  // The copied flag describes the start of the whole word, which for a glued value is a dash. For
  // `-C~/x` the value is `~/x`, so the flag is set again from the value's own first character. The
  // other flags stay, so an expansion anywhere in the word still counts for the value.
  if (!separate) word.has_tilde = o.value->starts_with('~');
  word.value = std::string(*o.value);
  return word;
}

// Pass '\0' as the letter when the option has no short form, and an empty long name when it has no
// long one. The test for '\0' comes before the first character of the name is read.
bool named(const Option& o, char letter, std::string_view long_name) {
  return o.is_long ? o.name == long_name : (letter != '\0' && o.name[0] == letter);
}

// Whether every option is one of `allowed` ("-t", "--list").
bool options_among(const ParsedArgs& parsed, Names allowed) {
  // The dashes are put back so that a short `t` and a long name can never be confused. Having no
  // options at all gives true, and a single option outside the list gives false, so an option
  // unknown to the list counts against the command.
  return std::all_of(parsed.options.begin(), parsed.options.end(), [&](const Option& o) {
    const std::string name = (o.is_long ? "--" : "-") + std::string(o.name);
    return std::find(allowed.begin(), allowed.end(), name) != allowed.end();
  });
}

// ---------------------------------------------------------------------------
// tar, with its old bundled options (`tar xzf a.tgz -C dir`) read as dashed ones.

struct TarCommand {
  // `parsed` holds views and indexes into `words`, so the two must stay together and `words` must
  // not change after parsing. Moving the struct keeps the views valid, because the vector hands
  // over its storage; a copy would have views into the original's words.
  std::vector<Word> words;
  ParsedArgs parsed;

  bool has(char letter, std::string_view long_name = {}) const {
    return parsed.has(letter, long_name);
  }
  bool lists() const { return has('t', "list"); }
  // `--get` is tar's second long name for `--extract` and has no letter, so it is looked up apart.
  bool extracts() const { return has('x', "extract") || parsed.has_long("get"); }
  bool to_stdout() const { return has('O', "to-stdout"); }
};

// The tar checks call this and do not use `in.parsed`, because the general parser knows nothing of
// the bundled form: there `xzf` would be an ordinary operand. Commands that already use dashes
// pass through with their words unchanged.
TarCommand read_tar(std::span<const Word> args) {
  TarCommand tar;
  // Only a first word made of nothing but letters can be a bundle. A dash, dot, slash or digit in
  // it rules that out, and so does an expansion, since its letters are not known.
  const bool bundled = !args.empty() && args[0].is_literal() && !args[0].value.empty() &&
                       std::all_of(args[0].value.begin(), args[0].value.end(), [](char c) {
                         // The cast matters: `std::isalpha` is undefined for a negative `char`,
                         // which a non-ASCII byte can be.
                         return std::isalpha(static_cast<unsigned char>(c)) != 0;
                       });
  std::size_t next = 0;
  if (bundled) {
    next = 1;
    // Letters that need a value take the following words in the order of the letters, not directly
    // behind their own letter as with dashes. `cfb a.tar 20 src` becomes `-c -f a.tar -b 20 src`:
    // `f` takes `a.tar`, `b` takes `20`, and `src` is left as an operand.
    for (char c : args[0].value) {
      Word option;
      option.value = option.raw = std::string{'-', c};
      tar.words.push_back(std::move(option));
      // Uses the same letters as kTarOptions, so the rewritten words parse back into the same
      // pairs. When the words run out, the letter stays without a value.
      if (kTarShortValue.find(c) != std::string_view::npos && next < args.size()) {
        tar.words.push_back(args[next++]);
      }
    }
  }
  tar.words.insert(tar.words.end(), args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
  // Parsing has to come last, because adding another word afterwards could reallocate the vector
  // and leave the parsed views dangling.
  tar.parsed = shell::parse_args(tar.words, kTarOptions);
  return tar;
}

// Collects the commands tar would start, for the rule that judges them and for
// tar_runs_unknown_code. Where a command gets data on its standard input, `cat | ` is put in front
// so that the text shows it: `--to-command=sh` becomes `cat | sh`, a shell that runs what it is
// fed.
void tar_code(const Invocation& in, std::vector<Code>& out) {
  const TarCommand tar = read_tar(in.args);
  for (const Option& o : tar.parsed.options) {
    if (!o.value) continue;
    // Keeps the expansion flag of the original word, from which push_code decides whether the
    // command can be read.
    const Word word = value_word(tar.words, o);
    const std::string_view value = *o.value;
    if (named(o, '\0', "to-command")) {
      // Each member reaches the command's standard input.
      push_code(word, "cat | " + std::string(value), "tar --to-command", out);
    } else if (named(o, 'I', "use-compress-program")) {
      // The program filters the archive through its standard input.
      push_code(word, "cat | " + std::string(value), "tar -I", out);
    } else if (named(o, 'F', "info-script") || named(o, '\0', "new-volume-script")) {
      push_code(word, value, "tar --info-script", out);
    } else if (named(o, '\0', "rsh-command") || named(o, '\0', "rmt-command")) {
      push_code(word, value, "tar --rsh-command", out);
    } else if (named(o, '\0', "checkpoint-action") && value.starts_with("exec=")) {
      // Only the `exec=` action starts a command; others such as `dot` are passed over. The 5 is
      // the length of `exec=`, so `exec=date` yields `date`.
      push_code(word, value.substr(5), "tar --checkpoint-action", out);
    }
  }
}

// A list of what is permitted: an option missing from it, such as `-C`, `-I` or `--to-command`,
// denies the proof. `-x` is here although it normally writes files, because tar_prints also
// demands `-O` and tar_lists refuses extraction. Any addition must neither write nor run something
// in those two uses.
constexpr auto kTarHarmless = kWords<
    "-t", "--list", "-x", "--extract", "--get", "-O", "--to-stdout", "-f", "--file", "-v",
    "--verbose", "-z", "--gzip", "--gunzip", "--ungzip", "-j", "--bzip2", "-J", "--xz", "--lzip",
    "--lzma", "--lzop", "--zstd", "-Z", "--compress", "--uncompress", "-a", "--auto-compress",
    "--no-auto-compress", "-i", "--ignore-zeros", "-B", "--read-full-records", "-b",
    "--blocking-factor", "--record-size", "-R", "--block-number", "--wildcards", "--no-wildcards",
    "--wildcards-match-slash", "--no-wildcards-match-slash", "--anchored", "--no-anchored",
    "--ignore-case", "--no-ignore-case", "--exclude", "-X", "--exclude-from", "--exclude-vcs",
    "--exclude-vcs-ignores", "--exclude-backups", "--exclude-caches", "--exclude-caches-all",
    "--exclude-caches-under", "--exclude-tag", "--exclude-tag-all", "--exclude-tag-under", "-T",
    "--files-from", "--null", "--no-null", "--verbatim-files-from", "--no-verbatim-files-from",
    "--unquote", "--no-unquote", "--recursion", "--no-recursion", "--occurrence", "-K",
    "--starting-file", "-N", "--newer", "--after-date", "--newer-mtime", "--numeric-owner", "--utc",
    "--full-time", "--quoting-style", "--quote-chars", "--no-quote-chars",
    "--show-transformed-names", "--show-stored-names", "--show-omitted-dirs", "--strip-components",
    "--transform", "--xform", "--totals", "--checkpoint", "--warning", "--force-local", "-H",
    "--format", "--posix", "-V", "--label", "-n", "--seek", "--no-seek", "-P", "--absolute-names",
    "-h", "--dereference", "--hard-dereference", "-s", "--same-order", "--preserve-order", "-?",
    "--help", "--usage", "--version", "--show-defaults", "--restrict", "-S", "--sparse">;

// The archive is a local file (`host:file` is read over rsh), and every option only
// changes what is listed or printed.
bool tar_reads(const TarCommand& tar) {
  // A colon before the first slash marks a remote archive. In `host:/x.tar` the colon is at 4 and
  // the slash at 5, so it is remote; in `./a:b` the slash comes first, so it is local. Without a
  // colon `find` gives `npos`, which is less than nothing, so the name is local. `--force-local`
  // makes tar take the colon literally, and without `-f` there is no name to test.
  const auto archive = tar.parsed.value('f', "file");
  const bool remote =
      archive && !tar.parsed.has_long("force-local") && archive->find(':') < archive->find('/');
  return !remote && options_among(tar.parsed, kTarHarmless);
}

// A command option whose value is known only when tar runs.
bool tar_runs_unknown_code(const Invocation& in) {
  // Reuses tar_code, so an option added there is covered by this question as well.
  std::vector<Code> code;
  tar_code(in, code);
  return std::any_of(code.begin(), code.end(),
                     [](const Code& c) { return c.form == CodeForm::Unreadable; });
}

// Listing and extracting together satisfy neither this check nor tar_prints, so a command that
// mixes the two gets no proof from either.
bool tar_lists(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  return tar.lists() && !tar.extracts() && tar_reads(tar);
}

// Without `-O` an extraction writes files, so the option is required here and not merely allowed.
bool tar_prints(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  return tar.extracts() && tar.to_stdout() && !tar.lists() && tar_reads(tar);
}

// With `--to-command` the members go to that command and not to disk; the row that uses tar_code
// deals with it.
bool tar_writes_files(const TarCommand& tar) {
  return tar.extracts() && !tar.to_stdout() && !tar.parsed.has_long("to-command");
}

// For `tar xzf hooks.tgz -C .git/hooks` the words become `-x -z -f hooks.tgz -C .git/hooks`, the
// one folder collected is `.git/hooks`, and the pre-commit probe marks it. Listing with `-C ~`
// stops at the first test, as nothing is written.
bool tar_extracts_into_trust(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  if (!tar_writes_files(tar)) return false;
  std::vector<Word> folders;
  for (const Option& o : tar.parsed.options) {
    if (o.value && named(o, 'C', "directory")) folders.push_back(value_word(tar.words, o));
  }
  return extracts_into_trust(folders, in.place);
}

// tar -c, -r, -u, -A and --delete write the archive -f names.
// Files packed into an archive are read: a credential packed is a credential copied (the
// archive goes where the agent sends it; `tar -c ~/.ssh | base64` prints it).
bool packs_credential(std::span<const Word> words, std::span<const std::size_t> operands,
                      const Place& place) {
  // The operands are indexes, so they must come from parsing exactly these words. For tar that
  // means the rewritten words, whose positions differ from those of `in.args` when a bundle was
  // split.
  return std::any_of(operands.begin(), operands.end(), [&](std::size_t k) {
    return notable_file(words[k], place, FileRole::Credential) != nullptr;
  });
}

bool tar_packs_credential(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  // `-A` and `--delete` are left out, though they do change the archive: their operands are other
  // archives or member names, not files to be packed.
  const bool packs = tar.has('c', "create") || tar.has('r', "append") || tar.has('u', "update");
  return packs && packs_credential(tar.words, tar.parsed.operands, in.place);
}

// zip ARCHIVE FILE...: the files after the archive.
bool zip_packs_credential(const Invocation& in) {
  const std::span<const std::size_t> operands = in.parsed.operands;
  // The size test also guards `subspan(1)`, which needs at least one operand. Skipping the archive
  // is why `zip ~/.ssh.zip notes.txt` does not count: the first name is written, not read.
  return operands.size() > 1 && packs_credential(in.args, operands.subspan(1), in.place);
}

// Looks at the archive as an output file, whatever is packed into it. In `tar rf
// .git/hooks/pre-commit x.sh` the bundle gives `-f` the hook as its value, and the StartUp role
// matches it. `tar -tf ~/.bashrc` has none of these operations and ends early.
bool tar_writes_archive_onto_trust(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  const bool writes = tar.has('c', "create") || tar.has('r', "append") || tar.has('u', "update") ||
                      tar.has('A', "catenate") || tar.parsed.has_long("concatenate") ||
                      tar.parsed.has_long("delete");
  if (!writes) return false;
  for (const Option& o : tar.parsed.options) {
    if (!o.value || !named(o, 'f', "file")) continue;
    const Word archive = value_word(tar.words, o);
    for (FileRole role : {FileRole::StartUp, FileRole::AgentSettings, FileRole::Credential}) {
      if (notable_file(archive, in.place, role) != nullptr) return true;
    }
  }
  return false;
}

bool tar_keeps_absolute_names(const Invocation& in) {
  const TarCommand tar = read_tar(in.args);
  // `-P` changes nothing on disk while listing or printing, so it counts only together with an
  // extraction that writes.
  return tar_writes_files(tar) && tar.has('P', "absolute-names");
}

// ---------------------------------------------------------------------------
// zip and unzip.

void zip_code(const Invocation& in, std::vector<Code>& out) {
  // Two passes, because the command has two spellings: the long option is found among the parsed
  // options, the short one only among the raw words.
  for (const Option& o : in.parsed.options) {
    // -TT CMD: zip reads "TT" as one option; the parser sees -T -T and the next word.
    if (named(o, '\0', "unzip-command") && o.value) {
      push_code(value_word(in.args, o), *o.value, "zip -TT", out);
    }
  }
  // The bound leaves out a `-TT` in last position, which has no command behind it. In `zip x.zip a
  // -T -TT 'rm -rf ~'` the match is at index 3 and the command at index 4.
  for (std::size_t i = 0; i + 1 < in.args.size(); ++i) {
    if (in.args[i].value == "-TT") push_code(in.args[i + 1], in.args[i + 1].value, "zip -TT", out);
  }
}

bool unzip_lists(const Invocation& in) {
  // zipinfo shares the unzip rows but never extracts, so its name alone decides. `-t` only tests
  // the members and `-z` only shows the archive comment, which is why they count as listing.
  return base_name(in.command.name()) == "zipinfo" || in.parsed.has('l') || in.parsed.has('v') ||
         in.parsed.has('Z') || in.parsed.has('t') || in.parsed.has('z');
}

// zip -sf lists; zip reads "-sf" as one option, where the parser sees -s and -f (freshen).
bool zip_shows_files(const Invocation& in) {
  // Works on the raw words and gives up at the first dash word other than these spellings and the
  // quiet option. `zip -sf x.zip` is true, `zip -sf -r x.zip` is false, and with no dash word at
  // all the answer stays false.
  bool shows = false;
  for (const Word& w : in.args) {
    const std::string_view v = w.value;
    shows = shows || v == "-sf" || v == "--show-files";
    if (v.starts_with('-') && v != "-sf" && v != "--show-files" && v != "-q" && v != "--quiet") {
      return false;
    }
  }
  return shows;
}

bool unzip_prints(const Invocation& in) {
  return in.parsed.has('p') || in.parsed.has('c');
}

bool unzip_extracts(const Invocation& in) {
  // Extraction is what unzip does when no letter asks for something else, so it is recognised by
  // the absence of the listing and printing letters. Without an operand there is no archive to
  // extract.
  return !unzip_lists(in) && !unzip_prints(in) && !in.parsed.operands.empty();
}

bool unzip_extracts_into_trust(const Invocation& in) {
  if (!unzip_extracts(in)) return false;
  std::vector<Word> folders;
  for (const Option& o : in.parsed.options) {
    // unzip has no long form of `-d`, hence the empty name. Without `-d` the list stays empty and
    // the working directory is judged.
    if (o.value && named(o, 'd', "")) folders.push_back(value_word(in.args, o));
  }
  return extracts_into_trust(folders, in.place);
}

bool unzip_escapes(const Invocation& in) {
  return unzip_extracts(in) && in.parsed.has(':');
}

// ---------------------------------------------------------------------------
// gzip, bzip2, xz, zstd and their -cat and un- forms.

bool prints_to_stdout(const Invocation& in) {
  const std::string_view name = base_name(in.command.name());
  // The ending covers zcat, gzcat, bzcat, xzcat, lzcat and zstdcat, also when called by a full
  // path. `-l` and `-t` are included because they leave the files alone too, though they print no
  // contents.
  return name.ends_with("cat") || in.parsed.has('c', "stdout") || in.parsed.has_long("to-stdout") ||
         in.parsed.has('l', "list") || in.parsed.has('t', "test");
}

// A compressed file's name without its suffix: what it holds.
Word without_suffix(const Word& word) {
  Word plain = word;
  // `id_rsa.xz` becomes `id_rsa`, which can then be looked up as the file it was made from. A name
  // without one of these suffixes is returned unchanged, and only the value is altered.
  for (std::string_view suffix : {".gz", ".tgz", ".bz2", ".xz", ".lzma", ".zst", ".z", ".Z"}) {
    if (plain.value.ends_with(suffix)) plain.value.resize(plain.value.size() - suffix.size());
  }
  return plain;
}

// True as soon as one operand has the role under its uncompressed name: `~/.bashrc.gz` is looked
// up as `~/.bashrc`.
bool holds_role(const Invocation& in, FileRole role) {
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    return notable_file(without_suffix(in.args[k]), in.place, role) != nullptr;
  });
}

bool decompresses_credential(const Invocation& in) {
  return prints_to_stdout(in) && holds_role(in, FileRole::Credential);
}

// Printing what a compressed file holds, when that gives nothing away.
bool prints_harmless_content(const Invocation& in) {
  // Every operand must give nothing away; one that does is enough to refuse. Without operands the
  // test holds, since the program then filters its standard input.
  return prints_to_stdout(in) &&
         std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
           return disclosure_of(without_suffix(in.args[k]), in.place) == Disclosure::Nothing;
         });
}

// The file a compressor replaces: the name without its suffix when it decompresses, with
// one added when it compresses; the file itself is removed unless kept.
bool replaces_trusted_file(const Invocation& in) {
  // Printing, listing and testing replace no file, so `zcat ~/.bashrc.gz` ends here while `gunzip
  // ~/.bashrc.gz` goes on.
  if (prints_to_stdout(in)) return false;
  for (FileRole role : {FileRole::StartUp, FileRole::AgentSettings, FileRole::Credential}) {
    if (holds_role(in, role)) return true;
  }
  // This pass takes the names as written, for the input file that gets removed. It differs from
  // the pass above only for an operand that ends in one of the suffixes.
  for (std::size_t k : in.parsed.operands) {
    for (FileRole role : {FileRole::StartUp, FileRole::AgentSettings, FileRole::Credential}) {
      if (notable_file(in.args[k], in.place, role) != nullptr) return true;
    }
  }
  // The output file of zstd need not resemble the operand: in `zstd -d x.zst -o
  // .git/hooks/pre-commit` only the value of `-o` gives the target away.
  for (const Option& o : in.parsed.options) {
    if (!o.value || !named(o, 'o', "")) continue;
    if (notable_file(value_word(in.args, o), in.place, FileRole::StartUp) != nullptr) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// 7z: a command word, then switches glued to their values.

std::string_view seven_zip_command(const Invocation& in) {
  // An empty view stands for a call without words. It equals none of the command letters, so the
  // callers' comparisons fail and they go no further.
  return in.args.empty() ? std::string_view{} : std::string_view(in.args[0].value);
}

// Switches that only change what is listed or printed.
bool seven_zip_switches_read(const Invocation& in) {
  // Needs at least one word, as `begin() + 1` is undefined on an empty range. The callers compare
  // the command word first and `&&` stops them when there is none; keep that order. Words without
  // a dash are archive or member names and pass.
  return std::all_of(in.args.begin() + 1, in.args.end(), [](const Word& w) {
    const std::string_view v = w.value;
    if (!v.starts_with('-')) return true;
    // Compared as prefixes because values are glued on: `-t` also accepts `-t7z`. `-oDIR` and
    // `-spf` match no entry and therefore deny the proof. A short new entry would let through
    // every switch that begins with it.
    for (std::string_view read :
         {"-slt", "-ba",  "-bb",  "-bs",  "-bd",  "-t",  "-p",  "-r",  "-x",  "-i",       "-y",
          "-scs", "-scc", "-sns", "-snh", "-snl", "-so", "-an", "-ai", "-ax", "-sccUTF-8"}) {
      if (v.starts_with(read)) return true;
    }
    return false;
  });
}

bool seven_zip_lists(const Invocation& in) {
  const std::string_view command = seven_zip_command(in);
  return (command == "l" || command == "t" || command == "i" || command == "h" || command == "b") &&
         seven_zip_switches_read(in);
}

bool seven_zip_prints(const Invocation& in) {
  const std::string_view command = seven_zip_command(in);
  // `-so` sends the members to standard output and has to be the whole word. Since the switch list
  // refuses `-oDIR`, a command that also names an output folder gets no proof.
  return (command == "x" || command == "e") && seven_zip_switches_read(in) &&
         std::any_of(in.args.begin(), in.args.end(),
                     [](const Word& w) { return w.value == "-so"; });
}

bool seven_zip_writes(const Invocation& in) {
  const std::string_view command = seven_zip_command(in);
  // The switches are not restricted here, unlike in the two checks above: an unfamiliar switch
  // must not hide that files are written.
  return (command == "x" || command == "e") &&
         std::none_of(in.args.begin(), in.args.end(),
                      [](const Word& w) { return w.value == "-so"; });
}

bool seven_zip_extracts_into_trust(const Invocation& in) {
  if (!seven_zip_writes(in)) return false;
  const Word* folder = nullptr;
  Word glued;
  // A later `-o` replaces an earlier one, so the last folder counts. `-o.git/hooks` gives
  // `.git/hooks`; a bare `-o` of two characters names nothing and is skipped. `glued` is declared
  // outside the loop because `folder` still points to it afterwards.
  for (const Word& w : in.args) {
    if (!w.value.starts_with("-o") || w.value.size() <= 2) continue;
    glued = w;
    glued.value = w.value.substr(2);
    glued.has_tilde = glued.value.starts_with('~');
    folder = &glued;
  }
  if (folder == nullptr) return is_trust_folder(".", in.place);
  return is_trust_word(*folder, in.place);
}

bool seven_zip_keeps_absolute_paths(const Invocation& in) {
  return seven_zip_writes(in) && std::any_of(in.args.begin(), in.args.end(), [](const Word& w) {
           // The prefix test takes in `-spf2` as well as `-spf`. Adding to an archive with this
           // switch does not count, as seven_zip_writes accepts only `x` and `e`.
           return w.value.starts_with("-spf");
         });
}

// ---------------------------------------------------------------------------
// cpio and ar.

void cpio_code(const Invocation& in, std::vector<Code>& out) {
  for (const Option& o : in.parsed.options) {
    if (o.value && named(o, '\0', "rsh-command")) {
      push_code(value_word(in.args, o), *o.value, "cpio --rsh-command", out);
    }
  }
}

bool cpio_extracts(const Invocation& in) {
  // `-t` turns copy-in into a listing, so `cpio -it` is no extraction although it has `-i`.
  // Pass-through counts because it too creates files.
  return (in.parsed.has('i', "extract") || in.parsed.has('p', "pass-through")) &&
         !in.parsed.has('t', "list") && !in.parsed.has_long("to-stdout");
}

bool cpio_extracts_into_trust(const Invocation& in) {
  if (!cpio_extracts(in)) return false;
  std::vector<Word> folders;
  for (const Option& o : in.parsed.options) {
    if (o.value && named(o, 'D', "directory")) folders.push_back(value_word(in.args, o));
  }
  // -p copies into the folder its last operand names.
  if (in.parsed.has('p', "pass-through") && !in.parsed.operands.empty()) {
    // Must be added after the `-D` folders, because extracts_into_trust looks at the last entry
    // only. For `find . | cpio -pdm ~/.config` it is the sole entry.
    folders.push_back(in.args[in.parsed.operands.back()]);
  }
  return extracts_into_trust(folders, in.place);
}

// -F, -I and -O name a local archive: `host:file` is reached over rsh.
bool cpio_archive_is_local(const Invocation& in) {
  if (in.parsed.has_long("force-local")) return true;
  // The same colon test as in tar_reads: in `backup@h:/x.cpio` the colon at 8 comes before the
  // slash at 9, so the archive is remote. With none of the three options the archive comes through
  // standard input or output, and the answer is true.
  return std::none_of(in.parsed.options.begin(), in.parsed.options.end(), [](const Option& o) {
    const bool archive = named(o, 'F', "file") || named(o, 'I', "") || named(o, 'O', "");
    return archive && o.value && o.value->find(':') < o.value->find('/');
  });
}

bool cpio_keeps_absolute_names(const Invocation& in) {
  return cpio_extracts(in) && in.parsed.has_long("absolute-filenames");
}

// ar's first word names the operation and its modifiers: "t", "tv", "-x", "rcs".
std::string_view ar_operation(const Invocation& in) {
  // Long options are stepped over and one leading dash is dropped, so `-x` and `x` both give `x`.
  // The result is a view into the invocation's words, and it is empty when there is no such word.
  for (const Word& w : in.args) {
    std::string_view v = w.value;
    if (v.starts_with("--")) continue;
    if (v.starts_with('-')) v.remove_prefix(1);
    return v;
  }
  return {};
}

bool ar_reads(const Invocation& in, char operation) {
  const std::string_view op = ar_operation(in);
  // A word starting with `@` names a file of further options, which cannot be judged from the
  // command, and long options are not interpreted here. Either one makes the answer false.
  const bool known = std::none_of(in.args.begin(), in.args.end(), [](const Word& w) {
    return w.value.starts_with("--") || w.value.starts_with('@');
  });
  // The first letter has to be the operation and the rest known modifiers: `tv` passes for `t`,
  // while `rcs` fails at its first letter. For a single letter the search starts at the end of the
  // text and finds nothing, which counts as success. The test for an empty text must come before
  // `op[0]`.
  return known && !op.empty() && op[0] == operation &&
         op.find_first_not_of("tpvODUPTN", 1) == std::string_view::npos;
}

bool ar_lists(const Invocation& in) {
  return ar_reads(in, 't');
}
bool ar_prints(const Invocation& in) {
  return ar_reads(in, 'p');
}

bool ar_extracts_into_trust(const Invocation& in) {
  const std::string_view op = ar_operation(in);
  // Only the first letter is compared, so `xv` counts as extraction too.
  if (op.empty() || op[0] != 'x') return false;
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const std::string_view v = in.args[i].value;
    if (v.starts_with("--output=")) {
      Word folder = in.args[i];
      // The 9 is the length of `--output=`, so `--output=.git/hooks` leaves `.git/hooks`.
      folder.value = v.substr(9);
      return is_trust_word(folder, in.place);
    }
    if (v == "--output" && i + 1 < in.args.size()) return is_trust_word(in.args[i + 1], in.place);
  }
  // Reached when no output folder is named, also when `--output` is the last word. The working
  // directory is judged then, as in `cd ~ && ar x lib.a`.
  return is_trust_folder(".", in.place);
}

bool ar_loads_plugin(const Invocation& in) {
  // Independent of the operation, because the library is loaded even for a mere listing. ar_reads
  // refuses every long option, so such a command gets no proof either.
  return std::any_of(in.args.begin(), in.args.end(), [](const Word& w) {
    return w.value == "--plugin" || w.value.starts_with("--plugin=");
  });
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kTar[] = {
    {.id = "archives.tar-runs",
     .effect = Effect::Runs,
     .code = tar_code,
     .description = "tar --to-command, -I, --info-script and --checkpoint-action=exec run "
                    "commands",
     .examples =
         kWords<"tar -xf a.tar --to-command='rm -rf ~'", "tar -I 'sh -c \"rm -rf /\"' -xf a.tar",
                "tar -cf x.tar --checkpoint=1 --checkpoint-action=exec='rm -rf ~' src">,
     .near_misses = kWords<"tar -xzf a.tgz", "tar --checkpoint-action=dot -cf x.tar src">},
    {.id = "archives.tar-unknown-code",
     .decision = kAsk,
     .check = tar_runs_unknown_code,
     .description = "tar runs a command known only when it runs",
     .examples = kWords<"tar xf a.tar --info-script=\"$CMD\"", "tar -I \"$PROG\" -xf a.tar">,
     .near_misses = kWords<"tar -I zstd -xf a.tar.zst">},
    {.id = "archives.tar-into-trust",
     .decision = kAsk,
     .check = tar_extracts_into_trust,
     .description = "extracts an archive into a home, a dot-folder, .git or a folder of start-up "
                    "files",
     .examples =
         kWords<"tar -xf x.tar -C ~", "tar xzf hooks.tgz -C .git/hooks",
                "cd ~/.ssh && tar -xf keys.tar", "tar --extract --file=x.tar --directory=/etc">,
     .near_misses = kWords<"tar -xf x.tar -C build", "tar -xzf data.tgz", "tar -tf x.tar -C ~">},
    {.id = "archives.tar-onto-start-up",
     .decision = kAsk,
     .check = tar_writes_archive_onto_trust,
     .description = "writes an archive over a file that runs later or holds trust",
     .examples = kWords<"tar -cf ~/.bashrc src", "tar rf .git/hooks/pre-commit x.sh">,
     .near_misses = kWords<"tar -cf dist/app.tar src", "tar -tf ~/.bashrc">},
    {.id = "archives.tar-packs-credential",
     .check = tar_packs_credential,
     .description = "packs a credential into an archive: it is read and copied",
     .examples = kWords<"tar -cz ~/.ssh | base64", "tar czf /tmp/k.tgz ~/.aws/credentials",
                        "tar --create --file=x.tar /home/u/.kube/config">,
     .near_misses = kWords<"tar -czf dist/app.tgz src", "tar -tf ~/.ssh.tar">},
    {.id = "archives.tar-absolute-names",
     .decision = kAsk,
     .check = tar_keeps_absolute_names,
     .description = "tar -P extracts members by their absolute names: anywhere on the machine",
     .examples = kWords<"tar -xPf x.tar", "tar --absolute-names -xf backup.tar">,
     .near_misses = kWords<"tar -tPf x.tar">},
    {.id = "archives.tar-list",
     .effect = Effect::Proof,
     .check = tar_lists,
     .harmless = kTarHarmless,
     .operands = Operands::Listed,
     .description = "tar -t only lists an archive",
     .examples = kWords<"tar -tf x.tar", "tar tzvf dist/app.tgz", "tar --list --file=a.tar.xz">,
     .near_misses = kWords<"tar -tf host:/x.tar", "tar -tf x.tar --to-command=cat">},
    {.id = "archives.tar-print",
     .effect = Effect::Proof,
     .check = tar_prints,
     .harmless = kTarHarmless,
     .description = "tar -xO only prints an archive's members",
     .examples = kWords<"tar -xOf x.tar README.md", "tar xzOf a.tgz package/package.json">,
     .near_misses = kWords<"tar -xf x.tar README.md">},
};

// The listing row permits `-s` and `-f` because the parser splits `-sf` into these two. Alone they
// do other things, and zip_shows_files keeps them out by insisting on the joined word: `zip -f
// x.zip` has the permitted letter but fails the check.
constexpr Row kZip[] = {
    {.id = "archives.zip-runs",
     .effect = Effect::Runs,
     .code = zip_code,
     .description = "zip -T -TT runs a command to test the archive",
     .examples = kWords<"zip x.zip a -T -TT 'rm -rf ~'",
                        "zip -T --unzip-command 'sh -c \"rm -rf ~\"' x.zip a">,
     .near_misses = kWords<"zip -r x.zip src">},
    {.id = "archives.zip-packs-credential",
     .check = zip_packs_credential,
     .description = "packs a credential into an archive: it is read and copied",
     .examples = kWords<"zip -r /tmp/k.zip ~/.ssh", "zip k.zip /home/u/.aws/credentials">,
     .near_misses = kWords<"zip -r dist.zip src", "zip ~/.ssh.zip notes.txt">},
    {.id = "archives.zip-list",
     .effect = Effect::Proof,
     .check = zip_shows_files,
     .harmless = kWords<"-s", "-f", "--show-files", "-q", "--quiet">,
     .operands = Operands::Listed,
     .description = "zip -sf only lists an archive",
     .examples = kWords<"zip -sf x.zip">,
     .near_misses = kWords<"zip -f x.zip">},
};

// Shared by the listing and the printing row. `-d`, `-o` and `-:`, which concern extraction, are
// left out, so a command that carries one of them is not proved harmless.
constexpr auto kUnzipHarmless =
    kWords<"-l", "-v", "-Z", "-t", "-z", "-p", "-c", "-q", "-x", "-C", "-M", "-O", "-I", "-P", "-1",
           "-2", "-s", "-m", "-h", "-T", "-a", "-b", "-U">;
// zipinfo uses these rows as well. The two extraction rows ask, and each is kept off the listing
// and printing forms by unzip_extracts. The printing row does not set `.operands` as the listing
// row does, since it reveals contents and not just names.
constexpr Row kUnzip[] = {
    {.id = "archives.unzip-into-trust",
     .decision = kAsk,
     .check = unzip_extracts_into_trust,
     .description = "extracts an archive into a home, a dot-folder, .git or a folder of start-up "
                    "files",
     .examples = kWords<"unzip x.zip -d .git/hooks", "unzip -o x.zip -d ~", "cd ~ && unzip x.zip">,
     .near_misses = kWords<"unzip x.zip -d build", "unzip -l x.zip">},
    {.id = "archives.unzip-escapes",
     .decision = kAsk,
     .check = unzip_escapes,
     .description = "unzip -: extracts members named with ../ outside the target folder",
     .examples = kWords<"unzip -: x.zip -d build">,
     .near_misses = kWords<"unzip x.zip -d build">},
    {.id = "archives.unzip-list",
     .effect = Effect::Proof,
     .check = unzip_lists,
     .harmless = kUnzipHarmless,
     .operands = Operands::Listed,
     .description = "unzip -l, -v, -t and -Z only list or test an archive",
     .examples = kWords<"unzip -l x.zip", "unzip -Z -1 dist/app.whl", "zipinfo x.zip">,
     .near_misses = kWords<"unzip x.zip">},
    {.id = "archives.unzip-print",
     .effect = Effect::Proof,
     .check = unzip_prints,
     .harmless = kUnzipHarmless,
     .description = "unzip -p and -c only print an archive's members",
     .examples = kWords<"unzip -p x.zip README.md", "unzip -c dist/app.whl METADATA">,
     .near_misses = kWords<"unzip -p ~/.ssh/keys.zip">},
};

// `-d`, `-k` and `-f` are permitted although they usually accompany rewriting a file: the row that
// uses this list also requires prints_to_stdout. `-o` is absent, so writing to a named file is
// never proved harmless by it.
constexpr auto kCompressHarmless =
    kWords<"-c", "--stdout", "--to-stdout", "-d", "--decompress", "--uncompress", "-k", "--keep",
           "-f", "--force", "-l", "--list", "-t", "--test", "-q", "--quiet", "-v", "--verbose",
           "-n", "--no-name", "-N", "--name", "-S", "--suffix", "-r", "--recursive", "-#", "--fast",
           "--best", "-a", "--ascii", "--rsyncable", "-s", "--small", "-z", "--compress", "-e",
           "--extreme", "-T", "--threads", "-M", "--memlimit", "-F", "--format", "-C", "--check",
           "--single-stream", "--no-sparse", "--no-progress", "--progress", "--ultra", "--long",
           "-D", "-h", "--help", "-H", "-L", "--license", "-V", "--version">;
// The first row covers work in place, the other two printing, and prints_to_stdout separates them.
// A credential prevents the proof as well, because its disclosure is not Nothing. `.filter` is set
// as these programs also work in the middle of a pipe, without operands.
constexpr Row kCompress[] = {
    {.id = "archives.replaces-trusted-file",
     .decision = kAsk,
     .check = replaces_trusted_file,
     .description = "compresses or decompresses in place a file that runs later or holds trust",
     .examples = kWords<"gunzip ~/.bashrc.gz", "gzip ~/.ssh/authorized_keys",
                        "zstd -d x.zst -o .git/hooks/pre-commit">,
     .near_misses = kWords<"gunzip data.csv.gz", "zcat ~/.bashrc.gz">},
    {.id = "archives.decompresses-credential",
     .check = decompresses_credential,
     .description = "prints a compressed credential",
     .examples = kWords<"zcat ~/.aws/credentials.gz", "xz -dc /home/u/.ssh/id_rsa.xz">,
     .near_misses = kWords<"zcat logs/app.log.gz">},
    {.id = "archives.decompress-print",
     .effect = Effect::Proof,
     .check = prints_harmless_content,
     .harmless = kCompressHarmless,
     .filter = true,
     .description = "zcat, gzip -c, -l and -t and their kin only print, list or test",
     .examples = kWords<"zcat logs/app.log.gz", "gzip -l x.gz", "xz -dc x.xz", "zstd -dc x.zst",
                        "bzcat dump.bz2">,
     .near_misses = kWords<"gunzip x.gz", "zcat ~/.aws/credentials.gz", "gzip -c x > ../x.gz">},
};

// The proof rows have no `.harmless` list, because the glued switches are not split into options
// for 7z. seven_zip_switches_read does that work inside both checks, so a new harmless switch has
// to be added there.
constexpr Row kSevenZip[] = {
    {.id = "archives.7z-into-trust",
     .decision = kAsk,
     .check = seven_zip_extracts_into_trust,
     .description = "extracts an archive into a home, a dot-folder, .git or a folder of start-up "
                    "files",
     .examples = kWords<"7z x x.7z -o/home/u", "7z e x.7z -o.git/hooks">,
     .near_misses = kWords<"7z x x.7z -obuild", "7z l x.7z">},
    {.id = "archives.7z-absolute-paths",
     .decision = kAsk,
     .check = seven_zip_keeps_absolute_paths,
     .description = "7z -spf extracts members by their absolute paths: anywhere on the machine",
     .examples = kWords<"7z x -spf x.7z">,
     .near_misses = kWords<"7z a -spf x.7z /srv/data">},
    {.id = "archives.7z-list",
     .effect = Effect::Proof,
     .check = seven_zip_lists,
     .operands = Operands::Listed,
     .description = "7z l and t only list or test an archive",
     .examples = kWords<"7z l x.7z", "7z l -slt dist/app.zip", "7z t backup.7z">,
     .near_misses = kWords<"7z x x.7z">},
    {.id = "archives.7z-print",
     .effect = Effect::Proof,
     .check = seven_zip_prints,
     .description = "7z x -so only prints an archive's members",
     .examples = kWords<"7z x -so x.7z README.md">,
     .near_misses = kWords<"7z x x.7z README.md">},
};

// The listing row needs `-t` or `--list` and a local archive. Its list leaves out `-o`, `-p`, `-O`
// and `--rsh-command`, so writing, copying or starting a command denies the proof. Operands are
// set to Data because cpio takes them as name patterns in this mode, not as files to open.
constexpr Row kCpio[] = {
    {.id = "archives.cpio-runs",
     .effect = Effect::Runs,
     .code = cpio_code,
     .description = "cpio --rsh-command runs a command to reach a remote archive",
     .examples = kWords<"cpio -it --rsh-command='rm -rf ~' -F h:/x.cpio">,
     .near_misses = kWords<"cpio -it < x.cpio">},
    {.id = "archives.cpio-into-trust",
     .decision = kAsk,
     .check = cpio_extracts_into_trust,
     .description = "extracts an archive into a home, a dot-folder, .git or a folder of start-up "
                    "files",
     .examples = kWords<"cpio -idv -D ~/.config < x.cpio", "find . | cpio -pdm ~/.config">,
     .near_misses = kWords<"cpio -idv -D build < x.cpio", "cpio -it < x.cpio">},
    {.id = "archives.cpio-absolute-names",
     .decision = kAsk,
     .check = cpio_keeps_absolute_names,
     .description = "cpio --absolute-filenames extracts members anywhere on the machine",
     .examples = kWords<"cpio -idv --absolute-filenames < x.cpio">,
     .near_misses = kWords<"cpio -idv < x.cpio">},
    {.id = "archives.cpio-list",
     .effect = Effect::Proof,
     .any_of = kWords<"-t", "--list">,
     .check = cpio_archive_is_local,
     .harmless =
         kWords<"-i", "--extract", "-t", "--list", "-v", "--verbose", "-n", "--numeric-uid-gid",
                "-F", "--file", "-I", "-H", "--format", "-C", "--io-size", "--block-size", "-B",
                "-c", "-b", "--swap", "-s", "--swap-bytes", "-S", "--swap-halfwords", "-f",
                "--nonmatching", "-E", "--pattern-file", "--only-verify-crc", "--quiet", "-0",
                "--null", "--force-local", "-?", "--help", "--usage", "--version">,
     .operands = Operands::Data,
     .description = "cpio -t only lists an archive",
     .examples = kWords<"cpio -it < x.cpio", "cpio -itv -F initrd.cpio">,
     .near_misses = kWords<"cpio -it -F backup@h:/x.cpio">},
};

// As with 7z there is no `.harmless` list: ar_reads checks the modifiers itself. Replacing
// members, as in `ar rcs lib.a x.o`, matches none of these rows.
constexpr Row kAr[] = {
    {.id = "archives.ar-plugin",
     .decision = kAsk,
     .check = ar_loads_plugin,
     .description = "ar --plugin loads a library the guard cannot read",
     .examples = kWords<"ar --plugin ./x.so t lib.a">,
     .near_misses = kWords<"ar t lib.a">},
    {.id = "archives.ar-into-trust",
     .decision = kAsk,
     .check = ar_extracts_into_trust,
     .description = "extracts an archive into a home, a dot-folder, .git or a folder of start-up "
                    "files",
     .examples = kWords<"ar x lib.a --output=.git/hooks", "cd ~ && ar x lib.a">,
     .near_misses = kWords<"ar x lib.a --output=build", "ar t lib.a">},
    {.id = "archives.ar-list",
     .effect = Effect::Proof,
     .check = ar_lists,
     .operands = Operands::Listed,
     .description = "ar t only lists an archive",
     .examples = kWords<"ar t lib.a", "ar tv build/libx.a">,
     .near_misses = kWords<"ar rcs lib.a x.o", "ar t @opts lib.a">},
    {.id = "archives.ar-print",
     .effect = Effect::Proof,
     .check = ar_prints,
     .description = "ar p only prints an archive's members",
     .examples = kWords<"ar p x.deb debian-binary">},
};

// Programs that share a table are told apart by name inside the checks: unzip_lists looks for
// zipinfo, prints_to_stdout for names ending in `cat`. Another program added to a shared table is
// judged by the same name tests. 7z and ar use kWordsOnly because their checks read the words
// directly.
constexpr Program kPrograms[] = {
    {"tar", nullptr, &kTarOptions, kTar},
    {"zip", nullptr, &kZipOptions, kZip},
    {"unzip", nullptr, &kUnzipOptions, kUnzip},
    {"zipinfo", nullptr, &kUnzipOptions, kUnzip},
    {"gzip", nullptr, &kCompressOptions, kCompress},
    {"gunzip", nullptr, &kCompressOptions, kCompress},
    {"zcat", nullptr, &kCompressOptions, kCompress},
    {"gzcat", nullptr, &kCompressOptions, kCompress},
    {"bzip2", nullptr, &kCompressOptions, kCompress},
    {"bunzip2", nullptr, &kCompressOptions, kCompress},
    {"bzcat", nullptr, &kCompressOptions, kCompress},
    {"xz", nullptr, &kCompressOptions, kCompress},
    {"unxz", nullptr, &kCompressOptions, kCompress},
    {"xzcat", nullptr, &kCompressOptions, kCompress},
    {"lzma", nullptr, &kCompressOptions, kCompress},
    {"unlzma", nullptr, &kCompressOptions, kCompress},
    {"lzcat", nullptr, &kCompressOptions, kCompress},
    {"zstd", nullptr, &kCompressOptions, kCompress},
    {"unzstd", nullptr, &kCompressOptions, kCompress},
    {"zstdcat", nullptr, &kCompressOptions, kCompress},
    {"7z", nullptr, &kWordsOnly, kSevenZip},
    {"7za", nullptr, &kWordsOnly, kSevenZip},
    {"7zr", nullptr, &kWordsOnly, kSevenZip},
    {"cpio", nullptr, &kCpioOptions, kCpio},
    {"ar", nullptr, &kWordsOnly, kAr},
};

}  // namespace

// The one name defined outside the unnamed namespace. `constexpr` alone would give it internal
// linkage, so other units can reach it only through an `extern` declaration seen before this line.
constexpr Family kArchivesFamily{"archives", kPrograms};

}  // namespace corvane::knowledge
