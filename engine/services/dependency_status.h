#pragma once
// Whether an outside service's client can run on this device: the answer of a
// dependency check (identity, push messaging).
#include <span>

#include "engine/core/enum_table.h"

namespace engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

inline constexpr EnumEntry<DependencyStatus> kDependencyStatusEntries[] = {
    SKV_ENUM_ENTRY(DependencyStatus, Available),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableDisabled),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableInvalid),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableMissing),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailablePermission),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableUpdaterequired),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableUpdating),
    SKV_ENUM_ENTRY(DependencyStatus, UnavailableOther),
};
constexpr std::span<const EnumEntry<DependencyStatus>> EnumEntries(DependencyStatus) {
  return kDependencyStatusEntries;
}

}  // namespace engine
