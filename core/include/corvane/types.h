// Result records and enumerations of a classification, and the caller's context.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Every enumeration is one byte, numbered from 0 in declaration order; the name
// table beside it holds the serialized (JSON) name of each value, in the same order.

enum class RiskLevel : std::uint8_t { Safe, Caution, Danger, Critical };
// An enumerator's value is the index into this table, so a new level needs its name at the
// matching position and a larger extent. Too many names for the extent fail to compile, but too
// few leave empty views at the end, which would be serialized as empty strings.
inline constexpr std::array<std::string_view, 4> kRiskLevelNames{"safe", "caution", "danger",
                                                                 "critical"};

// A coarser verdict stored next to the RiskLevel. The audit counts it separately from the guard's
// own decision, so the two must not be used for one another.
enum class QuickDecision : std::uint8_t { Safe, Risky, Blocked };
inline constexpr std::array<std::string_view, 3> kQuickDecisionNames{"safe", "risky", "blocked"};

enum class ParseConfidence : std::uint8_t { Full, Partial, Fallback };
inline constexpr std::array<std::string_view, 3> kParseConfidenceNames{"full", "partial",
                                                                       "fallback"};

// The analyzer falls back to HardToReverse, the middle value, when a command has no rule, so an
// unknown command is reported neither as harmless to undo nor as final.
enum class Reversibility : std::uint8_t { Reversible, HardToReverse, Irreversible };
inline constexpr std::array<std::string_view, 3> kReversibilityNames{
    "reversible", "hard_to_reverse", "irreversible"};

// Execute doubles as the fallback intent: the analyzer assigns it when a segment has no command
// name or the name has no rule.
enum class Intent : std::uint8_t {
  Read,
  Write,
  Delete,
  Execute,
  Network,
  ProcessControl,
  Privilege,
  PackageInstall,
  GitMutation,
  EnvModify,
  Search,
  Info,
};
inline constexpr std::array<std::string_view, 12> kIntentNames{
    "read",      "write",           "delete",       "execute",    "network", "process_control",
    "privilege", "package_install", "git_mutation", "env_modify", "search",  "info"};

// The numeric value indexes two parallel tables, kRiskFactorNames and kRiskFactorDisplayNames, and
// the audit's factor counters are read by the same index. Adding or moving a factor means changing
// both tables in the same position; a mismatch compiles and shows up only as wrong names.
enum class RiskFactor : std::uint8_t {
  RecursiveDelete,
  ForceFlag,
  BroadScope,
  SecretsExposure,
  NetworkExfiltration,
  PipeToExecution,
  CommandSubstitution,
  ProcessSubstitution,
  UntrustedExecution,
  PrivilegeEscalation,
  PathInjection,
  GitHistoryDestruction,
  EscapesProjectBoundary,
  ShellInjection,
  ZshModuleLoading,
  ZshGlobExecution,
  ObfuscatedCommand,
  ObfuscatedExfiltration,
  CommandExecution,
  Write,
};
// These names also break ties when the audit lists factors with equal counts. Lookup is by
// position: GitHistoryDestruction has the value 11 and so reads the twelfth entry,
// "git_history_destruction".
inline constexpr std::array<std::string_view, 20> kRiskFactorNames{"recursive_delete",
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
                                                                   "write"};
// CamelCase display names: the sort key of a result's overall risk factor list.
inline constexpr std::array<std::string_view, 20> kRiskFactorDisplayNames{"RecursiveDelete",
                                                                          "ForceFlag",
                                                                          "BroadScope",
                                                                          "SecretsExposure",
                                                                          "NetworkExfiltration",
                                                                          "PipeToExecution",
                                                                          "CommandSubstitution",
                                                                          "ProcessSubstitution",
                                                                          "UntrustedExecution",
                                                                          "PrivilegeEscalation",
                                                                          "PathInjection",
                                                                          "GitHistoryDestruction",
                                                                          "EscapesProjectBoundary",
                                                                          "ShellInjection",
                                                                          "ZshModuleLoading",
                                                                          "ZshGlobExecution",
                                                                          "ObfuscatedCommand",
                                                                          "ObfuscatedExfiltration",
                                                                          "CommandExecution",
                                                                          "Write"};

// The analyzer sets Protected when a path contains one of the caller's protected paths, before it
// consults the built-in sensitivity rules. Without a match in either, a path stays Normal.
enum class Sensitivity : std::uint8_t { Normal, Config, System, Secrets, Protected };
inline constexpr std::array<std::string_view, 5> kSensitivityNames{"normal", "config", "system",
                                                                   "secrets", "protected"};

// None belongs to a target without a path, which the analyzer adds when a command names no path at
// all.
enum class TargetScope : std::uint8_t {
  None,
  SingleFile,
  Directory,
  DirectoryRecursive,
  System,
  Home,
  Root,
};
inline constexpr std::array<std::string_view, 7> kTargetScopeNames{
    "none", "single_file", "directory", "directory_recursive", "system", "home", "root"};

// PrivilegeEscalation exists here and in RiskFactor. The scoped enumerations keep the two apart,
// and although both serialize to the same text, their numeric values differ (9 in each count only
// by coincidence of position), so convert by name and never by cast.
enum class BinaryCapability : std::uint8_t {
  Shell,
  Command,
  ReverseShell,
  BindShell,
  FileRead,
  FileWrite,
  Upload,
  Download,
  LibraryLoad,
  PrivilegeEscalation,
};
inline constexpr std::array<std::string_view, 10> kBinaryCapabilityNames{
    "shell",      "command", "reverse_shell", "bind_shell",   "file_read",
    "file_write", "upload",  "download",      "library_load", "privilege_escalation"};

enum class FlowType : std::uint8_t { Pipe, And, Or, Sequence, Mixed };
inline constexpr std::array<std::string_view, 5> kFlowTypeNames{"pipe", "and", "or", "sequence",
                                                                "mixed"};

enum class TaintSourceKind : std::uint8_t { SensitiveFile, EnvironmentVar, CommandOutput, Stdin };
inline constexpr std::array<std::string_view, 4> kTaintSourceKindNames{
    "sensitive_file", "environment_var", "command_output", "stdin"};

enum class TaintPropKind : std::uint8_t { Passthrough, Encoding, Filtering, Aggregation };
inline constexpr std::array<std::string_view, 4> kTaintPropKindNames{"passthrough", "encoding",
                                                                     "filtering", "aggregation"};

enum class TaintSinkKind : std::uint8_t { NetworkSend, FileWrite, Execution, Display };
inline constexpr std::array<std::string_view, 4> kTaintSinkKindNames{"network_send", "file_write",
                                                                     "execution", "display"};

// There is no name table or name() overload for this one. It selects rules: only Zsh makes
// match_detectors test the zsh rules.
enum class ShellKind : std::uint8_t { Bash, Zsh };

// The overloads of name() pick their table by the enumeration's type, so callers need not know
// which table applies. Indexing is unchecked, so the value must be a declared enumerator; code
// that casts a loop counter has to stay within the table's size. The returned view points at a
// string literal and remains valid for the whole program.
constexpr std::string_view name(RiskLevel v) {
  return kRiskLevelNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(QuickDecision v) {
  return kQuickDecisionNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(ParseConfidence v) {
  return kParseConfidenceNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(Reversibility v) {
  return kReversibilityNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(Intent v) {
  return kIntentNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(RiskFactor v) {
  return kRiskFactorNames[static_cast<std::size_t>(v)];
}
// It needs its own function name because name(RiskFactor) already occupies this parameter type.
// Use it for ordering, and name() for JSON output.
constexpr std::string_view display_name(RiskFactor v) {
  return kRiskFactorDisplayNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(Sensitivity v) {
  return kSensitivityNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(TargetScope v) {
  return kTargetScopeNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(BinaryCapability v) {
  return kBinaryCapabilityNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(FlowType v) {
  return kFlowTypeNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(TaintSourceKind v) {
  return kTaintSourceKindNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(TaintPropKind v) {
  return kTaintPropKindNames[static_cast<std::size_t>(v)];
}
constexpr std::string_view name(TaintSinkKind v) {
  return kTaintSinkKindNames[static_cast<std::size_t>(v)];
}

// The caller's optional execution context; read-only during a call.
struct ClassifyContext {
  // An absent value is distinct from an empty string in these optional fields. The analyzer does
  // not read them itself but hands the whole context to resolve_scope.
  std::optional<std::string> cwd;
  std::optional<std::string> project_root;
  std::optional<std::string> home_dir;
  std::vector<std::string> protected_paths;  // matched as substrings
  // analyze_segment and match_detectors take the shell as a separate argument and do not look at
  // this field, so a caller holding a context has to pass the value on.
  ShellKind shell = ShellKind::Bash;
};

// Records. Field order is the JSON key order.

struct Target {
  // Absent in the placeholder target of a command that names no path; check it before reading.
  std::optional<std::string> path;
  TargetScope scope = TargetScope::None;
  Sensitivity sensitivity = Sensitivity::Normal;
};

// Texts of a flag come from the constant command rule table.
struct FlagAnalysis {
  // The views in this record do not own their text. Filling them from a local or temporary string
  // would leave them dangling once the record is copied into a result.
  std::string_view flag;
  // Signed, so it can hold a negative adjustment; the range is -128 to 127.
  std::int8_t modifier = 0;
  // There is no "none" factor: this default is simply enumerator 0, so code that builds a record
  // has to set the field. The analyzer copies it into the command's risk factors.
  RiskFactor risk_factor = RiskFactor::RecursiveDelete;
  std::string_view description;
};

// Owns its strings, unlike FlagAnalysis, so a mapping does not depend on the lifetime of the data
// it was built from.
struct MitreMapping {
  std::string technique_id;
  std::string technique_name;
  std::string tactic;
};

// One simple command within a larger line. analyze_segment fills everything except the score,
// which it leaves at 0 for the scorer.
struct CommandAnalysis {
  std::string command;
  // Absent when the segment has no command name; the intent is then Execute and the capabilities
  // stay empty.
  std::optional<std::string> executable;
  // A list, although the analyzer puts exactly one intent in it.
  std::vector<Intent> intent;
  // Never empty after analyze_segment: a command without paths gets one default target, so readers
  // can rely on a first element.
  std::vector<Target> targets;
  std::vector<FlagAnalysis> flags;
  // An eight-bit field wraps on assignment: a sum of 260 would be stored as 4. Limit the sum in a
  // wider type before storing it here.
  std::uint8_t score = 0;
  // Kept in the order found: flags first, then injection rules, zsh rules and parser warnings. The
  // overall list in AnalysisResult is ordered by display name instead.
  std::vector<RiskFactor> risk_factors;
  Reversibility reversibility = Reversibility::HardToReverse;
  std::vector<BinaryCapability> capabilities;
};

// Tagged unions: `path` is used only by SensitiveFile / FileWrite, `method` only by Encoding.
struct TaintSource {
  // The kind has to be read first, since the default Stdin and the other kinds without a path
  // leave the string unused.
  TaintSourceKind kind = TaintSourceKind::Stdin;
  std::string path;
};
struct TaintProp {
  TaintPropKind kind = TaintPropKind::Passthrough;
  std::string method;
};
struct TaintSink {
  TaintSinkKind kind = TaintSinkKind::Display;
  std::string path;
};

// One path of data from a source to a sink. The propagators are the steps in between, so an empty
// list describes data that reaches the sink with no recorded step.
struct TaintFlow {
  TaintSource source;
  std::vector<TaintProp> propagators;
  TaintSink sink;
  std::uint8_t escalation = 0;
  // A view, so assign it only from text that lives as long as the program.
  std::string_view escalation_reason;  // from the constant escalation table
};

// Belongs to the command line as a whole, not to one sub-command; a single flow type covers the
// line, and Mixed exists for lines that join commands in different ways.
struct PipelineFlow {
  FlowType flow_type = FlowType::Pipe;
  std::vector<TaintFlow> taint_flows;
  std::uint8_t composite_score = 0;
};

// The verdict on a complete command line, with the analyses of its parts in sub_commands. It owns
// its strings, and the audit moves the command, reason and risk factors out of it, after which
// those fields must not be read again.
struct AnalysisResult {
  std::string command;
  std::uint8_t score = 0;
  RiskLevel level = RiskLevel::Safe;
  QuickDecision quick_decision = QuickDecision::Safe;
  std::string reason;
  std::vector<RiskFactor> risk_factors;
  std::vector<CommandAnalysis> sub_commands;
  // Absent is different from a present flow with an empty taint_flows list.
  std::optional<PipelineFlow> pipeline_flow;
  std::vector<MitreMapping> mitre_mappings;
  ParseConfidence parse_confidence = ParseConfidence::Full;
};

}  // namespace corvane
