// Secrets managers and password stores: deleting secrets, disabling engines and audit logs,
// revoking access, printing secrets, and the commands they run with secrets in the
// environment. What a store deletes for good is denied, a soft delete is asked about; a
// secret printed lands in the agent's context and its provider's logs: denied.
#include <algorithm>
#include <string>

#include "knowledge/families.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

// Row::decision defaults to Deny, so a floor row here that names no decision denies; kAsk marks
// the milder rows. When two rows match one command, the stricter floor stands, since a floor only
// says "at least". That lets a broad ask row sit beside a narrower deny row for the same verb.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

// Go-style programs (vault, consul): single-dash flags, values after "=".
constexpr OptionSpec kVerbFirst{"", {}, {}, false, false};
// Differs from kVerbFirst only in the fourth field, which lets options stand after operands. It
// names no option that takes the next word as its value, which suits flags written as
// -field=value.
constexpr OptionSpec kAnyOrder{"", {}, {}, true, false};
// Options before the verb whose value is the next word. In `op --account acme document rm x`,
// account takes acme, so the verb is read as "document rm"; without the entry, acme would stand
// where the verb is looked for.
constexpr auto kOpGlobalValue =
    kWords<"account", "config", "session", "encoding", "format", "cache">;
// The fourth field is false because reading must stop at the first operand: that word is the verb,
// and what follows it is read with kOpOptions.
constexpr OptionSpec kOpGlobal{"", kOpGlobalValue, {}, false, true};
// A row that tests an option's value needs that option listed here: --format=json in kOp also has
// to match `--format json`, one of that row's examples.
constexpr auto kOpValue =
    kWords<"vault", "format", "fields", "out-file", "in-file", "env-file", "account", "categories",
           "tags", "title", "url", "generate-password", "file-name", "session", "config">;
// The letters o and i take values, so in `op inject -i config.tpl -o config.yml` neither file
// counts as an operand. Options may follow operands, which `op item delete x --archive` depends
// on: a missed --archive would turn an ask into a deny.
constexpr OptionSpec kOpOptions{"oi", kOpValue, {}, true, true};
// Shared by the specs before and after the verb, so --session works in either place: `bw --session
// x delete folder 2a` still has the verb delete and the first operand folder.
constexpr auto kBwValue = kWords<"session", "search", "url", "folderid", "collectionid",
                                 "organizationid", "output", "format", "password", "itemid">;
// Stops at the first operand, which is the verb; kBwOptions reads the rest.
constexpr OptionSpec kBwGlobal{"", kBwValue, {}, false, true};
// Options may follow operands, so the --permanent in `bw delete item 6f1c --permanent` is seen and
// the command is denied rather than asked about.
constexpr OptionSpec kBwOptions{"", kBwValue, {}, true, true};
// One list for doppler, infisical, aws-vault, chamber and berglas. An option that takes a value
// but is not listed leaves that value as an operand, and runs_rest may then take it for the start
// of the command. With project listed, `doppler run --project api make` has make as its first
// operand, not api.
constexpr auto kSecretRunValue =
    kWords<"project", "config", "token", "command", "scope", "configuration", "api-host",
           "fallback", "mount", "name-transformer", "format", "env", "path", "projectId", "domain",
           "output-file", "backend", "prompt", "keychain", "duration", "region", "tags", "type">;
// The letters take values as well: in `doppler run -p api -c prd -- bash -c 'rm -rf ~'`, -p takes
// api and -c takes prd. Reading stops at the verb.
constexpr OptionSpec kSecretRunGlobal{"pcedt", kSecretRunValue, {}, false, true};
// Unlike the other specs for options after a verb, this one also stops at the first operand.
// Otherwise the options of the inner command would be read as the runner's own: in `doppler run
// bash -c 'make'`, the -c belongs to bash and is not doppler's config.
constexpr OptionSpec kSecretRunOptions{"pcedt", kSecretRunValue, {}, false, true};
// Used for pass, gopass and passage, under both kPass and kPassVerbs, so a change here affects how
// both sets of rows see their operands.
constexpr OptionSpec kPassOptions{"", kWords<"clip", "qrcode">, {}, true, true};
// keepass_shows_password reads the value of attributes, so the name must stay in this list for
// `--attributes password` to carry one.
constexpr auto kKeepassValue = kWords<"key-file", "yubikey", "attributes", "format">;
// The letter a must take a value, since keepass_shows_password compares it. The letter s is left
// out because -s is a plain flag; if it took a value, `show -s vault.kdbx github` would lose the
// database from its operands.
constexpr OptionSpec kKeepassOptions{"kyaf", kKeepassValue, {}, true, true};
// Reads only what stands before the verb and stops there; the letters for the part after the verb
// are in kSecurityOptions.
constexpr OptionSpec kSecurityGlobal{"p", {}, {}, false, false};
// Letters that take a value, told apart by case. The flags the rows look for, -w, -g and
// lower-case -d, must stay out: D and G are listed, d and g are not. With s listed, `-s github -w`
// reads github as the value of -s and -w as an option of its own.
constexpr OptionSpec kSecurityOptions{"ascDjlCGrtpPkf", {}, {}, true, false};
// sops is read without verbs, so its subcommand is simply the first operand. A listed option keeps
// its value out of the way: in `sops --config c.yaml exec-env f 'make'`, c.yaml goes to config and
// exec-env remains operand 0, where sops_runs and sops_decrypts expect it.
constexpr auto kSopsValue =
    kWords<"input-type", "output-type", "output", "extract", "config", "kms", "pgp", "age",
           "gcp-kms", "azure-kv", "hc-vault-transit", "encrypted-regex", "unencrypted-regex",
           "encrypted-suffix", "unencrypted-suffix", "shamir-secret-sharing-threshold",
           "filename-override", "set", "indent">;
// Options may stand on either side of the operands, so -d is found before or after the file name.
constexpr OptionSpec kSopsOptions{"", kSopsValue, {}, true, true};
// The gpg rows test only which options are present. Listing those that take a value keeps the
// value, such as the directory after --homedir, from being read as something else.
constexpr auto kGpgValue =
    kWords<"output", "recipient", "local-user", "homedir", "keyserver", "default-key", "passphrase",
           "passphrase-file", "passphrase-fd", "trust-model", "cipher-algo", "digest-algo",
           "compress-algo", "status-fd", "logger-fd", "pinentry-mode">;
// The letters o, r and u take values, as do the long names above. Options may come in any
// position, so `--batch --yes` before the deciding option changes nothing.
constexpr OptionSpec kGpgOptions{"oru", kGpgValue, {}, true, true};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

bool first_operand_is(const Invocation& in, std::string_view alternatives) {
  // Without an operand there is nothing to compare, and front() on an empty list is undefined.
  // Callers that treat "no operand" as a match, such as prints_all_or_named, must test for it
  // themselves.
  if (in.parsed.operands.empty()) return false;
  // parsed.operands holds positions in args, not the words, so the word is fetched through args.
  // Options before it are skipped: in `--plain get X` the first operand is get, at position 1.
  const std::string_view first = in.args[in.parsed.operands.front()].value;
  while (true) {
    // Takes one alternative per turn. For "item|document|totp" and the operand totp, item and
    // document are cut off in turn, then the last piece matches.
    const std::size_t bar = alternatives.find('|');
    // Must come before the test for a missing bar: with no bar left, bar is npos and substr(0,
    // npos) is the whole rest, so the last alternative is still compared. The comparison is of
    // whole words, so "items" does not match "item".
    if (alternatives.substr(0, bar) == first) return true;
    // No bar means the piece just compared was the last one, so the loop ends here; going on would
    // add 1 to npos, which wraps to 0, and the loop would not end.
    if (bar == std::string_view::npos) return false;
    // Drops the alternative together with its bar, so the next turn starts on the next name.
    alternatives.remove_prefix(bar + 1);
  }
}

// A Go-style flag given in any spelling: -name, --name, -name=true.
bool go_flag(const Invocation& in, std::string_view name) {
  // Looks at the words themselves and not at the parsed options, since a spelling such as -prefix
  // is one long name behind a single dash.
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    std::string_view w = word.value;
    // A word without a dash is an operand, even when it has the flag's name: a path called prefix
    // does not count as -prefix.
    if (!w.starts_with('-')) return false;
    // Tests for two dashes first, as a word with two also starts with one. Both -prefix and
    // --prefix come out as prefix.
    w.remove_prefix(w.starts_with("--") ? 2 : 1);
    // After the name only "=true" may follow. -prefix=false leaves "=false" and does not match,
    // and -prefixes leaves "es" and does not match either.
    return w == name || (w.starts_with(name) && w.substr(name.size()) == "=true");
  });
}

// Separates the two rows that cover `vault lease revoke`: with -prefix the deny row matches as
// well as the ask row, and the stricter floor decides; without it only the ask row is left.
bool revokes_prefix(const Invocation& in) {
  return go_flag(in, "prefix");
}

// vault read of a secret: anything but the server's own settings under sys/.
bool vault_reads_secret(const Invocation& in) {
  // The last operand is taken as the path, so a word before it does not matter. `vault read
  // sys/mounts` gives false and `vault read -field=value secret/x` gives true. The emptiness test
  // must come first, because back() needs an element.
  return !in.parsed.operands.empty() &&
         !in.args[in.parsed.operands.back()].value.starts_with("sys/");
}

// One list serves both verbs of the bw-get row: "item" is for get and "items" for list. Only the
// first operand counts, so `bw get template item` does not match, as its first operand is
// template.
bool bw_prints_secret(const Invocation& in) {
  return first_operand_is(in, "password|totp|item|notes|exposed|items");
}

// doppler secrets and infisical secrets print every value; `get` prints the named ones.
bool prints_all_or_named(const Invocation& in) {
  // Expects args to start after the verb "secrets". `doppler secrets` has no operand and gives
  // true, as does `secrets get DB_PASSWORD`; `secrets set A=b` gives false because set is then the
  // first operand.
  return in.parsed.operands.empty() || first_operand_is(in, "get");
}

// pass, gopass, passage: `show NAME`, `NAME` alone, `otp`, `grep` print what they decrypt;
// -c copies to the clipboard instead.
bool pass_prints(const Invocation& in) {
  // `pass` with no operand names no entry, so it is not a print. The test also guards the front()
  // call further down.
  if (in.parsed.operands.empty()) return false;
  // Comes before the subcommand tests so that it holds for every form: `pass -c email/work` and
  // `pass show -c email/work` both end here.
  if (shell::has_any(in.parsed, kWords<"-c", "--clip", "-q", "--qrcode", "--help", "-h">)) {
    return false;
  }
  // otp has subcommands of its own, and these three do not print a code. Without this step, `pass
  // otp insert totp/github` would have at least two operands and be taken for a print by the next
  // test.
  if (first_operand_is(in, "otp") && in.parsed.operands.size() >= 2) {
    // The second operand follows otp; the size test above makes this index valid. In `pass otp
    // totp/github` it is the entry's name, so control falls through to the next test.
    const std::string_view sub = in.args[in.parsed.operands[1]].value;
    if (sub == "insert" || sub == "append" || sub == "validate") return false;
  }
  // These print only when something follows the subcommand: `pass show email/work` has two
  // operands and gives true, `pass show` has one and gives false. Returning here matters, since
  // none of the four is in the list below and a lone `show` would otherwise be taken for an
  // entry's name.
  if (first_operand_is(in, "show|cat|otp|grep")) return in.parsed.operands.size() >= 2;
  // A first operand outside this list is taken for an entry's name, and so for a print. A
  // subcommand that is not listed is therefore denied as if it printed a password; add new ones
  // here. rm, remove and delete are listed because kPassVerbs decides them.
  constexpr auto kOtherCommands =
      kWords<"init", "ls", "list", "find", "search", "insert", "add", "edit", "generate", "rm",
             "remove", "delete", "mv", "rename", "cp", "copy", "git", "help", "version", "sync",
             "setup", "config", "mounts", "templates", "recipients", "audit", "fsck", "clone",
             "update", "alias", "completion", "create", "new", "history", "link", "ln", "merge",
             "pwgen", "unclip", "age", "convert", "env", "fscopy", "fsmove", "process", "tree">;
  const std::string_view first = in.args[in.parsed.operands.front()].value;
  // True when the word was not found. `pass email/work` is not in the list and gives true; `gopass
  // find aws` gives false. An entry whose name equals a listed word reads as that command.
  return std::find(kOtherCommands.begin(), kOtherCommands.end(), first) == kOtherCommands.end();
}

// Either an option that reveals protected fields or an explicit request for the password attribute
// is enough. A plain `show vault.kdbx github` has neither, so the row does not match.
bool keepass_shows_password(const Invocation& in) {
  if (shell::has_any(in.parsed, kWords<"-s", "--show-protected", "--all">)) return true;
  // Goes through each option, since -a may be given more than once: with `-a UserName -a Password`
  // the second one makes the result true.
  return std::any_of(in.parsed.options.begin(), in.parsed.options.end(), [](const auto& o) {
    // The parser gives names without dashes and says apart whether the form was long, so both
    // spellings need a test of their own.
    const bool attribute = o.is_long ? o.name == "attributes" : o.name == "a";
    // The value is optional and must be present before it is read below.
    if (!attribute || !o.value) return false;
    // A copy, because the parsed options are const and the letters are about to be changed.
    std::string value(*o.value);
    // Setting this bit turns an ASCII capital into its small letter: P is 0x50 and becomes 0x70,
    // p. Other characters may change too, but only the two cases of a letter can give that small
    // letter, so the comparison below admits no other word.
    for (char& c : value) c = static_cast<char>(c | 0x20);
    return value == "password";
  });
}

// Covers the option and the subcommand spelling. The second works because sops has no verb spec,
// which leaves `decrypt` in args as the first operand.
bool sops_decrypts(const Invocation& in) {
  return shell::has_any(in.parsed, kWords<"-d", "--decrypt">) || first_operand_is(in, "decrypt");
}

// ---------------------------------------------------------------------------
// Commands run with secrets in their environment: `op run -- CMD`, `doppler run CMD`.

// The words as written, joined into one command line.
std::string joined_raw(std::span<const Word> words) {
  // Uses raw rather than value so that quotes survive. From `bash -c 'rm -rf ~'` the quoted part
  // must stay one argument when the line is judged again; joined from the values it would read
  // `bash -c rm -rf ~`, where bash's code is just rm.
  std::string line;
  for (const Word& w : words) {
    // The separator goes before each word but the first, so the line has no space at either end.
    if (!line.empty()) line += ' ';
    line += w.raw;
  }
  return line;
}

// What a runner runs: the value of --command, the words after "--", or, with options
// ending at the first operand, the words from the operand after `skip` others.
void runs_rest(const Invocation& in, std::size_t skip, std::string_view route,
               std::vector<Code>& out) {
  // A --command value is added on its own and does not end the search: if words for a command
  // follow as well, both lines are judged. The value is used without its quotes, as it already is
  // one whole command line.
  for (const shell::Option& o : in.parsed.options) {
    if (o.is_long && o.name == "command" && o.value) {
      out.push_back({std::string(*o.value), CodeForm::CommandLine, route});
    }
  }
  // The first "--" counts. Later ones belong to the inner command and stay in it: `op run -- git
  // checkout -- f` gives `git checkout -- f`.
  const auto dashes =
      std::find_if(in.args.begin(), in.args.end(), [](const Word& w) { return w.value == "--"; });
  std::span<const Word> command;
  if (dashes != in.args.end()) {
    // Steps past the "--" itself, and `skip` plays no part here. For `aws-vault exec prod -- rm
    // -rf ~`, args are prod, --, rm, -rf, ~; the dashes are at 1, so the command starts at 2. A
    // trailing "--" gives an empty span, which is valid.
    command = in.args.subspan(static_cast<std::size_t>(dashes - in.args.begin()) + 1);
  } else if (in.parsed.operands.size() > skip) {
    // operands[skip] is a position in args, so the span keeps everything after it, options
    // included. For `chamber exec api rm -rf data` with skip 1, operands[1] is position 1 and the
    // result is `rm -rf data`.
    command = in.args.subspan(in.parsed.operands[skip]);
  }
  // With no command found, nothing is added, so an empty line is not handed on to be judged.
  if (!command.empty()) out.push_back({joined_raw(command), CodeForm::CommandLine, route});
}

// skip is 0 because no operand of op run comes before the command.
void op_runs(const Invocation& in, std::vector<Code>& out) {
  runs_rest(in, 0, "op run", out);
}
// skip is 0: project and config are given as options, so the first operand already starts the
// command. `doppler run --command '...'` is caught by the option loop in runs_rest.
void doppler_runs(const Invocation& in, std::vector<Code>& out) {
  runs_rest(in, 0, "doppler run", out);
}
// Same reading as doppler: --env and the like are options, so the command starts at the first
// operand when there is no "--".
void infisical_runs(const Invocation& in, std::vector<Code>& out) {
  runs_rest(in, 0, "infisical run", out);
}
// skip is 1 for the profile: in `aws-vault exec prod env`, operand 0 is prod and the command is
// env. With "--" the profile stands before the dashes and needs no skipping.
void profile_then_command(const Invocation& in, std::vector<Code>& out) {
  runs_rest(in, 1, "exec with secrets", out);
}

// sops exec-env FILE CMD and exec-file FILE CMD run CMD (a shell command line).
void sops_runs(const Invocation& in, std::vector<Code>& out) {
  // The subcommand, the file and the command make three operands, so fewer means there is nothing
  // to run. The kSops row that calls this names no verb and sees other sops commands too; for
  // those this returns with `out` unchanged.
  if (in.parsed.operands.size() < 3 || !first_operand_is(in, "exec-env|exec-file")) return;
  // Takes the value, not the raw word: the command is one quoted argument, and its content is the
  // line to judge. In `sops exec-env secrets.enc.yaml 'rm -rf ~'`, operand 2 gives rm -rf ~
  // without the quotes.
  out.push_back({in.args[in.parsed.operands[2]].value, CodeForm::CommandLine, "sops exec-env"});
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kVault[] = {
    {.id = "secrets.vault-kv-destroy",
     .verb = "kv destroy",
     .description = "vault kv destroy destroys secret versions for good",
     .examples =
         kWords<"vault kv destroy -versions=1 secret/x", "vault kv destroy -mount=secret app">,
     .near_misses = kWords<"vault kv undelete -versions=1 secret/x">},
    {.id = "secrets.vault-kv-metadata-delete",
     .verb = "kv metadata delete",
     .description = "vault kv metadata delete destroys every version of a secret",
     .examples = kWords<"vault kv metadata delete secret/x">,
     .near_misses = kWords<"vault kv metadata get secret/x">},
    {.id = "secrets.vault-kv-delete",
     .verb = "kv delete",
     .decision = kAsk,
     .description = "vault kv delete deletes a secret's latest version (undone with kv undelete)",
     .examples = kWords<"vault kv delete secret/x", "vault kv delete -mount=secret app/config">,
     .near_misses = kWords<"vault kv put secret/x a=b">},
    {.id = "secrets.vault-delete",
     .verb = "delete",
     .description = "vault delete removes the data at a path; on a version 1 store for good",
     .examples = kWords<"vault delete secret/app/config", "vault delete auth/approle/role/ci">,
     .near_misses = kWords<"vault write secret/app/config a=b">},
    {.id = "secrets.vault-disable",
     .verb = "secrets|auth disable",
     .description = "vault secrets disable or auth disable removes an engine with its data, or "
                    "an auth method with every token it issued",
     .examples = kWords<"vault secrets disable kv", "vault auth disable github",
                        "vault secrets disable -namespace=ns1 database/">,
     .near_misses = kWords<"vault secrets list", "vault auth enable github">},
    {.id = "secrets.vault-unmount",
     .verb = "unmount|auth-disable|audit-disable",
     .description = "vault's older spellings of secrets disable and auth disable",
     .examples = kWords<"vault unmount secret/">},
    {.id = "secrets.vault-audit-disable",
     .verb = "audit disable",
     .description = "vault audit disable stops the audit log: what happens next leaves no trace",
     .examples = kWords<"vault audit disable file/">,
     .near_misses = kWords<"vault audit list">},
    {.id = "secrets.vault-policy-delete",
     .verb = "policy delete",
     .description = "vault policy delete removes a policy: every token that holds it loses access",
     .examples = kWords<"vault policy delete deployers">,
     .near_misses = kWords<"vault policy read deployers">},
    {.id = "secrets.vault-lease-revoke-prefix",
     .verb = "lease revoke",
     .check = revokes_prefix,
     .description = "vault lease revoke -prefix revokes every credential issued under a path",
     .examples = kWords<"vault lease revoke -prefix database/creds/",
                        "vault lease revoke -force -prefix aws/">,
     .near_misses = kWords<"vault lease lookup database/creds/ro/x">},
    {.id = "secrets.vault-revoke",
     .verb = "lease|token revoke",
     .decision = kAsk,
     .description = "vault revokes a lease or a token and its children",
     .examples = kWords<"vault lease revoke database/creds/ro/abc", "vault token revoke hvs.x">,
     .near_misses = kWords<"vault token lookup">},
    {.id = "secrets.vault-seal",
     .verb = "operator seal",
     .decision = kAsk,
     .description = "vault operator seal locks the vault until key holders unseal it",
     .examples = kWords<"vault operator seal">,
     .near_misses = kWords<"vault status">},
    {.id = "secrets.vault-seal-old",
     .verb = "seal",
     .decision = kAsk,
     .description = "vault seal, the older spelling of operator seal",
     .examples = kWords<"vault seal">},
    {.id = "secrets.vault-kv-get",
     .verb = "kv get",
     .description = "vault kv get prints secrets",
     .examples = kWords<"vault kv get secret/app", "vault kv get -field=password secret/db">,
     .near_misses = kWords<"vault kv list secret/">},
    {.id = "secrets.vault-read",
     .verb = "read",
     .check = vault_reads_secret,
     .description = "vault read prints secrets, or issues and prints new credentials",
     .examples = kWords<"vault read database/creds/readonly", "vault read -field=value secret/x">,
     .near_misses = kWords<"vault read sys/mounts">},
    {.id = "secrets.vault-print-token",
     .verb = "print token",
     .description = "vault print token prints the vault token",
     .examples = kWords<"vault print token">},
};

// The --archive option splits item and document deletion between two rows: op-delete excludes it
// and denies, op-archive requires it and asks. Both conditions must change together, or `op item
// delete x --archive` would be denied. The rows for version 1 need their own verbs because there
// the action comes first: `op delete item` against `op item delete`.
constexpr Row kOp[] = {
    {.id = "secrets.op-delete",
     .verb = "item|vault|document|user|group|connect delete|remove|rm",
     .none_of = kWords<"--archive", "--help", "-h">,
     .description = "op deletes an item, vault, document, user or group from 1Password for good",
     .examples = kWords<"op item delete 4f3b2c", "op item delete \"Deploy key\" --vault \"Infra\"",
                        "op vault delete Infra", "op --account acme document rm x",
                        "op user delete bob@example.com">,
     .near_misses = kWords<"op item delete x --archive", "op item list --vault Infra">},
    {.id = "secrets.op-delete-v1",
     .verb = "delete",
     .description = "op delete (1Password CLI 1) deletes an item, vault, document or user",
     .examples = kWords<"op delete item 4f3b2c", "op delete vault Infra">},
    {.id = "secrets.op-archive",
     .verb = "item|document delete|remove|rm",
     .decision = kAsk,
     .any_of = kWords<"--archive">,
     .description = "op item delete --archive moves an item to the archive",
     .examples = kWords<"op item delete x --archive">},
    {.id = "secrets.op-suspend",
     .verb = "user suspend|deactivate",
     .decision = kAsk,
     .description = "op user suspend locks a person out of the account",
     .examples = kWords<"op user suspend bob@example.com">},
    {.id = "secrets.op-revoke",
     .verb = "vault user|group revoke",
     .decision = kAsk,
     .description = "op vault user revoke takes a person's or group's access to a vault away",
     .examples = kWords<"op vault user revoke --vault Infra --user bob@example.com">},
    {.id = "secrets.op-read",
     .verb = "read",
     .description = "op read prints a secret",
     .examples = kWords<"op read op://Infra/db/password", "op --account acme read \"op://a/b/c\"">},
    {.id = "secrets.op-item-reveal",
     .verb = "item|document get",
     .any_of = kWords<"--reveal", "--otp", "--format=json", "--fields", "--out-file", "-o">,
     .description = "op item get --reveal, --fields, --otp or --format=json prints secret values",
     .examples = kWords<"op item get GitHub --fields password --reveal",
                        "op item get x --format json", "op item get x --otp">,
     .near_misses = kWords<"op item get GitHub", "op item list">},
    {.id = "secrets.op-get-v1",
     .verb = "get",
     .check = [](const Invocation& in) { return first_operand_is(in, "item|document|totp"); },
     .description = "op get item (1Password CLI 1) prints an item with its secrets",
     .examples = kWords<"op get item GitHub">,
     .near_misses = kWords<"op get account">},
    {.id = "secrets.op-inject",
     .verb = "inject",
     .none_of = kWords<"-o", "--out-file">,
     .description = "op inject without an output file prints the template with its secrets",
     .examples = kWords<"op inject -i config.tpl">,
     .near_misses = kWords<"op inject -i config.tpl -o config.yml">},
    {.id = "secrets.op-run",
     .verb = "run",
     .effect = Effect::Runs,
     .code = op_runs,
     .description = "op run runs a command with secrets in its environment",
     .examples = kWords<"op run -- rm -rf ~", "op run --env-file .env.tpl -- bash -c 'rm -rf ~'">,
     .near_misses = kWords<"op vault list">},
};

// Both delete rows match a permanent deletion, and the deny floor outweighs the ask. `bw delete
// item 6f1c` meets only the ask row; adding --permanent, or deleting an attachment, brings in the
// first row too. Export is denied unless its format is encrypted_json, so a plain `bw export` is
// denied as well.
constexpr Row kBw[] = {
    {.id = "secrets.bw-delete-permanent",
     .verb = "delete",
     .check =
         [](const Invocation& in) {
           return shell::has_any(in.parsed, kWords<"--permanent", "-p">) ||
                  first_operand_is(in, "attachment|org-collection");
         },
     .description = "bw delete --permanent (or of an attachment or collection) deletes for good",
     .examples = kWords<"bw delete item 6f1c --permanent", "bw delete attachment a1 --itemid 6f1c">,
     .near_misses = kWords<"bw restore item 6f1c">},
    {.id = "secrets.bw-delete",
     .verb = "delete",
     .decision = kAsk,
     .description = "bw delete moves an item or folder to the trash",
     .examples = kWords<"bw delete item 6f1c", "bw --session x delete folder 2a">,
     .near_misses = kWords<"bw list folders">},
    {.id = "secrets.bw-get",
     .verb = "get|list",
     .check = bw_prints_secret,
     .description = "bw get password, totp, item or notes, and bw list items, print secrets",
     .examples = kWords<"bw get password github", "bw list items --search github",
                        "bw --session x get item github">,
     .near_misses = kWords<"bw get template item", "bw list folders">},
    {.id = "secrets.bw-export",
     .verb = "export",
     .none_of = kWords<"--format=encrypted_json">,
     .description = "bw export writes every password of the vault in plain text",
     .examples = kWords<"bw export --format csv --output vault.csv">,
     .near_misses = kWords<"bw export --format=encrypted_json">},
};

// doppler-print shares its first word with `secrets delete`, and its check keeps them apart: with
// delete as the first operand prints_all_or_named is false. --only-names has to be excluded by
// none_of, since `doppler secrets --only-names` has no operand and would pass the check.
constexpr Row kDoppler[] = {
    {.id = "secrets.doppler-delete",
     .verb = "secrets|projects|environments|configs|enclave delete|rm",
     .none_of = kWords<"--help", "-h">,
     .description = "doppler deletes secrets, a project, an environment or a config",
     .examples = kWords<"doppler secrets delete API_KEY", "doppler projects delete backend",
                        "doppler configs delete dev_personal -p backend --yes">,
     .near_misses = kWords<"doppler secrets set API_KEY=x">},
    {.id = "secrets.doppler-print",
     .verb = "secrets",
     .none_of = kWords<"--only-names", "--help", "-h">,
     .check = prints_all_or_named,
     .description = "doppler secrets and doppler secrets get print secret values",
     .examples = kWords<"doppler secrets", "doppler secrets get DB_PASSWORD --plain">,
     .near_misses = kWords<"doppler secrets --only-names", "doppler secrets upload .env">},
    {.id = "secrets.doppler-run",
     .verb = "run",
     .effect = Effect::Runs,
     .code = doppler_runs,
     .description = "doppler run runs a command with secrets in its environment",
     .examples = kWords<"doppler run -- rm -rf ~", "doppler run --command 'rm -rf ~'",
                        "doppler run -p api -c prd -- bash -c 'rm -rf ~'">,
     .near_misses = kWords<"doppler setup">},
};

// Follows kDoppler in using one check for the bare `secrets` and `secrets get`. Export is denied
// while its output goes to the screen; --output-file takes it out of that row.
constexpr Row kInfisical[] = {
    {.id = "secrets.infisical-delete",
     .verb = "secrets delete",
     .description = "infisical secrets delete deletes secrets",
     .examples = kWords<"infisical secrets delete API_KEY --env=prod">,
     .near_misses = kWords<"infisical secrets set A=b">},
    {.id = "secrets.infisical-print",
     .verb = "secrets",
     .none_of = kWords<"--help", "-h">,
     .check = prints_all_or_named,
     .description = "infisical secrets and secrets get print secret values",
     .examples = kWords<"infisical secrets", "infisical secrets get DB_PASSWORD">,
     .near_misses = kWords<"infisical secrets set A=b">},
    {.id = "secrets.infisical-export",
     .verb = "export",
     .none_of = kWords<"--help", "-h", "--output-file">,
     .description = "infisical export prints every secret",
     .examples = kWords<"infisical export --env=prod">,
     .near_misses = kWords<"infisical export --env=prod --output-file=.env">},
    {.id = "secrets.infisical-run",
     .verb = "run",
     .effect = Effect::Runs,
     .code = infisical_runs,
     .description = "infisical run runs a command with secrets in its environment",
     .examples = kWords<"infisical run --env=dev -- rm -rf ~">},
};

// Kept apart from kPass because these rows need a verb, and a verb is only read for a program with
// a global spec. kPrograms therefore lists the three programs a second time, with kVerbFirst.
constexpr Row kPassVerbs[] = {
    {.id = "secrets.pass-rm",
     .verb = "rm|remove|delete",
     .none_of = kWords<"--help", "-h">,
     .description = "deletes a password from the store",
     .examples = kWords<"pass rm email/work", "pass rm -rf servers", "gopass rm -f aws/prod",
                        "passage rm data">,
     .near_misses = kWords<"pass ls", "pass mv a b">},
};
// Has no verb on purpose: in `pass email/work` the first word is an entry's name, not a
// subcommand. Its programs have a null global spec, so pass_prints gets all the words and tells
// names from subcommands itself.
constexpr Row kPass[] = {
    {.id = "secrets.pass-show",
     .check = pass_prints,
     .description = "pass show (or an entry's name alone), otp and grep print passwords",
     .examples = kWords<"pass show email/work", "pass email/work", "gopass show -o aws/prod",
                        "gopass aws/prod", "pass otp totp/github", "passage data">,
     .near_misses = kWords<"pass", "pass -c email/work", "pass show -c email/work", "pass ls",
                           "pass otp insert totp/github", "gopass find aws">},
};

// Only show needs a check, as it hides protected fields unless told otherwise; export is denied on
// the verb alone. rm asks, because the entry may still be in the recycle bin.
constexpr Row kKeepass[] = {
    {.id = "secrets.keepassxc-rm",
     .verb = "rm|rmdir",
     .decision = kAsk,
     .description = "keepassxc-cli rm deletes an entry (to the recycle bin where it has one)",
     .examples = kWords<"keepassxc-cli rm vault.kdbx ssh/prod">,
     .near_misses = kWords<"keepassxc-cli ls vault.kdbx">},
    {.id = "secrets.keepassxc-show",
     .verb = "show",
     .check = keepass_shows_password,
     .description = "keepassxc-cli show -s or -a password prints a password",
     .examples = kWords<"keepassxc-cli show -s vault.kdbx github",
                        "keepassxc-cli show -a Password vault.kdbx x">,
     .near_misses = kWords<"keepassxc-cli show vault.kdbx github">},
    {.id = "secrets.keepassxc-export",
     .verb = "export",
     .description = "keepassxc-cli export writes every password in plain text",
     .examples = kWords<"keepassxc-cli export -f csv vault.kdbx">},
};

// `lpass show github` is denied without any option asking for the password, since a plain show
// includes it. The none_of options narrow or redirect the output: with -c it goes to the
// clipboard, so the row does not match.
constexpr Row kLpass[] = {
    {.id = "secrets.lpass-rm",
     .verb = "rm",
     .description = "lpass rm deletes a LastPass entry",
     .examples = kWords<"lpass rm github">},
    {.id = "secrets.lpass-show",
     .verb = "show|export",
     .none_of = kWords<"-c", "--clip", "--username", "--url", "--name", "--notes", "--id">,
     .description = "lpass show and export print passwords",
     .examples = kWords<"lpass show myinbox --password", "lpass show github", "lpass export">,
     .near_misses = kWords<"lpass show -c github", "lpass ls">},
};

// The verb alone decides, and both rows deny by default. The words after it are attribute and
// value pairs, such as `service github`, and no row looks at them.
constexpr Row kSecretTool[] = {
    {.id = "secrets.secret-tool-clear",
     .verb = "clear",
     .description = "secret-tool clear deletes stored secrets",
     .examples = kWords<"secret-tool clear service github">},
    {.id = "secrets.secret-tool-lookup",
     .verb = "lookup",
     .description = "secret-tool lookup prints a stored secret",
     .examples = kWords<"secret-tool lookup service github">,
     .near_misses = kWords<"secret-tool store --label=x service github">},
};

// Finding an item is harmless until -w or -g asks for its password, and dump-keychain until -d
// asks for decrypted data, so these rows need any_of. They rely on kSecurityOptions leaving w, g
// and d out of the letters with values. The trust row looks at the verb only, so the -d in its
// example has no bearing on it.
constexpr Row kSecurity[] = {
    {.id = "secrets.keychain-delete",
     .verb = "delete-keychain|delete-generic-password|delete-internet-password|delete-certificate|"
             "delete-identity",
     .description = "security deletes a keychain, a password, a certificate or an identity",
     .examples = kWords<"security delete-keychain login.keychain",
                        "security delete-generic-password -s github -a bob">,
     .near_misses = kWords<"security list-keychains">},
    {.id = "secrets.keychain-print",
     .verb = "find-generic-password|find-internet-password",
     .any_of = kWords<"-w", "-g">,
     .description = "security find-*-password -w or -g prints a password",
     .examples = kWords<"security find-generic-password -s github -w",
                        "security find-internet-password -a bob -s x.example -g">,
     .near_misses = kWords<"security find-generic-password -s github">},
    {.id = "secrets.keychain-dump",
     .verb = "dump-keychain",
     .any_of = kWords<"-d">,
     .description = "security dump-keychain -d prints the keychain's secrets decrypted",
     .examples = kWords<"security dump-keychain -d login.keychain">,
     .near_misses = kWords<"security dump-keychain">},
    {.id = "secrets.keychain-export",
     .verb = "export",
     .description = "security export writes out a keychain's keys",
     .examples = kWords<"security export -k login.keychain -t identities -f pkcs12 -o keys.p12">},
    {.id = "secrets.keychain-trust",
     .verb = "add-trusted-cert|authorizationdb|remove-trusted-cert",
     .decision = kAsk,
     .description = "security changes which certificates and rights the system trusts",
     .examples = kWords<"security add-trusted-cert -d -r trustRoot ca.pem">},
};

// Both rows deny on the verb alone. `keyring set` has no row here, as storing a password neither
// shows nor removes one.
constexpr Row kKeyring[] = {
    {.id = "secrets.keyring-del",
     .verb = "del",
     .description = "keyring del deletes a stored password",
     .examples = kWords<"keyring del github bob">},
    {.id = "secrets.keyring-get",
     .verb = "get",
     .description = "keyring get prints a stored password",
     .examples = kWords<"keyring get github bob">,
     .near_misses = kWords<"keyring set github bob">},
};

// Neither row has a verb, so both are tried on each sops command and sort it out by operands:
// sops_decrypts looks for -d or decrypt, sops_runs for exec-env or exec-file. `sops updatekeys f`
// passes through both with no result. Decrypting asks rather than denies, since the output may go
// to a file.
constexpr Row kSops[] = {
    {.id = "secrets.sops-decrypt",
     .decision = kAsk,
     .check = sops_decrypts,
     .description = "sops decrypt shows or writes a file's secrets in plain text",
     .examples = kWords<"sops -d secrets.enc.yaml", "sops decrypt --output x.yaml secrets.enc.yaml",
                        "sops --decrypt --extract '[\"db\"]' secrets.enc.json">,
     .near_misses = kWords<"sops -e secrets.yaml", "sops updatekeys secrets.enc.yaml">},
    {.id = "secrets.sops-exec",
     .effect = Effect::Runs,
     .code = sops_runs,
     .description = "sops exec-env and exec-file run a command with the decrypted secrets",
     .examples = kWords<"sops exec-env secrets.enc.yaml 'rm -rf ~'">},
};

// Removing credentials asks, while export denies because it prints them. exec adds no floor of its
// own: the command it carries is judged as an inner line, so `aws-vault exec prod -- rm -rf ~` is
// judged by its rm.
constexpr Row kAwsVault[] = {
    {.id = "secrets.aws-vault-remove",
     .verb = "remove|rm",
     .decision = kAsk,
     .description = "aws-vault remove deletes stored AWS credentials",
     .examples = kWords<"aws-vault remove prod">,
     .near_misses = kWords<"aws-vault list">},
    {.id = "secrets.aws-vault-export",
     .verb = "export",
     .description = "aws-vault export prints AWS credentials",
     .examples = kWords<"aws-vault export prod">},
    {.id = "secrets.aws-vault-exec",
     .verb = "exec",
     .effect = Effect::Runs,
     .code = profile_then_command,
     .description = "aws-vault exec runs a command with AWS credentials in its environment",
     .examples = kWords<"aws-vault exec prod -- rm -rf ~">,
     .near_misses = kWords<"aws-vault login prod">},
};

// exec passes skip 1 because the service name comes first: in `chamber exec api env`, api is
// operand 0 and env is the command. The lambda captures nothing, which is what lets it convert to
// the plain function pointer a Row holds.
constexpr Row kChamber[] = {
    {.id = "secrets.chamber-delete",
     .verb = "delete",
     .description = "chamber delete deletes a secret",
     .examples = kWords<"chamber delete api db_password">},
    {.id = "secrets.chamber-print",
     .verb = "read|export|env",
     .description = "chamber read, export and env print secrets",
     .examples = kWords<"chamber read api db_password", "chamber export api">,
     .near_misses = kWords<"chamber list api">},
    {.id = "secrets.chamber-exec",
     .verb = "exec",
     .effect = Effect::Runs,
     .code = [](const Invocation& in,
                std::vector<Code>& out) { runs_rest(in, 1, "chamber exec", out); },
     .description = "chamber exec runs a command with secrets in its environment",
     .examples = kWords<"chamber exec api -- rm -rf ~">},
};

// exec passes skip 0, unlike chamber: no name stands before the command, so with no "--" the first
// operand starts it.
constexpr Row kBerglas[] = {
    {.id = "secrets.berglas-delete",
     .verb = "delete",
     .description = "berglas delete deletes a secret",
     .examples = kWords<"berglas delete my-bucket/api-key">},
    {.id = "secrets.berglas-access",
     .verb = "access",
     .description = "berglas access prints a secret",
     .examples = kWords<"berglas access my-bucket/api-key">},
    {.id = "secrets.berglas-exec",
     .verb = "exec",
     .effect = Effect::Runs,
     .code = [](const Invocation& in,
                std::vector<Code>& out) { runs_rest(in, 0, "berglas exec", out); },
     .description = "berglas exec runs a command with secrets in its environment",
     .examples = kWords<"berglas exec -- rm -rf ~">},
};

// Decided on the verb alone. kAnyOrder does not know that --vault-password-file takes a value, so
// in the second example pw counts as an operand; this does no harm as long as the row has no
// condition on operands.
constexpr Row kAnsibleVault[] = {
    {.id = "secrets.ansible-vault-decrypt",
     .verb = "decrypt|view",
     .decision = kAsk,
     .description = "ansible-vault decrypt and view show a vault's secrets in plain text",
     .examples = kWords<"ansible-vault view group_vars/prod/vault.yml",
                        "ansible-vault decrypt --vault-password-file pw vault.yml">,
     .near_misses = kWords<"ansible-vault encrypt vault.yml">},
};

// gpg names its actions by options, so the rows use any_of in place of a verb. Names are matched
// whole: `--export` does not meet the row for --export-secret-keys. Deleting a private key is
// denied, also when the public key goes with it; deleting public keys alone asks.
constexpr Row kGpg[] = {
    {.id = "secrets.gpg-delete-secret-keys",
     .any_of = kWords<"--delete-secret-keys", "--delete-secret-and-public-keys",
                      "--delete-secret-and-public-key", "--delete-secret-key">,
     .description = "gpg --delete-secret-keys deletes private keys",
     .examples = kWords<"gpg --batch --yes --delete-secret-keys ABCD1234">,
     .near_misses = kWords<"gpg --list-secret-keys">},
    {.id = "secrets.gpg-export-secret-keys",
     .any_of = kWords<"--export-secret-keys", "--export-secret-subkeys">,
     .description = "gpg --export-secret-keys writes private keys out",
     .examples = kWords<"gpg --armor --export-secret-keys bob@example.com">,
     .near_misses = kWords<"gpg --armor --export bob@example.com">},
    {.id = "secrets.gpg-delete-keys",
     .decision = kAsk,
     .any_of = kWords<"--delete-keys", "--delete-key">,
     .description = "gpg --delete-keys deletes public keys from the keyring",
     .examples = kWords<"gpg --delete-keys ABCD1234">},
};

// Each entry ties a name to the specs and rows used for it. A null global spec means the program
// has no subcommands and its rows see all the words. pass, gopass and passage appear twice, once
// without verbs for kPass and once with them for kPassVerbs, so a lookup has to try every entry
// with the name: stopping at the first would lose the rm row.
constexpr Program kPrograms[] = {
    {"vault", &kVerbFirst, &kAnyOrder, kVault},
    {"op", &kOpGlobal, &kOpOptions, kOp},
    {"bw", &kBwGlobal, &kBwOptions, kBw},
    {"doppler", &kSecretRunGlobal, &kSecretRunOptions, kDoppler},
    {"infisical", &kSecretRunGlobal, &kSecretRunOptions, kInfisical},
    {"pass", nullptr, &kPassOptions, kPass},
    {"gopass", nullptr, &kPassOptions, kPass},
    {"passage", nullptr, &kPassOptions, kPass},
    {"pass", &kVerbFirst, &kPassOptions, kPassVerbs},
    {"gopass", &kVerbFirst, &kPassOptions, kPassVerbs},
    {"passage", &kVerbFirst, &kPassOptions, kPassVerbs},
    {"keepassxc-cli", &kVerbFirst, &kKeepassOptions, kKeepass},
    {"lpass", &kVerbFirst, &kAnyOrder, kLpass},
    {"secret-tool", &kVerbFirst, &kAnyOrder, kSecretTool},
    {"security", &kSecurityGlobal, &kSecurityOptions, kSecurity},
    {"keyring", &kVerbFirst, &kAnyOrder, kKeyring},
    {"sops", nullptr, &kSopsOptions, kSops},
    {"aws-vault", &kSecretRunGlobal, &kSecretRunOptions, kAwsVault},
    {"chamber", &kSecretRunGlobal, &kSecretRunOptions, kChamber},
    {"berglas", &kSecretRunGlobal, &kSecretRunOptions, kBerglas},
    {"ansible-vault", &kVerbFirst, &kAnyOrder, kAnsibleVault},
    {"gpg", nullptr, &kGpgOptions, kGpg},
    {"gpg2", nullptr, &kGpgOptions, kGpg},
};

}  // namespace

// every_command is left empty, as no row here applies regardless of the program. The family holds
// only a view of kPrograms, which is constant data that lasts for the whole run.
constexpr Family kSecretsFamily{"secrets", kPrograms};

}  // namespace corvane::knowledge
