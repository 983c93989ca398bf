// The forges family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kForgesFamily{"forges", {}};

}  // namespace corvane::knowledge
