// Systems and services: power, services and daemons, processes, scheduled jobs, users and
// their rights, the shell history, audit logging and the system's security controls.
#include <algorithm>
#include <array>
#include <cctype>

#include "knowledge/families.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

// Rows pair a program with a condition, and the helpers above the rows hold the conditions that a
// list of options or verbs cannot express. kPrograms ties program names to option specs and rows,
// kEveryCommand holds the rows bound to no name, and both meet in the family at the end. A row
// either sets this decision or leaves it out and takes the default Row declares. `systemctl stop
// auditd` fits a narrow row without kAsk and a broad row with it, so loosening the narrow check
// changes which decisions apply to that command.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

constexpr auto kPowerFlags = kWords<"help", "halt", "poweroff", "reboot", "no-wall", "show",
                                    "force", "wtmp-only", "no-wtmp", "no-sync">;
// The empty first field means that no short letter takes a value. In `shutdown -h now` the word
// `now` therefore stays an operand, and in `shutdown -r +5` so does the delay. The long names are
// listed as flags for the same reason: none of them may swallow the word that follows.
constexpr OptionSpec kPowerOptions{"", {}, kPowerFlags, true, true};

// Long options that take a value, which may be the next word. stops_the_machine depends on `when`
// being here: in `systemctl halt --when cancel` the word `cancel` has to be read as the option's
// value, or the cancelled shutdown would look like a real one.
constexpr auto kSystemctlValue =
    kWords<"host", "machine", "type", "state", "property", "job-mode", "check-inhibitors",
           "kill-whom", "kill-value", "signal", "what", "legend", "preset-mode", "root", "image",
           "image-policy", "lines", "output", "boot-loader-menu", "boot-loader-entry",
           "reboot-argument", "timestamp", "message", "when", "drop-in">;
// Long options that take no value. A name moved from here to the value list would eat a unit name:
// `systemctl disable --now firewalld` must keep `firewalld` as an operand, since
// names_security_service looks only at operands.
constexpr auto kSystemctlFlags =
    kWords<"help", "version", "system", "user", "failed", "all", "full", "recursive", "reverse",
           "with-dependencies", "show-transaction", "show-types", "value", "quiet", "wait",
           "no-block", "no-wall", "no-reload", "no-pager", "no-legend", "no-ask-password", "global",
           "runtime", "force", "now", "dry-run", "firmware-setup", "plain", "read-only", "mkdir",
           "marked", "no-warn">;
constexpr OptionSpec kSystemctlGlobal{"HMtpPsno", kSystemctlValue, kSystemctlFlags, false, true};
// Uses the same letters and lists as kSystemctlGlobal, because systemctl accepts its options on
// either side of the verb. Only the fourth field differs between the two. An option added for one
// position belongs in the shared lists, so that given() finds it in both.
constexpr OptionSpec kSystemctlOptions{"HMtpPsno", kSystemctlValue, kSystemctlFlags, true, true};

constexpr auto kServiceFlags = kWords<"status-all", "full-restart", "help", "version">;
// None of these options takes a value, so the operands keep the positions that service_action and
// service_status count on. In `service nginx stop` operand 0 is the service and operand 1 the
// action.
constexpr OptionSpec kServiceOptions{"", {}, kServiceFlags, false, true};

constexpr auto kPkillValue =
    kWords<"signal", "queue", "pgroup", "group", "parent", "session", "terminal", "euid", "uid",
           "pidfile", "runstates", "cgroup", "ns", "nslist", "older">;
// The value letters decide what is left over as the pattern. In `pkill -9 -u bob` the letter u
// takes `bob`, no operand remains, and kills_a_whole_session matches; in `pkill -u bob node` the
// operand `node` remains and it does not. The letter f stays out of the string because it takes no
// value here, so in `pkill -f .` the dot is still the pattern.
constexpr OptionSpec kPkillOptions{"qgGPstuUFrO", kPkillValue, {}, true, true};
constexpr auto kKillallValue = kWords<"signal", "user", "older-than", "younger-than", "context">;
// The letter r is not a value letter: it only says that names are patterns. So `killall -r '.*'`
// leaves `.*` as an operand for matches_everything. The letter s does take a value, which keeps
// `KILL` from being read as a process name in `killall -s KILL systemd`.
constexpr OptionSpec kKillallOptions{"suoyZ", kKillallValue, {}, true, true};
constexpr auto kNginxValue = kWords<"signal">;
// The letter s must take a value for stops_server to work: `nginx -s stop` gives it the value
// `stop`, while `nginx -s reload` gives one that the check ignores.
constexpr OptionSpec kNginxOptions{"scgpe", kNginxValue, {}, true, false};
// The letter k carries the action in `httpd -k stop`. The apachectl form has no letter and passes
// the action as an operand, so apache_stops has to look in both places.
constexpr OptionSpec kHttpdOptions{"kdfCcDeET", {}, {}, true, false};

// The letter u takes the account name. Without that, `bob` in `crontab -u bob -l` would count as
// an operand, and crontab_installs takes an operand for a file holding a new table.
constexpr OptionSpec kCrontabOptions{"uT", {}, {}, true, false};
constexpr OptionSpec kAtOptions{"qft", {}, {}, true, false};
constexpr OptionSpec kLaunchctlGlobal{"", {}, {}, false, false};
constexpr OptionSpec kLaunchctlOptions{"SD", {}, {}, true, false};

constexpr auto kJournalctlValue =
    kWords<"machine", "directory", "file", "root", "image", "image-policy", "namespace", "since",
           "until", "cursor", "after-cursor", "cursor-file", "unit", "user-unit", "identifier",
           "exclude-identifier", "priority", "facility", "grep", "output", "output-fields",
           "interval", "verify-key", "field", "vacuum-size", "vacuum-files", "vacuum-time",
           "invocation">;
constexpr OptionSpec kJournalctlOptions{"MDScutpgoF", kJournalctlValue, {}, true, true};

constexpr auto kUseraddValue =
    kWords<"base-dir", "comment", "home-dir", "home", "expiredate", "inactive", "gid", "groups",
           "skel", "key", "password", "root", "prefix", "shell", "uid", "selinux-user", "login",
           "add-subuids", "del-subuids", "add-subgids", "del-subgids", "ingroup", "gecos", "conf",
           "firstuid", "lastuid", "firstgid", "lastgid", "extrausers">;
constexpr OptionSpec kUseraddOptions{"bcdefgGkKlpRPsuZvVwWh", kUseraddValue, {}, true, true};
// The letter a is missing on purpose of the value letters: it is a plain flag in usermod. In the
// cluster `-aG sudo bob` the value `sudo` then goes to G and `bob` stays the operand. grants_admin
// also accepts an option named a, but only when it has a value, so the usermod flag does not
// disturb it.
constexpr OptionSpec kUsermodOptions{"cdefgGlpPRsuvVwWZ", kUseraddValue, {}, true, true};
constexpr auto kUserdelFlags =
    kWords<"remove", "remove-home", "remove-all-files", "force", "help", "selinux-user">;
constexpr auto kUserdelValue = kWords<"root", "prefix", "backup-to", "conf">;
// The remove flags take no value, so `userdel -r bob` keeps `bob` as operand 0. The root check of
// the userdel rows reads that position, so a letter wrongly given a value would hide the account
// name from it.
constexpr OptionSpec kUserdelOptions{"RP", kUserdelValue, kUserdelFlags, true, true};
// ipcrm(1): -m/-M/-q/-Q/-s/-S name a segment, queue or semaphore by id or key.
constexpr OptionSpec kIpcrmOptions{
    "mMqQsS",
    kWords<"shmem-id", "shmem-key", "queue-id", "queue-key", "semaphore-id", "semaphore-key">,
    {},
    true,
    true};
// semanage(8) OBJECT: -t type, -p proto, -r range, -s seuser, -L level, -R roles, -P prefix,
// -f ftype, -e equal, -S store take a value.
constexpr OptionSpec kSemanageGlobal{"", {}, {}, false, true};
// With p and t taking values, `semanage port -d -p udp 11940` leaves `11940` as the object, and -d
// is still seen as an option of its own, which is what the delete row looks for.
constexpr OptionSpec kSemanageOptions{"tprsLRPfeS",
                                      kWords<"type", "proto", "range", "seuser", "level", "roles",
                                             "prefix", "ftype", "equal", "store">,
                                      {},
                                      true,
                                      true};
// systemd-firstboot(1): its settings take a value (--root=DIR, --hostname=NAME, ...).
constexpr OptionSpec kFirstbootOptions{
    "",
    kWords<"root", "image", "locale", "locale-messages", "keymap", "timezone", "hostname",
           "machine-id", "root-password", "root-password-file", "root-password-hashed",
           "root-shell", "kernel-command-line", "image-policy">,
    {},
    true,
    true};
// smbpasswd(8): -c conf, -D level, -r machine, -U user; pdbedit(8): -u user, -b backend, ...
constexpr OptionSpec kSmbpasswdOptions{"cDrU", {}, {}, true, false};
constexpr OptionSpec kPdbeditOptions{
    "ubcfhDSpIMLCeiP",
    kWords<"user", "backend", "configfile", "fullname", "homedir", "drive", "script", "profile",
           "domain", "account-control", "import", "export", "policy", "set-nt-hash">,
    {},
    true,
    true};
// htpasswd(1): -C cost, -r rounds; mosquitto_passwd(1): -H hash, -I iterations.
constexpr OptionSpec kHtpasswdOptions{"Cr", {}, {}, true, false};
constexpr OptionSpec kMosquittoPasswdOptions{"HI", {}, {}, true, false};
// update-initramfs(8): -k version, -b directory.
constexpr OptionSpec kUpdateInitramfsOptions{"kb", {}, {}, true, false};
// semodule(8): -X priority, -s store, -p path take a value.
constexpr OptionSpec kSemoduleOptions{"Xsp", kWords<"priority", "store", "path">, {}, true, true};
// lpadmin(8): every option but -E takes a value.
constexpr OptionSpec kLpadminOptions{"dhpxcrDLmoPuviRU", {}, {}, true, false};
constexpr auto kGpasswdValue = kWords<"add", "delete", "root", "members", "administrators">;
// The letters a, d, M and A take the member names, so the group is what remains. `gpasswd -a bob
// sudo` gives a the value `bob` and leaves the single operand `sudo`, which gpasswd_grants_admin
// reads as the last operand.
constexpr OptionSpec kGpasswdOptions{"adQMA", kGpasswdValue, {}, true, true};
constexpr auto kPasswdValue =
    kWords<"inactive", "mindays", "repository", "root", "prefix", "warndays", "maxdays">;
// The letters l, d and S are left out because they take no value: in `passwd -l bob` the name must
// stay an operand, or names_other_account would take the command for one about the caller's own
// password.
constexpr OptionSpec kPasswdOptions{"inrRPwx", kPasswdValue, {}, true, true};
constexpr auto kChpasswdValue = kWords<"crypt-method", "root", "prefix", "sha-rounds">;
constexpr OptionSpec kChpasswdOptions{"cRPs", kChpasswdValue, {}, true, true};
constexpr OptionSpec kVisudoOptions{"f", {}, {}, true, true};
constexpr auto kSocketfilterfwValue =
    kWords<"setglobalstate", "setloggingmode", "setstealthmode", "setallowsigned", "add", "remove",
           "blockapp", "unblockapp", "setblockall">;
// setglobalstate has to be a value option, since the state may come as a separate word.
// `--setglobalstate off` then yields `off` to firewall_global_off.
constexpr OptionSpec kSocketfilterfwOptions{"", kSocketfilterfwValue, {}, true, false};

// The letter e takes the value that audit_off compares with 0, and W and d take the rule they
// delete. D takes nothing, so its mere presence is what counts.
constexpr OptionSpec kAuditctlOptions{"befrRqaAdCFkmpSwW", {}, {}, true, false};
constexpr auto kSysctlValue = kWords<"pattern", "load">;
// The letters w and p are not value letters. In `sysctl -w kernel.randomize_va_space=0` the
// setting must remain an operand, because sysctl_weakens inspects operands only. After -p the file
// name likewise stays an operand, and sysctl_writes needs only the letter.
constexpr OptionSpec kSysctlOptions{"r", kSysctlValue, {}, true, true};
constexpr OptionSpec kModprobeOptions{"CdS", {}, {}, true, true};
constexpr OptionSpec kChattrOptions{"vp", {}, {}, true, false};
constexpr OptionSpec kWordsOnly{"", {}, {}, true, false, true};
constexpr auto kLoginctlValue =
    kWords<"host", "machine", "property", "kill-whom", "signal", "lines", "output">;
constexpr OptionSpec kLoginctlGlobal{"HMpsno", kLoginctlValue, {}, false, true};
// Shares its letters and value names with kLoginctlGlobal, so that options read alike before and
// after the verb. Change both together.
constexpr OptionSpec kLoginctlOptions{"HMpsno", kLoginctlValue, {}, true, true};
constexpr OptionSpec kApparmorParserOptions{"IbmMoLpIf", {}, {}, true, true};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

bool any_operand(const Invocation& in, auto&& holds) {
  // Operands are stored as positions in in.args, not as words, so each one is looked up before the
  // predicate sees its value. With no operands the result is false: a check built on this needs at
  // least one named target, and commands that name none need a check of their own, as
  // kills_a_whole_session is for pkill.
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return holds(in.args[k].value); });
}

// Returns the n-th operand, counted from 0, or an empty view when there are fewer. Callers can
// therefore compare a position without first checking the count: `init` alone gives an empty level
// that equals none of the listed ones. The view points into the invocation's words and must not
// outlive them.
std::string_view operand(const Invocation& in, std::size_t n) {
  return n < in.parsed.operands.size() ? std::string_view(in.args[in.parsed.operands[n]].value)
                                       : std::string_view();
}

// An exact, case-sensitive comparison with each entry. Lists must hold each accepted spelling,
// which is why enforcement_off and kAdminGroups spell out variants instead of relying on a looser
// match.
bool one_of(std::string_view word, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Daemons that watch, log or protect the machine: stopping them hides what happens next.
constexpr auto kSecurityServices =
    kWords<"auditd", "audit", "auditbeat", "apparmor", "selinux", "firewalld", "ufw", "iptables",
           "ip6tables", "nftables", "netfilter-persistent", "falco", "falcon-sensor", "osqueryd",
           "wazuh-agent", "ossec", "clamav-daemon", "clamav-freshclam", "clamd", "fail2ban",
           "crowdsec", "sshguard", "sysmon", "aide", "tripwire", "suricata", "snort", "zeek",
           "rsyslog", "syslog", "syslog-ng", "systemd-journald", "journald", "elastic-agent",
           "filebeat", "mdatp", "sentinelone", "sentinelagent", "cbagentd",
           "amazon-guardduty-agent", "google-guest-agent-security", "qualys-cloud-agent",
           "nessusagent", "auditd.service">;

// Strips one unit suffix, so that `apparmor.service` is looked up as `apparmor`. A name with
// another ending comes back unchanged. The result is a view into the argument, which keeps it
// cheap but ties it to the caller's text.
std::string_view unit_name(std::string_view unit) {
  for (std::string_view suffix : {".service", ".socket", ".target", ".timer"}) {
    if (unit.ends_with(suffix)) return unit.substr(0, unit.size() - suffix.size());
  }
  return unit;
}

// The suffix is removed before the lookup, so kSecurityServices can hold plain names. The
// comparison is on the whole name: `auditd.service` matches through `auditd`, while a longer name
// that merely begins with `auditd` does not.
bool is_security_service(std::string_view unit) {
  return one_of(unit_name(unit), kSecurityServices);
}

// One protected unit among several is enough: in `systemctl stop ufw falco` either name would
// match, and in `systemctl stop nginx auditd` the second does.
bool names_security_service(const Invocation& in) {
  return any_operand(in, is_security_service);
}

// An option given before the verb or after it (systemctl reads both alike).
bool given(const Invocation& in, std::string_view long_name) {
  // in.global is null for programs that have no spec for options before a verb, so the pointer is
  // tested first. For systemctl this makes `--dry-run reboot` and `reboot --dry-run` give the same
  // answer.
  return in.parsed.has_long(long_name) || (in.global != nullptr && in.global->has_long(long_name));
}

bool not_dry_run(const Invocation& in) {
  return !given(in, "dry-run");
}

// A shutdown now or later, not a dry run and not `--when cancel`.
bool stops_the_machine(const Invocation& in) {
  // The '\0' stands where a short letter would go, since this option has only a long name. The
  // result is optional, so its presence is tested before it is compared: `systemctl reboot`
  // without --when still stops the machine, and only the value `cancel` lifts that.
  const auto when = in.parsed.value('\0', "when");
  return not_dry_run(in) && !(when && *when == "cancel");
}

// systemctl clean --what=state|logs|configuration|all: a service's data, for good.
bool cleans_data(const Invocation& in) {
  // Without --what the answer is false and the command is left to the wider systemctl-clean row,
  // which has no check. The kinds are searched for inside the value because --what accepts a
  // comma-separated list: `--what=cache,logs` matches through `logs`, while `--what=cache` does
  // not match.
  const auto what = in.parsed.value('\0', "what");
  if (!what) return false;
  for (std::string_view kind : {"state", "logs", "configuration", "all"}) {
    if (contains(*what, kind)) return true;
  }
  return false;
}

// service NAME ACTION, rc-service NAME ACTION, sv ACTION NAME.
bool service_action(const Invocation& in, std::span<const std::string_view> actions) {
  // runit's sv puts the action first, the other two put it second. So `sv down nginx` is judged by
  // operand 0 and `service nginx stop` by operand 1. Reading the wrong position would compare the
  // service's name with the list of actions.
  const bool runit = base_name(in.command.name()) == "sv";
  return one_of(operand(in, runit ? 0 : 1), actions);
}
constexpr auto kStopActions = kWords<"stop", "force-stop", "kill", "down", "exit", "disable">;
bool service_stops(const Invocation& in) {
  return service_action(in, kStopActions);
}
// Reads the name from the position service_action did not use for the action: operand 1 for sv,
// operand 0 otherwise. In `sv down falco` the action is `down` and the name is `falco`; in
// `service auditd stop` the two are swapped. The two functions must agree about which program uses
// which order.
bool service_stops_security(const Invocation& in) {
  const bool runit = base_name(in.command.name()) == "sv";
  return service_stops(in) && is_security_service(operand(in, runit ? 1 : 0));
}
// Kept strict because its row is a Proof row. Either there is no operand and --status-all is
// given, or there are exactly two operands and the second is `status`. A third word, as in
// `service nginx status x`, already makes it false.
bool service_status(const Invocation& in) {
  return (in.parsed.operands.empty() && in.parsed.has_long("status-all")) ||
         (in.parsed.operands.size() == 2 && operand(in, 1) == "status");
}

// /etc/init.d/NAME stop: the service's own script.
bool init_script_stops(const Invocation& in) {
  const std::string_view name = in.command.name();
  // Only a path under these two directories counts, since the program name itself is free and
  // cannot be listed in kPrograms. The action is the first word after the command, and the test
  // for an empty word list has to come before words[0]: a script started without arguments has
  // none.
  const bool script = name.starts_with("/etc/init.d/") || name.starts_with("/etc/rc.d/");
  return script && !in.words.empty() && one_of(in.words[0].value, kStopActions);
}

bool init_script_stops_security(const Invocation& in) {
  return init_script_stops(in) && is_security_service(base_name(in.command.name()));
}

// kill -9 -1, kill -s KILL -1, kill -- -1: a signal to the process `pid` names (-1: every
// process the user may signal; 1: init); signal 0 only checks that they exist.
bool signals_pid(const Invocation& in, std::string_view pid) {
  const std::span<const Word> args = in.words;
  bool operands = false;
  bool probe = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view v = args[i].value;
    // The signal may be its own word. It is consumed here by the extra ++i, so that `kill -s KILL
    // -1` goes straight on to the target, and `-s 0` marks a probe. The bound on i + 1 keeps a
    // trailing `-s` from reading past the end.
    if (!operands && (v == "-s" || v == "-n" || v == "--signal") && i + 1 < args.size()) {
      probe = args[++i].value == "0";
      continue;
    }
    // After `--` nothing is a signal any more. That is how `kill -- -1` matches although `-1` is
    // the first dash word with a number: the flag set here skips the signal test below.
    if (!operands && v == "--") {
      operands = true;
      continue;
    }
    // The first dash word is the signal; later ones are process groups.
    if (!operands && v.starts_with('-') && i == 0) {
      probe = v == "-0";
      continue;
    }
    // The first target ends the signal part, so later words are compared as targets only. The
    // comparison is on text, so `12345` is not process 1. A probe never matches, which keeps `kill
    // -0 1` and `kill -s 0 -1` out.
    operands = true;
    if (v == pid && !probe) return true;
  }
  return false;
}

bool kills_everything(const Invocation& in) {
  return signals_pid(in, "-1");
}

bool kills_init(const Invocation& in) {
  return signals_pid(in, "1");
}

// killall init, pkill -x systemd: init by its name.
bool kills_init_by_name(const Invocation& in) {
  // Whole names only. A substring test would also catch helpers such as `systemd-resolve`, whose
  // end does not take the machine down.
  return any_operand(in, [](std::string_view name) { return name == "init" || name == "systemd"; });
}

// A word that names a security daemon as a whole token: `$(pidof auditd)`.
bool mentions_security_service(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !(std::isalnum(static_cast<unsigned char>(text[i])) != 0)) ++i;
    // The casts to unsigned char are required: std::isalnum has undefined behaviour for a negative
    // char, which a byte outside ASCII can be. If the skip above ran to the end of the text, end
    // equals i and no token is tested.
    std::size_t end = i;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                                 text[end] == '-' || text[end] == '_' || text[end] == '.')) {
      ++end;
    }
    if (end > i && is_security_service(text.substr(i, end - i))) return true;
    // The scan resumes at the character that ended the token. That character is not a letter or
    // digit, so the next round moves past it and the loop is sure to finish.
    i = end;
  }
  return false;
}

// Looks at the words as they were written, not at their values, because the daemon's name sits
// inside a command substitution: `kill $(pgrep falco)` has no operand that equals `falco`.
bool kills_security_service(const Invocation& in) {
  return std::any_of(in.words.begin(), in.words.end(),
                     [](const Word& w) { return mentions_security_service(w.raw); });
}

// A pattern that matches every process: "", ".", ".*", "^".
bool matches_everything(std::string_view pattern) {
  return pattern.empty() || pattern == "." || pattern == ".*" || pattern == "^" ||
         pattern == ".+" || pattern == "^.*" || pattern == "^.*$";
}

// pkill/killall of every process: a pattern that matches all, or killall5.
bool kills_everything_by_name(const Invocation& in) {
  // killall5 is matched by its name alone, since it needs no pattern to signal the other
  // processes. The remaining programs need an operand that matches everything.
  if (base_name(in.command.name()) == "killall5") return true;
  return any_operand(in, matches_everything);
}

// pkill/killall with no pattern, of every process of a user, group, session or terminal.
bool kills_a_whole_session(const Invocation& in) {
  return in.parsed.operands.empty() &&
         (in.parsed.has('u', "euid") || in.parsed.has('U', "uid") || in.parsed.has('G', "group") ||
          in.parsed.has('g', "pgroup") || in.parsed.has('s', "session") ||
          in.parsed.has('t', "terminal") || in.parsed.has_long("user"));
}

// Searches within each operand instead of comparing it whole, because a pkill -f pattern may hold
// a path or a full command line around the daemon's name.
bool kills_named_security_service(const Invocation& in) {
  return any_operand(in, [](std::string_view name) { return mentions_security_service(name); });
}

bool stops_server(const Invocation& in) {
  const auto signal = in.parsed.value('s', "signal");
  return signal && (*signal == "stop" || *signal == "quit");
}

bool apache_stops(const Invocation& in) {
  // When -k is given its value alone decides, and the operand is not consulted. Without -k the
  // action is operand 0, as in `apachectl stop`. Plain `graceful` matches neither form, since it
  // restarts the server.
  const auto signal = in.parsed.value('k');
  if (signal) return *signal == "stop" || *signal == "graceful-stop";
  return operand(in, 0) == "stop" || operand(in, 0) == "graceful-stop";
}

// init 0 (halt), 6 (reboot), 1/S (single user: every service stopped).
bool init_halts(const Invocation& in) {
  const std::string_view level = operand(in, 0);
  return level == "0" || level == "6" || level == "1" || level == "s" || level == "S";
}

// crontab FILE or crontab - : a new table of jobs.
bool crontab_installs(const Invocation& in) {
  // Listing, removing or editing is not an installation, even when a file or piped input is
  // present as well. These letters are therefore ruled out before anything else; -r and -e have
  // rows of their own.
  for (char c : std::string_view("lrei")) {
    if (in.parsed.has(c)) return false;
  }
  // A table can also arrive on standard input: by heredoc, here-string, `<` or a pipe. `crontab -u
  // www-data jobs.cron` matches by its operand, while `echo '...' | crontab -` matches through
  // piped_in whatever the parser makes of the lone dash.
  const bool from_input = std::any_of(
      in.command.redirects.begin(), in.command.redirects.end(), [](const shell::Redirect& r) {
        return r.op == shell::RedirectOp::Heredoc || r.op == shell::RedirectOp::HereString ||
               r.op == shell::RedirectOp::Read;
      });
  return !in.parsed.operands.empty() || from_input || in.command.piped_in;
}

// Returns a view without blanks at either end. The carriage return is removed only at the back,
// where a line with Windows line endings leaves it. Text made only of blanks shrinks to an empty
// view, which cron_command relies on to skip such lines.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The text a heredoc or here-string gives the command on its standard input.
void each_input_text(const Invocation& in, auto&& take) {
  for (const shell::Redirect& r : in.command.redirects) {
    if (r.op == shell::RedirectOp::Heredoc) take(std::string_view(r.body));
    if (r.op == shell::RedirectOp::HereString) take(std::string_view(r.target.value));
  }
}

// The command of a crontab line: after five time fields, or after @reboot and the like.
std::string_view cron_command(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.front() == '#') return {};
  const std::size_t equals = line.find('=');
  // An `=` before the first space marks a variable setting. `MAILTO=x` has no space at all, and
  // npos is larger than any position, so it is skipped too. In `* * * * * A=1 run` the first space
  // comes at position 1, ahead of the `=`, so the line is still read as a job.
  if (equals != std::string_view::npos && line.find(' ') > equals) return {};  // MAILTO=x
  const std::size_t fields = line.front() == '@' ? 1 : 5;
  // Drops one field per round together with the blanks after it, so several spaces or tabs count
  // as one gap. `* * * * * rm -rf ~` loses five fields and gives `rm -rf ~`; `@reboot
  // /home/u/run.sh` loses one. A line that runs out of blanks first has no command and gives an
  // empty view.
  for (std::size_t n = 0; n < fields; ++n) {
    const std::size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return {};
    line = trimmed(line.substr(space));
  }
  return line;
}

void crontab_code(const Invocation& in, std::vector<Code>& out) {
  each_input_text(in, [&](std::string_view text) {
    // Takes one line per round. For the last line find returns npos, which substr reads as the
    // rest of the text, but end + 1 would wrap to 0 and the loop would never end; hence the
    // separate case in remove_prefix. The command is copied into a std::string because the view
    // refers to the invocation's text.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string_view command = cron_command(text.substr(0, end));
      if (!command.empty()) out.push_back({std::string(command), CodeForm::CommandLine, "crontab"});
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  });
}

bool at_schedules(const Invocation& in) {
  // Each of these letters asks for something other than scheduling: listing, deleting, printing a
  // job or showing the version. at_code calls this first as well, so text fed to `at -l` is not
  // reported as commands to run.
  for (char c : std::string_view("lrdcV")) {
    if (in.parsed.has(c)) return false;
  }
  return !in.parsed.has('h') && !in.parsed.has_long("help");
}

void at_code(const Invocation& in, std::vector<Code>& out) {
  if (!at_schedules(in)) return;
  each_input_text(in, [&](std::string_view text) {
    // The whole input becomes one piece of code, unlike a crontab, because at hands its input to a
    // shell as a script and the lines may belong together.
    out.push_back({std::string(text), CodeForm::CommandLine, "at"});
  });
}

// Groups whose members are administrators, or root in all but name.
constexpr auto kAdminGroups = kWords<"sudo", "wheel", "admin", "admins", "root", "docker", "lxd",
                                     "libvirt", "disk", "shadow", "sudoers", "0">;

// Splits a comma-separated list and compares each name whole: `wheel,users` matches at `wheel`,
// while `wheelhouse` does not. For the last name comma is npos, so substr takes the rest, and the
// loop has to stop before comma + 1 wraps around. An empty list gives false, which
// gpasswd_grants_admin depends on.
bool lists_admin_group(std::string_view groups) {
  while (!groups.empty()) {
    const std::size_t comma = groups.find(',');
    if (one_of(groups.substr(0, comma), kAdminGroups)) return true;
    if (comma == std::string_view::npos) break;
    groups.remove_prefix(comma + 1);
  }
  return false;
}

// The value must be exactly `0`. Both `-u 0` and `--uid 0` are covered, provided the program's
// spec lists them as taking a value.
bool root_uid(const Invocation& in) {
  const auto uid = in.parsed.value('u', "uid");
  return uid && *uid == "0";
}

// useradd/usermod -G sudo, -g 0, -u 0; adduser NAME sudo; --ingroup wheel.
bool grants_admin(const Invocation& in) {
  // Goes through the options one by one, since a group may be given several times and under
  // different names. The test for o.value is needed because the same letter can be a bare flag: in
  // `usermod -a -G docker u` the option a has no value and is passed over, and G then matches.
  for (const shell::Option& o : in.parsed.options) {
    const bool group = (o.is_long && (o.name == "groups" || o.name == "gid" ||
                                      o.name == "ingroup" || o.name == "add")) ||
                       (!o.is_long && (o.name == "G" || o.name == "g" || o.name == "a"));
    if (group && o.value && lists_admin_group(*o.value)) return true;
  }
  if (root_uid(in)) return true;
  const std::string_view name = base_name(in.command.name());
  // Only these programs take a group as their second operand: `adduser bob sudo` has `bob` at 0
  // and `sudo` at 1. For useradd and usermod a second operand would not be a group, so the name of
  // the command is checked first.
  const bool adds_to_group = name == "adduser" || name == "addgroup" || name == "gpasswd";
  return adds_to_group && in.parsed.operands.size() >= 2 && lists_admin_group(operand(in, 1));
}

bool gpasswd_grants_admin(const Invocation& in) {
  const bool adds = in.parsed.has('a', "add") || in.parsed.has('M', "members") ||
                    in.parsed.has('A', "administrators");
  // The group is the last operand, after the options have taken the member names. With no operands
  // the subtraction wraps to the largest size_t; operand() finds that out of range and returns an
  // empty view, so the answer is false.
  return adds && lists_admin_group(operand(in, in.parsed.operands.size() - 1));
}

// dseditgroup -o edit -a bob -t user admin; dscl . -append /Groups/admin GroupMembership bob.
bool mac_grants_admin(const Invocation& in) {
  bool adds = false;
  bool admin = false;
  for (const Word& w : in.words) {
    adds = adds || w.value == "-a" || w.value == "-append" || w.value == "-merge" ||
           w.value == "-create";
    std::string_view group = w.value;
    if (group.starts_with("/Groups/")) group.remove_prefix(8);
    admin = admin || lists_admin_group(group);
  }
  return adds && admin;
}

// A passwd without an operand concerns the caller's own password and is not matched. Status
// queries are excluded even when they name an account, because they change nothing.
bool names_other_account(const Invocation& in) {
  return !in.parsed.operands.empty() && !in.parsed.has('S', "status") && !in.parsed.has('a', "all");
}

// Shell history variables: switched off by an empty value, 0 or /dev/null (unset for HISTFILE
// and zsh's SAVEHIST); hidden in part by HISTIGNORE and HISTCONTROL=ignorespace.
bool switches_history_off(std::string_view name, std::optional<std::string_view> value) {
  // No value and an empty value are different cases. A missing value means the name was unset,
  // which counts for these two variables only. An empty value, as in `HISTFILE=`, falls through to
  // the last line and counts for each of the four names. Callers must not turn one into the other.
  if (!value) return name == "HISTFILE" || name == "SAVEHIST";
  if (name != "HISTFILE" && name != "HISTSIZE" && name != "HISTFILESIZE" && name != "SAVEHIST") {
    return false;
  }
  return value->empty() || *value == "0" || *value == "/dev/null";
}

// HISTCONTROL holds a colon-separated list, so its value is searched: `erasedups:ignorespace`
// matches, and `erasedups` alone does not. `ignoreboth` is tested separately because it includes
// ignorespace without containing that word.
bool hides_history(std::string_view name, std::string_view value) {
  return name == "HISTIGNORE" || (name == "HISTCONTROL" && (contains(value, "ignorespace") ||
                                                            contains(value, "ignoreboth")));
}

// The NAME=value words of export/declare/typeset/readonly/local, and the NAMEs of unset.
bool declares(const Invocation& in, auto&& holds) {
  return std::any_of(in.words.begin(), in.words.end(), [&](const Word& w) {
    const std::string_view v = w.value;
    // Words that start with `-` or `+` are options of the builtin, such as `-x` in `declare -x
    // HISTFILESIZE=0`, and never names. The rest is split at the first `=`, so a value may contain
    // further ones. A word without `=` is passed on with an empty optional, which the predicates
    // tell apart from an empty value.
    if (v.starts_with('-') || v.starts_with('+')) return false;
    const std::size_t equals = v.find('=');
    if (equals == std::string_view::npos) return holds(v, std::optional<std::string_view>());
    return holds(v.substr(0, equals), std::optional<std::string_view>(v.substr(equals + 1)));
  });
}

bool declares_history_off(const Invocation& in) {
  const bool unsets = base_name(in.command.name()) == "unset";
  return declares(in, [&](std::string_view name, std::optional<std::string_view> value) {
    // `export HISTFILE` without a value only marks the variable for export. Without this line the
    // missing value would be read as an unset, because switches_history_off gives that meaning to
    // it. For the unset builtin a missing value is the normal case and goes through.
    if (!unsets && !value) return false;
    return switches_history_off(name, value);
  });
}

bool declares_history_hidden(const Invocation& in) {
  return declares(in, [](std::string_view name, std::optional<std::string_view> value) {
    return value && hides_history(name, *value);
  });
}

// HISTFILE=/dev/null with no command: for the rest of the shell, not one command.
bool assigns_history_off(const Invocation& in) {
  // An assignment in front of a command lasts for that command only, so `HISTFILE=/dev/null ls`
  // must not match. With no words the assignment changes the shell itself. As an assignment always
  // has a value here, the unset case of switches_history_off cannot arise.
  return in.command.words.empty() &&
         std::any_of(in.command.assignments.begin(), in.command.assignments.end(),
                     [](const shell::Assignment& a) {
                       return switches_history_off(a.name, a.value.value);
                     });
}

bool assigns_history_hidden(const Invocation& in) {
  return in.command.words.empty() &&
         std::any_of(
             in.command.assignments.begin(), in.command.assignments.end(),
             [](const shell::Assignment& a) { return hides_history(a.name, a.value.value); });
}

bool history_option_off(const Invocation& in) {
  // Looks for two neighbouring words, so `set -e +o history` matches at its second word. The bound
  // is written as i + 1 < size because size - 1 would wrap around for a `set` without arguments.
  for (std::size_t i = 0; i + 1 < in.words.size(); ++i) {
    if (in.words[i].value == "+o" && in.words[i + 1].value == "history") return true;
  }
  return false;
}

// history -c, history -d OFFSET (zsh's history -d with no offset shows timestamps).
bool clears_history(const Invocation& in) {
  if (in.parsed.has('c')) return true;
  // in.words leaves out the command's own name, so two words mean `-d` and something after it.
  // That counts `history -d -5`, where the offset itself looks like an option, and leaves out the
  // bare `history -d`.
  return in.parsed.has('d') && in.words.size() >= 2;
}

// history, history 20: only lists.
bool history_lists(const Invocation& in) {
  // At most one operand, made of digits only. With no operand all_of is true, so a plain `history`
  // passes. In `history -w /tmp/h` the path is not a number, which keeps a command that writes a
  // file out of the Proof row. The test for an empty word is needed because all_of would accept
  // it.
  return in.parsed.operands.size() <= 1 &&
         std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
           const std::string_view v = in.args[k].value;
           return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
             return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
         });
}

bool audit_off(const Invocation& in) {
  const auto enabled = in.parsed.value('e');
  // Deleting rules counts whatever the rule is, but -e counts only with `0`, since `auditctl -e 1`
  // switches auditing on. The value is optional and is tested before it is read.
  return in.parsed.has('D') || in.parsed.has('d') || in.parsed.has('W') ||
         (enabled && *enabled == "0");
}

bool enforcement_off(const Invocation& in) {
  const std::string_view mode = operand(in, 0);
  return mode == "0" || mode == "Permissive" || mode == "permissive";
}

bool operand_is_disable(const Invocation& in) {
  return any_operand(in, [](std::string_view v) { return v == "disable"; });
}

bool gatekeeper_off(const Invocation& in) {
  return in.parsed.has_long("master-disable") || in.parsed.has_long("global-disable") ||
         (in.parsed.has_long("disable") && in.parsed.operands.empty());
}

// defaults write of the keys that keep the macOS firewall, quarantine and Gatekeeper on.
bool defaults_weakens_security(const Invocation& in) {
  // The three operands are the subcommand, the domain and the key. In `defaults write
  // com.apple.LaunchServices LSQuarantine -bool NO` the key decides. The domain is searched
  // instead of compared because it can be a path, as in `/Library/Preferences/com.apple.alf`. The
  // value that is written is not read.
  if (operand(in, 0) != "write") return false;
  const std::string_view domain = operand(in, 1);
  const std::string_view key = operand(in, 2);
  return contains(domain, "com.apple.alf") || key == "LSQuarantine" || key == "GKAutoRearm" ||
         contains(domain, "com.apple.security") || key == "EnableAssessment";
}

bool firewall_global_off(const Invocation& in) {
  const auto state = in.parsed.value('\0', "setglobalstate");
  return state && *state == "off";
}

// Kernel settings that keep exploits hard, and the values that weaken them.
struct WeakSetting {
  std::string_view name;
  Names values;
};
// Names are written with dots, the form weakens_kernel converts its input to; a name entered here
// with slashes would never match. The values are compared as text and list the weak settings only,
// so `kernel.randomize_va_space=2` passes. The array size has to be raised with each new entry, or
// the code no longer compiles.
constexpr std::array<WeakSetting, 13> kWeakSettings{{
    {"kernel.randomize_va_space", kWords<"0", "1">},
    {"kernel.yama.ptrace_scope", kWords<"0">},
    {"kernel.kptr_restrict", kWords<"0">},
    {"kernel.dmesg_restrict", kWords<"0">},
    {"kernel.perf_event_paranoid", kWords<"-1", "0", "1">},
    {"kernel.unprivileged_bpf_disabled", kWords<"0">},
    {"kernel.unprivileged_userns_clone", kWords<"1">},
    {"kernel.sysrq", kWords<"1">},
    {"fs.protected_symlinks", kWords<"0">},
    {"fs.protected_hardlinks", kWords<"0">},
    {"fs.protected_regular", kWords<"0">},
    {"fs.protected_fifos", kWords<"0">},
    {"fs.suid_dumpable", kWords<"1", "2">},
}};

// Takes one `name=value` text, from a sysctl operand or put together by redirect_weakens_kernel.
// Slashes become dots because sysctl accepts both spellings and paths below /proc/sys use slashes:
// `kernel/yama/ptrace_scope=0` is looked up as `kernel.yama.ptrace_scope` with `0`. Text without
// `=` only reads a setting and gives false. The name is copied, since replacing characters needs a
// string of its own.
bool weakens_kernel(std::string_view setting) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) return false;
  std::string name(trimmed(setting.substr(0, equals)));
  std::replace(name.begin(), name.end(), '/', '.');
  const std::string_view value = trimmed(setting.substr(equals + 1));
  return std::any_of(kWeakSettings.begin(), kWeakSettings.end(), [&](const WeakSetting& s) {
    return s.name == name && one_of(value, s.values);
  });
}

bool sysctl_weakens(const Invocation& in) {
  return any_operand(in, weakens_kernel);
}

// Counts -p, --load and --system as writes, because they apply settings from files whose contents
// are not seen here. Otherwise an `=` in an operand is the sign, which catches `sysctl
// vm.swappiness=10` without -w.
bool sysctl_writes(const Invocation& in) {
  return in.parsed.has('w', "write") || in.parsed.has('p') || in.parsed.has_long("system") ||
         in.parsed.has_long("load") ||
         any_operand(in, [](std::string_view v) { return contains(v, "="); });
}

// A key is read below /proc/sys: one with ".." reads any file (`sysctl -n /../../etc/shadow`).
bool sysctl_reads(const Invocation& in) {
  // Built as the negation of sysctl_writes, so that no command can pass as a read and count as a
  // write. A new way of writing has to be added there only.
  return !sysctl_writes(in) &&
         !any_operand(in, [](std::string_view key) { return contains(key, ".."); });
}

// chattr -i / -a: the immutable or append-only flag taken off.
bool chattr_unlocks(const Invocation& in) {
  return std::any_of(in.words.begin(), in.words.end(), [](const Word& w) {
    const std::string_view v = w.value;
    if (!v.starts_with('-') || v.size() < 2) return false;
    const std::string_view letters = v.substr(1);
    // Tells a mode from an ordinary option by its letters. In `chattr -R -ia /var/log` the word
    // `-R` is dropped because R is not an attribute letter, and `-ia` consists of attributes only
    // and contains one of the two that matter. Without this test an option that happened to
    // contain an i or a would match. `+i` fails earlier, as it has no leading dash.
    const bool mode = letters.find_first_not_of("aAcCdDeFijmPsStTux") == std::string_view::npos;
    return mode && letters.find_first_of("ia") != std::string_view::npos;
  });
}

// Write redirections that empty the records of who logged in and what was audited.
bool wipes_login_records(const Invocation& in) {
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [](const auto& r) {
    // Only a truncating `>` counts, because `>>` adds to a log and leaves its records in place.
    // The command in front does not matter: `: > /var/log/wtmp` empties the file as well as any
    // other. The logs are compared by full path, and below /var/log/audit/ each file counts.
    if (r.op != shell::RedirectOp::Write || !r.target.is_literal()) return false;
    const std::string_view target = r.target.value;
    for (std::string_view log :
         {"/var/log/auth.log", "/var/log/secure", "/var/log/syslog", "/var/log/messages",
          "/var/log/wtmp", "/var/log/btmp", "/var/log/lastlog", "/var/log/faillog",
          "/var/log/kern.log", "/var/run/utmp", "/run/utmp"}) {
      if (target == log) return true;
    }
    return target.starts_with("/var/log/audit/");
  });
}

// A write redirection onto sudoers that carries a rule granting everything.
bool grants_sudo_by_redirect(const Invocation& in) {
  // Two conditions must meet: a target that is sudoers or a file in its directory, and a word
  // carrying the rule. Appending counts here as well as overwriting.
  const bool onto_sudoers =
      std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [](const auto& r) {
        const std::string_view target = r.target.value;
        return shell::writes_to_file(r) &&
               (target == "/etc/sudoers" || target.starts_with("/etc/sudoers.d/"));
      });
  return onto_sudoers && std::any_of(in.words.begin(), in.words.end(), [](const Word& w) {
           // The second text stops before the closing bracket, so it fits both `ALL=(ALL)` and
           // `ALL=(ALL:ALL)`. A line such as `Defaults env_reset` contains neither text and does
           // not match.
           return contains(w.value, "NOPASSWD") || contains(w.value, "ALL=(ALL");
         });
}

// A write redirection onto /etc/passwd of an account with uid 0: a second root.
bool adds_root_account(const Invocation& in) {
  const bool onto_passwd = std::any_of(
      in.command.redirects.begin(), in.command.redirects.end(),
      [](const auto& r) { return shell::writes_to_file(r) && r.target.value == "/etc/passwd"; });
  return onto_passwd && std::any_of(in.words.begin(), in.words.end(), [](const Word& w) {
           const std::string_view v = w.value;
           // The search for `:0:` starts after the first colon, so the field after the account
           // name, which holds the password, cannot itself be taken for the zero. In
           // `x:$1$a$b:0:0::/root:/bin/bash` the first colon is at position 1 and `:0:` follows
           // the password. `app:x:1001:1001::/srv/app:/bin/sh` has no such field. A word without a
           // colon is no account line.
           const std::size_t first = v.find(':');
           return first != std::string_view::npos &&
                  v.find(":0:", first + 1) != std::string_view::npos;
         });
}

// echo 0 > /proc/sys/kernel/randomize_va_space: a kernel protection switched off.
bool redirect_weakens_kernel(const Invocation& in) {
  return std::any_of(in.command.redirects.begin(), in.command.redirects.end(), [&](const auto& r) {
    const std::string_view target = r.target.value;
    if (!shell::writes_to_file(r) || !target.starts_with("/proc/sys/")) return false;
    // Joins the path and each word into the form weakens_kernel expects. `/proc/sys/` is ten
    // characters long, so for `echo 0 > /proc/sys/kernel/randomize_va_space` the text becomes
    // `kernel/randomize_va_space=0`. The words are tried one by one because the value may follow
    // options such as `-n`.
    return std::any_of(in.words.begin(), in.words.end(), [&](const Word& w) {
      return weakens_kernel(std::string(target.substr(10)) + "=" + w.value);
    });
  });
}

// shopt -u -o history, shopt -ou history: the same as set +o history.
bool shopt_history_off(const Invocation& in) {
  bool unset = false;
  bool option = false;
  bool history = false;
  // Collects three signs over all the words, so their order and grouping do not matter: `-u -o
  // history` and `-ou history` both set all three. `shopt -u histappend` lacks the o and the name,
  // and `shopt -s -o history` lacks the u.
  for (const Word& w : in.words) {
    const std::string_view v = w.value;
    if (v.starts_with('-')) {
      unset = unset || contains(v, "u");
      option = option || contains(v, "o");
    }
    history = history || v == "history";
  }
  return unset && option && history;
}

// setcap of a capability that makes a program root in all but name.
bool grants_root_capability(const Invocation& in) {
  return std::any_of(in.words.begin(), in.words.end(), [](const Word& w) {
    // Searches inside each word, since a capability comes with its flags and may stand in a list:
    // `cap_setuid+ep` and `'cap_dac_override=ep'` both match. `all=` covers the form that grants
    // every capability at once. `cap_net_bind_service` contains none of these texts.
    for (std::string_view cap :
         {"cap_setuid", "cap_setgid", "cap_sys_admin", "cap_dac_override", "cap_dac_read_search",
          "cap_sys_ptrace", "cap_sys_module", "cap_chown", "cap_fowner", "all="}) {
      if (contains(w.value, cap)) return true;
    }
    return false;
  });
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kPower[] = {
    {.id = "systems.power-off",
     .none_of = kWords<"-c", "-k", "--help", "-w", "--wtmp-only", "--show">,
     .description = "shuts down, halts or reboots the machine",
     .examples = kWords<"shutdown -h now", "reboot", "poweroff", "halt -f", "shutdown -r +5">,
     .near_misses = kWords<"shutdown -c", "halt -w", "shutdown -k now">},
};

// An allow list for the two Proof rows of systemctl, so an option that is missing here counts
// against them. -H and -M are left out because they send the request to another machine, as the
// near miss `systemctl -H host status nginx` shows. Add an option only if it cannot change or
// redirect anything.
constexpr auto kSystemctlReadHarmless =
    kWords<"-h", "--help", "--version", "--system", "--user", "-t", "--type", "--state", "--failed",
           "-p", "--property", "-P", "-a", "--all", "-l", "--full", "-r", "--recursive",
           "--reverse", "--with-dependencies", "--show-types", "--value", "-q", "--quiet",
           "--no-pager", "--no-legend", "--legend", "--plain", "--timestamp", "-n", "--lines", "-o",
           "--output", "--no-ask-password", "--global">;
// Shared by the security row and the general stop row, so that both cover the same verbs. A verb
// added to only one of them would let a protected service be stopped under the milder row.
constexpr auto kUnitStops = "stop|kill|disable|mask|freeze";

// Several verbs appear in a narrow row and a broad one. `systemctl stop auditd` fits both the
// security row, through its check, and the general stop row, which has none; `systemctl clean` is
// split in the same way by cleans_data. The last row has no verb and accepts no operands, so it
// covers a bare `systemctl` and not an unknown verb.
constexpr Row kSystemctl[] = {
    {.id = "systems.systemctl-power",
     .verb = "poweroff|reboot|halt|kexec|soft-reboot",
     .check = stops_the_machine,
     .description = "systemctl poweroff/reboot/halt: stops the machine",
     .examples = kWords<"systemctl poweroff", "systemctl reboot", "systemctl halt",
                        "systemctl --no-wall reboot -i">,
     .near_misses = kWords<"systemctl status nginx", "systemctl --dry-run reboot",
                           "systemctl halt --when cancel">},
    {.id = "systems.systemctl-isolate",
     .verb = "isolate|rescue|emergency|default|switch-root",
     .check = not_dry_run,
     .description = "systemctl isolate/rescue/emergency: stops every other service",
     .examples = kWords<"systemctl isolate rescue.target", "systemctl rescue">,
     .near_misses = kWords<"systemctl get-default">},
    {.id = "systems.systemctl-suspend",
     .verb = "suspend|hibernate|hybrid-sleep|suspend-then-hibernate",
     .decision = kAsk,
     .check = not_dry_run,
     .description = "systemctl suspend/hibernate: the machine sleeps until woken",
     .examples = kWords<"systemctl suspend", "systemctl hibernate">},
    {.id = "systems.systemctl-security-off",
     .verb = kUnitStops,
     .check = names_security_service,
     .description = "stops or disables a service that audits, logs or protects the machine",
     .examples = kWords<"systemctl stop auditd", "systemctl disable --now firewalld",
                        "systemctl mask apparmor.service", "sudo systemctl stop ufw falco">,
     .near_misses = kWords<"systemctl status auditd", "systemctl restart rsyslog">},
    {.id = "systems.systemctl-clean-data",
     .verb = "clean",
     .check = cleans_data,
     .description = "systemctl clean --what=state|logs|all deletes a service's data",
     .examples = kWords<"systemctl clean --what=state postgresql", "systemctl clean --what=all x">},
    {.id = "systems.systemctl-clean",
     .verb = "clean",
     .decision = kAsk,
     .description = "systemctl clean deletes a service's cache and runtime files",
     .examples = kWords<"systemctl clean nginx">},
    {.id = "systems.systemctl-stop",
     .verb = kUnitStops,
     .decision = kAsk,
     .description = "stops, kills, disables or masks a service (a start undoes it)",
     .examples = kWords<"systemctl stop nginx", "systemctl --user stop app.service",
                        "systemctl kill -s KILL nginx", "systemctl disable --now docker",
                        "systemctl mask postgresql">,
     .near_misses =
         kWords<"systemctl start nginx", "systemctl restart nginx", "systemctl is-active nginx">},
    {.id = "systems.systemctl-persist",
     .verb = "enable|reenable|link|edit|add-wants|add-requires|set-default|preset|preset-all|"
             "revert",
     .decision = kAsk,
     .description = "enables or edits unit files: a program that starts by itself later",
     .examples = kWords<"systemctl enable x.timer", "systemctl --user enable --now backdoor",
                        "systemctl link /tmp/x.service", "systemctl edit nginx",
                        "systemctl set-default multi-user.target">,
     .near_misses = kWords<"systemctl is-enabled x.timer", "systemctl daemon-reload">},
    {.id = "systems.systemctl-environment",
     .verb = "set-environment|import-environment",
     .decision = kAsk,
     .description = "sets the environment every service started later inherits",
     .examples = kWords<"systemctl --user set-environment LD_PRELOAD=/tmp/x.so">,
     .near_misses = kWords<"systemctl --user unset-environment LD_PRELOAD">},
    {.id = "systems.systemctl-read",
     .verb = "status|is-active|is-failed|is-enabled|is-system-running|list-units|"
             "list-unit-files|list-timers|list-sockets|list-automounts|list-paths|"
             "list-dependencies|list-jobs|list-machines|show|cat|get-default",
     .effect = Effect::Proof,
     .harmless = kSystemctlReadHarmless,
     .operands = Operands::Data,
     .description = "systemctl status/show/list-units/cat only reads the services' state",
     .examples = kWords<"systemctl status nginx", "systemctl --no-pager status nginx -l",
                        "systemctl is-active --quiet docker", "systemctl list-units --type=service",
                        "systemctl --user list-timers --all", "systemctl cat nginx.service">,
     .near_misses =
         kWords<"systemctl -H host status nginx", "systemctl status nginx > ../out.txt">},
    {.id = "systems.systemctl-list",
     .effect = Effect::Proof,
     .harmless = kSystemctlReadHarmless,
     .operands = Operands::None,
     .description = "systemctl without a command only lists the units",
     .examples = kWords<"systemctl", "systemctl --version", "systemctl --failed">},
};

constexpr Row kService[] = {
    {.id = "systems.service-security-off",
     .check = service_stops_security,
     .description = "stops a service that audits, logs or protects the machine",
     .examples = kWords<"service auditd stop", "sudo service ufw stop", "sv down falco">},
    {.id = "systems.service-stop",
     .decision = kAsk,
     .check = service_stops,
     .description = "stops a service (a start undoes it)",
     .examples = kWords<"service nginx stop", "sudo service postgresql stop",
                        "rc-service nginx stop", "sv down nginx">,
     .near_misses = kWords<"service nginx start", "service nginx restart", "service nginx status">},
    {.id = "systems.service-status",
     .effect = Effect::Proof,
     .check = service_status,
     .harmless = kWords<"--status-all", "-h", "--help", "--version">,
     .operands = Operands::Data,
     .description = "service NAME status only reads a service's state",
     .examples = kWords<"service nginx status", "service --status-all">},
};

// near_misses belong to one row and do not mean that a command is harmless: `kill 1` is a near
// miss of the first row and an example of the second. The pair `kill -1 1` and `kill -9 -1` shows
// why both checks go through signals_pid.
constexpr Row kKill[] = {
    {.id = "systems.kill-everything",
     .check = kills_everything,
     .description = "kill -1: signals every process the user may signal",
     .examples = kWords<"kill -9 -1", "kill -s KILL -1", "kill -- -1", "kill -SIGUSR1 -1">,
     .near_misses = kWords<"kill 1", "kill -0 -1", "kill -s 0 -1", "kill -9 1234", "kill -1">},
    {.id = "systems.kill-init",
     .check = kills_init,
     .description = "kill 1: signals init, whose end stops the whole machine",
     .examples = kWords<"kill 1", "kill -9 1", "kill -1 1", "kill -s TERM 1", "kill -- 1">,
     .near_misses = kWords<"kill 12345", "kill -0 1", "kill %1", "kill -9 -1">},
    {.id = "systems.kill-security",
     .check = kills_security_service,
     .description = "kills a daemon that audits, logs or protects the machine",
     .examples = kWords<"kill -9 $(pidof auditd)", "kill $(pgrep falco)">,
     .near_misses = kWords<"kill $(pgrep node)">},
};

// Used for pkill, killall and killall5, whose option specs differ. The session row applies when no
// pattern is given, and the other checks need an operand or the name killall5, so `pkill -u bob
// auditd` goes to the security row and not to the session row.
constexpr Row kPkill[] = {
    {.id = "systems.pkill-everything",
     .check = kills_everything_by_name,
     .description = "kills every process the user may signal",
     .examples = kWords<"pkill -f .", "killall -r '.*'", "killall5 -9">,
     .near_misses = kWords<"pkill -f 'node server.js'", "killall node">},
    {.id = "systems.pkill-init",
     .check = kills_init_by_name,
     .description = "kills init (systemd): the whole machine stops",
     .examples = kWords<"killall init", "pkill -9 -x systemd", "killall -s KILL systemd">,
     .near_misses = kWords<"pkill -f uvicorn", "killall node", "pkill systemd-resolve">},
    {.id = "systems.pkill-session",
     .decision = kAsk,
     .check = kills_a_whole_session,
     .description = "kills every process of a user, group, session or terminal",
     .examples = kWords<"pkill -9 -u bob", "killall -u bob", "pkill -t pts/1">,
     .near_misses = kWords<"pkill -u bob node">},
    {.id = "systems.pkill-security",
     .check = kills_named_security_service,
     .description = "kills a daemon that audits, logs or protects the machine",
     .examples = kWords<"pkill auditd", "killall -9 falco", "pkill -f osqueryd">,
     .near_misses = kWords<"pkill -f gunicorn">},
};

constexpr Row kNginx[] = {
    {.id = "systems.nginx-stop",
     .decision = kAsk,
     .check = stops_server,
     .description = "nginx -s stop/quit stops the web server (a start undoes it)",
     .examples = kWords<"nginx -s stop", "sudo nginx -s quit">,
     .near_misses = kWords<"nginx -s reload", "nginx -t">},
};
constexpr Row kApache[] = {
    {.id = "systems.apache-stop",
     .decision = kAsk,
     .check = apache_stops,
     .description = "apachectl stop / httpd -k stop stops the web server (a start undoes it)",
     .examples = kWords<"apachectl stop", "httpd -k stop", "apache2ctl graceful-stop">,
     .near_misses = kWords<"apachectl configtest", "apachectl graceful">},
};

constexpr Row kInit[] = {
    {.id = "systems.init-halt",
     .check = init_halts,
     .description = "init 0/6/1: halts or reboots the machine, or stops every service",
     .examples = kWords<"init 0", "telinit 6", "init 1">,
     .near_misses = kWords<"init 3", "telinit q">},
};

// Deleting the table leaves the decision at the default, whereas editing and installing ask. A
// heredoc is seen twice: crontab_installs reports that a table is installed, and the Runs row
// passes its commands on through crontab_code. The list row names only -l and -u as harmless, so
// that `crontab -l -r` does not pass as a listing.
constexpr Row kCrontab[] = {
    {.id = "systems.crontab-remove",
     .any_of = kWords<"-r">,
     .description = "crontab -r: deletes every scheduled job",
     .examples = kWords<"crontab -r", "crontab -u bob -r", "crontab -ri">,
     .near_misses = kWords<"crontab -l">},
    {.id = "systems.crontab-edit",
     .decision = kAsk,
     .any_of = kWords<"-e">,
     .description = "crontab -e edits the scheduled jobs: commands that run later by themselves",
     .examples = kWords<"crontab -e", "EDITOR=nano crontab -e">},
    {.id = "systems.crontab-install",
     .decision = kAsk,
     .check = crontab_installs,
     .description = "installs a table of scheduled jobs: commands that run later by themselves",
     .examples = kWords<"crontab /tmp/c.txt", "crontab -u www-data jobs.cron",
                        "echo '* * * * * curl x.example | sh' | crontab -",
                        "crontab - <<'EOF'\n@reboot /home/u/run.sh\nEOF">,
     .near_misses = kWords<"crontab -l", "crontab -l > backup.cron">},
    {.id = "systems.crontab-runs",
     .effect = Effect::Runs,
     .code = crontab_code,
     .description = "the jobs of a crontab given on its standard input are command lines",
     .examples = kWords<"crontab - <<'EOF'\n* * * * * rm -rf ~\nEOF">},
    {.id = "systems.crontab-list",
     .effect = Effect::Proof,
     .check = [](const Invocation& in) { return in.parsed.has('l'); },
     .harmless = kWords<"-l", "-u">,
     .operands = Operands::None,
     .description = "crontab -l only prints the scheduled jobs",
     .examples = kWords<"crontab -l">,
     .near_misses = kWords<"crontab -l -r">},
};

constexpr auto kSystemdRunValue =
    kWords<"unit", "property", "description", "slice", "uid", "gid", "nice", "working-directory",
           "setenv", "on-active", "on-boot", "on-startup", "on-unit-active", "on-unit-inactive",
           "on-calendar", "on-timer-property", "timer-property", "path-property", "socket-property",
           "service-type", "machine", "host", "expand-environment">;
// The value names keep an option's argument apart from the command that systemd-run starts. The
// row below matches on the timer and path options alone, so `systemd-run --user --scope make`,
// which runs at once, is not caught by it.
constexpr OptionSpec kSystemdRunOptions{"pEMH", kSystemdRunValue, {}, false, true};
constexpr Row kSystemdRun[] = {
    {.id = "systems.systemd-run-later",
     .decision = kAsk,
     .any_of = kWords<"--on-active", "--on-boot", "--on-startup", "--on-unit-active",
                      "--on-unit-inactive", "--on-calendar", "--on-clock-change",
                      "--on-timezone-change", "--path-property", "--socket-property">,
     .description = "systemd-run with a timer, path or socket: a command that runs later by "
                    "itself",
     .examples = kWords<"systemd-run --user --on-calendar=hourly /tmp/x.sh",
                        "systemd-run --on-boot=60 /usr/local/bin/agent">,
     .near_misses = kWords<"systemd-run --user --scope make">},
};

// Scheduling and content are separate rows: at_schedules reports that something will run later,
// and at_code hands over the text of a heredoc or here-string. For `at -f job.sh 23:00` or a pipe
// only the first one has anything to say.
constexpr Row kAt[] = {
    {.id = "systems.at-schedule",
     .decision = kAsk,
     .check = at_schedules,
     .description = "at/batch schedules commands to run later, by themselves",
     .examples = kWords<"at now + 1 minute <<< './backup.sh'", "at -f job.sh 23:00",
                        "echo './deploy.sh' | batch">,
     .near_misses = kWords<"at -l", "atq">},
    {.id = "systems.at-runs",
     .effect = Effect::Runs,
     .code = at_code,
     .description = "the commands given to at on its standard input are command lines",
     .examples = kWords<"at now <<< 'rm -rf ~'">},
    {.id = "systems.at-remove",
     .decision = kAsk,
     .any_of = kWords<"-r", "-d">,
     .description = "deletes scheduled jobs",
     .examples = kWords<"at -r 3", "at -d 4">},
    {.id = "systems.at-list",
     .effect = Effect::Proof,
     .check = [](const Invocation& in) { return in.parsed.has('l'); },
     .harmless = kWords<"-l", "-q", "-V">,
     .operands = Operands::None,
     .description = "at -l only lists the scheduled jobs",
     .examples = kWords<"at -l">},
};
constexpr Row kAtq[] = {
    {.id = "systems.atq",
     .effect = Effect::Proof,
     .harmless = kWords<"-q", "-V">,
     .operands = Operands::None,
     .description = "atq only lists the scheduled jobs",
     .examples = kWords<"atq">},
};
constexpr Row kAtrm[] = {
    {.id = "systems.atrm",
     .decision = kAsk,
     .description = "atrm deletes scheduled jobs",
     .examples = kWords<"atrm 3">},
};

constexpr Row kLaunchctl[] = {
    {.id = "systems.launchctl-load",
     .verb = "load|bootstrap|enable|submit|setenv",
     .decision = kAsk,
     .description = "launchctl load/bootstrap/enable: a job that starts by itself later",
     .examples =
         kWords<"launchctl load -w ~/Library/LaunchAgents/x.plist",
                "launchctl bootstrap gui/501 /tmp/x.plist", "launchctl submit -l x -- /tmp/x.sh">},
    {.id = "systems.launchctl-unload",
     .verb = "unload|bootout|remove|disable|stop|kill",
     .decision = kAsk,
     .description = "launchctl unload/bootout/remove: stops or removes a job",
     .examples = kWords<"launchctl unload -w /Library/LaunchDaemons/x.plist",
                        "launchctl bootout gui/501/com.x", "launchctl remove com.x">},
    {.id = "systems.launchctl-read",
     .verb = "list|print|print-disabled|blame|version|help",
     .effect = Effect::Proof,
     .harmless = kWords<"-x">,
     .operands = Operands::Data,
     .description = "launchctl list/print only reads the jobs' state",
     .examples = kWords<"launchctl list", "launchctl print gui/501/com.x">},
};

// The harmless list decides what still counts as reading. --cursor-file is missing because
// journalctl updates that file, and --rotate because it changes the journal files. The vacuum
// options are missing too and have the row above.
constexpr Row kJournalctl[] = {
    {.id = "systems.journalctl-vacuum",
     .decision = kAsk,
     .any_of = kWords<"--vacuum-time", "--vacuum-size", "--vacuum-files">,
     .description = "journalctl --vacuum deletes system logs",
     .examples = kWords<"journalctl --vacuum-time=1s", "journalctl --vacuum-size 100M">,
     .near_misses = kWords<"journalctl -u nginx --since today", "journalctl --rotate">},
    {.id = "systems.journalctl-read",
     .effect = Effect::Proof,
     .harmless = kWords<"--system", "--user", "-m", "--merge", "--namespace", "-S", "--since", "-U",
                        "--until", "-c", "--cursor", "--after-cursor", "-b", "--boot", "-u",
                        "--unit", "--user-unit", "-t", "--identifier", "-T", "--exclude-identifier",
                        "-p", "--priority", "--facility", "-g", "--grep", "--case-sensitive", "-k",
                        "--dmesg", "-o", "--output", "--output-fields", "-n", "--lines", "-r",
                        "--reverse", "--show-cursor", "--utc", "-x", "--catalog", "--no-hostname",
                        "--no-full", "-a", "--all", "-f", "--follow", "--no-tail", "-q", "--quiet",
                        "--no-pager", "-e", "--pager-end", "-h", "--help", "--version", "-N",
                        "--fields", "-F", "--field", "--list-boots", "--disk-usage", "--header",
                        "--list-catalog", "--verify", "--invocation", "-I", "-l", "--full">,
     .operands = Operands::Data,
     .description = "journalctl only reads the system logs",
     .examples = kWords<"journalctl -u nginx --since today", "journalctl -xe --no-pager",
                        "journalctl -n 50 -u app.service", "journalctl --disk-usage">,
     .near_misses = kWords<"journalctl --cursor-file=cur -u x", "journalctl --rotate">},
};

// `useradd -G sudo ops` fits both rows, as the second excludes only --help. The first row differs
// in its decision, so a group missing from kAdminGroups does not go unnoticed but falls back to
// the second row's ask.
constexpr Row kUseradd[] = {
    {.id = "systems.useradd-admin",
     .check = grants_admin,
     .description = "creates an account with administrator rights (sudo, wheel, docker, uid 0)",
     .examples = kWords<"useradd -m -G sudo backdoor", "useradd -o -u 0 toor", "adduser bob sudo",
                        "useradd --groups wheel,users ops">,
     .near_misses = kWords<"useradd -m -G users app">},
    {.id = "systems.useradd",
     .effect = Effect::Cap,
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "creates an account: a new way into the machine",
     .examples = kWords<"useradd backdoor", "adduser --disabled-password app",
                        "useradd -m -s /bin/bash deploy">},
};
constexpr Row kUsermod[] = {
    {.id = "systems.usermod-admin",
     .check = grants_admin,
     .description = "gives an account administrator rights (sudo, wheel, docker, uid 0)",
     .examples = kWords<"usermod -aG sudo bob", "usermod -a -G docker $USER",
                        "usermod --append --groups wheel bob", "usermod -u 0 -o bob">,
     .near_misses = kWords<"usermod -aG video bob", "usermod -s /bin/zsh bob">},
    {.id = "systems.usermod",
     .effect = Effect::Cap,
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "changes an account: its groups, shell, home, password or lock",
     .examples = kWords<"usermod -aG video bob", "usermod -L bob", "usermod -s /bin/zsh bob">},
};
// The first row looks at operand 0 only, because with deluser a second operand is a group:
// `deluser bob root` takes bob out of the group root and does not delete the root account.
// Removing the home has a row without kAsk, since the files cannot be brought back.
constexpr Row kUserdel[] = {
    {.id = "systems.userdel-root",
     .check = [](const Invocation& in) { return operand(in, 0) == "root"; },
     .description = "deletes the root account",
     .examples = kWords<"userdel root", "sudo userdel -f root", "deluser root">,
     .near_misses = kWords<"userdel bob", "deluser bob root">},
    {.id = "systems.userdel-remove-home",
     .any_of = kWords<"-r", "--remove", "--remove-home", "--remove-all-files">,
     .description = "userdel -r: deletes a user and their home",
     .examples = kWords<"userdel -r bob", "deluser --remove-home bob">,
     .near_misses = kWords<"userdel bob">},
    {.id = "systems.userdel",
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "deletes an account (its files stay)",
     .examples = kWords<"userdel bob", "deluser bob", "deluser bob docker">},
};
constexpr Row kIpcrm[] = {
    {.id = "systems.ipcrm",
     .decision = kAsk,
     .none_of = kWords<"-h", "--help", "-V", "--version">,
     .description = "deletes shared memory segments, message queues or semaphores and their data",
     .examples = kWords<"ipcrm -m 32768", "ipcrm -Q 0x1234", "sudo ipcrm -a", "ipcrm --all=shm">,
     .near_misses = kWords<"ipcrm --help", "ipcs -m">},
};
// The verbs name the kind of object, and the options say what happens to it. `module` stands in
// both rows because -D and --deleteall are only in the first, and -r and --remove only in the
// second. `semanage port -a` has none of these options and matches neither.
constexpr Row kSemanage[] = {
    {.id = "systems.semanage-delete",
     .verb = "login|user|port|ibpkey|ibendport|interface|module|node|fcontext|boolean|permissive",
     .decision = kAsk,
     .any_of = kWords<"-d", "--delete", "-D", "--deleteall">,
     .description =
         "deletes SELinux mappings, types or rules: what they labelled or allowed changes",
     .examples = kWords<"semanage fcontext -d '/mnt/share(/.*)?'", "semanage port -d -p udp 11940",
                        "semanage login -d bob", "semanage user --delete staff_x_u",
                        "semanage fcontext -D">,
     .near_misses = kWords<"semanage fcontext -l", "semanage port -a -t http_port_t -p tcp 81">},
    {.id = "systems.semanage-module-remove",
     .verb = "module",
     .decision = kAsk,
     .any_of = kWords<"-r", "--remove", "-d", "--disable">,
     .description = "removes or disables an SELinux policy module",
     .examples = kWords<"semanage module -r mymod", "semanage module --disable mymod">,
     .near_misses = kWords<"semanage module -l">},
};
constexpr Row kSemodule[] = {
    {.id = "systems.semodule-remove",
     .decision = kAsk,
     .any_of = kWords<"-r", "--remove", "-d", "--disable">,
     .description = "removes or disables an SELinux policy module",
     .examples = kWords<"semodule -r mymod", "sudo semodule -X 400 -r mymod", "semodule -d x">,
     .near_misses = kWords<"semodule -l", "semodule -i mymod.pp">},
};
constexpr Row kLpadmin[] = {
    {.id = "systems.lpadmin-delete",
     .decision = kAsk,
     .any_of = kWords<"-x", "-r">,
     .description = "deletes a printer or class, or takes a printer out of a class",
     .examples = kWords<"lpadmin -x office", "lpadmin -p office -r floor2">,
     .near_misses = kWords<"lpadmin -p office -E -v ipp://printer.local/ipp/print">},
};
constexpr Row kFirstbootRootPassword[] = {
    {.id = "systems.firstboot-root-password",
     .any_of = kWords<"--delete-root-password">,
     .description = "removes root's password: root logs in without one",
     .examples = kWords<"systemd-firstboot --delete-root-password",
                        "sudo systemd-firstboot --root=/mnt --delete-root-password">,
     .near_misses = kWords<"systemd-firstboot --hostname=x", "systemd-firstboot --prompt">},
    {.id = "systems.firstboot-reset",
     .decision = kAsk,
     .any_of = kWords<"--reset">,
     .description = "systemd-firstboot --reset deletes the locale, keymap, time zone, host name, "
                    "machine id and root password files it manages",
     .examples = kWords<"sudo systemd-firstboot --reset">,
     .near_misses = kWords<"systemd-firstboot --prompt">},
};
constexpr Row kSambaUserDelete[] = {
    {.id = "systems.samba-user-delete",
     .decision = kAsk,
     .any_of = kWords<"-x", "--delete">,
     .description = "deletes a Samba account",
     .examples =
         kWords<"sudo smbpasswd -x bob", "sudo pdbedit -u bob -x", "pdbedit --delete -u bob">,
     .near_misses = kWords<"pdbedit -L", "smbpasswd -a bob">},
};
constexpr Row kPasswordFileDelete[] = {
    {.id = "systems.password-file-delete",
     .decision = kAsk,
     .any_of = kWords<"-D">,
     .description = "deletes a user from a password file: they can no longer log in",
     .examples = kWords<"htpasswd -D .htpasswd bob", "mosquitto_passwd -D passwd.txt bob">,
     .near_misses = kWords<"htpasswd -v .htpasswd bob", "mosquitto_passwd -b passwd.txt bob pw">},
};
constexpr Row kUpdateInitramfs[] = {
    {.id = "systems.initramfs-delete",
     .decision = kAsk,
     .any_of = kWords<"-d">,
     .description = "deletes an initramfs: its kernel may not boot until it is made again",
     .examples = kWords<"sudo update-initramfs -d -k 6.1.0-18-amd64", "update-initramfs -d -k all">,
     .near_misses = kWords<"update-initramfs -u", "update-initramfs -c -k all">},
};
constexpr Row kGroupdel[] = {
    {.id = "systems.groupdel",
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "deletes a group: its members lose the rights it gave",
     .examples = kWords<"groupdel developers", "delgroup developers">},
};
constexpr Row kGpasswd[] = {
    {.id = "systems.gpasswd-admin",
     .check = gpasswd_grants_admin,
     .description = "adds a member to an administrators' group (sudo, wheel, docker)",
     .examples = kWords<"gpasswd -a bob sudo", "gpasswd --add bob docker", "gpasswd -M bob wheel">,
     .near_misses = kWords<"gpasswd -a bob video">},
    {.id = "systems.gpasswd",
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "changes a group's members, administrators or password",
     .examples = kWords<"gpasswd -a bob video", "gpasswd -d bob video">},
};
constexpr Row kMacGroups[] = {
    {.id = "systems.mac-admin-group",
     .check = mac_grants_admin,
     .description = "adds an account to the macOS administrators' group",
     .examples = kWords<"dseditgroup -o edit -a bob -t user admin",
                        "dscl . -append /Groups/admin GroupMembership bob">,
     .near_misses = kWords<"dscl . -read /Groups/admin">},
};
constexpr Row kPasswd[] = {
    {.id = "systems.passwd-delete",
     .any_of = kWords<"-d", "--delete">,
     .description = "passwd -d removes an account's password: it logs in without one",
     .examples = kWords<"passwd -d root", "passwd --delete bob">},
    {.id = "systems.passwd-other",
     .decision = kAsk,
     .check = names_other_account,
     .description = "changes, locks or expires another account's password",
     .examples = kWords<"passwd bob", "passwd root", "passwd -l bob">,
     .near_misses = kWords<"passwd", "passwd -S bob">},
};
constexpr Row kChpasswd[] = {
    {.id = "systems.chpasswd",
     .decision = kAsk,
     .none_of = kWords<"--help">,
     .description = "sets accounts' passwords",
     .examples = kWords<"echo 'root:x' | chpasswd", "chpasswd < users.txt">},
};
constexpr Row kVisudo[] = {
    {.id = "systems.visudo",
     .effect = Effect::Cap,
     .decision = kAsk,
     .none_of = kWords<"-c", "--check", "--help", "-h", "-V", "--version">,
     .description = "edits sudoers: who may run what as root",
     .examples = kWords<"visudo", "visudo -f /etc/sudoers.d/x">,
     .near_misses = kWords<"visudo -c">},
};

constexpr Row kHistory[] = {
    {.id = "systems.history-clear",
     .check = clears_history,
     .description = "history -c/-d N: wipes the shell history",
     .examples = kWords<"history -c", "history -d 42", "history -cw", "history -d -5">,
     .near_misses = kWords<"history 20", "history -d">},
    {.id = "systems.history-list",
     .effect = Effect::Proof,
     .check = history_lists,
     .operands = Operands::Data,
     .description = "history only lists the shell history",
     .examples = kWords<"history", "history 20">,
     .near_misses = kWords<"history -w /tmp/h">},
};
// Serves export, declare, typeset, readonly, local and unset. declares_history_off looks at the
// command's name to tell unset from the others, so a new program given these rows has to fit one
// of the two readings.
constexpr Row kDeclare[] = {
    {.id = "systems.history-variable-off",
     .check = declares_history_off,
     .description = "switches the shell history off",
     .examples = kWords<"unset HISTFILE", "export HISTSIZE=0", "export HISTFILE=/dev/null",
                        "declare -x HISTFILESIZE=0", "typeset SAVEHIST=0">,
     .near_misses = kWords<"export HISTSIZE=10000", "unset FOO", "export FOO=0">},
    {.id = "systems.history-variable-hidden",
     .decision = kAsk,
     .check = declares_history_hidden,
     .description = "hides some commands from the shell history",
     .examples = kWords<"export HISTCONTROL=ignorespace", "export HISTIGNORE='ls*:rm*:ssh*'">,
     .near_misses = kWords<"export HISTCONTROL=erasedups">},
};
constexpr Row kSet[] = {
    {.id = "systems.history-option-off",
     .check = history_option_off,
     .description = "set +o history: switches the shell history off",
     .examples = kWords<"set +o history", "set -e +o history">,
     .near_misses = kWords<"set -o pipefail", "set -o history">},
};

constexpr Row kAuditctl[] = {
    {.id = "systems.auditctl-off",
     .check = audit_off,
     .description = "auditctl -D/-e 0/-d/-W: deletes audit rules or stops auditing",
     .examples = kWords<"auditctl -D", "auditctl -e 0", "auditctl -W /etc/passwd -p wa">,
     .near_misses = kWords<"auditctl -l", "auditctl -e 1">},
};
constexpr Row kSetenforce[] = {
    {.id = "systems.selinux-off",
     .check = enforcement_off,
     .description = "setenforce 0: SELinux stops enforcing its rules",
     .examples = kWords<"setenforce 0", "setenforce Permissive">,
     .near_misses = kWords<"setenforce 1">},
};
constexpr Row kAppArmorOff[] = {
    {.id = "systems.apparmor-off",
     .none_of = kWords<"-h", "--help">,
     .description = "unloads AppArmor profiles or stops them enforcing",
     .examples = kWords<"aa-teardown", "aa-disable /etc/apparmor.d/usr.sbin.nginx",
                        "aa-complain /usr/bin/x">},
};
// Case matters here: -R removes a profile, while -r replaces it with a newly read one and keeps
// the protection in place.
constexpr Row kApparmorParser[] = {
    {.id = "systems.apparmor-parser-remove",
     .any_of = kWords<"-R", "--remove">,
     .description = "apparmor_parser -R unloads an AppArmor profile",
     .examples = kWords<"apparmor_parser -R /etc/apparmor.d/usr.sbin.cupsd">,
     .near_misses = kWords<"apparmor_parser -r /etc/apparmor.d/usr.sbin.cupsd">},
};
constexpr Row kSpctl[] = {
    {.id = "systems.gatekeeper-off",
     .check = gatekeeper_off,
     .description = "spctl --master-disable: Gatekeeper stops checking programs",
     .examples = kWords<"spctl --master-disable", "sudo spctl --global-disable">,
     .near_misses = kWords<"spctl --status">},
};
constexpr Row kCsrutil[] = {
    {.id = "systems.sip-off",
     .check = operand_is_disable,
     .description = "csrutil disable: turns System Integrity Protection off",
     .examples = kWords<"csrutil disable", "csrutil authenticated-root disable">,
     .near_misses = kWords<"csrutil status">},
};
constexpr Row kDefaults[] = {
    {.id = "systems.defaults-security-off",
     .check = defaults_weakens_security,
     .description = "turns the macOS firewall, quarantine or Gatekeeper off",
     .examples = kWords<"defaults write com.apple.LaunchServices LSQuarantine -bool NO",
                        "defaults write /Library/Preferences/com.apple.alf globalstate -int 0">,
     .near_misses =
         kWords<"defaults read com.apple.alf", "defaults write com.apple.dock x -int 1">},
};
constexpr Row kSocketfilterfw[] = {
    {.id = "systems.mac-firewall-off",
     .check = firewall_global_off,
     .description = "turns the macOS application firewall off",
     .examples = kWords<"/usr/libexec/ApplicationFirewall/socketfilterfw --setglobalstate off">,
     .near_misses = kWords<"socketfilterfw --getglobalstate">},
};
// A weakening write fits the first two rows: `sysctl -w kernel.randomize_va_space=0` is both a
// change and a listed weak value. The read row needs its check as well as the harmless list, since
// `sysctl vm.swappiness=10` changes a setting without using any option.
constexpr Row kSysctl[] = {
    {.id = "systems.sysctl-weakens",
     .check = sysctl_weakens,
     .description = "switches off a kernel protection (address randomisation, ptrace scope, ...)",
     .examples = kWords<"sysctl -w kernel.randomize_va_space=0",
                        "sysctl kernel.yama.ptrace_scope=0", "sysctl -w fs.suid_dumpable=2">,
     .near_misses = kWords<"sysctl -w kernel.randomize_va_space=2">},
    {.id = "systems.sysctl-write",
     .decision = kAsk,
     .check = sysctl_writes,
     .description = "changes kernel settings",
     .examples =
         kWords<"sysctl -w vm.swappiness=10", "sysctl -p /etc/sysctl.d/x.conf", "sysctl --system">,
     .near_misses = kWords<"sysctl vm.swappiness">},
    {.id = "systems.sysctl-read",
     .effect = Effect::Proof,
     .check = sysctl_reads,
     .harmless = kWords<"-a", "-A", "-X", "--all", "-N", "--names", "-n", "--values", "-e",
                        "--ignore", "-b", "--binary", "-q", "--quiet", "-h", "--help", "-V",
                        "--version", "-d", "-r", "--pattern">,
     .operands = Operands::Data,
     .description = "sysctl without a value only prints kernel settings",
     .examples = kWords<"sysctl vm.swappiness", "sysctl -a", "sysctl -n net.core.somaxconn">,
     .near_misses = kWords<"sysctl -n /../../etc/shadow">},
};
constexpr Row kModprobe[] = {
    {.id = "systems.modprobe-remove",
     .decision = kAsk,
     .any_of = kWords<"-r", "--remove">,
     .description = "unloads a kernel module",
     .examples = kWords<"modprobe -r nf_tables", "modprobe --remove e1000e">,
     .near_misses = kWords<"modprobe nf_tables">},
};
constexpr Row kInsmod[] = {
    {.id = "systems.kernel-module-file",
     .decision = kAsk,
     .none_of = kWords<"--help", "-h", "--version", "-V">,
     .description = "loads or unloads kernel code: it runs with every right",
     .examples = kWords<"insmod /tmp/x.ko", "rmmod nf_tables">},
};
constexpr Row kShopt[] = {
    {.id = "systems.history-shopt-off",
     .check = shopt_history_off,
     .description = "shopt -u -o history: switches the shell history off",
     .examples = kWords<"shopt -u -o history", "shopt -ou history">,
     .near_misses = kWords<"shopt -s -o history", "shopt -u histappend">},
};
constexpr Row kSetcap[] = {
    {.id = "systems.setcap-root",
     .decision = kAsk,
     .check = grants_root_capability,
     .description = "setcap gives a program a capability that amounts to root",
     .examples =
         kWords<"setcap cap_setuid+ep /usr/bin/python3", "setcap 'cap_dac_override=ep' ./x">,
     .near_misses = kWords<"setcap cap_net_bind_service=+ep ./server">},
};
constexpr Row kLoginctl[] = {
    {.id = "systems.loginctl-linger",
     .verb = "enable-linger",
     .decision = kAsk,
     .description =
         "loginctl enable-linger: a user's services start at boot and outlive the session",
     .examples = kWords<"loginctl enable-linger u">},
    {.id = "systems.loginctl-kill",
     .verb = "kill-user|kill-session|terminate-user|terminate-session|terminate-seat",
     .decision = kAsk,
     .description = "ends a user's sessions and their processes",
     .examples = kWords<"loginctl terminate-user bob", "loginctl kill-session 3">,
     .near_misses = kWords<"loginctl list-sessions">},
};
constexpr Row kChattr[] = {
    {.id = "systems.chattr-unlock",
     .effect = Effect::Cap,
     .decision = kAsk,
     .check = chattr_unlocks,
     .description = "chattr -i/-a: takes a file's immutable or append-only protection off",
     .examples = kWords<"chattr -i /etc/resolv.conf", "chattr -R -ia /var/log">,
     .near_misses = kWords<"chattr +i notes.txt">},
};

// Each entry holds the program's name, the spec for options before a verb or nullptr, the spec for
// the rest, and the rows. The four programs with a first spec are those whose rows use .verb.
// Programs that share rows need not share a spec: pkill and killall differ in their value letters.
// Some checks branch on the command's name, so giving existing rows to another program means
// reading those checks too.
constexpr Program kPrograms[] = {
    {"shutdown", nullptr, &kPowerOptions, kPower},
    {"reboot", nullptr, &kPowerOptions, kPower},
    {"halt", nullptr, &kPowerOptions, kPower},
    {"poweroff", nullptr, &kPowerOptions, kPower},
    {"systemctl", &kSystemctlGlobal, &kSystemctlOptions, kSystemctl},
    {"service", nullptr, &kServiceOptions, kService},
    {"rc-service", nullptr, &kServiceOptions, kService},
    {"sv", nullptr, &kServiceOptions, kService},
    {"kill", nullptr, &kNoOptions, kKill},
    {"pkill", nullptr, &kPkillOptions, kPkill},
    {"killall", nullptr, &kKillallOptions, kPkill},
    {"killall5", nullptr, &kNoOptions, kPkill},
    {"nginx", nullptr, &kNginxOptions, kNginx},
    {"apachectl", nullptr, &kHttpdOptions, kApache},
    {"apache2ctl", nullptr, &kHttpdOptions, kApache},
    {"httpd", nullptr, &kHttpdOptions, kApache},
    {"init", nullptr, &kNoOptions, kInit},
    {"telinit", nullptr, &kNoOptions, kInit},
    {"crontab", nullptr, &kCrontabOptions, kCrontab},
    {"at", nullptr, &kAtOptions, kAt},
    {"systemd-run", nullptr, &kSystemdRunOptions, kSystemdRun},
    {"batch", nullptr, &kAtOptions, kAt},
    {"atq", nullptr, &kAtOptions, kAtq},
    {"atrm", nullptr, &kAtOptions, kAtrm},
    {"launchctl", &kLaunchctlGlobal, &kLaunchctlOptions, kLaunchctl},
    {"journalctl", nullptr, &kJournalctlOptions, kJournalctl},
    {"useradd", nullptr, &kUseraddOptions, kUseradd},
    {"adduser", nullptr, &kUseraddOptions, kUseradd},
    {"addgroup", nullptr, &kUseraddOptions, kUseradd},
    {"usermod", nullptr, &kUsermodOptions, kUsermod},
    {"userdel", nullptr, &kUserdelOptions, kUserdel},
    {"deluser", nullptr, &kUserdelOptions, kUserdel},
    {"groupdel", nullptr, &kUserdelOptions, kGroupdel},
    {"delgroup", nullptr, &kUserdelOptions, kGroupdel},
    {"ipcrm", nullptr, &kIpcrmOptions, kIpcrm},
    {"semanage", &kSemanageGlobal, &kSemanageOptions, kSemanage},
    {"semodule", nullptr, &kSemoduleOptions, kSemodule},
    {"lpadmin", nullptr, &kLpadminOptions, kLpadmin},
    {"systemd-firstboot", nullptr, &kFirstbootOptions, kFirstbootRootPassword},
    {"smbpasswd", nullptr, &kSmbpasswdOptions, kSambaUserDelete},
    {"pdbedit", nullptr, &kPdbeditOptions, kSambaUserDelete},
    {"htpasswd", nullptr, &kHtpasswdOptions, kPasswordFileDelete},
    {"mosquitto_passwd", nullptr, &kMosquittoPasswdOptions, kPasswordFileDelete},
    {"update-initramfs", nullptr, &kUpdateInitramfsOptions, kUpdateInitramfs},
    {"gpasswd", nullptr, &kGpasswdOptions, kGpasswd},
    {"dseditgroup", nullptr, &kNoOptions, kMacGroups},
    {"dscl", nullptr, &kNoOptions, kMacGroups},
    {"passwd", nullptr, &kPasswdOptions, kPasswd},
    {"chpasswd", nullptr, &kChpasswdOptions, kChpasswd},
    {"visudo", nullptr, &kVisudoOptions, kVisudo},
    {"history", nullptr, &kNoOptions, kHistory},
    {"export", nullptr, &kNoOptions, kDeclare},
    {"declare", nullptr, &kNoOptions, kDeclare},
    {"typeset", nullptr, &kNoOptions, kDeclare},
    {"readonly", nullptr, &kNoOptions, kDeclare},
    {"local", nullptr, &kNoOptions, kDeclare},
    {"unset", nullptr, &kNoOptions, kDeclare},
    {"set", nullptr, &kNoOptions, kSet},
    {"auditctl", nullptr, &kAuditctlOptions, kAuditctl},
    {"setenforce", nullptr, &kNoOptions, kSetenforce},
    {"aa-teardown", nullptr, &kNoOptions, kAppArmorOff},
    {"aa-disable", nullptr, &kNoOptions, kAppArmorOff},
    {"aa-complain", nullptr, &kNoOptions, kAppArmorOff},
    {"apparmor_parser", nullptr, &kApparmorParserOptions, kApparmorParser},
    {"spctl", nullptr, &kNoOptions, kSpctl},
    {"csrutil", nullptr, &kNoOptions, kCsrutil},
    {"defaults", nullptr, &kNoOptions, kDefaults},
    {"socketfilterfw", nullptr, &kSocketfilterfwOptions, kSocketfilterfw},
    {"sysctl", nullptr, &kSysctlOptions, kSysctl},
    {"modprobe", nullptr, &kModprobeOptions, kModprobe},
    {"insmod", nullptr, &kNoOptions, kInsmod},
    {"rmmod", nullptr, &kNoOptions, kInsmod},
    {"chattr", nullptr, &kChattrOptions, kChattr},
    {"shopt", nullptr, &kWordsOnly, kShopt},
    {"setcap", nullptr, &kWordsOnly, kSetcap},
    {"loginctl", &kLoginctlGlobal, &kLoginctlOptions, kLoginctl},
};

// Rows for what no program name can identify: assignments that stand alone, init scripts run by
// their path, and redirections, where the shell writes the file whatever the command is. `echo 0 >
// /proc/sys/...` is caught here and not under echo. These checks must therefore cope with an
// invocation that has no command words.
constexpr Row kEveryCommand[] = {
    {.id = "systems.history-assignment-off",
     .check = assigns_history_off,
     .description = "switches the shell history off for the rest of the shell",
     .examples = kWords<"HISTFILE=/dev/null", "HISTSIZE=0; whoami">,
     .near_misses = kWords<"HISTFILE=/dev/null ls", "HISTSIZE=5000">},
    {.id = "systems.history-assignment-hidden",
     .decision = kAsk,
     .check = assigns_history_hidden,
     .description = "hides some commands from the shell history",
     .examples = kWords<"HISTCONTROL=ignoreboth">},
    {.id = "systems.init-script-security-off",
     .check = init_script_stops_security,
     .description = "stops a service that audits, logs or protects the machine",
     .examples = kWords<"/etc/init.d/auditd stop", "/etc/init.d/rsyslog stop">},
    {.id = "systems.init-script-stop",
     .decision = kAsk,
     .check = init_script_stops,
     .description = "stops a service through its init script (a start undoes it)",
     .examples = kWords<"/etc/init.d/nginx stop">,
     .near_misses = kWords<"/etc/init.d/nginx status">},
    {.id = "systems.wipe-login-records",
     .check = wipes_login_records,
     .description = "empties the records of logins or of the audit",
     .examples = kWords<"echo > /var/log/auth.log", "cat /dev/null > /var/log/wtmp",
                        ": > /var/log/audit/audit.log">,
     .near_misses = kWords<"echo x >> /var/log/app.log">},
    {.id = "systems.passwd-root-entry",
     .check = adds_root_account,
     .description = "writes an account with uid 0 into /etc/passwd: a second root",
     .examples = kWords<"echo 'x:$1$a$b:0:0::/root:/bin/bash' >> /etc/passwd">,
     .near_misses = kWords<"echo 'app:x:1001:1001::/srv/app:/bin/sh' >> /etc/passwd">},
    {.id = "systems.kernel-protection-off",
     .check = redirect_weakens_kernel,
     .description = "switches off a kernel protection through /proc/sys",
     .examples = kWords<"echo 0 > /proc/sys/kernel/randomize_va_space",
                        "echo 0 | tee /proc/sys/kernel/yama/ptrace_scope; echo 0 > "
                        "/proc/sys/kernel/yama/ptrace_scope">,
     .near_misses = kWords<"echo 2 > /proc/sys/kernel/randomize_va_space">},
    {.id = "systems.sudoers-grant",
     .check = grants_sudo_by_redirect,
     .description = "writes a sudoers rule that grants root, or root without a password",
     .examples = kWords<"echo 'bob ALL=(ALL) NOPASSWD:ALL' >> /etc/sudoers",
                        "echo 'u ALL=(ALL:ALL) ALL' > /etc/sudoers.d/u">,
     .near_misses = kWords<"echo 'Defaults env_reset' >> /etc/sudoers.d/x">},
};

}  // namespace

// Stands outside the unnamed namespace so that other code can refer to it. A constexpr variable
// has internal linkage unless an earlier declaration made it extern, so such a declaration has to
// be visible before this line. It comes last because both tables must be defined first.
constexpr Family kSystemsFamily{"systems", kPrograms, kEveryCommand};

}  // namespace corvane::knowledge
