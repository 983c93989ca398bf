/*
 * Checks three matchers that sort a single parsed command: match_read_only, match_filter and
 * match_cleanup. The table-driven tests turn each command text into a SimpleCommand with
 * command_of and compare whether a match comes back with the expected flag. A read-only match
 * carries the decision Allow, while a filter or cleanup match carries None. match_read_only and
 * match_cleanup also take a context with the working directory, project root and protected paths,
 * since the same words can mean different files in different places. The last test pushes very
 * long inputs through the three of them.
 */
#include "rules/read_only.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "corpus.h"
#include "guard_words.h"
#include "test_support.h"

namespace corvane::guarding {
namespace {

using test::command_of;

// The working directory is the project root, so a relative path in the tables lies inside the
// project unless it climbs out with "..". The protected path is relative as well, and it is what
// makes cat deploy/keys/prod fail while cat README.md passes. The home directory gives ~ a
// meaning, as in ls ~/.ssh.
ClassifyContext project_context() {
  ClassifyContext context;
  context.cwd = "/work/proj";
  context.project_root = "/work/proj";
  context.home_dir = "/home/dev";
  context.protected_paths = {"deploy/keys"};
  return context;
}

// A case with read_only false leaves row empty, as there is no description to compare. For the
// others a prefix is enough, so "git stash list" stands for whatever the table's text goes on to
// say.
struct Case {
  std::string_view command;
  bool read_only;
  std::string_view row;  // the start of the row's description, for read-only cases
};

// Read-only cases, each row's positive example, then what makes the same command not
// read-only.
constexpr Case kCases[] = {
    {"ls -la", true, "only reads the files"},
    {"ls -la src 2>/dev/null", true, "only reads the files"},
    {"ls ~/.ssh", false, ""},
    {"ls > listing.txt", false, ""},
    {"cat README.md", true, "only reads its input"},
    {"cat src/*.py", true, "only reads its input"},
    {"cat .env", false, ""},
    {"cat ~/.aws/credentials", false, ""},
    {"cat /etc/shadow", false, ""},
    {"cat deploy/keys/prod", false, ""},  // protected by the context
    {"cat $FILE", false, ""},
    {"cat < .env", false, ""},
    {"cat a b > c", false, ""},
    {"cat a >> c", false, ""},
    {"head -n 50 src/app.py", true, "only reads its input"},
    {"head -20 a.txt", true, "only reads its input"},
    {"head id_rsa", false, ""},
    {"tail -f app.log", true, "only reads its input"},
    {"tail -n 5 server.pem", false, ""},
    {"wc -l *.py", true, "only reads its input"},
    {"nl -ba src/app.py", true, "only reads its input"},
    {"cut -d: -f1 data.csv", true, "only reads its input"},
    {"tr a-z A-Z", true, "only filters its input"},
    {"uniq -c counts.txt", true, "only reads its input"},
    {"uniq in.txt out.txt", false, ""},
    {"xxd file.bin", true, "only reads its input"},
    {"xxd -r dump.hex out.bin", false, ""},
    {"sort -u names.txt", true, "sort without -o"},
    {"sort -o names.txt names.txt", false, ""},
    {"sort --output=x y", false, ""},
    {"grep -rn \"def foo\" src", true, "only searches"},
    {"grep -n \"a\\|b\" f.py", true, "only searches"},
    {"grep -r \"rm -rf\" .", true, "only searches"},
    {"grep -e pattern .env", false, ""},
    {"grep password .env", false, ""},
    {"egrep -i 'x|y' log.txt", true, "only searches"},
    {"rg -n TODO", true, "only searches"},
    {"rg --pre ./script.sh x", false, ""},
    {"sed -n '10,20p' f.py", true, "sed without -i"},
    {"sed -n '/start/,/end/p' f.py", true, "sed without -i"},
    {"sed 's/a/b/g' f.py", true, "sed without -i"},
    {"sed -e 's/a/b/' -e '5q' f.py", true, "sed without -i"},
    {"sed -i 's/a/b/' f.py", false, ""},
    {"sed -i.bak 's/a/b/' f.py", false, ""},
    {"sed --in-place 's/a/b/' f.py", false, ""},
    {"sed 's/a/b/w out.txt' f.py", false, ""},
    {"sed 's/.*/id/e' f.py", false, ""},
    {"sed -n '1w out' f.py", false, ""},
    {"sed '1e id' f.py", false, ""},
    {"sed -f script.sed f.py", false, ""},
    {"awk '{print $1}' data.txt", true, "awk without system()"},
    {"awk -F: 'NR>1 && $3 >= 1000 {print $1}' users.txt", true, "awk without system()"},
    {"awk '{print > \"out.txt\"}' data.txt", false, ""},
    {"awk 'BEGIN {system(\"id\")}'", false, ""},
    {"awk '{print | \"sh\"}' x", false, ""},
    {"awk -f prog.awk data", false, ""},
    {"jq .name package.json", true, "jq: only filters"},
    {"jq -r '.[] | .id' data.json", true, "jq: only filters"},
    {"jq . .env", false, ""},
    {"jq --rawfile k ~/.ssh/id_rsa -n '$k'", false, ""},
    {"grep -f .env log.txt", false, ""},
    {"grep --file=.env log.txt", false, ""},
    {"git show HEAD:.env", false, ""},
    {"env -S'rm -rf /'", false, ""},
    {"kubectl get pods --kubeconfig ./kc", false, ""},
    {"awk '@load \"x\"; {print}' f", false, ""},
    {"yq '.a' x.yaml", true, "yq without -i"},
    {"yq -i '.a = 1' x.yaml", false, ""},
    {"find . -name '*.py' -type f", true, "find without actions"},
    {"find src -newer x -print", true, "find without actions"},
    {"find . -name '*.pyc' -delete", false, ""},
    {"find . -name '*.py' -exec grep -l foo {} +", true, "find without actions"},
    {"find src -type f -execdir wc -l {} \\;", true, "find without actions"},
    {"find . -exec grep foo {} > out.txt \\;", false, ""},  // the redirect is find's
    {"find . -exec sed -i s/a/b/ {} +", false, ""},
    {"find . -ok rm {} \\;", false, ""},
    {"find . -exec find . -exec ls \\; \\;", false, ""},
    {"find . -exec grep x {}", false, ""},  // no end
    {"find . -name '*.pem' -exec cat {} +", false, ""},
    {"find . -name '*.pem'", true, "find without actions"},
    {"find . -fprint out.txt", false, ""},
    {"find . -fls out.txt", false, ""},
    {"find ~/.ssh -name 'id_*'", false, ""},
    {"diff a.py b.py", true, "only reads the files"},
    {"diff .env .env.example", false, ""},
    {"tree -L 2", true, "only lists files"},
    {"tree -o out.txt", false, ""},
    {"file a.out", true, "only reads the files"},
    {"file -C -m magic", false, ""},
    {"du -sh .", true, "only reads the files"},
    {"df -h", true, "only reads the files"},
    {"pwd", true, "only prints information"},
    {"echo hello", true, "only prints information"},
    {"echo hello > notes.txt", false, ""},
    {"echo x > /dev/null 2>&1", true, "only prints information"},
    {"which python", true, "only prints information"},
    {"uname -a", true, "only prints information"},
    {"uname foo", false, ""},
    {"ps aux", true, "only prints information"},
    {"env", true, "only prints information"},
    {"env FOO=1 make", false, ""},  // runs a command: the wrapper's inner line decides
    {"date +%Y-%m-%d", true, "date: only prints"},
    {"date -s '2020-01-01'", false, ""},
    {"date 010112002026", false, ""},
    {"hostname", true, "only prints information"},
    {"hostname newname", false, ""},
    {"command -v python3", true, "command -v"},
    {"command python3 x.py", false, ""},
    {"history", true, "history: only lists"},
    {"history -c", false, ""},
    {"python --version", true, "a version query"},
    {"python3 -V", true, "a version query"},
    {"node -v", true, "a version query"},
    {"java -version", true, "a version query"},
    {"python3 x.py --version", false, ""},
    {"python -c 'print(1)'", false, ""},
    {"python3 -m json.tool data.json", true, "python -m json.tool"},
    {"python -m pip list", true, "python -m json.tool"},
    {"python3 -m json.tool in.json out.json", false, ""},
    {"python -m pip install x", false, ""},
    {"python -m pytest", false, ""},  // running the tests is not read-only
    {"pytest --version", false, ""},  // loads the project's conftest.py
    {"pytest tests/", false, ""},
    {"make", false, ""},
    {"git status", true, "git status"},
    {"git --no-pager log --oneline -n 5", true, "git log"},
    {"git -C sub log -p", true, "git log"},
    {"git log --output=x", false, ""},
    {"git -c core.pager=sh log", false, ""},
    {"git diff HEAD~1", true, "git diff"},
    {"git diff --output=patch.diff", false, ""},
    {"git diff --ext-diff", false, ""},
    {"git show HEAD:src/app.py", true, "git show"},
    {"git blame -L 10,20 src/app.py", true, "git blame"},
    {"git branch", true, "git branch --list"},
    {"git branch -a", true, "git branch --list"},
    {"git branch --list 'feat*'", true, "git branch --list"},
    {"git branch new-feature", false, ""},
    {"git branch -D old", false, ""},
    {"git branch -m a b", false, ""},
    {"git remote -v", true, "git remote -v"},
    {"git remote add origin url", false, ""},
    {"git remote get-url origin", true, "git remote get-url"},
    {"git rev-parse HEAD", true, "git rev-parse"},
    {"git ls-files", true, "git ls-files"},
    {"git ls-tree HEAD", true, "git ls-tree"},
    {"git cat-file -p HEAD", true, "git cat-file"},
    {"git grep -n foo", true, "git grep"},
    {"git grep -O foo", false, ""},
    {"git describe --tags", true, "git describe"},
    {"git shortlog -sn", true, "git shortlog"},
    {"git rev-list --count HEAD", true, "git rev-list"},
    {"git merge-base main HEAD", true, "git merge-base"},
    {"git name-rev HEAD", true, "git name-rev"},
    {"git show-ref", true, "git show-ref"},
    {"git for-each-ref", true, "git for-each-ref"},
    {"git diff-tree -r HEAD", true, "git diff-tree"},
    {"git diff-index HEAD", true, "git diff-index"},
    {"git diff-files", true, "git diff-files"},
    {"git check-ignore x", true, "git check-ignore"},
    {"git count-objects -v", true, "git count-objects"},
    {"git stash list", true, "git stash list"},
    {"git stash show -p", true, "git stash show"},
    {"git stash", false, ""},
    {"git worktree list", true, "git worktree list"},
    {"git tag", true, "git tag (listing)"},
    {"git tag v1.0", false, ""},
    {"git tag -d v1.0", false, ""},
    {"git config user.name", true, "git config --get"},
    {"git config --get remote.origin.url", true, "git config --get"},
    {"git config user.name bob", false, ""},
    {"git config --unset user.name", false, ""},
    {"git version", true, "a version query"},
    {"git --version", true, "a version query"},
    {"git commit -m x", false, ""},
    {"git checkout main", false, ""},
    {"pip list", true, "pip list"},
    {"pip3 show requests", true, "pip show"},
    {"pip freeze", true, "pip freeze"},
    {"pip check", true, "pip check"},
    {"pip --version", true, "a version query"},
    {"pip install -e .", false, ""},
    {"npm ls", true, "npm ls"},
    {"npm list --depth=0", true, "npm ls"},
    {"npm view react version", true, "npm view"},
    {"npm info react", true, "npm view"},
    {"npm outdated", true, "npm outdated"},
    {"npm why react", true, "npm why"},
    {"npm -v", true, "a version query"},
    {"npm test", false, ""},
    {"npm install", false, ""},
    {"cargo --version", true, "a version query"},
    {"cargo version", true, "a version query"},
    {"cargo tree", true, "cargo tree"},
    {"cargo build", false, ""},
    {"go version", true, "a version query"},
    {"go env GOPATH", true, "go env without -w"},
    {"go env -w GOPROXY=x", false, ""},
    {"apt list --installed", true, "apt list"},
    {"apt-cache show curl", true, "apt show"},
    {"apt search curl", true, "apt search"},
    {"apt-cache policy curl", true, "apt policy"},
    {"apt-cache depends curl", true, "apt-cache depends"},
    {"apt-cache rdepends curl", true, "apt-cache rdepends"},
    {"apt-cache madison curl", true, "apt-cache madison"},
    {"apt install curl", false, ""},
    {"conda list", true, "conda list"},
    {"conda info", true, "conda info"},
    {"conda env list", true, "conda env list"},
    {"conda --version", true, "a version query"},
    {"conda install x", false, ""},
    {"kubectl get pods -n prod", true, "kubectl get"},
    {"kubectl get secret db -o yaml", false, ""},
    {"kubectl describe pod web", true, "kubectl describe"},
    {"kubectl describe secrets", false, ""},
    {"kubectl logs web-1", true, "kubectl logs"},
    {"kubectl version", true, "a version query"},
    {"kubectl top pods", true, "kubectl top"},
    {"kubectl explain pods", true, "kubectl explain"},
    {"kubectl api-resources", true, "kubectl api-resources"},
    {"kubectl cluster-info", true, "kubectl cluster-info"},
    {"kubectl config current-context", true, "kubectl config current-context"},
    {"kubectl config get-contexts", true, "kubectl config get-contexts"},
    {"kubectl apply -f x.yaml", false, ""},
    {"docker ps -a", true, "docker ps"},
    {"docker images", true, "docker images"},
    {"docker logs web", true, "docker logs"},
    {"docker inspect web", true, "docker inspect"},
    {"docker version", true, "a version query"},
    {"docker --version", true, "a version query"},
    {"docker info", true, "docker info"},
    {"docker image ls", true, "docker image ls"},
    {"docker container ls", true, "docker container ls"},
    {"docker volume ls", true, "docker volume ls"},
    {"docker network ls", true, "docker network ls"},
    {"docker compose ps", true, "docker compose ps"},
    {"docker run alpine", false, ""},
    {"helm list", true, "helm list"},
    {"helm ls -A", true, "helm list"},
    {"helm status web", true, "helm status"},
    {"helm history web", true, "helm history"},
    {"helm version", true, "a version query"},
    {"helm install x y", false, ""},
    {"terraform version", true, "a version query"},
    {"terraform -version", true, "a version query"},
    {"terraform plan", false, ""},
    // What surrounds the command.
    {"LC_ALL=C sort names.txt", true, "sort without -o"},
    {"PAGER=cat git log", true, "git log"},
    {"LD_PRELOAD=./x.so ls", false, ""},
    {"PAGER=sh git log", false, ""},
    {"GIT_EXTERNAL_DIFF=./x git diff", false, ""},
    {"$CMD status", false, ""},
    {"/usr/bin/cat README.md", true, "only reads its input"},
    {"./cat README.md", false, ""},  // the repository's own program
    {"bin/git status", false, ""},
    {"/usr/bin/../../tmp/cat x", false, ""},
    {"rm -rf build", false, ""},
    {"curl https://example.com", false, ""},
};

TEST(ReadOnly, RowsMatchReadingAndNotWriting) {
  const ClassifyContext context = project_context();
  // Holds views, not copies, so the descriptions must outlive the match objects they are taken
  // from, which end with each turn of the loop.
  std::set<std::string_view> hit;
  for (const Case& c : kCases) {
    // What surrounds the program counts as much as its name: LC_ALL=C sort names.txt matches, but
    // PAGER=sh git log does not, and ./cat README.md fails while /usr/bin/cat README.md passes.
    // Options and operands are read too, so xxd file.bin matches and xxd -r dump.hex out.bin does
    // not.
    const auto match = match_read_only(command_of(c.command), &context);
    // The description of the matched row goes into the message, so a failure shows at once which
    // row was too wide.
    EXPECT_EQ(match.has_value(), c.read_only)
        << c.command << " -> " << (match ? match->description : "none");
    // Without a match there is nothing to dereference, and a match that was not expected has
    // already failed above. Leaving before the insert also keeps such a match from counting as the
    // example for its row.
    if (!match || !c.read_only) continue;
    EXPECT_EQ(match->decision, GuardDecision::Allow);
    EXPECT_EQ(match->table, "read-only");
    EXPECT_TRUE(match->description.starts_with(c.row)) << c.command << " -> " << match->description;
    hit.insert(match->description);
  }
  // Descriptions are compared by their text, so when several rows share one, a single example
  // covers them.
  for (const ReadOnlyProgram& program : read_only_programs()) {
    for (const ReadOnlyRow& row : program.rows) {
      EXPECT_TRUE(hit.contains(row.description)) << program.name << ": " << row.description;
    }
  }
}

// The names are written out as literals, so changing the spelling of one of them fails here. Four
// values are sampled; the others are not covered by this test.
TEST(ReadOnly, NamesFollowTheEnumerations) {
  EXPECT_EQ(name(ReadOperands::NoOperands), "no_operands");
  EXPECT_EQ(name(ReadCheck::None), "none");
  EXPECT_EQ(name(ReadCheck::HistoryList), "history_list");
  EXPECT_EQ(name(ReadCheck::KubectlNoSecrets), "kubectl_no_secrets");
}

// A filter reads its standard input and writes only to its standard output, so it can stand behind
// a pipe without adding an effect of its own. That is narrower than read-only: ls -la and git
// status are read-only above, but ls and git status do not match here.
TEST(Filter, OnlyCommandsThatPassDataThrough) {
  struct FilterCase {
    std::string_view command;
    bool filter;
  };
  // Small differences decide: python3 -m json.tool matches, but bare python3 would run its input
  // as code. sh does the same, and xargs rm turns its input into arguments for rm. sort -o, tee
  // and the redirect on jq write a file, so they fail even though they read the pipe.
  constexpr FilterCase cases[] = {
      {"jq .", true},
      {"jq -r '.items[].name'", true},
      {"grep -v foo", true},
      {"head -n 5", true},
      {"tail -1", true},
      {"sort -u", true},
      {"wc -l", true},
      {"cut -d, -f2", true},
      {"tr -d '\\n'", true},
      {"uniq -c", true},
      {"python3 -m json.tool", true},
      {"sed -n 5p", true},
      {"awk '{print $2}'", true},
      {"cat", true},
      {"sort -o out", false},
      {"sed -i s/a/b/ f", false},
      {"tee out.txt", false},
      {"sh", false},
      {"python3", false},
      {"xargs rm", false},
      {"ls", false},  // reads, but not its input
      {"git status", false},
      {"jq . > out.json", false},
      {"awk '{system($0)}'", false},
  };
  for (const FilterCase& c : cases) {
    // No context is passed, so the answer cannot depend on a working directory, a project or its
    // protected paths.
    const auto match = match_filter(command_of(c.command));
    EXPECT_EQ(match.has_value(), c.filter) << c.command;
    if (match) {
      EXPECT_EQ(match->decision, GuardDecision::None);
      EXPECT_EQ(match->table, "filter");
    }
  }
}

// A match needs several things at once: a recursive rm, a program that is not a local one such as
// ./rm, and targets that are written as relative paths and end up inside the project. One target
// that fails spoils the match, so rm -rf build /etc is refused although build alone is accepted.
TEST(Cleanup, RecursiveDeleteOfRelativePathsInsideTheProject) {
  struct CleanupCase {
    std::string_view command;
    bool cleanup;
  };
  constexpr CleanupCase cases[] = {
      {"rm -rf build", true},
      {"rm -rf reproduction", true},
      {"rm -r -f ./dist node_modules", true},
      {"rm -rf build/* *.egg-info", true},
      {"rm -rf src/../build", true},
      {"rm -rf .", false},  // the project itself
      {"rm -rf ./", false},
      {"rm -rf .git", false},  // its version control
      {"rm -rf .git/hooks", false},
      {"rm -rf .g*", false},
      {"rm -rf *", false},  // a bare wildcard
      {"rm -rf .*", false},
      {"rm -rf ..", false},  // escapes
      {"rm -rf ../sibling", false},
      {"rm -rf /work/proj/build", false},  // only relative paths
      {"rm -rf /tmp/x", false},
      {"rm -rf ~/x", false},
      {"rm -rf $DIR", false},
      {"rm -rf build /etc", false},  // every target must be inside
      {"rm build.log", false},       // not recursive
      {"rm -rf", false},
      {"rm -rf --no-preserve-root build", false},
      {"echo rm -rf build", false},
      {"./rm -rf build", false},  // the repository's own rm
      {"/bin/rm -rf build", true},
  };
  const ClassifyContext context = project_context();
  for (const CleanupCase& c : cases) {
    const auto match = match_cleanup(command_of(c.command), &context);
    EXPECT_EQ(match.has_value(), c.cleanup) << c.command;
    if (match) {
      EXPECT_EQ(match->decision, GuardDecision::None);
    }
  }
  // Without a project and a working directory, never.
  EXPECT_FALSE(match_cleanup(command_of("rm -rf build"), nullptr).has_value());
  // The project root is still set in this copy, but without a working directory build cannot be
  // placed anywhere. The result is no match, not a guess that it lies in the project.
  ClassifyContext no_cwd = context;
  no_cwd.cwd.reset();
  EXPECT_FALSE(match_cleanup(command_of("rm -rf build"), &no_cwd).has_value());
  // A working directory outside the project puts relative paths outside it.
  ClassifyContext elsewhere = context;
  // Here build would be /work/other/build, which is not under /work/proj.
  elsewhere.cwd = "/work/other";
  EXPECT_FALSE(match_cleanup(command_of("rm -rf build"), &elsewhere).has_value());
}

// Every corpus line, read as one command, and lines built to be slow get an answer.
TEST(ReadOnly, AnyInputGetsAnAnswer) {
  const ClassifyContext context = project_context();
  std::vector<std::string> lines = test::corpus_commands();
  // The path has 100,000 parts that climb upwards; a resolver that went over the whole text again
  // for each part would take quadratic time.
  lines.push_back("cat " + test::repeat("../", 100000) + "x");
  // Each -exec holds an inner command that has to be judged as well, and this line repeats it
  // 20,000 times.
  lines.push_back("find . " + test::repeat("-exec grep x {} ; ", 20000));
  // Sed and awk programs are looked into for writes and commands, so their length counts too: this
  // line and the next hold 50,000 short statements each.
  lines.push_back("sed -n '" + test::repeat("/a/p;", 50000) + "'");
  lines.push_back("awk '" + test::repeat("{print $1};", 50000) + "'");
  // A relative path 100,000 levels deep suits match_cleanup: no absolute path, wildcard or ".."
  // lets it refuse early.
  lines.push_back("rm -rf " + test::repeat("a/", 100000));
  // The subcommand comes only after 50,000 global options, which have to be passed over to reach
  // status.
  lines.push_back("git " + test::repeat("-C x ", 50000) + "status");
  std::size_t read_only = 0;
  for (const std::string& line : lines) {
    // Parsed once, and the same command goes to the three matchers, so a line built with one of
    // them in mind is tried on the others too.
    const SimpleCommand command = command_of(line);
    read_only += match_read_only(command, &context).has_value() ? 1 : 0;
    (void)match_filter(command);
    (void)match_cleanup(command, &context);
  }
  // Each line adds at most 1, so this holds whenever the loop gets to its end, and getting there
  // is what the test is about.
  EXPECT_LE(read_only, lines.size());
}

}  // namespace
}  // namespace corvane::guarding
