// Patterns in .gitignore syntax, matched as git matches them: the last pattern that
// matches a path decides; a pattern without a slash matches a name at any depth below its
// file's folder, one with a slash the path from that folder; ** spans folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::scanning {

class IgnoreRules {
 public:
  // The lines of one ignore file in folder `base` (relative, "" for the root).
  void add_file(std::string_view base, std::string_view text);
  void add_pattern(std::string_view base, std::string_view line);
  // Whether `path` (relative to the root, '/'-separated) is ignored.
  bool ignored(std::string_view path, bool directory) const;

 private:
  struct Pattern {
    std::string base;
    std::vector<std::string> segments;  // the pattern split at '/'
    bool negated = false;
    bool directory_only = false;
    bool anchored = false;
  };
  std::vector<Pattern> patterns_;
};

// Glob matching of one name: * ? [...] and backslash escapes; never crosses '/'.
bool glob_match(std::string_view pattern, std::string_view name);

}  // namespace corvane::scanning
