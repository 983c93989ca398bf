// The databases family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kDatabasesFamily{"databases", {}};

}  // namespace corvane::knowledge
