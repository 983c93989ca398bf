// The disks family.
#include "knowledge/families.h"

namespace corvane::knowledge {

constexpr Family kDisksFamily{"disks", {}};

}  // namespace corvane::knowledge
