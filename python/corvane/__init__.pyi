"""Python module definition for corvane."""

from collections.abc import Sequence
from typing import Literal, TypedDict

__all__ = ["classify", "risk_score", "risk_level", "classify_batch"]

RiskLevel = Literal["safe", "caution", "danger", "critical"]
QuickDecision = Literal["safe", "risky", "blocked"]
ParseConfidence = Literal["full", "partial", "fallback"]
Reversibility = Literal["reversible", "hard_to_reverse", "irreversible"]
Intent = Literal[
    "read",
    "write",
    "delete",
    "execute",
    "network",
    "process_control",
    "privilege",
    "package_install",
    "git_mutation",
    "env_modify",
    "search",
    "info",
]
RiskFactor = Literal[
    "recursive_delete",
    "force_flag",
    "broad_scope",
    "secrets_exposure",
    "network_exfiltration",
    "pipe_to_execution",
    "command_substitution",
    "process_substitution",
    "untrusted_execution",
    "privilege_escalation",
    "path_injection",
    "git_history_destruction",
    "escapes_project_boundary",
    "shell_injection",
    "zsh_module_loading",
    "zsh_glob_execution",
    "obfuscated_command",
    "obfuscated_exfiltration",
    "command_execution",
    "write",
]
Sensitivity = Literal["normal", "config", "system", "secrets", "protected"]
TargetScope = Literal[
    "none", "single_file", "directory", "directory_recursive", "system", "home", "root"
]
BinaryCapability = Literal[
    "shell",
    "command",
    "reverse_shell",
    "bind_shell",
    "file_read",
    "file_write",
    "upload",
    "download",
    "library_load",
    "privilege_escalation",
]
FlowType = Literal["pipe", "and", "or", "sequence", "mixed"]

class Target(TypedDict):
    path: str | None
    scope: TargetScope
    sensitivity: Sensitivity

class FlagAnalysis(TypedDict):
    flag: str
    modifier: int
    risk_factor: RiskFactor
    description: str

class CommandAnalysis(TypedDict):
    command: str
    executable: str | None
    intent: list[Intent]
    targets: list[Target]
    flags: list[FlagAnalysis]
    score: int
    risk_factors: list[RiskFactor]
    reversibility: Reversibility
    capabilities: list[BinaryCapability]

class MitreMapping(TypedDict):
    technique_id: str
    technique_name: str
    tactic: str

class SensitiveFileSource(TypedDict):
    type: Literal["sensitive_file"]
    path: str

class PlainSource(TypedDict):
    type: Literal["environment_var", "command_output", "stdin"]

TaintSource = SensitiveFileSource | PlainSource

class EncodingMethod(TypedDict):
    method: str

class EncodingStep(TypedDict):
    encoding: EncodingMethod

TaintProp = Literal["passthrough", "filtering", "aggregation"] | EncodingStep

class FileWriteSink(TypedDict):
    type: Literal["file_write"]
    path: str

class PlainSink(TypedDict):
    type: Literal["network_send", "execution", "display"]

TaintSink = FileWriteSink | PlainSink

class TaintFlow(TypedDict):
    source: TaintSource
    propagators: list[TaintProp]
    sink: TaintSink
    escalation: int
    escalation_reason: str

class PipelineFlow(TypedDict):
    flow_type: FlowType
    taint_flows: list[TaintFlow]
    composite_score: int

class AnalysisResult(TypedDict):
    command: str
    score: int
    level: RiskLevel
    quick_decision: QuickDecision
    reason: str
    risk_factors: list[RiskFactor]
    sub_commands: list[CommandAnalysis]
    pipeline_flow: PipelineFlow | None
    mitre_mappings: list[MitreMapping]
    parse_confidence: ParseConfidence

class ClassifyContext(TypedDict, total=False):
    cwd: str | None
    project_root: str | None
    home_dir: str | None
    protected_paths: Sequence[str] | None
    shell: str | None

def classify(command: str, context: ClassifyContext | None = None) -> AnalysisResult:
    """Classify a shell command and return a rich analysis dict.

    Args:
        command: The shell command string to analyze.
        context: Optional dict with keys: cwd, project_root, home_dir, protected_paths, shell.

    Returns:
        A dict containing score, level, risk_factors, pipeline_flow, etc.
    """

def risk_score(command: str) -> int:
    """Return just the numeric risk score (0-100) for a command."""

def risk_level(command: str) -> RiskLevel:
    """Return the risk level as a string: "safe", "caution", "danger", or "critical"."""

def classify_batch(
    commands: Sequence[str], context: ClassifyContext | None = None
) -> list[AnalysisResult]:
    """Classify multiple commands in batch.

    Args:
        commands: A list of shell command strings.
        context: Optional dict with context (same as classify).

    Returns:
        A list of analysis dicts.
    """
