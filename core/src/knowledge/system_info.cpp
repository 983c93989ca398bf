// The system info family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kSystemInfoFamily{"system-info", {}};

}  // namespace corvane::knowledge
