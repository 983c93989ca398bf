// The toolchains family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kToolchainsFamily{"toolchains", {}};

}  // namespace corvane::knowledge
