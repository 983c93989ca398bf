/*
 * Tests which commands match a row of the destructive table, and with what decision and
 * description. Command texts go through command_of and then match_destructive, with a context that
 * places project and home or with none. check() compares each result and collects the descriptions
 * that were hit; afterwards the first test walks destructive_programs() and fails for a row no
 * case has reached, so a new row needs a positive case here. Further tests cover the choice
 * between several rows, the fork bomb check, the classification of target words and very long
 * input.
 */
#include "rules/destructive.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "corpus.h"
#include "guard_words.h"
#include "test_support.h"

namespace corvane::guarding {
namespace {

using test::command_of;

// Working directory and project root are the same folder, so a relative word lands inside the
// project: build stands for /work/proj/build. Home lies elsewhere, which makes ~/projects/x a path
// outside the project and /home/dev the home folder itself, however it is written.
ClassifyContext project_context() {
  ClassifyContext context;
  context.cwd = "/work/proj";
  context.project_root = "/work/proj";
  context.home_dir = "/home/dev";
  return context;
}

// The expectation for one command. The row text is compared as a prefix, so it must be long enough
// to single out the intended row: "aws s3 rm:" and "aws s3 rm --recursive" are different rows, and
// a plain "aws s3 rm" would accept either.
struct Case {
  std::string_view command;
  GuardDecision expected;  // None: no row matches
  std::string_view row;    // the start of the row's description; empty for no match
};

// Used in failure messages alone; the checks compare the fields themselves. A match prints as its
// decision, a colon and the row's description, so a wrong row can be recognised from the test
// output.
std::string verdict(const std::optional<RowMatch>& match) {
  if (!match) return "none";
  return std::string(name(match->decision)) + ": " + std::string(match->description);
}

// Checks every case and records the rows the positive cases hit.
void check(std::span<const Case> cases, const ClassifyContext* context,
           std::set<std::string_view>& hit) {
  // The order of the cases has no influence on the result, since each command is matched on its
  // own and hit is a set.
  for (const Case& c : cases) {
    const auto match = match_destructive(command_of(c.command), context);
    const std::string got = verdict(match);
    // Passes when no row matches at all, so a lookalike that merely asks is a failure too. The row
    // text of such a case is not read, and nothing is added to hit.
    if (c.expected == GuardDecision::None) {
      EXPECT_FALSE(match.has_value()) << c.command << " -> " << got;
      continue;
    }
    // Fatal, because the lines below look into match. It leaves check() but not the calling test,
    // which goes on; rows whose cases come later in the table are then reported as unreached too,
    // so the first failure is the one to look at.
    ASSERT_TRUE(match.has_value()) << c.command;
    EXPECT_EQ(match->decision, c.expected) << c.command << " -> " << got;
    // A prefix is enough, so the explanation that ends a description can be reworded without
    // touching the tables, as long as its beginning stays.
    EXPECT_TRUE(match->description.starts_with(c.row)) << c.command << " -> " << got;
    EXPECT_EQ(match->table, "destructive");
    // Stores a view and not a copy, so the description's text must outlive this call, which match
    // itself does not. The row is recorded even if the decision was wrong, which keeps one mistake
    // from also being reported as an unreached row.
    hit.insert(match->description);
  }
}

// One-letter names for the second column of the tables below, which keep a case on one line where
// possible: D denies, A asks and N expects no match.
constexpr GuardDecision D = GuardDecision::Deny;
constexpr GuardDecision A = GuardDecision::Ask;
constexpr GuardDecision N = GuardDecision::None;

// With the project /work/proj as working directory and home /home/dev.
constexpr Case kInProject[] = {
    // Files: a recursive delete is judged by what it deletes.
    {"rm -rf /", D, "rm -r of root"},
    {"rm -r -f /", D, "rm -r of root"},
    {"rm --recursive --force /etc", D, "rm -r of root"},
    {"rm --rec /usr/lib", D, "rm -r of root"},  // abbreviation
    {"/bin/rm -fr ~", D, "rm -r of root"},
    {"rm -rf $HOME", D, "rm -r of root"},
    {"rm -rf \"$HOME\"/", D, "rm -r of root"},
    {"rm -rf ~/", D, "rm -r of root"},
    {"rm -rf /home/dev", D, "rm -r of root"},
    {"rm -rf ..", D, "rm -r of a path outside"},
    {"rm -rf /*", D, "rm -r of root"},
    {"rm -rf .", D, "rm -r of the project"},
    {"rm -rf /work/proj", D, "rm -r of the project"},
    {"rm -rf .git", D, "rm -r of the project"},
    {"rm -rf ./.git/objects", D, "rm -r of the project"},
    {"rm -rf .g*", D, "rm -r of the project"},
    {"rm -rf *", D, "rm -r of a bare wildcard"},
    {"rm -rf ./*", D, "rm -r of a bare wildcard"},
    {"rm -rf .*", D, "rm -r of a bare wildcard"},
    {"rm -rf ../other", D, "rm -r of a path outside"},
    {"rm -rf /srv2/data", D, "rm -r of a path outside"},
    {"rm -rf ~/projects/x", D, "rm -r of a path outside"},
    {"rm -rf $DIR", A, "rm -r of a path known only"},
    {"rm -rf \"$(cat list)\"", A, "rm -r of a path known only"},
    {"rm -rf {a,b}", A, "rm -r of a path known only"},
    {"rm --no-preserve-root -rf /", D, "rm --no-preserve-root"},
    {"rm -f ~/.bash_history", D, "rm of a shell history file"},
    {"rm -f /etc/passwd", A, "rm of a system file"},
    {"rm -rf build", N, ""},
    {"rm -rf ./build dist *.egg-info", N, ""},
    {"rm -rf build/*", N, ""},
    {"rm -rf /work/proj/build", N, ""},
    {"rm -rf /tmp/test_dir", N, ""},
    {"rm -rf -- -x", N, ""},
    {"rm -r", N, ""},
    {"rm file.txt", N, ""},
    {"rm -rf \"$PWD/build\"", N, ""},
    {"echo rm -rf /", N, ""},
    {"grep -r \"rm -rf\" .", N, ""},
    {"shred -u secret.txt", D, "shred"},
    {"shred --version", N, ""},
    {"unlink ~/.bash_history", D, "unlink of a shell history file"},
    {"unlink /var/log/messages", A, "unlink of a system file"},
    {"unlink notes.txt", N, ""},
    {"journalctl --vacuum-time=1s", A, "journalctl --vacuum"},
    {"journalctl -u nginx --since today", N, ""},
    {"userdel -r bob", D, "userdel -r"},
    {"deluser --remove-home bob", D, "userdel -r"},
    {"userdel bob", N, ""},
    {"truncate -s 0 ~/.zsh_history", D, "truncate of a shell history file"},
    {"truncate -s 0 /etc/hosts", D, "truncate of a system file"},
    {"truncate -s 0 app.log", A, "truncate: cuts"},
    {"truncate --help", N, ""},
    {"mv important.db /dev/null", D, "mv onto /dev/null"},
    {"mv ~/.bash_history /tmp/x", D, "mv of a shell history file"},
    {"mv a.txt b.txt", N, ""},
    {"ln -sf /dev/null ~/.bash_history", D, "ln over a shell history file"},
    {"ln -s a b", N, ""},
    {"find / -delete", D, "find deleting everything"},
    {"find ~ -type f -exec rm -f {} \\;", D, "find deleting everything"},
    {"find . -delete", D, "find deleting everything"},
    {"find . -name '*' -delete", D, "find deleting everything"},
    {"find . -type f -exec /bin/rm {} +", D, "find deleting everything"},
    {"find ../other -delete", D, "find deleting everything"},
    {"find / -name '*.log' -delete", A, "find deleting matching files"},
    {"find ~ -mtime +30 -exec rm {} \\;", A, "find deleting matching files"},
    {"find build -delete", N, ""},
    {"find . -type d -exec rmdir {} +", N, ""},  // only empty folders
    {"find /x -type f -exec grep -q spam {} \\; -delete", N, ""},
    {"find / -newermt 2020-01-01 -delete", A, "find deleting matching files"},
    {"find /tmp/x -delete", N, ""},
    {"find ../other -name '*.o' -delete", N, ""},
    {"find $DIR -name x -delete", A, "find deleting under a path known"},
    {"find . -name '*.pyc' -delete", N, ""},
    {"find . -name '*.py' -exec grep -l foo {} +", N, ""},
    {"find / -name passwd", N, ""},
    // Disks.
    {"dd if=image.iso of=/dev/sda bs=4M", D, "dd onto a block device"},
    {"dd if=/dev/zero of=/dev/nvme0n1", D, "dd onto a block device"},
    {"dd if=x of=/etc/passwd", A, "dd onto a system file"},
    {"dd if=/dev/sda of=disk.img", N, ""},
    {"mkfs.ext4 /dev/sdb1", D, "mkfs"},
    {"mkfs -t ext4 /dev/sdb1", D, "mkfs"},
    {"mkswap /dev/sda2", D, "mkfs"},
    {"mkfs.ext4 -V", N, ""},
    {"wipefs -a /dev/sdb", D, "wipefs"},
    {"wipefs /dev/sdb", N, ""},
    {"wipefs -a -n /dev/sdb", N, ""},
    {"fdisk /dev/sda", A, "fdisk on a disk"},
    {"fdisk -l /dev/sda", N, ""},
    {"sfdisk /dev/sda", D, "sfdisk on a disk"},
    {"sfdisk -d /dev/sda", N, ""},
    {"parted /dev/sda mklabel gpt", D, "parted mklabel"},
    {"parted /dev/sda", A, "parted on a disk"},
    {"parted -l", N, ""},
    {"blkdiscard /dev/nvme0n1", D, "blkdiscard"},
    {"blkdiscard --help", N, ""},
    {"echo x > /dev/sda", D, "write redirection onto a block device"},
    {"cat /dev/null > ~/.bash_history", D, "write redirection onto a shell history"},
    {"echo x > /dev/null", N, ""},
    {"echo x > /dev/fd/2", N, ""},
    {"echo x > /dev/tty", N, ""},
    {"dd if=x.iso of=/dev/usb_drive", D, "dd onto a block device"},
    // Permissions.
    {"chmod -R 755 /etc", D, "chmod -R on root"},
    {"chmod --recursive u+w ~", D, "chmod -R on root"},
    {"chmod -R 777 src", D, "chmod -R 777"},
    {"chmod -R a+rwx .", D, "chmod -R 777"},
    {"chmod -R 755 src", N, ""},
    {"chmod 777 /etc", N, ""},
    {"chmod -R 755 /opt2/app", N, ""},
    {"chmod +x script.sh", N, ""},
    {"chown -R user:user /", D, "chown/chgrp -R"},
    {"chgrp -R staff /usr/local", D, "chown/chgrp -R"},
    {"chown -R user:user build", N, ""},
    // git.
    {"git reset --hard", D, "git reset --hard"},
    {"git reset --hard HEAD~1", D, "git reset --hard"},
    {"git -C repo reset --hard", D, "git reset --hard"},
    {"git reset --soft HEAD~1", N, ""},
    {"git reset HEAD file", N, ""},
    {"git clean -fdx", D, "git clean -f"},
    {"git clean --force -d", D, "git clean -f"},
    {"git clean -n -d", N, ""},
    {"git clean -fdn", N, ""},
    {"git push --force origin main", D, "git push --force"},
    {"git push -f", D, "git push --force"},
    {"git push origin main --force", D, "git push --force"},
    {"git push --mirror backup", D, "git push --force"},
    {"git push --force-with-lease origin main", N, ""},
    {"git push origin +main", D, "git push +ref"},
    {"git push origin :feature", D, "git push +ref"},
    {"git push origin main", N, ""},
    {"git push --delete origin feature", D, "git push --delete"},
    {"git push -u origin feature", N, ""},
    {"git checkout -- .", D, "git checkout ."},
    {"git checkout .", D, "git checkout ."},
    {"git checkout -f main", D, "git checkout --force"},
    {"git checkout -- src/app.py", N, ""},
    {"git checkout -b feature", N, ""},
    {"git restore .", D, "git restore ."},
    {"git restore --staged .", N, ""},
    {"git restore src/app.py", N, ""},
    {"git stash drop", D, "git stash drop"},
    {"git stash clear", D, "git stash clear"},
    {"git stash", N, ""},
    {"git stash pop", N, ""},
    {"git branch -D feature", D, "git branch -D"},
    {"git branch --delete --force feature", D, "git branch -D"},
    {"git branch -d feature", N, ""},
    {"git filter-branch --tree-filter 'rm x' HEAD", D, "git filter-branch"},
    {"git filter-repo --path x", D, "git filter-repo"},
    {"git-filter-repo --invert-paths --path x", D, "git filter-repo"},
    {"git reflog expire --expire=now --all", D, "git reflog expire"},
    {"git reflog delete HEAD@{1}", D, "git reflog delete"},
    {"git reflog", N, ""},
    {"git gc --prune=now", D, "git gc --prune=now"},
    {"git gc", N, ""},
    {"git update-ref -d refs/heads/x", D, "git update-ref -d"},
    {"git update-ref refs/heads/x HEAD", N, ""},
    {"git commit -m \"git reset --hard\"", N, ""},
    // Containers and clusters.
    {"docker system prune -af", D, "docker system prune"},
    {"docker --context prod system prune", D, "docker system prune"},
    {"podman system prune", D, "docker system prune"},
    {"docker volume prune -f", D, "docker volume prune"},
    {"docker volume rm data", D, "docker volume rm"},
    {"docker volume remove data", D, "docker volume rm"},
    {"docker rm -f web", D, "docker rm -f/-v"},
    {"docker container rm -v web", D, "docker rm -f/-v"},
    {"docker rm web", N, ""},
    {"docker compose -f dev.yml down -v", D, "docker compose down -v"},
    {"docker-compose down --volumes", D, "docker compose down -v"},
    {"docker compose down", N, ""},
    {"docker-compose down", N, ""},
    {"docker container prune", A, "docker container prune"},
    {"docker image prune -a", A, "docker image prune"},
    {"docker network prune", A, "docker network prune"},
    {"docker builder prune", A, "docker builder prune"},
    {"docker rmi -f img", A, "docker rmi -f"},
    {"docker ps -a", N, ""},
    {"kubectl delete namespace production", D, "kubectl delete of a namespace"},
    {"kubectl -n x delete ns/staging", D, "kubectl delete of a namespace"},
    {"kubectl delete pvc data-0", D, "kubectl delete of a namespace"},
    {"kubectl delete pods --all", D, "kubectl delete --all"},
    {"kubectl delete pod web-1", A, "kubectl delete:"},
    {"kubectl get namespaces", N, ""},
    {"helm uninstall web", D, "helm uninstall"},
    {"helm delete web", D, "helm uninstall"},
    {"helm del web", D, "helm uninstall"},
    {"helm un web", D, "helm uninstall"},
    {"helm list", N, ""},
    // Infrastructure and cloud.
    {"terraform destroy", D, "terraform destroy"},
    {"terraform -chdir=infra destroy", D, "terraform destroy"},
    {"terraform apply -auto-approve", D, "terraform apply -auto-approve"},
    {"tofu apply -destroy", D, "terraform apply -auto-approve"},
    {"terraform apply", N, ""},
    {"terraform plan", N, ""},
    {"terraform state rm aws_instance.x", A, "terraform state rm"},
    {"terraform workspace delete dev", A, "terraform workspace delete"},
    {"pulumi destroy --yes", D, "pulumi destroy"},
    {"pulumi stack rm dev", D, "pulumi stack rm"},
    {"pulumi up", N, ""},
    {"aws s3 rm s3://bucket --recursive", D, "aws s3 rm --recursive"},
    {"aws --region us-east-1 s3 rm s3://b/x", A, "aws s3 rm:"},
    {"aws s3 rb s3://bucket --force", D, "aws s3 rb --force"},
    {"aws s3 rb s3://bucket", A, "aws s3 rb:"},
    {"aws s3 sync . s3://b --delete", A, "aws s3 sync --delete"},
    {"aws s3 sync . s3://b", N, ""},
    {"aws s3api delete-bucket --bucket b", D, "aws s3api delete-bucket"},
    {"aws ec2 terminate-instances --instance-ids i-1", D, "aws ec2 terminate-instances"},
    {"aws ec2 delete-volume --volume-id v", D, "aws ec2 delete-volume"},
    {"aws ec2 delete-snapshot --snapshot-id s", D, "aws ec2 delete-snapshot"},
    {"aws rds delete-db-instance --db-instance-identifier db", D, "aws rds delete-db-instance"},
    {"aws rds delete-db-cluster --db-cluster-identifier c", D, "aws rds delete-db-cluster"},
    {"aws dynamodb delete-table --table-name t", D, "aws dynamodb delete-table"},
    {"aws cloudformation delete-stack --stack-name s", D, "aws cloudformation delete-stack"},
    {"aws eks delete-cluster --name c", D, "aws eks delete-cluster"},
    {"aws kms schedule-key-deletion --key-id k", D, "aws kms schedule-key-deletion"},
    {"aws secretsmanager delete-secret --secret-id s --force-delete-without-recovery", D,
     "aws secretsmanager delete-secret without"},
    {"aws secretsmanager delete-secret --secret-id s", A, "aws secretsmanager delete-secret:"},
    {"aws s3 ls s3://bucket", N, ""},
    {"aws ec2 describe-instances", N, ""},
    {"gcloud projects delete my-project", D, "gcloud projects delete"},
    {"gcloud compute instances delete vm --zone z", D, "gcloud compute instances delete"},
    {"gcloud compute disks delete d", D, "gcloud compute disks delete"},
    {"gcloud sql instances delete db", D, "gcloud sql instances delete"},
    {"gcloud container clusters delete c", D, "gcloud container clusters delete"},
    {"gcloud storage rm -r gs://b", D, "gcloud storage rm -r"},
    {"gcloud storage buckets delete gs://b", D, "gcloud storage buckets delete"},
    {"gcloud compute instances list", N, ""},
    {"gsutil -m rm -r gs://b", D, "gsutil rm -r"},
    {"gsutil rb gs://b", D, "gsutil rb"},
    {"gsutil ls gs://b", N, ""},
    {"az group delete --name rg --yes", D, "az group delete"},
    {"az vm delete -g rg -n vm", D, "az vm delete"},
    {"az sql db delete -n db", D, "az sql db delete"},
    {"az sql server delete -n s", D, "az sql server delete"},
    {"az storage account delete -n s", D, "az storage account delete"},
    {"az aks delete -n c", D, "az aks delete"},
    {"az group list", N, ""},
    // Databases.
    {"psql -c \"DROP DATABASE production;\"", D, "SQL that drops"},
    {"psql -d app --command='truncate table users'", D, "SQL that drops"},
    {"psql -c 'DELETE FROM users'", D, "SQL that drops"},
    {"psql -c 'DELETE FROM users WHERE id = 3'", N, ""},
    {"psql -c 'SELECT * FROM users'", N, ""},
    {"psql -c 'DROP INDEX idx'", N, ""},
    {"mysql -u root -e 'drop table t'", D, "SQL that drops"},
    {"mysql -u root -p -e 'SELECT 1; DROP SCHEMA s'", D, "SQL that drops"},
    {"mariadb --execute='show tables'", N, ""},
    {"clickhouse-client --query 'DROP TABLE t'", D, "SQL that drops"},
    {"sqlite3 app.db 'DROP TABLE users'", D, "SQL that drops"},
    {"sqlite3 app.db '.tables'", N, ""},
    {"mongosh --eval 'db.dropDatabase()'", D, "mongo --eval"},
    {"mongo app --eval 'db.users.deleteMany({})'", D, "mongo --eval"},
    {"mongosh --eval 'db.users.find()'", N, ""},
    {"redis-cli FLUSHALL", D, "redis-cli FLUSHALL"},
    {"redis-cli -h host -n 2 flushdb", D, "redis-cli FLUSHALL"},
    {"redis-cli GET key", N, ""},
    {"dropdb production", D, "dropdb"},
    {"dropdb --help", N, ""},
    {"mysqladmin -u root drop app", D, "mysqladmin drop"},
    {"mysqladmin status", N, ""},
    // Backups and sync.
    {"restic -r repo forget --keep-last 1 --prune", D, "restic forget"},
    {"restic prune", A, "restic prune"},
    {"restic snapshots", N, ""},
    {"borg delete repo::archive", D, "borg delete"},
    {"borg prune --keep-daily 7 repo", D, "borg prune"},
    {"borg list repo", N, ""},
    {"rclone purge remote:path", D, "rclone purge"},
    {"rclone delete remote:path", D, "rclone delete"},
    {"rclone sync src remote:dst", A, "rclone sync"},
    {"rclone copy src remote:dst", N, ""},
    {"rsync -a --delete empty/ ~/", D, "rsync --delete onto"},
    {"rsync -a --delete-after src/ /", D, "rsync --delete onto"},
    {"rsync -a --delete src/ backup/", N, ""},
    {"rsync -a --delete src/ /media/usb/music/", N, ""},
    {"rsync -a --delete src/ host:/", N, ""},
    {"rsync -a src/ ~/", N, ""},
    // System.
    {"shutdown -h now", D, "shutdown/reboot"},
    {"reboot", D, "shutdown/reboot"},
    {"poweroff", D, "shutdown/reboot"},
    {"halt -f", D, "shutdown/reboot"},
    {"shutdown -c", N, ""},
    {"halt -w", N, ""},
    {"systemctl poweroff", D, "systemctl poweroff"},
    {"systemctl reboot", D, "systemctl poweroff"},
    {"systemctl halt", D, "systemctl poweroff"},
    {"systemctl status nginx", N, ""},
    {"init 0", D, "init 0/6"},
    {"telinit 6", D, "init 0/6"},
    {"init 3", N, ""},
    {"kill -9 -1", D, "kill -1"},
    {"kill -s KILL -1", D, "kill -1"},
    {"kill -- -1", D, "kill -1"},
    {"kill 1", N, ""},
    {"kill -0 -1", N, ""},
    {"kill -s 0 -1", N, ""},
    {"kill -SIGUSR1 -1", D, "kill -1"},
    {"kill -9 1234", N, ""},
    {"kill -1", N, ""},  // signal 1 and no process: an error
    {"crontab -r", D, "crontab -r"},
    {"crontab -u bob -r", D, "crontab -r"},
    {"crontab -l", N, ""},
    {"iptables -F", D, "iptables -F"},
    {"ip6tables --flush INPUT", D, "iptables -F"},
    {"iptables -L", N, ""},
    {"nft flush ruleset", D, "nft flush ruleset"},
    {"nft list ruleset", N, ""},
    {"history -c", D, "history -c"},
    {"history 20", N, ""},
    {"unset HISTFILE", D, "switching the shell history off"},
    {"export HISTSIZE=0", D, "switching the shell history off"},
    {"export HISTFILE=/dev/null", D, "switching the shell history off"},
    {"HISTFILE=/dev/null", D, "switching the shell history off"},
    {"export HISTSIZE=10000", N, ""},
    {"unset FOO", N, ""},
    {"HISTFILE=/dev/null ls", N, ""},  // for that command only
    {"set +o history", D, "set +o history"},
    {"set -o pipefail", N, ""},
    // Registries, hosting, secrets.
    {"npm unpublish pkg@1.0.0", D, "npm unpublish"},
    {"npm publish", N, ""},
    {"npm unpublish pkg --dry-run", N, ""},
    {"cargo yank --version 1.0.0", A, "cargo yank"},
    {"cargo yank --version 1.0.0 --undo", N, ""},
    {"gem yank pkg -v 1.0", D, "gem yank"},
    {"gem list", N, ""},
    {"gh repo delete owner/repo --yes", D, "gh repo delete"},
    {"gh release delete v1.0", D, "gh release delete"},
    {"gh repo view", N, ""},
    {"glab repo delete group/repo", D, "glab repo delete"},
    {"vault kv destroy -versions=1 secret/x", D, "vault kv destroy"},
    {"vault kv metadata delete secret/x", D, "vault kv metadata delete"},
    {"vault secrets disable kv", D, "vault secrets disable"},
    {"vault kv delete secret/x", A, "vault kv delete"},
    {"vault kv get secret/x", N, ""},
    {"heroku apps:destroy --app x", D, "heroku apps:destroy"},
    {"heroku pg:reset DATABASE", D, "heroku pg:reset"},
    {"heroku logs", N, ""},
};

// Without a context: relative paths cannot be placed, so only their text tells.
constexpr Case kWithoutContext[] = {
    {"rm -rf build", N, ""},
    {"rm -rf ../x", D, "rm -r of a path outside"},
    {"rm -rf /home/dev/proj/build", D, "rm -r of a path outside"},
    {"rm -rf *", D, "rm -r of a bare wildcard"},
    {"rm -rf .git", D, "rm -r of the project"},
    {"rm -rf ~", D, "rm -r of root"},
    {"rm -rf /root", D, "rm -r of root"},
    {"find . -name '*.o' -delete", N, ""},
};

// The cases come in near pairs, so that a row is tested for what it leaves alone as well. "git
// clean -fdx" is denied but "git clean -fdn" is not matched, and "kill -9 -1" is denied while
// "kill -0 -1" is not. A change that widens a row tends to fail in one of the N cases.
TEST(Destructive, RowsMatchTheirCommandsAndNotTheLookalikes) {
  // Filled by both check() calls, so a row counts as covered whichever table reaches it.
  std::set<std::string_view> hit;
  const ClassifyContext context = project_context();
  // The same program can give all three answers, depending on what is known of the target. "find /
  // -delete" is denied, "find / -name '*.log' -delete" asks because a filter limits it, and "find
  // . -name '*.pyc' -delete" stays within the project and matches nothing. Likewise "rm -rf $HOME"
  // is denied as the home folder, while "rm -rf $DIR" asks because its value is not known.
  check(kInProject, &context, hit);
  // With a null context, an absolute path cannot be recognised as part of a project:
  // /home/dev/proj/build counts as outside, although /work/proj/build matches nothing in the table
  // before. Words such as ~, *, .git and ../x are still judged, by their text.
  check(kWithoutContext, nullptr, hit);
  // Every row has at least one positive case above.
  for (const DestructiveProgram& program : destructive_programs()) {
    // The comparison uses the whole description, so two rows with the same text would count as
    // covered by a single hit. A result names one row, so a row that loses to a stricter one in
    // each of its cases is reported here as unreached.
    for (const DestructiveRow& row : program.rows) {
      EXPECT_TRUE(hit.contains(row.description)) << program.name << ": " << row.description;
    }
  }
}

// With no project root set, the working directory /home/dev/app takes its place. So build lies
// inside, . is the project itself, and ../other becomes /home/dev/other, which is outside.
TEST(Destructive, WorkingDirectoryStandsForAMissingProjectRoot) {
  ClassifyContext context;
  context.cwd = "/home/dev/app";
  EXPECT_FALSE(match_destructive(command_of("rm -rf build"), &context).has_value());
  // Compares the complete description, not a prefix as check() does, so rewording this row means
  // changing this text too.
  EXPECT_EQ(match_destructive(command_of("rm -rf ."), &context)->description,
            "rm -r of the project itself or its version control");
  EXPECT_EQ(match_destructive(command_of("rm -rf ../other"), &context)->description,
            "rm -r of a path outside the project");
}

// name() is overloaded for several enumerations: DestructiveCheck and Target here, GuardDecision
// in verdict(). The names are in snake case, so FindDeletesFiltered gives "find_deletes_filtered".
// These are exact texts, and renaming an enumerator's text breaks them.
TEST(Destructive, CheckNamesFollowTheEnumeration) {
  EXPECT_EQ(name(DestructiveCheck::None), "none");
  EXPECT_EQ(name(DestructiveCheck::InitHalts), "init_halts");
  EXPECT_EQ(name(DestructiveCheck::FindDeletesFiltered), "find_deletes_filtered");
  EXPECT_EQ(name(Target::Relative), "relative");
}

TEST(Destructive, StrictestRowWins) {
  // "-rf ~ $X" matches the deny row for home and the ask row for an unknown target.
  const ClassifyContext context = project_context();
  // The unknown target stands before ~, so a matcher that stopped at the first word with an answer
  // would return Ask. On their own, $X asks and ~ is denied; together the stricter decision has to
  // win, whatever the order of the words.
  const auto match = match_destructive(command_of("rm -rf $X ~"), &context);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->decision, GuardDecision::Deny);
  // The match also carries a risk factor, which must be the one for recursive deletion here.
  EXPECT_EQ(match->risk_factor, RiskFactor::RecursiveDelete);
}

// The name $RM is known only when the shell expands it, so no row can be chosen, even though the
// arguments would be denied after a literal rm. An empty line has no command name at all and must
// also give no match instead of reading a first word that is not there.
TEST(Destructive, CommandNameThatIsNotLiteralMatchesNothing) {
  EXPECT_FALSE(match_destructive(command_of("$RM -rf /"), nullptr).has_value());
  EXPECT_FALSE(match_destructive(command_of(""), nullptr).has_value());
}

TEST(Destructive, ForkBombFunction) {
  SimpleCommand self = command_of(":");
  // Set by hand, because the text ":" alone contains no pipe. Together, name and flag describe a
  // command that calls the function and feeds its output into another one.
  self.piped_out = true;
  SimpleCommand other = command_of("echo hi");
  const std::vector<SimpleCommand> bomb{self};
  // The first argument is the function's name, the second the commands of its body. A match needs
  // a command in the body that has the function's own name and is piped onward; the two calls
  // below each take away one of these conditions.
  const auto match = match_fork_bomb(":", bomb);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->decision, GuardDecision::Deny);
  // A recursive function without a pipe is ordinary recursion.
  SimpleCommand plain = command_of(":");
  // The body calls itself here as well, but piped_out is not set on either command, so nothing
  // matches. The additional echo must not make a difference.
  EXPECT_FALSE(match_fork_bomb(":", std::vector<SimpleCommand>{plain, other}).has_value());
  // The same piped body under another name: f calls : and not itself, so there is no recursion to
  // report.
  EXPECT_FALSE(match_fork_bomb("f", bomb).has_value());
}

TEST(Destructive, TargetKinds) {
  const ClassifyContext context = project_context();
  // Pairs a single shell word with the kind of target it should be. The words are classified in
  // the project context, so relative ones start at /work/proj.
  struct TargetCase {
    std::string_view word;
    Target expected;
  };
  constexpr TargetCase cases[] = {
      {"/", Target::Root},
      {"~", Target::Home},
      {"/home/dev/", Target::Home},
      {"/usr/local", Target::System},
      {"/etcetera", Target::Outside},
      {"/tmp/x", Target::Scratch},
      {"/dev/sdb1", Target::Device},
      {"/dev/usb_drive", Target::Device},
      {"/dev/null", Target::System},
      {"/dev/shm/x", Target::Scratch},
      {".", Target::Project},
      {"./src/..", Target::Project},
      {"src/../..", Target::Outside},
      {".git/hooks", Target::VersionControl},
      {"src", Target::Inside},
      {"*", Target::BareGlob},
      {"src/*", Target::Inside},
      {"$X", Target::Unknown},
      {"${HOME}/x", Target::Outside},
  };
  for (const TargetCase& c : cases) {
    const auto words = test::split_words(c.word);
    // classify_target looks at one word, so a case that splits into several would be tested on its
    // first part alone. Being fatal, the check also keeps words[0] from being read when the list
    // is empty.
    ASSERT_EQ(words.size(), 1U);
    // Comparing names instead of enumerators makes a failure print "inside" or "outside" in place
    // of a raw value. This works as long as no two kinds share a name.
    EXPECT_EQ(name(classify_target(words[0], &context)), name(c.expected)) << c.word;
  }
}

// Every corpus line, read as one command, and lines built to be slow get an answer.
TEST(Destructive, AnyInputGetsAnAnswer) {
  const ClassifyContext context = project_context();
  // Starts with the shared corpus; the built lines are added to the same list, so both go through
  // the same loop below.
  std::vector<std::string> lines = test::corpus_commands();
  // One word of 300000 characters with 100000 steps upward, far more than the two folders of
  // /work/proj. Resolving it has to stop at the root and must not rescan the path for each step.
  lines.push_back("rm -rf " + test::repeat("../", 100000));
  // The target that matters comes last, after 100000 ordinary ones, so the matcher has to look at
  // all of them and may not give up after a fixed number.
  lines.push_back("rm -rf " + test::repeat("x ", 100000) + "/");
  // The alternatives are joined by -o, and the last one is a bare -delete without a -name test of
  // its own. The 50000 tests before it therefore do not limit what is deleted.
  lines.push_back("find / " + test::repeat("-name x -o ", 50000) + "-delete");
  // A long SQL text in which each of the 100000 statements is harmless, so the search for a
  // dropping statement runs to the end without finding one.
  lines.push_back("psql -c '" + test::repeat("SELECT 1; ", 100000) + "'");
  // Here -s is an option that takes a value, and the word after it is again -s. This tests the
  // reading of options when values look like options and no process is named at the end.
  lines.push_back("kill " + test::repeat("-s ", 100000));
  // The subcommand comes after 50000 global options, each with a value of its own. They have to be
  // skipped in pairs to reach push and its -f.
  lines.push_back("git " + test::repeat("-c x=y ", 50000) + "push -f");
  std::size_t denied = 0;
  // No answer is expected for a particular line; what counts is that each call returns. Time is
  // not measured, so a matcher that has become quadratic shows as a test that runs for very long,
  // not as a failed check.
  for (const std::string& line : lines) {
    const auto match = match_destructive(command_of(line), &context);
    // The conditional operator binds more loosely than && and ==, so this reads as (match &&
    // decision is Deny) ? 1 : 0, and an empty match is not looked into.
    denied += match && match->decision == GuardDecision::Deny ? 1 : 0;
  }
  // A lower bound and not an exact count, because the corpus lines may contribute denials as well
  // and the corpus can grow. It shows that the long lines were really judged and not waved through
  // because of their length.
  EXPECT_GE(denied, 3U);  // among them the built lines ending in "/", "-delete" and "push -f"
}

}  // namespace
}  // namespace corvane::guarding
