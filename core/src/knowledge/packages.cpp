// The packages family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kPackagesFamily{"packages", {}};

}  // namespace corvane::knowledge
