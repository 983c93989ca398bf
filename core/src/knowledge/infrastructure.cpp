// The infrastructure family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kInfrastructureFamily{"infrastructure", {}};

}  // namespace corvane::knowledge
