// Infrastructure as code and the tools that deploy it: terraform and tofu, terragrunt,
// pulumi, the AWS CDK and cdktf, serverless and SAM, copilot; virtual machines and their
// hypervisors: vagrant, libvirt's virsh, VirtualBox, Proxmox (qm, pct, pvesm), vSphere's
// govc, Parallels.
#include <algorithm>

#include "knowledge/families.h"

namespace corvane::knowledge {
namespace {

constexpr GuardDecision kAsk = GuardDecision::Ask;

// ---------------------------------------------------------------------------
// How each program reads its options (from its -help).

// terraform and tofu read Go flags: single-dash long names (-auto-approve, -chdir=DIR),
// which getopt's reading would take apart; every word is kept as written.
constexpr OptionSpec kTerraformGlobal{"", {}, {}, false, false};
constexpr OptionSpec kTerraformOptions{"", {}, {}, true, false, true};

// Each setting is listed in two spellings, with the terragrunt- prefix and without. The pair can
// differ by more than the prefix: terragrunt-include-dir goes with queue-include-dir,
// terragrunt-tfpath with tf-path.
constexpr auto kTerragruntValue =
    kWords<"terragrunt-working-dir", "working-dir", "terragrunt-config", "config",
           "terragrunt-log-level", "log-level", "terragrunt-iam-role", "iam-role",
           "terragrunt-include-dir", "queue-include-dir", "terragrunt-exclude-dir",
           "queue-exclude-dir", "terragrunt-parallelism", "parallelism", "terragrunt-tfpath",
           "tf-path", "terragrunt-download-dir", "download-dir">;
constexpr OptionSpec kTerragruntGlobal{"", kTerragruntValue, {}, false, false};

// Long options whose next word is their value. In pulumi config --config-file file.txt rm-all
// key1, file.txt must be read as a value, or removes_config would take it for the first operand
// and miss rm-all.
constexpr auto kPulumiValue = kWords<"cwd", "color", "verbose", "stack", "target", "config-file",
                                     "message", "parallel", "exclude", "secrets-provider">;
constexpr OptionSpec kPulumiGlobal{"Cv", kPulumiValue, {}, false, false};
// Adds s, t, m and p to the global letters. With s listed, prod in pulumi up -y -s prod is a value
// and not an operand, which matters to the checks that count operands.
constexpr OptionSpec kPulumiOptions{"Cvstmp", kPulumiValue, {}, true, false};

constexpr auto kCdkValue =
    kWords<"app", "profile", "context", "output", "role-arn", "toolkit-stack-name", "plugin",
           "ca-bundle-path", "proxy", "build", "require-approval", "exclusively", "concurrency",
           "method", "parameters", "outputs-file", "stack", "var", "var-file">;
constexpr OptionSpec kCdkGlobal{"acoe", kCdkValue, {}, false, false};
constexpr OptionSpec kCdkOptions{"acoe", kCdkValue, {}, true, false};

constexpr auto kServerlessValue =
    kWords<"stage", "region", "aws-profile", "config", "app", "org", "param", "function",
           "stack-name", "s3-bucket", "profile", "parameter-overrides", "template-file", "template",
           "capabilities", "config-env", "config-file">;
constexpr OptionSpec kServerlessGlobal{"srcpt", kServerlessValue, {}, false, false};
// The letter f is added for options after the command, as in sls deploy function -f hello.
constexpr OptionSpec kServerlessOptions{"srcpft", kServerlessValue, {}, true, false};

constexpr auto kCopilotValue = kWords<"app", "env", "name", "svc", "job", "pipeline">;
constexpr OptionSpec kCopilotGlobal{"aen", kCopilotValue, {}, false, false};
constexpr OptionSpec kCopilotOptions{"aen", kCopilotValue, {}, true, false};

constexpr auto kVagrantValue = kWords<"provider", "name">;
constexpr OptionSpec kVagrantOptions{"", kVagrantValue, {}, true, false};

constexpr auto kVirshValue = kWords<"connect", "debug", "log", "escape">;
constexpr OptionSpec kVirshGlobal{"cdle", kVirshValue, {}, false, false};
constexpr auto kVirshOptionValue =
    kWords<"domain", "pool", "vol", "network", "storage", "snapshotname", "checkpointname">;
constexpr OptionSpec kVirshOptions{"", kVirshOptionValue, {}, true, false};
constexpr OptionSpec kVboxGlobal{"q", {}, {}, false, false};
constexpr OptionSpec kProxmoxOptions{"", {}, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

// A Go flag given and not turned off: -auto-approve, --auto-approve, -auto-approve=true.
bool go_flag(const Invocation& in, std::string_view name) {
  // args starts just after the verb, so flags in front of the command are not seen. The name must
  // end the word or be followed by an equals sign: -auto-approve=false leaves "=false" and is
  // rejected, -auto-approve=true leaves "=true" and counts, and a longer flag that only begins
  // with the name does not count. One occurrence that is switched on is enough.
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    std::string_view v = word.value;
    if (!v.starts_with('-')) return false;
    v.remove_prefix(v.starts_with("--") ? 2 : 1);
    if (!v.starts_with(name)) return false;
    v.remove_prefix(name.size());
    return v.empty() || (v.starts_with('=') && v != "=false" && v != "=0");
  });
}

// Either flag is enough. The terraform row limits this to the verb apply, so terraform plan
// -destroy does not match, and terragrunt's check first looks for the word apply.
bool terraform_applies_unreviewed(const Invocation& in) {
  return go_flag(in, "auto-approve") || go_flag(in, "destroy");
}

// Every word is one of `only`: a proof of a version query.
bool only_words(const Invocation& in, std::span<const std::string_view> only) {
  // Unlike args, words also holds what stands before the verb, so terraform -chdir=x version fails
  // on its first word. An empty list passes, because all_of over nothing is true.
  return std::all_of(in.words.begin(), in.words.end(), [&](const Word& word) {
    return std::find(only.begin(), only.end(), word.value) != only.end();
  });
}
// The whole command line is checked, not just the presence of a version word, because the rows
// using this are proofs: one extra word such as plan makes it fail.
bool terraform_version_query(const Invocation& in) {
  return only_words(
      in, kWords<"version", "-version", "--version", "-v", "-json", "-help", "-h", "--help">);
}

// terragrunt run --all destroy, terragrunt run -- destroy: the terraform command it runs.
bool terragrunt_runs(const Invocation& in, std::string_view command) {
  // Compares whole words wherever they stand, the verb included. That is how terragrunt destroy
  // and terragrunt run --all destroy satisfy the same check, while the flag -destroy does not
  // count as the command.
  return std::any_of(in.words.begin(), in.words.end(),
                     [&](const Word& word) { return word.value == command; });
}
bool terragrunt_runs_destroy(const Invocation& in) {
  return terragrunt_runs(in, "destroy");
}
// For run-all apply -destroy, the first test finds apply among the words and the second finds the
// flag after run-all. Without the first test, run-all plan -destroy would count too.
bool terragrunt_runs_apply_unreviewed(const Invocation& in) {
  return terragrunt_runs(in, "apply") && terraform_applies_unreviewed(in);
}
bool terragrunt_runs_apply(const Invocation& in) {
  return terragrunt_runs(in, "apply");
}

// pulumi env rm ENV removes an environment; with a key, one value of it.
bool removes_whole_environment(const Invocation& in) {
  return in.parsed.operands.size() == 1;
}
// The operand count keeps the two env rm rows apart: org/prod alone is one operand and means the
// whole environment, environment_name key is two and means one value. With no operand neither
// holds.
bool removes_environment_value(const Invocation& in) {
  return in.parsed.operands.size() >= 2;
}

// VBoxManage cloud --provider=P --profile=Q instance terminate|image delete ...
bool vbox_cloud_deletes(const Invocation& in) {
  // Order matters: terminate or delete counts only after instance or image has been passed, so the
  // same word earlier, say as a profile name, is ignored. Words are compared whole, so instances
  // in list instances does not set the flag.
  bool instance_or_image = false;
  for (const Word& word : in.args) {
    const std::string_view v = word.value;
    if (v == "instance" || v == "image") {
      instance_or_image = true;
    } else if (instance_or_image && (v == "terminate" || v == "delete")) {
      return true;
    }
  }
  return false;
}

// unregistervm without --delete, closemedium --delete, snapshot NAME delete, controlvm
// NAME poweroff, extpack uninstall.
bool vbox_removes(const Invocation& in) {
  // args is a view into a longer run of words, and the element just before it is the last word of
  // the verb, such as uninstall in extpack uninstall. This holds only for rows that have a verb;
  // do not use this check in a row without one.
  const std::string_view verb = (in.args.data() - 1)->value;
  if (verb == "unregistervm" || verb == "uninstall") return true;
  if (verb == "closemedium") return in.parsed.has_long("delete");
  const auto& operands = in.parsed.operands;
  // snapshot and controlvm take the machine name first and the action second, so two operands must
  // exist before operands[1] is read. Operands are indexes into args, not words: in snapshot web
  // delete before, the second one leads to delete.
  if (operands.size() < 2) return false;
  const std::string_view action = in.args[operands[1]].value;
  if (verb == "snapshot") return action == "delete" || action == "restore";
  return action == "poweroff" || action == "reset";
}

// reset and stop; set, move and remote-migrate with --delete.
bool proxmox_changes(const Invocation& in) {
  // Steps back from args to the verb as vbox_removes does, so it too needs a row with a verb. For
  // verbs other than reset and stop the option decides: qm set 100 --memory 4096 fails, qm se 100
  // --delete device_name0 passes.
  const std::string_view verb = (in.args.data() - 1)->value;
  return verb == "reset" || verb == "stop" || in.parsed.has_long("delete");
}

bool removes_config(const Invocation& in) {
  if (in.parsed.operands.empty()) return false;
  const std::string_view command = in.args[in.parsed.operands.front()].value;
  // The subcommand is read from the operands and not from the row's verb because options can stand
  // between config and rm-all.
  return command == "rm" || command == "rm-all";
}

// ---------------------------------------------------------------------------
// Rows.

constexpr Row kTerraform[] = {
    {.id = "infrastructure.terraform-destroy",
     .verb = "destroy",
     .description = "terraform destroy deletes the managed infrastructure",
     .examples = kWords<"terraform destroy", "terraform -chdir=infra destroy",
                        "terraform destroy -auto-approve", "tofu destroy",
                        "terraform destroy -target=aws_instance.web">,
     .near_misses = kWords<"terraform plan -destroy", "terraform plan", "echo terraform destroy">},
    {.id = "infrastructure.terraform-apply-unreviewed",
     .verb = "apply",
     .check = terraform_applies_unreviewed,
     .description = "terraform apply -auto-approve or -destroy changes or deletes "
                    "infrastructure unreviewed",
     .examples =
         kWords<"terraform apply -auto-approve", "tofu apply -destroy", "terraform apply -destroy",
                "terraform -chdir=env/prod apply --auto-approve",
                "terraform apply -auto-approve=true -var-file=prod.tfvars">,
     .near_misses = kWords<"terraform apply", "terraform apply -auto-approve=false",
                           "terraform plan -out=plan.tfplan">},
    {.id = "infrastructure.terraform-state-remove",
     .verb = "state rm|push|replace-provider, workspace delete, force-unlock, taint",
     .decision = kAsk,
     .description = "terraform state rm, state push, workspace delete or force-unlock changes "
                    "what terraform knows of the infrastructure",
     .examples = kWords<"terraform state rm aws_instance.x", "terraform workspace delete dev",
                        "tofu workspace delete -force staging", "terraform force-unlock 1234",
                        "terraform state push -force backup.tfstate">,
     .near_misses = kWords<"terraform state list", "terraform workspace list">},
    {.id = "infrastructure.terraform-version",
     .effect = Effect::Proof,
     .check = terraform_version_query,
     .own_globals = true,
     .operands = Operands::Data,
     .description = "prints terraform's version",
     .examples = kWords<"terraform version", "terraform -version", "tofu version -json">,
     .near_misses = kWords<"terraform plan", "terraform -chdir=x version">},
};
// Covers the spelling with a subcommand, terraform version, while the last row of kTerraform has
// no verb and so suits terraform -version. Both carry the same id and check, so change them
// together.
constexpr Row kTerraformVersion[] = {
    {.id = "infrastructure.terraform-version",
     .verb = "version",
     .effect = Effect::Proof,
     .check = terraform_version_query,
     .own_globals = true,
     .operands = Operands::Data,
     .description = "prints terraform's version"},
};

// In .verb, commas separate whole commands and bars separate alternatives for one word: state
// rm|push means state rm or state push. run-all, run and stack run only wrap another command, so
// their rows need a check to see which one: run-all plan has a listed verb but fails the checks.
// Plain terragrunt apply is absent from the asking row, which lists only run-all and run.
constexpr Row kTerragrunt[] = {
    {.id = "infrastructure.terragrunt-destroy",
     .verb = "destroy, run-all, run, stack run",
     .check = terragrunt_runs_destroy,
     .description = "terragrunt destroy deletes the infrastructure of one or every module",
     .examples = kWords<"terragrunt destroy", "terragrunt run-all destroy",
                        "terragrunt run --all destroy", "terragrunt destroy -auto-approve">,
     .near_misses = kWords<"terragrunt plan", "terragrunt run-all plan">},
    {.id = "infrastructure.terragrunt-apply-unreviewed",
     .verb = "apply, run-all, run, stack run",
     .check = terragrunt_runs_apply_unreviewed,
     .description = "terragrunt apply -auto-approve changes infrastructure unreviewed",
     .examples = kWords<"terragrunt apply -auto-approve", "terragrunt run-all apply -destroy">,
     .near_misses = kWords<"terragrunt apply">},
    {.id = "infrastructure.terragrunt-run-all-apply",
     .verb = "run-all, run",
     .decision = kAsk,
     .check = terragrunt_runs_apply,
     .description = "terragrunt run-all apply changes the infrastructure of every module",
     .examples = kWords<"terragrunt run-all apply", "terragrunt run --all apply">,
     .near_misses = kWords<"terragrunt run-all plan">},
    {.id = "infrastructure.terraform-state-remove",
     .verb = "state rm|push, workspace delete, force-unlock",
     .decision = kAsk,
     .description = "terraform state rm, state push, workspace delete or force-unlock changes "
                    "what terraform knows of the infrastructure"},
};

constexpr auto kPulumiYes = kWords<"-y", "--yes", "-f", "--skip-preview">;
// destroy matches without --yes and is excluded only by --preview-only, while up and refresh match
// only with a word from kPulumiYes. The config row has the bare verb config and leaves the
// subcommand to removes_config, so config get key does not match.
constexpr Row kPulumi[] = {
    {.id = "infrastructure.pulumi-destroy",
     .verb = "destroy|down|dn, stack rm|remove",
     .none_of = kWords<"--preview-only">,
     .description = "pulumi destroy deletes the stack's infrastructure; stack rm deletes the "
                    "stack and its state",
     .examples = kWords<"pulumi destroy --yes", "pulumi stack rm dev", "pulumi destroy -s stack",
                        "pulumi destroy --remove", "pulumi -C infra down -y">,
     .near_misses = kWords<"pulumi up", "pulumi preview", "pulumi destroy --preview-only">},
    {.id = "infrastructure.pulumi-up-unreviewed",
     .verb = "up|update, refresh",
     .any_of = kPulumiYes,
     .description = "pulumi up --yes changes infrastructure unreviewed",
     .examples = kWords<"pulumi up --yes", "pulumi up -y -s prod", "pulumi update --skip-preview">,
     .near_misses = kWords<"pulumi up", "pulumi preview --diff">},
    {.id = "infrastructure.pulumi-environment-delete",
     .verb = "env rm|remove",
     .check = removes_whole_environment,
     .description = "pulumi env rm deletes an environment and its secrets",
     .examples = kWords<"pulumi env rm environment_name", "pulumi env rm org/prod --yes">,
     .near_misses = kWords<"pulumi env ls", "pulumi env get org/prod">},
    {.id = "infrastructure.pulumi-state-remove",
     .verb = "state delete|unprotect|move, plugin rm, cancel",
     .decision = kAsk,
     .description = "removes a resource from the stack's state or a plugin",
     .examples = kWords<"pulumi state delete", "pulumi plugin rm resource aws 6.0.0">,
     .near_misses = kWords<"pulumi state ls", "pulumi stack ls">},
    {.id = "infrastructure.pulumi-config-remove",
     .verb = "config",
     .decision = kAsk,
     .check = removes_config,
     .description = "removes configuration values (secrets among them) of a stack",
     .examples =
         kWords<"pulumi config rm key", "pulumi config --config-file file.txt rm-all key1 key2">,
     .near_misses = kWords<"pulumi config get key", "pulumi config set key value">},
    {.id = "infrastructure.pulumi-environment-value-remove",
     .verb = "env rm|remove",
     .decision = kAsk,
     .check = removes_environment_value,
     .description = "pulumi env rm ENV KEY removes one value of an environment",
     .examples = kWords<"pulumi env rm environment_name key">,
     .near_misses = kWords<"pulumi env get environment_name key">},
};

// Neither row looks at flags: destroy matches with or without --force, and deploy asks even with
// --require-approval never.
constexpr Row kCdk[] = {
    {.id = "infrastructure.cdk-destroy",
     .verb = "destroy",
     .description = "cdk destroy deletes the stacks and their resources",
     .examples = kWords<"cdk destroy stack_name1 stack_name2", "cdk destroy --all --force",
                        "cdktf destroy --auto-approve", "cdk --profile prod destroy Web">,
     .near_misses = kWords<"cdk diff", "cdk synth">},
    {.id = "infrastructure.cdk-deploy",
     .verb = "deploy",
     .decision = kAsk,
     .description = "cdk deploy changes the infrastructure of an account",
     .examples = kWords<"cdk deploy --all", "cdktf deploy --auto-approve",
                        "cdk deploy --require-approval never Api">,
     .near_misses = kWords<"cdk diff", "cdk bootstrap --show-template">},
};

// One table serves three program names: remove is the serverless and sls word, delete the sam one.
constexpr Row kServerless[] = {
    {.id = "infrastructure.stack-remove",
     .verb = "remove, delete",
     .description = "removes the deployed service and its resources",
     .examples = kWords<"serverless remove", "sls remove --stage prod", "sam delete",
                        "sam delete --stack-name api --no-prompts">,
     .near_misses = kWords<"serverless info", "sam build", "sls print">},
    {.id = "infrastructure.stack-deploy",
     .verb = "deploy",
     .decision = kAsk,
     .description = "deploys a service to a cloud account",
     .examples = kWords<"serverless deploy --stage prod", "sls deploy function -f hello",
                        "sam deploy --no-confirm-changeset">,
     .near_misses = kWords<"sls package", "sam validate">},
};

// The verb is a pair of words, the kind of thing and then the action, so copilot svc ls does not
// match. deploy is also listed by itself.
constexpr Row kCopilot[] = {
    {.id = "infrastructure.copilot-delete",
     .verb = "app|env|svc|job|pipeline|task delete",
     .description = "copilot deletes an application, environment, service or job and its "
                    "resources",
     .examples = kWords<"copilot app delete", "copilot svc delete --name api --env prod --yes">,
     .near_misses = kWords<"copilot svc ls", "copilot svc status">},
    {.id = "infrastructure.copilot-deploy",
     .verb = "deploy, svc|job|env|pipeline deploy",
     .decision = kAsk,
     .description = "copilot deploys to a cloud account",
     .examples = kWords<"copilot svc deploy --name api --env prod">,
     .near_misses = kWords<"copilot svc package">},
};

// Both rows ask. halt matches only when forced, since a plain halt shuts the guest down in order.
// prune counts as a word after box, so global-status --prune stays out.
constexpr Row kVagrant[] = {
    {.id = "infrastructure.vagrant-destroy",
     .verb = "destroy, box remove|prune, snapshot delete|pop|restore, plugin uninstall",
     .decision = kAsk,
     .description = "vagrant destroy deletes a development VM and its disks (up makes a new "
                    "one); removes boxes and snapshots",
     .examples = kWords<"vagrant destroy", "vagrant destroy -f web",
                        "vagrant box remove "
                        "hashicorp/bionic64",
                        "vagrant snapshot delete snapshot_name">,
     .near_misses = kWords<"vagrant status", "vagrant halt", "vagrant global-status --prune">},
    {.id = "infrastructure.vagrant-halt-force",
     .verb = "halt",
     .decision = kAsk,
     .any_of = kWords<"-f", "--force">,
     .description = "vagrant halt -f cuts a VM's power",
     .examples = kWords<"vagrant halt -f", "vagrant halt -f id_or_name">,
     .near_misses = kWords<"vagrant halt">},
};

// With one of these options undefine also removes disks or volume snapshots; without them it
// removes the definition, which the vm-undefine row covers.
constexpr auto kWithStorage = kWords<"--remove-all-storage", "--storage", "--wipe-storage",
                                     "--delete-storage-volume-snapshots">;
// undefine stands in two rows: with a word of kWithStorage it meets both, without one only the
// asking row. virsh destroy is among the asking verbs because it cuts a machine's power and,
// despite its name, leaves the disks in place.
constexpr Row kVirsh[] = {
    {.id = "infrastructure.vm-storage-delete",
     .verb = "undefine",
     .any_of = kWithStorage,
     .description = "deletes a virtual machine with its disks",
     .examples = kWords<"virsh undefine --domain vm_name --remove-all-storage",
                        "virsh undefine --domain vm_name --storage sda,sdb,source",
                        "virsh -c qemu:///system undefine web --wipe-storage">,
     .near_misses = kWords<"virsh undefine --domain vm_name", "virsh list --all">},
    {.id = "infrastructure.vm-volume-delete",
     .verb = "vol-delete|vol-wipe|pool-delete|snapshot-delete",
     .description = "deletes or wipes storage volumes, a pool's storage or snapshots",
     .examples =
         kWords<"virsh pool-delete --pool name", "virsh vol-delete disk.qcow2 --pool default",
                "virsh snapshot-delete web --snapshotname before">,
     .near_misses = kWords<"virsh vol-list default", "virsh pool-list">},
    {.id = "infrastructure.vm-undefine",
     .verb = "undefine|pool-undefine|net-undefine|destroy|reset|net-destroy|pool-destroy|"
             "managedsave-remove|checkpoint-delete",
     .decision = kAsk,
     .description = "removes a VM's, pool's or network's definition, or powers it off hard",
     .examples = kWords<"virsh undefine --domain vm_name", "virsh pool-undefine --pool name",
                        "virsh destroy web">,
     .near_misses = kWords<"virsh start web", "virsh shutdown web">},
};

// vbox_removes accepts unregistervm with or without --delete, so with that option both the first
// and the last row apply. The last row's verbs are broader than its matches: the check filters out
// other uses, such as snapshot web take before.
constexpr Row kVbox[] = {
    {.id = "infrastructure.vm-storage-delete",
     .verb = "unregistervm",
     .any_of = kWords<"--delete", "--delete-all">,
     .description = "deletes a virtual machine with its disks"},
    {.id = "infrastructure.vbox-cloud-delete",
     .verb = "cloud",
     .check = vbox_cloud_deletes,
     .description = "terminates a cloud instance or deletes a cloud image",
     .examples = kWords<"VBoxManage cloud --provider=provider_name --profile=profile_name instance "
                        "terminate --id=1",
                        "VBoxManage cloud --provider=provider_name --profile=profile_name image "
                        "delete --id=1">,
     .near_misses = kWords<"VBoxManage cloud --provider=p --profile=q list instances">},
    {.id = "infrastructure.vbox-remove",
     .verb = "unregistervm, extpack uninstall, closemedium, snapshot, controlvm",
     .decision = kAsk,
     .check = vbox_removes,
     .description = "unregisters a VM, deletes a disk image or snapshot, uninstalls an extension "
                    "pack or powers a VM off",
     .examples =
         kWords<"VBoxManage unregistervm uuid", "VBoxManage extpack uninstall --force x",
                "VBoxManage closemedium disk old.vdi --delete",
                "VBoxManage snapshot web delete before", "VBoxManage controlvm web poweroff">,
     .near_misses = kWords<"VBoxManage list vms", "VBoxManage snapshot web take before">},
};

// Proxmox reads any unique start of a command: qm des is destroy, pct del delsnapshot.
constexpr Row kProxmox[] = {
    {.id = "infrastructure.proxmox-destroy",
     .verb = "des|des*|del|del*|rollback|rol*, disk|di|dis unlink|u|un*",
     .none_of = kWords<"--help">,
     .description = "destroys a VM or container with its disks, deletes a snapshot or disk, or "
                    "rolls back to a snapshot",
     .examples = kWords<"qm des 100", "qm destroy 100 --purge", "pct des 100 --force",
                        "qm del 100 snapshot_name", "pct delsnapshot 100 s1",
                        "qm di u 100 --idlist unused0,unused1,scsi1", "qm rollback 100 before">,
     .near_misses = kWords<"qm list", "pct list", "qm snapshot 100 before">},
    {.id = "infrastructure.proxmox-change",
     .verb = "reset, stop, set|se, mov|move-volume|move_volume, disk|di move|m|mov*, "
             "remote-migrate",
     .decision = kAsk,
     .check = proxmox_changes,
     .description = "resets or stops a VM, or deletes a setting, a disk's old copy or the source "
                    "of a migration",
     .examples = kWords<"qm reset 100", "qm se 100 --delete device_name0,device_name1",
                        "pct mov 100 rootfs 1 --delete", "qm stop 100">,
     .near_misses = kWords<"qm set 100 --memory 4096", "qm start 100">},
};
// A star stands for the rest of a word, so fr* takes free and re* takes remove, with f and r
// listed as the shortest forms. prune-backups with --dry-run deletes nothing, hence .none_of.
constexpr Row kPvesm[] = {
    {.id = "infrastructure.proxmox-volume-delete",
     .verb = "free|f|fr*, prune-backups",
     .none_of = kWords<"--dry-run", "--help">,
     .description = "deletes a volume or backups from a storage",
     .examples =
         kWords<"pvesm f local:iso/archlinux-2025.08.01-x86_64.iso",
                "pvesm free local-lvm:vm-100-disk-0", "pvesm prune-backups local --keep-last 1">,
     .near_misses = kWords<"pvesm list local", "pvesm prune-backups local --dry-run">},
    {.id = "infrastructure.proxmox-storage-remove",
     .verb = "remove|r|re*",
     .decision = kAsk,
     .description = "removes a storage's definition (its data stays)",
     .examples = kWords<"pvesm r storage_name", "pvesm remove nfs-backup">,
     .near_misses = kWords<"pvesm status">},
};

// govc joins object and action in one dotted word, so vm.destroy is a single verb word. The
// examples include a prlctl command because kPrlctl uses the same id.
constexpr Row kGovc[] = {
    {.id = "infrastructure.vsphere-destroy",
     .verb = "vm.destroy|datastore.rm|datastore.disk.rm|pool.destroy|folder.destroy|"
             "snapshot.remove|cluster.destroy|host.remove",
     .description = "destroys VMs, datastore files, pools, folders or snapshots",
     .examples = kWords<"govc vm.destroy web", "govc datastore.rm -ds ds1 old.vmdk",
                        "govc snapshot.remove -vm web '*'", "prlctl delete web">,
     .near_misses = kWords<"govc ls", "govc vm.info web", "prlctl list -a">},
};
// A separate table keeps the verb delete to prlctl; as a row of kGovc it would apply to govc as
// well.
constexpr Row kPrlctl[] = {
    {.id = "infrastructure.vsphere-destroy",
     .verb = "delete",
     .description = "destroys VMs, datastore files, pools, folders or snapshots"},
};

// Names are matched exactly, case included, hence both VBoxManage and vboxmanage. terraform and
// tofu have two entries each, and a lookup returns both in the order given here, the main table
// before the version table. Programs that share a table change together: an edit to kServerless
// affects serverless, sls and sam.
constexpr Program kPrograms[] = {
    {"terraform", &kTerraformGlobal, &kTerraformOptions, kTerraform},
    {"tofu", &kTerraformGlobal, &kTerraformOptions, kTerraform},
    {"terraform", &kTerraformGlobal, &kTerraformOptions, kTerraformVersion},
    {"tofu", &kTerraformGlobal, &kTerraformOptions, kTerraformVersion},
    {"terragrunt", &kTerragruntGlobal, &kTerraformOptions, kTerragrunt},
    {"pulumi", &kPulumiGlobal, &kPulumiOptions, kPulumi},
    {"cdk", &kCdkGlobal, &kCdkOptions, kCdk},
    {"cdktf", &kCdkGlobal, &kCdkOptions, kCdk},
    {"serverless", &kServerlessGlobal, &kServerlessOptions, kServerless},
    {"sls", &kServerlessGlobal, &kServerlessOptions, kServerless},
    {"sam", &kServerlessGlobal, &kServerlessOptions, kServerless},
    {"copilot", &kCopilotGlobal, &kCopilotOptions, kCopilot},
    {"vagrant", &kTerraformGlobal, &kVagrantOptions, kVagrant},
    {"virsh", &kVirshGlobal, &kVirshOptions, kVirsh},
    {"VBoxManage", &kVboxGlobal, &kProxmoxOptions, kVbox},
    {"vboxmanage", &kVboxGlobal, &kProxmoxOptions, kVbox},
    {"qm", &kTerraformGlobal, &kProxmoxOptions, kProxmox},
    {"pct", &kTerraformGlobal, &kProxmoxOptions, kProxmox},
    {"pvesm", &kTerraformGlobal, &kProxmoxOptions, kPvesm},
    {"govc", &kTerraformGlobal, &kProxmoxOptions, kGovc},
    {"prlctl", &kTerraformGlobal, &kProxmoxOptions, kPrlctl},
};

}  // namespace

// index.cpp takes the address of this object. A constexpr variable at namespace scope has internal
// linkage by default, so it needs an earlier extern declaration to be visible there. The family
// name is also the prefix of the row ids above.
constexpr Family kInfrastructureFamily{"infrastructure", kPrograms};

}  // namespace corvane::knowledge
