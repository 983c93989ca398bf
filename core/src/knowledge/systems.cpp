// The systems family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kSystemsFamily{"systems", {}};

}  // namespace corvane::knowledge
