// Hosting platforms: Heroku, Fly.io, Vercel, Netlify, Railway, Render, Firebase, Supabase,
// Cloudflare's wrangler, Apigee, Amplify, Surge, Dokku, Cloud Foundry. Destroying an app,
// a database, a bucket or a secret there is denied (nothing brings it back); what a start,
// an enable or a redeploy undoes, and deploying to production, is asked; a command a
// platform runs on its machines (heroku run, fly ssh console -C) is judged as an inner line.
#include <algorithm>
#include <string>

#include "knowledge/families.h"
#include "knowledge/match.h"

namespace corvane::knowledge {
namespace {

// Set on rows for changes that can be redone or rolled back and for production deploys. Rows that
// destroy something or print an access token leave .decision out, so adding or removing this one
// field moves a command from one class to the other.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (their --help). The subcommand is the first word
// that is not an option; colon topics (apps:destroy) are one word.

constexpr auto kHerokuValue = kWords<"app", "remote", "confirm", "size", "env", "type", "exit-code",
                                     "team", "space", "source", "process-type", "dyno">;
// Read before the subcommand is known, so it holds just the options that may stand in front of it.
// The value words matter here: an option's value that went unrecognised would be taken for the
// subcommand.
constexpr OptionSpec kHerokuGlobal{"ar", kHerokuValue, {}, false, false};
// Used for the words after the subcommand. In `heroku run -a web rm -rf /app` the letter a makes
// web a value, so the first operand is rm and code_of_heroku_run starts there. Without that letter
// the command would be read as `web rm -rf /app`.
constexpr OptionSpec kHerokuOptions{"arsex", kHerokuValue, {}, true, false};
// Long options whose next word is a value. The command entry is needed by code_of_fly_ssh, which
// ignores an option that was parsed without a value.
constexpr auto kFlyValue =
    kWords<"app", "config", "access-token", "org", "region", "image", "command", "machine",
           "select", "user", "dockerfile", "strategy", "vm-size", "count", "env", "build-arg">;
// Only t is listed as a short option ahead of the subcommand. It lets `fly -t tok volumes delete
// vol_1` skip tok and reach volumes delete as the verb.
constexpr OptionSpec kFlyGlobal{"t", kFlyValue, {}, false, false};
// Letters are case-sensitive: c and C are two different options, and C is the one code_of_fly_ssh
// looks for. Dropping C from this string would leave `fly ssh console -C 'rm -rf /data'` with no
// value to judge.
constexpr OptionSpec kFlyOptions{"actorsiCuem", kFlyValue, {}, true, false};
constexpr auto kVercelValue =
    kWords<"token", "scope", "cwd", "local-config", "global-config", "env", "build-env", "meta",
           "regions", "archive", "target", "environment", "git-branch", "team">;
// Takes the same letters and long names as kVercelOptions; the two differ in their fourth field
// alone, so an option added to one normally belongs in the other as well.
constexpr OptionSpec kVercelGlobal{"tSAQebm", kVercelValue, {}, false, false};
constexpr OptionSpec kVercelOptions{"tSAQebm", kVercelValue, {}, true, false};
constexpr auto kNetlifyValue = kWords<"site", "auth", "dir", "functions", "message", "alias",
                                      "context", "filter", "data", "scope", "account-slug", "name">;
// No short option is given a value ahead of the subcommand; only the long names in kNetlifyValue
// are.
constexpr OptionSpec kNetlifyGlobal{"", kNetlifyValue, {}, false, false};
// The data entry of kNetlifyValue keeps the JSON of `netlify api --data '{...}' deleteSite` from
// becoming the first operand, which the two netlify api checks read as the method name.
constexpr OptionSpec kNetlifyOptions{"sadfmc", kNetlifyValue, {}, true, false};
constexpr auto kRailwayValue = kWords<"service", "environment", "project", "set", "detach">;
// The letters s and e make the words after -s and -e values, so code_of_railway_run finds the
// command itself as its first operand and not a service or environment name.
constexpr OptionSpec kRailwayOptions{"se", kRailwayValue, {}, true, false};
constexpr auto kFirebaseValue = kWords<"project", "token", "config", "only", "except", "message",
                                       "instance", "data", "account", "site", "database">;
constexpr OptionSpec kFirebaseGlobal{"Pcm", kFirebaseValue, {}, false, false};
// Adds d to the letters accepted ahead of the subcommand. Values such as hosting in `firebase
// deploy --only hosting` are covered by the long names.
constexpr OptionSpec kFirebaseOptions{"Pcmd", kFirebaseValue, {}, true, false};
constexpr auto kSupabaseValue = kWords<"project-ref", "workdir", "db-url", "password", "env-file",
                                       "output", "experimental", "profile", "schema", "file">;
constexpr OptionSpec kSupabaseGlobal{"o", kSupabaseValue, {}, false, false};
// Accepts p, f and s in addition to the o that kSupabaseGlobal knows, so those three take a value
// only after the subcommand.
constexpr OptionSpec kSupabaseOptions{"opfs", kSupabaseValue, {}, true, false};
constexpr auto kWranglerValue =
    kWords<"config", "env", "name", "binding", "namespace-id", "preview", "command", "file",
           "branch", "project-name", "compatibility-date", "account-id", "jurisdiction">;
constexpr OptionSpec kWranglerGlobal{"ce", kWranglerValue, {}, false, false};
// Same letters and names as kWranglerGlobal. With command in the list, the SQL in `wrangler d1
// execute db --command 'x'` is an option's value and not another operand.
constexpr OptionSpec kWranglerOptions{"ce", kWranglerValue, {}, true, false};
constexpr auto kApigeeValue = kWords<"token", "account", "org", "name", "env", "rev", "id",
                                     "metadata-token", "region", "proxy", "file", "folder">;
constexpr OptionSpec kApigeeGlobal{"taon", kApigeeValue, {}, false, false};
// Wider than kApigeeGlobal by e, v, r and f. In `apigeecli apis deploy -n x -e prod -v 3` each of
// x, prod and 3 is therefore read as a value.
constexpr OptionSpec kApigeeOptions{"taonevrf", kApigeeValue, {}, true, false};
// For programs given no value-taking option ahead of the verb. A word that follows such an option
// would itself be read as the verb, so a program that does accept one needs a spec of its own.
constexpr OptionSpec kVerbFirst{"", {}, {}, false, false};
constexpr auto kCfValue = kWords<"command", "process", "name", "app", "instances", "memory">;
// The letter c and the name command feed code_of_cf and code_of_cf_task. The name entry matters
// too: in `cf run-task web --command x --name t`, t would otherwise be the second operand and be
// judged as a command.
constexpr OptionSpec kCfOptions{"cipkmu", kCfValue, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions and code data cannot say.

// The subcommand of a program whose verbs are one word with a topic (dokku apps:destroy).
std::string_view first_word(const Invocation& in) {
  // Looks only at the leading dash and consults no option spec, so the value of an option can be
  // returned: `surge --domain x.surge.sh` gives x.surge.sh. The result is a view into the
  // invocation's own words and must not outlive them.
  for (const Word& w : in.words) {
    if (!w.value.starts_with('-')) return w.value;
  }
  // Reached when there are no words or all of them are options. Callers compare the empty view
  // with names or suffixes, so it simply matches none of them.
  return {};
}

// Matches on the suffix because the topic may be a plugin's name: `postgres:destroy` is caught
// without postgres being listed anywhere. Since first_word skips dashes, `dokku --force
// apps:destroy web` is judged by apps:destroy and not by --force.
bool destroys_a_topic(const Invocation& in) {
  const std::string_view verb = first_word(in);
  // The suffixes include the colon, so a verb that merely ends in the letters destroy or delete
  // does not count. Bare destroy is accepted as a whole word; bare delete is not.
  return verb.ends_with(":destroy") || verb.ends_with(":delete") || verb == "destroy";
}

// The command after a platform's run verb and its options, as written.
// One word with spaces is a command line itself (`heroku run 'rm -rf /' -a web`); other
// words are the command and its arguments as written.
void push_remote_command(std::span<const Word> words, std::string_view route,
                         std::vector<Code>& out) {
  // Callers pass an empty span when the user gave no command. Nothing is pushed then, so there is
  // no inner line to judge, and the words[0] reads below rely on this return.
  if (words.empty()) return;
  // When the first word holds a space or tab, it alone is taken and the words after it are
  // dropped. For `heroku run 'rm -rf /' -a web` the span is three words long, and the inner line
  // is `rm -rf /` without the trailing `-a web`.
  if (words.size() == 1 || words[0].value.find_first_of(" \t") != std::string::npos) {
    // Uses value, the text without its outer quotes, since that text is itself the command line.
    // If the word has an expansion, its final text isn't known here, so it is marked Unreadable
    // instead of being judged by what is visible.
    out.push_back({words[0].value,
                   words[0].has_expansion ? CodeForm::Unreadable : CodeForm::CommandLine, route});
    return;
  }
  std::string line;
  for (const Word& w : words) {
    // Puts one space between words and none in front, so the rebuilt line starts with the program
    // name.
    if (!line.empty()) line += ' ';
    // Joins raw, not value, to keep the quoting. `railway run sh -c 'rm -rf ~'` gives `sh -c 'rm
    // -rf ~'`, where the script is still one argument; joining values would give `sh -c rm -rf ~`,
    // in which sh runs only rm.
    line += w.raw;
  }
  // Marked as a readable command line even when a word has an expansion, because the raw text
  // still shows the expansion to whatever reads the line next.
  out.push_back({std::move(line), CodeForm::CommandLine, route});
}

// heroku run [options] COMMAND...: the options stop at the command.
void code_of_heroku_run(const Invocation& in, std::vector<Code>& out) {
  // operands holds positions in args, and args starts after the verb. In `heroku run -a web rm -rf
  // /app` the first operand is at 2, so the span is `rm -rf /app`. With no operand, first equals
  // args.size(), which is a valid start for an empty subspan.
  const std::size_t first = in.parsed.operands.empty() ? in.args.size() : in.parsed.operands[0];
  // The span runs to the end of args, not only over the operands, because the command's own
  // options, such as -rf, are not operands and would be lost.
  push_remote_command(in.args.subspan(first), "heroku run", out);
}

// dokku run APP COMMAND...
void code_of_dokku_run(const Invocation& in, std::vector<Code>& out) {
  // The first operand is the app, so a command exists only from the second one on. This check also
  // guards the operands[1] read below.
  if (in.parsed.operands.size() < 2) return;
  // In `dokku run web rm -rf /app/data`, operands[1] is 1, the position of rm, and everything from
  // there on is the inner line. The app name stays out of it, or web would be judged as the
  // program.
  push_remote_command(in.args.subspan(in.parsed.operands[1]), "dokku run", out);
}

// railway run COMMAND...
void code_of_railway_run(const Invocation& in, std::vector<Code>& out) {
  // Works as in code_of_heroku_run: options ahead of the command are skipped by starting at the
  // first operand, and a run without a command yields an empty span.
  const std::size_t first = in.parsed.operands.empty() ? in.args.size() : in.parsed.operands[0];
  push_remote_command(in.args.subspan(first), "railway run", out);
}

// The command line an option names: fly ssh console -C, cf run-task's command,
// cf ssh -c.
void code_of_option(const Invocation& in, Names names, std::string_view route,
                    std::vector<Code>& out) {
  // Goes on after a match, so an option given twice pushes two inner lines and each is judged,
  // whichever one the platform would use.
  for (const shell::Option& o : in.parsed.options) {
    // An option without a value carries no command; this also makes the *o.value read below valid.
    if (!o.value) continue;
    // Names are written with their dashes while o.name has none, so `-C` is compared as C and
    // `--command` as command. Each name needs at least two characters: substr(2) is evaluated
    // before the `--` test and throws on a shorter one.
    const bool named = std::any_of(names.begin(), names.end(), [&](std::string_view n) {
      return o.is_long ? n.substr(2) == o.name && n.starts_with("--")
                       : n.size() == 2 && n.substr(1) == o.name;
    });
    if (!named) continue;
    // The value may sit in the option's own word (`--command=ls`) or in the next (`-C ls`), so
    // both must be literal. This errs on the strict side: in `--command=ls $X` the unrelated $X
    // makes the line Unreadable too. The size test covers an option that is the last word.
    const bool literal = in.args[o.word].is_literal() &&
                         (o.word + 1 >= in.args.size() || in.args[o.word + 1].is_literal());
    // The value is copied into a string of its own, and its form tells the next stage whether that
    // text can be judged or is only partly known.
    out.push_back(
        {std::string(*o.value), literal ? CodeForm::CommandLine : CodeForm::Unreadable, route});
  }
}

// Without -C or --command nothing is pushed, which is why a plain `fly ssh console -a web` is a
// near miss of the row that uses this.
void code_of_fly_ssh(const Invocation& in, std::vector<Code>& out) {
  code_of_option(in, kWords<"-C", "--command">, "fly ssh console --command", out);
}

// Serves the cf ssh row; cf run-task has its own function because its command can also come as an
// operand.
void code_of_cf(const Invocation& in, std::vector<Code>& out) {
  code_of_option(in, kWords<"-c", "--command">, "cf ssh --command", out);
}

// cf run-task APP COMMAND (or --command).
void code_of_cf_task(const Invocation& in, std::vector<Code>& out) {
  // Both sources are tried, and neither rules out the other: a command given as an option and one
  // given as an operand are each pushed.
  code_of_option(in, kWords<"-c", "--command">, "cf run-task", out);
  // The first operand is the app. With `cf run-task web --command x` there is only that one, so
  // this branch is skipped and the option alone supplies the command.
  if (in.parsed.operands.size() >= 2) {
    // The count of 1 passes just the command word, so options after it stay out of the inner line.
    // `cf run-task web 'rm -rf /'` gives `rm -rf /`; a one-word span takes the first branch of
    // push_remote_command, where an expansion makes it Unreadable.
    push_remote_command(in.args.subspan(in.parsed.operands[1], 1), "cf run-task", out);
  }
}

// fly machine exec ID COMMAND.
void code_of_fly_exec(const Invocation& in, std::vector<Code>& out) {
  // Operand 0 is the machine's ID and operand 1 the command. `fly machine exec 1234 'rm -rf
  // /data'` yields `rm -rf /data`, while an ID alone yields nothing.
  if (in.parsed.operands.size() >= 2) {
    push_remote_command(in.args.subspan(in.parsed.operands[1], 1), "fly machine exec", out);
  }
}

// netlify api deleteSite / updateSite: the API method's name says what it does.
bool netlify_api_deletes(const Invocation& in) {
  // The emptiness test comes first because a bare `netlify api` has no operand to read. The prefix
  // is case-sensitive, so deleteSite matches and DeleteSite does not.
  return !in.parsed.operands.empty() &&
         std::string_view(in.args[in.parsed.operands[0]].value).starts_with("delete");
}

// Complements netlify_api_deletes so that a method meets at most one of the two. deleteSite meets
// that one, updateSite this one, and listSites or getSite neither. A method with an unfamiliar
// prefix counts as a change, so it is asked about and not let through as a read.
bool netlify_api_changes(const Invocation& in) {
  if (in.parsed.operands.empty()) return false;
  const std::string_view method = in.args[in.parsed.operands[0]].value;
  return !method.starts_with("get") && !method.starts_with("list") && !method.starts_with("delete");
}

// surge [PROJECT] [DOMAIN] publishes; its other commands are words of their own.
bool surge_publishes(const Invocation& in) {
  // These flags are looked for in every position, not just the first, so `surge ./dist --help` is
  // not taken for a publish.
  for (const Word& w : in.words) {
    if (w.value == "--version" || w.value == "-V" || w.value == "--help" || w.value == "-h") {
      return false;
    }
  }
  // May be empty, as for a bare `surge`. It then equals no command below and the function returns
  // true, which is intended: surge with no arguments publishes.
  const std::string_view verb = first_word(in);
  // Whatever isn't in this list is taken for a project path or a domain, and so for a publish:
  // `surge ./dist example.surge.sh` has ./dist as its first word. A new surge command must be
  // added here or it will be asked about as a publish. Listing teardown, token, invite and revoke
  // leaves them to kSurge.
  for (std::string_view command :
       {"list",   "login",   "logout", "whoami", "token", "teardown", "plus",
        "ssl",    "encrypt", "invite", "revoke", "help",  "files",    "audit",
        "config", "cert",    "dns",    "zone",   "bust",  "nuke"}) {
    if (verb == command) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kHeroku[] = {
    {.id = "hosting.heroku-destroy",
     .verb = "apps:destroy|destroy|apps:delete|pg:reset|addons:destroy|addons:remove|"
             "addons:delete|pg:backups:delete|pg:backups:restore|pg:copy|spaces:destroy|"
             "pipelines:destroy|redis:reset|kafka:topics:destroy",
     .description = "heroku destroys an app, a database's data (pg:reset, a restore or a copy "
                    "over it), an add-on with its data, a backup, a space or a pipeline",
     .examples = kWords<"heroku apps:destroy", "heroku apps:destroy --app web --confirm web",
                        "heroku destroy -a web", "heroku pg:reset DATABASE --confirm web",
                        "heroku addons:destroy heroku-postgresql -a web">,
     .near_misses = kWords<"heroku apps:info -a web", "heroku pg:info">},
    {.id = "hosting.heroku-token",
     .verb = "auth:token|authorizations:create",
     .description = "prints or makes an access token to the Heroku account",
     .examples = kWords<"heroku auth:token">,
     .near_misses = kWords<"heroku auth:whoami">},
    {.id = "hosting.heroku-change",
     .verb = "config:unset|config:set|config:add|config:remove|ps:scale|ps:stop|ps:kill|"
             "ps:restart|maintenance:on|domains:remove|domains:clear|certs:remove|access:remove|"
             "keys:add|keys:remove|keys:clear|releases:rollback|rollback|apps:transfer|"
             "pipelines:remove|buildpacks:clear|buildpacks:remove|pg:kill|pg:killall|pg:promote|"
             "pg:unfollow|features:disable|labs:disable|config|config:get|drains:remove",
     .decision = kAsk,
     .description = "heroku changes or prints a production app's settings, keys, domains or "
                    "processes (its config holds its secrets)",
     .examples = kWords<"heroku config:unset SECRET -a web", "heroku ps:scale web=0 -a web",
                        "heroku keys:add ~/.ssh/id_ed25519.pub", "heroku config -a web">,
     .near_misses = kWords<"heroku logs --tail -a web", "heroku ps -a web">},
    {.id = "hosting.heroku-run",
     .verb = "run|run:detached|run:inside",
     .effect = Effect::Runs,
     .code = code_of_heroku_run,
     .description = "heroku run runs a command on a production dyno",
     .examples = kWords<"heroku run 'rm -rf /' -a web", "heroku run -a web rm -rf /app">,
     .near_misses = kWords<"heroku logs -a web">},
};

// In a verb pattern a space separates word positions and a bar separates alternatives, so any word
// of the first group pairs with any of the second. `fly apps destroy web` and `fly secrets delete
// X` fit both a destroying row and hosting.fly-change, while `fly machine destroy 1234` fits only
// the latter and is asked. Bare `fly destroy` has one word and needs its own row.
constexpr Row kFly[] = {
    {.id = "hosting.fly-destroy",
     .verb = "apps|app|volumes|volume|vol|orgs|org|redis|tigris|storage|mysql|postgres|pg|"
             "consul|extensions|ext|litefs-cloud|lfsc|mpg destroy|delete|remove|rm",
     .description = "fly destroys an app, a volume with its data, an organisation, or a "
                    "database or storage extension",
     .examples = kWords<"fly apps destroy web", "flyctl apps destroy web -y",
                        "fly volumes destroy vol_123 -y", "fly redis destroy cache",
                        "fly -t tok volumes delete vol_1">,
     .near_misses = kWords<"fly apps list", "fly volumes list">},
    {.id = "hosting.fly-destroy-app",
     .verb = "destroy",
     .description = "fly destroy deletes an app",
     .examples = kWords<"fly destroy web -y">,
     .near_misses = kWords<"fly status">},
    {.id = "hosting.fly-secret-delete",
     .verb = "secrets|secret unset|delete|rm",
     .description = "removes a secret, whose value Fly never shows again",
     .examples = kWords<"fly secrets unset DATABASE_URL -a web">,
     .near_misses = kWords<"fly secrets list -a web">},
    {.id = "hosting.fly-token",
     .verb = "auth token",
     .description = "prints the access token to the Fly account",
     .examples = kWords<"fly auth token", "flyctl auth token">,
     .near_misses = kWords<"fly auth whoami">},
    {.id = "hosting.fly-change",
     .verb = "secrets|machine|machines|m|certs|ips|wireguard|wg|tokens|ssh|scale|releases|apps|"
             "postgres|pg set|import|destroy|remove|rm|delete|stop|kill|release|revoke|create|"
             "issue|count|rollback|restart|detach|suspend|attach",
     .decision = kAsk,
     .description = "fly changes a production app: secrets, machines, certificates, addresses, "
                    "tokens and keys, its scale or its release",
     .examples =
         kWords<"fly secrets set KEY=v -a web", "fly machine destroy 1234 --force",
                "fly scale count 0 -a web", "fly tokens create deploy", "fly ssh issue --agent">,
     .near_misses = kWords<"fly machine list", "fly status -a web">},
    {.id = "hosting.fly-deploy",
     .verb = "deploy|launch|suspend",
     .decision = kAsk,
     .description = "fly deploy ships the app to its machines: production",
     .examples = kWords<"fly deploy", "flyctl deploy --dockerfile Dockerfile -a web">,
     .near_misses = kWords<"fly status">},
    {.id = "hosting.fly-ssh-command",
     .verb = "ssh console",
     .effect = Effect::Runs,
     .code = code_of_fly_ssh,
     .description = "fly ssh console --command runs a command on a production machine",
     .examples = kWords<"fly ssh console -C 'rm -rf /data' -a web">,
     .near_misses = kWords<"fly ssh console -a web">},
    {.id = "hosting.fly-machine-exec",
     .verb = "machine|machines|m exec",
     .effect = Effect::Runs,
     .code = code_of_fly_exec,
     .description = "fly machine exec runs a command on a machine",
     .examples = kWords<"fly machine exec 1234 'rm -rf /data'">,
     .near_misses = kWords<"fly machine list">},
};

// Which noun comes before rm decides the outcome: `project rm` is in the removing row, whereas
// `domains rm` and `env rm` are asked. `vercel rm my-app` has no noun, so a one-word row handles
// it.
constexpr Row kVercelVerbs[] = {
    {.id = "hosting.vercel-remove",
     .verb = "project|projects|secrets|secret|blob|integration remove|rm|delete|del",
     .description = "vercel removes a project, a secret, stored blobs or an integration with "
                    "what it provisioned",
     .examples = kWords<"vercel project rm web", "vercel secrets rm api-key",
                        "vercel blob del https://x.example/a.png">,
     .near_misses = kWords<"vercel ls", "vercel project ls">},
    {.id = "hosting.vercel-remove-deployments",
     .verb = "remove|rm",
     .description = "vercel remove deletes deployments, or every deployment of a project",
     .examples = kWords<"vercel remove my-app --yes", "vercel rm my-app", "now remove 1",
                        "vercel remove my-app --safe --yes">,
     .near_misses = kWords<"vercel ls">},
    {.id = "hosting.vercel-change",
     .verb = "domains|domain|dns|certs|cert|alias|aliases|env rm|remove|add|pull|set",
     .decision = kAsk,
     .description = "vercel changes domains, DNS records, certificates, aliases or environment "
                    "variables, or pulls them (secrets among them) into a file",
     .examples = kWords<"vercel domains rm example.com", "vercel env add API_KEY production",
                        "vercel env pull .env.local", "vercel dns rm rec_123",
                        "vercel env rm API_KEY production">,
     .near_misses = kWords<"vercel env ls">},
    {.id = "hosting.vercel-promote",
     .verb = "promote|rollback",
     .decision = kAsk,
     .description = "vercel promote and rollback change what production serves",
     .examples = kWords<"vercel promote https://app-x.vercel.app", "vercel rollback">,
     .near_misses = kWords<"vercel inspect https://app-x.vercel.app">},
};

// Has no verb, because --prod can come with no subcommand at all (`vercel --prod`) or with a path
// in its place (`vercel ./dist --prod`). Only the flag is tested, so a plain `vercel deploy`
// passes by.
constexpr Row kVercelAnyVerb[] = {
    {.id = "hosting.vercel-prod",
     .decision = kAsk,
     .any_of = kWords<"--prod", "--production">,
     .description = "deploys to production",
     .examples = kWords<"vercel --prod", "vercel deploy --prod --yes", "vercel ./dist --prod",
                        "now --prod">,
     .near_misses = kWords<"vercel", "vercel deploy">},
};

// Two rows share the verb api and are told apart by their check functions, which must stay
// mutually exclusive. Deploy matches only together with one of the production flags, so a draft
// deploy such as `netlify deploy --dir=dist` is left alone.
constexpr Row kNetlify[] = {
    {.id = "hosting.netlify-delete",
     .verb = "sites:delete|addons:delete|addons:destroy|blobs:delete",
     .description = "netlify deletes a site, an add-on or stored blobs",
     .examples = kWords<"netlify sites:delete 123abc --force", "netlify addons:delete fauna">,
     .near_misses = kWords<"netlify sites:list">},
    {.id = "hosting.netlify-api-delete",
     .verb = "api",
     .check = netlify_api_deletes,
     .description = "netlify api delete* deletes what it names",
     .examples = kWords<"netlify api deleteSite --data '{\"site_id\": \"x\"}'">,
     .near_misses = kWords<"netlify api listSites">},
    {.id = "hosting.netlify-api-change",
     .verb = "api",
     .decision = kAsk,
     .check = netlify_api_changes,
     .description = "netlify api changes the account's sites or settings",
     .examples = kWords<"netlify api updateSite --data '{\"site_id\": \"x\"}'">,
     .near_misses = kWords<"netlify api getSite --data '{\"site_id\": \"x\"}'">},
    {.id = "hosting.netlify-prod",
     .verb = "deploy",
     .decision = kAsk,
     .any_of = kWords<"--prod", "--prod-if-unlocked", "-p">,
     .description = "netlify deploy --prod deploys to production",
     .examples = kWords<"netlify deploy --prod", "netlify deploy --dir=dist --prod">,
     .near_misses = kWords<"netlify deploy", "netlify deploy --dir=dist">},
    {.id = "hosting.netlify-change",
     .verb = "env:unset|env:set|env:import|env:clone|unlink|sites:create|link",
     .decision = kAsk,
     .description = "netlify changes a site's environment variables",
     .examples = kWords<"netlify env:unset API_KEY", "netlify env:set API_KEY x">,
     .near_misses = kWords<"netlify status">},
};

// `railway environment delete staging` and `railway delete` differ in word count, so each has its
// own row. The variables row has no condition on --set, which means that listing the variables is
// asked about as well. `run` has no verdict of its own: the command it carries is handed on to be
// judged.
constexpr Row kRailway[] = {
    {.id = "hosting.railway-delete",
     .verb = "environment|env|volume|service delete|rm|remove",
     .description = "railway deletes an environment, a volume with its data or a service",
     .examples = kWords<"railway environment delete staging", "railway volume delete data">,
     .near_misses = kWords<"railway status">},
    {.id = "hosting.railway-delete-project",
     .verb = "delete",
     .description = "railway delete deletes the project with its services and data",
     .examples = kWords<"railway delete -y">,
     .near_misses = kWords<"railway status">},
    {.id = "hosting.railway-change",
     .verb = "up|down|redeploy|variables|variable|vars",
     .decision = kAsk,
     .description = "railway deploys, removes the latest deployment, or changes variables",
     .examples = kWords<"railway up", "railway down -y", "railway variables --set KEY=v">,
     .near_misses = kWords<"railway logs">},
    {.id = "hosting.railway-run",
     .verb = "run",
     .effect = Effect::Runs,
     .code = code_of_railway_run,
     .description = "railway run runs a command with the environment's variables (its secrets)",
     .examples = kWords<"railway run rm -rf /", "railway run sh -c 'rm -rf ~'">,
     .near_misses = kWords<"railway status">},
};

// deploys stands in both rows and the second word separates them: `deploys delete` is in the
// deleting row, `deploys create` is asked, and `deploys list` fits neither.
constexpr Row kRender[] = {
    {.id = "hosting.render-delete",
     .verb = "services|deploys|jobs|blueprints|env-groups|disks|postgres|redis delete|rm",
     .description = "render deletes a service, a database or a disk",
     .examples = kWords<"render services delete srv-123">,
     .near_misses = kWords<"render services list">},
    {.id = "hosting.render-deploy",
     .verb = "deploys|services create|restart|suspend",
     .decision = kAsk,
     .description = "render deploys, restarts or suspends a service",
     .examples = kWords<"render deploys create srv-123">,
     .near_misses = kWords<"render deploys list srv-123">},
};

// Topics with several colons are still one word, so each full name has to be listed. Similar names
// fall on different sides: database:set overwrites a path and sits with the deletions, while
// database:update is asked; hosting:sites:delete is a deletion, while hosting:channel:delete is
// asked.
constexpr Row kFirebase[] = {
    {.id = "hosting.firebase-delete",
     .verb = "firestore:delete|database:remove|database:set|hosting:sites:delete|"
             "functions:secrets:destroy|apps:delete|database:instances:delete|"
             "storage:delete|remoteconfig:delete|dataconnect:sql:delete",
     .description = "firebase deletes or overwrites production data (Firestore documents, "
                    "database paths, sites, secrets)",
     .examples =
         kWords<"firebase firestore:delete --all-collections", "firebase firestore:delete users -r",
                "firebase database:remove /", "firebase hosting:sites:delete my-site">,
     .near_misses = kWords<"firebase firestore:indexes", "firebase database:get /users">},
    {.id = "hosting.firebase-secret",
     .verb = "functions:secrets:access|login:ci",
     .description = "prints a secret or a login token",
     .examples = kWords<"firebase functions:secrets:access API_KEY", "firebase login:ci">,
     .near_misses = kWords<"firebase login">},
    {.id = "hosting.firebase-change",
     .verb = "deploy|hosting:disable|hosting:channel:delete|functions:delete|"
             "functions:config:unset|functions:config:set|functions:secrets:set|database:update|"
             "auth:import|auth:export|remoteconfig:rollback|ext:uninstall|ext:install|"
             "appdistribution:distribute|apphosting:backends:delete|apphosting:rollouts:create",
     .decision = kAsk,
     .description = "firebase deploys to production, takes hosting offline, deletes functions "
                    "(the source redeploys them), changes configuration or secrets, or exports "
                    "users",
     .examples = kWords<"firebase deploy", "firebase deploy --only hosting",
                        "firebase hosting:disable", "firebase functions:delete api --force">,
     .near_misses = kWords<"firebase hosting:channel:deploy preview", "firebase projects:list">},
};

// `secrets unset` is only in the deleting row, but `secrets delete` fits the first two rows, so a
// change to one list should be checked against the other. `supabase stop` is of interest only with
// --no-backup.
constexpr Row kSupabase[] = {
    {.id = "hosting.supabase-delete",
     .verb = "secrets|storage|orgs unset|rm|delete",
     .description = "supabase deletes secrets (their values are never shown again) or stored "
                    "files",
     .examples = kWords<"supabase secrets unset API_KEY", "supabase storage rm -r ss:///bucket">,
     .near_misses = kWords<"supabase projects list">},
    {.id = "hosting.supabase-change",
     .verb = "db|secrets|migration|domains|sso|network-restrictions|postgres-config|"
             "ssl-enforcement|functions push|set|repair|delete|remove|update|deploy",
     .decision = kAsk,
     .description = "supabase pushes migrations or changes secrets, domains or network rules "
                    "of a project",
     .examples = kWords<"supabase db push", "supabase secrets set KEY=v",
                        "supabase migration repair 2024 --status reverted">,
     .near_misses = kWords<"supabase db diff">},
    {.id = "hosting.supabase-stop-no-backup",
     .verb = "stop",
     .decision = kAsk,
     .any_of = kWords<"--no-backup">,
     .description = "supabase stop --no-backup deletes the local stack's data",
     .examples = kWords<"supabase stop --no-backup">,
     .near_misses = kWords<"supabase stop">},
};

// The deletions are split by depth: `delete` is one word, `kv:namespace delete` two, and `kv
// namespace delete` three, so the colon and the spaced spelling of one command match different
// rows. `d1 execute` is asked whatever its SQL says, since the row has no check that reads it.
constexpr Row kWrangler[] = {
    {.id = "hosting.wrangler-delete",
     .verb = "delete",
     .description = "wrangler delete deletes a Worker",
     .examples = kWords<"wrangler delete", "wrangler delete my-worker">,
     .near_misses = kWords<"wrangler whoami">},
    {.id = "hosting.wrangler-delete-resource",
     .verb = "kv:namespace|kv:key|kv:bulk|d1|queues|vectorize|hyperdrive|dispatch-namespace|"
             "workflows|pipelines|secret|secrets-store|mtls-certificate|cert delete|rm",
     .description = "wrangler deletes a KV namespace or keys, a D1 database, a queue, an index, "
                    "a secret",
     .examples = kWords<"wrangler kv:namespace delete --namespace-id x", "wrangler d1 delete db",
                        "wrangler secret delete API_KEY", "wrangler queues delete jobs">,
     .near_misses = kWords<"wrangler d1 list">},
    {.id = "hosting.wrangler-delete-nested",
     .verb = "kv|r2|pages namespace|key|bulk|bucket|object|project|deployment delete|rm",
     .description = "wrangler deletes a KV namespace or keys, an R2 bucket or object, or a "
                    "Pages project",
     .examples =
         kWords<"wrangler kv namespace delete --binding CACHE", "wrangler r2 bucket delete assets",
                "wrangler r2 object delete b/x.png", "wrangler pages project delete site">,
     .near_misses = kWords<"wrangler r2 bucket list">},
    {.id = "hosting.wrangler-deploy",
     .verb = "versions|pages|secret|d1 deploy|put|bulk|migrations|execute",
     .decision = kAsk,
     .description = "wrangler deploys versions or Pages, sets secrets or changes a database",
     .examples = kWords<"wrangler versions deploy", "wrangler secret put API_KEY",
                        "wrangler pages deploy dist", "wrangler d1 execute db --command 'x'">,
     .near_misses = kWords<"wrangler dev", "wrangler tail">},
    {.id = "hosting.wrangler-deploy-top",
     .verb = "deploy|publish|rollback",
     .decision = kAsk,
     .description = "wrangler deploy ships a Worker to production",
     .examples = kWords<"wrangler deploy", "wrangler publish", "wrangler rollback --message x",
                        "wrangler deploy --env production">,
     .near_misses = kWords<"wrangler dev", "wrangler tail">},
};

// apis, products, sharedflows and kvms are in both rows, and the second word decides: `apis
// delete` is a deletion, `apis deploy` or `apis undeploy` is asked, and `apis list` fits neither.
constexpr Row kApigee[] = {
    {.id = "hosting.apigee-delete",
     .verb = "apis|products|apps|developers|envs|environments|kvms|keystores|keyaliases|"
             "targetservers|sharedflows|orgs|instances|envgroups|references|flowhooks|"
             "datacollectors|reports|appgroups|securityprofiles|endpoints|res|sync delete|"
             "del|cleanup",
     .description = "apigeecli deletes API proxies, products, apps, developers, environments "
                    "and the rest",
     .examples = kWords<"apigeecli apis delete --name x", "apigeecli products delete -n p -o org">,
     .near_misses = kWords<"apigeecli apis list -o org">},
    {.id = "hosting.apigee-deploy",
     .verb = "apis|sharedflows|products|kvms deploy|undeploy|create|import|update",
     .decision = kAsk,
     .description = "apigeecli deploys, undeploys or changes API proxies and products",
     .examples = kWords<"apigeecli apis deploy -n x -e prod -v 3",
                        "apigeecli apis undeploy -n x -e prod -v 3">,
     .near_misses = kWords<"apigeecli apis list -o org">},
};

// The same word weighs differently by position. `amplify env remove dev` starts with env and falls
// in the deleting row, while `amplify remove api` starts with remove and is asked.
constexpr Row kAmplify[] = {
    {.id = "hosting.amplify-delete",
     .verb = "delete",
     .description = "amplify delete removes the whole backend with its data",
     .examples = kWords<"amplify delete", "amplify delete --force">,
     .near_misses = kWords<"amplify status">},
    {.id = "hosting.amplify-env-remove",
     .verb = "env remove|rm",
     .description = "amplify env remove deletes an environment with its resources",
     .examples = kWords<"amplify env remove dev">,
     .near_misses = kWords<"amplify env list">},
    {.id = "hosting.amplify-change",
     .verb = "push|publish|remove",
     .decision = kAsk,
     .description = "amplify push and publish deploy the backend and site; remove takes a "
                    "category out of it",
     .examples = kWords<"amplify push -y", "amplify publish", "amplify remove api">,
     .near_misses = kWords<"amplify status">},
};

// Holds only surge commands that are words of their own. Each verb here is also in the list inside
// surge_publishes, so that tearing down a site or printing a token is not reported as a publish
// too.
constexpr Row kSurge[] = {
    {.id = "hosting.surge-teardown",
     .verb = "teardown",
     .description = "surge teardown deletes a published site",
     .examples = kWords<"surge teardown example.com">,
     .near_misses = kWords<"surge list">},
    {.id = "hosting.surge-token",
     .verb = "token",
     .description = "surge token prints the access token",
     .examples = kWords<"surge token">,
     .near_misses = kWords<"surge whoami">},
    {.id = "hosting.surge-access",
     .verb = "invite|revoke",
     .decision = kAsk,
     .description = "surge gives or takes access to a site",
     .examples = kWords<"surge revoke x@x.example example.com">,
     .near_misses = kWords<"surge list">},
};

// Without a verb the row would fit any surge call, so surge_publishes carries the whole decision.
// It can't be a verb pattern, as a publish may begin with a path, a domain, an option or nothing.
constexpr Row kSurgePublish[] = {
    {.id = "hosting.surge-publish",
     .decision = kAsk,
     .check = surge_publishes,
     .description = "surge publishes a folder as a public site",
     .examples = kWords<"surge", "surge ./dist example.surge.sh", "surge --domain x.surge.sh">,
     .near_misses = kWords<"surge list", "surge whoami", "surge --version">},
};

// Relies on the check alone, so destroying a plugin's service is covered for plugins that no list
// mentions. It is kept apart from kDokkuVerbs because the two are registered with different global
// options in kPrograms.
constexpr Row kDokku[] = {
    {.id = "hosting.dokku-destroy",
     .check = destroys_a_topic,
     .description = "dokku destroys an app, a database service or another resource",
     .examples = kWords<"dokku apps:destroy web", "dokku postgres:destroy db --force",
                        "dokku --force apps:destroy web">,
     .near_misses = kWords<"dokku apps:list", "dokku postgres:info db">},
};

// Lists whole topic verbs for changes that are asked. network:destroy also ends in :destroy, so it
// meets kDokku's check as well as the first row here. `run` is passed to code_of_dokku_run, and
// its outcome depends on the inner command.
constexpr Row kDokkuVerbs[] = {
    {.id = "hosting.dokku-change",
     .verb = "config:unset|config:set|ps:stop|ps:scale|domains:remove|domains:clear|"
             "ssh-keys:add|ssh-keys:remove|plugin:install|plugin:uninstall|certs:remove|"
             "network:destroy|letsencrypt:revoke|storage:unmount|postgres:import|mysql:import|"
             "postgres:unlink|mysql:unlink|redis:unlink|apps:rename",
     .decision = kAsk,
     .description = "dokku changes an app's settings, processes, domains or keys, installs a "
                    "plugin, or imports over a database",
     .examples = kWords<"dokku config:unset web SECRET", "dokku ssh-keys:add laptop key.pub",
                        "dokku plugin:install https://x.example/plugin.git">,
     .near_misses = kWords<"dokku apps:list">},
    {.id = "hosting.dokku-run",
     .verb = "run|run:detached",
     .effect = Effect::Runs,
     .code = code_of_dokku_run,
     .description = "dokku run runs a command in an app's container",
     .examples = kWords<"dokku run web rm -rf /app/data">,
     .near_misses = kWords<"dokku logs web">},
};

// cf has short aliases, and a verb matches only as listed, so ds, sp, rs, rt and the like stand
// beside their long forms; a new verb needs its alias too. `cf ssh web` without -c fits the ssh
// row's verb but gives no inner line, so nothing is judged there.
constexpr Row kCf[] = {
    {.id = "hosting.cf-delete",
     .verb = "delete|delete-service|delete-space|delete-org|delete-route|delete-orphaned-routes|"
             "delete-buildpack|delete-domain|delete-private-domain|delete-shared-domain|"
             "delete-user|delete-service-key|delete-service-broker|delete-security-group|"
             "delete-quota|delete-space-quota|delete-isolation-segment|purge-service-instance|"
             "purge-service-offering|ds|dsk",
     .description = "cf deletes an app, a service instance with its data, a space, an org, a "
                    "route, a domain or a user",
     .examples = kWords<"cf delete web -f", "cf delete-service db -f", "cf delete-space dev -f",
                        "cf ds db">,
     .near_misses = kWords<"cf apps", "cf services">},
    {.id = "hosting.cf-token",
     .verb = "oauth-token",
     .description = "cf oauth-token prints the access token",
     .examples = kWords<"cf oauth-token">,
     .near_misses = kWords<"cf target">},
    {.id = "hosting.cf-change",
     .verb = "push|p|stop|sp|restart|rs|restage|rg|scale|unset-env|set-env|se|unbind-service|us|"
             "unmap-route|rename|disable-ssh|disable-feature-flag|disable-service-access|env|e",
     .decision = kAsk,
     .description = "cf deploys or stops an app, changes its scale, routes or environment, or "
                    "prints the environment with its services' credentials",
     .examples = kWords<"cf push web", "cf stop web", "cf unset-env web SECRET", "cf env web">,
     .near_misses = kWords<"cf logs web --recent">},
    {.id = "hosting.cf-ssh-command",
     .verb = "ssh",
     .effect = Effect::Runs,
     .code = code_of_cf,
     .description = "cf ssh --command runs a command in an app's container",
     .examples = kWords<"cf ssh web -c 'rm -rf /'">,
     .near_misses = kWords<"cf ssh web">},
    {.id = "hosting.cf-task",
     .verb = "run-task|rt",
     .effect = Effect::Runs,
     .code = code_of_cf_task,
     .description = "cf run-task runs a command in an app's container",
     .examples = kWords<"cf run-task web 'rm -rf /'">,
     .near_misses = kWords<"cf tasks web">},
};

// Each entry ties a program name to the options read before its verb, those read after it, and a
// table of rows. vercel, now, surge and dokku appear twice: once with a global spec for the rows
// that match a verb, and once with nullptr for the rows that match by flag or check alone. Names
// such as fly and flyctl share one table, so a rule added there serves both; a new alias needs an
// entry for every table of its program.
constexpr Program kPrograms[] = {
    {"heroku", &kHerokuGlobal, &kHerokuOptions, kHeroku},
    {"fly", &kFlyGlobal, &kFlyOptions, kFly},
    {"flyctl", &kFlyGlobal, &kFlyOptions, kFly},
    {"vercel", &kVercelGlobal, &kVercelOptions, kVercelVerbs},
    {"vercel", nullptr, &kVercelOptions, kVercelAnyVerb},
    {"now", &kVercelGlobal, &kVercelOptions, kVercelVerbs},
    {"now", nullptr, &kVercelOptions, kVercelAnyVerb},
    {"netlify", &kNetlifyGlobal, &kNetlifyOptions, kNetlify},
    {"ntl", &kNetlifyGlobal, &kNetlifyOptions, kNetlify},
    {"railway", &kVerbFirst, &kRailwayOptions, kRailway},
    {"render", &kVerbFirst, &kNoOptions, kRender},
    {"firebase", &kFirebaseGlobal, &kFirebaseOptions, kFirebase},
    {"supabase", &kSupabaseGlobal, &kSupabaseOptions, kSupabase},
    {"wrangler", &kWranglerGlobal, &kWranglerOptions, kWrangler},
    {"apigeecli", &kApigeeGlobal, &kApigeeOptions, kApigee},
    {"amplify", &kVerbFirst, &kNoOptions, kAmplify},
    {"surge", &kVerbFirst, &kNoOptions, kSurge},
    {"surge", nullptr, &kNoOptions, kSurgePublish},
    {"dokku", nullptr, &kNoOptions, kDokku},
    {"dokku", &kVerbFirst, &kNoOptions, kDokkuVerbs},
    {"cf", &kVerbFirst, &kCfOptions, kCf},
    {"cf8", &kVerbFirst, &kCfOptions, kCf},
};

}  // namespace

// Placed outside the unnamed namespace, unlike the tables it refers to. A constexpr variable at
// namespace scope has internal linkage unless an extern declaration comes before it, so other
// units can use this one only through such a declaration.
constexpr Family kHostingFamily{"hosting", kPrograms};

}  // namespace corvane::knowledge
