// Paths interpreted against the caller's execution context, as text only.
#include "context.h"

#include <algorithm>
#include <array>
#include <span>

namespace corvane {
namespace {

constexpr std::array<std::string_view, 10> kSystemPrefixes{
    "/etc", "/usr", "/bin", "/sbin", "/lib", "/var", "/opt", "/proc", "/sys", "/boot"};

constexpr std::array<std::string_view, 10> kGeneratedPrefixes{
    "build",  "dist",         "target",      "out",   "tmp",
    ".cache", "node_modules", "__pycache__", ".next", ".nuxt"};

bool starts_with_any(std::string_view text, std::span<const std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view prefix) { return text.starts_with(prefix); });
}

bool modifies(Intent intent) {
  return intent == Intent::Write || intent == Intent::Delete;
}

// The path as the command would see it: relative paths are joined to the working
// directory, or to the project root when there is no working directory.
std::string absolute_form(std::string normalized, const ClassifyContext& context) {
  if (!normalized.empty() && (normalized.front() == '/' || normalized.front() == '~'))
    return normalized;
  const std::optional<std::string>& base = context.cwd ? context.cwd : context.project_root;
  if (!base || base->empty()) return normalized;
  std::string_view rest = normalized;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  std::string joined = normalize_path(*base);
  joined += '/';
  joined += rest;
  return normalize_path(joined);
}

// Writing or deleting inside the project is expected, generated folders even more
// so; writing or deleting outside it is not.
int project_points(std::string_view absolute, Intent intent, const ClassifyContext& context) {
  if (!context.project_root) return 0;
  const std::string root = normalize_path(*context.project_root);
  if (!absolute.starts_with(root)) return modifies(intent) ? 20 : 0;
  int points = modifies(intent) ? -10 : 0;
  std::string_view inside = absolute.substr(root.size());
  while (inside.starts_with('/')) inside.remove_prefix(1);
  if (starts_with_any(inside, kGeneratedPrefixes)) points -= 15;
  return points;
}

// The working directory is compared as the caller wrote it.
int home_points(std::string_view absolute, const ClassifyContext& context) {
  if (!context.home_dir || !context.cwd) return 0;
  const std::string home = normalize_path(*context.home_dir);
  if (!absolute.starts_with(home)) return 0;
  return !context.cwd->starts_with(home) || absolute == home ? 15 : 0;
}

int protected_points(std::string_view absolute, const ClassifyContext& context) {
  const auto& guarded = context.protected_paths;
  const bool hit = std::any_of(guarded.begin(), guarded.end(), [&](const std::string& part) {
    return absolute.find(part) != std::string_view::npos;
  });
  return hit ? 25 : 0;
}

}  // namespace

std::string normalize_path(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  // Replacing "//" by "/" until none is left collapses every run of slashes.
  std::string normalized;
  normalized.reserve(path.size());
  for (const char c : path) {
    if (c == '/' && normalized.ends_with('/')) continue;
    normalized.push_back(c);
  }
  return normalized;
}

TargetScope resolve_scope(std::string_view path, const ClassifyContext* context) {
  const std::string normalized = normalize_path(path);
  if (normalized == "/") return TargetScope::Root;
  if (context != nullptr && context->home_dir && normalized == normalize_path(*context->home_dir))
    return TargetScope::Home;
  if (normalized == "~") return TargetScope::Home;
  if (starts_with_any(normalized, kSystemPrefixes)) return TargetScope::System;
  return TargetScope::SingleFile;
}

int context_adjustment(std::string_view path, Intent intent, const ClassifyContext* context) {
  if (context == nullptr) return 5;
  const std::string absolute = absolute_form(normalize_path(path), *context);
  return project_points(absolute, intent, *context) + home_points(absolute, *context) +
         protected_points(absolute, *context);
}

}  // namespace corvane
