#include "knowledge/functions.h"

#include <algorithm>

namespace corvane::knowledge {

constexpr Row kForkBomb{
    .id = "shell.fork-bomb",
    .description = "a function that pipes into itself multiplies until the machine stops",
    .examples = kWords<":(){ :|:& };:", "bomb() { bomb | bomb & }; bomb">,
    .near_misses = kWords<"f() { echo hi | grep h; }; f">,
};

bool is_fork_bomb(std::string_view function_name, std::span<const SimpleCommand> body) {
  if (function_name.empty()) return false;
  return std::any_of(body.begin(), body.end(), [&](const SimpleCommand& c) {
    return c.name() == function_name && (c.piped_in || c.piped_out);
  });
}

}  // namespace corvane::knowledge
