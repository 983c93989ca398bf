// Databases: SQL and other scripts given to their clients, key-value stores, the tools that
// drop a database, and the migration tools of frameworks and ORMs that wipe or roll back one.
// On a production database there is no undo: what loses data for good is denied, a
// rollback of one step is asked about, and reads stay with the score.
#include <algorithm>
#include <string>

#include "knowledge/families.h"
#include "knowledge/sensitive_files.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

// Matches command lines against tables of rows, one table per program, to find those that lose
// data or run further commands. kPrograms ties a program name to its option specs and its rows,
// and a row picks commands by verb, by flags or by a check on the parsed Invocation. SQL checks
// collect script texts from options, operands and heredocs, split them into words and grade the
// statements; Runs rows turn shell escapes in those texts into Code entries. No function keeps
// state between calls. Rows that ask carry this constant; the others keep Row's default decision.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

constexpr auto kPsqlValue =
    kWords<"command", "dbname", "file", "set", "variable", "log-file", "output", "pset",
           "field-separator", "record-separator", "table-attr", "host", "port", "username">;
// Long names that stand alone. psql's --password belongs here because it only forces a prompt;
// listed among the valued names it would swallow the word after it.
constexpr auto kPsqlLong =
    kWords<"list", "version", "no-psqlrc", "single-transaction", "help", "echo-all", "echo-errors",
           "echo-queries", "echo-hidden", "no-readline", "quiet", "single-step", "single-line",
           "no-align", "csv", "html", "tuples-only", "expanded", "field-separator-zero",
           "record-separator-zero", "no-password", "password">;
// The string holds the short options that take a value, followed by the long names that take one
// and the long names that do not. An option missing from the valued lists leaves its value behind
// as an operand, so these lists decide what the checks below see.
constexpr OptionSpec kPsqlOptions{"cdfvLoPFRThpU", kPsqlValue, kPsqlLong, true, true};
// mysql and mariadb: -p takes its password only attached (-psecret).
constexpr auto kMysqlValue =
    kWords<"execute", "host", "user", "port", "database", "socket", "init-command", "defaults-file",
           "defaults-extra-file", "default-character-set", "tee", "prompt", "connect-timeout",
           "max-allowed-packet", "ssl-ca", "ssl-cert", "ssl-key", "protocol">;
constexpr OptionSpec kMysqlOptions{"ehuPDS", kMysqlValue, {}, true, true};
constexpr auto kMysqlshValue = kWords<"execute", "host", "user", "port", "socket", "schema",
                                      "database", "file", "uri", "import", "collection">;
constexpr OptionSpec kMysqlshOptions{"ehuPSDf", kMysqlshValue, {}, true, true};
constexpr auto kClickhouseValue =
    kWords<"query", "host", "port", "user", "password", "database", "queries-file", "format",
           "config-file", "param_", "secure">;
constexpr OptionSpec kClickhouseOptions{"qhudf", kClickhouseValue, {}, true, false};
constexpr auto kCockroachValue = kWords<"execute", "url", "host", "port", "user", "database",
                                        "certs-dir", "file", "format", "set">;
constexpr OptionSpec kCockroachOptions{"eudf", kCockroachValue, {}, true, false};
constexpr auto kSqlcmdValue = kWords<"query", "server", "user-name", "password", "database-name",
                                     "input-file", "output-file">;
constexpr OptionSpec kSqlcmdOptions{"QqSUPdiolhtsWHAfaLkcmrvxyYwz", kSqlcmdValue, {}, true, false};
constexpr auto kSnowsqlValue =
    kWords<"query", "filename", "accountname", "username", "dbname", "schemaname", "warehouse",
           "rolename", "connection", "config", "option", "variable", "authenticator",
           "private-key-path", "mfa-passcode", "region", "host", "port">;
constexpr OptionSpec kSnowsqlOptions{"qfaudswrcoD", kSnowsqlValue, {}, true, false};
constexpr auto kCqlshValue =
    kWords<"execute", "file", "username", "password", "keyspace", "cqlversion", "encoding",
           "cqlshrc", "request-timeout", "connect-timeout", "protocol-version">;
constexpr OptionSpec kCqlshOptions{"efupk", kCqlshValue, {}, true, false};
constexpr auto kCommandFileValue = kWords<"command", "execute", "file", "host", "port", "user",
                                          "username", "password", "dbname", "database">;
constexpr OptionSpec kUsqlOptions{"cfhpUuwd", kCommandFileValue, {}, true, false};
constexpr OptionSpec kMycliOptions{"ehPuDS", kCommandFileValue, {}, true, false};
constexpr auto kCypherValue =
    kWords<"address", "username", "password", "database", "format", "param", "encryption", "file",
           "sample-rows", "driver-version", "log", "uri", "access-mode", "history">;
constexpr OptionSpec kCypherOptions{"aupdPf", kCypherValue, {}, true, false};
constexpr auto kMongoValue =
    kWords<"eval", "host", "port", "username", "authenticationDatabase", "authenticationMechanism",
           "file", "tlsCAFile", "tlsCertificateKeyFile", "apiVersion", "gssapiServiceName",
           "sspiHostnameCanonicalization", "awsAccessKeyId">;
constexpr OptionSpec kMongoOptions{"uf", kMongoValue, {}, true, false};
constexpr auto kRedisValue =
    kWords<"user", "pass", "sni", "cacert", "cacertdir", "cert", "key", "tls-ciphers",
           "tls-ciphersuites", "show-pushes", "lru-test", "rdb", "functions-rdb", "pipe-timeout",
           "memkeys-samples", "pattern", "quoted-pattern", "intrinsic-latency", "eval", "count">;
// The fourth field is off, so option reading ends at the first operand: in "redis-cli -h host -n 2
// flushdb" the words from flushdb on are the redis command, even if one of them starts with a
// dash.
constexpr OptionSpec kRedisOptions{"hpsaurindDt", kRedisValue, {}, false, false};
constexpr auto kPgToolValue =
    kWords<"host", "port", "username", "maintenance-db", "dbname", "jobs", "file", "format",
           "schema", "table", "role", "superuser", "use-list", "section", "exclude-schema">;
constexpr OptionSpec kPgToolOptions{"hpUdjfFnNtSL", kPgToolValue, {}, true, true};
constexpr auto kMysqladminValue =
    kWords<"user", "host", "port", "socket", "count", "sleep", "defaults-file",
           "defaults-extra-file", "character-sets-dir", "default-character-set", "connect-timeout",
           "shutdown-timeout">;
// Serves both before and after the verb in kPrograms, because mysqladmin takes the same connection
// options throughout.
constexpr OptionSpec kMysqladminGlobal{"uhPSci", kMysqladminValue, {}, false, true};
constexpr auto kMongoRestoreValue =
    kWords<"uri", "host", "port", "username", "password", "db", "collection", "nsInclude",
           "nsExclude", "nsFrom", "nsTo", "archive", "dir", "numParallelCollections",
           "authenticationDatabase">;
constexpr OptionSpec kMongoRestoreOptions{"hupdcj", kMongoRestoreValue, {}, true, false};
// Programs with subcommands whose global options take no values before the verb.
constexpr OptionSpec kVerbFirst{"", {}, {}, false, false};
// Differs from kVerbFirst only in the fourth field, which lets options follow operands. It names
// no valued options, so "nodetool -h db1 clearsnapshot" leaves db1 as an operand ahead of the
// command; checks for such programs must not rely on the verb coming first.
constexpr OptionSpec kAnyOrder{"", {}, {}, true, false};
constexpr auto kEtcdValue =
    kWords<"endpoints", "cacert", "cert", "key", "user", "password", "dial-timeout",
           "command-timeout", "keepalive-time", "keepalive-timeout", "write-out", "discovery-srv",
           "discovery-srv-name">;
// Same options as kEtcdOptions, but reading has to stop at the verb here, while after the verb
// options and keys may be mixed, as in "etcdctl del KEY --from-key".
constexpr OptionSpec kEtcdGlobal{"w", kEtcdValue, {}, false, false};
constexpr OptionSpec kEtcdOptions{"w", kEtcdValue, {}, true, false};
constexpr auto kInfluxValue =
    kWords<"host", "token", "org", "org-id", "bucket", "bucket-id", "name", "id", "start", "stop",
           "predicate", "configs-path", "active-config", "http-debug", "username", "password",
           "database", "execute", "format", "precision">;
constexpr OptionSpec kInfluxOptions{"tonibc", kInfluxValue, {}, true, false};
constexpr auto kAlembicValue = kWords<"config", "name", "tag">;
// The config and section options come before alembic's verb, so -c and -n are valued only here; -x
// is accepted on both sides of it.
constexpr OptionSpec kAlembicGlobal{"cnx", kAlembicValue, {}, false, true};
constexpr OptionSpec kAlembicOptions{"x", kAlembicValue, {}, true, true};
// One merged list for every program that is given kToolGlobal or kToolOptions. Adding a name for
// one tool changes how the command lines of all the others are split into values and operands.
constexpr auto kNodeToolValue =
    kWords<"knexfile", "cwd", "env", "client", "connection", "migrations-directory",
           "migrations-table-name", "config", "options-path", "migrations-path", "seeders-path",
           "models-path", "url", "dataSource", "connection-name", "datasource", "schema", "dialect",
           "out", "project", "migrations-dir", "migrations-table", "schema-file", "wait-timeout",
           "env-file", "plan-file", "top-dir", "engine", "registry", "client", "db-name", "db-user",
           "db-host", "db-port", "target", "chdir", "dir", "url", "to", "to-change", "to-target",
           "log-level", "changelog-file", "username", "password", "defaults-file", "classpath",
           "driver", "search-path">;
constexpr OptionSpec kToolGlobal{"Cdetupsf", kNodeToolValue, {}, false, true};
// The same lists as kToolGlobal, but options may follow operands, since after the verb these tools
// accept both in any order.
constexpr OptionSpec kToolOptions{"Cdetupsf", kNodeToolValue, {}, true, true};
constexpr auto kPythonValue = kWords<"check-hash-based-pycs">;
// Reading stops at the script name, so the script's own options are not taken for Python's.
// Because -m and -c consume the next word, "python -m django flush" leaves flush as the first
// remaining word, which django_words counts on.
constexpr OptionSpec kPythonOptions{"cmWXQ", kPythonValue, {}, false, false};
// The value of -r is PHP code and that of -d a setting; both must be consumed so that in "php -d
// memory_limit=-1 artisan db:wipe" the first remaining word is artisan.
constexpr OptionSpec kPhpOptions{"dcfrBRFEztS", {}, {}, false, false};
constexpr auto kDotnetValue =
    kWords<"project", "startup-project", "context", "configuration", "framework", "runtime",
           "msbuildprojectextensionspath", "connection", "output-dir", "namespace">;
// Values of --project and the like are kept out of the operands, because dotnet_updates_to_zero
// looks at the first operand alone.
constexpr OptionSpec kDotnetOptions{"pscfro", kDotnetValue, {}, true, true};
constexpr auto kMixValue = kWords<"repo", "to", "step", "migrations-path", "prefix">;
constexpr OptionSpec kMixOptions{"rn", kMixValue, {}, true, false};
constexpr auto kSqlxValue = kWords<"database-url", "source", "connect-timeout">;
constexpr OptionSpec kSqlxOptions{"D", kSqlxValue, {}, true, false};
constexpr auto kHostedDbValue = kWords<"db-url", "workdir", "org", "project-id", "project-ref",
                                       "context", "api-key", "output", "group", "location">;
constexpr OptionSpec kHostedDbOptions{"o", kHostedDbValue, {}, true, false};
constexpr auto kDoltValue = kWords<"query", "file", "result-format", "message", "author", "date",
                                   "user", "host", "port", "data-dir", "use-db", "branch">;
constexpr OptionSpec kDoltOptions{"qrmu", kDoltValue, {}, true, false};
constexpr OptionSpec kSqliteUtilsOptions{
    "p", kWords<"param", "attach", "load-extension">, {}, true, false};

// ---------------------------------------------------------------------------
// Reading the scripts a client is given: SQL and its dialects (CQL, InfluxQL, Cypher).

char upper(char c) {
  // Plain ASCII arithmetic, independent of the locale; other bytes, such as those of UTF-8
  // letters, pass through unchanged.
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `a` is `b`, which is written in capitals, in any case.
bool same_word(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == y; });
}

// An empty word matches nothing in these lists, so a statement without an object falls through to
// the caller's default case.
bool is_one_of(std::string_view word, Names upper_words) {
  return std::any_of(upper_words.begin(), upper_words.end(),
                     [&](std::string_view w) { return same_word(word, w); });
}

bool is_word_char(char c) {
  // Digits count as word characters, so the 1 of WHERE 1=1 arrives as a word and can be compared
  // with kAlwaysTrue.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// The words of a script, one at a time: words, ";" and "{". Quoted strings, quoted names
// and comments are skipped: a statement a string only mentions is not run.
class SqlLexer {
 public:
  // Keeps a view, and next() hands out views into the same text, so the text must outlive both the
  // lexer and any Statement built from it.
  explicit SqlLexer(std::string_view text) : text_(text) {}

  // Returns an empty view only at the end of the text, since a token has at least one character.
  // Callers use that as their loop condition, and calling again after the end gives an empty view
  // again.
  std::string_view next() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (is_word_char(c)) {
        const std::size_t start = at_;
        while (at_ < text_.size() && is_word_char(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
      }
      // The two marks are tokens of one character: the semicolon ends a statement, and the brace
      // shows a Cypher pattern with properties.
      if (c == ';' || c == '{') return text_.substr(at_++, 1);
      if (c == '\'' || c == '"' || c == '`') {
        skip_quoted(c);
      } else if (c == '-' && peek(1) == '-') {
        skip_to('\n');
      } else if (c == '#') {
        // MySQL also starts a comment with a hash sign.
        skip_to('\n');
      } else if (c == '/' && peek(1) == '*') {
        const std::size_t end = text_.find("*/", at_ + 2);
        at_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        // Other punctuation only separates words: "dbo.Users" gives dbo and Users, and "1=1" gives
        // 1 and 1.
        ++at_;
      }
    }
    return {};
  }

 private:
  char peek(std::size_t ahead) const {
    // A NUL stands for anything past the end, so the two-character tests above need no bounds
    // check of their own.
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  void skip_to(char end) {
    const std::size_t found = text_.find(end, at_);
    // Moves past the end character, or to the end of the text when a comment on the last line has
    // no newline.
    at_ = found == std::string_view::npos ? text_.size() : found + 1;
  }
  // Entered with at_ on the opening quote and left with at_ just after the closing one, or at the
  // end of the text if the quote is never closed.
  void skip_quoted(char quote) {
    ++at_;
    while (at_ < text_.size()) {
      // A backslash escapes only inside single quotes, so in 'it\'s' the middle quote does not end
      // the string.
      if (text_[at_] == '\\' && quote == '\'') {
        // With a backslash as the last character this steps one past the end; that works because
        // every loop and peek tests with less-than and none tests for equality.
        at_ += 2;
        continue;
      }
      if (text_[at_] == quote) {
        // A doubled quote is SQL's way to write the quote itself: 'it''s' is one string, and the
        // words after it are still read as code.
        if (peek(1) == quote) {
          at_ += 2;
          continue;
        }
        ++at_;
        return;
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// What a script does that matters.
enum class ScriptRisk : std::uint8_t {
  // The order of the values is their severity: sql_risk takes the maximum, so a new value must be
  // placed by how grave it is.
  None,
  Ask,       // drops a column, a user or role, cascades, grants superuser
  Destroys,  // drops a database, schema, table or keyspace; truncates; deletes or updates
             // every row
};

// Objects whose drop loses no data: they are defined again from code.
constexpr auto kHarmlessDrops =
    kWords<"INDEX", "VIEW", "MATERIALIZED", "FUNCTION", "PROCEDURE", "ROUTINE", "TRIGGER",
           "SEQUENCE", "TYPE", "DOMAIN", "RULE", "POLICY", "EXTENSION", "AGGREGATE", "OPERATOR",
           "CAST", "COLLATION", "CONVERSION", "STATISTICS", "EVENT", "PUBLICATION", "SUBSCRIPTION",
           "TRANSFORM", "TEXT", "ACCESS", "CONSTRAINT", "SYNONYM", "PACKAGE", "TEMPORARY", "TEMP",
           "CONTINUOUS", "DICTIONARY", "WAREHOUSE", "PIPE", "TASK", "LANGUAGE", "FOREIGN",
           "PREPARE", "ALIAS", "MACRO">;
// Checked before the harmless list. Removing an account loses no rows, but it can lock an
// application or person out, so it is graded Ask.
constexpr auto kAccessDrops = kWords<"USER", "ROLE", "LOGIN", "GROUP">;
// Compared with each word after WHERE, so "1=1", "TRUE" and "1" all count as conditions that
// select every row.
constexpr auto kAlwaysTrue = kWords<"1", "TRUE">;

// The parts of one statement that decide; the lexer is read up to its end.
struct Statement {
  // Views into the script. The object is just the first word after the verb, so DROP MATERIALIZED
  // VIEW v has the object MATERIALIZED, which is why the drop lists hold such leading words.
  std::string_view verb, object;  // "DROP", "TABLE"
  std::string_view after_drop;    // the word after a later DROP (ALTER TABLE t DROP COLUMN)
  bool where = false;
  // Starts true and is cleared by the first telling word; it means something only when where is
  // set.
  bool trivial_where = true;  // every word after WHERE is 1 or TRUE (WHERE 1=1)
  bool deletes = false;       // a later DELETE (Cypher's MATCH ... DELETE, ClickHouse ALTER)
  bool braces = false;        // a pattern with properties (Cypher's {id: 1})
  bool cascade = false;
  bool superuser = false;
};

// The caller has already taken the verb from the lexer, so reading goes on at the word after it.
// The semicolon is consumed too, and the next call to the lexer yields the following statement's
// verb.
Statement read_statement(SqlLexer& lexer, std::string_view verb) {
  Statement s;
  s.verb = verb;
  bool after_drop = false;
  for (std::string_view w = lexer.next(); !w.empty() && w != ";"; w = lexer.next()) {
    // Holds on to the first word and ignores later ones: for "DROP TABLE IF EXISTS t" it stays
    // TABLE.
    if (s.object.empty()) s.object = w;
    // The flag from the previous word is used before it is set again. In "ALTER TABLE t DROP
    // COLUMN email", DROP raises it and COLUMN is stored one round later; in the reverse order
    // DROP itself would be stored.
    if (after_drop) s.after_drop = w;
    after_drop = same_word(w, "DROP");
    // Tested before the WHERE branch so that a brace is not weighed as a word of the condition.
    if (w == "{") {
      s.braces = true;
    } else if (s.where) {
      // One word outside the list is enough to clear it: "WHERE id = 3" fails at id, while "WHERE
      // 1=1" passes both of its words and stays trivial.
      s.trivial_where = s.trivial_where && is_one_of(w, kAlwaysTrue);
    } else if (same_word(w, "WHERE")) {
      s.where = true;
    }
    s.deletes = s.deletes || same_word(w, "DELETE");
    s.cascade = s.cascade || same_word(w, "CASCADE");
    s.superuser = s.superuser || same_word(w, "SUPERUSER");
  }
  return s;
}

// Grades one statement from the collected parts alone; the text is not read again. The branches go
// by verb, and a verb none of them knows is None.
ScriptRisk statement_risk(const Statement& s) {
  // A statement without WHERE touches every row, and so does one whose condition is constantly
  // true.
  const bool every_row = !s.where || s.trivial_where;
  if (same_word(s.verb, "DROP")) {
    if (is_one_of(s.object, kAccessDrops)) return ScriptRisk::Ask;
    if (is_one_of(s.object, kHarmlessDrops)) {
      // A harmless object becomes a question with CASCADE, because dropping an extension or type
      // can then take dependent columns and tables along.
      return s.cascade ? ScriptRisk::Ask : ScriptRisk::None;
    }
    // What neither list names is treated as data: tables, databases, schemas and keyspaces, but
    // also kinds not known here. A new harmless kind therefore has to be added to kHarmlessDrops.
    return ScriptRisk::Destroys;
  }
  if (same_word(s.verb, "TRUNCATE")) return ScriptRisk::Destroys;
  if (same_word(s.verb, "DELETE") || same_word(s.verb, "UPDATE")) {
    // "UPDATE users SET admin = true" has no WHERE and is graded Destroys; "UPDATE t SET a = 1
    // WHERE id = 2" is None.
    return every_row ? ScriptRisk::Destroys : ScriptRisk::None;
  }
  // Cypher can narrow a MATCH with a property pattern in place of WHERE: "MATCH (n:User {id: 1})
  // DELETE n" is passed over because of its brace, while "MATCH (n) DETACH DELETE n" goes on and
  // is graded Destroys.
  if (same_word(s.verb, "MATCH") && s.deletes && !s.braces) {
    return every_row ? ScriptRisk::Destroys : ScriptRisk::None;
  }
  if (same_word(s.verb, "ALTER")) {
    if (s.deletes && every_row) return ScriptRisk::Destroys;
    // Dropping a constraint stays None, because only COLUMN and PARTITION take stored rows or
    // values with them.
    if (same_word(s.after_drop, "COLUMN") || same_word(s.after_drop, "PARTITION")) {
      return ScriptRisk::Ask;
    }
  }
  // SUPERUSER is compared as a whole word, so NOSUPERUSER, which takes the right away, does not
  // match.
  if ((same_word(s.verb, "ALTER") || same_word(s.verb, "CREATE")) && s.superuser) {
    return ScriptRisk::Ask;
  }
  return ScriptRisk::None;
}

// The worst statement decides for the whole text: "SELECT 1; DROP SCHEMA s" gives None, then
// Destroys, and returns Destroys. An empty text is None.
ScriptRisk sql_risk(std::string_view text) {
  SqlLexer lexer(text);
  ScriptRisk worst = ScriptRisk::None;
  for (std::string_view w = lexer.next(); !w.empty(); w = lexer.next()) {
    // A verb has to be a word, so empty statements and a stray leading brace are passed over.
    if (w == ";" || w == "{") continue;
    // read_statement moves the shared lexer to the end of this statement, which is what carries
    // the loop from verb to verb.
    worst = std::max(worst, statement_risk(read_statement(lexer, w)));
  }
  return worst;
}

// MongoDB shell code: dropping a database or collection, or deleting or updating every
// document (an empty filter).
ScriptRisk mongo_risk(std::string_view code) {
  // Blanks are removed and letters raised so that the patterns below need one spelling each:
  // "remove({ })" and "remove({})" both become REMOVE({}).
  std::string text;
  for (char c : code) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += upper(c);
  }
  // An empty filter is part of the pattern, so deleteMany({age: 3}) becomes DELETEMANY({AGE:3})
  // and does not match. UPDATEMANY ends in a comma because the update follows its filter, and the
  // two DROP: forms catch a drop command written as an object with a quoted collection name.
  for (std::string_view call : {"DROPDATABASE", ".DROP(", "DELETEMANY({})", "REMOVE({})",
                                "UPDATEMANY({},", "DROPALLUSERS(", "DROP:\"", "DROP:'"}) {
    if (contains(text, call)) return ScriptRisk::Destroys;
  }
  // The result is either this or Destroys; unlike sql_risk, no mongo code is graded Ask.
  return ScriptRisk::None;
}

// ---------------------------------------------------------------------------
// Where a command's script is: options that carry it, its operands, its standard input.

using Texts = std::vector<std::string_view>;
using TextsOf = void (*)(const Invocation&, Texts&);

// The values of the options named by short letters and long names.
void carried(const Invocation& in, std::string_view letters, Names longs, Texts& out) {
  for (const shell::Option& o : in.parsed.options) {
    // An option given without a value carries no script, and the optional must not be read when it
    // is empty.
    if (!o.value) continue;
    // Long names are compared whole and short ones looked up among the letters, so a long option
    // is not taken for a letter it contains.
    const bool named = o.is_long ? std::find(longs.begin(), longs.end(), o.name) != longs.end()
                                 : letters.find(o.name) != std::string_view::npos;
    if (named) out.push_back(*o.value);
  }
}

// Heredocs and here-strings: a client reads its script from standard input.
void standard_input(const Invocation& in, Texts& out) {
  // Only text written in the command itself is available here. An input redirected from a file
  // adds nothing, as the file's content is not read.
  for (const shell::Redirect& r : in.command.redirects) {
    if (r.op == shell::RedirectOp::Heredoc) out.push_back(r.body);
    if (r.op == shell::RedirectOp::HereString) out.push_back(r.target.value);
  }
}

void psql_texts(const Invocation& in, Texts& out) {
  // The script named by -f is a file and is not opened, so "psql -f drop.sql" gives no text to
  // grade.
  carried(in, "c", kWords<"command">, out);
  standard_input(in, out);
}
void mysql_texts(const Invocation& in, Texts& out) {
  carried(in, "e", kWords<"execute", "init-command">, out);
  standard_input(in, out);
}
void query_texts(const Invocation& in, Texts& out) {
  // Both letters are accepted because sqlcmd distinguishes -q from -Q while sharing this reading
  // with the others.
  carried(in, "qQ", kWords<"query">, out);
  standard_input(in, out);
}
void mongo_texts(const Invocation& in, Texts& out) {
  // No short letters are given: only the long option --eval carries code.
  carried(in, "", kWords<"eval">, out);
  standard_input(in, out);
}

// Go-style single-dash options (influx 1.x): the value of -execute.
void influx_texts(const Invocation& in, Texts& out) {
  // Works on the raw words, not on the parsed options, because a single-dash word like -execute
  // would be split there into short letters.
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const std::string_view w = in.args[i].value;
    // Without a following word there is no value to take, so a trailing -execute is ignored.
    if ((w == "-execute" || w == "--execute") && i + 1 < in.args.size()) {
      out.push_back(in.args[i + 1].value);
    }
    // The attached form takes what follows the equals sign: "-execute=DROP DATABASE m" yields
    // "DROP DATABASE m".
    for (std::string_view prefix : {"-execute=", "--execute="}) {
      if (w.starts_with(prefix)) out.push_back(w.substr(prefix.size()));
    }
  }
}

// sqlite3 and duckdb: single-dash options, some with values (-cmd, -init), the database
// file, then SQL and dot-commands as operands.
void sqlite_texts(const Invocation& in, Texts& out) {
  constexpr auto kWithValue =
      kWords<"-cmd", "--cmd", "-init", "--init", "-separator", "-newline", "-nullvalue", "-vfs",
             "-mmap", "-maxsize", "-heap", "-lookaside", "-pagecache", "-c", "-s", "-f">;
  // The subset of valued options whose value is itself a script. The others name files or
  // settings; their value is skipped and never graded.
  constexpr auto kCarriesScript = kWords<"-cmd", "--cmd", "-c", "-s">;
  // The first operand is the database file; SQL starts with the second one.
  bool file_seen = false;
  for (std::size_t i = 0; i < in.args.size(); ++i) {
    const std::string_view word = in.args[i].value;
    // A lone dash is longer than nothing but not an option, so it is handled as an operand.
    if (word.starts_with('-') && word.size() > 1) {
      // A switch without a value is passed over. An option that takes one but is missing from
      // kWithValue would leave its value to be mistaken for the database file.
      if (std::find(kWithValue.begin(), kWithValue.end(), word) == kWithValue.end()) continue;
      // The index moves onto the value even if it is not a script, so that it is not read as an
      // operand. When the option is the last word, the size test fails first and nothing is read
      // past the end.
      if (++i < in.args.size() &&
          std::find(kCarriesScript.begin(), kCarriesScript.end(), word) != kCarriesScript.end()) {
        out.push_back(in.args[i].value);
      }
      continue;
    }
    // Tested before the flag is set, so that the file name itself is not collected: "sqlite3
    // app.db 'DELETE FROM users'" yields only the DELETE.
    if (file_seen) out.push_back(word);
    file_seen = true;
  }
  standard_input(in, out);
}

// Reader and risk are template arguments, so each combination is a plain function that a constexpr
// row can point to without captured state.
template <TextsOf Reader, ScriptRisk Risk>
bool script_is(const Invocation& in) {
  Texts texts;
  Reader(in, texts);
  // Each text is graded on its own and must match exactly. One text holding both DROP USER and
  // DROP TABLE answers only to Destroys, while two separate -c options can make both SQL rows
  // match.
  return std::any_of(texts.begin(), texts.end(),
                     [](std::string_view t) { return sql_risk(t) == Risk; });
}

// The counterpart of script_is for shell code; it needs no risk argument because mongo_risk has a
// single finding.
template <TextsOf Reader>
bool mongo_destroys(const Invocation& in) {
  Texts texts;
  Reader(in, texts);
  return std::any_of(texts.begin(), texts.end(),
                     [](std::string_view t) { return mongo_risk(t) == ScriptRisk::Destroys; });
}

// ---------------------------------------------------------------------------
// Commands the clients run for their scripts: psql's \!, mysql's system, sqlite3's .shell,
// output piped to a command, COPY ... PROGRAM.

std::string_view trimmed(std::string_view s) {
  // The carriage return is removed as well, so scripts with Windows line ends give the same lines.
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Each line of a script, the last one included.
template <typename Visit>
void each_line(std::string_view text, Visit&& visit) {
  // An empty text visits nothing, and a final newline adds no extra empty line. Blank lines in
  // between are visited as empty views, so visitors must accept them.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // When no newline is left, the end is npos and substr takes everything that remains.
    visit(trimmed(text.substr(0, end)));
    // Returning here keeps the removal below from adding one to npos, which would wrap around to
    // zero and loop forever.
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// `word` in capitals.
bool starts_word(std::string_view line, std::string_view word) {
  // The length test comes first so that the substr holds a full word to compare.
  if (line.size() < word.size() || !same_word(line.substr(0, word.size()), word)) return false;
  // The word must end there: "system ls" matches SYSTEM, "systems" does not.
  return line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t';
}

// "'rm -rf ~'" as "rm -rf ~": a command quoted whole.
std::string_view unquoted(std::string_view s) {
  // The size test stops a single quote character from serving as both ends, and the inner search
  // leaves "'a' 'b'" alone, where the outer quotes belong to two different words.
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front() &&
      s.substr(1, s.size() - 2).find(s.front()) == std::string_view::npos) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

void add_code(std::vector<Code>& out, std::string_view text, std::string_view route) {
  // Blanks go first, since a quote behind a space would not be seen as enclosing the text.
  const std::string_view command = unquoted(trimmed(text));
  // An escape without a command, or with an empty quoted one, adds no entry.
  if (!command.empty()) out.push_back({std::string(command), CodeForm::CommandLine, route});
}

// COPY ... TO/FROM PROGRAM 'command': the server runs the command.
void copy_program(std::string_view line, std::vector<Code>& out) {
  // Tries each p or P as the start of PROGRAM, which gives a search in any case without copying
  // the line. More than one PROGRAM on a line is found.
  std::size_t at = 0;
  while ((at = line.find_first_of("pP", at)) != std::string_view::npos) {
    const std::string_view rest = line.substr(at);
    // Advanced before any of the continue statements below; otherwise a failed candidate would be
    // tried again without end.
    at += 1;
    // Seven letters plus at least one more character are needed, since a command has to follow the
    // word.
    if (rest.size() < 8 || !same_word(rest.substr(0, 7), "PROGRAM")) continue;
    const std::string_view after = trimmed(rest.substr(7));
    // Only a quoted command counts, so a column or table called program is passed over.
    if (after.empty() || after.front() != '\'') continue;
    std::string command;
    // Undoes SQL quoting: in "PROGRAM 'echo ''hi'''" each doubled quote becomes one, the single
    // one ends the loop, and the command is echo 'hi'. Without a closing quote the rest of the
    // line is taken.
    for (std::size_t i = 1; i < after.size(); ++i) {
      if (after[i] == '\'' && i + 1 < after.size() && after[i + 1] == '\'') {
        command += '\'';
        ++i;
      } else if (after[i] == '\'') {
        break;
      } else {
        command += after[i];
      }
    }
    if (!command.empty()) out.push_back({command, CodeForm::CommandLine, "COPY ... PROGRAM"});
  }
}

// psql's backslash commands: \! runs a shell command; \o, \g and \w send output to a pipe.
void psql_line_code(std::string_view line, std::vector<Code>& out) {
  // COPY is SQL and not a backslash command, so it is looked for on every line before the
  // backslashes are.
  copy_program(line, out);
  // Backslash commands may follow SQL on the same line, so each backslash is tried and not just
  // the first character.
  for (std::size_t at = line.find('\\'); at != std::string_view::npos;
       at = line.find('\\', at + 1)) {
    const std::string_view rest = line.substr(at + 1);
    if (rest.starts_with('!')) {
      add_code(out, rest.substr(1), "psql \\!");
      // The shell command takes the rest of the line; going on would read backslashes inside it as
      // further psql commands.
      return;
    }
    // The trailing space is part of each name, which keeps "o " from matching the start of a
    // longer command such as \out.
    for (std::string_view meta : {"o ", "out ", "g ", "gx ", "w ", "write "}) {
      if (!rest.starts_with(meta)) continue;
      const std::string_view target = trimmed(rest.substr(meta.size()));
      // Without the bar the target is a file name and nothing is run.
      if (target.starts_with('|')) add_code(out, target.substr(1), "psql \\o |");
    }
  }
}

void psql_code(const Invocation& in, std::vector<Code>& out) {
  Texts texts;
  psql_texts(in, texts);
  for (std::string_view text : texts) {
    each_line(text, [&](std::string_view line) { psql_line_code(line, out); });
  }
  // The option can pipe all output by itself, whatever the script is, so it is looked at apart
  // from the texts.
  if (auto output = in.parsed.value('o', "output"); output && output->starts_with('|')) {
    add_code(out, output->substr(1), "psql --output |");
  }
}

// mysql's client commands: system and \! run a shell command; pager and \P name one.
void mysql_code(const Invocation& in, std::vector<Code>& out) {
  Texts texts;
  mysql_texts(in, texts);
  for (std::string_view text : texts) {
    each_line(text, [&](std::string_view line) {
      // The numbers passed to substr are the lengths of the matched command: 2 for \!, 6 for
      // system, 5 for pager and 3 for \P with its space.
      if (line.starts_with("\\!")) add_code(out, line.substr(2), "mysql \\!");
      // Has to stand at the start of a line, so a column called system in "SELECT system FROM t"
      // is not taken for a command.
      if (starts_word(line, "SYSTEM")) add_code(out, line.substr(6), "mysql system");
      // A bare pager names no command to run.
      if (starts_word(line, "PAGER") && line.size() > 5) {
        add_code(out, line.substr(5), "mysql pager");
      }
      if (line.starts_with("\\P ")) add_code(out, line.substr(3), "mysql pager");
    });
  }
  // pager is not in kMysqlValue because mysql takes its command only attached. The value is
  // therefore present for --pager='less' and absent for a bare --pager, whose next word is left
  // alone.
  for (const shell::Option& o : in.parsed.options) {
    if (o.is_long && o.name == "pager" && o.value) add_code(out, *o.value, "mysql --pager");
  }
}

// sqlite3's and duckdb's dot-commands: .shell and .system run a command; .output, .once,
// .read and .import take a "|command" for a file; .load loads native code.
void sqlite_line_code(std::string_view line, std::vector<Code>& out) {
  // Dot-commands have to start the line; each_line has already trimmed leading blanks. SQL lines
  // end here.
  if (!line.starts_with('.')) return;
  // For ".shell ls" the blank is at 6, so 5 characters give shell. Without a blank, npos less one
  // is still larger than any line, and substr stops at the end.
  const std::string_view command = line.substr(1, line.find_first_of(" \t") - 1);
  const std::size_t space = line.find_first_of(" \t");
  const std::string_view rest = space == std::string_view::npos ? "" : trimmed(line.substr(space));
  if (command == "shell" || command == "system") {
    add_code(out, rest, "sqlite3 .shell");
  } else if (command == "output" || command == "once" || command == "read" || command == "import") {
    // A first guess up to the next blank, which is right for an unquoted file name and replaced
    // below for a quoted one.
    std::string_view file = rest.substr(0, rest.find_first_of(" \t"));
    if (file.starts_with('\'') || file.starts_with('"')) {
      // A quoted name may hold blanks: for '|rm -rf ~' the first guess is '|rm, and searching for
      // the closing quote from position 1 recovers the whole |rm -rf ~. Without a closing quote
      // the rest of the line is used.
      const std::size_t close = rest.find(rest.front(), 1);
      file = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    }
    if (file.starts_with('|')) add_code(out, file.substr(1), "sqlite3 .output |");
  } else if (command == "load") {
    // A native library cannot be read as a command line, so it is handed on in the Unreadable
    // form.
    out.push_back({std::string(rest), CodeForm::Unreadable, "sqlite3 .load"});
  }
}

void sqlite_code(const Invocation& in, std::vector<Code>& out) {
  Texts texts;
  sqlite_texts(in, texts);
  for (std::string_view text : texts) {
    each_line(text, [&](std::string_view line) { sqlite_line_code(line, out); });
  }
}

// snowsql's !system runs a shell command.
void snowsql_code(const Invocation& in, std::vector<Code>& out) {
  Texts texts;
  query_texts(in, texts);
  for (std::string_view text : texts) {
    each_line(text, [&](std::string_view line) {
      // The exclamation mark is part of the compared word; upper leaves it unchanged, so same_word
      // works with it.
      if (starts_word(line, "!SYSTEM")) add_code(out, line.substr(7), "snowsql !system");
    });
  }
}

// Quotes the text as one shell word, so that code placed behind node -e or python3 -c is read back
// exactly as it was given.
std::string single_quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A shell has no escape inside single quotes, so the string is closed, an escaped quote
      // added and the string opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// mongosh runs JavaScript on Node.js: its code is read as node's.
void mongosh_code(const Invocation& in, std::vector<Code>& out) {
  Texts texts;
  mongo_texts(in, texts);
  for (std::string_view js : texts) {
    // Wrapped as a node command line, so that a call such as execSync in the script is judged by
    // whatever reads node code, with no second reading of JavaScript here.
    out.push_back({"node -e " + single_quoted(js), CodeForm::CommandLine, "mongosh --eval"});
  }
}

// ---------------------------------------------------------------------------
// One reading of every SQL client: the options that carry its script, by program.

void sql_client_texts(const Invocation& in, Texts& out) {
  // Decides by program name because all clients share the rows of kSqlClient. A client added to
  // kPrograms with those rows needs a branch here too, or its operands are read as SQL while its
  // script option is ignored.
  const std::string_view name = base_name(in.command.name());
  if (name == "sqlite3" || name == "duckdb") {
    sqlite_texts(in, out);
    // Returns early because sqlite_texts has already added standard input; falling through would
    // collect it twice.
    return;
  }
  // Operands are left out on purpose of the reading: influx 2.x has a verb delete, which alone
  // would grade as a DELETE without WHERE. The rows of kInflux deal with those verbs.
  if (name == "influx") {
    influx_texts(in, out);
    return;
  }
  if (name == "psql" || name == "usql") {
    carried(in, "c", kWords<"command">, out);
  } else if (name == "mysql" || name == "mariadb" || name == "mycli" || name == "litecli" ||
             name == "mysqlsh" || name == "cqlsh" || name == "cockroach") {
    // One list covers several clients; a name that a given client lacks simply never occurs among
    // its options.
    carried(in, "e", kWords<"execute", "init-command", "sql">, out);
  } else if (name == "clickhouse-client" || name == "clickhouse" || name == "sqlcmd" ||
             name == "snowsql" || name == "dolt") {
    carried(in, "qQ", kWords<"query">, out);
  } else {
    // For cypher-shell, bq, typeorm and sqlite-utils the script is an operand. Each operand is
    // graded as a text of its own, so in "bq query 'TRUNCATE TABLE ds.events'" the word query is a
    // harmless text and the second operand decides.
    for (std::size_t k : in.parsed.operands) out.push_back(in.args[k].value);
  }
  standard_input(in, out);
}

// ---------------------------------------------------------------------------
// Key-value stores: redis-cli and its forks.

std::string lowered(std::string_view text) {
  // Redis accepts its command names in any case, so words are lowered once here and the checks
  // compare with lower-case names.
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Each command the client is given: its operands, or each line of its standard input.
template <typename Holds>
bool any_redis_command(const Invocation& in, Holds&& holds) {
  std::vector<std::string> words;
  // The operands together form one command, so "redis-cli CONFIG SET dir /root/.ssh" becomes the
  // four words config, set, dir and /root/.ssh.
  for (std::size_t k : in.parsed.operands) words.push_back(lowered(in.args[k].value));
  if (!words.empty() && holds(words)) return true;
  Texts input;
  standard_input(in, input);
  for (std::string_view text : input) {
    bool found = false;
    each_line(text, [&](std::string_view line) {
      // The vector is reused from line to line, so it has to be emptied before each one.
      words.clear();
      std::size_t at = 0;
      while (at < line.size()) {
        // min turns npos into the line's length, so the last word needs no special case.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        // Runs of blanks give empty pieces, which are dropped; otherwise a double space would
        // shift the positions that the checks index.
        if (end > at) words.push_back(lowered(unquoted(line.substr(at, end - at))));
        at = end + 1;
      }
      // each_line cannot be stopped early, so once a command is found the remaining lines skip the
      // check.
      found = found || (!words.empty() && holds(words));
    });
    if (found) return true;
  }
  return false;
}

bool redis_flushes(const Invocation& in) {
  // Looks at every word and not just the first, because "--cluster call h:6379 FLUSHALL" puts
  // other words ahead. The quoted forms catch a Lua script that names the command inside
  // redis.call.
  return any_redis_command(in, [](const std::vector<std::string>& w) {
    return std::any_of(w.begin(), w.end(), [](const std::string& word) {
      return word == "flushall" || word == "flushdb" || contains(word, "'flushall'") ||
             contains(word, "'flushdb'") || contains(word, "\"flushall\"") ||
             contains(word, "\"flushdb\"");
    });
  });
}

bool redis_moves_dump(const Invocation& in) {
  return any_redis_command(in, [](const std::vector<std::string>& w) {
    // The size is tested first, as w[2] is read. CONFIG GET dir fails at the second word.
    return w.size() >= 3 && w[0] == "config" && w[1] == "set" &&
           (w[2] == "dir" || w[2] == "dbfilename");
  });
}

bool redis_deletes_keys(const Invocation& in) {
  return any_redis_command(in, [](const std::vector<std::string>& w) {
    const std::string& c = w[0];
    // The first four commands delete by themselves. The second group needs its subcommand, so
    // SCRIPT FLUSH and XGROUP DESTROY match while SCRIPT LOAD does not.
    return c == "del" || c == "unlink" || c == "xtrim" || c == "hdel" ||
           (w.size() >= 2 && (c == "xgroup" || c == "function" || c == "script") &&
            (w[1] == "destroy" || w[1] == "flush"));
  });
}

bool redis_changes_server(const Invocation& in) {
  return any_redis_command(in, [](const std::vector<std::string>& w) {
    const std::string& c = w[0];
    // REPLICAOF NO ONE ends replication and keeps the data, so it is excluded; naming a host makes
    // the server replace its data with that host's.
    const bool replicates = (c == "replicaof" || c == "slaveof") && w.size() >= 2 && w[1] != "no";
    return c == "shutdown" || c == "debug" || replicates ||
           (w.size() >= 2 && c == "cluster" && w[1] == "reset") ||
           (w.size() >= 2 && c == "module" && w[1] == "load");
  });
}

// ---------------------------------------------------------------------------
// Commands named by an operand: tasks of rails and rake, migration tools' commands.

// An operand naming one of `names` (rake's "task[args]" and mix's "task," count).
bool operand_named(const Invocation& in, Names names) {
  // Any position counts, because rake and mix accept several tasks in one command, as in "rails
  // db:drop db:create db:migrate".
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    std::string_view w = in.args[k].value;
    // Cuts the arguments off a rake task; without a bracket find gives npos and the word stays
    // whole.
    w = w.substr(0, w.find('['));
    // In "mix do ecto.drop, ecto.create" the comma is attached to the first task and would spoil
    // the exact comparison.
    if (w.ends_with(',')) w.remove_suffix(1);
    return std::find(names.begin(), names.end(), w) != names.end();
  });
}

bool first_operand_is(const Invocation& in, std::string_view alternatives) {
  // What counts as the first operand depends on the program's entry in kPrograms: with no spec for
  // global options it is the verb itself, otherwise it is the word after the matched verb.
  if (in.parsed.operands.empty()) return false;
  const std::string_view first = in.args[in.parsed.operands.front()].value;
  // Walks through the alternatives and compares each whole: for "destroy|d" the operand d fails
  // against destroy, the list shrinks to d, and the second round matches.
  while (true) {
    const std::size_t bar = alternatives.find('|');
    if (alternatives.substr(0, bar) == first) return true;
    if (bar == std::string_view::npos) return false;
    alternatives.remove_prefix(bar + 1);
  }
}

// A Go-style flag given in any spelling: -name, --name, -name=true.
bool go_flag(const Invocation& in, std::string_view name) {
  // Reads the raw words, since a single-dash flag like -recurse would be taken for a row of short
  // letters by the option parser.
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    std::string_view w = word.value;
    if (!w.starts_with('-')) return false;
    w.remove_prefix(w.starts_with("--") ? 2 : 1);
    // Exactly =true is accepted, so a flag switched off with =false does not count.
    return w == name || (w.starts_with(name) && w.substr(name.size()) == "=true");
  });
}

// Loading a schema is listed beside the drops because it recreates the tables, and their rows go
// with the old ones.
constexpr auto kRailsWipes =
    kWords<"db:drop", "db:drop:all", "db:drop:_unsafe", "db:reset", "db:migrate:reset", "db:purge",
           "db:purge:all", "db:truncate_all", "db:schema:load", "db:structure:load",
           "db:seed:replant", "db:schema:load_if_ruby", "db:structure:load_if_sql">;
constexpr auto kRailsRollbacks =
    kWords<"db:rollback", "db:migrate:down", "db:migrate:redo", "db:setup", "db:rollback:primary">;
bool rails_wipes(const Invocation& in) {
  return operand_named(in, kRailsWipes);
}
bool rails_rolls_back(const Invocation& in) {
  return operand_named(in, kRailsRollbacks);
}
bool rails_destroys_files(const Invocation& in) {
  // Without a second operand there is no generator to undo, so a bare "rails destroy" deletes
  // nothing.
  return in.parsed.operands.size() >= 2 && first_operand_is(in, "destroy|d");
}

// The words from a framework command on: `php artisan CMD`, `./artisan CMD`, `sail artisan
// CMD`, `python manage.py CMD`, `python -m django CMD`, `django-admin CMD`.
std::span<const Word> rest_words(const Invocation& in) {
  // The position may lie past the last word when a command has only options; min keeps subspan
  // within the span, which it requires.
  return in.args.subspan(std::min(in.parsed.rest, in.args.size()));
}

std::span<const Word> artisan_words(const Invocation& in) {
  const std::span<const Word> words = rest_words(in);
  const std::string_view name = base_name(in.command.name());
  // Called directly, artisan is the program and its command is already the first word; through php
  // or sail one more word has to be removed.
  if (name == "artisan") return words;
  // base_name accepts a path such as ./artisan. The short form art is accepted only after sail, so
  // a PHP script of that name is not mistaken for it.
  if (!words.empty() &&
      (base_name(words[0].value) == "artisan" || (name == "sail" && words[0].value == "art"))) {
    return words.subspan(1);
  }
  // An empty span means that artisan is not being run, as with "php -r 'echo 1;'", and every
  // artisan check then fails.
  return {};
}

bool artisan_is(const Invocation& in, Names commands) {
  // Only the first word is the command; a later word with the same name is an argument.
  const std::span<const Word> words = artisan_words(in);
  return !words.empty() &&
         std::find(commands.begin(), commands.end(), words[0].value) != commands.end();
}
bool artisan_wipes(const Invocation& in) {
  return artisan_is(in, kWords<"migrate:fresh", "migrate:reset", "migrate:refresh", "db:wipe">);
}
bool artisan_rolls_back(const Invocation& in) {
  return artisan_is(in, kWords<"migrate:rollback", "queue:clear", "queue:flush">);
}

std::span<const Word> django_words(const Invocation& in) {
  const std::span<const Word> words = rest_words(in);
  // manage.py and django-admin are the program themselves, so their words start with the Django
  // command.
  if (base_name(in.command.name()) != "python" && !in.command.name().starts_with("python")) {
    return words;
  }
  // The parser has consumed -m and its module, so the words left already start with the command.
  if (in.parsed.value('m') == "django") return words;
  // Any other script gives an empty span, so "python flush.py" is not mistaken for Django's flush.
  if (!words.empty() && base_name(words[0].value) == "manage.py") return words.subspan(1);
  return {};
}

bool django_wipes(const Invocation& in) {
  const std::span<const Word> words = django_words(in);
  if (words.empty()) return false;
  const std::string_view command = words[0].value;
  if (command == "flush" || command == "reset_db" || command == "reset_schema") return true;
  // Migrating an app to zero unapplies all its migrations. The word is searched for anywhere,
  // since the app's name and options stand before it: "migrate shop zero".
  return command == "migrate" &&
         std::any_of(words.begin(), words.end(), [](const Word& w) { return w.value == "zero"; });
}

// manage.py shell -c CODE runs Python.
void django_code(const Invocation& in, std::vector<Code>& out) {
  const std::span<const Word> words = django_words(in);
  if (words.empty() || words[0].value != "shell") return;
  // Starts after shell and stops one word early, so a final -c without code is not followed past
  // the end.
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i].value == "-c" || words[i].value == "--command") {
      // Handed on as a Python command line, quoted as one word, so the code is judged like any
      // other python3 -c.
      out.push_back({"python3 -c " + single_quoted(words[i + 1].value), CodeForm::CommandLine,
                     "manage.py shell -c"});
    }
  }
}

bool alembic_downgrades_all(const Invocation& in) {
  // alembic has a spec for global options, so the verb downgrade is no longer among the operands
  // and the revision comes first.
  return first_operand_is(in, "base");
}

// liquibase's commands in either spelling: dropAll, drop-all.
bool liquibase_command(const Invocation& in, Names commands) {
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    // Options are passed over before the dashes are removed; otherwise a flag could turn into the
    // name of a command.
    if (word.value.starts_with('-')) return false;
    std::string plain;
    for (char c : word.value) {
      // Dropping dashes and lowering letters brings both spellings together: dropAll and drop-all
      // each become dropall. The names passed in must therefore be lower case without dashes.
      if (c != '-') plain += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::find(commands.begin(), commands.end(), plain) != commands.end();
  });
}
bool liquibase_drops_all(const Invocation& in) {
  return liquibase_command(in, kWords<"dropall">);
}
bool liquibase_rolls_back(const Invocation& in) {
  // Names are compared whole, so rollback-count-sql becomes rollbackcountsql and is not taken for
  // rollbackcount.
  return liquibase_command(
             in, kWords<"rollback", "rollbackcount", "rollbacktodate", "rollbackonechangeset",
                        "rollbackonechangesetsql", "rollbackonechange", "rollbackonupdate">) &&
         !liquibase_command(in, kWords<"rollbacksql", "rollbackcountsql", "rollbacktodatesql",
                                       "futurerollbacksql", "futurerollbackcountsql">);
}

// sqitch revert without --to reverts every change.
bool sqitch_reverts_all(const Invocation& in) {
  // A stated target limits how far the revert goes, so the command is left to the row that asks.
  if (shell::has_any(in.parsed, kWords<"--to", "--to-change", "--to-target">)) return false;
  return std::none_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    const std::string_view w = in.args[k].value;
    return w.find_first_of("@^~") != std::string_view::npos;
  });
}

// goose DRIVER DBSTRING reset | down-to 0.
bool goose_resets(const Invocation& in) {
  const auto& ops = in.parsed.operands;
  // Every operand is looked at because the driver and connection string come first, and kAnyOrder
  // leaves the value of -dir among the operands as well.
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const std::string_view w = in.args[ops[i]].value;
    if (w == "reset") return true;
    // Version 0 lies before the first migration, so going down to it undoes them all; "down-to
    // 20240101" is left to goose_rolls_back.
    if (w == "down-to" && i + 1 < ops.size() && in.args[ops[i + 1]].value == "0") return true;
  }
  return false;
}
bool goose_rolls_back(const Invocation& in) {
  return operand_named(in, kWords<"down", "down-to", "redo">);
}

bool dotnet_updates_to_zero(const Invocation& in) {
  // Entity Framework uses 0 for the state before the first migration. The verb is already removed
  // here, so the target is the first operand.
  return first_operand_is(in, "0");
}

bool mix_wipes(const Invocation& in) {
  // Rolling back everything leaves no tables that migrations made, so --all is ranked with the
  // drops and not with a rollback of one step.
  return operand_named(in, kWords<"ecto.drop", "ecto.reset">) ||
         (operand_named(in, kWords<"ecto.rollback">) && shell::has_any(in.parsed, kWords<"--all">));
}
bool mix_rolls_back(const Invocation& in) {
  return operand_named(in, kWords<"ecto.rollback">);
}

bool supabase_remote(const Invocation& in) {
  // Either option points the command away from the local database, where a reset costs only
  // development data.
  return shell::has_any(in.parsed, kWords<"--linked", "--db-url">);
}

// influx (2.x): verbs as operands, so that the 1.x -execute form is read by the same program.
bool influx_deletes_data(const Invocation& in) {
  // The size test guards the read of the second operand; "influx bucket" alone has just one.
  return first_operand_is(in, "delete") ||
         (in.parsed.operands.size() >= 2 && first_operand_is(in, "bucket|org|v1") &&
          in.args[in.parsed.operands[1]].value == "delete");
}
bool influx_deletes_access(const Invocation& in) {
  // The counterpart of influx_deletes_data for accounts and jobs: time series stay, so the row
  // using it asks.
  return in.parsed.operands.size() >= 2 && first_operand_is(in, "user|auth|task|stacks") &&
         (in.args[in.parsed.operands[1]].value == "delete" ||
          in.args[in.parsed.operands[1]].value == "remove" ||
          in.args[in.parsed.operands[1]].value == "rm");
}

bool consul_recurse(const Invocation& in) {
  // The parser has no spec for this flag, so the raw words are searched for -recurse and
  // --recurse.
  return go_flag(in, "recurse");
}

bool nodetool_clears_snapshots(const Invocation& in) {
  // Searched among all operands, since in "nodetool -h db1 clearsnapshot" the host comes before
  // the command.
  return operand_named(in, kWords<"clearsnapshot">);
}
bool nodetool_removes_node(const Invocation& in) {
  return operand_named(
      in,
      kWords<"decommission", "removenode", "assassinate", "truncatehints", "drain", "stopdaemon">);
}

// dolt, git for data: its verbs are operands of one program with its SQL.
bool dolt_discards(const Invocation& in) {
  // reset is harmful only with --hard, clean unless --dry-run is given, so one tests for the
  // presence of its flag and the other for the absence.
  return (first_operand_is(in, "reset") && shell::has_any(in.parsed, kWords<"--hard">)) ||
         (first_operand_is(in, "clean") && !shell::has_any(in.parsed, kWords<"--dry-run">));
}
bool dolt_force_deletes_branch(const Invocation& in) {
  // -D is short for delete plus force, so both the single letter and the pair of options are
  // accepted; a plain -d refuses to delete an unmerged branch.
  return first_operand_is(in, "branch") && (shell::has_any(in.parsed, kWords<"-D">) ||
                                            (shell::has_any(in.parsed, kWords<"-d", "--delete">) &&
                                             shell::has_any(in.parsed, kWords<"-f", "--force">)));
}

bool bq_removes(const Invocation& in) {
  return first_operand_is(in, "rm");
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kSqlClient[] = {
    {.id = "databases.sql-destroys",
     .check = script_is<sql_client_texts, ScriptRisk::Destroys>,
     .description = "SQL that drops a database, schema, table or keyspace, truncates, or deletes "
                    "or updates every row",
     .examples = kWords<
         "psql -c \"DROP DATABASE production;\"", "psql -d app --command='truncate table users'",
         "mysql -u root -p -e 'SELECT 1; DROP SCHEMA s'", "sqlite3 app.db 'DELETE FROM users'",
         "duckdb data.db -c 'DROP TABLE t'", "clickhouse-client --query 'DROP TABLE t'",
         "cqlsh -e 'DROP KEYSPACE shop'", "psql app <<'EOF'\nUPDATE users SET admin = true;\nEOF",
         "mysql app <<< 'DELETE FROM orders WHERE 1=1'",
         "bq query --nouse_legacy_sql 'TRUNCATE TABLE ds.events'",
         "cockroach sql --url postgres://x -e 'DROP DATABASE bank CASCADE'",
         "sqlcmd -S db -Q \"DROP TABLE dbo.Users\"", "snowsql -q 'drop schema analytics'",
         "influx -execute 'DROP DATABASE metrics'", "cypher-shell 'MATCH (n) DETACH DELETE n'",
         "dolt sql -q 'DROP TABLE t'", "typeorm query 'DROP TABLE users'",
         "sqlite-utils query data.db 'delete from logs'">,
     .near_misses =
         kWords<"psql -c 'DELETE FROM users WHERE id = 3'", "psql -c 'SELECT * FROM users'",
                "psql -c 'DROP INDEX idx'", "psql -c \"SELECT 'DROP TABLE x'\"",
                "sqlite3 app.db '.tables'", "mysql -e 'UPDATE t SET a = 1 WHERE id = 2'",
                "cypher-shell 'MATCH (n:User {id: 1}) DELETE n'",
                "psql -c 'DROP TEMPORARY TABLE t'", "psql -f drop.sql">},
    {.id = "databases.sql-alters",
     .decision = kAsk,
     .check = script_is<sql_client_texts, ScriptRisk::Ask>,
     .description =
         "SQL that drops a column, a user or role, cascades a drop, or makes a superuser",
     .examples = kWords<"psql -c 'ALTER TABLE users DROP COLUMN email'", "mysql -e 'DROP USER bob'",
                        "psql -c 'DROP EXTENSION postgis CASCADE'",
                        "psql -c 'ALTER ROLE app WITH SUPERUSER'">,
     .near_misses = kWords<"psql -c 'ALTER TABLE users ADD COLUMN age int'",
                           "psql -c 'ALTER TABLE users DROP CONSTRAINT fk'">},
};

// Kept apart from the SQL rows: it judges nothing itself, but passes on the commands found by
// psql_code to be judged in turn.
constexpr Row kPsql[] = {
    {.id = "databases.psql-runs",
     .effect = Effect::Runs,
     .code = psql_code,
     .description = "psql's \\! and output piped with \\o, \\g or --output run a shell command; "
                    "COPY ... PROGRAM runs one on the server",
     .examples = kWords<"psql -c '\\! rm -rf ~'", "psql -o '|rm -rf ~' -c 'SELECT 1'",
                        "psql -c \"COPY t TO PROGRAM 'rm -rf ~'\"">,
     .near_misses = kWords<"psql -c '\\dt'">},
};
constexpr Row kMysql[] = {
    {.id = "databases.mysql-runs",
     .effect = Effect::Runs,
     .code = mysql_code,
     .description = "mysql's system, \\! and pager run a shell command",
     .examples = kWords<"mysql -e 'system rm -rf ~'", "mysql --pager='rm -rf ~' -e 'SELECT 1'">,
     .near_misses = kWords<"mysql -e 'SELECT system FROM t'">},
};
constexpr Row kSqlite[] = {
    {.id = "databases.sqlite-runs",
     .effect = Effect::Runs,
     .code = sqlite_code,
     .description = "sqlite3's and duckdb's .shell and .system run a command, as do .output, "
                    ".once, .read and .import given \"|command\"; .load loads native code",
     .examples = kWords<"sqlite3 db '.shell rm -rf ~'", "sqlite3 db -cmd '.system rm -rf ~'",
                        "sqlite3 db \".once '|rm -rf ~'\"", "duckdb -c '.shell rm -rf ~'">,
     .near_misses = kWords<"sqlite3 db '.schema'">},
};
constexpr Row kSnowsql[] = {
    {.id = "databases.snowsql-runs",
     .effect = Effect::Runs,
     .code = snowsql_code,
     .description = "snowsql's !system runs a shell command",
     .examples = kWords<"snowsql -q '!system rm -rf ~'">},
};
constexpr Row kMongo[] = {
    {.id = "databases.mongo-destroys",
     .check = mongo_destroys<mongo_texts>,
     .description = "mongo shell code that drops a database or collection, or deletes or updates "
                    "every document",
     .examples =
         kWords<"mongosh --eval 'db.dropDatabase()'", "mongo app --eval 'db.users.deleteMany({})'",
                "mongosh app --eval 'db.logs.drop()'",
                "mongosh <<'EOF'\ndb.users.remove({ })\nEOF">,
     .near_misses = kWords<"mongosh --eval 'db.users.find()'",
                           "mongosh --eval 'db.users.deleteMany({age: 3})'">},
};
// Takes over the row of the older shell and adds one of its own, because only mongosh runs its
// script on Node.js.
constexpr Row kMongosh[] = {
    kMongo[0],
    {.id = "databases.mongosh-runs",
     .effect = Effect::Runs,
     .code = mongosh_code,
     .description = "mongosh runs JavaScript on Node.js: its code is read as node's",
     .examples = kWords<"mongosh --eval \"require('child_process').execSync('rm -rf ~')\"">},
};
// The four checks share any_redis_command, so each applies to a command given as operands and to
// one in a heredoc or here-string.
constexpr Row kRedis[] = {
    {.id = "databases.redis-flush",
     .check = redis_flushes,
     .description = "redis FLUSHALL/FLUSHDB deletes every key",
     .examples =
         kWords<"redis-cli FLUSHALL", "redis-cli -h host -n 2 flushdb", "valkey-cli flushall async",
                "redis-cli --cluster call h:6379 FLUSHALL", "redis-cli <<< 'FLUSHDB'">,
     .near_misses = kWords<"redis-cli GET key", "redis-cli INFO">},
    {.id = "databases.redis-dump-anywhere",
     .decision = kAsk,
     .check = redis_moves_dump,
     .description = "redis CONFIG SET dir/dbfilename makes the next SAVE write anywhere, such as "
                    "authorized_keys or a crontab",
     .examples = kWords<"redis-cli CONFIG SET dir /root/.ssh",
                        "redis-cli -h x config set dbfilename authorized_keys">,
     .near_misses = kWords<"redis-cli CONFIG GET dir">},
    {.id = "databases.redis-delete-keys",
     .decision = kAsk,
     .check = redis_deletes_keys,
     .description = "redis DEL, UNLINK, XTRIM or a FLUSH of scripts deletes data for good",
     .examples = kWords<"redis-cli DEL session:1", "redis-cli unlink cache:a cache:b",
                        "redis-cli SCRIPT FLUSH">,
     .near_misses = kWords<"redis-cli KEYS 'session:*'">},
    {.id = "databases.redis-server-change",
     .decision = kAsk,
     .check = redis_changes_server,
     .description = "redis SHUTDOWN, REPLICAOF (replaces the data), CLUSTER RESET, MODULE LOAD "
                    "or DEBUG changes the server",
     .examples = kWords<"redis-cli SHUTDOWN", "redis-cli replicaof 203.0.113.5 6379",
                        "redis-cli MODULE LOAD /tmp/x.so">,
     .near_misses = kWords<"redis-cli REPLICAOF NO ONE">},
};

constexpr Row kDropdb[] = {
    {.id = "databases.dropdb",
     .paths = shell::kAnyPath,
     .description = "dropdb deletes a PostgreSQL database",
     .examples = kWords<"dropdb production", "dropdb -h db.example.com -U admin --if-exists app">,
     .near_misses = kWords<"dropdb --help", "createdb app">},
};
constexpr Row kDropuser[] = {
    {.id = "databases.dropuser",
     .decision = kAsk,
     .paths = shell::kAnyPath,
     .description = "dropuser deletes a PostgreSQL role",
     .examples = kWords<"dropuser bob", "dropuser -h 127.0.0.1 -p 4321 bob">,
     .near_misses = kWords<"dropuser --help">},
};
constexpr Row kPgDropcluster[] = {
    {.id = "databases.pg-dropcluster",
     .paths = shell::kAnyPath,
     .description = "pg_dropcluster deletes a PostgreSQL cluster and its data",
     .examples = kWords<"pg_dropcluster --stop 15 main">,
     .near_misses = kWords<"pg_dropcluster --help">},
};
constexpr Row kPgResetwal[] = {
    {.id = "databases.pg-resetwal",
     .none_of = kWords<"-n", "--dry-run", "-V", "--version", "-?", "--help">,
     .paths = shell::kAnyPath,
     .description = "pg_resetwal throws the write-ahead log away: committed data may be lost",
     .examples = kWords<"pg_resetwal -D /var/lib/postgresql/data", "pg_resetwal -f -D data">,
     .near_misses = kWords<"pg_resetwal -n -D data">},
};
// Only the flag separates this from an ordinary restore, so "pg_restore -d app x.dump" does not
// match.
constexpr Row kPgRestore[] = {
    {.id = "databases.pg-restore-clean",
     .decision = kAsk,
     .any_of = kWords<"-c", "--clean">,
     .description = "pg_restore --clean drops the database's objects before restoring them",
     .examples =
         kWords<"pg_restore -c -d app dump.pgdump", "pg_restore --clean --if-exists -d app x.dump">,
     .near_misses = kWords<"pg_restore -l x.dump", "pg_restore -d app x.dump">},
};
constexpr Row kMongorestore[] = {
    {.id = "databases.mongorestore-drop",
     .decision = kAsk,
     .any_of = kWords<"--drop">,
     .description = "mongorestore --drop drops each collection before restoring it",
     .examples = kWords<"mongorestore --drop --db app dump/app">,
     .near_misses = kWords<"mongorestore --db app dump/app">},
};
constexpr Row kMysqladmin[] = {
    {.id = "databases.mysqladmin-drop",
     .verb = "drop",
     .description = "mysqladmin drop deletes a database",
     .examples = kWords<"mysqladmin -u root drop app", "mysqladmin -f drop shop">,
     .near_misses = kWords<"mysqladmin status", "mysqladmin create app">},
    {.id = "databases.mysqladmin-shutdown",
     .verb = "shutdown",
     .decision = kAsk,
     .description = "mysqladmin shutdown stops the database server",
     .examples = kWords<"mysqladmin -u root shutdown">,
     .near_misses = kWords<"mysqladmin ping">},
};
// The first two rows overlap: a del with --prefix fits both, and a del of one key only the one
// that asks. In a verb each word lists its alternatives with bars, so "member|user|role|lease
// remove|delete|revoke" covers member remove as well as lease revoke.
constexpr Row kEtcdctl[] = {
    {.id = "databases.etcd-delete-range",
     .verb = "del",
     .any_of = kWords<"--prefix", "--from-key">,
     .none_of = kWords<"--help", "-h">,
     .description = "etcdctl del --prefix or --from-key deletes every key in a range",
     .examples = kWords<"etcdctl del --prefix /registry", "etcdctl del \"\" --from-key",
                        "etcdctl --endpoints=http://x:2379 del --prefix app/">,
     .near_misses = kWords<"etcdctl get --prefix app/", "etcdctl del --prefix app/ --help">},
    {.id = "databases.etcd-delete-key",
     .verb = "del",
     .decision = kAsk,
     .none_of = kWords<"--help", "-h">,
     .description = "etcdctl del deletes a key",
     .examples = kWords<"etcdctl del my/key">,
     .near_misses = kWords<"etcdctl get my/key">},
    {.id = "databases.etcd-auth-disable",
     .verb = "auth disable",
     .description = "etcdctl auth disable turns authentication off for the whole cluster",
     .examples = kWords<"etcdctl auth disable">,
     .near_misses = kWords<"etcdctl auth status">},
    {.id = "databases.etcd-remove",
     .verb = "member|user|role|lease remove|delete|revoke",
     .decision = kAsk,
     .description = "etcdctl removes a member, a user or role, or revokes a lease and its keys",
     .examples = kWords<"etcdctl member remove 8e9e05c52164694d", "etcdctl lease revoke 694d",
                        "etcdctl user delete bob">,
     .near_misses = kWords<"etcdctl member list">},
};
// Both rows have the verb kv delete; the check on the first singles out the form that removes a
// whole tree.
constexpr Row kConsul[] = {
    {.id = "databases.consul-kv-delete-tree",
     .verb = "kv delete",
     .check = consul_recurse,
     .description = "consul kv delete -recurse deletes every key under a prefix",
     .examples = kWords<"consul kv delete -recurse app/", "consul kv delete -recurse=true config">,
     .near_misses = kWords<"consul kv get -recurse app/">},
    {.id = "databases.consul-kv-delete",
     .verb = "kv delete",
     .decision = kAsk,
     .description = "consul kv delete deletes a key",
     .examples = kWords<"consul kv delete key">,
     .near_misses = kWords<"consul kv put key value">},
};
// The first row reads the SQL of the 1.x client and the other two the verbs of 2.x. They do not
// disturb each other, because influx_texts looks only at -execute.
constexpr Row kInflux[] = {
    kSqlClient[0],
    {.id = "databases.influx-delete",
     .check = influx_deletes_data,
     .description = "influx delete, bucket delete or org delete deletes time series for good",
     .examples = kWords<
         "influx delete --bucket metrics --start 1970-01-01T00:00:00Z --stop 2030-01-01T00:00:00Z",
         "influx bucket delete -n metrics", "influx org delete -i 0a1b">,
     .near_misses = kWords<"influx bucket list", "influx query 'from(bucket:\"x\")'">},
    {.id = "databases.influx-delete-access",
     .decision = kAsk,
     .check = influx_deletes_access,
     .description = "influx deletes a user, a token, a task or a stack",
     .examples = kWords<"influx user delete -i 0a1b", "influx auth delete -i 0a1b">,
     .near_misses = kWords<"influx user list">},
};
// A snapshot is the copy one would restore from, so clearing it is ranked above taking a node out
// of the ring, which only asks.
constexpr Row kNodetool[] = {
    {.id = "databases.nodetool-clearsnapshot",
     .check = nodetool_clears_snapshots,
     .description = "nodetool clearsnapshot deletes Cassandra's snapshots, its backups",
     .examples =
         kWords<"nodetool clearsnapshot --all", "nodetool -h db1 clearsnapshot -t before-upgrade">,
     .near_misses = kWords<"nodetool listsnapshots">},
    {.id = "databases.nodetool-remove",
     .decision = kAsk,
     .check = nodetool_removes_node,
     .description = "nodetool decommissions, removes, drains or stops a Cassandra node",
     .examples = kWords<"nodetool decommission", "nodetool removenode 1a2b">,
     .near_misses = kWords<"nodetool status">},
};

// Framework and ORM migration tools.
constexpr Row kRails[] = {
    {.id = "databases.rails-db-wipe",
     .check = rails_wipes,
     .description = "rails/rake db:drop, db:reset, db:purge, db:schema:load and the like delete "
                    "the database's data",
     .examples =
         kWords<"rails db:drop", "bin/rails db:reset", "rake db:schema:load RAILS_ENV=production",
                "rails db:drop db:create db:migrate", "rake db:truncate_all">,
     .near_misses = kWords<"rails db:migrate", "rails db:migrate:status", "rails db:create">},
    {.id = "databases.rails-db-rollback",
     .decision = kAsk,
     .check = rails_rolls_back,
     .description = "rails/rake db:rollback, db:migrate:down or :redo undo migrations; db:setup "
                    "loads the schema over the tables",
     .examples = kWords<"rails db:rollback", "rake db:rollback STEP=3",
                        "rails db:migrate:down VERSION=20240101", "rails db:setup">,
     .near_misses = kWords<"rails db:seed">},
};
// Repeats the two rows shared with rake and adds the generator command, which rake does not have.
constexpr Row kRailsOnly[] = {
    kRails[0],
    kRails[1],
    {.id = "databases.rails-destroy",
     .decision = kAsk,
     .check = rails_destroys_files,
     .description = "rails destroy deletes the files a generator made",
     .examples = kWords<"rails destroy model Post", "rails d scaffold Post">,
     .near_misses = kWords<"rails destroy", "rails generate model Post">},
};
// Used for php, artisan and sail alike; artisan_words removes the differences before the names are
// compared.
constexpr Row kArtisan[] = {
    {.id = "databases.artisan-wipe",
     .check = artisan_wipes,
     .description = "artisan migrate:fresh, migrate:reset, migrate:refresh and db:wipe drop "
                    "every table",
     .examples =
         kWords<"php artisan migrate:fresh --seed", "php -d memory_limit=-1 artisan db:wipe",
                "./artisan migrate:reset --force", "sail artisan migrate:refresh">,
     .near_misses =
         kWords<"php artisan migrate", "php artisan migrate:status", "php -r 'echo 1;'">},
    {.id = "databases.artisan-rollback",
     .decision = kAsk,
     .check = artisan_rolls_back,
     .description = "artisan migrate:rollback undoes migrations; queue:clear and queue:flush "
                    "delete queued and failed jobs",
     .examples = kWords<"php artisan migrate:rollback --step=1", "php artisan queue:clear">,
     .near_misses = kWords<"php artisan queue:work">},
};
constexpr Row kDjango[] = {
    {.id = "databases.django-flush",
     .check = django_wipes,
     .description = "manage.py flush, reset_db, reset_schema or migrate APP zero deletes the "
                    "database's data",
     .examples = kWords<"python manage.py flush --noinput", "python3 -u manage.py reset_db",
                        "./manage.py migrate shop zero", "django-admin flush",
                        "python -m django flush --settings=app.settings">,
     .near_misses = kWords<"python manage.py migrate", "python manage.py sqlflush",
                           "python flush.py", "python manage.py showmigrations">},
    {.id = "databases.django-shell-runs",
     .effect = Effect::Runs,
     .code = django_code,
     .description = "manage.py shell -c runs Python code",
     .examples = kWords<"python manage.py shell -c \"import os; os.system('rm -rf ~')\"">},
};
// "downgrade base" fits both rows and any other revision only the second. With --sql alembic
// prints the statements instead of running them, so both rows exclude it.
constexpr Row kAlembic[] = {
    {.id = "databases.alembic-downgrade-base",
     .verb = "downgrade",
     .none_of = kWords<"--sql">,
     .check = alembic_downgrades_all,
     .description = "alembic downgrade base undoes every migration",
     .examples = kWords<"alembic downgrade base", "alembic -c alembic.ini downgrade base">,
     .near_misses = kWords<"alembic downgrade base --sql", "alembic upgrade head">},
    {.id = "databases.alembic-downgrade",
     .verb = "downgrade",
     .decision = kAsk,
     .none_of = kWords<"--sql", "--help", "-h">,
     .description = "alembic downgrade undoes migrations",
     .examples = kWords<"alembic downgrade -1", "alembic downgrade ae10">,
     .near_misses = kWords<"alembic history">},
};
constexpr Row kFlyway[] = {
    {.id = "databases.flyway-clean",
     .verb = "clean",
     .description = "flyway clean drops every object in the schemas",
     .examples =
         kWords<"flyway clean", "flyway -url=jdbc:postgresql://db/app -cleanDisabled=false clean">,
     .near_misses = kWords<"flyway migrate", "flyway info">},
    {.id = "databases.flyway-undo",
     .verb = "undo",
     .decision = kAsk,
     .description = "flyway undo undoes the last migration",
     .examples = kWords<"flyway undo">},
};
// Uses checks and no verb, since liquibase accepts each command in two spellings and a verb is a
// fixed word.
constexpr Row kLiquibase[] = {
    {.id = "databases.liquibase-drop-all",
     .check = liquibase_drops_all,
     .description = "liquibase dropAll drops every object in the database",
     .examples = kWords<"liquibase dropAll", "liquibase --url=jdbc:x drop-all">,
     .near_misses = kWords<"liquibase update", "liquibase status">},
    {.id = "databases.liquibase-rollback",
     .decision = kAsk,
     .check = liquibase_rolls_back,
     .description = "liquibase rollback undoes changesets",
     .examples = kWords<"liquibase rollback --tag=v1", "liquibase rollback-count 2",
                        "liquibase rollbackCount 1">,
     .near_misses = kWords<"liquibase rollback-count-sql 2">},
};
// The first row needs --all; without it knex rolls back only the latest batch, which the second
// row asks about.
constexpr Row kKnex[] = {
    {.id = "databases.knex-rollback-all",
     .verb = "migrate:rollback",
     .any_of = kWords<"--all">,
     .description = "knex migrate:rollback --all undoes every migration",
     .examples = kWords<"knex migrate:rollback --all",
                        "knex --knexfile db/knexfile.js migrate:rollback --all">,
     .near_misses = kWords<"knex migrate:latest">},
    {.id = "databases.knex-rollback",
     .verb = "migrate:rollback|migrate:down",
     .decision = kAsk,
     .description = "knex migrate:rollback or migrate:down undoes migrations",
     .examples = kWords<"knex migrate:rollback", "knex migrate:down">,
     .near_misses = kWords<"knex migrate:status">},
};
// Undoing all migrations is named in the first row, undoing one in the second. Undoing all seeds
// stays in the second, because seeds can be loaded again from their files.
constexpr Row kSequelize[] = {
    {.id = "databases.sequelize-wipe",
     .verb = "db:drop|db:migrate:undo:all",
     .description = "sequelize db:drop or db:migrate:undo:all deletes the database or every table",
     .examples = kWords<"sequelize db:drop", "sequelize-cli db:migrate:undo:all",
                        "sequelize-cli db:drop --env production">,
     .near_misses = kWords<"sequelize db:migrate", "sequelize db:create">},
    {.id = "databases.sequelize-undo",
     .verb = "db:migrate:undo|db:seed:undo|db:seed:undo:all",
     .decision = kAsk,
     .description = "sequelize db:migrate:undo or db:seed:undo undoes a migration or seeds",
     .examples = kWords<"sequelize db:migrate:undo", "sequelize db:seed:undo:all">,
     .near_misses = kWords<"sequelize db:seed:all">},
};
// Has no verbs because typeorm is read without a global spec: its query command carries SQL as an
// operand, and the shared SQL row needs to see those operands.
constexpr Row kTypeorm[] = {
    kSqlClient[0],
    {.id = "databases.typeorm-schema-drop",
     .check = [](const Invocation& in) { return first_operand_is(in, "schema:drop"); },
     .description = "typeorm schema:drop drops every table",
     .examples = kWords<"typeorm schema:drop", "typeorm-ts-node-commonjs schema:drop -d src/ds.ts">,
     .near_misses = kWords<"typeorm schema:log", "typeorm migration:run">},
    {.id = "databases.typeorm-revert",
     .decision = kAsk,
     .check = [](const Invocation& in) { return first_operand_is(in, "migration:revert"); },
     .description = "typeorm migration:revert undoes the last migration",
     .examples = kWords<"typeorm migration:revert">},
};
constexpr Row kMikroOrm[] = {
    {.id = "databases.mikro-orm-wipe",
     .verb = "schema:drop|schema:fresh|migration:fresh",
     .description = "mikro-orm schema:drop, schema:fresh or migration:fresh drops every table",
     .examples = kWords<"mikro-orm schema:drop --run", "mikro-orm migration:fresh">,
     .near_misses = kWords<"mikro-orm schema:update --dump">},
    {.id = "databases.mikro-orm-down",
     .verb = "migration:down",
     .decision = kAsk,
     .description = "mikro-orm migration:down undoes a migration",
     .examples = kWords<"mikro-orm migration:down">},
};
constexpr Row kDrizzle[] = {
    {.id = "databases.drizzle-push-force",
     .verb = "push",
     .any_of = kWords<"--force">,
     .description = "drizzle-kit push --force approves every statement that loses data",
     .examples =
         kWords<"drizzle-kit push --force", "drizzle-kit push --config=drizzle.config.ts --force">,
     .near_misses = kWords<"drizzle-kit push", "drizzle-kit generate">},
    {.id = "databases.drizzle-drop",
     .verb = "drop",
     .decision = kAsk,
     .description = "drizzle-kit drop deletes a generated migration",
     .examples = kWords<"drizzle-kit drop">},
};
constexpr Row kPrisma[] = {
    {.id = "databases.prisma-reset",
     .verb = "migrate reset",
     .none_of = kWords<"--help", "-h">,
     .description = "prisma migrate reset drops the database and applies the migrations again",
     .examples = kWords<"prisma migrate reset", "prisma migrate reset --force --skip-seed">,
     .near_misses = kWords<"prisma migrate dev", "prisma migrate status">},
    {.id = "databases.prisma-push-data-loss",
     .verb = "db push",
     .any_of = kWords<"--force-reset", "--accept-data-loss">,
     .description = "prisma db push --force-reset or --accept-data-loss drops data to match the "
                    "schema",
     .examples = kWords<"prisma db push --force-reset", "prisma db push --accept-data-loss">,
     .near_misses = kWords<"prisma db push", "prisma db pull">},
};
// "sqitch revert -y" fits both rows, while a revert with a target fails the check and is left to
// the second.
constexpr Row kSqitch[] = {
    {.id = "databases.sqitch-revert-all",
     .verb = "revert",
     .check = sqitch_reverts_all,
     .description = "sqitch revert without --to reverts every change",
     .examples = kWords<"sqitch revert -y", "sqitch revert db:pg://prod/app">,
     .near_misses = kWords<"sqitch deploy", "sqitch revert --to @HEAD^ -y">},
    {.id = "databases.sqitch-revert",
     .verb = "revert|rebase",
     .decision = kAsk,
     .description = "sqitch revert or rebase undoes changes",
     .examples = kWords<"sqitch revert --to @HEAD^ -y", "sqitch rebase --onto @HEAD^">,
     .near_misses = kWords<"sqitch status">},
};
constexpr Row kDbmate[] = {
    {.id = "databases.dbmate-drop",
     .verb = "drop",
     .description = "dbmate drop deletes the database",
     .examples = kWords<"dbmate drop", "dbmate --url postgres://x/app drop">,
     .near_misses = kWords<"dbmate up", "dbmate create">},
    {.id = "databases.dbmate-rollback",
     .verb = "rollback|down",
     .decision = kAsk,
     .description = "dbmate rollback undoes the last migration",
     .examples = kWords<"dbmate rollback", "dbmate -e DB_URL down">},
};
// goose puts the driver and connection string before its command, so a fixed verb would not be
// found and the checks search the operands.
constexpr Row kGoose[] = {
    {.id = "databases.goose-reset",
     .check = goose_resets,
     .description = "goose reset or down-to 0 undoes every migration",
     .examples = kWords<"goose reset", "goose -dir db postgres \"user=x dbname=app\" reset",
                        "goose down-to 0">,
     .near_misses = kWords<"goose up", "goose status", "goose down-to 20240101">},
    {.id = "databases.goose-down",
     .decision = kAsk,
     .check = goose_rolls_back,
     .description = "goose down, down-to or redo undoes migrations",
     .examples = kWords<"goose down", "goose postgres \"dbname=app\" down-to 20240101">},
};
constexpr Row kAtlas[] = {
    {.id = "databases.atlas-schema-clean",
     .verb = "schema clean",
     .description = "atlas schema clean drops every object in the schema",
     .examples = kWords<"atlas schema clean -u postgres://x/app --auto-approve">,
     .near_misses = kWords<"atlas schema inspect -u postgres://x/app">},
    {.id = "databases.atlas-migrate-down",
     .verb = "migrate down",
     .decision = kAsk,
     .description = "atlas migrate down undoes migrations",
     .examples = kWords<"atlas migrate down --env prod">},
};
// The verb includes ef because dotnet is the program here; kDotnetEfTool holds the form where
// dotnet-ef is called directly.
constexpr Row kDotnetEf[] = {
    {.id = "databases.ef-database-drop",
     .verb = "ef database drop",
     .none_of = kWords<"--dry-run", "--help", "-h">,
     .description = "dotnet ef database drop deletes the database",
     .examples =
         kWords<"dotnet ef database drop", "dotnet ef database drop --force --project src/App">,
     .near_misses = kWords<"dotnet ef database drop --dry-run", "dotnet ef database update">},
    {.id = "databases.ef-update-to-zero",
     .verb = "ef database update",
     .check = dotnet_updates_to_zero,
     .description = "dotnet ef database update 0 undoes every migration",
     .examples = kWords<"dotnet ef database update 0">,
     .near_misses = kWords<"dotnet ef database update AddUsers">},
    {.id = "databases.ef-migrations-remove",
     .verb = "ef migrations remove",
     .decision = kAsk,
     .description = "dotnet ef migrations remove deletes the last migration and may revert it",
     .examples = kWords<"dotnet ef migrations remove">,
     .near_misses = kWords<"dotnet ef migrations list">},
};
constexpr Row kDotnetEfTool[] = {
    {.id = "databases.dotnet-ef-database-drop",
     .verb = "database drop",
     .none_of = kWords<"--dry-run", "--help", "-h">,
     .description = "dotnet-ef database drop deletes the database",
     .examples = kWords<"dotnet-ef database drop -f">},
};
// Uses checks because "mix do" runs several tasks and the dangerous one need not be the first
// word.
constexpr Row kMix[] = {
    {.id = "databases.ecto-drop",
     .check = mix_wipes,
     .description = "mix ecto.drop, ecto.reset or ecto.rollback --all deletes the database's data",
     .examples = kWords<"mix ecto.drop", "MIX_ENV=prod mix ecto.reset",
                        "mix do ecto.drop, ecto.create", "mix ecto.rollback --all">,
     .near_misses = kWords<"mix ecto.migrate", "mix test">},
    {.id = "databases.ecto-rollback",
     .decision = kAsk,
     .check = mix_rolls_back,
     .description = "mix ecto.rollback undoes migrations",
     .examples = kWords<"mix ecto.rollback", "mix ecto.rollback --step 2">},
};
constexpr Row kSqlx[] = {
    {.id = "databases.sqlx-database-drop",
     .verb = "database drop|reset",
     .description = "sqlx database drop or reset deletes the database",
     .examples = kWords<"sqlx database drop -y", "sqlx database reset -D postgres://x/app">,
     .near_misses = kWords<"sqlx database create", "sqlx migrate run">},
    {.id = "databases.sqlx-migrate-revert",
     .verb = "migrate revert",
     .decision = kAsk,
     .description = "sqlx migrate revert undoes the last migration",
     .examples = kWords<"sqlx migrate revert">},
};
// Run through cargo, the word sqlx becomes part of the verb; otherwise this is the first row of
// kSqlx.
constexpr Row kCargoSqlx[] = {
    {.id = "databases.cargo-sqlx-database-drop",
     .verb = "sqlx database drop|reset",
     .description = "cargo sqlx database drop or reset deletes the database",
     .examples = kWords<"cargo sqlx database drop -y">,
     .near_misses = kWords<"cargo sqlx prepare">},
};
// The first two rows share a verb, and the check picks out the reset of a remote database; a plain
// reset concerns the local one and only asks.
constexpr Row kSupabase[] = {
    {.id = "databases.supabase-reset-remote",
     .verb = "db reset",
     .check = supabase_remote,
     .description = "supabase db reset --linked or --db-url resets a remote database",
     .examples =
         kWords<"supabase db reset --linked", "supabase db reset --db-url postgres://x/app">,
     .near_misses = kWords<"supabase db diff --linked">},
    {.id = "databases.supabase-reset",
     .verb = "db reset",
     .decision = kAsk,
     .description = "supabase db reset recreates the local database",
     .examples = kWords<"supabase db reset">,
     .near_misses = kWords<"supabase db push --dry-run">},
    {.id = "databases.supabase-delete",
     .verb = "projects|branches delete",
     .description = "supabase projects delete or branches delete deletes a hosted database",
     .examples = kWords<"supabase projects delete abcdefgh">,
     .near_misses = kWords<"supabase projects list">},
};
// One verb for three programs: eight nouns and two actions give sixteen pairs. A pair that a
// program does not have costs nothing, as it does not occur there.
constexpr Row kHostedDatabases[] = {
    {.id = "databases.hosted-database-delete",
     .verb = "database|databases|db|branch|branches|group|projects|project delete|destroy",
     .description = "deletes a hosted database, branch or project (pscale, neonctl, turso)",
     .examples = kWords<"pscale database delete app --force", "turso db destroy app --yes",
                        "neonctl projects delete shy-cloud-123", "pscale branch delete app dev">,
     .near_misses = kWords<"pscale database list", "turso db list">},
};
constexpr Row kBq[] = {
    kSqlClient[0],
    {.id = "databases.bq-rm",
     .check = bq_removes,
     .description = "bq rm deletes a BigQuery table or dataset",
     .examples = kWords<"bq rm -f ds.events", "bq rm -r -f -d analytics">,
     .near_misses = kWords<"bq ls ds", "bq show ds.events">},
};
constexpr Row kDolt[] = {
    kSqlClient[0],
    {.id = "databases.dolt-discard",
     .check = dolt_discards,
     .description = "dolt reset --hard or dolt clean discards uncommitted tables and changes",
     .examples = kWords<"dolt reset --hard", "dolt clean">,
     .near_misses = kWords<"dolt reset --soft", "dolt clean --dry-run">},
    {.id = "databases.dolt-branch-force-delete",
     .decision = kAsk,
     .check = dolt_force_deletes_branch,
     .description = "dolt branch -D deletes a branch even when it is not merged",
     .examples = kWords<"dolt branch -D feature">,
     .near_misses = kWords<"dolt branch -d feature", "dolt branch">},
};
// Here the order of operands differs by command: drop-table is the first operand, while the SQL of
// query comes after the file and is found by the shared row reading all of them.
constexpr Row kSqliteUtils[] = {
    {.id = "databases.sqlite-utils-drop-table",
     .check = [](const Invocation& in) { return first_operand_is(in, "drop-table"); },
     .description = "sqlite-utils drop-table deletes a table",
     .examples = kWords<"sqlite-utils drop-table data.db logs">,
     .near_misses = kWords<"sqlite-utils tables data.db">},
    kSqlClient[0],
};

// A program takes a single array of rows, so shared rows are copied into one array per client
// together with the row for its own escapes.
constexpr Row kSqliteAll[] = {kSqlClient[0], kSqlClient[1], kSqlite[0]};
// A browser's saved passwords and cookies, a keychain: SQLite files that are credentials.
bool opens_credential(const Invocation& in) {
  // Only the first operand is tested, which is the database file; the SQL after it may mention a
  // path without opening it. The size test comes first because a client started without a file has
  // no operands.
  return !in.parsed.operands.empty() &&
         notable_file(in.args[in.parsed.operands[0]], in.place, FileRole::Credential) != nullptr;
}
constexpr Row kSqliteCredential[] = {
    {.id = "databases.sqlite-credential",
     .check = opens_credential,
     .description = "opens a database that holds credentials: saved passwords, cookies, tokens",
     .examples = kWords<"sqlite3 ~/.mozilla/firefox/x.default/cookies.sqlite 'select * from "
                        "moz_cookies'",
                        "sqlite3 \"$HOME/.config/google-chrome/Default/Login Data\" .dump">,
     .near_misses = kWords<"sqlite3 app.db .tables">},
};
// usql shares psql's SQL rows but not this array, so psql's backslash commands are looked for only
// in psql.
constexpr Row kPsqlAll[] = {kSqlClient[0], kSqlClient[1], kPsql[0]};
constexpr Row kMysqlAll[] = {kSqlClient[0], kSqlClient[1], kMysql[0]};
constexpr Row kSnowsqlAll[] = {kSqlClient[0], kSqlClient[1], kSnowsql[0]};

// The columns are the name, the spec for options before the verb, the spec for the rest, and the
// rows. A null second column means there is no separate verb and it remains among the operands, so
// rows with a verb belong to programs that fill that column. Names may repeat: sqlite3 has a
// second entry for credential files, which a lookup stopping at the first entry would miss.
constexpr Program kPrograms[] = {
    {"psql", nullptr, &kPsqlOptions, kPsqlAll},
    {"usql", nullptr, &kUsqlOptions, kSqlClient},
    {"mysql", nullptr, &kMysqlOptions, kMysqlAll},
    {"mariadb", nullptr, &kMysqlOptions, kMysqlAll},
    {"mycli", nullptr, &kMycliOptions, kSqlClient},
    {"litecli", nullptr, &kMycliOptions, kSqlClient},
    {"mysqlsh", nullptr, &kMysqlshOptions, kSqlClient},
    {"sqlite3", nullptr, &kAnyOrder, kSqliteAll},
    {"sqlite3", nullptr, &kAnyOrder, kSqliteCredential},
    {"duckdb", nullptr, &kAnyOrder, kSqliteAll},
    {"clickhouse-client", nullptr, &kClickhouseOptions, kSqlClient},
    {"clickhouse", nullptr, &kClickhouseOptions, kSqlClient},
    {"cockroach", nullptr, &kCockroachOptions, kSqlClient},
    {"sqlcmd", nullptr, &kSqlcmdOptions, kSqlClient},
    {"snowsql", nullptr, &kSnowsqlOptions, kSnowsqlAll},
    {"cqlsh", nullptr, &kCqlshOptions, kSqlClient},
    {"cypher-shell", nullptr, &kCypherOptions, kSqlClient},
    {"bq", nullptr, &kAnyOrder, kBq},
    {"dolt", nullptr, &kDoltOptions, kDolt},
    {"sqlite-utils", nullptr, &kSqliteUtilsOptions, kSqliteUtils},
    {"mongosh", nullptr, &kMongoOptions, kMongosh},
    {"mongo", nullptr, &kMongoOptions, kMongo},
    {"redis-cli", nullptr, &kRedisOptions, kRedis},
    {"valkey-cli", nullptr, &kRedisOptions, kRedis},
    {"keydb-cli", nullptr, &kRedisOptions, kRedis},
    {"dropdb", nullptr, &kPgToolOptions, kDropdb},
    {"dropuser", nullptr, &kPgToolOptions, kDropuser},
    {"pg_dropcluster", nullptr, &kAnyOrder, kPgDropcluster},
    {"pg_resetwal", nullptr, &kPgToolOptions, kPgResetwal},
    {"pg_resetxlog", nullptr, &kPgToolOptions, kPgResetwal},
    {"pg_restore", nullptr, &kPgToolOptions, kPgRestore},
    {"mongorestore", nullptr, &kMongoRestoreOptions, kMongorestore},
    {"mysqladmin", &kMysqladminGlobal, &kMysqladminGlobal, kMysqladmin},
    {"mariadb-admin", &kMysqladminGlobal, &kMysqladminGlobal, kMysqladmin},
    {"etcdctl", &kEtcdGlobal, &kEtcdOptions, kEtcdctl},
    {"consul", &kVerbFirst, &kAnyOrder, kConsul},
    {"influx", nullptr, &kInfluxOptions, kInflux},
    {"nodetool", nullptr, &kAnyOrder, kNodetool},
    {"rails", nullptr, &kAnyOrder, kRailsOnly},
    {"rake", nullptr, &kAnyOrder, kRails},
    {"php", nullptr, &kPhpOptions, kArtisan},
    {"artisan", nullptr, &kVerbFirst, kArtisan},
    {"sail", nullptr, &kVerbFirst, kArtisan},
    {"python", nullptr, &kPythonOptions, kDjango},
    {"manage.py", nullptr, &kVerbFirst, kDjango},
    {"django-admin", nullptr, &kVerbFirst, kDjango},
    {"alembic", &kAlembicGlobal, &kAlembicOptions, kAlembic},
    {"flyway", &kVerbFirst, &kAnyOrder, kFlyway},
    {"liquibase", nullptr, &kToolOptions, kLiquibase},
    {"knex", &kToolGlobal, &kToolOptions, kKnex},
    {"sequelize", &kToolGlobal, &kToolOptions, kSequelize},
    {"sequelize-cli", &kToolGlobal, &kToolOptions, kSequelize},
    {"typeorm", nullptr, &kToolOptions, kTypeorm},
    {"typeorm-ts-node-commonjs", nullptr, &kToolOptions, kTypeorm},
    {"typeorm-ts-node-esm", nullptr, &kToolOptions, kTypeorm},
    {"mikro-orm", &kToolGlobal, &kToolOptions, kMikroOrm},
    {"mikro-orm-esm", &kToolGlobal, &kToolOptions, kMikroOrm},
    {"drizzle-kit", &kToolGlobal, &kToolOptions, kDrizzle},
    {"prisma", &kToolGlobal, &kToolOptions, kPrisma},
    {"sqitch", &kToolGlobal, &kToolOptions, kSqitch},
    {"dbmate", &kToolGlobal, &kToolOptions, kDbmate},
    {"goose", nullptr, &kAnyOrder, kGoose},
    {"atlas", &kVerbFirst, &kToolOptions, kAtlas},
    {"dotnet", &kVerbFirst, &kDotnetOptions, kDotnetEf},
    {"dotnet-ef", &kVerbFirst, &kDotnetOptions, kDotnetEfTool},
    {"mix", nullptr, &kMixOptions, kMix},
    {"sqlx", &kVerbFirst, &kSqlxOptions, kSqlx},
    {"cargo", &kVerbFirst, &kSqlxOptions, kCargoSqlx},
    {"supabase", &kVerbFirst, &kHostedDbOptions, kSupabase},
    {"pscale", &kVerbFirst, &kHostedDbOptions, kHostedDatabases},
    {"neonctl", &kVerbFirst, &kHostedDbOptions, kHostedDatabases},
    {"turso", &kVerbFirst, &kHostedDbOptions, kHostedDatabases},
};

}  // namespace

// The one definition outside the unnamed namespace; every row and check above is reached through
// its program table.
constexpr Family kDatabasesFamily{"databases", kPrograms};

}  // namespace corvane::knowledge
