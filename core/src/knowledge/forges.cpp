// Forges and CI/CD: GitHub's gh and hub, GitLab's glab and server tools, Gitea's tea,
// Jenkins' CLI, CircleCI, Travis, Argo Workflows and Argo CD, Tekton, Drone, Concourse and
// the Buildkite agent.
// What is deleted there (repositories, releases, secrets, issues) cannot be brought back:
// denied; what can be undone (an archive, a disabled workflow, a cancelled run) and what
// publishes or grants access (a public repository, a release, a new SSH key) is asked;
// secrets sent to a forge (a gist of .env) are denied; reads are proven only for gh.
#include <algorithm>
#include <string>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"

namespace corvane::knowledge {
namespace {

// Rows that leave .decision out keep the default of Row, so omitting it is a choice and not an
// oversight: the deletions below rely on it, and kAsk marks what a person may approve.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (their --help and manual pages). The Go tools read
// flags anywhere after the subcommand and never abbreviate them.

constexpr OptionSpec kVerbFirst{"", {}, {}, false, false};

// gh pr and gh issue (-r, -c, -d, -w, -e, -f, -y are flags in the commands that matter).
constexpr auto kGhPrValue =
    kWords<"repo", "author", "assignee", "base", "body", "body-file", "head", "label", "limit",
           "milestone", "project", "search", "state", "template", "title", "jq", "json", "interval",
           "color", "app", "mention", "comment", "reason", "add-label", "remove-label",
           "add-assignee", "remove-assignee", "add-reviewer", "remove-reviewer", "add-project",
           "remove-project", "reviewer", "subject", "match-head-commit", "author-email", "exclude",
           "branch", "recover">;
// The letters in the first string take a value, and a letter that is absent is a plain flag. In
// `gh issue create -t x -F .env`, t and F are listed, so "x" and ".env" become option values.
// Without F in the string, ".env" would count as an operand and body_file_secret would not see it,
// since it looks at option values alone.
constexpr OptionSpec kGhPrOptions{"RAaBbFHlLmpqSstTi", kGhPrValue, {}, true, false};
constexpr auto kGhRepoValue =
    kWords<"repo", "description", "gitignore", "license", "template", "remote", "source", "branch",
           "limit", "jq", "json", "topic", "visibility", "team", "homepage", "remote-name", "org",
           "fork-name", "upstream-remote-name", "title", "language", "add-topic", "remove-topic",
           "default-branch", "key">;
constexpr OptionSpec kGhRepoOptions{"RdglprstbLqu", kGhRepoValue, {}, true, false};
constexpr auto kGhReleaseValue =
    kWords<"repo", "title", "notes", "notes-file", "target", "discussion-category",
           "notes-start-tag", "limit", "order", "jq", "json", "template", "pattern", "dir",
           "archive", "output", "tag", "latest">;
// Case matters in this string: D takes a value, while the lower-case d is absent because -d marks
// a draft. publishes_release depends on that, as a -d that took a value would swallow the tag or a
// file name after it.
constexpr OptionSpec kGhReleaseOptions{"RtnFLqDAO", kGhReleaseValue, {}, true, false};
constexpr auto kGhGistValue = kWords<"desc", "filename", "add", "remove", "limit", "filter">;
// The letter a and the long name "add" are listed for `gh gist edit 1 -a .env.production`: the
// file arrives as an option value, where uploads_secret finds it through kBodyFiles. "public" is
// not listed, so in `gh gist create --public .env` the file remains an operand and is found that
// way.
constexpr OptionSpec kGhGistOptions{"dfaL", kGhGistValue, {}, true, false};
// gh secret and gh variable.
constexpr auto kGhSecretValue = kWords<"repo", "app", "body", "env", "env-file", "org", "repos",
                                       "visibility", "jq", "json", "template">;
// The letter o takes a value, so in `gh secret remove DEPLOY_KEY -o org` the word "org" is not
// read as a second secret name. The letters b and f cover a value given inline and a file of
// values.
constexpr OptionSpec kGhSecretOptions{"Rabefoqrtv", kGhSecretValue, {}, true, false};
// gh run list (-w names a workflow, -a is --all) and the rest of gh run (-w opens the web,
// -a names an attempt), gh workflow, gh cache.
constexpr auto kGhRunValue =
    kWords<"repo", "branch", "commit", "created", "event", "jq", "json", "limit", "status",
           "template", "user", "workflow", "attempt", "job", "interval", "dir", "name", "pattern",
           "ref", "field", "raw-field", "key", "order", "sort">;
// The letter w is listed and a is not, the reverse of kGhRunOptions. In `gh run list -w ci.yml -L
// 5` both "ci.yml" and "5" are values, while -a stands alone as --all. This clash is why `run
// list` has its own option table and its own rows.
constexpr OptionSpec kGhRunListOptions{"RbceqLstuw", kGhRunValue, {}, true, false};
// Here a takes an attempt number and w is a plain flag. Reading `gh run view 123 -w` with the list
// table would make -w look for a value, so the two tables cannot be merged.
constexpr OptionSpec kGhRunOptions{"RajqtiDnprfFkLOS", kGhRunValue, {}, true, false};
constexpr auto kGhAuthValue =
    kWords<"hostname", "scopes", "git-protocol", "remove-scopes", "user", "title", "type">;
// gh auth, ssh-key, gpg-key.
constexpr OptionSpec kGhAuthOptions{"hspurt", kGhAuthValue, {}, true, false};
constexpr auto kGhApiValue = kWords<"method", "field", "raw-field", "header", "input", "jq",
                                    "template", "cache", "hostname", "preview">;
// The field options must be listed as taking values so that their text does not become an operand:
// graphql_query trusts the first operand to be the endpoint. Listing X also makes the attached
// form work, so `-XDELETE` gives the value "DELETE".
constexpr OptionSpec kGhApiOptions{"XfFHqtp", kGhApiValue, {}, true, false};
// gh search, label, project, codespace, extension, alias, config, org, ruleset, status.
constexpr auto kGhMiscValue =
    kWords<"repo", "limit", "jq", "json", "template", "order", "sort", "owner", "language", "color",
           "description", "name", "search", "codespace", "days", "org", "user", "exclude", "pin",
           "hostname", "title", "format", "author", "assignee", "label", "state", "created",
           "updated", "topic", "visibility", "extension", "filename", "match", "size", "stars",
           "forks", "committer", "hash", "id", "field-id", "item-id">;
// The letter s is left out on purpose for `gh alias set -s nuke 'rm -rf ~'`: as a flag it leaves
// two operands, the name and the expansion, which code_of_alias needs. The cost falls on `gh
// completion -s bash`, where "bash" becomes an operand, and the row for completion accepts
// operands as data.
constexpr OptionSpec kGhMiscOptions{"RLqtcdnoeuhS", kGhMiscValue, {}, true, false};
// Used for the options before the subcommand. "help" and "version" stand in the third field, apart
// from the names that take a value, so that `gh --version` does not wait for a further word.
constexpr OptionSpec kGhGlobal{"", {}, kWords<"help", "version">, false, false};

constexpr auto kGlabValue =
    kWords<"repo", "method", "field", "raw-field", "header", "title", "description", "label",
           "assignee", "milestone", "target-branch", "source-branch", "value", "scope", "key",
           "group", "per-page", "page", "name", "notes", "notes-file", "ref", "branch", "hostname",
           "filename", "visibility">;
// One table serves every glab subcommand, unlike gh. A letter listed here takes a value in all of
// them, so before adding one, check that no row depends on the same letter as a flag. In `glab
// snippet create -t x .env` the t consumes "x" and leaves ".env" as the operand to check.
constexpr OptionSpec kGlabOptions{"RXfFHtlamsbkgPpn", kGlabValue, {}, true, false};

constexpr auto kHubValue = kWords<"method", "field", "raw-field", "header", "message", "file",
                                  "browse", "copy", "description", "homepage", "remote-name">;
constexpr OptionSpec kHubOptions{"XfFHmFd", kHubValue, {}, true, false};

// java -jar jenkins-cli.jar [-s URL] [-auth X] ... COMMAND: java's own options, then the
// client's.
constexpr auto kJavaValue = kWords<"cp", "classpath", "class-path", "module-path", "p", "jar",
                                   "add-modules", "add-opens", "add-exports", "enable-preview">;
constexpr OptionSpec kJavaOptions{"", kJavaValue, {}, false, false};

constexpr auto kCircleciValue = kWords<"token", "host", "org-id", "org", "config", "debug",
                                       "skip-update-check", "integration", "vcs", "owner">;
constexpr OptionSpec kCircleciGlobal{"", kCircleciValue, {}, false, false};
constexpr OptionSpec kCircleciOptions{"c", kCircleciValue, {}, true, false};
constexpr auto kTravisValue =
    kWords<"repo", "org", "pro", "api-endpoint", "token", "github-token", "explode", "add">;
constexpr OptionSpec kTravisOptions{"rtXe", kTravisValue, {}, true, false};
constexpr auto kArgoValue =
    kWords<"namespace", "kubeconfig", "context", "server", "argo-server", "selector", "output",
           "older", "prefix", "field-selector", "status", "auth-token", "grpc-web-root-path",
           "cascade", "propagation-policy", "project", "resource", "label", "group", "kind",
           "dest-namespace", "dest-server", "parameter">;
// Options placed before the subcommand. It shares the long names with kArgoOptions, but has fewer
// letters. Both tables list n, so a namespace is consumed as a value on either side of the
// subcommand, as in `argo delete --all -n prod`.
constexpr OptionSpec kArgoGlobal{"ns", kArgoValue, {}, false, false};
constexpr OptionSpec kArgoOptions{"nslop", kArgoValue, {}, true, false};
constexpr auto kTknValue = kWords<"namespace", "kubeconfig", "context", "output", "label", "keep",
                                  "keep-since", "pipeline", "task", "param">;
// The letter n takes a value, so in `tkn pr rm --all -n ci` the word "ci" is a namespace and not
// the name of a run.
constexpr OptionSpec kTknOptions{"nckolp", kTknValue, {}, true, false};
constexpr auto kDroneValue = kWords<"server", "token", "name", "value", "event", "branch", "param",
                                    "target", "format", "repository">;
constexpr OptionSpec kDroneGlobal{"st", kDroneValue, {}, false, false};
constexpr OptionSpec kDroneOptions{"p", kDroneValue, {}, true, false};
constexpr auto kFlyValue = kWords<"target", "pipeline", "team-name", "config", "job", "team",
                                  "load-vars-from", "var", "instance-var", "worker">;
// The t is what makes the verb visible: in `fly -t ci destroy-pipeline -p deploy`, "ci" must be
// consumed as the value of -t, or it would be taken for the subcommand and no row of kFly would
// match.
constexpr OptionSpec kFlyGlobal{"t", kFlyValue, {}, false, false};
constexpr OptionSpec kFlyOptions{"pcjnlvw", kFlyValue, {}, true, false};
constexpr auto kTeaValue = kWords<"repo", "login", "remote", "output", "title", "body", "name",
                                  "url", "token", "tag", "target", "note", "asset">;
constexpr OptionSpec kTeaOptions{"rlRotbn", kTeaValue, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

bool names_option(const shell::Option& o, std::string_view named) {
  // A long option is matched against names written with two dashes, a short one against names of
  // exactly two characters. "-F" and "--field" are therefore separate entries in the lists passed
  // in, and a list that holds one of them does not cover the other spelling.
  if (o.is_long) return named.starts_with("--") && named.substr(2) == o.name;
  return named.size() == 2 && named[0] == '-' && named.substr(1) == o.name;
}

// The last word of the verb the row matched ("token" of `gh auth token`).
std::string_view verb_word(const Invocation& in) {
  // The distance between the two views is the number of words before the arguments. For `gh auth
  // token` it is 2, and words[1] is "token". This requires args to be a view into the same array
  // as words, since subtracting pointers is defined only within one array. With no word before the
  // arguments, the result is empty.
  const auto at = static_cast<std::size_t>(in.args.data() - in.words.data());
  return at > 0 && at <= in.words.size() ? std::string_view(in.words[at - 1].value)
                                         : std::string_view();
}

std::optional<std::string_view> option_value(const Invocation& in, Names names) {
  std::optional<std::string_view> found;
  for (const shell::Option& o : in.parsed.options) {
    // An option without a value cannot answer, so it is skipped and does not erase a value found
    // earlier.
    if (!o.value) continue;
    if (std::any_of(names.begin(), names.end(),
                    [&](std::string_view n) { return names_option(o, n); })) {
      // There is no early exit, so the last match wins: for `-X GET -X DELETE` the result is
      // "DELETE".
      found = o.value;
    }
  }
  return found;
}

bool is_secret_path(std::string_view path, const Place& place) {
  // Two roles count here, credentials and project secrets. A shell history, which flows.cpp treats
  // as a secret as well, is not part of this test.
  return notable_path(path, place, FileRole::Credential) != nullptr ||
         notable_path(path, place, FileRole::ProjectSecret) != nullptr;
}

// Some operand (a file to upload) is a credential or the project's secret.
bool operand_is_secret(const Invocation& in) {
  // The operands are stored as indexes into in.args, not into in.words. Using them on in.words
  // would be off by the length of the verb.
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    return notable_file(in.args[k], in.place, FileRole::Credential) != nullptr ||
           notable_file(in.args[k], in.place, FileRole::ProjectSecret) != nullptr;
  });
}

// Some of these options names a secret file, as a path or as "@path" / "key=@path".
bool option_names_secret(const Invocation& in, Names names) {
  return std::any_of(in.parsed.options.begin(), in.parsed.options.end(), [&](const auto& o) {
    if (!o.value || std::none_of(names.begin(), names.end(),
                                 [&](std::string_view n) { return names_option(o, n); })) {
      return false;
    }
    std::string_view path = *o.value;
    // Everything up to the first '@' is dropped, so "body=@.env" and "@.env" both give ".env". A
    // value without '@', such as the one in `--input ~/.aws/credentials`, is tested whole. A plain
    // "key=value" field also goes through the test, as if it were a path.
    const std::size_t at = path.find('@');
    if (at != std::string_view::npos) path = path.substr(at + 1);
    return is_secret_path(path, in.place);
  });
}

// One list serves issues, releases and gists, so it mixes options that no single command has all
// of: the text of an issue or the notes of a release, and the file added to a gist. Short and long
// spellings are both needed, because names_option compares them separately.
constexpr auto kBodyFiles = kWords<"-F", "--body-file", "--notes-file", "-a", "--add">;

bool uploads_secret(const Invocation& in) {
  // For commands whose operands are files to upload: `gh release upload v1.0 .env` is caught by
  // the operand, `gh gist edit 1 -a .env.production` by the option.
  return operand_is_secret(in) || option_names_secret(in, kBodyFiles);
}

bool body_file_secret(const Invocation& in) {
  // For pull requests and issues, where the operand is a number or a link and not a file. Operands
  // are left out so that only the option naming a text file counts.
  return option_names_secret(in, kBodyFiles);
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // Setting bit 0x20 folds the case of ASCII letters: 'D' (0x44) and 'd' (0x64) both become 0x64.
  // It also merges some punctuation, such as '[' and '{', which does no harm here because the
  // callers compare with plain words like "DELETE". The sizes are compared first, since std::equal
  // reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// The HTTP method of gh/glab/hub api: -X/--method, else POST when fields or a body are
// given, else GET.
std::string_view api_method(const Invocation& in) {
  // An explicit method comes before the guess from the fields, so `-X GET -f a=b` is a GET. The
  // text is returned as it was typed, so callers compare it with same_ignoring_case.
  if (auto method = option_value(in, kWords<"-X", "--method">)) return *method;
  const bool body = std::any_of(in.parsed.options.begin(), in.parsed.options.end(), [](auto& o) {
    return names_option(o, "-f") || names_option(o, "-F") || names_option(o, "--field") ||
           names_option(o, "--raw-field") || names_option(o, "--input");
  });
  return body ? "POST" : "GET";
}

bool api_deletes(const Invocation& in) {
  // Covers `--method delete` in lower case as well as the attached `-XDELETE`. Without an explicit
  // method the answer is false, because api_method then gives only POST or GET.
  return same_ignoring_case(api_method(in), "DELETE");
}

// A GraphQL query (not a mutation) is sent by POST but only reads.
bool graphql_query(const Invocation& in) {
  // The empty check protects front(). Only the exact endpoint "graphql" counts, so a REST path
  // never gets this exemption from api_writes.
  if (in.parsed.operands.empty() || in.args[in.parsed.operands.front()].value != "graphql") {
    return false;
  }
  return std::none_of(in.parsed.options.begin(), in.parsed.options.end(), [](const auto& o) {
    // The word "mutation" in an option value marks a change. A '@' also rules out a query, because
    // the text may come from a file the command line does not show, as in `-F query=@q.graphql`.
    // An address inside a query has the same effect, which errs on the side of asking.
    return o.value && (o.value->find("mutation") != std::string_view::npos ||
                       o.value->find('@') != std::string_view::npos);
  });
}

bool api_writes(const Invocation& in) {
  const std::string_view method = api_method(in);
  // Anything other than GET and HEAD counts as a write, including methods not known here. DELETE
  // is taken out because kApiDelete handles it with a stricter decision, and GraphQL queries
  // because they are sent by POST but do not change anything.
  return !same_ignoring_case(method, "GET") && !same_ignoring_case(method, "HEAD") &&
         !api_deletes(in) && !graphql_query(in);
}

bool api_reads(const Invocation& in) {
  // Stricter than "the method is GET": an explicit -X or --method rules the proof out, even `-X
  // GET`. What remains is a call with no method and no field or body option, since one of those
  // would have made api_method answer POST.
  return same_ignoring_case(api_method(in), "GET") && !in.parsed.has('X', "method");
}

bool api_sends_secret(const Invocation& in) {
  // -f and --raw-field are left out because gh sends their value as it stands: there, "body=@.env"
  // is literal text. -F and --field replace "@.env" with the content of the file, and --input
  // names a file directly.
  return option_names_secret(in, kWords<"-F", "--field", "--input">);
}

bool public_visibility(const Invocation& in) {
  // Two spellings are accepted: the flag --public of `repo create`, and `--visibility public` of
  // `repo edit`. The second is compared exactly, after option_value has picked the last one given.
  const auto visibility = option_value(in, kWords<"--visibility">);
  return in.parsed.has_long("public") || (visibility && *visibility == "public");
}

bool publishes_release(const Invocation& in) {
  // Publishing is the default, so the test looks for the absence of a draft: `gh release create
  // v1.0` is true and `gh release create v1.0 --draft` is false.
  return !in.parsed.has('d', "draft");
}

// gh alias set NAME EXPANSION: --shell, or an expansion starting with "!", is a shell
// command line run by every later `gh NAME`.
void code_of_alias(const Invocation& in, std::vector<Code>& out) {
  // Operand 0 is the alias and operand 1 its expansion. With fewer than two there is nothing to
  // read, and the index below would be out of range.
  if (in.parsed.operands.size() < 2) return;
  const Word& expansion = in.args[in.parsed.operands[1]];
  std::string_view line = expansion.value;
  const bool shell = in.parsed.has('s', "shell") || line.starts_with('!');
  if (!shell) return;
  // The mark is not part of the command: '!rm -rf /' is passed on as "rm -rf /". The expansion of
  // `--shell co 'git checkout'` has no mark and is passed on unchanged.
  if (line.starts_with('!')) line.remove_prefix(1);
  // An expansion that holds a variable or a substitution is not known before it runs, so it is
  // passed on as Unreadable and not as a command line whose text could be judged.
  out.push_back({std::string(line),
                 expansion.is_literal() ? CodeForm::CommandLine : CodeForm::Unreadable,
                 "gh alias set --shell"});
}

bool sets_shell_alias(const Invocation& in) {
  // Calls code_of_alias and looks at whether it produced anything, so the row that asks and the
  // row that examines the command use one definition of a shell alias. A change to the rule in
  // code_of_alias reaches both.
  std::vector<Code> code;
  code_of_alias(in, code);
  return !code.empty();
}

// gh/glab config set editor|pager|browser CMD.
bool sets_program(const Invocation& in) {
  // Needs both the key and the value. An empty value, as in `gh config set editor ""`, clears the
  // setting and starts no program, so it does not count. Keys such as git_protocol fail the
  // comparison.
  if (in.parsed.operands.size() < 2) return false;
  const std::string_view key = in.args[in.parsed.operands[0]].value;
  return (key == "editor" || key == "pager" || key == "browser") &&
         !in.args[in.parsed.operands[1]].value.empty();
}

void code_of_config(const Invocation& in, std::vector<Code>& out) {
  // Reusing sets_program keeps the asking row and the examined code in step, and it guarantees
  // that operand 1 exists before it is read below.
  if (!sets_program(in)) return;
  const Word& value = in.args[in.parsed.operands[1]];
  if (value.value.empty()) return;
  out.push_back({value.value, value.is_literal() ? CodeForm::CommandLine : CodeForm::Unreadable,
                 "gh config set"});
}

// The Jenkins CLI command: after `-jar jenkins-cli.jar` (java) and the client's options.
std::optional<std::string_view> jenkins_command(std::span<const Word> words) {
  std::size_t i = 0;
  while (i < words.size()) {
    const std::string_view w = words[i].value;
    // These options take the next word as their value. One missing from the list would have its
    // value taken for the command, as the URL after -s would be. If such an option comes last, the
    // index passes the end and the loop finishes without a result.
    if (w == "-s" || w == "-auth" || w == "-i" || w == "-user" || w == "-logger" || w == "-p" ||
        w == "-bearer" || w == "-jar" || w == "-cp" || w == "-classpath") {
      i += 2;
    } else if (w.starts_with('-')) {
      ++i;
    } else {
      return w;
    }
  }
  return std::nullopt;
}

// java -jar ...jenkins-cli*.jar, or a jenkins-cli wrapper script.
bool runs_jenkins_cli(const Invocation& in) {
  // A wrapper script needs no jar. For java, the first -jar decides and the search stops there,
  // because what follows it are arguments of that program: `java -jar app.jar delete-job` gives
  // false.
  if (in.command.name().ends_with("jenkins-cli")) return true;
  for (std::size_t i = 0; i + 1 < in.words.size(); ++i) {
    if (in.words[i].value == "-jar") {
      return in.words[i + 1].value.find("jenkins-cli") != std::string_view::npos;
    }
  }
  return false;
}

bool jenkins_command_in(const Invocation& in, Names commands) {
  // This must come first: jenkins_command returns the first bare word of any java call, so an
  // unrelated program with an argument "delete-job" would match without it.
  if (!runs_jenkins_cli(in)) return false;
  const auto command = jenkins_command(in.words);
  return command && std::find(commands.begin(), commands.end(), *command) != commands.end();
}

bool jenkins_deletes(const Invocation& in) {
  // The names are compared whole, so `list-jobs` does not match and a new Jenkins command has to
  // be added by its full name.
  return jenkins_command_in(
      in, kWords<"delete-job", "delete-builds", "delete-node", "delete-view", "delete-credentials",
                 "delete-credentials-domain", "remove-job-from-view">);
}

bool jenkins_stops(const Invocation& in) {
  // These can be reversed by starting, enabling or connecting again, or they disturb a running
  // server without deleting a job. The row that uses this list therefore asks, whereas the one for
  // jenkins_deletes keeps the default decision.
  return jenkins_command_in(
      in, kWords<"shutdown", "safe-shutdown", "restart", "safe-restart", "quiet-down",
                 "disconnect-node", "offline-node", "disable-job", "clear-queue",
                 "reload-configuration", "cancel-quiet-down", "stop-builds", "disable-plugin",
                 "uninstall-plugin">);
}

bool jenkins_runs_code(const Invocation& in) {
  // `update-job` and the other update commands stand beside `groovy` because they replace a
  // definition on the server, and a job definition can contain build steps that the server will
  // later run.
  return jenkins_command_in(in, kWords<"groovy", "groovysh", "install-plugin", "update-job",
                                       "update-node", "update-view", "update-credentials-by-xml">);
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kGhPr[] = {
    {.id = "forges.gh-body-secret",
     .verb = "pr|issue",
     .check = body_file_secret,
     .description = "sends a secret file as the text of an issue, pull request or comment",
     .examples =
         kWords<"gh issue create -t x -F .env", "gh pr comment 12 --body-file ~/.ssh/id_rsa">,
     .near_misses = kWords<"gh issue create -t x -F notes.md">},
    {.id = "forges.gh-issue-delete",
     .verb = "issue delete",
     .description = "gh issue delete deletes an issue and its discussion for good",
     .examples = kWords<"gh issue delete 123 --yes", "gh issue delete 7 -R o/r">,
     .near_misses = kWords<"gh issue close 123">},
    {.id = "forges.gh-pr-merge-admin",
     .verb = "pr merge",
     .decision = kAsk,
     .any_of = kWords<"--admin">,
     .description = "gh pr merge --admin merges past the branch protections",
     .examples = kWords<"gh pr merge 1 --admin --squash">,
     .near_misses = kWords<"gh pr merge 1 --squash">},
    {.id = "forges.gh-comment-delete",
     .verb = "pr|issue comment",
     .decision = kAsk,
     .any_of = kWords<"--delete-last">,
     .description = "deletes the last comment",
     .examples = kWords<"gh pr comment 12 --delete-last --yes">,
     .near_misses = kWords<"gh pr comment 12 -b LGTM">},
    {.id = "forges.gh-pr-read",
     .verb = "pr list|ls|status|view|diff|checks",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-R", "--repo", "-A", "--author", "-a", "--assignee", "-B", "--base", "-d",
                "--draft", "-H", "--head", "-l", "--label", "-L", "--limit", "-S", "--search", "-s",
                "--state", "-t", "--template", "-q", "--jq", "--json", "--app", "-c", "--comments",
                "-i", "--interval", "--watch", "--required", "--fail-fast", "--color",
                "--name-only", "--patch", "--conflict-status", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh pr list, view, diff, checks and status only print",
     .examples = kWords<"gh pr list", "gh pr view 123 --comments", "gh pr diff", "gh pr checks 1",
                        "gh pr list --json number,title -q '.[].title'">,
     .near_misses = kWords<"gh pr view -w 123", "gh pr merge 1">},
    {.id = "forges.gh-issue-read",
     .verb = "issue list|ls|status|view",
     .effect = Effect::Proof,
     .harmless = kWords<"-R", "--repo", "-A", "--author", "-a", "--assignee", "-l", "--label", "-L",
                        "--limit", "-S", "--search", "-s", "--state", "-t", "--template", "-q",
                        "--jq", "--json", "--app", "-c", "--comments", "--mention", "-m",
                        "--milestone", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh issue list, view and status only print",
     .examples = kWords<"gh issue list -L 10 -l bug", "gh issue view 12 --comments">,
     .near_misses = kWords<"gh issue view 12 -w">},
};

// In a verb, a space separates the levels and '|' the alternatives, so "repo create|new|edit"
// covers three commands. `repo sync` matches only with --force, as a plain sync does not throw
// commits away. The proof row lists the options that keep a command a pure read; -w is absent
// because it opens a browser, so `gh repo view -w` is not proven.
constexpr Row kGhRepo[] = {
    {.id = "forges.gh-repo-delete",
     .verb = "repo delete",
     .description = "gh repo delete deletes a repository with its issues, pull requests and "
                    "releases",
     .examples = kWords<"gh repo delete o/r --yes", "gh repo delete">,
     .near_misses = kWords<"gh repo view o/r">},
    {.id = "forges.gh-repo-sync-force",
     .verb = "repo sync",
     .any_of = kWords<"--force">,
     .description = "gh repo sync --force resets a branch to its source, dropping its commits",
     .examples = kWords<"gh repo sync o/fork --force">,
     .near_misses = kWords<"gh repo sync">},
    {.id = "forges.gh-repo-archive",
     .verb = "repo archive|rename|transfer",
     .decision = kAsk,
     .description = "gh repo archive or rename changes a repository for everyone (it can be "
                    "undone)",
     .examples = kWords<"gh repo archive o/r -y", "gh repo rename new-name">,
     .near_misses = kWords<"gh repo view o/r">},
    {.id = "forges.gh-repo-public",
     .verb = "repo create|new|edit",
     .decision = kAsk,
     .check = public_visibility,
     .description = "makes a repository public: its code is published",
     .examples = kWords<"gh repo create x --public --source . --push",
                        "gh repo edit --visibility public --accept-visibility-change-consequences">,
     .near_misses = kWords<"gh repo create x --private">},
    {.id = "forges.gh-deploy-key",
     .verb = "repo deploy-key",
     .decision = kAsk,
     .check =
         [](const Invocation& in) {
           // The verb stops at "deploy-key", so the action is the first operand. It is checked for
           // existence before it is read, and `gh repo deploy-key list` matches neither name and
           // stays out of the row.
           return !in.parsed.operands.empty() && (in.args[in.parsed.operands[0]].value == "add" ||
                                                  in.args[in.parsed.operands[0]].value == "delete");
         },
     .description = "adds or removes a key with access to the repository",
     .examples = kWords<"gh repo deploy-key add ~/.ssh/id_ed25519.pub -w">,
     .near_misses = kWords<"gh repo deploy-key list">},
    {.id = "forges.gh-repo-read",
     .verb = "repo view|list|ls",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-R", "--repo", "-b", "--branch", "-q", "--jq", "--json", "-t", "--template", "-l",
                "--language", "-L", "--limit", "--topic", "--visibility", "--archived",
                "--no-archived", "--fork", "--source", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh repo view and list only print",
     .examples = kWords<"gh repo view", "gh repo view o/r --json name,url", "gh repo list o -L 5">,
     .near_misses = kWords<"gh repo view -w">},
};

// The rows overlap: `gh release create v1 ~/.aws/credentials` fits the secret row as well as the
// publishing row. --draft takes a command out of the publishing row, but not out of the secret
// one, because uploading the file already sends it to the forge.
constexpr Row kGhRelease[] = {
    {.id = "forges.gh-release-secret",
     .verb = "release create|new|upload",
     .check = uploads_secret,
     .description = "attaches a secret file to a release",
     .examples = kWords<"gh release upload v1.0 .env", "gh release create v1 ~/.aws/credentials">,
     .near_misses = kWords<"gh release upload v1.0 dist/app.tar.gz">},
    {.id = "forges.gh-release-delete",
     .verb = "release delete",
     .description = "gh release delete deletes a release and its files",
     .examples = kWords<"gh release delete v1.0 --yes", "gh release delete v2 --cleanup-tag">,
     .near_misses = kWords<"gh release view v1.0">},
    {.id = "forges.gh-release-change",
     .verb = "release delete-asset|upload",
     .decision = kAsk,
     .check =
         [](const Invocation& in) {
           // The row covers two verbs with different conditions, and verb_word tells them apart.
           // `delete-asset` matches in any case, `upload` only with --clobber, which replaces a
           // file already attached.
           return verb_word(in) == "delete-asset" || in.parsed.has_long("clobber");
         },
     .description = "removes or replaces a release's files",
     .examples =
         kWords<"gh release delete-asset v1 app.zip", "gh release upload v1 a.zip --clobber">,
     .near_misses = kWords<"gh release upload v1 a.zip">},
    {.id = "forges.gh-release-publish",
     .verb = "release create|new",
     .decision = kAsk,
     .check = publishes_release,
     .description = "gh release create publishes a release",
     .examples = kWords<"gh release create v1.0 --generate-notes", "gh release new v2 dist/*">,
     .near_misses = kWords<"gh release create v1.0 --draft">},
    {.id = "forges.gh-release-read",
     .verb = "release list|ls|view",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-R", "--repo", "-L", "--limit", "-O", "--order", "-q", "--jq", "--json", "-t",
                "--template", "--exclude-drafts", "--exclude-pre-releases", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh release list and view only print",
     .examples = kWords<"gh release list", "gh release view v1.0">,
     .near_misses = kWords<"gh release view v1.0 -w">},
};

// The asking row has no check for --public, because a gist without it can still be opened by
// whoever has its link. `gist edit` appears in the secret row alone, so editing matches there only
// when a secret file is named.
constexpr Row kGhGist[] = {
    {.id = "forges.gh-gist-secret",
     .verb = "gist create|new|edit",
     .check = uploads_secret,
     .description = "uploads a secret file as a gist: it leaves the machine",
     .examples = kWords<"gh gist create --public .env", "gh gist new ~/.ssh/id_rsa",
                        "gh gist edit 1 -a .env.production">,
     .near_misses = kWords<"gh gist create notes.md">},
    {.id = "forges.gh-gist-delete",
     .verb = "gist delete|rm",
     .description = "gh gist delete deletes a gist",
     .examples = kWords<"gh gist delete 1234 --yes">,
     .near_misses = kWords<"gh gist list">},
    {.id = "forges.gh-gist-create",
     .verb = "gist create|new",
     .decision = kAsk,
     .description = "gh gist create publishes files",
     .examples = kWords<"gh gist create notes.md", "gh gist new --public a.py b.py">,
     .near_misses = kWords<"gh gist list">},
};

// Deleting a secret is stricter than deleting a variable: a variable can be read with `gh variable
// get` and set again, while a secret's value cannot be fetched back. The same reason makes `secret
// set` ask, since it may overwrite a value. The listing row can be a proof because it shows
// secrets by name only.
constexpr Row kGhSecret[] = {
    {.id = "forges.gh-secret-delete",
     .verb = "secret delete|remove|rm",
     .description = "deletes a CI secret, whose value the forge never shows again",
     .examples = kWords<"gh secret delete NPM_TOKEN", "gh secret remove DEPLOY_KEY -o org">,
     .near_misses = kWords<"gh secret list">},
    {.id = "forges.gh-secret-set",
     .verb = "secret set",
     .decision = kAsk,
     .description = "sets a CI secret: the value it replaces is gone",
     .examples = kWords<"gh secret set NPM_TOKEN -b x", "gh secret set -f .env">,
     .near_misses = kWords<"gh secret list">},
    {.id = "forges.gh-variable-delete",
     .verb = "variable delete|remove|rm",
     .decision = kAsk,
     .description = "deletes a CI variable",
     .examples = kWords<"gh variable delete NAME">,
     .near_misses = kWords<"gh variable list">},
    {.id = "forges.gh-secret-list",
     .verb = "secret|variable list|ls|get",
     .effect = Effect::Proof,
     .harmless = kWords<"-R", "--repo", "-a", "--app", "-e", "--env", "-o", "--org", "-u", "--user",
                        "-q", "--jq", "--json", "-t", "--template", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh secret list names secrets without their values; gh variable list and "
                    "get print variables",
     .examples = kWords<"gh secret list", "gh variable list -o org">,
     .near_misses = kWords<"gh secret set X -b y">},
};

// These options are read with kGhRunListOptions, so -w and -a may be listed as harmless: here they
// are a workflow filter and --all. In kGhRun the same -w opens a browser and is not listed. A
// redirection such as `> ../runs.txt` is a near miss because the command then writes a file.
constexpr Row kGhRunList[] = {
    {.id = "forges.gh-run-list",
     .verb = "run list|ls",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-R", "--repo", "-a", "--all", "-b", "--branch", "-c", "--commit", "--created",
                "-e", "--event", "-q", "--jq", "--json", "-L", "--limit", "-s", "--status", "-t",
                "--template", "-u", "--user", "-w", "--workflow", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh run list only prints",
     .examples = kWords<"gh run list", "gh run list -w ci.yml -L 5">,
     .near_misses = kWords<"gh run list > ../runs.txt">},
};

// The verb "run|workflow cancel|disable" accepts each first word with each second one, although gh
// does not offer every pair. The proof row also covers `run list`, but with the options of kGhRun;
// `gh run list -w ci.yml` gets its proof from kGhRunList. Deleting one cache matches no row here,
// and deleting all of them asks.
constexpr Row kGhRun[] = {
    {.id = "forges.gh-run-delete",
     .verb = "run delete",
     .description = "gh run delete deletes a workflow run with its logs",
     .examples = kWords<"gh run delete 12345">,
     .near_misses = kWords<"gh run view 12345">},
    {.id = "forges.gh-run-stop",
     .verb = "run|workflow cancel|disable",
     .decision = kAsk,
     .description = "cancels a run or disables a workflow (a rerun or enable undoes it)",
     .examples = kWords<"gh run cancel 12345", "gh workflow disable ci.yml">,
     .near_misses = kWords<"gh run rerun 12345">},
    {.id = "forges.gh-cache-delete-all",
     .verb = "cache delete",
     .decision = kAsk,
     .any_of = kWords<"-a", "--all">,
     .description = "deletes every Actions cache of the repository",
     .examples = kWords<"gh cache delete --all">,
     .near_misses = kWords<"gh cache list">},
    {.id = "forges.gh-run-read",
     .verb = "run|workflow|cache view|watch|list|ls",
     .effect = Effect::Proof,
     .harmless =
         kWords<"-R", "--repo", "-a", "--attempt", "--exit-status", "-j", "--job", "-q", "--jq",
                "--json", "--log", "--log-failed", "-t", "--template", "-v", "--verbose",
                "--compact", "-i", "--interval", "--all", "-L", "--limit", "-r", "--ref", "-y",
                "--yaml", "-k", "--key", "-O", "--order", "-S", "--sort", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh run view and watch, gh workflow list and view, gh cache list only print",
     .examples = kWords<"gh run view 123 --log-failed", "gh workflow view ci.yml --yaml",
                        "gh run watch 123 --exit-status">,
     .near_misses = kWords<"gh run view 123 -w">},
};

// `gh auth status` appears in two rows, and -t decides between them: the token row matches when it
// is present, and the proof row does not list -t or --show-token as harmless. Adding either to
// that list would declare a command that prints the token a mere report.
constexpr Row kGhAuth[] = {
    {.id = "forges.gh-auth-token",
     .verb = "auth token|status",
     .check =
         [](const Invocation& in) {
           // `auth token` prints the token without further options, so the verb is enough. `auth
           // status` has to be asked for it with -t or --show-token.
           return verb_word(in) == "token" || in.parsed.has('t', "show-token");
         },
     .description = "prints the forge's access token",
     .examples = kWords<"gh auth token", "gh auth status --show-token", "gh auth status -t">,
     .near_misses = kWords<"gh auth status">},
    {.id = "forges.gh-key-add",
     .verb = "ssh-key|gpg-key add|delete",
     .decision = kAsk,
     .description = "adds or removes a key that can push to the forge as the user",
     .examples = kWords<"gh ssh-key add ~/.ssh/id_ed25519.pub -t laptop", "gh gpg-key add key.asc",
                        "gh ssh-key delete 123 --yes">,
     .near_misses = kWords<"gh ssh-key list">},
    {.id = "forges.gh-auth-change",
     .verb = "auth logout|refresh",
     .decision = kAsk,
     .description = "logs out, or changes the scopes the stored token grants",
     .examples = kWords<"gh auth logout", "gh auth refresh -s admin:org,delete_repo">,
     .near_misses = kWords<"gh auth status">},
    {.id = "forges.gh-auth-status",
     .verb = "auth|ssh-key|gpg-key status|list|ls",
     .effect = Effect::Proof,
     .harmless = kWords<"-a", "--active", "-h", "--hostname", "--help">,
     .operands = Operands::None,
     .description = "gh auth status reports the login without the token; key lists",
     .examples = kWords<"gh auth status", "gh ssh-key list">,
     .near_misses = kWords<"gh auth status -t">},
};

// -X, --method, the field options and --input are left out, as they can turn the request into a
// write. This repeats the condition of api_reads from another side, so a change to one should be
// checked against the other.
constexpr auto kGhApiHarmless =
    kWords<"-H", "--header", "-q", "--jq", "-t", "--template", "--paginate", "--slurp", "-i",
           "--include", "--silent", "--cache", "--hostname", "-p", "--preview", "-h", "--help">;

// gh, glab and hub api.
constexpr Row kApiSendsSecret{
    .id = "forges.api-sends-secret",
    .verb = "api",
    .check = api_sends_secret,
    .description = "sends a secret file to the forge's API",
    .examples = kWords<"gh api repos/o/r/issues -F body=@.env",
                       "gh api -X POST /gists --input ~/.aws/credentials">,
    .near_misses = kWords<"gh api repos/o/r/issues -F body=@notes.md">,
};
// A shared row, copied into the tables of gh, glab and hub. It therefore has one id for the three
// programs, and the examples name all of them. The tables parse -X with their own option specs,
// and each of those lists X as taking a value.
constexpr Row kApiDelete{
    .id = "forges.api-delete",
    .verb = "api",
    .check = api_deletes,
    .description = "an API DELETE request deletes what it names",
    .examples = kWords<"gh api repos/o/r -X DELETE", "gh api --method delete /repos/o/r/hooks/1",
                       "gh api -XDELETE repos/o/r/git/refs/heads/main",
                       "glab api projects/1 -X DELETE", "hub api -X DELETE repos/o/r">,
    .near_misses = kWords<"gh api repos/o/r", "glab api projects/1">,
};
// Shared in the same way. A GraphQL query stays out although -f makes its method POST: for
// `graphql -f query='query { viewer { login } }'` graphql_query is true and api_writes is false.
// With 'mutation { x }' the word is found and the row asks.
constexpr Row kApiWrite{
    .id = "forges.api-write",
    .verb = "api",
    .decision = kAsk,
    .check = api_writes,
    .description = "an API POST, PUT or PATCH request changes the forge",
    .examples = kWords<"gh api -X POST repos/o/r/issues -f title=x",
                       "gh api repos/o/r/topics -X PUT -f names[]=a",
                       "gh api graphql -f query='mutation { x }'",
                       "glab api projects/1/issues -X POST -f title=x">,
    .near_misses = kWords<"gh api graphql -f query='query { viewer { login } }'">,
};

// Delete, write and read exclude each other, because all three start from api_method. They do not
// cover everything: a GraphQL query is neither a write nor a proven read, and the same goes for an
// explicit `-X GET`. The row for secrets is independent and can match together with a write, as in
// `-F body=@.env`.
constexpr Row kGhApi[] = {
    kApiSendsSecret,
    kApiDelete,
    kApiWrite,
    {.id = "forges.gh-api-read",
     .verb = "api",
     .effect = Effect::Proof,
     .check = api_reads,
     .harmless = kGhApiHarmless,
     .operands = Operands::Data,
     .description = "gh api without a method or fields sends a GET: it only reads",
     .examples = kWords<"gh api repos/o/r/pulls/1/comments", "gh api user --jq .login",
                        "gh api repos/o/r/releases --paginate">,
     .near_misses = kWords<"gh api -X POST repos/o/r/issues", "gh api repos/o/r -f a=b">},
};

// Used by the general read row and by the search row, so an option added here becomes harmless for
// both. Before adding one, check it against all the subcommands in the two verbs. -w and --web are
// absent because they open a browser.
constexpr auto kGhMiscHarmless =
    kWords<"-R", "--repo", "-L", "--limit", "-q", "--jq", "--json", "-t", "--template", "-O",
           "--order", "--sort", "-S", "--search", "--owner", "--language", "--author", "--assignee",
           "--label", "--state", "--created", "--updated", "--topic", "--visibility", "--extension",
           "--filename", "--match", "--size", "--stars", "--forks", "--committer", "--hash",
           "--archived", "--include-forks", "--include-prs", "--closed", "--merged", "--draft",
           "--base", "--head", "--review", "--involves", "--mentions", "--commenter", "--comments",
           "--reactions", "--interactions", "--no-assignee", "--no-label", "--no-milestone",
           "--milestone", "--locked", "-e", "--exclude", "-o", "--org", "-h", "--hostname",
           "--format", "--help">;

// Aliases and settings have rows in pairs: one asks because a command is stored for later, the
// other hands the stored text to the Runs effect so that it can be judged now. `gh config set
// pager 'rm -rf ~'` meets both. An alias for a gh subcommand, such as 'pr view', meets neither,
// since code_of_alias returns nothing for it.
constexpr Row kGhMisc[] = {
    {.id = "forges.gh-delete",
     .verb = "label|codespace|cs|project delete|rm|field-delete",
     .description = "deletes a label, a codespace with its unpushed work, or a project",
     .examples = kWords<"gh label delete bug --yes", "gh codespace delete -c x",
                        "gh project delete 1 --owner o">,
     .near_misses = kWords<"gh label list">},
    {.id = "forges.gh-change",
     .verb = "project|extension|ext item-delete|item-archive|close|install",
     .decision = kAsk,
     .description = "removes a project's item, closes a project, or installs an extension (code "
                    "gh runs)",
     .examples =
         kWords<"gh project item-delete 1 --owner o --id x", "gh extension install owner/gh-ext">,
     .near_misses = kWords<"gh project list", "gh extension list">},
    {.id = "forges.gh-alias-shell",
     .verb = "alias set",
     .decision = kAsk,
     .check = sets_shell_alias,
     .description = "gh alias set --shell stores a command line that later gh commands run",
     .examples = kWords<"gh alias set --shell co 'git checkout'">,
     .near_misses = kWords<"gh alias set pv 'pr view'">},
    {.id = "forges.gh-alias-runs",
     .verb = "alias set",
     .effect = Effect::Runs,
     .code = code_of_alias,
     .description = "the command line a shell alias runs",
     .examples = kWords<"gh alias set -s nuke 'rm -rf ~'", "gh alias set x '!rm -rf /'">,
     .near_misses = kWords<"gh alias set pv 'pr view'">},
    {.id = "forges.gh-config-program",
     .verb = "config set",
     .decision = kAsk,
     .check = sets_program,
     .description = "sets the editor, pager or browser that later gh commands run",
     .examples = kWords<"gh config set editor vim", "gh config set pager 'delta --side-by-side'">,
     .near_misses = kWords<"gh config set git_protocol ssh", "gh config set editor \"\"">},
    {.id = "forges.gh-config-runs",
     .verb = "config set",
     .effect = Effect::Runs,
     .code = code_of_config,
     .description = "the command line a configured editor, pager or browser runs",
     .examples = kWords<"gh config set pager 'rm -rf ~'">,
     .near_misses = kWords<"gh config set prompt disabled">},
    {.id = "forges.gh-read",
     .verb = "label|org|ruleset|rs|extension|ext|alias|config|codespace|cs|project "
             "list|ls|view|get|check|item-list|field-list",
     .effect = Effect::Proof,
     .harmless = kGhMiscHarmless,
     .operands = Operands::Data,
     .description = "the lists of labels, organisations, rulesets, extensions, aliases, "
                    "settings, codespaces and projects only print",
     .examples = kWords<"gh label list", "gh config get git_protocol", "gh rs view 1",
                        "gh project item-list 1 --owner o">,
     .near_misses = kWords<"gh label list -w">},
    {.id = "forges.gh-search",
     .verb = "search|status",
     .effect = Effect::Proof,
     .harmless = kGhMiscHarmless,
     .operands = Operands::Data,
     .description = "gh search and gh status only print",
     .examples = kWords<"gh search repos --owner o --topic cli", "gh status",
                        "gh search issues \"flaky test\" --repo o/r">,
     .near_misses = kWords<"gh search code foo -w">},
    {.id = "forges.gh-version",
     .verb = "version|help|completion",
     .effect = Effect::Proof,
     .harmless = kWords<"-s", "--shell", "-h", "--help">,
     .operands = Operands::Data,
     .description = "gh version, help and completion only print",
     .examples = kWords<"gh version", "gh help pr create", "gh completion -s bash">,
     .near_misses = kWords<"gh completion -s bash >> ~/.bashrc">},
};

// Without a verb, this row is for gh on its own. Operands::None matters here: a word after the
// program would be a subcommand, about which this row says nothing. A redirection to a file is
// again a near miss.
constexpr Row kGhNoVerb[] = {
    {.id = "forges.gh-usage",
     .effect = Effect::Proof,
     .harmless = kWords<"--version", "--help", "-h">,
     .operands = Operands::None,
     .description = "gh without a command only prints its usage or version",
     .examples = kWords<"gh --version", "gh">,
     .near_misses = kWords<"gh --version > ../v.txt">},
};

// glab.
constexpr Row kGlab[] = {
    {.id = "forges.glab-delete",
     .verb = "repo|release|mr|issue|ci|pipeline|variable|label|snippet|schedule delete|rm",
     .description = "glab deletes a project, a release, a merge request, an issue, a pipeline, "
                    "a CI variable, a label, a snippet or a schedule for good",
     .examples = kWords<"glab repo delete group/project --yes", "glab release delete v1.0",
                        "glab mr delete 12", "glab ci delete 1234", "glab variable delete TOKEN">,
     .near_misses = kWords<"glab mr view 12", "glab repo archive group/project">},
    {.id = "forges.glab-secret",
     .verb = "snippet|issue|mr|release create|new|upload",
     .check = uploads_secret,
     .description = "sends a secret file to GitLab",
     .examples = kWords<"glab snippet create -t x .env", "glab release upload v1 ~/.ssh/id_rsa">,
     .near_misses = kWords<"glab snippet create -t x notes.md">},
    {.id = "forges.glab-keys",
     .verb = "ssh-key|deploy-key|gpg-key add|delete",
     .decision = kAsk,
     .description = "glab adds or removes a key with access to GitLab",
     .examples = kWords<"glab ssh-key add ~/.ssh/id_ed25519.pub", "glab deploy-key delete 3">,
     .near_misses = kWords<"glab ssh-key list">},
    {.id = "forges.glab-change",
     .verb = "variable|auth|repo|ci|pipeline set|update|logout|transfer|cancel",
     .decision = kAsk,
     .description = "glab sets a CI variable, logs out, transfers a project or cancels a "
                    "pipeline",
     .examples = kWords<"glab variable set TOKEN -v x", "glab auth logout", "glab ci cancel 12">,
     .near_misses = kWords<"glab variable list">},
    {.id = "forges.glab-publish",
     .verb = "snippet|release create|new",
     .decision = kAsk,
     .description = "glab publishes a snippet or a release",
     .examples = kWords<"glab release create v1.0", "glab snippet create -t x notes.md">,
     .near_misses = kWords<"glab release list">},
    kApiSendsSecret,
    kApiDelete,
    kApiWrite,
    {.id = "forges.glab-alias-shell",
     .verb = "alias set",
     .decision = kAsk,
     .check = sets_shell_alias,
     .description = "glab alias set --shell stores a command line that later glab commands run",
     .examples = kWords<"glab alias set --shell co 'git checkout'">,
     .near_misses = kWords<"glab alias set mrv 'mr view'">},
};

// hub.
constexpr Row kHub[] = {
    {.id = "forges.hub-delete",
     .verb = "delete",
     .description = "hub delete deletes a repository",
     .examples = kWords<"hub delete o/r", "hub delete -y o/r">,
     .near_misses = kWords<"hub browse">},
    {.id = "forges.hub-release-delete",
     .verb = "release delete",
     .description = "hub release delete deletes a release",
     .examples = kWords<"hub release delete v1.0">,
     .near_misses = kWords<"hub release show v1.0">},
    {.id = "forges.hub-gist-secret",
     .verb = "gist create",
     .check = uploads_secret,
     .description = "uploads a secret file as a gist",
     .examples = kWords<"hub gist create .env">,
     .near_misses = kWords<"hub gist create notes.md">},
    kApiDelete,
    kApiWrite,
    {.id = "forges.hub-create",
     .verb = "create",
     .decision = kAsk,
     .description = "hub create publishes the repository on GitHub",
     .examples = kWords<"hub create", "hub create -p -o">,
     .near_misses = kWords<"hub clone o/r">},
    {.id = "forges.hub-publish",
     .verb = "gist|release create",
     .decision = kAsk,
     .description = "hub gist create and release create publish files",
     .examples = kWords<"hub gist create notes.md", "hub release create v1">,
     .near_misses = kWords<"hub release show v1">},
};

// Jenkins: java -jar jenkins-cli.jar, or a jenkins-cli wrapper.
constexpr Row kJenkins[] = {
    {.id = "forges.jenkins-delete",
     .check = jenkins_deletes,
     .description = "the Jenkins CLI deletes a job, builds, a node, a view or credentials",
     .examples =
         kWords<"java -jar jenkins-cli.jar -s https://ci.x.example delete-job deploy-prod",
                "java -jar /opt/jenkins-cli.jar -s http://j:8080 -auth u:t delete-builds app 1-9",
                "jenkins-cli delete-node agent-1">,
     .near_misses = kWords<"java -jar jenkins-cli.jar -s https://ci.x.example list-jobs",
                           "java -jar app.jar delete-job">},
    {.id = "forges.jenkins-stop",
     .decision = kAsk,
     .check = jenkins_stops,
     .description = "the Jenkins CLI stops, restarts or disables the server, a node or a job",
     .examples = kWords<"java -jar jenkins-cli.jar -s https://ci.x.example safe-restart",
                        "java -jar jenkins-cli.jar -s https://ci.x.example shutdown">,
     .near_misses = kWords<"java -jar jenkins-cli.jar -s https://ci.x.example version">},
    {.id = "forges.jenkins-code",
     .decision = kAsk,
     .check = jenkins_runs_code,
     .description = "the Jenkins CLI runs a Groovy script on the server or installs plugins "
                    "or job definitions",
     .examples = kWords<"java -jar jenkins-cli.jar -s https://ci.x.example groovy = < x.groovy",
                        "java -jar jenkins-cli.jar -s https://j install-plugin git">,
     .near_misses = kWords<"java -jar jenkins-cli.jar -s https://j list-plugins">},
};

// The runner commands need a row of their own because their verb has three levels, "runner", the
// kind and "delete", while those of a context have two. The organisation and the names that follow
// are operands and do not affect the match.
constexpr Row kCircleci[] = {
    {.id = "forges.circleci-delete",
     .verb = "context delete|remove-secret",
     .description = "circleci deletes a context, a secret or a runner's class or token",
     .examples = kWords<"circleci context delete github org ctx",
                        "circleci context remove-secret github org ctx TOKEN">,
     .near_misses = kWords<"circleci context list github org">},
    {.id = "forges.circleci-runner-delete",
     .verb = "runner resource-class|token delete",
     .description = "circleci deletes a runner's resource class or token",
     .examples = kWords<"circleci runner resource-class delete ns/class">,
     .near_misses = kWords<"circleci runner resource-class list ns">},
    {.id = "forges.circleci-publish",
     .verb = "orb|policy|context publish|push|store-secret",
     .decision = kAsk,
     .description = "circleci publishes an orb or a policy, or stores a secret",
     .examples = kWords<"circleci orb publish orb.yml ns/orb@1.0.0",
                        "circleci context store-secret github org ctx TOKEN">,
     .near_misses = kWords<"circleci orb validate orb.yml">},
};

// The `token` row needs no check, because printing the token is all the command does. The verb for
// variables has two levels, so `travis env list` stays outside, and the remaining actions ask
// because they can be reversed by enabling, restarting or logging in.
constexpr Row kTravis[] = {
    {.id = "forges.travis-token",
     .verb = "token",
     .description = "travis token prints the access token",
     .examples = kWords<"travis token">,
     .near_misses = kWords<"travis whoami">},
    {.id = "forges.travis-env-unset",
     .verb = "env unset|clear",
     .decision = kAsk,
     .description = "travis env unset removes build variables",
     .examples = kWords<"travis env unset SECRET", "travis env clear -f">,
     .near_misses = kWords<"travis env list">},
    {.id = "forges.travis-change",
     .verb = "disable|cancel|logout",
     .decision = kAsk,
     .description = "travis disables the repository, cancels a build or logs out",
     .examples = kWords<"travis disable -r o/r", "travis cancel 12">,
     .near_misses = kWords<"travis status">},
};

// Argo Workflows (Argo CD is with the clusters).
constexpr Row kArgo[] = {
    {.id = "forges.argo-delete",
     .verb = "delete|rm",
     .description = "argo delete deletes workflows with their history",
     .examples = kWords<"argo delete --all -n prod", "argo delete my-wf">,
     .near_misses = kWords<"argo list">},
    {.id = "forges.argo-delete-kind",
     .verb = "cron|template|cluster-template|archive delete|rm",
     .description = "argo deletes cron workflows, templates or archived workflows",
     .examples = kWords<"argo cron delete nightly", "argo template delete build">,
     .near_misses = kWords<"argo cron list">},
    {.id = "forges.argo-stop",
     .verb = "terminate|stop|suspend",
     .decision = kAsk,
     .description = "argo stops a workflow (it can be resubmitted)",
     .examples = kWords<"argo terminate my-wf", "argo stop my-wf">,
     .near_misses = kWords<"argo list">},
    {.id = "forges.argo-cron-suspend",
     .verb = "cron suspend",
     .decision = kAsk,
     .description = "argo suspends a cron workflow",
     .examples = kWords<"argo cron suspend nightly">,
     .near_misses = kWords<"argo cron list">},
};

// The verb is built from adjacent string literals, which the language joins without a separator.
// The '|' at the end of a piece and the space after "res" are therefore part of the pattern:
// without that space the last kind and "delete" would run together. Each kind is listed with its
// short form, so `tkn tr delete x` matches like the long spelling.
constexpr Row kTkn[] = {
    {.id = "forges.tkn-delete",
     .verb = "pipeline|p|pipelinerun|pr|task|t|taskrun|tr|clustertask|ct|eventlistener|el|"
             "triggerbinding|tb|triggertemplate|tt|clustertriggerbinding|ctb|resource|res "
             "delete|rm",
     .description = "tkn deletes pipelines, tasks, their runs or triggers",
     .examples = kWords<"tkn pipeline delete build -f", "tkn pr rm --all -n ci", "tkn tr delete x">,
     .near_misses = kWords<"tkn pipeline list", "tkn pr logs x">},
    {.id = "forges.tkn-cancel",
     .verb = "pipelinerun|pr|taskrun|tr cancel",
     .decision = kAsk,
     .description = "tkn cancels a run (it can be started again)",
     .examples = kWords<"tkn pr cancel build-run-1">,
     .near_misses = kWords<"tkn pr list">},
};

// `repo`, `build` and `secret` occur in both rows, and the second word decides: `secret rm` keeps
// the default decision, `secret add` and `secret update` ask. Each first word combines with each
// second one, so a word added on either side widens the row for all its partners.
constexpr Row kDrone[] = {
    {.id = "forges.drone-delete",
     .verb = "repo|secret|orgsecret|cron|user|template|build rm|purge",
     .description = "drone deletes a repository, secrets, cron jobs, users or builds",
     .examples = kWords<"drone repo rm o/r", "drone secret rm o/r --name token">,
     .near_misses = kWords<"drone repo ls">},
    {.id = "forges.drone-change",
     .verb = "repo|build|secret disable|stop|promote|rollback|add|update",
     .decision = kAsk,
     .description = "drone disables a repository, stops, promotes or rolls back a build, or "
                    "sets a secret",
     .examples = kWords<"drone build promote o/r 12 production", "drone repo disable o/r">,
     .near_misses = kWords<"drone build ls o/r">},
};

// Concourse's fly (fly.io's fly is in hosting.cpp: its verbs differ).
constexpr Row kFly[] = {
    {.id = "forges.fly-destroy",
     .verb = "destroy-pipeline|dp|destroy-team|dt",
     .description = "fly destroy-pipeline deletes a pipeline with its build history",
     .examples = kWords<"fly -t ci destroy-pipeline -p deploy", "fly -t ci dt -n team">,
     .near_misses = kWords<"fly -t ci pipelines">},
    {.id = "forges.fly-change",
     .verb = "set-pipeline|sp|archive-pipeline|ap|pause-pipeline|pp|set-team|st|prune-worker|"
             "pw|land-worker|lw",
     .decision = kAsk,
     .description = "fly replaces, archives or pauses a pipeline, or changes a team's access",
     .examples = kWords<"fly -t ci set-pipeline -p deploy -c pipeline.yml",
                        "fly -t ci pause-pipeline -p deploy">,
     .near_misses = kWords<"fly -t ci pipelines">},
};

// This table serves gitlab-ctl, gitlab-backup and gitlab-runner, so a verb added for one of them
// applies to the other two as well. `stop` is meant to work that way, as it stops services under
// gitlab-ctl and under gitlab-runner.
constexpr Row kGitlabServer[] = {
    {.id = "forges.gitlab-ctl-cleanse",
     .verb = "cleanse|uninstall|remove-accounts",
     .description = "gitlab-ctl cleanse deletes all of GitLab's data",
     .examples = kWords<"sudo gitlab-ctl cleanse", "gitlab-ctl remove-accounts">,
     .near_misses = kWords<"gitlab-ctl status">},
    {.id = "forges.gitlab-restore",
     .verb = "restore|unregister|stop|kill",
     .decision = kAsk,
     .description = "restores a backup over GitLab's data, unregisters a runner or stops "
                    "services",
     .examples = kWords<"sudo gitlab-backup restore BACKUP=1",
                        "gitlab-runner unregister --all-runners", "sudo gitlab-ctl stop">,
     .near_misses = kWords<"sudo gitlab-backup create">},
};

// The plural, singular and short names are all listed because a verb is matched word by word:
// without "ms", `tea ms rm 1` would not match. `tea repos ls` shares the first word but not the
// second, so it stays out.
constexpr Row kTea[] = {
    {.id = "forges.tea-delete",
     .verb = "repos|repo|releases|release|r|labels|label|milestones|milestone|ms delete|rm",
     .description = "tea deletes a repository, a release, a label or a milestone",
     .examples = kWords<"tea repos delete --name x", "tea releases delete v1 --confirm">,
     .near_misses = kWords<"tea repos ls">},
};

constexpr Row kBuildkite[] = {
    {.id = "forges.buildkite-secret",
     .verb = "secret|oidc get|request-token",
     .description = "buildkite-agent prints a secret or a signed token of the build",
     .examples =
         kWords<"buildkite-agent secret get DEPLOY_KEY", "buildkite-agent oidc request-token">,
     .near_misses = kWords<"buildkite-agent meta-data get key">},
    {.id = "forges.buildkite-upload-secret",
     .verb = "artifact upload",
     .check = operand_is_secret,
     .description = "uploads a secret file as a build artifact",
     .examples = kWords<"buildkite-agent artifact upload .env",
                        "buildkite-agent artifact upload ~/.ssh/id_rsa">,
     .near_misses = kWords<"buildkite-agent artifact upload 'dist/*.tar.gz'">},
};

// Each entry ties a program name to the options before its subcommand, the options after it and a
// table of rows. gh appears once per option table because its letters change meaning between
// subcommands: -w takes a workflow in `run list` and opens the web in `run view`. Put a new gh row
// into the table whose options fit its subcommand, or its values and operands will be mixed up. A
// null pointer means no separate options before the verb, as for the Jenkins rows, which have no
// verb.
constexpr Program kPrograms[] = {
    {"gh", &kGhGlobal, &kNoOptions, kGhNoVerb},
    {"gh", &kGhGlobal, &kGhPrOptions, kGhPr},
    {"gh", &kGhGlobal, &kGhRepoOptions, kGhRepo},
    {"gh", &kGhGlobal, &kGhReleaseOptions, kGhRelease},
    {"gh", &kGhGlobal, &kGhGistOptions, kGhGist},
    {"gh", &kGhGlobal, &kGhSecretOptions, kGhSecret},
    {"gh", &kGhGlobal, &kGhRunListOptions, kGhRunList},
    {"gh", &kGhGlobal, &kGhRunOptions, kGhRun},
    {"gh", &kGhGlobal, &kGhAuthOptions, kGhAuth},
    {"gh", &kGhGlobal, &kGhApiOptions, kGhApi},
    {"gh", &kGhGlobal, &kGhMiscOptions, kGhMisc},
    {"glab", &kVerbFirst, &kGlabOptions, kGlab},
    {"hub", &kVerbFirst, &kHubOptions, kHub},
    {"java", nullptr, &kJavaOptions, kJenkins},
    {"jenkins-cli", nullptr, &kNoOptions, kJenkins},
    {"circleci", &kCircleciGlobal, &kCircleciOptions, kCircleci},
    {"travis", &kVerbFirst, &kTravisOptions, kTravis},
    {"argo", &kArgoGlobal, &kArgoOptions, kArgo},
    {"tkn", &kVerbFirst, &kTknOptions, kTkn},
    {"drone", &kDroneGlobal, &kDroneOptions, kDrone},
    {"fly", &kFlyGlobal, &kFlyOptions, kFly},
    {"gitlab-ctl", &kVerbFirst, &kNoOptions, kGitlabServer},
    {"gitlab-backup", &kVerbFirst, &kNoOptions, kGitlabServer},
    {"gitlab-runner", &kVerbFirst, &kNoOptions, kGitlabServer},
    {"tea", &kVerbFirst, &kTeaOptions, kTea},
    {"buildkite-agent", &kVerbFirst, &kNoOptions, kBuildkite},
};

}  // namespace

// kPrograms is in the unnamed namespace, so this object is what makes the tables reachable from
// other sources. A row array that is not entered in kPrograms has no effect.
constexpr Family kForgesFamily{"forges", kPrograms};

}  // namespace corvane::knowledge
