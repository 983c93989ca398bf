// The cloud family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kCloudFamily{"cloud", {}};

}  // namespace corvane::knowledge
