/*
 * Fixes a number for each dialog and lists the same enumerators in a constant table, which
 * EnumEntries hands out by enum type.
 */
#pragma once
// The dialog identifiers. Value 7 is not used.
#include <span>

#include "engine/core/enum_table.h"

namespace Skarnvald {

enum class ModalType {
  EMPTY = 0,
  GENERIC_CONFIRM = 1,
  BATTLEPASS_REWARD = 2,
  BATTLE_MENU = 3,
  PLAY_GAME = 4,
  BATTLE_INTERMISSION = 5,
  SETTINGS_MENU = 6,
  REWARDS = 8,
  ACHIEVEMENT_INSPECTION = 9,
  LOBBY = 10,
  TUTORIAL_SELECTOR = 11,
  VIDEO_TUTORIAL = 12,
  ERROR = 100,
  MODEL_VIEWER_SELECTOR = 9999,
  TEST = 10000,
};

// Kept by hand: a new enumerator needs its row here too, as the compiler does not tie the two
// lists together. Position is not value: REWARDS is 8 but stands at index 7.
inline constexpr engine::EnumEntry<ModalType> kModalTypeEntries[] = {
    SKV_ENUM_ENTRY(ModalType, EMPTY),
    SKV_ENUM_ENTRY(ModalType, GENERIC_CONFIRM),
    SKV_ENUM_ENTRY(ModalType, BATTLEPASS_REWARD),
    SKV_ENUM_ENTRY(ModalType, BATTLE_MENU),
    SKV_ENUM_ENTRY(ModalType, PLAY_GAME),
    SKV_ENUM_ENTRY(ModalType, BATTLE_INTERMISSION),
    SKV_ENUM_ENTRY(ModalType, SETTINGS_MENU),
    SKV_ENUM_ENTRY(ModalType, REWARDS),
    SKV_ENUM_ENTRY(ModalType, ACHIEVEMENT_INSPECTION),
    SKV_ENUM_ENTRY(ModalType, LOBBY),
    SKV_ENUM_ENTRY(ModalType, TUTORIAL_SELECTOR),
    SKV_ENUM_ENTRY(ModalType, VIDEO_TUTORIAL),
    SKV_ENUM_ENTRY(ModalType, ERROR),
    SKV_ENUM_ENTRY(ModalType, MODEL_VIEWER_SELECTOR),
    SKV_ENUM_ENTRY(ModalType, TEST),
};
// The argument's value is ignored; its type alone picks the overload.
constexpr std::span<const engine::EnumEntry<ModalType>> EnumEntries(ModalType) { return kModalTypeEntries; }

}  // namespace Skarnvald
