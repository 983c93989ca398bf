/*
 * Turns the lines of ignore files into patterns and decides from them whether a path is ignored.
 * add_file cuts a text into lines, add_pattern appends each usable one to patterns_, and ignored
 * walks that list in order, so files have to be added from the root downward for deeper ones to
 * override. Patterns holding a slash are compared folder by folder in segments_match, which calls
 * glob_match on each pair; the others go straight to glob_match with the last name of the path.
 */
#include "scan/gitignore.h"

namespace corvane::scanning {
namespace {

// Empty parts are dropped, so "/a//b/" gives a and b. The parts are views into `path`, which has
// to outlive them.
std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    if (slash != 0) parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// One character class at pattern[i] ('['): whether `c` is in it; `i` moves past it.
// Without a closing ']' the '[' is a plain character.
bool class_match(std::string_view pattern, std::size_t& i, char c) {
  std::size_t k = i + 1;
  const bool negated = k < pattern.size() && (pattern[k] == '!' || pattern[k] == '^');
  if (negated) ++k;
  bool matched = false;
  // A ']' in first place is a member, not the end: []a] matches ']' and 'a'.
  bool first = true;
  for (; k < pattern.size() && (first || pattern[k] != ']'); ++k, first = false) {
    char low = pattern[k];
    if (low == '\\' && k + 1 < pattern.size()) low = pattern[++k];
    char high = low;
    // A '-' makes a range only with a member behind it: [a-c] takes a to c, while [a-] takes 'a'
    // and '-'.
    if (k + 2 < pattern.size() && pattern[k + 1] == '-' && pattern[k + 2] != ']') {
      high = pattern[k + 2];
      if (high == '\\' && k + 3 < pattern.size()) ++k;
      high = pattern[k + 2];
      k += 2;
    }
    if (c >= low && c <= high) matched = true;
  }
  if (k >= pattern.size()) {
    ++i;
    return c == '[';
  }
  i = k + 1;
  return matched != negated;
}

// One element of the pattern at pattern[i] against c: true and `i` past it on a match.
bool element_match(std::string_view pattern, std::size_t& i, char c) {
  const char p = pattern[i];
  if (p == '?') {
    ++i;
    return true;
  }
  if (p == '[') return class_match(pattern, i, c);
  // A backslash at the very end has nothing to escape and is compared as itself below.
  if (p == '\\' && i + 1 < pattern.size()) {
    i += 2;
    return pattern[i - 1] == c;
  }
  ++i;
  return p == c;
}

// The elements matched one after the other, * backtracking to its last position: time
// bounded by the product of the lengths.
bool segments_match(const std::vector<std::string>& pattern,
                    const std::vector<std::string_view>& path, std::size_t from) {
  std::size_t p = from;
  std::size_t t = 0;
  std::size_t star = std::string::npos;
  std::size_t mark = 0;
  while (t < path.size()) {
    if (p < pattern.size() && pattern[p] == "**") {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && glob_match(pattern[p], path[t])) {
      ++p;
      ++t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "**") ++p;
  return p == pattern.size();
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t mark = 0;
  while (t < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      star = p;
      mark = t;
      continue;
    }
    // element_match can move its index even on a mismatch, so it gets a copy and p follows only on
    // a match.
    std::size_t next = p;
    if (p < pattern.size() && element_match(pattern, next, name[t])) {
      p = next;
      ++t;
    } else if (star != std::string_view::npos) {
      // Also reached when the pattern runs out before the name: *.c against a.c.c matches the
      // first .c, then retries further on and ends on the second.
      p = star;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void IgnoreRules::add_file(std::string_view base, std::string_view text) {
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    add_pattern(base, text.substr(0, newline));
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
}

void IgnoreRules::add_pattern(std::string_view base, std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  // Trailing blanks go, unless escaped.
  while (!line.empty() && line.back() == ' ' &&
         !(line.size() >= 2 && line[line.size() - 2] == '\\')) {
    line.remove_suffix(1);
  }
  if (line.empty() || line.front() == '#') return;
  Pattern pattern;
  pattern.base = std::string(base);
  if (line.front() == '!') {
    pattern.negated = true;
    line.remove_prefix(1);
  } else if (line.starts_with("\\!") || line.starts_with("\\#")) {
    line.remove_prefix(1);
  }
  // Taken off before the slash test below, since a trailing slash does not anchor: build/ matches
  // a folder at any depth, /build only one directly in `base`.
  if (line.ends_with('/')) {
    pattern.directory_only = true;
    line.remove_suffix(1);
  }
  pattern.anchored = line.find('/') != std::string_view::npos;
  for (std::string_view part : split(line)) pattern.segments.emplace_back(part);
  // ignored reads segments.front(), so a pattern left without segments, as from "/" or "!", must
  // not be stored.
  if (pattern.segments.empty()) return;
  patterns_.push_back(std::move(pattern));
}

// Judges `path` alone: with build/ listed, the folder build is ignored but the file build/x.o is
// not, so a caller has to skip what lies below an ignored folder.
bool IgnoreRules::ignored(std::string_view path, bool directory) const {
  bool ignored = false;
  std::vector<std::string_view> parts;
  std::string_view split_for;
  for (const Pattern& pattern : patterns_) {
    if (pattern.negated != ignored) continue;  // cannot change the outcome
    if (pattern.directory_only && !directory) continue;
    std::string_view relative = path;
    // The '/' check keeps rules of src away from src2/a; the base folder itself is not covered by
    // its own rules either.
    if (!pattern.base.empty()) {
      if (!path.starts_with(pattern.base) || path.size() <= pattern.base.size() ||
          path[pattern.base.size()] != '/') {
        continue;
      }
      relative = path.substr(pattern.base.size() + 1);
    }
    bool matched = false;
    if (pattern.anchored) {
      // Patterns of one file share a base, so the split is kept until `relative` changes.
      // Comparing pointer and length is enough, as each is a view of the same path.
      if (split_for.data() != relative.data() || split_for.size() != relative.size()) {
        parts = split(relative);
        split_for = relative;
      }
      matched = segments_match(pattern.segments, parts, 0);
    } else {
      const std::size_t slash = relative.rfind('/');
      const std::string_view name =
          slash == std::string_view::npos ? relative : relative.substr(slash + 1);
      matched = glob_match(pattern.segments.front(), name);
    }
    if (matched) ignored = !pattern.negated;
  }
  return ignored;
}

}  // namespace corvane::scanning
