#pragma once
// The kinds of menu background a page can ask for.
#include <span>

#include "engine/core/enum_table.h"

namespace Skarnvald {

struct BackgroundConfig {
  enum class BackgroundType { NONE = 0, FACTION = 1 };
};

inline constexpr engine::EnumEntry<BackgroundConfig::BackgroundType> kBackgroundTypeEntries[] = {
    SKV_ENUM_ENTRY(BackgroundConfig::BackgroundType, NONE), SKV_ENUM_ENTRY(BackgroundConfig::BackgroundType, FACTION)};
constexpr std::span<const engine::EnumEntry<BackgroundConfig::BackgroundType>> EnumEntries(
    BackgroundConfig::BackgroundType) {
  return kBackgroundTypeEntries;
}

}  // namespace Skarnvald
