// Shell functions a line defines: a function whose body runs itself through a pipe
// multiplies until the machine stops (a fork bomb).
#pragma once

#include <span>
#include <string_view>

#include "knowledge/row.h"

namespace corvane::knowledge {

extern const Row kForkBomb;

bool is_fork_bomb(std::string_view function_name, std::span<const SimpleCommand> body);

}  // namespace corvane::knowledge
