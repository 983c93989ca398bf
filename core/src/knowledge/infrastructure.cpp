// Infrastructure as code and the tools that deploy it: terraform and tofu, terragrunt,
// pulumi, the AWS CDK and cdktf, serverless and SAM, copilot, vagrant.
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

constexpr auto kTerragruntValue =
    kWords<"terragrunt-working-dir", "working-dir", "terragrunt-config", "config",
           "terragrunt-log-level", "log-level", "terragrunt-iam-role", "iam-role",
           "terragrunt-include-dir", "queue-include-dir", "terragrunt-exclude-dir",
           "queue-exclude-dir", "terragrunt-parallelism", "parallelism", "terragrunt-tfpath",
           "tf-path", "terragrunt-download-dir", "download-dir">;
constexpr OptionSpec kTerragruntGlobal{"", kTerragruntValue, {}, false, false};

constexpr auto kPulumiValue = kWords<"cwd", "color", "verbose", "stack", "target", "config-file",
                                     "message", "parallel", "exclude", "secrets-provider">;
constexpr OptionSpec kPulumiGlobal{"Cv", kPulumiValue, {}, false, false};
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
constexpr OptionSpec kServerlessOptions{"srcpft", kServerlessValue, {}, true, false};

constexpr auto kCopilotValue = kWords<"app", "env", "name", "svc", "job", "pipeline">;
constexpr OptionSpec kCopilotGlobal{"aen", kCopilotValue, {}, false, false};
constexpr OptionSpec kCopilotOptions{"aen", kCopilotValue, {}, true, false};

constexpr auto kVagrantValue = kWords<"provider", "name">;
constexpr OptionSpec kVagrantOptions{"", kVagrantValue, {}, true, false};

// ---------------------------------------------------------------------------
// Conditions data cannot say.

// A Go flag given and not turned off: -auto-approve, --auto-approve, -auto-approve=true.
bool go_flag(const Invocation& in, std::string_view name) {
  return std::any_of(in.args.begin(), in.args.end(), [&](const Word& word) {
    std::string_view v = word.value;
    if (!v.starts_with('-')) return false;
    v.remove_prefix(v.starts_with("--") ? 2 : 1);
    if (!v.starts_with(name)) return false;
    v.remove_prefix(name.size());
    return v.empty() || (v.starts_with('=') && v != "=false" && v != "=0");
  });
}

bool terraform_applies_unreviewed(const Invocation& in) {
  return go_flag(in, "auto-approve") || go_flag(in, "destroy");
}

// Every word is one of `only`: a proof of a version query.
bool only_words(const Invocation& in, std::span<const std::string_view> only) {
  return std::all_of(in.words.begin(), in.words.end(), [&](const Word& word) {
    return std::find(only.begin(), only.end(), word.value) != only.end();
  });
}
bool terraform_version_query(const Invocation& in) {
  return only_words(
      in, kWords<"version", "-version", "--version", "-v", "-json", "-help", "-h", "--help">);
}

// terragrunt run --all destroy, terragrunt run -- destroy: the terraform command it runs.
bool terragrunt_runs(const Invocation& in, std::string_view command) {
  return std::any_of(in.words.begin(), in.words.end(),
                     [&](const Word& word) { return word.value == command; });
}
bool terragrunt_runs_destroy(const Invocation& in) {
  return terragrunt_runs(in, "destroy");
}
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
bool removes_environment_value(const Invocation& in) {
  return in.parsed.operands.size() >= 2;
}

bool removes_config(const Invocation& in) {
  if (in.parsed.operands.empty()) return false;
  const std::string_view command = in.args[in.parsed.operands.front()].value;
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
     .operands = Operands::Data,
     .description = "prints terraform's version",
     .examples = kWords<"terraform version", "terraform -version", "tofu version -json">,
     .near_misses = kWords<"terraform plan", "terraform -chdir=x version">},
};
constexpr Row kTerraformVersion[] = {
    {.id = "infrastructure.terraform-version",
     .verb = "version",
     .effect = Effect::Proof,
     .check = terraform_version_query,
     .operands = Operands::Data,
     .description = "prints terraform's version"},
};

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
};

}  // namespace

constexpr Family kInfrastructureFamily{"infrastructure", kPrograms};

}  // namespace corvane::knowledge
