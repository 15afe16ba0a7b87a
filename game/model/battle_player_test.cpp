/*
 * Reads players from a fixture file and checks stats, rank, achievements and the breakdown after a
 * round, then tests the board queries on units made by hand. The reading tests share a world and a
 * loaded ArmyManager, whose catalogue supplies the captain. The plain tests at the end do without,
 * and one of them expects the captain to be missing for that reason.
 */
#include "game/model/battle_player.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"
#include "engine/core/world.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

class BattlePlayerReading : public ::testing::Test {
 protected:
  // A failed ASSERT in the set-up makes GoogleTest skip the test body, so no test runs on an
  // unread catalogue.
  void SetUp() override { ASSERT_TRUE(army_.ReadCatalogue(testing::LoadFixture("catalogue.json"))); }
  engine::World world_;  // the catalogue is the world's link
  // Declared after world_, so it is made later and destroyed first, while the world still exists.
  ArmyManager army_;
};

TEST_F(BattlePlayerReading, SkipsNullEmptyAndPlainElements) {
  auto players = BattlePlayer::BattlePlayersFromToken(testing::LoadFixture("players.json"));
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0]->Stats.ID, "p1");
  EXPECT_EQ(players[1]->Stats.ID, "p2");
}

TEST_F(BattlePlayerReading, ReadsStatsRankAndFeaturedSlots) {
  // Reading finds the catalogue through Instance(), so this has to hold before the captain checks
  // below mean anything.
  ASSERT_EQ(ArmyManager::Instance(), &army_);
  auto p = BattlePlayer::BattlePlayersFromToken(testing::LoadFixture("players.json"))[0];
  const auto& s = p->Stats;
  EXPECT_EQ(s.Name, "Ravna");
  EXPECT_EQ(s.Round, 7);
  ASSERT_NE(s.Captain, nullptr);
  EXPECT_EQ(s.Captain->Type, Captain::CaptainType::ORDRUGG);
  EXPECT_EQ(s.Captain->Gems, 3);
  // A copy: changing it leaves the catalogue alone.
  s.Captain->Gems = 99;
  EXPECT_EQ(army_.GetCaptainFromType(Captain::CaptainType::ORDRUGG)->Gems, 3);
  EXPECT_EQ(s.Health, 42);
  EXPECT_EQ(s.Gold, 13);
  EXPECT_TRUE(s.ShopLocked);
  EXPECT_EQ(s.MaxBoardUnits, 4);
  EXPECT_EQ(s.BoardUnitSlotCost, 6);
  EXPECT_EQ(s.UnitScore, 120);
  EXPECT_EQ(s.RoundsWon, 5);
  EXPECT_EQ(s.RoundsLost, 2);
  EXPECT_EQ(s.RoundsPlayed, 7);
  EXPECT_EQ(s.NetWorth, 77);
  EXPECT_FALSE(s.IsBot);
  EXPECT_TRUE(s.IsClone);
  EXPECT_EQ(s.NextOpponentID, "p2");
  ASSERT_EQ(s.PostMatchUnits.size(), 1u);
  EXPECT_EQ(s.PostMatchUnits[0]->BattleID, "u9");
  EXPECT_EQ(s.PostMatchUnits[0]->HealthMax(), 900);

  EXPECT_EQ(p->Rank, (Rank{58, 10, 0, 0}));
  EXPECT_EQ(p->achievementRank, 310);
  ASSERT_TRUE(p->FeaturedAchievements[0].has_value());
  EXPECT_EQ(p->FeaturedAchievements[0]->Type, AchievementType::BIG_SPENDER);
  EXPECT_EQ(p->FeaturedAchievements[0]->TierLevel, 2);
  // The empty middle slot stays empty; the third achievement isn't moved up into its place.
  EXPECT_FALSE(p->FeaturedAchievements[1].has_value());
  ASSERT_TRUE(p->FeaturedAchievements[2].has_value());
  EXPECT_EQ(p->FeaturedAchievements[2]->Type, AchievementType::ULVEXIS_FIGHTER);
  EXPECT_TRUE(p->IsAlive());
}

TEST_F(BattlePlayerReading, PostRoundBreakdownInFixedOrder) {
  auto p = BattlePlayer::BattlePlayersFromToken(testing::LoadFixture("players.json"))[0];
  ASSERT_TRUE(p->Stats.PostRoundData.has_value());
  const auto& d = *p->Stats.PostRoundData;
  using ST = Synergy::SynergyType;
  // The total isn't the sum of the parts (2 + 5 + 1 + 0 + 1 + 2 is 11), so a reader that added
  // them up would fail here. The same goes for health, where -3 + 5 + 4 + 3 is 9 and 7 is
  // expected.
  EXPECT_EQ(d.Gold.Total, 9);
  EXPECT_EQ(d.Gold.Interest, 2);
  EXPECT_EQ(d.Gold.Round, 5);
  EXPECT_EQ(d.Gold.WinStreak, 1);
  EXPECT_EQ(d.Gold.LossStreak, 0);
  EXPECT_EQ(d.Gold.SynergyEffects,
            (std::vector<PostRoundSynergyEffect>{{ST::FACTION_CINDERVOLKS, 1}, {ST::FACTION_BRASSHOLTS, 2}}));
  EXPECT_EQ(d.Health.Total, 7);
  EXPECT_EQ(d.Health.Round, -3);
  EXPECT_EQ(d.Health.SynergyEffects,
            (std::vector<PostRoundSynergyEffect>{{ST::FACTION_VRASMOTH, 5}, {ST::FACTION_FERROWYN, 4}}));
  ASSERT_TRUE(d.Health.CaptainAbility.has_value());
  EXPECT_EQ(*d.Health.CaptainAbility, PostRoundCaptainEffect(Captain::CaptainType::VAELORIN_PRIME, 3));
}

TEST_F(BattlePlayerReading, OnlyPresentContributionsAreEntered) {
  auto d = PostRoundData::PostRoundDataFromToken(
      engine::Json::Parse(R"({"gold":{"synergy:brassholts":2},"hp":{"ability:LordVaelorinAbility":3}})"));
  // One key present gives one entry; absent synergies don't add entries with an amount of 0.
  EXPECT_EQ(d.Gold.SynergyEffects,
            (std::vector<PostRoundSynergyEffect>{{Synergy::SynergyType::FACTION_BRASSHOLTS, 2}}));
  EXPECT_TRUE(d.Health.SynergyEffects.empty());
  EXPECT_EQ(d.Health.CaptainAbility, PostRoundCaptainEffect(Captain::CaptainType::VAELORIN_PRIME, 3));
}

TEST_F(BattlePlayerReading, UnknownCaptainAndOddFeaturedLeaveNone) {
  auto p = BattlePlayer::BattlePlayersFromToken(testing::LoadFixture("players.json"))[1];
  EXPECT_EQ(p->Stats.Captain, nullptr);  // other letter case
  EXPECT_FALSE(p->Stats.PostRoundData.has_value());
  EXPECT_EQ(p->achievementRank, 5);
  for (const auto& slot : p->FeaturedAchievements) EXPECT_FALSE(slot.has_value());
  EXPECT_FALSE(p->IsAlive());
  EXPECT_TRUE(p->Stats.IsBot);
}

// GoogleTest refuses TEST and TEST_F in one suite, so this suite has a name of its own. Without
// the fixture there is no ArmyManager, and even a captain type in the token gives null.
TEST(BattlePlayer, WithoutCatalogueCaptainIsNone) {
  ASSERT_EQ(ArmyManager::Instance(), nullptr);
  auto p = BattlePlayer::BattlePlayerFromToken(engine::Json::Parse(R"({"id":"x","captain":{"type":"ordrugg_one"}})"));
  EXPECT_EQ(p->Stats.Captain, nullptr);
}

TEST(BattlePlayer, BoardCountsOnlyBoardUnits) {
  BattlePlayer p;
  EXPECT_EQ(p.UnitsOnBoardAmount(), 0);  // no units assigned yet
  EXPECT_TRUE(p.GetAllUnitsOnBoard().empty());
  p.Stats.MaxBoardUnits = 4;
  // 0 units against 4 places is not full; with a limit of 0 the same empty board would count as
  // full.
  EXPECT_FALSE(p.IsBoardFull());

  UnitList units;
  for (auto where : {Unit::Location::BOARD, Unit::Location::BENCH, Unit::Location::BOARD, Unit::Location::SHOP,
                     Unit::Location::BOARD, Unit::Location::BOARD}) {
    auto u = std::make_shared<Unit>();
    u->CurrentPlayState = where;
    units.push_back(u);
  }
  // The null entry in the middle has to be passed over by both the count and the list.
  units.insert(units.begin() + 2, nullptr);
  p.Units = units;
  EXPECT_EQ(p.UnitsOnBoardAmount(), 4);
  EXPECT_TRUE(p.IsBoardFull());
  auto onBoard = p.GetAllUnitsOnBoard();
  ASSERT_EQ(onBoard.size(), 4u);
  // Four of the seven entries are on the board and keep their order; the first and the last entry
  // are both board units.
  EXPECT_EQ(onBoard[0], units[0]);
  EXPECT_EQ(onBoard[3], units.back());
  // The same four units were full at 4 >= 4 and no longer are at a limit of 5.
  p.Stats.MaxBoardUnits = 5;
  EXPECT_FALSE(p.IsBoardFull());
}

}  // namespace
}  // namespace Skarnvald
