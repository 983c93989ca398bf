// corvane: static risk classification of shell command lines.
//
// Every entry point is a pure function of its arguments (plus the rule file it
// discovers), never throws, and returns a complete result for any input.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/parsed.h"
#include "corvane/rule_config.h"
#include "corvane/types.h"

namespace corvane {

// `context` may be null: no context.
AnalysisResult classify(std::string_view command, const ClassifyContext* context = nullptr);
std::vector<AnalysisResult> classify_batch(std::span<const std::string_view> commands,
                                           const ClassifyContext* context = nullptr);
RiskLevel risk_level(std::string_view command);
std::uint8_t risk_score(std::string_view command);

// One classification with an already discovered rule set (null: none).
AnalysisResult classify_inner(std::string_view command, const ClassifyContext* context,
                              const RuleConfig* rules);

// Segments, operators and warnings of one command line. The shell does not change parsing.
ParsedCommand parse(std::string_view command, ShellKind shell = ShellKind::Bash);

// Compact JSON text of results; appends to `out`.
void write_json(const AnalysisResult& result, std::string& out);
void write_json(std::span<const AnalysisResult> results, std::string& out);

}  // namespace corvane
