// The messaging family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kMessagingFamily{"messaging", {}};

}  // namespace corvane::knowledge
