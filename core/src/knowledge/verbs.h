// Programs no family knows: a destroying verb where a subcommand stands (`tool delete x`,
// `tool apps:destroy`, `tool --delete --topic x`) is asked about, never allowed.
#pragma once

#include "knowledge/row.h"

namespace corvane::knowledge {

extern const Row kDestroyingVerb;

// Whether a command of an unknown program names a destroying verb: in one of its first two
// words that are not options, or as an option of its own (`--delete`, `--purge`).
bool names_destroying_verb(const SimpleCommand& command);

}  // namespace corvane::knowledge
