// Custom rules read from a project or user TOML rule file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/types.h"

namespace corvane {

struct AllowRule {
  std::string pattern;
  std::string reason = "Allowed by project rules";
};

struct BlockRule {
  std::string pattern;
  std::string reason = "Blocked by project rules";
  std::optional<std::string> mitre;
};

struct CustomFlagRule {
  std::vector<std::string> flags;
  std::int8_t modifier = 10;
  std::string description;
};

struct CustomCommandRule {
  std::string name;
  std::string intent = "execute";
  std::uint8_t base_weight = 50;
  std::string reversibility = "hard_to_reverse";
  std::optional<std::string> mitre;
  std::vector<CustomFlagRule> dangerous_flags;
};

struct CustomPathRule {
  std::string pattern;
  std::string sensitivity = "normal";
  std::string description = "Custom path rule";
};

struct ScoreOverride {
  std::string command;
  std::uint8_t score = 0;
  std::optional<std::string> reason;
};

struct RuleConfig {
  std::vector<AllowRule> allow;
  std::vector<BlockRule> block;
  std::vector<CustomCommandRule> commands;
  std::vector<CustomPathRule> paths;
  std::vector<ScoreOverride> overrides;

  // Finds the first existing candidate rule file (project root, cwd, then
  // $HOME/.config/corvane/rules.toml) and loads it. Absent when none exists or
  // the one found cannot be used.
  static std::optional<RuleConfig> discover(const ClassifyContext* context);
  // Reads and parses one file; reports failures on standard error.
  static std::optional<RuleConfig> from_file(const std::string& path);
  // Absent when the text is not valid TOML.
  static std::optional<RuleConfig> from_toml(std::string_view text);
};

}  // namespace corvane
