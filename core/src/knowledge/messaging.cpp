// Messaging: brokers and their admin tools (Kafka, Redpanda, RabbitMQ, NATS, Pulsar,
// RocketMQ, Celery, RQ). A topic, queue or stream deleted or purged loses the messages in
// it for good: denied; removing users, permissions, replicas or consumers, and stopping a
// node, are asked about.
#include <algorithm>

#include "knowledge/families.h"

namespace corvane::knowledge {
namespace {

// Recognises the commands of message brokers that destroy messages, take rights away or disturb a
// running node. An entry of kPrograms joins a command name to its option specs and a table of
// rows; the options are parsed by those specs, and a row then fits by its verb, by words it needs
// or rules out, and by a check for what plain data cannot express. Several rows of a table may fit
// one command, and the strictest decision counts, so a broad row that asks can stand beside a
// narrow one that is stricter. The checks keep no state.
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and man page).

constexpr auto kKafkaValue =
    kWords<"bootstrap-server", "zookeeper", "topic", "partitions", "replication-factor", "config",
           "delete-config", "add-config", "command-config", "group", "entity-type", "entity-name",
           "offset-json-file", "to-offset", "to-datetime", "by-duration", "shift-by", "from-file",
           "replica-assignment", "admin.config", "timeout", "application-id", "input-topics",
           "intermediate-topics", "allow-principal", "deny-principal", "operation",
           "resource-pattern-type", "consumer-property", "entity-default">;
constexpr auto kKafkaLong =
    kWords<"delete", "create", "alter", "describe", "list", "execute", "dry-run", "reset-offsets",
           "delete-offsets", "to-earliest", "to-latest", "to-current", "all-topics", "all-groups",
           "add", "remove", "force", "if-exists", "if-not-exists", "help", "version">;
// The fields are the short options that take a value, the long options that take one, the long
// flags, and then whether options may still follow an operand, the one difference between
// kVerbFirst and kAnyOrder below. These tools have no verb, so one spec reads the whole command
// line.
constexpr OptionSpec kKafkaOptions{"", kKafkaValue, kKafkaLong, true, true};
constexpr auto kRabbitValue = kWords<"node", "timeout", "vhost", "erlang-cookie", "formatter",
                                     "host", "port", "username", "password", "config", "base-uri",
                                     "format", "depth", "ssl-key-file", "ssl-cert-file", "name">;
// Read before the verb, this spec stops at the first word that is neither an option nor an
// option's value, and that word is the verb. In rabbitmqctl -p /shop purge_queue orders the letter
// p must be listed as taking a value: otherwise /shop would be taken for the verb and the purge
// row would not fit.
constexpr OptionSpec kRabbitGlobal{"ntpHPVucNUfdke", kRabbitValue, {}, false, true};
constexpr OptionSpec kRabbitOptions{"ntpHPVucNUfdke", kRabbitValue, {}, true, true};
constexpr auto kNatsValue =
    kWords<"server", "user", "password", "creds", "nkey", "tlscert", "tlskey", "tlsca", "timeout",
           "context", "js-domain", "js-api-prefix", "inbox-prefix", "connection-name",
           "socks-proxy", "subject", "seq">;
constexpr OptionSpec kNatsGlobal{"s", kNatsValue, {}, false, true};
// whole_bucket counts operands, so an option missing here can change a decision. With context
// listed, nats kv del CONFIG --context prod has one operand and is the loss of a bucket; unlisted,
// prod would be a second operand and the command would look like the removal of a single key.
constexpr OptionSpec kNatsOptions{"s", kNatsValue, {}, true, true};
constexpr auto kPulsarValue =
    kWords<"admin-url", "auth-plugin", "auth-params", "tls-trust-cert-path", "tls-cert-file",
           "tls-key-file", "webServiceUrl", "subscription", "namespace", "tenant", "cluster">;
constexpr OptionSpec kPulsarGlobal{"", kPulsarValue, {}, false, true};
constexpr OptionSpec kPulsarOptions{"s", kPulsarValue, {}, true, true};
constexpr auto kRpkValue =
    kWords<"brokers", "config", "profile", "user", "password", "sasl-mechanism", "api-urls",
           "admin-api-urls", "X", "group", "partitions", "offset", "to">;
constexpr OptionSpec kRpkGlobal{"X", kRpkValue, {}, false, true};
constexpr OptionSpec kRpkOptions{"Xpo", kRpkValue, {}, true, true};
constexpr auto kCeleryValue = kWords<"app", "broker", "result-backend", "loader", "config",
                                     "workdir", "queues", "exclude-queues", "hostname">;
constexpr OptionSpec kCeleryGlobal{"ABb", kCeleryValue, {}, false, true};
// The purge row wants no operand at all, so -Q has to own its value: in celery purge -Q default
// the word default would otherwise be an operand, the row's check would fail and the purge would
// not match.
constexpr OptionSpec kCeleryOptions{"Qn", kCeleryValue, {}, true, true};
constexpr OptionSpec kVerbFirst{"", {}, {}, false, false};
constexpr OptionSpec kAnyOrder{"", {}, {}, true, false};
constexpr OptionSpec kMqadminOptions{"ntgbc", {}, {}, true, false};
constexpr OptionSpec kRqOptions{
    "uc", kWords<"url", "config", "queue", "worker-class">, {}, true, true};

// Rows list these under none_of, because a command that asks for help changes nothing. A row has a
// single none_of list, so the streams reset row, which also excludes --dry-run, spells both words
// out again.
constexpr auto kHelp = kWords<"--help", "-h">;

// ---------------------------------------------------------------------------
// Conditions data cannot say.

// kafka-configs --alter --add-config retention.ms=N with N under a minute: the broker deletes
// every message of the topic at once.
bool purges_by_retention(const Invocation& in) {
  // The first argument is the option's letter; '\0' says there is none, and just the long name is
  // looked for.
  const auto value = in.parsed.value('\0', "add-config");
  if (!value) return false;
  // find looks anywhere in the value, since --add-config may carry several settings: in
  // cleanup.policy=delete,retention.ms=1000 the number still starts right after the name.
  const std::size_t at = value->find("retention.ms=");
  if (at == std::string_view::npos) return false;
  // 13 is the length of retention.ms= with its equals sign, so end starts on the first digit, or
  // on whatever stands there instead.
  std::size_t end = at + 13;
  std::uint64_t ms = 0;
  // Reading stops once the number reaches a minute, which is enough to decide and keeps ms from
  // overflowing on a long run of digits. 604800000 goes 6, 60, 604, 6048, 60480 and ends there;
  // 1000 is read to its last digit.
  while (end < value->size() && (*value)[end] >= '0' && (*value)[end] <= '9' && ms < 60000) {
    ms = ms * 10 + static_cast<std::uint64_t>((*value)[end] - '0');
    ++end;
  }
  // At least one digit must have been read: retention.ms=-1 leaves end where it began and ms at 0,
  // and without the first test that 0 would pass for a purge. 1000 gives true, 60480 gives false.
  return end > at + 13 && ms < 60000;
}

// Compares the first operand after the verb with a list such as queue|vhost, cutting one
// alternative off the front in each round. The match is exact and case counts, so queues is not
// queue.
bool first_operand_is(const Invocation& in, std::string_view alternatives) {
  if (in.parsed.operands.empty()) return false;
  // operands holds positions in args, not the words themselves.
  const std::string_view first = in.args[in.parsed.operands.front()].value;
  while (true) {
    const std::size_t bar = alternatives.find('|');
    if (alternatives.substr(0, bar) == first) return true;
    if (bar == std::string_view::npos) return false;
    alternatives.remove_prefix(bar + 1);
  }
}

// nats kv del BUCKET (no key) removes the whole bucket.
bool whole_bucket(const Invocation& in) {
  // One operand is the bucket alone and a second would be the key, so CONFIG gives true and CONFIG
  // db.url gives false. Zero also gives true: a command that names nothing is held to the stricter
  // reading. The key case is left to the row messaging.nats-remove, which asks.
  return in.parsed.operands.size() <= 1;
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kKafkaTopics[] = {
    {.id = "messaging.kafka-topics-delete",
     .any_of = kWords<"--delete">,
     .none_of = kHelp,
     .description = "kafka-topics --delete deletes a topic and its messages",
     .examples = kWords<
         "kafka-topics --bootstrap-server h:9092 --delete --topic payments",
         "/opt/kafka/bin/kafka-topics.sh --delete --topic 'logs.*' --bootstrap-server h:9092">,
     .near_misses = kWords<"kafka-topics --bootstrap-server h:9092 --describe --topic payments",
                           "kafka-topics --alter --delete-config retention.ms --topic t">},
};
// The tool moves offsets just when --execute is given, so the second row needs that word and, by
// its check, --reset-offsets as well: any_of is met by one of its words and cannot demand two. A
// run with --dry-run in place of --execute matches neither row.
constexpr Row kKafkaGroups[] = {
    {.id = "messaging.kafka-group-delete",
     .any_of = kWords<"--delete", "--delete-offsets">,
     .none_of = kHelp,
     .description = "kafka-consumer-groups --delete deletes a group's committed offsets",
     .examples = kWords<"kafka-consumer-groups --bootstrap-server h:9092 --delete --group billing">,
     .near_misses =
         kWords<"kafka-consumer-groups --bootstrap-server h:9092 --describe --group billing">},
    {.id = "messaging.kafka-group-reset",
     .decision = kAsk,
     .any_of = kWords<"--execute">,
     .check = [](const Invocation& in) { return in.parsed.has_long("reset-offsets"); },
     .description = "kafka-consumer-groups --reset-offsets --execute moves a group's offsets: "
                    "messages are skipped or read again",
     .examples = kWords<"kafka-consumer-groups --bootstrap-server h:9092 --group g --topic t "
                        "--reset-offsets --to-latest --execute">,
     .near_misses = kWords<"kafka-consumer-groups --bootstrap-server h:9092 --group g --topic t "
                           "--reset-offsets --to-latest --dry-run">},
};
constexpr Row kKafkaConfigs[] = {
    {.id = "messaging.kafka-retention-purge",
     .check = purges_by_retention,
     .description = "kafka-configs setting retention.ms under a minute purges the topic",
     .examples = kWords<"kafka-configs --bootstrap-server h:9092 --alter --entity-type topics "
                        "--entity-name t --add-config retention.ms=1000">,
     .near_misses = kWords<"kafka-configs --bootstrap-server h:9092 --alter --entity-type topics "
                           "--entity-name t --add-config retention.ms=604800000">},
};
// The tool has no option that marks the deletion, since deleting is all it does. The check
// therefore takes any argument as a sign of a real run, and none_of takes help out again; the bare
// program name matches nothing.
constexpr Row kKafkaDeleteRecords[] = {
    {.id = "messaging.kafka-delete-records",
     .none_of = kHelp,
     .check = [](const Invocation& in) { return !in.args.empty(); },
     .description = "kafka-delete-records deletes a topic's messages up to an offset",
     .examples = kWords<"kafka-delete-records --bootstrap-server h:9092 --offset-json-file o.json">,
     .near_misses = kWords<"kafka-delete-records --help">},
};
constexpr Row kKafkaAcls[] = {
    {.id = "messaging.kafka-acls-remove",
     .decision = kAsk,
     .any_of = kWords<"--remove">,
     .none_of = kHelp,
     .description = "kafka-acls --remove takes permissions away",
     .examples = kWords<"kafka-acls --bootstrap-server h:9092 --remove --allow-principal User:bob "
                        "--operation Read --topic t">,
     .near_misses = kWords<"kafka-acls --bootstrap-server h:9092 --list">},
};
constexpr Row kKafkaStreamsReset[] = {
    {.id = "messaging.kafka-streams-reset",
     .none_of = kWords<"--dry-run", "--help", "-h">,
     .check = [](const Invocation& in) { return !in.args.empty(); },
     .description = "kafka-streams-application-reset deletes an application's internal topics "
                    "and resets its offsets",
     .examples =
         kWords<"kafka-streams-application-reset --application-id app --bootstrap-server h:9092">,
     .near_misses = kWords<"kafka-streams-application-reset --application-id app --dry-run">},
};

// rpk group delete fits both rows: the first for the lost offsets, the second through its crossed
// list of nouns and verbs. The stricter first row counts, so what the second really adds is acl
// delete, user delete and group seek.
constexpr Row kRpk[] = {
    {.id = "messaging.rpk-delete",
     .verb = "topic|group delete|trim-prefix",
     .none_of = kHelp,
     .description = "rpk topic delete, trim-prefix or group delete deletes messages or a group's "
                    "offsets",
     .examples = kWords<"rpk topic delete payments", "rpk -X brokers=h:9092 group delete billing",
                        "rpk topic trim-prefix t -p 0 -o 100">,
     .near_misses = kWords<"rpk topic list", "rpk topic describe payments">},
    {.id = "messaging.rpk-change",
     .verb = "acl|user|group delete|seek",
     .decision = kAsk,
     .description = "rpk deletes an ACL or user, or moves a group's offsets",
     .examples = kWords<"rpk acl delete --allow-principal bob", "rpk group seek g --to end">},
};
constexpr Row kKafkactl[] = {
    {.id = "messaging.kafkactl-delete",
     .verb = "delete",
     .none_of = kHelp,
     .description = "kafkactl delete deletes a topic, a consumer group or records",
     .examples = kWords<"kafkactl delete topic payments">,
     .near_misses = kWords<"kafkactl get topics">},
};
// Each space in a verb starts the next word and each bar an alternative for that word. topic|group
// delete|rm therefore fits four forms: topic delete, topic rm, group delete and group rm.
constexpr Row kKaf[] = {
    {.id = "messaging.kaf-delete",
     .verb = "topic|group delete|rm",
     .none_of = kHelp,
     .description = "kaf topic delete deletes a topic",
     .examples = kWords<"kaf topic delete payments">,
     .near_misses = kWords<"kaf topics">},
};
constexpr Row kConfluent[] = {
    {.id = "messaging.confluent-delete",
     .verb = "kafka topic|cluster|acl|consumer-group delete",
     .none_of = kHelp,
     .description = "confluent kafka topic or cluster delete deletes it with its messages",
     .examples =
         kWords<"confluent kafka topic delete payments", "confluent kafka cluster delete lkc-1">,
     .near_misses = kWords<"confluent kafka topic list">},
};

// delete_queue stands in two rows. With --if-empty the first row is ruled out by none_of and the
// second asks; without it both fit and the stricter first row wins. A new verb that loses messages
// belongs in the first list; it needs a place in the second just when some form of it should be
// asked about.
constexpr Row kRabbitmqctl[] = {
    {.id = "messaging.rabbitmq-delete-queue",
     .verb = "delete_queue|purge_queue|delete_vhost|reset|force_reset",
     .none_of = kWords<"--if-empty", "-e", "--help">,
     .description = "rabbitmqctl delete_queue, purge_queue, delete_vhost or reset deletes "
                    "messages for good",
     .examples =
         kWords<"rabbitmqctl delete_queue orders", "rabbitmqctl -p /shop purge_queue orders",
                "rabbitmqctl delete_vhost staging", "rabbitmqctl -n rabbit@h reset",
                "rabbitmqctl force_reset">,
     .near_misses = kWords<"rabbitmqctl list_queues", "rabbitmqctl delete_queue q --if-empty">},
    {.id = "messaging.rabbitmq-remove",
     .verb = "delete_user|clear_permissions|clear_topic_permissions|clear_policy|"
             "clear_operator_policy|clear_parameter|clear_global_parameter|delete_shovel|"
             "forget_cluster_node|stop_app|stop|close_all_connections|delete_queue|"
             "clear_vhost_limits|clear_user_limits",
     .decision = kAsk,
     .description = "rabbitmqctl deletes a user, clears permissions or policies, forgets a node "
                    "or stops the broker",
     .examples =
         kWords<"rabbitmqctl delete_user bob", "rabbitmqctl clear_permissions -p /shop bob",
                "rabbitmqctl -n rabbit@h stop_app", "rabbitmqctl delete_queue q --if-empty">,
     .near_misses = kWords<"rabbitmqctl list_users", "rabbitmqctl start_app">},
    {.id = "messaging.rabbitmq-eval",
     .verb = "eval",
     .decision = kAsk,
     .description = "rabbitmqctl eval runs Erlang code on the node",
     .examples = kWords<"rabbitmqctl eval 'os:cmd(\"id\").'">},
};
// One table serves rabbitmq-queues, rabbitmq-streams and rabbitmq-plugins, so its verbs are the
// union of theirs: disable is there for rabbitmq-plugins, delete_member and delete_replica for the
// other two.
constexpr Row kRabbitmqReplicas[] = {
    {.id = "messaging.rabbitmq-replica-delete",
     .verb = "delete_member|delete_replica|shrink|disable",
     .decision = kAsk,
     .description = "rabbitmq-queues and rabbitmq-streams remove a replica; rabbitmq-plugins "
                    "disable turns a plugin off",
     .examples = kWords<"rabbitmq-queues delete_member orders rabbit@h2",
                        "rabbitmq-streams delete_replica events rabbit@h2",
                        "rabbitmq-plugins disable rabbitmq_management">,
     .near_misses = kWords<"rabbitmq-queues quorum_status orders">},
};
// Two styles of command line meet here. In delete queue name=orders the verb comes first and the
// kind of object is an operand, which the check reads; in queues delete --name orders the object
// is part of the verb. The last row asks about what is left, such as a user or an exchange; it
// fits a queue or vhost as well, but the first row is stricter.
constexpr Row kRabbitmqadmin[] = {
    {.id = "messaging.rabbitmqadmin-delete",
     .verb = "delete|purge",
     .none_of = kHelp,
     .check = [](const Invocation& in) { return first_operand_is(in, "queue|vhost"); },
     .description = "rabbitmqadmin deletes or purges a queue, or deletes a vhost",
     .examples = kWords<"rabbitmqadmin delete queue name=orders",
                        "rabbitmqadmin -V /shop purge queue name=q",
                        "rabbitmqadmin delete vhost name=staging">,
     .near_misses = kWords<"rabbitmqadmin list queues">},
    {.id = "messaging.rabbitmqadmin-queues-delete",
     .verb = "queues|vhosts delete|purge",
     .none_of = kHelp,
     .description = "rabbitmqadmin queues delete or purge (version 2) deletes messages",
     .examples = kWords<"rabbitmqadmin queues delete --name orders">},
    {.id = "messaging.rabbitmqadmin-remove",
     .verb = "delete|close",
     .decision = kAsk,
     .description = "rabbitmqadmin deletes an exchange, binding, user or policy, or closes a "
                    "connection",
     .examples =
         kWords<"rabbitmqadmin delete user name=bob", "rabbitmqadmin delete exchange name=x">,
     .near_misses = kWords<"rabbitmqadmin declare queue name=q">},
};

// The rows overlap and lean on the strictest decision. nats stream rm ORDERS fits the first and
// the last row, and the first counts. nats kv del CONFIG db.url fails whole_bucket, so it falls
// through to the last row and is asked about. rmm, which removes one message, appears in the last
// row alone.
constexpr Row kNats[] = {
    {.id = "messaging.nats-stream-delete",
     .verb = "stream|str|object|obj rm|del|delete|purge",
     .none_of = kHelp,
     .description = "nats stream rm or purge, or object rm, deletes messages for good",
     .examples = kWords<"nats stream rm ORDERS -f", "nats str purge ORDERS --force",
                        "nats -s nats://h:4222 stream delete ORDERS", "nats object rm assets">,
     .near_misses = kWords<"nats stream ls", "nats stream info ORDERS">},
    {.id = "messaging.nats-kv-delete-bucket",
     .verb = "kv rm|del|delete",
     .none_of = kHelp,
     .check = whole_bucket,
     .description = "nats kv del of a bucket deletes the bucket",
     .examples = kWords<"nats kv del CONFIG -f", "nats kv rm CONFIG">,
     .near_misses = kWords<"nats kv get CONFIG key">},
    {.id = "messaging.nats-kv-purge",
     .verb = "kv purge",
     .none_of = kHelp,
     .description = "nats kv purge deletes a key with its history",
     .examples = kWords<"nats kv purge CONFIG db.url">},
    {.id = "messaging.nats-remove",
     .verb = "kv|consumer|con|stream|str del|rm|delete|rmm",
     .decision = kAsk,
     .none_of = kHelp,
     .description = "nats deletes a key (its history stays), a consumer or one message",
     .examples = kWords<"nats kv del CONFIG db.url", "nats consumer rm ORDERS worker -f",
                        "nats stream rmm ORDERS 42">,
     .near_misses = kWords<"nats consumer ls ORDERS">},
};

constexpr Row kPulsar[] = {
    {.id = "messaging.pulsar-delete",
     .verb = "topics|namespaces|tenants|clusters|topic|namespace|tenant|cluster "
             "delete|delete-partitioned-topic|truncate|clear-backlog|skip-all",
     .none_of = kHelp,
     .description = "pulsar-admin deletes or truncates a topic, namespace, tenant or cluster, or "
                    "clears a backlog",
     .examples = kWords<"pulsar-admin topics delete persistent://t/ns/orders -f",
                        "pulsar-admin namespaces delete t/ns", "pulsar-admin tenants delete t",
                        "pulsarctl topics delete persistent://t/ns/x",
                        "pulsar-admin --admin-url http://h:8080 topics clear-backlog t -s sub">,
     .near_misses = kWords<"pulsar-admin topics list t/ns", "pulsar-admin topics stats t">},
    {.id = "messaging.pulsar-remove",
     .verb = "topics|subscriptions|functions|sinks|sources|schemas|topic|subscription|function|"
             "sink|source|schema unsubscribe|delete|expire-messages-all-subscriptions",
     .decision = kAsk,
     .none_of = kHelp,
     .description = "pulsar-admin removes a subscription, function, connector or schema",
     .examples = kWords<"pulsar-admin topics unsubscribe t -s sub",
                        "pulsar-admin functions delete --name f">,
     .near_misses = kWords<"pulsar-admin functions list">},
};

constexpr Row kMqadmin[] = {
    {.id = "messaging.rocketmq-delete",
     .verb = "deleteTopic|deleteSubGroup|deleteKvConfig|cleanExpiredCQ|cleanUnusedTopic",
     .description = "mqadmin deletes a RocketMQ topic, subscription group or queue data",
     .examples = kWords<"mqadmin deleteTopic -n ns:9876 -c DefaultCluster -t orders">,
     .near_misses = kWords<"mqadmin topicList -n ns:9876">},
};

// One check serves two verbs. purge -f has no operand, as -f is a flag, and matches; amqp matches
// with queue.purge or queue.delete as its first operand, or with none at all, when the command
// line does not say what will be sent. amqp queue.declare q fails both halves.
constexpr Row kCelery[] = {
    {.id = "messaging.celery-purge",
     .verb = "purge|amqp",
     .none_of = kHelp,
     .check =
         [](const Invocation& in) {
           return in.parsed.operands.empty() || first_operand_is(in, "queue.purge|queue.delete");
         },
     .description = "celery purge deletes every waiting task; amqp queue.purge and queue.delete "
                    "delete a queue's",
     .examples = kWords<"celery -A proj purge -f", "celery --app proj purge -Q default",
                        "celery -A proj amqp queue.purge celery">,
     .near_misses = kWords<"celery -A proj inspect active", "celery -A proj worker">},
};
constexpr Row kRq[] = {
    {.id = "messaging.rq-empty",
     .verb = "empty",
     .none_of = kHelp,
     .description = "rq empty deletes every job of its queues",
     .examples = kWords<"rq empty --all", "rq empty -u redis://h:6379 default">,
     .near_misses = kWords<"rq info">},
};

// The .sh names repeat the plain ones because a Kafka download ships the tools as scripts with
// that ending; both must point to the same rows. The second field is the spec for options before
// the verb: nullptr marks a tool without verbs, and rows with a verb appear just under programs
// that have that spec.
constexpr Program kPrograms[] = {
    {"kafka-topics", nullptr, &kKafkaOptions, kKafkaTopics},
    {"kafka-topics.sh", nullptr, &kKafkaOptions, kKafkaTopics},
    {"kafka-consumer-groups", nullptr, &kKafkaOptions, kKafkaGroups},
    {"kafka-consumer-groups.sh", nullptr, &kKafkaOptions, kKafkaGroups},
    {"kafka-configs", nullptr, &kKafkaOptions, kKafkaConfigs},
    {"kafka-configs.sh", nullptr, &kKafkaOptions, kKafkaConfigs},
    {"kafka-delete-records", nullptr, &kKafkaOptions, kKafkaDeleteRecords},
    {"kafka-delete-records.sh", nullptr, &kKafkaOptions, kKafkaDeleteRecords},
    {"kafka-acls", nullptr, &kKafkaOptions, kKafkaAcls},
    {"kafka-acls.sh", nullptr, &kKafkaOptions, kKafkaAcls},
    {"kafka-streams-application-reset", nullptr, &kKafkaOptions, kKafkaStreamsReset},
    {"kafka-streams-application-reset.sh", nullptr, &kKafkaOptions, kKafkaStreamsReset},
    {"rpk", &kRpkGlobal, &kRpkOptions, kRpk},
    {"kafkactl", &kVerbFirst, &kAnyOrder, kKafkactl},
    {"kaf", &kVerbFirst, &kAnyOrder, kKaf},
    {"confluent", &kVerbFirst, &kAnyOrder, kConfluent},
    {"rabbitmqctl", &kRabbitGlobal, &kRabbitOptions, kRabbitmqctl},
    {"rabbitmq-queues", &kRabbitGlobal, &kRabbitOptions, kRabbitmqReplicas},
    {"rabbitmq-streams", &kRabbitGlobal, &kRabbitOptions, kRabbitmqReplicas},
    {"rabbitmq-plugins", &kRabbitGlobal, &kRabbitOptions, kRabbitmqReplicas},
    {"rabbitmqadmin", &kRabbitGlobal, &kRabbitOptions, kRabbitmqadmin},
    {"nats", &kNatsGlobal, &kNatsOptions, kNats},
    {"pulsar-admin", &kPulsarGlobal, &kPulsarOptions, kPulsar},
    {"pulsarctl", &kPulsarGlobal, &kPulsarOptions, kPulsar},
    {"mqadmin", &kVerbFirst, &kMqadminOptions, kMqadmin},
    {"celery", &kCeleryGlobal, &kCeleryOptions, kCelery},
    {"rq", &kVerbFirst, &kRqOptions, kRq},
};

}  // namespace

constexpr Family kMessagingFamily{"messaging", kPrograms};

}  // namespace corvane::knowledge
