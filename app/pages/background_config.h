#pragma once
// The kinds of menu background a page can ask for, and which background content each
// faction's captain stands on in either screen format.
#include <optional>
#include <span>
#include <string>

#include "engine/core/enum_table.h"
#include "game/model/faction.h"

namespace Skarnvald {

struct BackgroundConfig {
  enum class BackgroundType { NONE = 0, FACTION = 1 };

  // Content addresses of the background templates.
  std::string factionHalvarenLandscape;
  std::string factionHalvarenPortrait;

  // The reference for the run's screen format for factions 1-13 (every faction stands on
  // the same pair); none for other values.
  std::optional<std::string> GetAssetRefFromFaction(Faction::Type faction) const;
  std::string GetAssetReferenceForFormat(const std::string& landscape, const std::string& portrait) const;
};

inline constexpr engine::EnumEntry<BackgroundConfig::BackgroundType> kBackgroundTypeEntries[] = {
    SKV_ENUM_ENTRY(BackgroundConfig::BackgroundType, NONE), SKV_ENUM_ENTRY(BackgroundConfig::BackgroundType, FACTION)};
constexpr std::span<const engine::EnumEntry<BackgroundConfig::BackgroundType>> EnumEntries(
    BackgroundConfig::BackgroundType) {
  return kBackgroundTypeEntries;
}

}  // namespace Skarnvald
