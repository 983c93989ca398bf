// The git family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kGitFamily{"git", {}};

}  // namespace corvane::knowledge
