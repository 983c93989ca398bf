// The backups family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kBackupsFamily{"backups", {}};

}  // namespace corvane::knowledge
