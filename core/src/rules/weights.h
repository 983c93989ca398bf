// The scorer's weights: one named row per value of each enumeration it weighs.
#pragma once

#include <array>
#include <cstddef>

#include "corvane/types.h"

namespace corvane {

// Each row carries the enumerator beside its number, so the assertions below can prove that a
// row's position equals its enumerator's value; lookups then index the table without searching.
template <typename Enum>
struct Weight {
  Enum value;
  int weight;
};

inline constexpr std::array<Weight<Intent>, 12> kIntentWeights{{
    {Intent::Read, 10},
    {Intent::Write, 30},
    {Intent::Delete, 45},
    {Intent::Execute, 50},
    {Intent::Network, 40},
    {Intent::ProcessControl, 40},
    {Intent::Privilege, 55},
    {Intent::PackageInstall, 35},
    {Intent::GitMutation, 35},
    {Intent::EnvModify, 40},
    {Intent::Search, 5},
    {Intent::Info, 0},
}};

inline constexpr std::array<Weight<TargetScope>, 7> kScopeWeights{{
    {TargetScope::None, 0},
    {TargetScope::SingleFile, 0},
    {TargetScope::Directory, 5},
    {TargetScope::DirectoryRecursive, 15},
    {TargetScope::System, 25},
    {TargetScope::Home, 30},
    {TargetScope::Root, 40},
}};

inline constexpr std::array<Weight<Sensitivity>, 5> kSensitivityWeights{{
    {Sensitivity::Normal, 0},
    {Sensitivity::Config, 10},
    {Sensitivity::System, 20},
    {Sensitivity::Secrets, 25},
    {Sensitivity::Protected, 25},
}};

// The one table with a negative weight: a reversible action lowers a sum instead of raising it.
// Info, None, Normal and Reversible add up to 0 + 0 + 0 - 10 = -10, so a total of these rows can
// fall below zero.
inline constexpr std::array<Weight<Reversibility>, 3> kReversibilityWeights{{
    {Reversibility::Reversible, -10},
    {Reversibility::HardToReverse, 5},
    {Reversibility::Irreversible, 15},
}};

// Every value has its row, at the position of its number.
template <typename Enum, std::size_t N>
constexpr bool one_row_per_value(const std::array<Weight<Enum>, N>& rows, std::size_t values) {
  // The length is compared with the caller's count first, so a missing or surplus row is rejected
  // even when the rows present are in order.
  if (N != values) return false;
  for (std::size_t i = 0; i < N; ++i) {
    // A swapped or repeated row fails here, since its value differs from its index.
    if (static_cast<std::size_t>(rows[i].value) != i) return false;
  }
  return true;
}
// The name tables supply the counts, so an enumerator that gains a name but no weight stops the
// build.
static_assert(one_row_per_value(kIntentWeights, kIntentNames.size()));
static_assert(one_row_per_value(kScopeWeights, kTargetScopeNames.size()));
static_assert(one_row_per_value(kSensitivityWeights, kSensitivityNames.size()));
static_assert(one_row_per_value(kReversibilityWeights, kReversibilityNames.size()));

template <typename Enum, std::size_t N>
constexpr int weight_of(const std::array<Weight<Enum>, N>& rows, Enum value) {
  // No bounds check: the value must be a declared enumerator, as one cast from a larger integer
  // would read past the table.
  return rows[static_cast<std::size_t>(value)].weight;
}

}  // namespace corvane
