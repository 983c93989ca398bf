// Paths interpreted against the caller's execution context. Purely textual.
#pragma once

#include <string>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

std::string normalize_path(std::string_view path);

TargetScope resolve_scope(std::string_view path, const ClassifyContext* context);

// Score points for touching `path` with `intent`; 5 without a context.
int context_adjustment(std::string_view path, Intent intent, const ClassifyContext* context);

}  // namespace corvane
