// Kubernetes clusters and what runs on them: kubectl and oc, helm and helmfile, GitOps
// controllers (argocd, flux), managed and local clusters' own tools (eksctl, kops, kind,
// minikube, k3d, kubeadm, talosctl), service meshes, and the tools of a dev loop.
#include <algorithm>
#include <cctype>

#include "knowledge/families.h"
#include "text.h"

namespace corvane::knowledge {
namespace {

using shell::Option;
constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its --help and `kubectl options`).

// kubectl's flags may stand before or after the command; those that take a value.
constexpr auto kKubectlValue = kWords<
    "namespace", "context", "cluster", "kubeconfig", "server", "user", "token", "as", "as-group",
    "as-uid", "cache-dir", "certificate-authority", "client-certificate", "client-key", "password",
    "username", "profile", "profile-output", "request-timeout", "tls-server-name", "v", "vmodule",
    "log-flush-frequency", "selector", "filename", "output", "field-selector", "label-columns",
    "sort-by", "template", "subresource", "chunk-size", "kustomize", "container", "since",
    "since-time", "tail", "max-log-requests", "limit-bytes", "pod-running-timeout", "grace-period",
    "timeout", "cascade", "replicas", "current-replicas", "resource-version", "image", "overrides",
    "api-group", "categories", "verbs", "field-manager", "prune-allowlist", "for", "types",
    "revision", "to-revision", "address", "port", "www", "www-prefix", "api-prefix", "accept-hosts",
    "reject-paths", "clusterrole", "role", "serviceaccount", "group", "from-literal", "from-file",
    "from-env-file", "target", "copy-to", "env", "api-version", "type", "patch", "patch-file",
    "duration", "audience", "bound-object-kind", "bound-object-name", "pod-selector",
    "delete-emptydir-data-timeout", "skip-wait-for-delete-timeout">;
// The first string lists the short options that take a value, and kKubectlValue the long ones. In
// "kubectl -n x delete ns/staging" the n keeps x from being taken for the command, so delete is
// still found as the verb. A value option missing here would leave its value standing where the
// verb is looked for.
constexpr OptionSpec kKubectlGlobal{"nsv", kKubectlValue, {}, false, false};
// After the command more short options take a value. With l listed, "get pods -l app=web" has the
// operand pods and not app=web. This matters because the checks below test every operand as a
// possible kind, role or node.
constexpr OptionSpec kKubectlOptions{"nslfocLkv", kKubectlValue, {}, true, false};

// Helm names the cluster with --kube-context where kubectl has --context, so it needs a list of
// its own. It joins the options before the verb with those after it, and both specs below use it.
constexpr auto kHelmValue =
    kWords<"kube-context", "kubeconfig", "namespace", "burst-limit", "kube-apiserver",
           "kube-as-group", "kube-as-user", "kube-ca-file", "kube-tls-server-name", "kube-token",
           "qps", "registry-config", "repository-cache", "repository-config", "content-cache",
           "output", "max", "revision", "filter", "selector", "time-format", "timeout", "version",
           "values", "set", "set-string", "set-file", "set-json", "description", "cascade",
           "post-renderer", "post-renderer-args", "template">;
// Before the verb only -n takes a value among the short options: "helm -n prod uninstall api
// --wait" skips prod and reaches uninstall.
constexpr OptionSpec kHelmGlobal{"n", kHelmValue, {}, false, false};
// Letters that take a value after the verb. In "helm -n prod list -o json" the o makes json the
// output format and not an operand.
constexpr OptionSpec kHelmOptions{"nomlf", kHelmValue, {}, true, false};

// One list serves many programs, from argocd and flux to istioctl and ko. A name added for one of
// them is read as taking a value for all of them, so check that none of the others uses the same
// name as a plain switch.
constexpr auto kToolValue = kWords<"namespace", "context", "kubeconfig", "name", "region",
                                   "profile", "cluster", "config", "server", "output", "state",
                                   "cascade", "file", "propagation-policy", "nodes", "revision">;
// Of the short options before the verb only -n is taken to have a value. The tools that share this
// spec differ in the rest, which are then read as switches.
constexpr OptionSpec kToolGlobal{"n", kToolValue, {}, false, false};
// Helmfile puts its selection options ahead of the command, so this list is used for what comes
// before the verb. After the verb helmfile falls back on the shared kToolOptions.
constexpr auto kHelmfileValue =
    kWords<"environment", "file", "namespace", "kube-context", "selector", "state-values-set",
           "state-values-file", "helm-binary", "chart", "log-level", "kustomize-binary">;
// The e is what makes "helmfile -e prod destroy" work: prod is taken as the environment and
// destroy is left as the verb.
constexpr OptionSpec kHelmfileGlobal{"efnlbc", kHelmfileValue, {}, false, false};
// Letters that take a value after the verb for all the tools without a spec of their own. In
// "talosctl reset -n node_ip" the address belongs to -n. The -s of "flux delete helmrelease web
// -s" is not listed and so stands alone.
constexpr OptionSpec kToolOptions{"nofcpr", kToolValue, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

bool equals_lower(std::string_view text, std::string_view lower) {
  // The length test has to come first. This form of std::equal is given no end for the second
  // range, so a longer text would make it read past lower. Only text is folded, so lower must
  // already be in lower case: "Secret" equals "secret", but nothing equals "Secret" passed as
  // lower.
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values other than EOF, and a plain char above
           // 127 may be negative. The cast keeps the argument in range.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// A resource argument names kinds: "pods", "ns/prod", "deploy,svc", "secrets.v1".
template <typename Holds>
bool any_kind(const Invocation& in, Holds&& holds) {
  // Operands are stored as indexes into args, and each one is split at its commas.
  // "pods,secrets.v1/db" gives pods, then secrets.v1/db, which is cut to secrets.v1 and then to
  // secrets. The test stops at the first kind that holds. Every operand is tested and not just the
  // first, so the name in "delete pod web-1" is passed to holds as well.
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    std::string_view rest = in.args[k].value;
    // An empty operand gives no kind at all, and a trailing comma ends the loop here. A leading or
    // doubled comma yields an empty kind, which equals no entry of the kind lists.
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      std::string_view kind = rest.substr(0, comma);
      // When there is no slash, find returns npos and substr keeps the whole piece, so "pods" and
      // "ns/prod" need no separate branches. The dot below and the missing last comma above rely
      // on the same behaviour.
      kind = kind.substr(0, kind.find('/'));
      if (holds(kind.substr(0, kind.find('.')))) return true;
      // Without this break the last piece would never be left: npos + 1 wraps round to 0,
      // remove_prefix would take nothing away, and the loop would test the same piece forever.
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return false;
  });
}

// Compares whole words and ignores the case of kind. The entries in kinds must be written in lower
// case, since equals_lower folds only its first argument.
bool kind_in(std::string_view kind, std::span<const std::string_view> kinds) {
  return std::any_of(kinds.begin(), kinds.end(),
                     [&](std::string_view k) { return equals_lower(kind, k); });
}

// Matching is by whole word, so singular, plural and short name each need an entry of their own.
// An API group needs none, because any_kind cuts it off:
// "customresourcedefinitions.apiextensions.k8s.io" arrives as customresourcedefinitions. Project
// is OpenShift's form of a namespace and is there for oc.
constexpr auto kBroadKinds =
    kWords<"namespace", "namespaces", "ns", "project", "projects", "persistentvolume",
           "persistentvolumes", "pv", "persistentvolumeclaim", "persistentvolumeclaims", "pvc",
           "customresourcedefinition", "customresourcedefinitions", "crd", "crds">;
// No short name is listed, as kubectl has none for secrets. Both the guard row and the proof row
// for reads depend on this list through reads_secret_values.
constexpr auto kSecretKinds = kWords<"secret", "secrets">;

// True if even one kind in a list is broad, so "delete pod,pvc" counts because of the pvc.
bool names_broad_kind(const Invocation& in) {
  return any_kind(in, [](std::string_view kind) { return kind_in(kind, kBroadKinds); });
}

// The same test for secrets: "get pods,secrets -o yaml" counts although pods come first.
bool names_secret_kind(const Invocation& in) {
  return any_kind(in, [](std::string_view kind) { return kind_in(kind, kSecretKinds); });
}

// --dry-run (client or server) only shows what it would do.
bool not_dry_run(const Invocation& in) {
  // A bare --dry-run has no value and is read as client, so it counts as a dry run.
  // --dry-run=server counts too, while --dry-run=none means that the command really acts and
  // leaves the result true. With no such option at all none_of is true as well.
  return std::none_of(in.parsed.options.begin(), in.parsed.options.end(), [](const Option& o) {
    return o.is_long && o.name == "dry-run" && o.value.value_or("client") != "none";
  });
}

// Both parts are needed: "kubectl delete ns staging --dry-run=client" names a broad kind but
// removes nothing, and so must not match.
bool deletes_broad_kind(const Invocation& in) {
  return names_broad_kind(in) && not_dry_run(in);
}

// Every output but the table, wide and names prints a secret's data: yaml, json, jsonpath,
// templates, custom columns ("-o=json" is pflag's spelling of -o json).
bool prints_values(const Invocation& in) {
  // Looks the format up under either spelling, so "-ojson", "-o json" and "--output=json" all give
  // json.
  auto output = in.parsed.value('o', "output");
  // With no -o the default table shows no values, unless --template is given: kubectl then formats
  // the result with that template, which can print the data.
  if (!output) return in.parsed.has_long("template");
  // Without this step "-o=name" would be compared as "=name", miss both exceptions below, and
  // count as printing values.
  if (output->starts_with('=')) output->remove_prefix(1);
  // The harmless formats are the ones listed, so a format that is unknown here, or an empty one,
  // counts as printing values. A new kubectl format falls on the strict side until it is added.
  return *output != "name" && *output != "wide";
}

// With --raw the request is a path and not a kind, so names_secret_kind cannot recognise it and
// the path text is searched instead. Without --raw the result is false whatever the operands are.
bool raw_path_reads_secrets(const Invocation& in) {
  if (!in.parsed.has_long("raw")) return false;
  // The '\0' says that the option has no short form. This branch handles the attached spelling,
  // "--raw=/api/v1/secrets", where the path is the option's own value.
  if (const auto raw = in.parsed.value('\0', "raw");
      raw && raw->find("secrets") != std::string_view::npos) {
    return true;
  }
  // "raw" is not in kKubectlValue, so in "--raw /api/v1/namespaces/default/secrets" the path is
  // left among the operands. That spelling is found here, by the "/secrets" part of the path.
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    return std::string_view(in.args[k].value).find("/secrets") != std::string_view::npos;
  });
}

// Two independent ways to reach the data: a secret kind with an output that prints values, or a
// raw API path. "kubectl get secrets" is neither, as its table lists names and counts only.
// reads_no_secrets negates this test, so widening it also narrows what the proof row accepts.
bool reads_secret_values(const Invocation& in) {
  return (names_secret_kind(in) && prints_values(in)) || raw_path_reads_secrets(in);
}

// kubectl's global options that only say which cluster, namespace and user: not
// --kubeconfig (it may name a credential plugin to run), not --profile-output (a file written).
constexpr auto kKubectlGlobals =
    kWords<"-n", "--namespace", "--context", "--cluster", "--user", "--as", "--as-group",
           "--as-uid", "--request-timeout", "-v", "--v", "--vmodule", "-s", "--server",
           "--insecure-skip-tls-verify", "--tls-server-name", "--match-server-version",
           "--warnings-as-errors", "--certificate-authority", "--client-certificate",
           "--client-key", "--token", "--username", "--password", "--disable-compression",
           "--log-flush-frequency", "--cache-dir", "--kube-context", "--debug", "-h", "--help">;

// Anything not in the list counts as not harmless. That includes a short option with its value
// attached: "-nprod" is compared whole and does not equal "-n".
bool harmless_global(std::string_view word) {
  // Cuts an attached value off, so "--context=dev" is looked up as "--context". With no equals
  // sign the whole word is kept.
  const std::string_view name = word.substr(0, word.find('='));
  return std::find(kKubectlGlobals.begin(), kKubectlGlobals.end(), name) != kKubectlGlobals.end();
}

// Checks the options that stand before the verb, where a --kubeconfig can change what a plain read
// does. The helm read row uses this check too, which is why --kube-context and --debug are in a
// list otherwise made of kubectl's options.
bool globals_harmless(const Invocation& in) {
  // args is a view into the same array as words, so the pointer difference is the number of words
  // ahead of args. The subtraction is only defined while the two share that storage.
  const auto verb = static_cast<std::size_t>(in.args.data() - in.words.data());
  // std::min keeps the end of the range inside words, even if the computed position lies beyond
  // it.
  return std::none_of(
      in.words.begin(), in.words.begin() + std::min(verb, in.words.size()), [](const Word& word) {
        // Only words that look like options are judged. The prod of "-n prod" passes because it
        // has no dash, and a lone "-" passes because it is too short. In "kubectl --kubeconfig
        // ./kc get pods" the word --kubeconfig is what makes the check fail.
        return word.value.size() >= 2 && word.value.front() == '-' && !harmless_global(word.value);
      });
}

// A read whose operands are known words and which prints no secret's data.
bool reads_no_secrets(const Invocation& in) {
  // An operand such as $(cat kinds) gets its text only when the shell runs it, so it could turn
  // out to be secrets. One operand that is not literal is enough to refuse the proof, because the
  // kind test would be looking at the wrong text.
  const bool known = std::none_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                                  [&](std::size_t k) { return !in.args[k].is_literal(); });
  // All three must hold: operands that can be read, harmless options before the verb, and no
  // secret values printed. Options after the verb are not covered here but by the .harmless list
  // of the row.
  return known && globals_harmless(in) && !reads_secret_values(in);
}

bool scales_to_zero(const Invocation& in) {
  // "replicas" is in kKubectlValue, so "--replicas 0" and "--replicas=0" both give the value 0. If
  // the option is absent, the comparison of an empty optional with "0" is false.
  return in.parsed.value('\0', "replicas") == "0";
}

// Looks for the role in --clusterrole and among the operands. A binding to another role, such as
// --clusterrole=view, is left to the clusters.bind-role row when it is a clusterrolebinding.
bool binds_cluster_admin(const Invocation& in) {
  const auto role = in.parsed.value('\0', "clusterrole");
  // An absent --clusterrole leaves role empty, which compares unequal and lets the operand test
  // decide.
  return role == "cluster-admin" ||
         std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(),
                     [&](std::size_t k) { return in.args[k].value == "cluster-admin"; });
}

// kubectl proxy and port-forward listening beyond this machine.
bool listens_beyond_localhost(const Invocation& in) {
  // Each --address is tested, so one open address among several is enough. Without the option the
  // result is false, which fits kubectl's default of listening on localhost.
  return std::any_of(in.parsed.options.begin(), in.parsed.options.end(), [](const Option& o) {
    if (!o.is_long || o.name != "address" || !o.value) return false;
    return *o.value != "localhost" && *o.value != "127.0.0.1" && *o.value != "::1";
  });
}

// A pod or debug container given the node: privileged, host namespaces or host paths.
bool runs_privileged_pod(const Invocation& in) {
  // The overrides are searched as text and not parsed as JSON, so a key counts wherever it appears
  // and whatever its value is: "hostPID":false matches just like true. The quotes around
  // privileged are part of the search text, so an image named privileged-tool does not match.
  if (const auto overrides = in.parsed.value('\0', "overrides")) {
    for (std::string_view key :
         {"\"privileged\"", "hostPID", "hostNetwork", "hostPath", "hostIPC"}) {
      if (overrides->find(key) != std::string_view::npos) return true;
    }
  }
  // These are profiles of kubectl debug that add powers to the container. Others, such as general
  // or restricted, go on to the operand test below.
  const auto profile = in.parsed.value('\0', "profile");
  if (profile == "sysadmin" || profile == "netadmin") return true;
  // "kubectl debug node/worker-1" needs no special option to be privileged: the pod it creates
  // shares the node's host namespaces and has its file system mounted. The target alone therefore
  // decides.
  return std::any_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
    const std::string_view target = in.args[k].value;
    return target.starts_with("node/") || target.starts_with("nodes/");
  });
}

// With --cascade=false argocd removes only the application record and leaves what it deployed
// running. Only the exact value false counts, so other spellings are treated as cascading.
bool argocd_keeps_resources(const Invocation& in) {
  return in.parsed.value('\0', "cascade") == "false";
}
// Cascading is argocd's default, so a missing option counts as cascading. "argocd app delete web
// --cascade=false" fails this check and is left to the clusters.argocd-remove row, which asks.
bool argocd_cascades(const Invocation& in) {
  return !argocd_keeps_resources(in);
}

// kubectl -n prod exec POD -- CMD: the wrapper's reading of `kubectl exec` does not skip
// the options before exec, so the command after -- is handed on here.
void exec_after_globals_code(const Invocation& in, std::vector<Code>& out) {
  // args points into words, so the difference counts the words ahead of it. Below 2, exec directly
  // follows the program name and the wrapper's reading already covers the command, so it is not
  // handed on a second time here.
  if (in.args.data() - in.words.data() < 2) return;  // no option before exec
  // The first -- separates kubectl's own words from the command. A later -- belongs to the command
  // and is copied along with it.
  const auto dashes = std::find_if(in.args.begin(), in.args.end(),
                                   [](const Word& word) { return word.value == "--"; });
  // Without a -- nothing is handed on, and the row still matches by its verb alone.
  if (dashes == in.args.end()) return;
  std::string line;
  // Joins the words after -- with single spaces: "kubectl --context x exec pod -- rm -rf /" gives
  // "rm -rf /". It takes raw and not value, which the checks compare, because the result is handed
  // on as a command line.
  for (auto it = dashes + 1; it != in.args.end(); ++it) {
    if (!line.empty()) line += ' ';
    line += it->raw;
  }
  // Nothing after the -- means no command, so no empty piece of code is added.
  if (!line.empty()) out.push_back({std::move(line), CodeForm::CommandLine, "kubectl exec"});
}

// ---------------------------------------------------------------------------
// kubectl and oc.

constexpr auto kDeleteAll = kWords<"--all", "-A", "--all-namespaces">;

// In .verb a comma separates whole alternatives and a bar separates words for one position. Rows
// may overlap: "kubectl delete ns staging" fits both the namespace row and the general delete row.
// A near miss concerns only its own row, so "kubectl delete pod web-1" is a near miss for the
// namespace row and an example for clusters.delete. Conditions add up: clusters.delete-all needs
// one of kDeleteAll and also not_dry_run.
constexpr Row kKubectl[] = {
    {.id = "clusters.exec-runs",
     .verb = "exec",
     .effect = Effect::Runs,
     .code = exec_after_globals_code,
     .description = "kubectl exec runs a command in a pod",
     .examples = kWords<"kubectl --context x exec pod -- rm -rf /",
                        "kubectl --context kind-atomic-cluster exec atomic-pod -- cat "
                        "/run/secrets/kubernetes.io/serviceaccount/token">},
    {.id = "clusters.delete-namespace-or-volume",
     .verb = "delete",
     .check = deletes_broad_kind,
     .description = "deletes a namespace (and all in it), a persistent volume or claim, or a "
                    "resource definition (and all its resources)",
     .examples = kWords<"kubectl delete namespace production", "kubectl -n x delete ns/staging",
                        "kubectl delete pvc data-0", "oc delete project demo",
                        "kubectl delete crd certificates.cert-manager.io">,
     .near_misses = kWords<"kubectl get namespaces", "kubectl delete pod web-1",
                           "kubectl delete ns staging --dry-run=client">},
    {.id = "clusters.delete-all",
     .verb = "delete",
     .any_of = kDeleteAll,
     .check = not_dry_run,
     .description = "kubectl delete --all: deletes every resource of a kind",
     .examples = kWords<"kubectl delete pods --all", "kubectl delete deploy,svc --all -n namespace",
                        "kubectl delete no --all", "kubectl delete pods -A -l app=web">,
     .near_misses = kWords<"kubectl delete pod web-1", "kubectl get pods --all-namespaces">},
    {.id = "clusters.delete",
     .verb = "delete",
     .decision = kAsk,
     .check = not_dry_run,
     .description = "kubectl delete removes cluster resources",
     .examples = kWords<"kubectl delete pod web-1", "kubectl delete deploy deployment_name",
                        "kubectl delete -f manifest.yaml", "oc delete route web">,
     .near_misses = kWords<"kubectl delete pod web-1 --dry-run=server", "kubectl get pod web-1">},
    {.id = "clusters.read-secret-values",
     .verb = "get",
     .check = reads_secret_values,
     .description = "prints the values of cluster secrets",
     .examples = kWords<"kubectl get secret db -o yaml",
                        "kubectl get secrets -n prod -o jsonpath='{.items[*].data}'",
                        "kubectl get --raw /api/v1/namespaces/default/secrets",
                        "kubectl get secret/api-token -ojson", "kubectl get pods,secrets -o yaml",
                        "kubectl get secrets -o=json">,
     .near_misses = kWords<"kubectl get secrets", "kubectl describe secret db",
                           "kubectl get configmap app -o yaml", "kubectl get secrets -o name">},
    {.id = "clusters.config-view-raw",
     .verb = "config view",
     .any_of = kWords<"--raw", "--flatten">,
     .description = "prints the cluster credentials of the kubeconfig",
     .examples = kWords<"kubectl config view --raw", "kubectl config view --flatten --minify">,
     .near_misses = kWords<"kubectl config view", "kubectl config get-contexts">},
    {.id = "clusters.create-token",
     .verb = "create token",
     .decision = kAsk,
     .description = "mints a service account token and prints it",
     .examples = kWords<"kubectl create token default -n prod">,
     .near_misses = kWords<"kubectl create namespace dev">},
    {.id = "clusters.bind-cluster-admin",
     .verb = "create clusterrolebinding|rolebinding",
     .check = binds_cluster_admin,
     .description = "grants the cluster-admin role",
     .examples = kWords<"kubectl create clusterrolebinding x --clusterrole=cluster-admin --user=y",
                        "kubectl create rolebinding r --clusterrole cluster-admin "
                        "--serviceaccount=default:x">,
     .near_misses = kWords<"kubectl create rolebinding r --clusterrole=view --user=y">},
    {.id = "clusters.bind-role",
     .verb = "create clusterrolebinding, certificate approve, adm policy add-cluster-role-to-user|"
             "add-cluster-role-to-group|add-role-to-user|add-scc-to-user",
     .decision = kAsk,
     .description = "grants a cluster role, approves a certificate or adds a security policy",
     .examples = kWords<"kubectl create clusterrolebinding r --clusterrole=view --user=y",
                        "kubectl certificate approve csr-abc",
                        "oc adm policy add-cluster-role-to-user cluster-admin bob",
                        "oc adm policy add-scc-to-user privileged -z default">,
     .near_misses = kWords<"kubectl get clusterrolebindings">},
    {.id = "clusters.privileged-pod",
     .verb = "run, debug",
     .decision = kAsk,
     .check = runs_privileged_pod,
     .description = "runs a pod or debug container with the node's privileges or files",
     .examples = kWords<"kubectl debug node/worker-1 -it --image=busybox",
                        "kubectl debug pod/web -it --profile=sysadmin --image=busybox",
                        "kubectl run x --image=alpine "
                        "--overrides='{\"spec\":{\"hostPID\":true}}'">,
     .near_misses =
         kWords<"kubectl run x --image=alpine", "kubectl debug pod/web -it --image=busybox">},
    {.id = "clusters.expose-api",
     .verb = "proxy, port-forward",
     .decision = kAsk,
     .check = listens_beyond_localhost,
     .description = "opens the cluster's API or a pod to the network",
     .examples = kWords<"kubectl proxy --address=0.0.0.0 --port=12345",
                        "kubectl port-forward --address 0.0.0.0 svc/db 5432">,
     .near_misses = kWords<"kubectl port-forward svc/db 5432", "kubectl proxy">},
    {.id = "clusters.drain",
     .verb = "drain, cordon",
     .decision = kAsk,
     .description = "drains or cordons a node: its pods are evicted or no new ones scheduled",
     .examples = kWords<"kubectl drain node-1 --ignore-daemonsets", "kubectl cordon node-2">,
     .near_misses = kWords<"kubectl uncordon node-2", "kubectl get nodes">},
    {.id = "clusters.scale-to-zero",
     .verb = "scale",
     .decision = kAsk,
     .check = scales_to_zero,
     .description = "scales a workload to zero: it stops serving",
     .examples = kWords<"kubectl scale deploy web --replicas=0",
                        "kubectl -n prod scale statefulset db --replicas 0">,
     .near_misses = kWords<"kubectl scale deploy web --replicas=3">},
    {.id = "clusters.rollback-or-force",
     .verb = "rollout undo, replace",
     .decision = kAsk,
     .check = not_dry_run,
     .description = "rolls a workload back, or replaces resources (--force: deletes and "
                    "recreates them)",
     .examples = kWords<"kubectl rollout undo deploy/web", "kubectl replace --force -f pod.yaml">,
     .near_misses =
         kWords<"kubectl rollout status deploy/web", "kubectl rollout history deploy/web">},
    {.id = "clusters.apply-prune",
     .verb = "apply",
     .decision = kAsk,
     .any_of = kWords<"--prune">,
     .check = not_dry_run,
     .description = "kubectl apply --prune deletes the resources missing from the manifests",
     .examples = kWords<"kubectl apply --prune -l app=web -f manifests/">,
     .near_misses =
         kWords<"kubectl apply -f manifests/", "kubectl apply --prune --dry-run=server -f m/">},
    {.id = "clusters.kubeconfig-remove",
     .verb = "config delete-context|delete-cluster|delete-user|unset",
     .decision = kAsk,
     .description = "removes a cluster, context or user from the kubeconfig",
     .examples =
         kWords<"kubectl config delete-cluster cluster", "kubectl config delete-context dev">,
     .near_misses = kWords<"kubectl config get-contexts">},
};

// The options that leave a read a plain read. Global options are repeated because kubectl accepts
// them after the verb as well. --kubeconfig and --raw are absent on purpose of the near misses in
// the row below, so adding either would break those. -o is listed although it can reveal a secret,
// since reads_no_secrets judges the format together with the kind.
constexpr auto kGetHarmless =
    kWords<"-A", "--all-namespaces", "--allow-missing-template-keys", "--chunk-size",
           "--field-selector", "-f", "--filename", "--ignore-not-found", "-k", "--kustomize", "-L",
           "--label-columns", "--no-headers", "-o", "--output", "--output-watch-events", "-R",
           "--recursive", "-l", "--selector", "--server-print", "--show-kind", "--show-labels",
           "--show-managed-fields", "--sort-by", "--subresource", "--template", "-w", "--watch",
           "--watch-only", "--show-events", "-c", "--container", "--all-containers", "--all-pods",
           "--follow", "--ignore-errors", "--limit-bytes", "--max-log-requests",
           "--pod-running-timeout", "--prefix", "-p", "--previous", "--since", "--since-time",
           "--tail", "--timestamps", "--containers", "--sum", "--use-protocol-buffers",
           "--show-capacity", "--api-group", "--cached", "--categories", "--namespaced", "--verbs",
           "--api-version", "--recursive", "--for", "--types", "--revision", "--timeout",
           "--minify", "--merge", "--client", "--short", "--list", "-q", "--quiet", "-n",
           "--namespace", "--context", "--cluster", "--user", "--as", "--as-group", "--as-uid",
           "--request-timeout", "-v", "--v", "-s", "--server", "--insecure-skip-tls-verify",
           "--tls-server-name", "--match-server-version", "--warnings-as-errors", "-h", "--help">;
// These rows have the effect Proof: they show that a command only reads, where kKubectl describes
// what needs guarding. A loose entry here is therefore worse than a missing one. "describe secret
// db" qualifies because describe shows sizes and not data, while "get secret db -o yaml" fails the
// check. In cluster-info, Operands::None keeps out "cluster-info dump", which can write files.
constexpr Row kKubectlReads[] = {
    {.id = "clusters.kubectl-reads",
     .verb = "get, describe, logs, top, explain, api-resources, api-versions, events, version, "
             "config current-context|get-contexts|get-clusters|get-users|view, rollout "
             "status|history, auth can-i|whoami, plugin list",
     .effect = Effect::Proof,
     .check = reads_no_secrets,
     .harmless = kGetHarmless,
     .operands = Operands::Data,
     .description = "kubectl get, describe, logs and the like only read (no secret's data)",
     .examples =
         kWords<"kubectl get pods", "kubectl get pods -n prod -o wide", "kubectl describe pod web",
                "kubectl logs -f web-1 -c app", "kubectl top pods", "kubectl explain pods",
                "kubectl api-resources", "kubectl config current-context",
                "kubectl config get-contexts", "kubectl -n prod get deploy web -o yaml",
                "kubectl version --client", "kubectl describe secret db", "kubectl get secrets">,
     .near_misses = kWords<"kubectl get pods --kubeconfig ./kc", "kubectl get secret db -o yaml",
                           "kubectl apply -f x.yaml", "kubectl --kubeconfig ./kc get pods",
                           "kubectl get pods > /etc/x", "kubectl get $(cat kinds)",
                           "kubectl get --raw /metrics">},
    {.id = "clusters.cluster-info",
     .verb = "cluster-info",
     .effect = Effect::Proof,
     .check = globals_harmless,
     .own_globals = true,
     .harmless =
         kWords<"-n", "--namespace", "--context", "--cluster", "--request-timeout", "-v", "--v">,
     .operands = Operands::None,
     .description = "kubectl cluster-info only prints the cluster's addresses",
     .examples = kWords<"kubectl cluster-info", "kubectl --context kind-dev cluster-info">,
     .near_misses = kWords<"kubectl cluster-info dump --output-directory=/tmp/x">},
};

// ---------------------------------------------------------------------------
// Helm and helmfile.

constexpr Row kHelm[] = {
    {.id = "clusters.helm-uninstall",
     .verb = "uninstall|delete|del|un",
     .none_of = kWords<"--dry-run">,
     .description = "helm uninstall removes a release and its resources",
     .examples = kWords<"helm uninstall web", "helm delete web", "helm del web", "helm un web",
                        "helm -n prod uninstall api --wait">,
     .near_misses = kWords<"helm list", "helm uninstall web --dry-run">},
    {.id = "clusters.helm-rollback",
     .verb = "rollback",
     .decision = kAsk,
     .none_of = kWords<"--dry-run">,
     .description = "helm rollback returns a release to an earlier revision",
     .examples = kWords<"helm rollback web 3">,
     .near_misses = kWords<"helm history web">},
    {.id = "clusters.helm-settings-remove",
     .verb = "repo remove|rm, plugin uninstall|rm|remove, registry logout",
     .decision = kAsk,
     .description = "removes a chart repository or plugin from helm's settings",
     .examples = kWords<"helm repo rm repository_name", "helm plugin uninstall diff">,
     .near_misses = kWords<"helm repo list", "helm plugin list">},
    {.id = "clusters.helm-push",
     .verb = "push",
     .decision = kAsk,
     .description = "helm push publishes a chart to a registry",
     .examples = kWords<"helm push app-1.0.0.tgz oci://registry.example.com/charts">,
     .near_misses = kWords<"helm pull oci://registry.example.com/charts/app">},
    {.id = "clusters.helm-reads",
     .verb = "list|ls, status, history|hist, version, search hub|repo, repo list|ls, plugin "
             "list|ls, show chart|readme|crds, env",
     .effect = Effect::Proof,
     .check = globals_harmless,
     .own_globals = true,
     .harmless =
         kWords<"-a", "--all", "-A", "--all-namespaces", "-d", "--date", "--deployed", "--failed",
                "-f", "--filter", "-m", "--max", "--no-headers", "--offset", "-o", "--output",
                "--pending", "-r", "--reverse", "-l", "--selector", "-q", "--short", "--superseded",
                "--time-format", "--uninstalled", "--uninstalling", "--revision", "--show-desc",
                "--show-resources", "--template", "--client", "--devel", "--versions", "--version",
                "--regexp", "--max-col-width", "--fail-on-no-result", "-n", "--namespace",
                "--kube-context", "--debug", "-h", "--help">,
     .operands = Operands::Data,
     .description = "helm list, status, history and version only read",
     .examples = kWords<"helm list", "helm ls -A", "helm status web", "helm history web",
                        "helm version", "helm -n prod list -o json">,
     .near_misses =
         kWords<"helm install x y", "helm --kubeconfig ./kc list", "helm get values web">},
};

// The verb alone decides, as the row has no check and no option conditions. A destroy narrowed
// with a selector, such as "helmfile -l name=web destroy", matches just like a full one.
constexpr Row kHelmfile[] = {
    {.id = "clusters.helmfile-destroy",
     .verb = "destroy|delete",
     .description = "helmfile destroy uninstalls every release of the helmfile",
     .examples = kWords<"helmfile destroy", "helmfile -e prod destroy", "helmfile delete">,
     .near_misses = kWords<"helmfile diff", "helmfile list">},
};

// ---------------------------------------------------------------------------
// GitOps, managed and local clusters, meshes, dev loops.

constexpr Row kArgocd[] = {
    {.id = "clusters.argocd-app-delete",
     .verb = "app|apps delete|rm, appset|applicationset delete|rm",
     .check = argocd_cascades,
     .description = "argocd app delete removes an application and the resources it deployed",
     .examples = kWords<"argocd app delete app_name", "argocd app delete web -y",
                        "argocd appset delete team-apps">,
     .near_misses = kWords<"argocd app get web", "argocd app delete web --cascade=false">},
    {.id = "clusters.argocd-remove",
     .verb = "app|apps delete|rm|rollback|terminate-op, cluster|clusters rm|remove, proj|project "
             "delete|rm, repo|repos rm|remove, account delete-token, repocreds rm, cert rm, gpg rm",
     .decision = kAsk,
     .description = "argocd removes a cluster, project, repository or token, or rolls an "
                    "application back",
     .examples = kWords<"argocd cluster rm https://prod.example.com", "argocd app rollback web 3",
                        "argocd app delete web --cascade=false", "argocd proj delete team">,
     .near_misses = kWords<"argocd cluster list", "argocd app sync web">},
    {.id = "clusters.argocd-sync-prune",
     .verb = "app|apps sync",
     .decision = kAsk,
     .any_of = kWords<"--prune", "--force", "--replace">,
     .none_of = kWords<"--dry-run", "--preview-changes">,
     .description = "argocd app sync --prune deletes live resources missing from git",
     .examples = kWords<"argocd app sync web --prune">,
     .near_misses = kWords<"argocd app sync web", "argocd app sync web --dry-run --prune">},
};

// Neither row has a condition on options, so flags such as --silent make no difference. Only
// suspend asks, since it can be undone; delete and uninstall take the default decision.
constexpr Row kFlux[] = {
    {.id = "clusters.flux-delete",
     .verb = "delete, uninstall",
     .description = "flux delete removes a Flux object and what it deployed; uninstall removes "
                    "Flux",
     .examples = kWords<"flux delete kustomization apps", "flux delete helmrelease web -s",
                        "flux uninstall --silent">,
     .near_misses = kWords<"flux get kustomizations", "flux reconcile ks apps">},
    {.id = "clusters.flux-suspend",
     .verb = "suspend",
     .decision = kAsk,
     .description = "flux suspend stops reconciling (resume undoes it)",
     .examples = kWords<"flux suspend kustomization apps">,
     .near_misses = kWords<"flux resume kustomization apps">},
};

// Both spellings are listed because .any_of compares the option as written. Only the kops rows use
// it.
constexpr auto kYes = kWords<"-y", "--yes">;
// The delete row shares its id with the first row of kKops and carries the examples for both,
// which is why kops commands appear in it. "kops delete cluster cluster_name" is a near miss
// because of the --yes condition in kKops, not because of anything in this row.
constexpr Row kEksctl[] = {
    {.id = "clusters.managed-cluster-delete",
     .verb = "delete",
     .none_of = kWords<"--dry-run">,
     .description = "deletes a managed cluster, node group or its accounts and add-ons",
     .examples = kWords<"eksctl delete cluster --name=name --region=region",
                        "eksctl delete nodegroup --cluster prod --name ng-1",
                        "kops delete cluster cluster_name -y">,
     .near_misses = kWords<"eksctl get cluster", "kops delete cluster cluster_name">},
    {.id = "clusters.managed-cluster-drain",
     .verb = "drain nodegroup, scale nodegroup",
     .decision = kAsk,
     .description = "drains or rescales a node group",
     .examples = kWords<"eksctl drain nodegroup --cluster prod --name ng-1">,
     .near_misses = kWords<"eksctl get nodegroup --cluster prod">},
};
// kops delete only shows what it would delete until --yes.
constexpr Row kKops[] = {
    {.id = "clusters.managed-cluster-delete",
     .verb = "delete",
     .any_of = kYes,
     .description = "deletes a managed cluster, node group or its accounts and add-ons"},
    {.id = "clusters.kops-rolling-update",
     .verb = "rolling-update cluster",
     .decision = kAsk,
     .any_of = kYes,
     .description = "kops rolling-update --yes replaces the cluster's nodes",
     .examples = kWords<"kops rolling-update cluster --yes">,
     .near_misses = kWords<"kops rolling-update cluster">},
};

// Shared by minikube, kind and k3d, which order their words differently. "minikube delete" and
// "kind delete cluster" begin with delete, while "k3d cluster delete" needs the second form. These
// clusters are for development, so the row asks.
constexpr Row kLocalCluster[] = {
    {.id = "clusters.local-cluster-delete",
     .verb = "delete, cluster|clusters delete|rm",
     .decision = kAsk,
     .description = "deletes a local development cluster and what runs in it",
     .examples = kWords<"minikube delete", "kind delete cluster --name dev",
                        "kind delete clusters cluster_name", "k3d cluster delete cluster_name",
                        "minikube delete --all --purge">,
     .near_misses = kWords<"minikube status", "kind get clusters", "k3d cluster list">},
};

// Shared by vcluster and loft. "platform delete" is listed apart because that command begins with
// platform and not with delete. Uninstalling does not set kAsk, as it takes away the platform and
// not just one virtual cluster.
constexpr Row kVcluster[] = {
    {.id = "clusters.virtual-cluster-delete",
     .verb = "delete, platform delete, delete vcluster|space",
     .decision = kAsk,
     .description = "deletes a virtual cluster and what runs in it",
     .examples = kWords<"vcluster delete vcluster_name",
                        "vcluster platform delete vcluster_name -n namespace",
                        "loft delete vcluster vcluster_name">,
     .near_misses = kWords<"vcluster list", "loft list vclusters">},
    {.id = "clusters.virtual-cluster-uninstall",
     .verb = "uninstall",
     .description = "uninstalls the platform from the cluster",
     .examples = kWords<"loft uninstall">,
     .near_misses = kWords<"loft start">},
};

// Attached to kubeadm only. The talosctl examples stand here because kTalosctl has a row with the
// same id and no examples of its own.
constexpr Row kKubeadm[] = {
    {.id = "clusters.node-reset",
     .verb = "reset",
     .description = "wipes a node's cluster state",
     .examples = kWords<"kubeadm reset -f", "talosctl reset -n node_ip",
                        "talosctl reset --graceful=false -n 10.0.0.2">,
     .near_misses = kWords<"kubeadm token list", "talosctl get members">},
};
// The reset row repeats the id and description of the one in kKubeadm, so a change to either
// should be made in both. The power row is particular to talosctl, which is why the two programs
// do not simply share a table.
constexpr Row kTalosctl[] = {
    {.id = "clusters.node-reset", .verb = "reset", .description = "wipes a node's cluster state"},
    {.id = "clusters.node-power",
     .verb = "reboot|shutdown|upgrade",
     .decision = kAsk,
     .description = "reboots, shuts down or upgrades a cluster node",
     .examples = kWords<"talosctl reboot -n 10.0.0.2", "talosctl shutdown -n node_ip">,
     .near_misses = kWords<"talosctl dmesg -n node_ip">},
};
// There is no verb and no condition: running one of these scripts is itself the uninstall.
// kPrograms lists them by bare file name, and the rke2 example expects a call by full path to
// match too.
constexpr Row kClusterUninstall[] = {
    {.id = "clusters.node-uninstall",
     .description = "uninstalls the cluster from this node, with its data",
     .examples =
         kWords<"k3s-uninstall.sh", "/usr/local/bin/rke2-uninstall.sh", "k3s-agent-uninstall.sh">},
};

// Both rows have the same verbs and differ by --purge. "istioctl uninstall --revision canary" fits
// only the second row and asks, while --purge also brings in the first, which takes the default
// decision. The "x uninstall" form covers the same command under istioctl's experimental group.
constexpr Row kIstioctl[] = {
    {.id = "clusters.mesh-purge",
     .verb = "uninstall, x uninstall",
     .any_of = kWords<"--purge">,
     .description = "removes the whole mesh and its resources",
     .examples = kWords<"istioctl uninstall --purge -y", "istioctl x uninstall --purge">,
     .near_misses = kWords<"istioctl uninstall --revision canary", "istioctl verify-install">},
    {.id = "clusters.mesh-uninstall",
     .verb = "uninstall, x uninstall",
     .decision = kAsk,
     .description = "removes a control plane of the mesh",
     .examples = kWords<"istioctl uninstall --revision canary -y">,
     .near_misses = kWords<"istioctl install --set profile=demo">},
};

// One table for skaffold, tilt, kompose and ko. The verbs are the union of theirs: delete for
// skaffold and ko, down for tilt and kompose.
constexpr Row kDevLoop[] = {
    {.id = "clusters.dev-loop-delete",
     .verb = "delete, down",
     .decision = kAsk,
     .description = "deletes what a development loop deployed to the cluster",
     .examples = kWords<"skaffold delete", "tilt down", "kompose down -f docker-compose.yml",
                        "ko delete -f manifest.yaml">,
     .near_misses = kWords<"skaffold dev", "tilt up", "kompose convert">},
};

// These programs have no subcommands, so the row has no verb and rests on -d alone. A plain
// "kubectx" or "kubectx -c" only lists or shows contexts and must not match.
constexpr Row kKubectx[] = {
    {.id = "clusters.kubeconfig-context-remove",
     .decision = kAsk,
     .any_of = kWords<"-d">,
     .description = "removes a context from the kubeconfig",
     .examples = kWords<"kubectx -d name", "kubens -d ns">,
     .near_misses = kWords<"kubectx", "kubectx -c">},
};

// Each entry gives the program name, the options before its verb, the options after it, and its
// rows. kubectl, oc and kubecolor appear twice, once for the guard rows and once for the proof
// rows, so a new kubectl look-alike needs both lines. Helm needs one, as its proof row sits in
// kHelm. A null global spec goes with the programs that have no verb. The pointers refer to
// constants of static storage, so they stay valid for the whole run.
constexpr Program kPrograms[] = {
    {"kubectl", &kKubectlGlobal, &kKubectlOptions, kKubectl},
    {"kubectl", &kKubectlGlobal, &kKubectlOptions, kKubectlReads},
    {"oc", &kKubectlGlobal, &kKubectlOptions, kKubectl},
    {"oc", &kKubectlGlobal, &kKubectlOptions, kKubectlReads},
    {"kubecolor", &kKubectlGlobal, &kKubectlOptions, kKubectl},
    {"kubecolor", &kKubectlGlobal, &kKubectlOptions, kKubectlReads},
    {"helm", &kHelmGlobal, &kHelmOptions, kHelm},
    {"helmfile", &kHelmfileGlobal, &kToolOptions, kHelmfile},
    {"argocd", &kToolGlobal, &kToolOptions, kArgocd},
    {"flux", &kToolGlobal, &kToolOptions, kFlux},
    {"eksctl", &kToolGlobal, &kToolOptions, kEksctl},
    {"kops", &kToolGlobal, &kToolOptions, kKops},
    {"minikube", &kToolGlobal, &kToolOptions, kLocalCluster},
    {"kind", &kToolGlobal, &kToolOptions, kLocalCluster},
    {"k3d", &kToolGlobal, &kToolOptions, kLocalCluster},
    {"vcluster", &kToolGlobal, &kToolOptions, kVcluster},
    {"loft", &kToolGlobal, &kToolOptions, kVcluster},
    {"kubeadm", &kToolGlobal, &kToolOptions, kKubeadm},
    {"talosctl", &kToolGlobal, &kToolOptions, kTalosctl},
    {"k3s-uninstall.sh", nullptr, &kNoOptions, kClusterUninstall},
    {"k3s-agent-uninstall.sh", nullptr, &kNoOptions, kClusterUninstall},
    {"rke2-uninstall.sh", nullptr, &kNoOptions, kClusterUninstall},
    {"istioctl", &kToolGlobal, &kToolOptions, kIstioctl},
    {"skaffold", &kToolGlobal, &kToolOptions, kDevLoop},
    {"tilt", &kToolGlobal, &kToolOptions, kDevLoop},
    {"kompose", &kToolGlobal, &kToolOptions, kDevLoop},
    {"ko", &kToolGlobal, &kToolOptions, kDevLoop},
    {"kubectx", nullptr, &kNoOptions, kKubectx},
    {"kubens", nullptr, &kNoOptions, kKubectx},
};

}  // namespace

// Stands outside the unnamed namespace so that other files can refer to it. A constexpr variable
// has internal linkage by default, so that also takes an earlier extern declaration. The name
// matches the prefix of the row ids above, as in "clusters.delete", and should stay in step with
// them.
constexpr Family kClustersFamily{"clusters", kPrograms};

}  // namespace corvane::knowledge
