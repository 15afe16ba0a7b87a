/*
 * Numbers the pages and lists them again in a table, so that code holding just the enum type can
 * reach the whole set through EnumEntries.
 */
#pragma once
// The page identifiers. Values 8, 9 and 28 to 99 are not used.
#include <span>

#include "engine/core/enum_table.h"

namespace Skarnvald {

// Every value is written out, so a page put in between does not shift the numbers after it. A new
// page needs a number not yet taken, because the language accepts two enumerators with equal
// values.
enum class PageState {
  EMPTY = 0,
  LOADING = 1,
  CONNECTING = 2,
  CREATE_USER = 3,
  AUTH_CREATE_USER = 4,
  AUTH_SIGN_IN = 5,
  AUTH_RESET_PASSWORD = 6,
  AUTH_CHANGE_NAME = 7,
  MAIN = 10,
  HOW_TO_CAPTAINS = 11,
  HOW_TO = 12,
  INVENTORY_HUB = 13,
  HOW_TO_UNITS = 14,
  FRIENDS = 15,
  NEWS = 16,
  STREAMING = 17,
  SETTINGS = 18,
  SHOP = 19,
  HOW_TO_RULES = 20,
  HOW_TO_GLOBAL_BUFFS = 21,
  HOW_TO_SYNERGIES = 22,
  HOW_TO_TERMINOLOGY = 23,
  INVENTORY_UNITS = 24,
  BATTLEPASS = 25,
  POSTMATCH = 26,
  ACHIEVEMENTS = 27,
  BATTLE_UI = 100,
  MODEL_VIEWER = 9000,
  TEST = 9001,
};

// One row per enumerator, in the order of the enum. A value is no index into this table: MAIN is
// 10 but its row has index 8, so a lookup has to compare values.
inline constexpr engine::EnumEntry<PageState> kPageStateEntries[] = {
    SKV_ENUM_ENTRY(PageState, EMPTY),
    SKV_ENUM_ENTRY(PageState, LOADING),
    SKV_ENUM_ENTRY(PageState, CONNECTING),
    SKV_ENUM_ENTRY(PageState, CREATE_USER),
    SKV_ENUM_ENTRY(PageState, AUTH_CREATE_USER),
    SKV_ENUM_ENTRY(PageState, AUTH_SIGN_IN),
    SKV_ENUM_ENTRY(PageState, AUTH_RESET_PASSWORD),
    SKV_ENUM_ENTRY(PageState, AUTH_CHANGE_NAME),
    SKV_ENUM_ENTRY(PageState, MAIN),
    SKV_ENUM_ENTRY(PageState, HOW_TO_CAPTAINS),
    SKV_ENUM_ENTRY(PageState, HOW_TO),
    SKV_ENUM_ENTRY(PageState, INVENTORY_HUB),
    SKV_ENUM_ENTRY(PageState, HOW_TO_UNITS),
    SKV_ENUM_ENTRY(PageState, FRIENDS),
    SKV_ENUM_ENTRY(PageState, NEWS),
    SKV_ENUM_ENTRY(PageState, STREAMING),
    SKV_ENUM_ENTRY(PageState, SETTINGS),
    SKV_ENUM_ENTRY(PageState, SHOP),
    SKV_ENUM_ENTRY(PageState, HOW_TO_RULES),
    SKV_ENUM_ENTRY(PageState, HOW_TO_GLOBAL_BUFFS),
    SKV_ENUM_ENTRY(PageState, HOW_TO_SYNERGIES),
    SKV_ENUM_ENTRY(PageState, HOW_TO_TERMINOLOGY),
    SKV_ENUM_ENTRY(PageState, INVENTORY_UNITS),
    SKV_ENUM_ENTRY(PageState, BATTLEPASS),
    SKV_ENUM_ENTRY(PageState, POSTMATCH),
    SKV_ENUM_ENTRY(PageState, ACHIEVEMENTS),
    SKV_ENUM_ENTRY(PageState, BATTLE_UI),
    SKV_ENUM_ENTRY(PageState, MODEL_VIEWER),
    SKV_ENUM_ENTRY(PageState, TEST),
};
// The span views a constant with static storage, so a caller may keep it.
constexpr std::span<const engine::EnumEntry<PageState>> EnumEntries(PageState) { return kPageStateEntries; }

}  // namespace Skarnvald
