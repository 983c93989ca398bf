// The destructive-operation table: operations whose loss the user cannot undo (deny)
// or can undo only with effort (ask), matched on a simple command's parsed words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/types.h"
#include "guard/command.h"
#include "rules/arguments.h"

namespace corvane::guarding {

// What a row needs beyond options and targets, where data cannot say it.
enum class DestructiveCheck : std::uint8_t {
  None,
  DdWritesDevice,         // dd of=/dev/sdX
  DdWritesSystem,         // dd of=/etc/...
  OntoDevNull,            // mv ... /dev/null
  WorldWritableMode,      // chmod 777, a+rwx, o+w
  PushRewritesRef,        // git push origin +main, git push origin :main
  WholeTreePathspec,      // git checkout . / git restore :/
  BranchForceDelete,      // git branch -D, --delete --force
  KubectlBroadDelete,     // kubectl delete namespace|pv|pvc ...
  ComposeDownVolumes,     // docker compose ... down -v
  AutoApprove,            // terraform apply -auto-approve, -destroy
  SqlDestroys,            // DROP, TRUNCATE, DELETE without WHERE in -c/-e/--command/--query
  SqliteDestroys,         // sqlite3 DB "DROP TABLE ..."
  MongoDestroys,          // --eval "db.dropDatabase()"
  RedisFlush,             // redis-cli FLUSHALL
  KillsEverything,        // kill -9 -1, kill -- -1
  FindDeletesAll,         // find / -delete: no name, path, time or size test
  FindDeletesFiltered,    // find / -name '*.core' -delete
  FindDeletesUnknown,     // find "$DIR" -delete
  RsyncDeletesOntoBroad,  // rsync --delete src/ /  or onto home
  HistoryFile,            // an operand is a shell history file
  HistoryVariable,        // unset HISTFILE, export HISTSIZE=0
  HistoryOption,          // set +o history
  PartedWrites,           // parted DEV mklabel|rm|mkpart|resizepart
  InitHalts,              // init 0, init 6, telinit 0
};
inline constexpr std::array<std::string_view, 25> kDestructiveCheckNames{"none",
                                                                         "dd_writes_device",
                                                                         "dd_writes_system",
                                                                         "onto_dev_null",
                                                                         "world_writable_mode",
                                                                         "push_rewrites_ref",
                                                                         "whole_tree_pathspec",
                                                                         "branch_force_delete",
                                                                         "kubectl_broad_delete",
                                                                         "compose_down_volumes",
                                                                         "auto_approve",
                                                                         "sql_destroys",
                                                                         "sqlite_destroys",
                                                                         "mongo_destroys",
                                                                         "redis_flush",
                                                                         "kills_everything",
                                                                         "find_deletes_all",
                                                                         "find_deletes_filtered",
                                                                         "find_deletes_unknown",
                                                                         "rsync_deletes_onto_broad",
                                                                         "history_file",
                                                                         "history_variable",
                                                                         "history_option",
                                                                         "parted_writes",
                                                                         "init_halts"};
constexpr std::string_view name(DestructiveCheck v) {
  return kDestructiveCheckNames[static_cast<std::size_t>(v)];
}

struct DestructiveRow {
  std::string_view subcommand;                // "" for none; "stash drop" for two words
  std::span<const std::string_view> any_of;   // at least one of these options; empty: none needed
  std::span<const std::string_view> none_of;  // none of these options
  TargetSet targets;  // 0: no condition; else some operand (after `skip`) is of these kinds
  std::uint8_t skip;  // leading operands that are not targets (chmod's mode)
  DestructiveCheck check;
  GuardDecision decision;  // Deny, or Ask where the loss is recoverable
  RiskFactor risk_factor;
  std::string_view description;
};

struct DestructiveProgram {
  std::string_view name;
  Program program;
  std::span<const DestructiveRow> rows;
};

std::span<const DestructiveProgram> destructive_programs();

// The strictest row the command matches (deny before ask; the first such row in table
// order), or nothing. Also a write redirection onto a block device or a shell history
// file, and assignments that switch the history off.
std::optional<RowMatch> match_destructive(const SimpleCommand& command,
                                          const ClassifyContext* context);

// A fork bomb defined as a function: its body runs the function itself through a pipe
// (":(){ :|:& };:"). For the walk, which sees function definitions.
std::optional<RowMatch> match_fork_bomb(std::string_view function_name,
                                        std::span<const SimpleCommand> body);

}  // namespace corvane::guarding
