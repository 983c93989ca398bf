// The hosting family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kHostingFamily{"hosting", {}};

}  // namespace corvane::knowledge
