// The rows of every family as one list.
#include <set>

#include "corvane/knowledge.h"
#include "knowledge/environment.h"
#include "knowledge/flows.h"
#include "knowledge/functions.h"
#include "knowledge/index.h"
#include "knowledge/sensitive_files.h"
#include "knowledge/verbs.h"

namespace corvane {
namespace {

using knowledge::Effect;
using knowledge::Row;

// A proof row is listed as Allow whatever its decision field holds; take() in match.cpp does not
// read that field for proofs either.
GuardDecision decision_of(const Row& row) {
  return row.effect == Effect::Proof ? GuardDecision::Allow : row.decision;
}

KnowledgeRow listed(const Row& row, std::string_view family, std::string_view program) {
  return {row.id,           family,          program,      row.verb,       name(row.effect),
          decision_of(row), row.description, row.examples, row.near_misses};
}

// Reading a credential is denied, the project's secrets asked about, a start-up file's
// writing asked about, an agent's settings' editing denied, a history's wiping denied.
GuardDecision decision_of(knowledge::FileRole role) {
  using knowledge::FileRole;
  // Roles not named here fall to Deny, so a role added to FileRole is listed as denied until it
  // gets its own case.
  return role == FileRole::ProjectSecret || role == FileRole::StartUp ? GuardDecision::Ask
                                                                      : GuardDecision::Deny;
}

}  // namespace

// The order of the blocks below is the order of the list, and it also settles which entry survives
// when an id occurs twice.
std::vector<KnowledgeRow> knowledge_rows() {
  std::vector<KnowledgeRow> rows;
  std::set<std::string_view> seen;
  const auto add = [&](KnowledgeRow row) {
    // insert() reports false for an id already seen, so a row shared by two programs appears once,
    // under the program visited first.
    if (seen.insert(row.id).second) rows.push_back(row);
  };
  for (const knowledge::Family& family : knowledge::families()) {
    for (const knowledge::Program& program : family.programs) {
      for (const Row& row : program.rows) add(listed(row, family.name, program.name));
    }
    for (const Row& row : family.every_command) add(listed(row, family.name, {}));
  }
  for (const Row* row :
       {&knowledge::kForkBomb, &knowledge::kDestroyingVerb, &knowledge::kDownloadRun,
        &knowledge::kSecretToNetwork, &knowledge::kEnvironmentToNetwork}) {
    // These rows are named one by one rather than reached through a family, so the family is cut
    // from the id: "a.b" gives "a", and an id without a dot is used whole.
    const std::string_view id = row->id;
    add(listed(*row, id.substr(0, id.find('.')), {}));
  }
  for (const knowledge::VariableRow& row : knowledge::variable_rows()) {
    const GuardDecision decision = row.effect == knowledge::VariableEffect::Unreadable
                                       ? GuardDecision::Ask
                                       : GuardDecision::None;
    // The variable's name takes the program column, and the verb stays empty.
    add({row.id,
         "env",
         row.name,
         {},
         "variable",
         decision,
         row.description,
         row.examples,
         row.near_misses});
  }
  for (const knowledge::NotableFile& file : knowledge::notable_files()) {
    const std::string_view id = file.id;
    // Files carry no examples or near misses, so both columns stay empty.
    add({file.id,
         id.substr(0, id.find('.')),
         {},
         {},
         "file",
         decision_of(file.role),
         file.description,
         {},
         {}});
  }
  return rows;
}

}  // namespace corvane
