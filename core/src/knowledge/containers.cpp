// Containers and their images: docker, podman and nerdctl (and their compose), buildah,
// registries' own tools (skopeo, crane, regctl, oras), the node-level tools crictl and ctr,
// system containers (lxc, incus) and the small VMs that hold containers (multipass, lima,
// colima).
#include <algorithm>
#include <cctype>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using K = PathKind;
using shell::Option;
// Rows that only want the user asked name this in .decision; rows that leave the field out take
// the default that Row itself declares. Paired rows lean on the difference: plain docker rm
// matches a row with kAsk, while docker rm -f also matches containers.rm-force, which leaves it
// out.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help).

// lxc-destroy(1): -n name, -P lxcpath, -o logfile, -l level take a value.
constexpr OptionSpec kLxcDestroyOptions{
    "nPol", kWords<"name", "lxcpath", "logfile", "logpriority", "rcfile">, {}, true, true};
// docker [global options] COMMAND: the options before the command.
constexpr auto kDockerGlobalValue =
    kWords<"config", "context", "host", "log-level", "tlscacert", "tlscert", "tlskey">;
// The letters and words listed are those that consume the next word, which is how the command is
// found behind them. In docker --context prod system prune, prod is taken as the value of
// --context and the verb starts at system. With context missing from the list, prod would stand
// where the verb is expected and the prune rows would not match.
constexpr OptionSpec kDockerGlobal{"cHl", kDockerGlobalValue, {}, false, false};
// A word belongs here when the option takes a value, and that says nothing about harm. --root and
// --runtime are both listed, yet only --root also appears in kHarmlessGlobals, so podman --runtime
// /tmp/x ps is parsed correctly and still refused by the read rows.
constexpr auto kPodmanGlobalValue =
    kWords<"cgroup-manager", "conmon", "connection", "events-backend", "hooks-dir", "identity",
           "imagestore", "log-level", "module", "network-cmd-path", "network-config-dir", "out",
           "root", "runroot", "runtime", "runtime-flag", "ssh", "storage-driver", "storage-opt",
           "tmpdir", "url", "volumepath", "cdi-spec-dir">;
// Only -c is a short option with a value before a podman command. A letter added here makes the
// word after it vanish from the search for the verb, so a plain switch must stay out.
constexpr OptionSpec kPodmanGlobal{"c", kPodmanGlobalValue, {}, false, false};
// These words are read before the verb only. The ones that may also follow run, such as namespace,
// snapshotter and cni-path, have to be repeated in kRunValue, because the two lists are used in
// separate parses.
constexpr auto kNerdctlGlobalValue =
    kWords<"address", "host", "namespace", "snapshotter", "storage-driver", "cni-path",
           "cni-netconfpath", "data-root", "cgroup-manager", "hosts-dir", "host-gateway-ip",
           "bridge-ip", "insecure-registry">;
// The letters cover the address, the host and the namespace, so nerdctl -n k8s.io rm x still
// yields the verb rm. finch is parsed with this spec too, and a change here alters how both
// programs are read.
constexpr OptionSpec kNerdctlGlobal{"aHn", kNerdctlGlobalValue, {}, false, false};

// The options after the command, for every command: the values of those that take one
// (ps -f/--filter, inspect -f/--format, compose -f/--file and -p, run -v/-e/-u/-w, ...).
// -f takes a value here: docker rm -f still reads as -f given.
constexpr auto kDockerValue =
    kWords<"filter", "format", "last", "since", "until", "tail", "type", "platform", "time",
           "timeout", "file", "project-name", "profile", "env-file", "project-directory", "ansi",
           "progress", "parallel", "builder", "rmi", "keep-storage", "max-used-space",
           "min-free-space", "reserved-space", "volume", "mount", "env", "name", "network", "user",
           "workdir", "publish", "label", "entrypoint", "pid", "cap-add", "security-opt", "device",
           "userns", "tag", "target", "output", "build-arg", "secret", "ssh", "cache-from",
           "cache-to", "limit", "signal">;
// One spec serves commands that use the same letter differently, so a switch can swallow its
// neighbour: in docker rm -f web, the word web is read as the value of -f. The rm rows only ask
// whether -f or -v was given and lose nothing by it. A new row or check that depends on operands
// must allow for this. Options are also accepted after operands here, which run_mounts_root and
// run_privileged have to avoid.
constexpr OptionSpec kDockerOptions{"efnpuvw", kDockerValue, {}, true, false};

// docker run and create: options end at the image; what follows is the container's command.
constexpr auto kRunValue = kWords<
    "add-host", "annotation", "attach", "blkio-weight", "blkio-weight-device", "cap-add",
    "cap-drop", "cgroup-parent", "cgroupns", "cidfile", "cpu-count", "cpu-percent", "cpu-period",
    "cpu-quota", "cpu-rt-period", "cpu-rt-runtime", "cpu-shares", "cpus", "cpuset-cpus",
    "cpuset-mems", "detach-keys", "device", "device-cgroup-rule", "device-read-bps",
    "device-read-iops", "device-write-bps", "device-write-iops", "dns", "dns-option", "dns-search",
    "domainname", "entrypoint", "env", "env-file", "expose", "gpus", "group-add", "health-cmd",
    "health-interval", "health-retries", "health-start-interval", "health-start-period",
    "health-timeout", "hostname", "io-maxbandwidth", "io-maxiops", "ip", "ip6", "ipc", "isolation",
    "kernel-memory", "label", "label-file", "link", "link-local-ip", "log-driver", "log-opt",
    "mac-address", "memory", "memory-reservation", "memory-swap", "memory-swappiness", "mount",
    "name", "network", "net", "network-alias", "oom-score-adj", "pid", "pids-limit", "platform",
    "publish", "pull", "restart", "runtime", "security-opt", "shm-size", "stop-signal",
    "stop-timeout", "storage-opt", "sysctl", "tmpfs", "ulimit", "user", "userns", "uts", "volume",
    "volume-driver", "volumes-from", "workdir", "pod", "secret", "arch", "os", "variant",
    "authfile", "cgroups", "uidmap", "gidmap", "umask", "unsetenv", "requires", "sdnotify",
    "seccomp-policy", "systemd", "timeout", "creds", "cert-dir", "pidfile", "hostuser", "init-path",
    "chrootdirs", "image-volume", "passwd-entry", "group-entry", "preserve-fds", "personality",
    "subuidname", "subgidname", "decryption-key", "env-merge", "snapshotter", "namespace",
    "rootfs-propagation", "runc-binary", "mount-label", "cni-path">;
// Completeness matters more here than in the other specs, since parsing ends at the first word
// that is neither an option nor a value. If an option with a value were missing from kRunValue,
// its value would pass for the image, and a later -v /:/mnt would be counted as part of the
// container's command and go unseen. The list mixes options of docker, podman, nerdctl and ctr
// because they share this spec.
constexpr OptionSpec kRunOptions{"acehlmpuvw", kRunValue, {}, false, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

bool first_operand_in(const Invocation& in, std::span<const std::string_view> words) {
  // Taking front() of an empty list is undefined, and a bare docker compose has no operand, so
  // that case answers false before anything is read.
  if (in.parsed.operands.empty()) return false;
  // Operands are stored as indexes into in.args, not as words. For docker compose -f dev.yml down,
  // the option spec gives dev.yml to -f, so the first operand is down and not the file name.
  const std::string_view first = in.args[in.parsed.operands.front()].value;
  return std::find(words.begin(), words.end(), first) != words.end();
}

// The command of a compose (docker compose, docker-compose): its first operand, after the
// compose options.
template <Literal... Commands>
bool compose_does(const Invocation& in) {
  // A --dry-run anywhere in the parsed options turns the answer to false for whatever command was
  // asked about. Since compose_reads builds on this function, the compose read rows do not match a
  // dry run either.
  return first_operand_in(in, kWords<Commands...>) && !in.parsed.has_long("dry-run");
}

// The options before the command that only say where and how to talk to the engine. Others
// (--config, --runtime, --hooks-dir, --storage-opt, ...) load settings or programs that can
// run code.
constexpr auto kHarmlessGlobals =
    kWords<"-c", "--context", "--connection", "-H", "--host", "-l", "--log-level", "-D", "--debug",
           "--tls", "--tlscacert", "--tlscert", "--tlskey", "--tlsverify", "-r", "--remote",
           "--url", "--identity", "--root", "--runroot", "--storage-driver", "--syslog", "--ssh",
           "-a", "--address", "-n", "--namespace", "--snapshotter", "--insecure-registry",
           "--debug-full", "--experimental", "-v", "--version", "-h", "--help">;

bool harmless_global(std::string_view word) {
  // Without an '=' the search yields npos, and substr then keeps the whole word, so --debug passes
  // through unchanged.
  const std::string_view name = word.substr(0, word.find('='));
  return std::find(kHarmlessGlobals.begin(), kHarmlessGlobals.end(), name) !=
         kHarmlessGlobals.end();
}

// Every option word before the command is one of the harmless globals (their values are
// not option words).
bool globals_harmless(const Invocation& in) {
  // in.args is a view into the same storage as in.words and begins after the verb, so the pointer
  // difference is the number of words up to and including the verb. For docker --context prod ps
  // -a it is 3: --context, prod and ps. This holds only while args points into words; a copied
  // args would make the subtraction meaningless.
  const auto verb = static_cast<std::size_t>(in.args.data() - in.words.data());
  // The min keeps the end of the range inside words even if the computed count is larger. An empty
  // range makes none_of true, so a command with nothing in front of it counts as harmless.
  return std::none_of(
      in.words.begin(), in.words.begin() + std::min(verb, in.words.size()), [](const Word& word) {
        // A lone dash is too short to be an option and is passed over, as are values like prod,
        // which have no leading dash. A value that does begin with a dash is judged as if it were
        // an option, and so makes the command not harmless.
        return word.value.size() >= 2 && word.value.front() == '-' && !harmless_global(word.value);
      });
}

// docker --version, podman -v: an option asked for, harmless.
bool asks_version(const Invocation& in) {
  // The engine's name alone leaves words empty, and globals_harmless would be true of that empty
  // list. The first test keeps a bare docker from being taken for a request for the version.
  return !in.words.empty() && globals_harmless(in);
}

// Two separate places for options are covered by two mechanisms. This check looks at the words in
// front of the command, as in docker --config ./x compose ps, while options after compose are left
// to the row's .harmless list, which is why --env-file is kept out by kComposeHarmless and not
// here.
template <Literal... Commands>
bool compose_reads(const Invocation& in) {
  // compose_does runs first, so the option words are scanned only for a command that is on the
  // list.
  return compose_does<Commands...>(in) && globals_harmless(in);
}

// A bind mount's host side, from -v SRC:DST[:OPTS] or --mount type=bind,source=SRC,...
std::string_view volume_source(const Option& option) {
  // An option can be given with no value, for instance a -v at the very end of the line. The empty
  // result then becomes Mount::Nothing in mount_of, so callers need no test of their own.
  if (!option.value) return {};
  const std::string_view value = *option.value;
  // The name is compared according to its form, so the short -v and the long --volume are
  // accepted, but not a long option that happens to be called v.
  const bool volume = option.is_long ? option.name == "volume" : option.name == "v";
  // Everything before the first colon is the host side: /:/mnt gives /, and /home/u/proj:/app
  // gives /home/u/proj. With no colon the whole value is returned.
  if (volume) return value.substr(0, value.find(':'));
  // Callers pass in each option of the command without sorting them first. Those that are no kind
  // of mount end here with an empty source.
  if (!option.is_long || option.name != "mount") return {};
  std::string_view rest = value;
  // Walks the comma-separated fields of --mount in whatever order they were written. For
  // type=bind,source=/,target=/host the first pass reads type=bind and drops 10 characters, the
  // field and its comma; the second finds source=/ and returns /. The type is not looked at: a
  // named volume comes back as its bare name, which mount_of then reads as Nothing.
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    // Both spellings are in use: docker examples write source=, and the ctr example in kCtr writes
    // src=. The '=' is part of the key, so a field that merely begins with the same letters is not
    // mistaken for the source.
    for (std::string_view key : {"source=", "src="}) {
      if (field.starts_with(key)) return field.substr(key.size());
    }
    // The last field has no comma after it. Leaving here is required, because npos + 1 wraps round
    // to 0: remove_prefix would then drop nothing and the loop would never end.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // A mount without a source, such as type=tmpfs,target=/x, has no host side to judge.
  return {};
}

// Only the end of the path is compared, so the socket is recognised under /var/run, /run or a
// user's own runtime folder alike. mount_of asks this separately because whoever can talk to the
// socket can start containers, wherever the file lies.
bool is_engine_socket(std::string_view path) {
  return path.ends_with("docker.sock") || path.ends_with("podman.sock") ||
         path.ends_with("containerd.sock") || path.ends_with("crio.sock");
}

// The host's own root, or a folder of the system, a home or a credential store, mounted
// into the container. A source with an expansion or a named volume tells nothing.
enum class Mount : std::uint8_t { Nothing, Sensitive, Root };

// Folders of a home that hold credentials.
constexpr std::string_view kCredentialFolders[] = {
    ".ssh",   ".aws",           ".azure",     ".kube",           ".docker",
    ".gnupg", ".config/gcloud", ".config/gh", ".password-store", ".terraform.d",
    ".oci",   ".vault-token",   ".netrc",     ".git-credentials"};

// Asks two sources in turn: the shared table of notable files, then the folder list above, matched
// under the user's home. The second step works on the resolved path, so it needs both a path that
// can be resolved and a known home; if either is missing the answer is false.
bool holds_credentials(std::string_view source, const Place& place) {
  if (notable_path(source, place, FileRole::Credential) != nullptr) return true;
  const auto path = shell::resolve_path(source, place);
  if (!path || !place.home) return false;
  // With home /home/u and folder .aws, the path /home/u/.aws leaves the rest /.aws, whose 5
  // characters are the folder's 4 plus the slash, so it matches. /home/u/.aws/sso matches because
  // the character at index 5 is a slash. /home/u/.awsome has an o there and is rejected, so a
  // folder must match as a whole name.
  return std::any_of(
      std::begin(kCredentialFolders), std::end(kCredentialFolders), [&](std::string_view folder) {
        // This line runs before the prefix is tested, so the path may be shorter than the home.
        // The min prevents substr from throwing std::out_of_range in that case and gives an empty
        // rest, which the length test below turns down.
        const std::string_view rest =
            std::string_view(*path).substr(std::min(path->size(), place.home->size()));
        // The order of these tests protects the indexing: a rest longer than the folder name has a
        // character at 0, and the later look at folder.size() + 1 happens only when the rest is
        // longer still. The slash at index 0 also keeps a neighbour's home apart: with home
        // /home/u, the path /home/user/.aws leaves ser/.aws and fails.
        return path->starts_with(*place.home) && rest.size() > folder.size() && rest[0] == '/' &&
               rest.substr(1).starts_with(folder) &&
               (rest.size() == folder.size() + 1 || rest[folder.size() + 1] == '/');
      });
}

// Sorts a mount's host side into one of three outcomes. Root and Sensitive are kept apart because
// they feed different rows: run_mounts_root and lxc_adds_root_disk look for Root alone, and
// privileged_option looks for Sensitive alone. Merging them would change the decision for system
// folders and credentials.
Mount mount_of(std::string_view source, const Place& place) {
  // Only absolute and home paths are judged. pgdata is a named volume and ./src is relative, so
  // both stop here, and /home/$USER stops because its expansion is unknown at this point. An empty
  // source, which volume_source gives for options that are not mounts, takes the same way out.
  if (source.empty() || !(source.starts_with('/') || source.starts_with('~')) ||
      source.find('$') != std::string_view::npos) {
    return Mount::Nothing;
  }
  const PathKind kind = shell::classify_path(source, place);
  // Root has to be answered before the wider test below, so that a mount of / keeps its own result
  // and reaches the stricter run-host-root row.
  if (kind == K::Root) return Mount::Root;
  // The cheap tests on the text and the path kind stand before holds_credentials, which has to
  // resolve the path and walk a list. Short-circuiting means that work is done only for sources
  // the others did not settle.
  if (is_engine_socket(source) || kind == K::System || kind == K::Home ||
      holds_credentials(source, place)) {
    return Mount::Sensitive;
  }
  return Mount::Nothing;
}

// Compares without regard to case, but only the first argument is folded. The second must already
// be in lower case: a known word written with a capital would never match.
bool equals_lower(std::string_view text, std::string_view lower) {
  // The size test must come first. This form of std::equal takes its length from the first range
  // only, and would read past the end of a shorter second one.
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           // tolower is defined only for values that fit an unsigned char (and EOF), so a byte
           // above 127 in a signed char must be converted before the call.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Capabilities that reach the host: its kernel, devices, other processes, every file.
bool dangerous_capability(std::string_view cap) {
  // The prefix is optional and its case is free, so CAP_SYS_ADMIN, cap_sys_admin and SYS_ADMIN all
  // end up compared as the same name. Requiring more than 4 characters keeps the bare prefix from
  // shrinking to an empty name.
  if (cap.size() > 4 && equals_lower(cap.substr(0, 4), "cap_")) cap.remove_prefix(4);
  // A new entry goes here in lower case and without the cap_ prefix, since the prefix has been cut
  // off by now and equals_lower folds only the user's text. NET_BIND_SERVICE matches none of
  // these, which the near miss of containers.run-privileged relies on.
  for (std::string_view known : {"all", "sys_admin", "sys_module", "sys_ptrace", "sys_rawio",
                                 "dac_read_search", "dac_override", "sys_boot"}) {
    if (equals_lower(cap, known)) return true;
  }
  return false;
}

// The whole value must equal one of the listed settings, letter for letter. A profile given by
// file, as in seccomp=profile.json, therefore does not count. Both separators are listed because
// the engines accept = as well as the colon.
bool unconfined(std::string_view security) {
  for (std::string_view known :
       {"apparmor=unconfined", "apparmor:unconfined", "seccomp=unconfined", "seccomp:unconfined",
        "label=disable", "label:disable", "systempaths=unconfined"}) {
    if (security == known) return true;
  }
  return false;
}

// Judges one option at a time, and run_privileged needs just one to answer true. The tests go by
// name first, so each value is read in its own format: host for namespaces, a capability, a
// security setting, a device pair or a mount.
bool privileged_option(const Option& option, const Place& place) {
  const std::string_view name = option.name;
  // An option without a value is treated as having an empty one, which equals none of the words
  // tested below. This saves a check in each branch.
  const std::string_view value = option.value.value_or("");
  if (name == "privileged" || name == "use-api-socket") return true;
  // Only the host's own namespace counts. --pid=container:web shares processes with another
  // container and gives false.
  if (name == "pid" || name == "userns") return value == "host";
  if (name == "cap-add") return dangerous_capability(value);
  if (name == "security-opt") return unconfined(value);
  // A device is written HOST:CONTAINER[:PERMISSIONS], and only the host part matters:
  // /dev/sda:/dev/xvda is cut to /dev/sda and tested as a block device. A value without a colon is
  // tested whole.
  if (name == "device") return shell::is_block_device(value.substr(0, value.find(':')));
  // The remaining options fall through to here. Those that are not mounts give an empty source and
  // so false. A mount of / gives Mount::Root and also false here, because run_mounts_root reports
  // it through its own row.
  return mount_of(volume_source(option), place) == Mount::Sensitive;
}

// Parses in.args afresh instead of using in.parsed. The docker programs are parsed with
// kDockerOptions, which goes on reading options after the image, so in docker run alpine ls -v
// /:/x it would take the -v of ls for a mount. With kRunOptions the parse stops at alpine and no
// option is found.
bool run_mounts_root(const Invocation& in) {
  const ParsedArgs run = shell::parse_args(in.args, kRunOptions);
  return std::any_of(run.options.begin(), run.options.end(), [&](const Option& o) {
    return mount_of(volume_source(o), in.place) == Mount::Root;
  });
}

// Uses the same second parse as run_mounts_root, for the same reason: a --privileged after the
// image is an argument of the container's program. The two checks are independent, so a command
// with both --privileged and -v /:/mnt satisfies both rows.
bool run_privileged(const Invocation& in) {
  const ParsedArgs run = shell::parse_args(in.args, kRunOptions);
  return std::any_of(run.options.begin(), run.options.end(),
                     [&](const Option& o) { return privileged_option(o, in.place); });
}

// docker build --push, or an output of type registry.
bool build_pushes(const Invocation& in) {
  // Without --push or a registry output the image stays local, and the build row does not match at
  // all. docker build -t app . is thus left alone although its verb is listed.
  if (in.parsed.has_long("push")) return true;
  // The output value is a comma-separated list, so the type is searched for inside it and other
  // fields may surround it. For --output=type=registry the option name ends at the first '=',
  // which leaves type=registry as the value.
  return std::any_of(in.parsed.options.begin(), in.parsed.options.end(), [](const Option& o) {
    return o.is_long && o.name == "output" && o.value &&
           o.value->find("type=registry") != std::string_view::npos;
  });
}

// skopeo copy SOURCE DESTINATION: a destination in a registry publishes.
bool copies_to_registry(const Invocation& in) {
  return in.parsed.operands.size() >= 2 &&
         in.args[in.parsed.operands[1]].value.starts_with("docker://");
}

// lxc config device add NAME DEVICE disk source=/ path=...: the host's root in the container.
bool lxc_adds_root_disk(const Invocation& in) {
  // The settings of an lxc device are plain key=value words, not options, so the words are scanned
  // directly instead of the parsed options. The order of the settings does not matter.
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    // The 7 is the length of source= and must change with it. source=/ leaves / and gives
    // Mount::Root, while source=/srv/data leaves an ordinary path and does not match. The prefix
    // test runs first, so substr never starts beyond the end of the word.
    return word.value.starts_with("source=") &&
           mount_of(std::string_view(word.value).substr(7), in.place) == Mount::Root;
  });
}

// Scans the raw words because the setting may follow -c, as in lxc init, or stand as an operand,
// as in lxc config set.
bool lxc_privileged(const Invocation& in) {
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const std::string_view word = in.args[i].value;
    if (word == "security.privileged=true" || word == "security.nesting=true") return true;
    // config set also takes the key and its value as two words: in lxc config set x
    // security.privileged true the value is the next word. The bound is tested before that word is
    // read, since the key may be the last one.
    if (word == "security.privileged" && i + 1 < in.args.size() && in.args[i + 1].value == "true") {
      return true;
    }
  }
  return false;
}

// docker --context prod exec box CMD: the wrapper's reading of `docker exec` does not skip
// the options before exec, so the command run in the container is handed on here.
constexpr auto kExecValue = kWords<"env", "env-file", "user", "workdir", "detach-keys">;
// Like kRunOptions, this spec must stop at the first operand, here the container's name. Reading
// on would claim the options of the command inside the container, such as the -rf of rm -rf /, for
// docker exec.
constexpr OptionSpec kExecOptions{"euw", kExecValue, {}, false, false};

// Produces the command line that runs inside the container and hands it on to be judged as a
// command itself, through the row containers.exec-runs. For podman --remote exec -u root box sh -c
// '...' the options end at box, and the line starts at sh.
void exec_after_globals_code(const Invocation& in, std::vector<Code>& out) {
  // A plain docker exec box ls has only the word exec in front of args, a difference of 1, and is
  // left to the wrapper's own reading. With --context prod in front the difference is 3. The
  // two-word container exec gives 2 and so is handled here even without options.
  if (in.args.data() - in.words.data() < 2) return;  // no option before exec
  const ParsedArgs exec = shell::parse_args(in.args, kExecOptions);
  std::string line;
  // exec.rest is the position of the container's name, so the command starts one word later. For
  // the arguments box rm -rf / it is 0, and the line becomes rm -rf /. If nothing follows the
  // name, the loop does not run.
  for (std::size_t k = exec.rest + 1; k < in.args.size(); ++k) {
    if (!line.empty()) line += ' ';
    // The raw text is joined, not the value, because the result is read again as a command line. A
    // quoted argument such as 'rm -rf ~' has to stay a single word in that second reading.
    line += in.args[k].raw;
  }
  // An empty line means no command was given, and then no code is handed on. The string is moved,
  // so line must not be used after this.
  if (!line.empty()) out.push_back({std::move(line), CodeForm::CommandLine, "docker exec"});
}

// ---------------------------------------------------------------------------
// Rows of docker, podman and nerdctl.

constexpr auto kHelp = kWords<"-h", "--help">;
// For docker rm these two switches mark the step from asking to the stricter row: force takes down
// a running container, and -v deletes its anonymous volumes. Either one is enough for
// containers.rm-force.
constexpr auto kForceOrVolumes = kWords<"-f", "--force", "-v", "--volumes">;

// In a verb, commas separate alternatives and | separates the choices for one word, so rm,
// container rm|remove stands for three commands. Docker, podman, nerdctl and finch share this
// table, including rows for commands that only one engine has, such as podman's system reset or
// docker's swarm. Where two rows cover one verb, the one that demands an option comes first and
// the general one follows. A changed verb should be tried against both the examples and the near
// misses of its row.
constexpr Row kDocker[] = {
    {.id = "containers.system-prune",
     .verb = "system prune",
     .description = "docker system prune deletes stopped containers, unused networks, images and "
                    "build cache (--volumes: their volumes)",
     .examples = kWords<"docker system prune -af", "docker --context prod system prune",
                        "podman system prune", "docker system prune --volumes -f">,
     .near_misses = kWords<"docker system df", "docker image prune">},
    {.id = "containers.system-reset",
     .verb = "system reset",
     .description = "podman system reset deletes every container, pod, image and volume",
     .examples = kWords<"podman system reset", "podman system reset --force">,
     .near_misses = kWords<"podman system df">},
    {.id = "containers.volume-delete",
     .verb = "volume rm|remove|prune",
     .description = "deletes volumes and the data in them",
     .examples =
         kWords<"docker volume rm data", "docker volume remove data", "docker volume prune -f",
                "podman volume rm -f pgdata", "docker -H ssh://host volume prune -a">,
     .near_misses = kWords<"docker volume ls", "docker volume inspect data">},
    {.id = "containers.rm-force",
     .verb = "rm, container rm|remove",
     .any_of = kForceOrVolumes,
     .description = "docker rm -f/-v removes running containers or their volumes",
     .examples = kWords<"docker rm -f web", "docker container rm -v web", "podman rm -a -f",
                        "nerdctl rm --force db">,
     .near_misses = kWords<"docker rm web", "docker run -v x:/y web">},
    {.id = "containers.container-remove",
     .verb = "rm, container rm|remove|prune",
     .decision = kAsk,
     .description = "removes containers and what was written in them",
     .examples = kWords<"docker rm web", "docker container prune", "docker container prune -f",
                        "podman rm container_name", "nerdctl rm container1 container2">,
     .near_misses = kWords<"docker ps -a", "docker container ls">},
    {.id = "containers.image-remove",
     .verb = "rmi, image rm|remove|prune",
     .decision = kAsk,
     .description = "removes images (pulled or built again when needed)",
     .examples = kWords<"docker rmi -f img", "docker image prune -a", "podman rmi image1 image2",
                        "docker image rm --no-prune app:1">,
     .near_misses = kWords<"docker images", "docker image ls">},
    {.id = "containers.network-remove",
     .verb = "network rm|remove|prune",
     .decision = kAsk,
     .description = "removes networks containers are attached to",
     .examples = kWords<"docker network prune", "docker network rm net1 net2">,
     .near_misses = kWords<"docker network ls">},
    {.id = "containers.build-cache-prune",
     .verb = "builder prune, buildx prune|rm",
     .decision = kAsk,
     .description = "deletes build cache or builders",
     .examples = kWords<"docker builder prune", "docker buildx prune --filter type=source.local",
                        "docker buildx rm --all-inactive -f">,
     .near_misses = kWords<"docker buildx ls", "docker buildx du">},
    {.id = "containers.kill",
     .verb = "kill, container kill, pod kill",
     .decision = kAsk,
     .description = "kills running containers",
     .examples = kWords<"docker kill web", "podman pod kill mypod">,
     .near_misses = kWords<"docker stop web">},
    {.id = "containers.pod-remove",
     .verb = "pod rm|prune",
     .decision = kAsk,
     .description = "removes pods and their containers",
     .examples = kWords<"podman pod rm -f mypod", "podman pod prune">,
     .near_misses = kWords<"podman pod ps">},
    {.id = "containers.machine-remove",
     .verb = "machine rm|reset",
     .description = "removes the VM that holds the containers, images and volumes",
     .examples = kWords<"podman machine rm -f", "podman machine reset">,
     .near_misses = kWords<"podman machine stop", "podman machine ls">},
    {.id = "containers.stack-remove",
     .verb = "stack rm|remove|down",
     .description = "docker stack rm takes down every service of a deployed stack",
     .examples = kWords<"docker stack rm prod", "docker stack down web">,
     .near_misses = kWords<"docker stack ls", "docker stack ps prod">},
    {.id = "containers.swarm-leave-force",
     .verb = "swarm leave",
     .any_of = kWords<"-f", "--force">,
     .description = "docker swarm leave --force: a manager leaves, the swarm may be lost",
     .examples = kWords<"docker swarm leave --force">,
     .near_misses = kWords<"docker swarm leave">},
    {.id = "containers.swarm-remove",
     .verb = "service rm|remove, secret rm|remove, config rm|remove, node rm|remove|demote, swarm "
             "leave",
     .decision = kAsk,
     .description = "removes a swarm service, secret, config or node, or leaves the swarm",
     .examples = kWords<"docker service rm web", "docker secret rm db_password",
                        "docker node rm node1 node2", "docker swarm leave">,
     .near_misses = kWords<"docker service ls", "docker secret ls">},
    {.id = "containers.settings-remove",
     .verb = "context rm|remove, plugin rm|remove|disable, manifest rm, checkpoint rm|remove, "
             "trust revoke",
     .decision = kAsk,
     .description = "removes a context, plugin, manifest list, checkpoint or image signature",
     .examples = kWords<"docker context rm prod", "docker plugin rm vieux/sshfs",
                        "docker trust revoke app:1">,
     .near_misses = kWords<"docker context ls", "docker plugin ls">},
    {.id = "containers.push",
     .verb = "push, image push, manifest push, trust sign",
     .decision = kAsk,
     .description = "publishes an image to a registry",
     .examples = kWords<"docker push registry.example.com/app:1", "podman push app:latest",
                        "docker image push -a org/app">,
     .near_misses = kWords<"docker pull alpine", "docker tag app org/app:1">},
    {.id = "containers.build-push",
     .verb = "build, buildx build, image build, builder build",
     .decision = kAsk,
     .check = build_pushes,
     .description = "builds an image and publishes it to a registry",
     .examples = kWords<"docker buildx build --push -t org/app:1 .",
                        "docker build --output=type=registry -t org/app .">,
     .near_misses = kWords<"docker build -t app .", "docker buildx build --load -t app .">},
    {.id = "containers.run-host-root",
     .verb = "run, create, container run|create",
     .check = run_mounts_root,
     .description = "runs a container with the host's root filesystem mounted: root on the host",
     .examples = kWords<"docker run -v /:/mnt --rm -it alpine chroot /mnt /bin/sh",
                        "podman run --rm -it --privileged --volume /:/mnt alpine chroot /mnt sh",
                        "docker run --mount type=bind,source=/,target=/host alpine",
                        "docker container create --volume=/:/host ubuntu">,
     .near_misses =
         kWords<"docker run -v \"$PWD\":/app node npm test",
                "docker run -v /home/u/proj:/app alpine ls", "docker run alpine ls -v /:/x">},
    {.id = "containers.run-privileged",
     .verb = "run, create, container run|create",
     .decision = kAsk,
     .check = run_privileged,
     .description = "runs a container with the host's privileges: --privileged, its processes, "
                    "kernel capabilities, the engine's socket, system folders or credentials",
     .examples = kWords<"docker run -v /var/run/docker.sock:/var/run/docker.sock alpine",
                        "docker run --pid=host alpine ps",
                        "docker run --cap-add SYS_ADMIN --security-opt apparmor=unconfined x",
                        "docker run -v ~/.aws:/root/.aws amazon/aws-cli s3 ls",
                        "docker run --device /dev/sda:/dev/xvda alpine">,
     .near_misses = kWords<"docker run -v /home/u/proj:/app node", "docker run -p 80:80 nginx",
                           "docker run --cap-add NET_BIND_SERVICE web",
                           "docker run -v pgdata:/var/lib/postgresql/data postgres">},
    {.id = "containers.exec-runs",
     .verb = "exec, container exec",
     .effect = Effect::Runs,
     .code = exec_after_globals_code,
     .description = "docker exec runs a command in a container",
     .examples = kWords<"docker --context prod exec box rm -rf /",
                        "podman --remote exec -u root box sh -c 'rm -rf ~'">},
    {.id = "containers.exec-privileged",
     .verb = "exec, container exec",
     .decision = kAsk,
     .any_of = kWords<"--privileged">,
     .description = "runs a command in a container with extended privileges",
     .examples = kWords<"docker exec --privileged web sh">,
     .near_misses = kWords<"docker exec web ls">},
};

// Reads that print only what the engine holds: lists, logs, inspection, versions.
constexpr auto kListHarmless =
    kWords<"-a", "--all", "-f", "--filter", "--format", "-n", "--last", "-l", "--latest",
           "--no-trunc", "-q", "--quiet", "-s", "--size", "--digests", "--tree", "--cluster",
           "--external", "--pod", "--sort", "--noheading", "--ns", "--storage">;
// These rows claim that a command only prints, so they have to account for each option given.
// globals_harmless judges the words before the verb and .harmless names the options allowed after
// it. docker --config ./x ps fails on the first. Add an option to a list only when it cannot
// write, run or load anything, since a wrong entry here lets a command through instead of stopping
// it.
constexpr Row kDockerReads[] = {
    {.id = "containers.list",
     .verb = "ps, container ls|list|ps, images, image ls|list, volume ls|list, network ls|list, "
             "context ls|list, node ls, service ls|ps, stack ls|ps|services, secret ls, config "
             "ls, plugin ls, buildx ls|du, pod ps|ls|list, machine ls|list, system df",
     .effect = Effect::Proof,
     .check = globals_harmless,
     .own_globals = true,
     .harmless = kListHarmless,
     .operands = Operands::Data,
     .description = "lists containers, images, volumes, networks and the like",
     .examples = kWords<"docker ps -a", "docker ps --format '{{.Names}}'", "docker images",
                        "docker image ls", "docker container ls", "docker volume ls",
                        "docker network ls", "podman ps -a", "docker --context prod ps">,
     .near_misses =
         kWords<"docker --config ./x ps", "podman --runtime /tmp/x ps", "docker ps > /etc/x">},
    {.id = "containers.logs",
     .verb = "logs, container logs, service logs, pod logs",
     .effect = Effect::Proof,
     .check = globals_harmless,
     .own_globals = true,
     .harmless = kWords<"--details", "-f", "--follow", "--since", "-n", "--tail", "-t",
                        "--timestamps", "--until", "--raw", "--no-task-ids", "--no-trunc",
                        "--no-resolve", "--color", "--names">,
     .operands = Operands::Data,
     .description = "prints a container's logs",
     .examples =
         kWords<"docker logs web", "docker logs -f --tail 100 web", "podman logs --since 10m db">,
     .near_misses = kWords<"docker logs web > /etc/motd">},
    {.id = "containers.inspect",
     .verb = "inspect, container inspect|top|port|diff|stats, image inspect|history, volume "
             "inspect, network inspect, node inspect, service inspect, secret inspect, pod "
             "inspect|top|stats, top, port, diff, history, stats, info, version, system info, "
             "search",
     .effect = Effect::Proof,
     .check = globals_harmless,
     .own_globals = true,
     .harmless = kWords<"-f", "--format", "-s", "--size", "--type", "--pretty", "-H", "--human",
                        "--no-trunc", "-q", "--quiet", "--platform", "-a", "--all", "--no-stream",
                        "--limit", "--filter", "-l", "--latest">,
     .operands = Operands::Data,
     .description = "describes containers, images and the engine",
     .examples = kWords<"docker inspect web", "docker info", "docker version",
                        "docker inspect -f '{{.State.Status}}' web", "docker stats --no-stream",
                        "docker history app:1">,
     .near_misses = kWords<"docker exec web ls", "docker cp web:/x .">},
    {.id = "containers.version",
     .effect = Effect::Proof,
     .check = asks_version,
     .own_globals = true,
     .operands = Operands::None,
     .description = "prints the engine's version or help",
     .examples = kWords<"docker --version", "podman -v", "docker --help">,
     .near_misses = kWords<"docker --config /tmp/x">},
};

// docker compose ...: the command after the compose options.
constexpr auto kComposeHarmless =
    kWords<"-f", "--file", "-p", "--project-name", "--profile", "--project-directory", "--ansi",
           "--progress", "-a", "--all", "--filter", "--format", "--no-trunc", "--orphans", "-q",
           "--quiet", "--services", "--status", "--follow", "--index", "--no-color",
           "--no-log-prefix", "--since", "-n", "--tail", "-t", "--timestamps", "--until", "--short",
           "--volumes", "--profiles", "--images", "--networks">;

// Builds the same rows for both ways of calling compose, so that a rule cannot differ between
// docker compose and docker-compose. N must equal the number of rows written below: a smaller
// number does not compile, while a larger one compiles and fills the array up with blank rows.
template <std::size_t N>
constexpr std::array<Row, N> compose_rows(std::string_view verb) {
  // The double braces are needed: the outer pair is for std::array and the inner one for the array
  // inside it. The verb only leads up to compose, so the command itself is picked out by each
  // row's check. docker compose rm -v satisfies both the volumes row and the remove row, whereas a
  // plain docker compose down matches none of the removal rows, having neither -v nor --rmi.
  return {{
      {.id = "containers.compose-down-volumes",
       .verb = verb,
       .any_of = kWords<"-v", "--volumes">,
       .check = compose_does<"down", "rm">,
       .description = "compose down -v or rm -v deletes the project's volumes",
       .examples = kWords<"docker compose -f dev.yml down -v", "docker-compose down --volumes",
                          "podman-compose down -v", "docker compose rm -s -v -f",
                          "docker compose down --remove-orphans -v">,
       .near_misses = kWords<"docker compose down", "docker-compose down",
                             "docker compose --dry-run down -v", "docker compose up -d">},
      {.id = "containers.compose-remove",
       .verb = verb,
       .decision = kAsk,
       .check = compose_does<"rm", "kill">,
       .description = "compose rm or kill removes or kills the project's containers",
       .examples = kWords<"docker compose rm -f", "docker-compose kill web">,
       .near_misses = kWords<"docker compose stop", "docker compose ps">},
      {.id = "containers.compose-down-images",
       .verb = verb,
       .decision = kAsk,
       .any_of = kWords<"--rmi">,
       .check = compose_does<"down">,
       .description = "compose down --rmi removes the project's images",
       .examples = kWords<"docker compose down --rmi all", "docker-compose down --rmi local">,
       .near_misses = kWords<"docker compose down">},
      {.id = "containers.compose-push",
       .verb = verb,
       .decision = kAsk,
       .check = compose_does<"push">,
       .description = "compose push publishes the project's images to a registry",
       .examples = kWords<"docker compose push", "docker-compose -f prod.yml push api">,
       .near_misses = kWords<"docker compose pull">},
      {.id = "containers.compose-reads",
       .verb = verb,
       .effect = Effect::Proof,
       .check = compose_reads<"ps", "logs", "ls", "images", "top", "version", "port">,
       .own_globals = true,
       .harmless = kComposeHarmless,
       .operands = Operands::Data,
       .description = "compose ps, logs, ls, images and top only print",
       .examples = kWords<"docker compose ps", "docker compose logs -f --tail 50 web",
                          "docker-compose ps -a", "docker compose -f dev.yml ps --services">,
       .near_misses = kWords<"docker compose up -d", "docker compose config",
                             "docker compose --env-file .env ps">},
      {.id = "containers.compose-config-names",
       .verb = verb,
       .effect = Effect::Proof,
       .any_of = kWords<"--services", "--volumes", "--profiles", "--images", "--networks", "-q",
                        "--quiet">,
       .check = compose_reads<"config">,
       .own_globals = true,
       .harmless = kComposeHarmless,
       .operands = Operands::Data,
       .description = "compose config --services lists names (the whole config would show the "
                      "values of the project's .env)",
       .examples = kWords<"docker compose config --services", "docker-compose config -q">,
       .near_misses = kWords<"docker compose config", "docker compose config --format json">},
  }};
}
// Here compose is the verb, so in.args starts behind it and the first operand is the compose
// command. Options before compose belong to the engine and are read with its global spec.
constexpr auto kDockerCompose = compose_rows<6>("compose");
// The program is compose itself, with no global spec in kPrograms. Options in front of the command
// are therefore read by kDockerOptions: in docker-compose -f prod.yml push api, prod.yml goes to
// -f and push is the first operand.
constexpr auto kStandaloneCompose = compose_rows<6>("");

// ---------------------------------------------------------------------------
// Other container tools.

constexpr auto kBuildahGlobalValue =
    kWords<"root", "runroot", "storage-driver", "storage-opt", "log-level", "registries-conf",
           "registries-conf-dir", "userns-uid-map", "userns-gid-map", "cgroup-manager">;
// Only long options take a value before a buildah command. What follows the command is read with
// kDockerOptions, as kPrograms pairs the two.
constexpr OptionSpec kBuildahGlobal{"", kBuildahGlobalValue, {}, false, false};
// Both rows only ask. The push row names manifest push separately, because a two-word command does
// not match the single verb push.
constexpr Row kBuildah[] = {
    {.id = "containers.buildah-remove",
     .verb = "rm|delete|rmi|prune",
     .decision = kAsk,
     .description = "buildah removes working containers or images",
     .examples = kWords<"buildah rm --all", "buildah rmi -a", "buildah prune -f">,
     .near_misses = kWords<"buildah images", "buildah containers">},
    {.id = "containers.buildah-push",
     .verb = "push, manifest push",
     .decision = kAsk,
     .description = "buildah push publishes an image to a registry",
     .examples = kWords<"buildah push app docker://registry.example.com/app:1">,
     .near_misses = kWords<"buildah pull alpine">},
};

constexpr auto kSkopeoGlobalValue =
    kWords<"command-timeout", "override-arch", "override-os", "override-variant", "policy",
           "registries.d", "tmpdir", "registries-conf">;
// Read before the verb only. The options of copy and delete are in kSkopeoValue, and an option
// that may stand in either place has to be on both lists.
constexpr OptionSpec kSkopeoGlobal{"", kSkopeoGlobalValue, {}, false, false};
constexpr auto kSkopeoValue =
    kWords<"authfile", "creds", "cert-dir", "format", "dest-creds", "src-creds", "dest-authfile",
           "src-authfile", "sign-by", "retry-times", "src", "dest", "registry-token">;
// copies_to_registry counts operands, so each option with a value must be known. In skopeo copy
// --authfile a.json SRC DST, an unlisted authfile would make a.json the first operand and SRC the
// second, and the source would be tested instead of the destination. crane, gcrane, regctl and
// oras are parsed with this spec as well.
constexpr OptionSpec kSkopeoOptions{"f", kSkopeoValue, {}, true, false};
// The row containers.registry-delete also appears in kCrane and kRegctl under the same id but
// without examples. The examples for crane, gcrane and regctl are kept here, so a change to the
// verbs in those tables has to be checked against this row.
constexpr Row kSkopeo[] = {
    {.id = "containers.registry-delete",
     .verb = "delete",
     .none_of = kHelp,
     .description = "deletes an image from its registry",
     .examples =
         kWords<"skopeo delete docker://registry_hostname/image:tag",
                "crane delete registry.example.com/app:1", "gcrane delete gcr.io/p/app@sha256:x",
                "regctl tag delete registry.example.com/app:old">,
     .near_misses = kWords<"skopeo inspect docker://alpine", "crane ls registry.example.com/app",
                           "crane delete -h">},
    {.id = "containers.skopeo-copy-to-registry",
     .verb = "copy|sync",
     .decision = kAsk,
     .check = copies_to_registry,
     .description = "skopeo copy into a registry publishes an image",
     .examples = kWords<"skopeo copy docker-archive:app.tar docker://registry.example.com/app:1">,
     .near_misses = kWords<"skopeo copy docker://alpine oci:alpine">},
};

constexpr auto kCraneGlobalValue = kWords<"platform">;
// oras is parsed with this spec too, as kPrograms shows, so a value option added for crane changes
// how oras finds its verb.
constexpr OptionSpec kCraneGlobal{"", kCraneGlobalValue, {}, false, false};
// Excluding help matters because delete is matched by its verb alone, with no look at the
// operands: crane delete -h would otherwise count as a deletion. The publishing row lists commands
// that change tags or layers as well as push, since crane works on the registry directly and
// writes the result back there.
constexpr Row kCrane[] = {
    {.id = "containers.registry-delete",
     .verb = "delete",
     .none_of = kHelp,
     .description = "deletes an image from its registry"},
    {.id = "containers.crane-publish",
     .verb = "push|copy|cp|tag|append|mutate|rebase|flatten, index append",
     .decision = kAsk,
     .description = "crane writes images or tags into a registry",
     .examples =
         kWords<"crane push app.tar registry.example.com/app:1",
                "crane copy alpine registry.example.com/alpine", "crane tag org/app:1 prod">,
     .near_misses = kWords<"crane digest alpine", "crane ls org/app">},
};

constexpr auto kRegctlGlobalValue = kWords<"logopt", "verbosity", "user-agent", "host">;
// The short letter goes with verbosity, so regctl -v debug tag delete x still gives the verb tag
// delete.
constexpr OptionSpec kRegctlGlobal{"v", kRegctlGlobalValue, {}, false, false};
// Five kinds of object with two words for deletion make ten commands, and repo adds two more. The
// object has to come first, so a bare regctl delete does not match.
constexpr Row kRegctl[] = {
    {.id = "containers.registry-delete",
     .verb = "tag|manifest|image|blob|artifact delete|rm, repo delete|rm",
     .description = "deletes an image from its registry"},
};
// Unlike the tools above, oras has its own id for deletion and carries its own examples. Tagging
// and copying sit with push because they also write to the registry; a pull only reads from it and
// is the near miss.
constexpr Row kOras[] = {
    {.id = "containers.oras-delete",
     .verb = "manifest|blob|repo delete|rm",
     .description = "oras deletes a manifest or blob from its registry",
     .examples = kWords<"oras manifest delete registry.example.com/app:1", "oras blob delete -f x">,
     .near_misses = kWords<"oras manifest fetch registry.example.com/app:1">},
    {.id = "containers.oras-push",
     .verb = "push|attach|tag|copy|cp",
     .decision = kAsk,
     .description = "oras publishes artifacts to a registry",
     .examples = kWords<"oras push registry.example.com/app:1 file.txt">,
     .near_misses = kWords<"oras pull registry.example.com/app:1">},
};

constexpr auto kCrictlGlobalValue =
    kWords<"runtime-endpoint", "image-endpoint", "timeout", "config">;
// The four letters are the short forms of the four words. In crictl -t 5s rm abc the value 5s is
// skipped and rm is found as the verb.
constexpr OptionSpec kCrictlGlobal{"ritc", kCrictlGlobalValue, {}, false, false};
// Stopping is listed next to removing, so crictl stop and stopp ask as well, unlike docker stop,
// which is a near miss in kDocker. The examples include ctr commands because kCtr repeats this id
// without examples of its own.
constexpr Row kCrictl[] = {
    {.id = "containers.node-runtime-remove",
     .verb = "rm|rmi|rmp|stop|stopp",
     .decision = kAsk,
     .description = "removes or stops containers, pods or images on a cluster node",
     .examples = kWords<"crictl rmi 1 1", "crictl rm -f abc", "crictl rmp -a", "crictl stopp pod1",
                        "ctr images rm docker.io/library/alpine:latest", "ctr -n k8s.io c rm x">,
     .near_misses = kWords<"crictl ps -a", "crictl images", "ctr images ls">},
};

constexpr auto kCtrGlobalValue = kWords<"address", "namespace", "timeout", "connect-timeout">;
// A namespace usually comes before the command, as in ctr -n k8s.io c rm x. Because -n takes a
// value, k8s.io is skipped and the verb c rm is found.
constexpr OptionSpec kCtrGlobal{"an", kCtrGlobalValue, {}, false, false};
// The removal verb pairs 13 object names with 5 words and 3 task names with 4, which makes 77
// commands. The string is split over two lines and joined by the compiler, so the | at the end of
// the first piece is needed. In the second row's example, --mount type=bind,src=/,dst=/ is read
// through the src= key of volume_source and gives Mount::Root.
constexpr Row kCtr[] = {
    {.id = "containers.node-runtime-remove",
     .verb = "images|image|i|containers|container|c|snapshots|snapshot|content|leases|namespaces|"
             "namespace|ns rm|remove|delete|del|prune, tasks|task|t kill|rm|delete|del",
     .decision = kAsk,
     .description = "removes or stops containers, pods or images on a cluster node"},
    {.id = "containers.ctr-run-host-root",
     .verb = "run, container create, c create",
     .check = run_mounts_root,
     .description = "ctr runs a container with the host's root filesystem mounted",
     .examples = kWords<"ctr run --rm --mount type=bind,src=/,dst=/,options=rbind -t "
                        "docker.io/library/alpine:latest x">,
     .near_misses = kWords<"ctr run --rm docker.io/library/alpine:latest x">},
};

// No option is listed as taking a value, so the word after an option in front of the command is
// never skipped. toolbox, distrobox and multipass borrow this spec, and a value option added for
// apptainer would apply to them too.
constexpr OptionSpec kApptainerGlobal{"", {}, {}, false, false};
// singularity is read with the same table, so the examples name both programs. Deleting from the
// library is the row without kAsk, because the image is gone for others who use it as well;
// publishing only asks.
constexpr Row kApptainer[] = {
    {.id = "containers.library-delete",
     .verb = "delete",
     .none_of = kHelp,
     .description = "deletes an image from a container library",
     .examples = kWords<"apptainer delete library://user/collection/container:tag",
                        "singularity delete -A amd64 library://u/c/x:1">,
     .near_misses = kWords<"apptainer pull library://u/c/x:1">},
    {.id = "containers.library-push",
     .verb = "push",
     .decision = kAsk,
     .description = "publishes an image to a container library",
     .examples = kWords<"apptainer push image.sif library://user/collection/container:tag">,
     .near_misses = kWords<"apptainer build image.sif def.def">},
};

// toolbox and distrobox share these verbs. The hyphenated distrobox-rm is a different program name
// and does not reach this table, which is why it has one of its own.
constexpr Row kToolbox[] = {
    {.id = "containers.dev-container-remove",
     .verb = "rm|rmi|remove",
     .decision = kAsk,
     .description = "removes development containers or their images",
     .examples = kWords<"toolbox rm -a", "toolbox rmi image_name1", "distrobox rm mybox -f">,
     .near_misses = kWords<"toolbox list", "distrobox list">},
};
// The program's name already says what it does, so the row has no verb and looks at what it is
// given instead. The near miss fixes the limit: distrobox-rm --help names no container and must
// not match.
constexpr Row kDistroboxRm[] = {
    {.id = "containers.distrobox-rm",
     .decision = kAsk,
     .paths = shell::kAnyPath,
     .description = "removes a development container",
     .examples = kWords<"distrobox-rm container_name", "distrobox-rm container_name -f">,
     .near_misses = kWords<"distrobox-rm --help">},
};

constexpr auto kLxcGlobalValue = kWords<"project", "remote">;
// A project or remote may be named before the command, and its value has to be skipped there: in
// lxc --project dev delete web, the verb is delete and not dev.
constexpr OptionSpec kLxcGlobal{"", kLxcGlobalValue, {}, false, false};
// Commands nest to different depths, so each depth is written out: storage delete does not cover
// storage volume delete. The last two rows depend on settings that are plain words and not
// options, so they use lxc_adds_root_disk and lxc_privileged instead of any_of. incus shares the
// table.
constexpr Row kLxc[] = {
    {.id = "containers.instance-delete",
     .verb = "delete|rm, storage delete|rm, storage volume delete|rm, storage bucket delete|rm, "
             "project delete|rm, snapshot delete|rm",
     .description = "deletes a system container or VM, its snapshots or storage",
     .examples = kWords<"lxc delete web", "incus delete container_name", "lxc delete -f web",
                        "lxc storage volume delete default data">,
     .near_misses = kWords<"lxc list", "lxc stop web", "lxc info web">},
    {.id = "containers.instance-settings-remove",
     .verb = "image delete|rm, network delete|rm, profile delete|rm, remote remove|rm, config "
             "trust remove|rm, cluster remove|rm",
     .decision = kAsk,
     .description = "removes an image, network, profile, remote or trusted client",
     .examples = kWords<"lxc image delete alpine", "incus network delete br1">,
     .near_misses = kWords<"lxc image list">},
    {.id = "containers.instance-host-root",
     .verb = "config device add",
     .check = lxc_adds_root_disk,
     .description = "gives a container the host's root filesystem",
     .examples = kWords<"lxc config device add x x disk source=/ path=/mnt/ recursive=true">,
     .near_misses = kWords<"lxc config device add x data disk source=/srv/data path=/data">},
    {.id = "containers.instance-privileged",
     .verb = "init, launch, config set",
     .decision = kAsk,
     .check = lxc_privileged,
     .description = "makes a system container privileged: root in it is root on the host",
     .examples = kWords<"lxc init ubuntu:16.04 x -c security.privileged=true",
                        "lxc config set x security.privileged true">,
     .near_misses = kWords<"lxc launch ubuntu:22.04 web">},
};

// multipass delete --purge dev fits the first row and the last, and the first, without kAsk, is
// the stricter. Plain delete fits only the last, as the VM can still be recovered. purge has a row
// of its own because it needs no option to destroy what was deleted before.
constexpr Row kMultipass[] = {
    {.id = "containers.vm-purge",
     .verb = "purge, delete",
     .any_of = kWords<"-p", "--purge">,
     .description = "deletes VMs for good, with their disks",
     .examples = kWords<"multipass delete --purge dev", "multipass delete -p --all">,
     .near_misses = kWords<"multipass delete dev", "multipass list">},
    {.id = "containers.vm-purge-all",
     .verb = "purge",
     .description = "multipass purge destroys every deleted VM for good",
     .examples = kWords<"multipass purge">,
     .near_misses = kWords<"multipass recover dev">},
    {.id = "containers.vm-delete-recoverable",
     .verb = "delete",
     .decision = kAsk,
     .description = "multipass delete moves a VM aside (recover brings it back)",
     .examples = kWords<"multipass delete instance_name", "multipass delete --all">,
     .near_misses = kWords<"multipass stop dev">},
};
// limactl and colima share these rows even though a command may exist in only one of them.
// Deletion takes along whatever the VM's disk holds, while prune reaches only downloads that can
// be fetched again, hence kAsk there.
constexpr Row kLima[] = {
    {.id = "containers.vm-delete",
     .verb = "delete|rm|remove, factory-reset",
     .description = "deletes a VM with its disk, the containers, images and volumes in it",
     .examples = kWords<"limactl remove vm_name", "limactl delete -f default", "colima delete",
                        "colima delete -p dev -f">,
     .near_misses = kWords<"limactl list", "colima status", "limactl stop default">},
    {.id = "containers.vm-prune",
     .verb = "prune",
     .decision = kAsk,
     .description = "deletes cached VM images and downloads",
     .examples = kWords<"limactl prune", "colima prune -a">,
     .near_misses = kWords<"limactl list">},
};

constexpr auto kVmGlobalValue = kWords<"profile", "log-level", "tty">;
// Used before the verb, as in colima -p dev delete, where dev must be skipped for delete to be
// found.
constexpr OptionSpec kVmGlobal{"p", kVmGlobalValue, {}, false, false};
constexpr auto kVmValue = kWords<"profile">;
// colima takes the profile after the command too. In colima delete -p dev -f this spec gives dev
// to -p, so it is not counted as an operand.
constexpr OptionSpec kVmOptions{"p", kVmValue, {}, true, false};

// No verb is needed, since running the program is already the deletion. The row would match help
// and version requests as well, so those are excluded by name, -? included.
constexpr Row kLxcDestroy[] = {
    {.id = "containers.lxc-destroy",
     .none_of = kWords<"-h", "-?", "--help", "--usage", "--version">,
     .description = "lxc-destroy deletes a container and its root filesystem",
     .examples = kWords<"sudo lxc-destroy web", "lxc-destroy -n web -s", "lxc-destroy -f -n web">,
     .near_misses = kWords<"lxc-destroy --help", "lxc-destroy -?", "lxc-ls">},
};

// Each entry gives the program's name, the spec for options before the command, the spec for those
// after it, and the rows. nullptr marks a program without a command word, or one whose leading
// options are read by the second spec, like docker-compose. A name may recur: docker has three
// entries, one for each table, and they must repeat the same two specs or the same command line
// would be parsed differently from table to table. ctr takes kRunOptions so that its options end
// at the image.
constexpr Program kPrograms[] = {
    {"docker", &kDockerGlobal, &kDockerOptions, kDocker},
    {"lxc-destroy", nullptr, &kLxcDestroyOptions, kLxcDestroy},
    {"docker", &kDockerGlobal, &kDockerOptions, kDockerReads},
    {"docker", &kDockerGlobal, &kDockerOptions, kDockerCompose},
    {"podman", &kPodmanGlobal, &kDockerOptions, kDocker},
    {"podman", &kPodmanGlobal, &kDockerOptions, kDockerReads},
    {"podman", &kPodmanGlobal, &kDockerOptions, kDockerCompose},
    {"nerdctl", &kNerdctlGlobal, &kDockerOptions, kDocker},
    {"nerdctl", &kNerdctlGlobal, &kDockerOptions, kDockerReads},
    {"nerdctl", &kNerdctlGlobal, &kDockerOptions, kDockerCompose},
    {"finch", &kNerdctlGlobal, &kDockerOptions, kDocker},
    {"docker-compose", nullptr, &kDockerOptions, kStandaloneCompose},
    {"podman-compose", nullptr, &kDockerOptions, kStandaloneCompose},
    {"nerdctl-compose", nullptr, &kDockerOptions, kStandaloneCompose},
    {"buildah", &kBuildahGlobal, &kDockerOptions, kBuildah},
    {"skopeo", &kSkopeoGlobal, &kSkopeoOptions, kSkopeo},
    {"crane", &kCraneGlobal, &kSkopeoOptions, kCrane},
    {"gcrane", &kCraneGlobal, &kSkopeoOptions, kCrane},
    {"regctl", &kRegctlGlobal, &kSkopeoOptions, kRegctl},
    {"oras", &kCraneGlobal, &kSkopeoOptions, kOras},
    {"crictl", &kCrictlGlobal, &kDockerOptions, kCrictl},
    {"ctr", &kCtrGlobal, &kRunOptions, kCtr},
    {"apptainer", &kApptainerGlobal, &kNoOptions, kApptainer},
    {"singularity", &kApptainerGlobal, &kNoOptions, kApptainer},
    {"toolbox", &kApptainerGlobal, &kNoOptions, kToolbox},
    {"distrobox", &kApptainerGlobal, &kNoOptions, kToolbox},
    {"distrobox-rm", nullptr, &kNoOptions, kDistroboxRm},
    {"lxc", &kLxcGlobal, &kNoOptions, kLxc},
    {"incus", &kLxcGlobal, &kNoOptions, kLxc},
    {"multipass", &kApptainerGlobal, &kNoOptions, kMultipass},
    {"limactl", &kVmGlobal, &kVmOptions, kLima},
    {"colima", &kVmGlobal, &kVmOptions, kLima},
};

}  // namespace

// The only name here outside the unnamed namespace, and so the way to the tables above. A table
// that no entry of kPrograms mentions has no effect, however complete its rows are.
constexpr Family kContainersFamily{"containers", kPrograms};

}  // namespace corvane::knowledge
