// The containers family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kContainersFamily{"containers", {}};

}  // namespace corvane::knowledge
