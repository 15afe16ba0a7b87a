/*
 * Checks the id lookup from three sides: group ids with both suffixes, plain ids, and texts that
 * must give NONE. The group table repeats the expected pairs by hand rather than reading them from
 * the code under test, so a swapped or dropped row there shows up here.
 */
#include "frontend/base/achievement_config.h"

#include <gtest/gtest.h>

#include <set>

namespace Skarnvald {
namespace {

using T = AchievementType;

TEST(AchievementConfig, FactionAndClassIds) {
  struct Case {
    const char* group;
    T fighter, collector;
  };
  // A new faction or class needs a row here as well, since the loop covers just the listed groups.
  const Case cases[] = {
      {"faction.halvaren_eternals", T::HALVAREN_FIGHTER, T::HALVAREN_COLLECTOR},
      {"faction.maravesh_undersal", T::MARAVESH_FIGHTER, T::MARAVESH_COLLECTOR},
      {"faction.cindervolks", T::CINDERVOLKS_FIGHTER, T::CINDERVOLKS_COLLECTOR},
      {"faction.brassholts", T::BRASSHOLT_FIGHTER, T::BRASSHOLT_COLLECTOR},
      {"faction.morvessa", T::MORVESSA_FIGHTER, T::MORVESSA_COLLECTOR},
      {"faction.zolcari", T::ZOLCARI_FIGHTER, T::ZOLCARI_COLLECTOR},
      {"faction.ferrowyn", T::FERROWYN_FIGHTER, T::FERROWYN_COLLECTOR},
      {"faction.vrasmoth", T::VRASMOTH_FIGHTER, T::VRASMOTH_COLLECTOR},
      {"faction.krevvin", T::KREVVIN_FIGHTER, T::KREVVIN_COLLECTOR},
      {"faction.ulvexis", T::ULVEXIS_FIGHTER, T::ULVEXIS_COLLECTOR},
      {"faction.draggoth", T::DRAGGOTH_FIGHTER, T::DRAGGOTH_COLLECTOR},
      {"faction.gravhorn", T::GRAVHORN_FIGHTER, T::GRAVHORN_COLLECTOR},
      {"faction.vessaline", T::VESSALINE_FIGHTER, T::VESSALINE_COLLECTOR},
      {"class.hunter", T::HUNTER_FIGHTER, T::HUNTER_COLLECTOR},
      {"class.priest", T::RUNEPRIEST_FIGHTER, T::RUNEPRIEST_COLLECTOR},
      {"class.guard", T::GUARD_FIGHTER, T::GUARD_COLLECTOR},
      {"class.wizard", T::WIZARD_FIGHTER, T::WIZARD_COLLECTOR},
      {"class.assassin", T::ASSASSINS_FIGHTER, T::ASSASSINS_COLLECTOR},
      {"class.fighter", T::FIGHTER_FIGHTER, T::FIGHTER_COLLECTOR},
      {"class.shaman", T::SHAMAN_FIGHTER, T::SHAMAN_COLLECTOR},
      {"class.death_warden", T::DEATH_WARDEN_FIGHTER, T::DEATH_WARDEN_COLLECTOR},
      {"class.warlock", T::WARLOCK_FIGHTER, T::WARLOCK_COLLECTOR},
      {"class.swarm", T::SWARM_FIGHTER, T::SWARM_COLLECTOR},
      {"class.drumbellow", T::DRUMBELLOW_FIGHTER, T::DRUMBELLOW_COLLECTOR},
      {"class.berzerker", T::BERZERKER_FIGHTER, T::BERZERKER_COLLECTOR},
      {"class.general", T::GENERAL_FIGHTER, T::GENERAL_COLLECTOR},
  };
  for (const auto& c : cases) {
    // Made a std::string so that the suffixes can be appended with +, which two character pointers
    // do not allow.
    std::string group = c.group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".all"), c.fighter) << group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".acc"), c.collector) << group;
    // The bare group and an upper-case suffix are refused: "class.guard" and "class.guard.ALL"
    // both give NONE, while "class.guard.all" gives GUARD_FIGHTER.
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group), T::NONE) << group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".ALL"), T::NONE) << group;
  }
}

TEST(AchievementConfig, PlainAndSpecialIds) {
  struct Case {
    const char* id;
    T type;
  };
  // A sample rather than the full list; it includes ids whose spelling differs from the
  // enumerator, such as "god_of_auto_chess" for GOD_OF_AUTOCHESS.
  const Case cases[] = {
      {"big_spender", T::BIG_SPENDER},
      {"economist", T::ECONOMIST},
      {"a_good_team_can_beat_everything", T::A_GOOD_TEAM_CAN_BEAT_EVERYTHING},
      {"chaos_slayer", T::CHAOS_SLAYER},
      {"loyal_player", T::LOYAL_PLAYER},
      {"achievement_hunter", T::ACHIEVEMENT_HUNTER},
      {"filthy_rich", T::FILTHY_RICH},
      {"lucky", T::LUCKY},
      {"testAchivement", T::TEST},
      {"god_of_auto_chess", T::GOD_OF_AUTOCHESS},
      {"intet_navn", T::ENDLESS_VARIETY},
  };
  for (const auto& c : cases) EXPECT_EQ(AchievementConfig::GetTypeFromString(c.id), c.type) << c.id;
}

TEST(AchievementConfig, OtherTextsAreNone) {
  // Near misses: changed case, a trailing space, enumerator-like spellings such as
  // "endless_variety", an empty or unlisted group, and a suffix other than the two known ones.
  for (const char* text :
       {"", "Big_Spender", "big_spender ", "god_of_autochess", "turn_the_tide", "endless_variety",
        "faction.murkhollow.all", "faction.gorvakk.acc", "faction..all", "class.wizard.any", "none", "test"}) {
    EXPECT_EQ(AchievementConfig::GetTypeFromString(text), T::NONE) << text;
  }
  // Embedded NUL must not match a prefix.
  EXPECT_EQ(AchievementConfig::GetTypeFromString(std::string_view("lucky\0x", 7)), T::NONE);
}

}  // namespace
}  // namespace Skarnvald
