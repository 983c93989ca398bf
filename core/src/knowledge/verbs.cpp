#include "knowledge/verbs.h"

#include <algorithm>
#include <cctype>

namespace corvane::knowledge {
namespace {

// Verbs that destroy what they name, as tools spell them in their subcommands.
constexpr std::string_view kDestroying[] = {
    "delete",       "del",         "destroy",    "drop",       "purge",  "remove",   "rm",
    "rmi",          "rb",          "terminate",  "prune",      "flush",  "flushall", "flushdb",
    "truncate",     "wipe",        "erase",      "reset",      "revoke", "disable",  "uninstall",
    "unpublish",    "yank",        "deregister", "unregister", "nuke",   "shred",    "teardown",
    "decommission", "deprovision", "expunge",    "obliterate"};

// `verb` is in lower case.
bool same_ignoring_case(std::string_view part, std::string_view verb) {
  return part.size() == verb.size() &&
         std::equal(part.begin(), part.end(), verb.begin(), [](char a, char b) {
           return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
         });
}

bool is_destroying(std::string_view part) {
  return std::any_of(std::begin(kDestroying), std::end(kDestroying),
                     [part](std::string_view verb) { return same_ignoring_case(part, verb); });
}

// A subcommand word: letters, digits and the separators tools use in verbs ("delete-job",
// "apps:destroy", "delete_queue"); a path, a file name or a sentence is not one.
bool is_verb_token(std::string_view word) {
  return !word.empty() && word.size() <= 48 && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':';
  });
}

// Some part of the token, split at - _ :, is a destroying verb.
bool has_destroying_part(std::string_view token) {
  while (!token.empty()) {
    const std::size_t cut = token.find_first_of("-_:");
    if (is_destroying(token.substr(0, cut))) return true;
    if (cut == std::string_view::npos) return false;
    token.remove_prefix(cut + 1);
  }
  return false;
}

}  // namespace

constexpr Row kDestroyingVerb{
    .id = "verbs.destroying-verb",
    .decision = GuardDecision::Ask,
    .description = "a program the guard does not know, told to delete, destroy or drop",
    .examples = kWords<"acmectl apis delete --name x", "blobtool buckets rm data",
                       "queuectl delete_queue orders", "topicsctl --purge --topic payments",
                       "./deploy.sh destroy production", "acmectl apps:destroy web">,
    .near_misses = kWords<"mytool list", "mytool status --verbose", "pytest tests/test_delete.py",
                          "mytool run drop-shadow.css">,
};

bool names_destroying_verb(const SimpleCommand& command) {
  int positional = 0;
  for (const Word& word : command.args()) {
    const std::string_view v = word.value;
    if (v.starts_with("--")) {
      const std::string_view name = v.substr(2, v.find('=') - 2);
      if (is_verb_token(name) && is_destroying(name)) return true;
      continue;
    }
    if (v.starts_with('-')) continue;
    if (++positional > 2) return false;
    if (is_verb_token(v) && has_destroying_part(v)) return true;
  }
  return false;
}

}  // namespace corvane::knowledge
