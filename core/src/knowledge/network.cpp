// The network family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kNetworkFamily{"network", {}};

}  // namespace corvane::knowledge
