// The guard's tables as the guard calls them: destructive, read-only, filter and cleanup
// operations, and the user's block/allow rules.
#pragma once

#include "guard/user_rules.h"
#include "rules/destructive.h"
#include "rules/read_only.h"
