/*
 * Checks both directions of use of AchievementConfig: id text to kind, and kind or tier to tab,
 * background, frame and icon. Rows run in loops with the id, value or field attached to the
 * failure message, so one bad row does not hide the rest. Tabs are tested by number, because the
 * ranges are defined on values and not on names. The last test edits the icons map to show that
 * sprites are looked up at call time.
 */
#include "game/types/achievement_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Skarnvald {
namespace {

using T = AchievementType;

TEST(AchievementConfig, FactionAndClassIds) {
  struct Case {
    const char* group;
    T fighter, collector;
  };
  // Written out in full instead of derived, so a swapped or mistyped row in the implementation's
  // table shows up here.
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
  // Both suffixes must give their kind, while the bare group and an upper-case suffix give NONE.
  for (const auto& c : cases) {
    std::string group = c.group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".all"), c.fighter) << group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".acc"), c.collector) << group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group), T::NONE) << group;
    EXPECT_EQ(AchievementConfig::GetTypeFromString(group + ".ALL"), T::NONE) << group;
  }
}

TEST(AchievementConfig, PlainAndSpecialIds) {
  struct Case {
    const char* id;
    T type;
  };
  // The last three ids do not follow the kind's name: testAchivement, the split auto_chess and
  // intet_navn. Their spelling must stay as it is, since the match is exact.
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
  // Near misses: wrong case, a trailing space, lower-cased kind names that are not ids
  // (turn_the_tide, endless_variety), groups without a table row and an unknown suffix. A lookup
  // that trimmed or ignored case would fail here.
  for (const char* text :
       {"", "Big_Spender", "big_spender ", "god_of_autochess", "turn_the_tide", "endless_variety",
        "faction.murkhollow.all", "faction.gorvakk.acc", "faction..all", "class.wizard.any", "none", "test"}) {
    EXPECT_EQ(AchievementConfig::GetTypeFromString(text), T::NONE) << text;
  }
  // Embedded NUL must not match a prefix.
  EXPECT_EQ(AchievementConfig::GetTypeFromString(std::string_view("lucky\0x", 7)), T::NONE);
}

TEST(AchievementConfig, CategoryAndBackgroundFollowTheValueRanges) {
  struct Case {
    int value;
    int tab;
    std::string background;
  };
  const AchievementConfig config;
  // Both ends of each range plus values outside them, so moving a boundary by one fails: 24 is
  // match and 25 is army. The first row shows that NONE itself has the match tab.
  const Case cases[] = {
      {0, 1, config.backgroundMatch},
      {24, 1, config.backgroundMatch},
      {25, 2, config.backgroundArmy},
      {85, 2, config.backgroundArmy},
      {86, 3, config.backgroundProfile},
      {99, 3, config.backgroundProfile},
      {100, 4, config.backgroundHidden},
      {108, 4, config.backgroundHidden},
      {109, 0, ""},
      {-1, 0, ""},
      {1000, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The cast also reaches values past the last kind, such as 109, and negative ones; these must
    // give no tab and an empty background.
    const auto type = static_cast<T>(c.value);
    EXPECT_EQ(AchievementConfig::GetCatagoryFromType(type), c.tab);
    EXPECT_EQ(config.GetBackgroundFromType(type), c.background);
  }
  // Four different backgrounds, so the groups are told apart on screen.
  EXPECT_EQ((std::set<std::string>{config.backgroundMatch, config.backgroundArmy, config.backgroundProfile,
                                   config.backgroundHidden})
                .size(),
            4u);
}

TEST(AchievementConfig, BorderAndBarGoByTierLevel) {
  // The templates read only a TierLevel member, so any struct that has one will do.
  struct Tier {
    int TierLevel;
  };
  AchievementConfig config;
  struct Case {
    int tier;
    // Holds the address of the expected member: comparing addresses proves that this very member
    // comes back, not a copy or another string with equal text.
    const std::string* border;
    const std::string* bar;
  };
  const Case cases[] = {{0, &config.frameBorderGold, &config.frameBarGold},
                        {1, &config.frameBorderSilver, &config.frameBarSilver},
                        {2, &config.frameBorderCopper, &config.frameBarCopper},
                        {3, &config.frameBorderCopper, &config.frameBarCopper},
                        {-1, &config.frameBorderCopper, &config.frameBarCopper}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    EXPECT_EQ(&config.GetBorderFromType(Tier{c.tier}), c.border);
    EXPECT_EQ(&config.GetBarFromType(Tier{c.tier}), c.bar);
  }
  // Compares contents, since the address checks would pass even if gold and copper held the same
  // sprite.
  EXPECT_NE(config.frameBorderGold, config.frameBorderCopper);
}

TEST(AchievementConfig, IconFieldsAreTheKindsNamesWithTheirExceptions) {
  struct Case {
    T type;
    const char* field;
  };
  // Covers plain names, paired kinds that drop their ending, and exceptions, with an empty field
  // for kinds without an icon and for values outside the list. FIGHTER_FIGHTER must lose only its
  // last word.
  const Case cases[] = {
      {T::BIG_SPENDER, "iconBigSpender"},
      {T::ECONOMIST, "iconEconomist"},
      {T::TURN_THE_TIDE, "iconTurnTheTide"},
      {T::HUNTER_FIGHTER, "iconHunter"},
      {T::HUNTER_COLLECTOR, "iconHunter"},
      {T::FIGHTER_FIGHTER, "iconFighter"},
      {T::DEATH_WARDEN_COLLECTOR, "iconDeathWarden"},
      {T::HALVAREN_COLLECTOR, "iconHalvaren"},
      {T::GOOD_SPIRIT, "iconGoodSpirit"},
      {T::ONE_TRICK_PONY, "iconOneTrickPony"},
      {T::FILTHY_RICH, "iconFilthyRich"},
      {T::EVERYTHING_IS_POSSIBLE, "iconEveryThingIsPossible"},
      {T::GOD_OF_AUTOCHESS, "iconGodOfAutoChess"},
      {T::A_GOOD_TEAM_CAN_BEAT_EVERYTHING, "iconAGoodTeam"},
      {T::BRASSHOLT_FIGHTER, "iconBrassholtOverlords"},
      {T::BRASSHOLT_COLLECTOR, "iconBrassholtOverlords"},
      {T::RUNEPRIEST_COLLECTOR, "iconRunePriest"},
      {T::MURKHOLLOW_FIGHTER, "iconNiceToSee"},
      {T::GORVAKK_COLLECTOR, "iconNiceToSee"},
      {T::GENERAL_FIGHTER, "iconNiceToSee"},
      {T::ENDLESS_WAR, "iconNoNameY"},
      {T::BATTLE_PASS_EXPERT, "iconBattlePass"},
      {T::LUCKY, "iconWereTheSame"},
      {T::ALMOST_AS_RANDOM_AS_BRQ, "iconAlmostRandom"},
      {T::NONE, ""},
      {T::TEST, ""},
      {T::HIGH_RANKING, ""},
      {T::MAJOR_CAPTAIN, ""},
      {T::TAPTAP, ""},
      {T::REVIEWER, ""},
      {static_cast<T>(109), ""},
      {static_cast<T>(-3), ""},
  };
  const AchievementConfig config;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(AchievementConfig::IconFieldName(c.type), c.field);
    // An untouched config must hold the placeholder for each named field, which checks the
    // constructor's filling along with the lookup.
    if (*c.field)
      EXPECT_EQ(config.GetIconFromType(c.type), AchievementConfig::PlaceholderIconSprite(c.field));
    else
      EXPECT_EQ(config.GetIconFromType(c.type), "");
  }
}

TEST(AchievementConfig, AnIconFieldSetInTheAssetIsTheOneReturned) {
  AchievementConfig config;
  EXPECT_EQ(AchievementConfig::PlaceholderIconSprite("iconAGoodTeam"), "achievements/icon_a_good_team");
  // The art is stored under the field both hunter kinds share, so setting it once serves the
  // collector too.
  config.icons["iconHunter"] = "art/hunter";
  EXPECT_EQ(config.GetIconFromType(T::HUNTER_COLLECTOR), "art/hunter");
  // With the entry gone the lookup gives an empty string; the placeholder does not come back.
  config.icons.erase("iconHunter");
  EXPECT_EQ(config.GetIconFromType(T::HUNTER_FIGHTER), "");
}

}  // namespace
}  // namespace Skarnvald
