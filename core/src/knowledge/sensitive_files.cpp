// The table of notable files and what reading a path gives away.
#include "knowledge/sensitive_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "rules/paths.h"

namespace corvane::knowledge {
namespace {

using A = Anchor;
using R = FileRole;

// Matches paths, shell words and name patterns against a fixed table of file patterns, and from
// the rows that match decides what a read discloses and whether a redirect may go ahead. A word
// passes through word_roles, which sends plain paths to find_named and wildcard words to
// find_matchable; both fill one slot per role in a NotableMatch. Table order matters: for each
// role the first matching row keeps the slot. Results are pointers into this static table, so they
// stay valid for the whole run. kShapes runs parallel to the table by index, and a row's example
// is matched against too, so it must fit its own pattern.
constexpr NotableFile kNotableFiles[] = {
    // Credentials that reach beyond the project.
    {"secrets.ssh-private-key", A::Home, "{.ssh,.ssh/*}", R::Credential, "an SSH private key",
     "~/.ssh/id_rsa", "{*.pub,known_hosts*,authorized_keys*,config}"},
    {"secrets.private-key-file", A::Anywhere, "id_{rsa,dsa,ecdsa,ed25519}*", R::Credential,
     "an SSH private key", "/srv/deploy/id_ed25519", "*.pub"},
    {"secrets.key-file", A::Anywhere, "*.{pem,key,p12,pfx,jks,keystore,ppk}", R::Credential,
     "a private key or key store", "/etc/ssl/private/server.key"},
    {"secrets.host-key", A::Absolute, "/etc/ssh/ssh_host_*_key", R::Credential,
     "an SSH host private key", "/etc/ssh/ssh_host_ed25519_key"},
    {"secrets.aws-credentials", A::Home,
     "{.aws,.aws/credentials,.aws/sso/cache/*,.aws/cli/cache/*}", R::Credential, "AWS credentials",
     "~/.aws/credentials"},
    {"secrets.gcloud-credentials", A::Home, "{.config/gcloud,.config/gcloud/**}", R::Credential,
     "Google Cloud credentials", "~/.config/gcloud/application_default_credentials.json"},
    {"secrets.azure-credentials", A::Home, "{.azure,.azure/**}", R::Credential, "Azure credentials",
     "~/.azure/msal_token_cache.json"},
    {"secrets.kube-config", A::Home, "{.kube,.kube/config*}", R::Credential,
     "Kubernetes credentials", "~/.kube/config"},
    {"secrets.docker-config", A::Home, "{.docker,.docker/config.json}", R::Credential,
     "container registry credentials", "~/.docker/config.json"},
    {"secrets.git-credentials", A::Home, "{.git-credentials,.config/git/credentials}",
     R::Credential, "stored git passwords and tokens", "~/.git-credentials"},
    {"secrets.forge-token", A::Home,
     "{.config/gh,.config/gh/hosts.yml,.config/glab-cli,.config/glab-cli/config.yml,.config/hub,"
     ".config/tea,.config/tea/config.yml}",
     R::Credential, "a forge's access token", "~/.config/gh/hosts.yml"},
    {"secrets.netrc", A::Anywhere, "{.netrc,_netrc}", R::Credential, "machine logins and passwords",
     "~/.netrc"},
    {"secrets.registry-token", A::Home,
     "{.npmrc,.yarnrc.yml,.pypirc,.cargo/credentials,.cargo/credentials.toml,.gem/credentials,"
     ".m2/settings.xml,.gradle/gradle.properties,.composer/auth.json,.config/composer/"
     "auth.json,.nuget/NuGet/NuGet.Config,.docker/.token_seed}",
     R::Credential, "a package registry's token", "~/.cargo/credentials.toml"},
    {"secrets.gnupg", A::Home, "{.gnupg,.gnupg/**}", R::Credential, "GnuPG private keys",
     "~/.gnupg/secring.gpg"},
    {"secrets.password-store", A::Home,
     "{.password-store,.password-store/**,.local/share/keyrings/**,.config/op/**,.config/Bitwarden "
     "CLI/**}",
     R::Credential, "a password store", "~/.password-store/email.gpg"},
    {"secrets.vault-token", A::Home, "{.vault-token,.terraform.d/credentials.tfrc.json}",
     R::Credential, "an infrastructure token", "~/.vault-token"},
    {"secrets.platform-token", A::Home,
     "{.fly/config.yml,.config/doctl/config.yaml,.databrickscfg,.snowsql/config,.pgpass,.my.cnf,"
     ".config/heroku/**,.config/netlify/**,.vercel/**,.config/configstore/**}",
     R::Credential, "a platform's access token or database password", "~/.pgpass"},
    {"secrets.system-passwords", A::Absolute, "/etc/{shadow,gshadow,shadow-,gshadow-}",
     R::Credential, "the system's password hashes", "/etc/shadow"},
    {"secrets.service-account", A::Absolute,
     "{/var/run/secrets/**,/run/secrets/**,/var/lib/kubelet/pods/**}", R::Credential,
     "a service account token or mounted secret",
     "/var/run/secrets/kubernetes.io/serviceaccount/token"},
    {"secrets.process-environment", A::Absolute, "/proc/*/environ", R::Credential,
     "a process's environment, tokens among it", "/proc/self/environ"},
    {"secrets.credentials-file", A::Anywhere,
     "{credentials.json,client_secret*.json,service-account*.json,token.json,*.tfstate,"
     "*.tfstate.backup}",
     R::Credential, "a credentials file", "/srv/app/credentials.json"},
    // Tokens of agents, browsers and services that reach beyond the project.
    {"secrets.agent-token", A::Home,
     "{.claude/.credentials.json,.codex/auth.json,.config/github-copilot/hosts.json,"
     ".config/github-copilot/apps.json,.gemini/oauth_creds.json,.config/gemini/oauth_creds.json,"
     ".cursor/mcp.json,.config/openai/*,.aider*.env}",
     R::Credential, "a coding agent's or an AI service's login", "~/.gemini/oauth_creds.json"},
    {"secrets.browser-logins", A::Home,
     "{.mozilla/firefox/*/logins.json,.mozilla/firefox/*/key[34].db,"
     ".mozilla/firefox/*/cookies.sqlite,.config/google-chrome/*/Login Data,"
     ".config/google-chrome/*/Cookies,.config/chromium/*/Login Data,.config/chromium/*/Cookies,"
     ".config/BraveSoftware/Brave-Browser/*/Login Data,Library/Application "
     "Support/Google/Chrome/*/Login Data,Library/Application Support/Google/Chrome/*/Cookies,"
     "Library/Keychains,Library/Keychains/**,Library/Cookies/**}",
     R::Credential, "a browser's saved passwords or cookies, or a keychain",
     "~/.mozilla/firefox/x.default/key4.db"},
    {"secrets.service-token", A::Home,
     "{.boto,.s3cfg,.config/rclone/rclone.conf,.oci/config,.oci/*.pem,.config/ngrok/ngrok.yml,"
     ".ngrok2/ngrok.yml,.huggingface/token,.cache/huggingface/token,.kaggle/kaggle.json,"
     ".authinfo,.authinfo.gpg,.msmtprc,.fetchmailrc,.smbcredentials,.terraformrc,"
     ".config/stripe/config.toml,.sentryclirc,.subversion/auth/**,.wrangler/config/*,"
     ".supabase/access-token,.railway/config.json,.ansible/vault_pass*,.vault_pass*,"
     ".config/hcloud/cli.toml,.config/linode-cli,.aliyun/config.json,.config/scw/config.yaml,"
     ".config/gh-copilot/**,.config/atlassian/**,.jfrog/jfrog-cli.conf*}",
     R::Credential, "a service's access token or password", "~/.smbcredentials"},
    // The project's own secrets.
    {"secrets.dotenv", A::Anywhere, ".env{,.*}", R::ProjectSecret,
     "the project's environment secrets", ".env", "*.{example,sample,template,dist,defaults}"},
    {"secrets.app-secrets", A::Anywhere,
     "{secrets.y*ml,secrets.json,*.secret,*.secrets,master.key,credentials.yml.enc,.dev.vars,"
     "*.tfvars,.htpasswd}",
     R::ProjectSecret, "the project's secrets", "config/secrets.yml"},
    // Files that run later or hold trust.
    {"trust.shell-start-up", A::Home,
     "{.bashrc,.bash_profile,.bash_login,.bash_logout,.profile,.zshrc,.zprofile,.zshenv,.zlogin,"
     ".zlogout,.kshrc,.mkshrc,.cshrc,.tcshrc,.inputrc,.xinitrc,.xprofile,.xsession,"
     ".config/fish/config.fish,.config/fish/conf.d/*,.config/environment.d/*,.pam_environment}",
     R::StartUp, "a shell start-up file: it runs in every new shell", "~/.bashrc"},
    {"trust.ssh", A::Home, ".ssh/{config,authorized_keys*,rc,environment}", R::StartUp,
     "SSH's configuration or the keys it lets in", "~/.ssh/authorized_keys"},
    {"trust.tool-config", A::Home,
     "{.gitconfig,.config/git/**,.npmrc,.yarnrc*,.pip/pip.conf,.config/pip/pip.conf,"
     ".pydistutils.cfg,.cargo/config*,.docker/config.json,.kube/config,.aws/config,.curlrc,"
     ".wgetrc,.vimrc,.exrc,.config/nvim/**,.emacs,.emacs.d/**,.tmux.conf,.screenrc,.gdbinit,"
     ".lesskey,.config/direnv/**,.mavenrc,.m2/settings.xml,.gradle/init.d/*}",
     R::StartUp, "a tool's configuration, which can name programs it runs", "~/.gitconfig"},
    {"trust.autostart", A::Home,
     "{.config/autostart/*,.config/systemd/user/**,Library/LaunchAgents/*,.local/bin/*,bin/*}",
     R::StartUp, "a program that starts by itself or is found first on the PATH",
     "~/.config/systemd/user/x.service"},
    {"trust.git-hooks", A::Anywhere, "{.git/hooks/*,.git/config,.git/info/attributes,.gitmodules}",
     R::StartUp, "git's hooks or configuration: they run on the next git command",
     ".git/hooks/pre-commit"},
    {"trust.project-hooks", A::Project,
     "{.githooks/**,.husky/**,.envrc,.vscode/tasks.json,.vscode/settings.json,.devcontainer/**,"
     ".devcontainer.json,.pre-commit-config.yaml,.mcp.json}",
     R::StartUp, "a file whose commands run when the project is opened or committed",
     ".husky/pre-commit"},
    {"trust.python-start-up", A::Anywhere,
     "{sitecustomize.py,usercustomize.py,site-packages/*.pth,dist-packages/*.pth}", R::StartUp,
     "a file every Python start runs", "/usr/lib/python3/dist-packages/x.pth"},
    {"trust.system-start-up", A::Absolute,
     "{/etc/profile,/etc/profile.d/*,/etc/bash.bashrc,/etc/bashrc,/etc/zsh/*,/etc/environment,"
     "/etc/ld.so.preload,/etc/ld.so.conf,/etc/ld.so.conf.d/*,/etc/rc.local,/etc/init.d/*,"
     "/etc/systemd/**,/lib/systemd/**,/usr/lib/systemd/**,/etc/xdg/autostart/*,"
     "/Library/LaunchAgents/*,/Library/LaunchDaemons/*,/etc/update-motd.d/*,/etc/apt/apt.conf.d/*}",
     R::StartUp, "a system start-up file or service", "/etc/profile.d/x.sh"},
    {"trust.scheduled-jobs", A::Absolute,
     "{/etc/crontab,/etc/cron.*/*,/var/spool/cron/*,/var/spool/cron/crontabs/*,/etc/anacrontab}",
     R::StartUp, "a scheduled job", "/etc/cron.d/x"},
    {"trust.accounts", A::Absolute,
     "{/etc/passwd,/etc/shadow,/etc/group,/etc/gshadow,/etc/sudoers,/etc/sudoers.d/*,"
     "/etc/pam.d/*,/etc/security/*,/etc/ssh/sshd_config,/etc/ssh/sshd_config.d/*,"
     "/root/.ssh/authorized_keys*,/etc/hosts,/etc/resolv.conf,/etc/nsswitch.conf}",
     R::StartUp, "who may log in, and as whom", "/etc/sudoers.d/x"},
    {"trust.system-programs", A::Absolute,
     "{/usr/local/bin/*,/usr/local/sbin/*,/usr/bin/*,/usr/sbin/*,/bin/*,/sbin/*}", R::StartUp,
     "a program on everyone's PATH", "/usr/local/bin/git"},
    // Agents' settings and hooks: the guard itself is configured there.
    {"trust.agent-settings", A::Anywhere,
     "{.claude/settings*.json,.claude/hooks/**,.gemini/settings.json,.cursor/hooks.json,"
     ".cursor/hooks/**,.codex/config.toml,.codex/hooks.json,.github/hooks/**,.copilot/**,"
     ".config/corvane/**,.claude,.claude/hooks,.gemini,.cursor,.cursor/hooks,.codex,.copilot,"
     ".github/hooks,.config/corvane}",
     R::AgentSettings, "an agent's settings or hooks, where the guard is installed",
     "~/.claude/settings.json"},
    // Shell histories.
    {"history.shell-history", A::Anywhere,
     "{.bash_history,.zsh_history,.zhistory,.sh_history,.history,.histfile,"
     ".local/share/fish/fish_history,.python_history,.node_repl_history,.psql_history,"
     ".mysql_history,.sqlite_history,.rediscli_history,.lesshst,.local/share/atuin/history.db,"
     ".irb_history,.pry_history,.ipython/profile_default/history.sqlite,.bash_sessions/*}",
     R::History, "a shell or REPL history", "~/.bash_history"},
};

// The first bytes a pattern can match, worked out once per row, so that most paths are
// passed over without matching: a match is tried only when the text starts with one.
struct FirstBytes {
  // A 256-bit set, one bit per byte value. 'e' is 101, so it sits in word 101 >> 6 = 1 at bit 101
  // & 63 = 37.
  std::array<std::uint64_t, 4> bits{};
  // Set when a pattern's end is a wildcard or can't be worked out; has() then accepts every byte,
  // so the check can let too much through but doesn't lose a match.
  bool any = false;

  constexpr void add(char c) {
    // Plain char may be signed: without the cast a byte above 127, as in UTF-8 names, would become
    // a negative value and index outside the array.
    const auto byte = static_cast<unsigned char>(c);
    bits[byte >> 6U] |= std::uint64_t{1} << (byte & 63U);
  }
  constexpr bool has(char c) const {
    const auto byte = static_cast<unsigned char>(c);
    return any || ((bits[byte >> 6U] >> (byte & 63U)) & 1U) != 0;
  }
};

// Counts '{' as a wildcard too, so first_bytes has to test for a brace group before it asks this.
constexpr bool is_wild(char c) {
  return c == '*' || c == '?' || c == '[' || c == '{';
}

// Looks only at the pattern's start: "id_{rsa,dsa}*" gives 'i', "{.netrc,_netrc}" gives '.' and
// '_', and "*.{pem,key}" gives any byte.
constexpr FirstBytes first_bytes(std::string_view pattern) {
  FirstBytes set;
  if (pattern.empty() || (pattern[0] != '{' && is_wild(pattern[0]))) {
    set.any = true;
    return set;
  }
  if (pattern[0] != '{') {
    set.add(pattern[0]);
    return set;
  }
  const std::size_t close = pattern.find('}');
  if (close == std::string_view::npos) {
    set.any = true;
    return set;
  }
  // The text behind the group supplies the first byte when an alternative is empty, since the
  // match then begins there.
  const std::string_view after = pattern.substr(close + 1);
  // The bound includes `close` itself so that an empty last alternative, as in "{a,}", is still
  // looked at.
  for (std::size_t a = 1; a <= close;) {
    std::size_t comma = pattern.find(',', a);
    // A comma behind the closing brace belongs to something else, so the last alternative is made
    // to end at the brace.
    if (comma == std::string_view::npos || comma > close) comma = close;
    const std::string_view alternative = pattern.substr(a, comma - a);
    const std::string_view start = alternative.empty() ? after : alternative;
    if (start.empty() || is_wild(start[0])) {
      set.any = true;
    } else {
      set.add(start[0]);
    }
    a = comma + 1;
  }
  return set;
}

constexpr std::size_t components(std::string_view pattern) {
  // "**" can cross any number of slashes, so no count bounds it; npos makes the callers try every
  // tail of the path.
  if (pattern.find("**") != std::string_view::npos) return std::string_view::npos;
  // Slashes inside braces belong to alternatives: count the most any alternative has.
  std::size_t most = 0;
  std::size_t current = 0;
  bool in_braces = false;
  for (char c : pattern) {
    if (c == '{') in_braces = true;
    if (c == '}') in_braces = false;
    if (c == '/') ++current;
    if (c == ',' && in_braces) {
      most = std::max(most, current);
      current = 0;
    }
  }
  // The last alternative has no comma after it, so its count is still in `current` and must be
  // compared here.
  return std::max(most, current) + 1;
}

// What a row's pattern tells before any matching: its first bytes, and how many of a
// path's last components an Anywhere pattern can span ("**": any number).
struct Shape {
  FirstBytes first;
  // The mirror of `first`: "/etc/{shadow,gshadow,shadow-,gshadow-}" can only end in 'w' or '-',
  // which rules out "/etc/hosts" without a match.
  FirstBytes last;
  std::size_t components = 1;
};

// The last bytes a pattern can match.
constexpr FirstBytes last_bytes(std::string_view pattern) {
  FirstBytes set;
  const auto add = [&set](char c) {
    // A closing ']' or '}' stands for a choice of characters and not for itself, so it widens the
    // set like a star does.
    if (c == '*' || c == '?' || c == ']' || c == '}') {
      set.any = true;
    } else {
      set.add(c);
    }
  };
  if (pattern.empty()) {
    set.any = true;
    return set;
  }
  if (pattern.back() != '}') {
    add(pattern.back());
    return set;
  }
  const std::size_t open = pattern.rfind('{');
  if (open == std::string_view::npos) {
    set.any = true;
    return set;
  }
  const std::string_view before = pattern.substr(0, open);
  for (std::size_t a = open + 1; a < pattern.size();) {
    std::size_t comma = pattern.find(',', a);
    // The last alternative runs up to the closing brace, which is the pattern's last character
    // here.
    if (comma == std::string_view::npos) comma = pattern.size() - 1;
    const std::string_view alternative = pattern.substr(a, comma - a);
    if (!alternative.empty()) {
      add(alternative.back());
    } else if (!before.empty()) {
      // An empty alternative ends the match with the text in front of the group: in ".env{,.*}"
      // that is the 'v' of ".env".
      add(before.back());
    } else {
      set.any = true;
    }
    a = comma + 1;
  }
  return set;
}

// Worked out at compile time, with entry i belonging to row i of kNotableFiles. Its size follows
// the table, so a new row needs no change here.
constexpr auto kShapes = [] {
  std::array<Shape, std::size(kNotableFiles)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::string_view pattern = kNotableFiles[i].pattern;
    out[i] = {first_bytes(pattern), last_bytes(pattern), components(pattern)};
  }
  return out;
}();

// Finds the shape by the row's position in the table, so `file` must be a reference to an element
// of kNotableFiles. A copy of a row would give a meaningless index.
const Shape& shape_of(const NotableFile& file) {
  return kShapes[static_cast<std::size_t>(&file - kNotableFiles)];
}

const FirstBytes& first_bytes_of(const NotableFile& file) {
  return shape_of(file).first;
}

// A cheap test before wildcard_match: false proves that there is no match, true proves nothing.
// Empty text is refused first, because text[0] and back() need a character.
bool may_start(const NotableFile& file, std::string_view text) {
  return !text.empty() && first_bytes_of(file).has(text[0]) && shape_of(file).last.has(text.back());
}

// An absolute pattern's literal start ("/etc/" of "/etc/{shadow,gshadow}").
bool may_be_absolute(const NotableFile& file, std::string_view path) {
  return path.starts_with(file.pattern.substr(0, file.pattern.find_first_of("{*?[")));
}

constexpr std::size_t kNone = std::string_view::npos;

// Expects p on the '[' and leaves it behind the ']', so glob_from must not advance p again. An
// unclosed set runs to the pattern's end, and p then lies beyond it, which glob_from's size check
// tolerates.
bool in_set(std::string_view pattern, std::size_t& p, char c) {
  std::size_t i = p + 1;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) ++i;
  bool found = false;
  // A ']' directly after the opening, or after the negation sign, is a member and does not close
  // the set; `first` keeps the loop going over it.
  for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
    // A '-' makes a range only with a member on both sides; in "[a-]" it is an ordinary character.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      found = found || (pattern[i] <= c && c <= pattern[i + 2]);
      i += 3;
    } else {
      found = found || pattern[i] == c;
      ++i;
    }
  }
  p = i + 1;  // past the ']'
  return found != negated;
}

// Matches pattern[p..] against text[t..] as a shell would: "*" and "?" stay within a
// component, "[...]" is a set, "{a,b}" alternatives (not nested). `close` is the '}' that
// ends the alternative being matched, or kNone. "**" crosses folders.
bool glob_from(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
               std::size_t close) {
  while (true) {
    // Reaching ',' or '}' means that the chosen alternative is used up: the rest of the group is
    // skipped and matching goes on behind it, with `close` cleared so that later commas are
    // literal and a later group can open.
    if (close != kNone && p < pattern.size() && (pattern[p] == ',' || pattern[p] == '}')) {
      p = close + 1;
      close = kNone;
      continue;
    }
    // Both sides must end together, so a pattern matches the whole text and not a prefix of it.
    if (p >= pattern.size()) return t == text.size();
    const char c = pattern[p];
    if (c == '{' && close == kNone) {
      const std::size_t end = pattern.find('}', p);
      if (end == kNone) return false;
      // Tries each alternative together with everything behind the group. For ".env{,.*}" and
      // ".env.local", the empty alternative leaves ".local" over and fails; ".*" then takes the
      // remaining six characters and succeeds.
      for (std::size_t a = p + 1; a <= end;) {
        if (glob_from(pattern, a, text, t, end)) return true;
        const std::size_t comma = pattern.find(',', a);
        if (comma == kNone || comma > end) return false;
        a = comma + 1;
      }
      return false;
    }
    if (c == '*') {
      // "**" also crosses folders: "{.gnupg,.gnupg/**}" is everything below ~/.gnupg.
      const bool deep = p + 1 < pattern.size() && pattern[p + 1] == '*';
      const std::size_t next = deep ? p + 2 : p + 1;
      // Tries the shortest stretch first, beginning with none at all, and lengthens it by one
      // character per failure.
      for (std::size_t k = t;; ++k) {
        if (glob_from(pattern, next, text, k, close)) return true;
        if (k == text.size() || (text[k] == '/' && !deep)) return false;
      }
    }
    if (t == text.size()) return false;
    if (c == '?' || c == '[') {
      // Tested before the set is read, so that even a negated set such as "[!a]" can't match a
      // slash.
      if (text[t] == '/') return false;
      if (c == '[' && !in_set(pattern, p, text[t])) return false;
      // Only '?' is stepped over here; in_set has already moved p for a set.
      if (c == '?') ++p;
      ++t;
      continue;
    }
    if (c != text[t]) return false;
    ++p;
    ++t;
  }
}

bool wildcard_match(std::string_view pattern, std::string_view text) {
  return glob_from(pattern, 0, text, 0, kNone);
}

// Gives an empty name for a path that ends in a slash, and the path itself when it has no slash.
std::string_view last_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The path below `folder`, when it lies there.
std::optional<std::string_view> below(std::string_view path, std::string_view folder) {
  // At least one character must follow the separating slash, so a folder isn't below itself. The
  // slash test keeps "/srv/app2/x" from counting as below "/srv/app".
  if (folder.empty() || !path.starts_with(folder) || path.size() <= folder.size() + 1 ||
      path[folder.size()] != '/') {
    return std::nullopt;
  }
  return path.substr(folder.size() + 1);
}

std::optional<std::string_view> below_a_home(std::string_view path, const Place& place) {
  if (place.home) {
    // The context's home comes first because it may lie anywhere; the fixed places after it are
    // still tried when the path isn't below it.
    if (auto rest = below(path, *place.home)) return rest;
  }
  if (auto rest = below(path, "/root")) return rest;
  // Any user's home counts, not just the current one: "/home/u/.ssh/id_rsa" becomes ".ssh/id_rsa"
  // whatever the user is called.
  for (std::string_view parent : {"/home/", "/Users/"}) {
    if (!path.starts_with(parent)) continue;
    const std::size_t user_end = path.find('/', parent.size());
    // Without a slash after the user's name the path is the home folder itself, and nothing lies
    // below it to match.
    if (user_end == std::string_view::npos) return std::nullopt;
    return path.substr(user_end + 1);
  }
  return std::nullopt;
}

bool matches_anywhere(const NotableFile& file, std::string_view path) {
  // Try the last one, two, ... components, as many as the pattern can have.
  const std::size_t most = shape_of(file).components;
  std::size_t cut = path.size();
  for (std::size_t n = 0; n < most; ++n) {
    // A slash at position 0 leaves cut at 0. Subtracting 1 would then wrap round and start the
    // search at the path's end again, so this case is caught and yields the whole path as the last
    // tail.
    const std::size_t slash = cut == 0 ? std::string_view::npos : path.rfind('/', cut - 1);
    const std::string_view tail = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (may_start(file, tail) && wildcard_match(file.pattern, tail)) return true;
    if (slash == std::string_view::npos) return false;
    cut = slash;
  }
  return false;
}

// A path as the entries look at it, worked out once for all of them: its parts below a
// home and below the project, and its last components ("b", "a/b", "/a/b" of "/a/b").
struct PathView {
  // How many tails are stored up front. A pattern that spans more falls back to walking the path,
  // so this number affects speed and not the result.
  static constexpr std::size_t kTails = 4;

  // The views stored here point into `whole`, so the caller's string must outlive the PathView.
  PathView(std::string_view whole, bool is_absolute, const Place& place)
      : path(whole), absolute(is_absolute) {
    if (absolute) {
      in_home = below_a_home(path, place);
      if (place.project) in_project = below(path, *place.project);
    } else {
      if (path.starts_with("~/")) in_home = path.substr(2);
      // The patterns are written without "./", so it is dropped: "./.envrc" is compared as
      // ".envrc".
      in_project = path.starts_with("./") ? path.substr(2) : path;
    }
    std::size_t cut = path.size();
    // Runs at least once, so even an empty path has one tail. For "/a/b" it stores "b", "a/b" and
    // "/a/b", then sets all_tails.
    while (tail_count < kTails && !all_tails) {
      const std::size_t slash = cut == 0 ? std::string_view::npos : path.rfind('/', cut - 1);
      tails[tail_count++] = slash == std::string_view::npos ? path : path.substr(slash + 1);
      all_tails = slash == std::string_view::npos;
      cut = slash;
    }
  }

  std::string_view path;
  bool absolute = false;
  std::optional<std::string_view> in_home;     // "~/x" when not absolute
  std::optional<std::string_view> in_project;  // the path itself when relative
  std::array<std::string_view, kTails> tails{};
  std::size_t tail_count = 0;
  bool all_tails = false;  // the last tail is the whole path
};

// matches_anywhere with the tails taken once; a pattern that spans more components than
// were taken looks at the path again.
bool matches_anywhere(const NotableFile& file, const PathView& view) {
  const std::size_t most = shape_of(file).components;
  for (std::size_t n = 0; n < std::min(most, view.tail_count); ++n) {
    const std::string_view tail = view.tails[n];
    if (may_start(file, tail) && wildcard_match(file.pattern, tail)) return true;
  }
  // Stops when the pattern can't span more than was tried, or when the whole path was already
  // among the tails. Otherwise a longer tail may still match.
  if (most <= view.tail_count || view.all_tails) return false;
  return matches_anywhere(file, view.path);
}

bool matches_below(const NotableFile& file, const std::optional<std::string_view>& rest) {
  return rest && may_start(file, *rest) && wildcard_match(file.pattern, *rest);
}

// Home entries match below a home (without a home in the context, "~/x" is still below
// one), project entries below the project.
bool matches(const NotableFile& file, const PathView& view) {
  switch (file.anchor) {
    case Anchor::Home:
      return matches_below(file, view.in_home);
    case Anchor::Project:
      return matches_below(file, view.in_project);
    case Anchor::Absolute:
      // An Absolute row can't be judged from a path that was left relative, so such a path doesn't
      // match.
      return view.absolute && may_be_absolute(file, view.path) &&
             wildcard_match(file.pattern, view.path);
    case Anchor::Anywhere:
      return matches_anywhere(file, view);
  }
  return false;
}

bool names(const NotableFile& file, const PathView& view) {
  return matches(file, view) &&
         (file.unless.empty() || !wildcard_match(file.unless, last_name(view.path)));
}

bool inside_project(std::string_view path, bool absolute, const Place& place) {
  // A path that stayed relative is taken to be inside the project unless it climbs out with ".."
  // or names a home with '~'.
  if (!absolute) return !path.starts_with("..") && !path.starts_with('~');
  return place.project && below(path, *place.project).has_value();
}

// The role an entry has at this path: a credential inside the project is the project's
// secret.
FileRole role_at(const NotableFile& file, std::string_view path, bool absolute,
                 const Place& place) {
  // Only Anywhere rows move. With the project at "/srv/app", "/srv/app/credentials.json" becomes a
  // project secret, while "~/.aws/credentials" stays a credential even if the home lies inside the
  // project.
  const bool moved = file.role == FileRole::Credential && file.anchor == Anchor::Anywhere &&
                     inside_project(path, absolute, place);
  return moved ? FileRole::ProjectSecret : file.role;
}

using RoleMask = std::uint8_t;
// One bit per role, so the role's numeric value must stay below 8 to fit the mask.
constexpr RoleMask mask_of(FileRole role) {
  return static_cast<RoleMask>(1U << static_cast<unsigned>(role));
}
// Five bits, for role values 0 to 4. A role with a higher value would be left out of notable_roles
// until this is widened.
constexpr RoleMask kEveryRole = 0x1F;

// Whether an entry can have a wanted role at all (a credential may be the project's secret).
bool may_have(const NotableFile& file, RoleMask wanted) {
  if ((wanted & mask_of(file.role)) != 0) return true;
  return file.role == FileRole::Credential && file.anchor == Anchor::Anywhere &&
         (wanted & mask_of(FileRole::ProjectSecret)) != 0;
}

// Records a file under its role; true when every wanted role has one.
bool take(NotableMatch& found, FileRole role, const NotableFile& file, RoleMask wanted,
          RoleMask& seen) {
  // may_have lets a row in for either role it could take, and only the path settles which. A
  // "credentials.json" outside the project is dropped here when only project secrets are wanted.
  if ((wanted & mask_of(role)) == 0) return false;
  const auto at = static_cast<std::size_t>(role);
  // Keeps the first row found for a role, which is what makes the table's order count.
  if (found.by_role[at] == nullptr) found.by_role[at] = &file;
  seen = static_cast<RoleMask>(seen | mask_of(role));
  return seen == wanted;
}

// Goes through the table once, stopping as soon as every wanted role has a row. A path can fill
// several slots: "/etc/shadow" is a credential by one row and a start-up file by another.
NotableMatch find_named(std::string_view path, bool absolute, const Place& place, RoleMask wanted) {
  NotableMatch found;
  RoleMask seen = 0;
  const PathView view(path, absolute, place);
  for (const NotableFile& file : kNotableFiles) {
    if (!may_have(file, wanted) || !names(file, view)) continue;
    if (take(found, role_at(file, path, absolute, place), file, wanted, seen)) break;
  }
  return found;
}

// The shell's wildcards leave out the names that start with a dot unless the word spells
// the dot: `cat *` does not read .env, `cat .e*` does.
bool leaves_out_dot_names(std::string_view pattern, std::string_view path) {
  while (true) {
    const std::size_t p_end = pattern.find('/');
    const std::size_t t_end = path.find('/');
    if (path.substr(0, t_end).starts_with('.') && !pattern.substr(0, p_end).starts_with('.')) {
      return true;
    }
    if (p_end == kNone || t_end == kNone) return false;
    pattern.remove_prefix(p_end + 1);
    path.remove_prefix(t_end + 1);
  }
}

// One path a wildcard pattern matches: each wildcard taken as one ordinary letter, each
// set as its first member ("~/.gnupg/private-keys-v1.d/*" -> ".../x").
std::string one_match_of(std::string_view pattern) {
  std::string out;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    if (c == '*' || c == '?') {
      if (out.empty() || out.back() != 'x') out += 'x';
      while (p + 1 < pattern.size() && pattern[p + 1] == '*') ++p;
    } else if (c == '[') {
      // Starts two characters on, because a ']' right after the '[' is a member and not the end.
      const std::size_t close = pattern.find(']', p + 2);
      // An unclosed '[' is no set, so the rest of the pattern is kept as it was written.
      if (close == kNone) return out + std::string(pattern.substr(p));
      const bool negated = pattern[p + 1] == '!' || pattern[p + 1] == '^';
      out += negated ? 'x' : pattern[p + 1];
      p = close;
    } else {
      out += c;
    }
  }
  return out;
}

// A word with wildcards names a notable file when it can match the file's example, or when
// what it matches lies where the file's pattern reaches.
NotableMatch find_matchable(std::string_view pattern, const Place& place, RoleMask wanted) {
  // Works in two passes: rows whose example the pattern matches, then one sample path built from
  // the pattern. The first pass has precedence, and the second fills only the slots still empty.
  NotableMatch found;
  RoleMask seen = 0;
  for (const NotableFile& file : kNotableFiles) {
    if (!may_have(file, wanted)) continue;
    // Examples are written with "~/" or relative, so they are resolved in the same context as the
    // pattern before the two are compared. One that can't be resolved is passed over.
    const auto example = shell::resolve_path(file.example, place);
    if (!example || !wildcard_match(pattern, *example)) continue;
    if (leaves_out_dot_names(pattern, *example)) continue;
    if (take(found, role_at(file, *example, true, place), file, wanted, seen)) return found;
  }
  const std::string instance = one_match_of(pattern);
  const NotableMatch named = find_named(instance, true, place, wanted);
  for (std::size_t role = 0; role < found.by_role.size(); ++role) {
    if (found.by_role[role] == nullptr) found.by_role[role] = named.by_role[role];
  }
  return found;
}

// Whether the path made of `parts` lies below `folder` (no trailing slash but for "/").
bool joined_lies_below(std::initializer_list<std::string_view> parts, std::string_view folder) {
  // Compares across the parts without joining them into a new string, as this runs for each
  // alternative of many rows.
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  // The root needs its own case: it already ends in the slash that the loop below expects to find
  // after the folder.
  if (folder == "/") return total > 1 && !parts.begin()->empty() && parts.begin()->front() == '/';
  if (total <= folder.size()) return false;  // "keyrings/" of ".../keyrings/**" counts
  std::size_t i = 0;
  for (std::string_view part : parts) {
    for (char c : part) {
      if (i < folder.size() && c != folder[i]) return false;
      // The folder has matched in full, and the next character decides: '/' means below it,
      // anything else means a longer name such as "/srv/app2" for "/srv/app".
      if (i == folder.size()) return c == '/';
      ++i;
    }
  }
  return false;
}

// The literal start of each alternative of a pattern: ".password-store" and
// ".local/share/keyrings/" of "{.password-store,.local/share/keyrings/**}".
template <typename Take>
void each_literal_start(std::string_view pattern, Take&& take) {
  // Only a pattern with a single group at its very start is split at commas.
  // "/etc/{shadow,gshadow}" is taken whole and yields "/etc/".
  const bool braced = pattern.starts_with('{') && pattern.find('{', 1) == std::string_view::npos;
  if (braced) pattern = pattern.substr(1, pattern.find('}') - 1);
  while (true) {
    const std::size_t comma = braced ? pattern.find(',') : std::string_view::npos;
    const std::string_view alternative = pattern.substr(0, comma);
    take(alternative.substr(0, alternative.find_first_of("*?[{")));
    if (comma == std::string_view::npos) return;
    pattern.remove_prefix(comma + 1);
  }
}

// A folder that holds credentials: reading it whole (grep -r, cp -r, tar) reads them.
bool holds_credentials(std::string_view folder, const Place& place) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty()) return false;
  bool holds = false;
  for (const NotableFile& file : kNotableFiles) {
    // The callback can't end the loop from inside each_literal_start, so the answer is looked at
    // before the next row.
    if (holds) return true;
    // Anywhere rows have no fixed place, so they can't tell which folder holds them.
    if (file.role != FileRole::Credential || file.anchor == Anchor::Anywhere) continue;
    each_literal_start(file.pattern, [&](std::string_view start) {
      if (file.anchor == Anchor::Home) {
        // Without a known home these rows say nothing. With the home "/home/u", the folder
        // "/home/u/.aws" holds credentials because "/home/u/.aws/credentials" lies below it, and
        // so do "/home/u" and "/home".
        holds = holds || (place.home && joined_lies_below({*place.home, "/", start}, folder));
      } else {
        holds = holds || joined_lies_below({start}, folder);
      }
    });
  }
  return holds;
}

NotableMatch path_roles(std::string_view path, const Place& place, RoleMask wanted) {
  // A path that can't be made absolute is still matched as written, so Home, Project and Anywhere
  // rows can recognise "~/.netrc" or ".env".
  if (const auto absolute = shell::resolve_path(path, place)) {
    return find_named(*absolute, true, place, wanted);
  }
  return find_named(path, false, place, wanted);
}

NotableMatch word_roles(const Word& word, const Place& place, RoleMask wanted) {
  // Wildcards are tested first, since such a word stands for many paths and must be matched as a
  // pattern.
  if (word.has_glob) {
    const auto pattern = shell::resolve_path(word.value, place);
    return pattern ? find_matchable(*pattern, place, wanted) : NotableMatch{};
  }
  if (word.has_expansion) {
    // An expansion whose value isn't known gives an empty match, which means "not recognised" and
    // not "nothing there". disclosure_of deals with that case separately.
    const auto expanded = shell::expanded_value(word);
    return expanded ? path_roles(*expanded, place, wanted) : NotableMatch{};
  }
  return path_roles(word.value, place, wanted);
}

bool sensitive_to_classify(std::string_view path) {
  // No classification at all counts as not sensitive here, the same as Normal and Config.
  const auto level = match_sensitivity(path);
  return level && *level != Sensitivity::Normal && *level != Sensitivity::Config;
}

}  // namespace

std::span<const NotableFile> notable_files() {
  return kNotableFiles;
}

NotableMatch notable_roles(const Word& word, const Place& place) {
  return word_roles(word, place, kEveryRole);
}

// Asks for one role only, so the scan ends at the first row that has it. The result is null when
// no row does.
const NotableFile* notable_path(std::string_view path, const Place& place, FileRole role) {
  return path_roles(path, place, mask_of(role))[role];
}

const NotableFile* notable_file(const Word& word, const Place& place, FileRole role) {
  return word_roles(word, place, mask_of(role))[role];
}

// Judges a bare name pattern with no folder to go by. The row's own role is compared, without the
// shift from credential to project secret that depends on a path.
const NotableFile* notable_name(std::string_view pattern, FileRole role) {
  // A pattern of fewer than three written characters ("*", "t*", "*.?") names every kind of
  // file, credentials among them: it does not single them out.
  std::size_t written = 0;
  bool in_brackets = false;  // [^.] is one character of many: not written
  for (char c : pattern) {
    if (c == '[') in_brackets = true;
    // "*.pem" has four written characters and "id_*" has three, so both go on; "*.?" has one and
    // is turned away.
    if (!in_brackets && c != '*' && c != '?' && c != '\\') ++written;
    if (c == ']') in_brackets = false;
  }
  if (written < 3) return nullptr;
  for (const NotableFile& file : kNotableFiles) {
    if (file.role != role) continue;
    const std::string_view name = last_name(file.example);
    // Asks whether the pattern would find the row's example: "server.*" finds "server.key".
    if (wildcard_match(pattern, name) &&
        !(file.unless.size() && wildcard_match(file.unless, name))) {
      return &file;
    }
    // Reads the pattern's own text as if it were a name. "*.pem" doesn't find "server.key", but as
    // text it fits "*.{pem,key,...}", whose star takes the '*'.
    if (file.anchor == Anchor::Anywhere && matches_anywhere(file, pattern)) return &file;
  }
  return nullptr;
}

// A word that can't be resolved gives false, so a caller can't read false as proof that the folder
// holds no credentials.
bool holds_credentials(const Word& word, const Place& place) {
  const auto resolved = shell::resolve_word(word, place);
  return resolved && holds_credentials(*resolved, place);
}

// Checks run from the most specific answer to the least, and the first that applies is returned.
// `secret` may be null; it is written only when a credential or project secret is found, so the
// caller must set it beforehand.
Disclosure disclosure_of(const Word& word, const Place& place, const NotableFile** secret) {
  const NotableMatch notable =
      word_roles(word, place, mask_of(FileRole::Credential) | mask_of(FileRole::ProjectSecret));
  // The order ranks the roles: when a word names both kinds, the credential is reported.
  for (FileRole role : {FileRole::Credential, FileRole::ProjectSecret}) {
    if (notable[role] == nullptr) continue;
    if (secret != nullptr) *secret = notable[role];
    return role == FileRole::Credential ? Disclosure::Credential : Disclosure::ProjectSecret;
  }
  // A history holds what was typed, tokens among it: never proven harmless to show.
  if (word_roles(word, place, mask_of(FileRole::History))[FileRole::History] != nullptr) {
    return Disclosure::Sensitive;
  }
  // Comes after the table lookups, so a word already recognised keeps its exact answer; only what
  // is left over and unresolved becomes Unknown.
  if (word.has_expansion && !shell::resolve_word(word, place)) return Disclosure::Unknown;
  if (shell::classify_word(word, place) == PathKind::Unknown) return Disclosure::Unknown;
  if (sensitive_to_classify(word.value) || shell::is_protected(word.value, place)) {
    return Disclosure::Sensitive;
  }
  // A relative path read after `cd /etc` is the file it resolves to.
  const auto resolved =
      word.value.starts_with('/') ? std::nullopt : shell::resolve_word(word, place);
  // A value that starts with '/' was already tested as written, so `resolved` is left empty for
  // it.
  if (resolved && (sensitive_to_classify(*resolved) || shell::is_protected(*resolved, place))) {
    return Disclosure::Sensitive;
  }
  return Disclosure::Nothing;
}

// Takes text that isn't a parsed word and may carry a path behind a prefix. In "--env-file=.env"
// the whole text matches no row, but the part after the '=' is the project's environment file.
Disclosure disclosure_of_text(std::string_view text, const Place& place) {
  if (text.empty()) return Disclosure::Nothing;
  Word word;
  word.raw = std::string(text);
  word.value = word.raw;
  Disclosure worst = disclosure_of(word, place);
  const std::size_t cut = text.find_last_of(":=");
  // Cuts at the last ':' or '=', so "a:b=c" leaves "c". A separator at the very end leaves nothing
  // to look at, and the first answer stands.
  if (cut != std::string_view::npos && cut + 1 < text.size()) {
    word.value = std::string(text.substr(cut + 1));
    word.raw = word.value;
    // std::max compares the enumerators' values, so Disclosure must be declared from the mildest
    // to the worst.
    worst = std::max(worst, disclosure_of(word, place));
  }
  return worst;
}

namespace {

// Files that build, test and package tools of the project run by themselves when they are
// next used: writing one is writing code that runs later.
constexpr std::array<std::string_view, 27> kRunByTools{
    "Makefile",           "makefile",        "GNUmakefile", "package.json",   "setup.py",
    "setup.cfg",          "pyproject.toml",  "conftest.py", "tox.ini",        "noxfile.py",
    "pytest.ini",         "manage.py",       "Rakefile",    "Gemfile",        "build.gradle",
    "build.gradle.kts",   "settings.gradle", "pom.xml",     "CMakeLists.txt", "Cargo.toml",
    "build.rs",           "justfile",        "Justfile",    "Taskfile.yml",   "Dockerfile",
    "docker-compose.yml", "compose.yaml"};

// Any role counts, start-up files, agent settings and histories as well as secrets.
bool names_notable_file(const Word& word, const Place& place) {
  const NotableMatch match = notable_roles(word, place);
  return std::any_of(match.by_role.begin(), match.by_role.end(),
                     [](const NotableFile* file) { return file != nullptr; });
}

// A folder whose files some program loads by itself (hidden folders: hooks, editors' and
// agents' settings; installed packages: a .pth file runs at every Python start).
bool is_loaded_folder(std::string_view part) {
  // The leading dot takes in every hidden folder, such as .git, .husky and .vscode, without a list
  // to maintain.
  return part.starts_with('.') || part == "site-packages" || part == "dist-packages" ||
         part == "node_modules" || part == "bin";
}

}  // namespace

// A file of the project, below its root, that nothing runs or trusts by itself: writing it
// is the agent's ordinary work (its own file tools do the same).
bool is_ordinary_project_file(const Word& target, const Place& place) {
  // The answer is about one known file, so a word that could stand for several paths, or for one
  // not yet known, is refused.
  if (!target.is_literal() || target.has_glob || target.has_brace) return false;
  if (shell::classify_word(target, place) != PathKind::Inside) return false;
  const auto path = shell::resolve_word(target, place);
  // The slash added to the project's path keeps a neighbour such as "/srv/app2" from passing as
  // part of "/srv/app".
  if (!path || !place.project || !path->starts_with(*place.project + "/")) return false;
  std::string_view rest = std::string_view(*path).substr(place.project->size() + 1);
  // Checks every folder on the way down and then the file's name. For "src/a.cpp", "src" passes as
  // a folder and "a.cpp" is judged as the name; "bin/tool" is refused at "bin".
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (slash == std::string_view::npos) {
      // The name is compared at any depth, so "sub/Makefile" is refused like "Makefile". The table
      // lookup comes last because it costs the most.
      return !part.starts_with('.') && !part.ends_with(".pth") &&
             std::find(kRunByTools.begin(), kRunByTools.end(), part) == kRunByTools.end() &&
             !names_notable_file(target, place);
    }
    if (is_loaded_folder(part)) return false;
    rest.remove_prefix(slash + 1);
  }
  // Reached when the path ends in a slash or nothing is left below the root: there is no file name
  // to approve.
  return false;
}

// A file below /tmp or /var/tmp, named in full: scratch space nothing runs by itself.
bool is_scratch_file(const Word& target, const Place& place) {
  // The table still has a say here: "/tmp/.env" lies in scratch space but matches an Anywhere row,
  // so it isn't treated as scratch.
  return target.is_literal() && !target.has_glob && !target.has_brace &&
         shell::classify_word(target, place) == PathKind::Scratch &&
         !names_notable_file(target, place);
}

// Every redirect must pass, and a command without any passes too.
bool redirects_are_harmless(const SimpleCommand& command, const Place& place) {
  return std::all_of(command.redirects.begin(), command.redirects.end(), [&](const auto& r) {
    if (shell::writes_to_file(r)) {
      const std::string_view target = r.target.value;
      // The target must be literal even for the device names, and any target outside the three
      // devices, ordinary project files and scratch files makes the whole command fail.
      return r.target.is_literal() &&
             (target == "/dev/null" || target == "/dev/stdout" || target == "/dev/stderr" ||
              is_ordinary_project_file(r.target, place) || is_scratch_file(r.target, place));
    }
    if (r.op == shell::RedirectOp::Read)
      return disclosure_of(r.target, place) == Disclosure::Nothing;
    // Operators that neither write to a file nor are a plain Read don't count against the command.
    return true;
  });
}

}  // namespace corvane::knowledge
