#pragma once
// The content format of the run (which layout variant of pages, dialogs, realms and
// videos is used). The game manager carries it as GameManager::GameFormatType.
#include <span>

#include "engine/core/enum_table.h"

namespace Skarnvald {

enum class GameFormatType { PORTRAIT = 0, LANDSCAPE = 1 };

// Names for templates ("contentFormat": "LANDSCAPE").
inline constexpr engine::EnumEntry<GameFormatType> kGameFormatTypeEntries[] = {
    SKV_ENUM_ENTRY(GameFormatType, PORTRAIT), SKV_ENUM_ENTRY(GameFormatType, LANDSCAPE)};
constexpr std::span<const engine::EnumEntry<GameFormatType>> EnumEntries(GameFormatType) {
  return kGameFormatTypeEntries;
}

}  // namespace Skarnvald
