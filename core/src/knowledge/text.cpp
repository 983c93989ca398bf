// The text family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kTextFamily{"text", {}};

}  // namespace corvane::knowledge
