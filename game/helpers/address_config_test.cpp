/*
 * Pins both lookups of AddressConfig: server names to effect types, and effect types to addresses.
 * One test checks the whole address table for gaps and duplicates, while the others compare chosen
 * rows with literal values, so a shifted table is caught even when every row is still filled and
 * unique.
 */
#include "game/helpers/address_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Skarnvald {
namespace {

using ET = AddressConfig::EffectType;

TEST(AddressConfig, ServerNamesMatchExactly) {
  // The near misses matter as much as the hits: a change to case-blind, trimmed or prefix matching
  // would break the rows that expect NONE.
  struct Case {
    const char* name;
    ET type;
  } cases[] = {
      {"heal", ET::GENERAL_HEAL},
      {"Heal", ET::NONE},
      {"heal ", ET::NONE},
      {"", ET::NONE},
      {"stun", ET::GENERAL_STUN},
      {"Stampede", ET::GENERAL_ATTACK_BUFF_UP},
      {"PoisonTongue", ET::GENERAL_DEBUFF_ATTACK_SPEED},
      {"SevrokkStrikes", ET::GENERAL_DEBUFF_ATTACK_SPEED},
      {"invisibility", ET::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP},
      {"DevolveHex", ET::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION},
      {"BoonOfMutation", ET::ULTIMATE_AVIZOR_SHAMAN_BOON_OF_MUTATION},
      {"Devolve", ET::PASSIVE_HERDCALLER_SHAMAN_DEVOLVE},
      {"Hexdraught", ET::ULTIMATE_HEXDRAUGHT_DRAIN},
      {"MasterOfTheSkies", ET::ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_BULLET},
      {"Effect_Hit_Fire", ET::NONE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddressConfig::GetEffectTypeFromString(c.name), c.type) << c.name;
  }
}

TEST(AddressConfig, AddressesCoverEveryTypeAndNothingElse) {
  EXPECT_EQ(AddressConfig::GetVFXAddressFromType(ET::NONE), "");
  // 104 is the first number past the last type, so this catches an upper bound that is off by one.
  EXPECT_EQ(AddressConfig::GetVFXAddressFromType(static_cast<ET>(104)), "");
  EXPECT_EQ(AddressConfig::GetVFXAddressFromType(static_cast<ET>(-1)), "");
  std::set<std::string> seen;
  for (int i = 1; i <= AddressConfig::EFFECT_TYPE_COUNT; ++i) {
    std::string address(AddressConfig::GetVFXAddressFromType(static_cast<ET>(i)));
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // check. It also fails for the empty view of a missing row.
    EXPECT_EQ(address.rfind("VFX/", 0), 0u) << i;
    // The prefix "VFX/" is four characters long, so something must follow it.
    EXPECT_GT(address.size(), 4u) << i;
    // insert reports false in second when the address was already in the set.
    EXPECT_TRUE(seen.insert(address).second) << "duplicate address " << address;
  }
}

TEST(AddressConfig, KnownAddressRows) {
  // Types are plain numbers here so that the rows also fail when the enum is renumbered.
  struct Case {
    int type;
    const char* address;
  } cases[] = {
      {1, "VFX/BoardPlacerFX"},
      {2, "VFX/General_Arrow_VFX"},
      {7, "VFX/Level_Up_Updated"},
      {9, "VFX/Heal_VFX"},
      {10, "VFX/Stun_Effect_VFX"},
      {17, "VFX/Revive_VFX"},
      {34, "VFX/AEROLANT GlorySeeker"},
      {35, "VFX/Petty_Vengeance_VFX"},
      {86, "VFX/WRATHHORN Stampede_VFX"},
      {95, "VFX/WANCONJURER Daemon Summoning Spawn VFX"},
      {99, "VFX/BREWMATRON  Hexdraught_Drain_VFX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddressConfig::GetVFXAddressFromType(static_cast<ET>(c.type)), c.address) << c.type;
  }
  // Ties the last enumerator to 103, the highest value with an address.
  EXPECT_EQ(static_cast<int>(ET::ULTIMATE_AEROLANT_ADMIRAL_MASTER_OF_THE_SKIES_GUNFIRE), 103);
}

}  // namespace
}  // namespace Skarnvald
