#pragma once
// The battle page's page-wide UI state (BattleUI_Page::UIState), shared by every module.
#include <span>

#include "engine/core/enum_table.h"

namespace Skarnvald {

enum class UIState { DEBUG = 0, CLEAR = 1, PLAYING = 2, INTERMISSION = 3, GAME_END = 4, SPECTATING = 5 };

inline constexpr engine::EnumEntry<UIState> kUIStateEntries[] = {
    SKV_ENUM_ENTRY(UIState, DEBUG),        SKV_ENUM_ENTRY(UIState, CLEAR),    SKV_ENUM_ENTRY(UIState, PLAYING),
    SKV_ENUM_ENTRY(UIState, INTERMISSION), SKV_ENUM_ENTRY(UIState, GAME_END), SKV_ENUM_ENTRY(UIState, SPECTATING),
};
constexpr std::span<const engine::EnumEntry<UIState>> EnumEntries(UIState) { return kUIStateEntries; }

}  // namespace Skarnvald
