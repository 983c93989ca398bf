// The clusters family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kClustersFamily{"clusters", {}};

}  // namespace corvane::knowledge
