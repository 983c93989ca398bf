// Built-in binary capability table.
#pragma once

#include <span>
#include <string_view>

#include "corvane/types.h"

namespace corvane {

struct CapabilityEntry {
  std::string_view name;
  std::span<const BinaryCapability> capabilities;
};

std::span<const CapabilityEntry> capability_entries();

// Capabilities of the first entry named `base_name`; empty when there is none.
std::span<const BinaryCapability> lookup_capabilities(std::string_view base_name);

}  // namespace corvane
