// The secrets family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kSecretsFamily{"secrets", {}};

}  // namespace corvane::knowledge
