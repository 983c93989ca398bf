// Every tool family the guard knows, and the lookup of a program by its name.
#pragma once

#include <span>
#include <string_view>

#include "knowledge/row.h"

namespace corvane::knowledge {

// The families in a fixed order; their rows in table order.
std::span<const Family> families();

// The programs (of any family) named `name`: a base name as written ("git"), also with a
// version suffix ("python3.11", "gcc-12") when only the name without it is known. Empty
// when no family knows it.
std::span<const Program* const> find_programs(std::string_view name);

}  // namespace corvane::knowledge
