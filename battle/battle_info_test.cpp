/*
 * Checks BattleInfo against a signed-in user "me", with small builders for players, units and
 * reports that set just the fields the class reads. The fixture gives each test its own
 * BattleInfo, while the user sits behind static DataManager calls and is reset afterwards. Tests
 * that need a battlefield or a local battle install a ScopedBattleLinks for a scope; the others
 * run without a link, which counts as an online match. The cases cover participants, the one-time
 * loss, round resets, report choice and the lookup of units and spell targets.
 */
#include "battle/battle_info.h"

#include <gtest/gtest.h>

#include "battle/testdata/fake_battlefield.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/unit.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using testing::FakeBattlefield;
using testing::ScopedBattleLinks;

// Each call makes a new object, so a second Player("me", ...) stands for an update that arrives as
// a different object with the same id.
std::shared_ptr<BattlePlayer> Player(const std::string& id, int health, int gold = 0) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.ID = id;
  p->Stats.Health = health;
  p->Stats.Gold = gold;
  return p;
}

// The default empty owner matches no signed-in player, so such a unit does not count as an own
// one.
std::shared_ptr<Unit> MakeUnit(const std::string& id, const std::string& owner = "") {
  auto u = std::make_shared<Unit>();
  u->BattleID = id;
  u->PlayerOwnerID = owner;
  return u;
}

// The time is given in ticks; the expectations below read 5500 ticks as 5.5 seconds and 100 as
// 0.1.
std::shared_ptr<BattleReport> Report(int lastTick, std::vector<std::string> players = {}) {
  auto r = std::make_shared<BattleReport>();
  r->LastReportTickTime = lastTick;
  r->PlayerIDs = std::move(players);
  return r;
}

class BattleInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    User user;
    user.ID = "me";
    DataManager::User(user);
  }
  // The user is shared through static calls, so without the reset "me" would stay signed in after
  // the test.
  void TearDown() override { DataManager::Reset(); }
  BattleInfo info;
};

TEST_F(BattleInfoTest, KnownParticipantKeepsItsObjectAndTakesNewStats) {
  auto first = Player("me", 40, 3);
  // This field lies outside Stats. The update object does not set it, so finding it still true at
  // the end shows that just Stats was copied.
  first->IsSouthTeam = true;
  info.UpdateBattlePlayers({first, Player("p2", 50)});
  auto update = Player("me", 25, 9);
  info.UpdateBattlePlayer(update);
  ASSERT_EQ(info.Players->size(), 2u);
  EXPECT_EQ(info.GetPlayerFromID("me"), first);
  EXPECT_EQ(first->Stats.Health, 25);
  EXPECT_EQ(first->Stats.Gold, 9);
  EXPECT_TRUE(first->IsSouthTeam);
  // The map is keyed by Stats.ID, and copying Stats over a stored player must not break that
  // match.
  for (const auto& [id, player] : *info.Players) EXPECT_EQ(id, player->Stats.ID);
}

TEST_F(BattleInfoTest, MissingOwnPlayerAnswersNoneAndNeverLoses) {
  EXPECT_EQ(info.GetPlayerSelf(), nullptr);
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
  EXPECT_FALSE(info.CheckIfPlayerPostRoundDataExists());
  // Another participant with no health must not count as the own loss, nor use up the single true
  // answer that is expected further down.
  info.UpdateBattlePlayer(Player("other", 0));
  EXPECT_EQ(info.GetPlayerSelf(), nullptr);
  EXPECT_EQ(info.GetPlayerFromID(""), nullptr);
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
  // The own player showing up later with no health still loses once.
  info.UpdateBattlePlayer(Player("me", 0));
  EXPECT_TRUE(info.CheckIfPlayerSelfHasLost());
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
}

// Health goes 5, 0, 0, -3: the first drop to zero answers true, and neither the repeat nor the
// negative value answers again.
TEST_F(BattleInfoTest, SelfLostAnswersTrueOnce) {
  info.UpdateBattlePlayer(Player("me", 5));
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
  info.UpdateBattlePlayer(Player("me", 0));
  EXPECT_TRUE(info.CheckIfPlayerSelfHasLost());
  info.UpdateBattlePlayer(Player("me", 0));
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
  info.UpdateBattlePlayer(Player("me", -3));
  EXPECT_FALSE(info.CheckIfPlayerSelfHasLost());
}

TEST_F(BattleInfoTest, PostRoundDataFollowsTheOwnStats) {
  auto me = Player("me", 5);
  info.UpdateBattlePlayer(me);
  EXPECT_FALSE(info.CheckIfPlayerPostRoundDataExists());
  auto update = Player("me", 5);
  update->Stats.PostRoundData.emplace();
  // The stored object is still the first one; the data reaches it through the Stats copy.
  info.UpdateBattlePlayer(update);
  EXPECT_TRUE(info.CheckIfPlayerPostRoundDataExists());
}

TEST_F(BattleInfoTest, PlayerSelfIDDependsOnTheBattleKind) {
  EXPECT_EQ(info.PlayerSelfID(), "me");
  {
    // While this link lives the battle is local and its id wins over the signed-in user; when the
    // scope closes, the id falls back to "me" because nothing is cached.
    ScopedBattleLinks links(nullptr, /*local=*/true, false, "1");
    EXPECT_EQ(info.PlayerSelfID(), "1");
  }
  EXPECT_EQ(info.PlayerSelfID(), "me");
}

TEST_F(BattleInfoTest, ShortestReportTiesKeepTheEarlierOne) {
  // Before the first reset the reports are absent, which has to give no shortest report and a time
  // of 0.
  info.CalculateLastGameTickTimeAndFindLongestReport();
  EXPECT_EQ(info.ShortestBattleReport, nullptr);
  EXPECT_FLOAT_EQ(info.LastGameTickTimeInSeconds, 0);
  EXPECT_FALSE(info.IsPlayerInShortestReport());

  info.ResetForNewRound();
  auto a = Report(3000, {"x", "me"});
  auto b = Report(2000, {"y", "z"});
  // It ties with the report before it at 2000 ticks but lists "me". Choosing it by mistake would
  // turn the participant check below true.
  auto c = Report(2000, {"me"});
  auto d = Report(5500);
  info.BattleReports->assign({a, b, c, d});
  info.CalculateLastGameTickTimeAndFindLongestReport();
  EXPECT_EQ(info.ShortestBattleReport, b);
  EXPECT_FLOAT_EQ(info.LastGameTickTimeInSeconds, 5.5f);
  EXPECT_FALSE(info.IsPlayerInShortestReport());
  // Replacing the list does not update the result by itself, hence the new calculation before each
  // check.
  info.BattleReports->assign({c, a});
  info.CalculateLastGameTickTimeAndFindLongestReport();
  EXPECT_TRUE(info.IsPlayerInShortestReport());
  info.BattleReports->assign({d});
  info.CalculateLastGameTickTimeAndFindLongestReport();
  EXPECT_FALSE(info.IsPlayerInShortestReport());  // no participants listed
}

TEST_F(BattleInfoTest, ResetForNewRoundKeepsParticipantsShopAndBench) {
  // The spell records are absent until the first reset, so both lookups answer null instead of
  // making a record.
  EXPECT_EQ(info.GetSpellEffectInfo(1), nullptr);
  EXPECT_EQ(info.GetSpellEffectInfoWithTargets(nullptr, 1), nullptr);
  info.UpdateBattlePlayer(Player("me", 5));
  info.UnitsInShop = {MakeUnit("s")};
  info.UnitsOnBench = {MakeUnit("b")};
  info.UnitsOnBoard = {MakeUnit("o")};
  info.GameID = "g";
  info.BattleReports.emplace({Report(100)});
  info.CalculateLastGameTickTimeAndFindLongestReport();
  ASSERT_NE(info.ShortestBattleReport, nullptr);
  info.ResetForNewRound();
  EXPECT_EQ(info.ShortestBattleReport, nullptr);  // it was one of the old reports
  // The reset drops the shortest report but not the time, which keeps the 100 ticks calculated
  // above until the next calculation.
  EXPECT_FLOAT_EQ(info.LastGameTickTimeInSeconds, 0.1f);
  EXPECT_EQ(info.Players->size(), 1u);
  EXPECT_EQ(info.UnitsInShop.size(), 1u);
  EXPECT_EQ(info.UnitsOnBench.size(), 1u);
  EXPECT_TRUE(info.UnitsOnBoard.empty());
  EXPECT_EQ(info.GameID, "g");
  EXPECT_TRUE(info.BattleReports && info.BattleReports->empty());
  EXPECT_TRUE(info.EffectTickEvents && info.EffectTickEvents->empty());
  auto spell = info.GetSpellEffectInfo(4);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->SpellID, 4);
  // The second lookup must return the same record, since callers share and fill it.
  EXPECT_EQ(info.GetSpellEffectInfo(4), spell);
}

TEST_F(BattleInfoTest, BenchAndBoardUnitsAndTheOwnOnes) {
  info.UnitsOnBoard = {MakeUnit("o1", "me"), MakeUnit("o2", "other")};
  // The owner "mee" differs from "me" by one letter, so a prefix match would wrongly count four
  // own units instead of three.
  info.UnitsOnBench = {MakeUnit("b1", "me"), MakeUnit("b2", "me"), MakeUnit("b3", "mee")};
  auto all = info.GetAllBenchAndBoardUnits();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->BattleID, "o1");
  // Board units come first, so index 2 is the first bench unit after the two on the board.
  EXPECT_EQ(all[2]->BattleID, "b1");
  auto own = info.GetUnitsOfPlayerSelf();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0]->BattleID, "o1");
  EXPECT_EQ(own[2]->BattleID, "b2");
}

TEST_F(BattleInfoTest, BoardUnitLookUpsGoThroughTheBattlefield) {
  auto unit = MakeUnit("u7");
  EXPECT_EQ(info.GetBoardUnitFromBoardID("u7"), nullptr);  // no battlefield
  FakeBattlefield battlefield;
  auto* boardUnit = battlefield.AddBoardUnit(unit, {1, 0, 2});
  // Declared after the battlefield, so the link is destroyed first and does not outlive the object
  // it points to.
  ScopedBattleLinks links(&battlefield);
  EXPECT_EQ(info.GetBoardUnitFromBoardID("u7"), boardUnit);
  EXPECT_EQ(info.GetBoardUnitFromBoardID(""), nullptr);
  EXPECT_EQ(info.GetBoardUnitFromBoardID("u8"), nullptr);
  EXPECT_EQ(info.GetUnitFromBattleID("u7"), unit);
  EXPECT_EQ(info.GetUnitFromBattleID("u8"), nullptr);
  EXPECT_EQ(info.GetPositionFromUnitBoardID("u7"), engine::Vector3(1, 0, 2));
  EXPECT_EQ(info.GetPositionFromUnitBoardID("u8"), engine::Vector3::zero());
}

TEST_F(BattleInfoTest, SpellWithTargetsResolvesBoardUnitsOnEveryCall) {
  FakeBattlefield battlefield;
  auto* caster = battlefield.AddBoardUnit(MakeUnit("c"));
  auto* target = battlefield.AddBoardUnit(MakeUnit("t"));
  ScopedBattleLinks links(&battlefield);
  info.ResetForNewRound();
  (*info.SpellTargets)[3] = {std::make_shared<SpellEffectInfo::Target>("t", 100),
                             std::make_shared<SpellEffectInfo::Target>("gone", 200)};
  auto spell = info.GetSpellEffectInfoWithTargets(caster, 3);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->CasterBoardUnit, caster);
  ASSERT_EQ(spell->Targets.size(), 2u);
  EXPECT_EQ(spell->Targets[0]->BoardUnit, target);
  // A target whose unit the battlefield lacks stays in the list with a null board unit and keeps
  // its hit time.
  EXPECT_EQ(spell->Targets[1]->BoardUnit, nullptr);
  EXPECT_EQ(spell->Targets[1]->SpellHitTickTime, 200);
  // The record is shared between calls, so the two recorded targets are appended again and 2
  // becomes 4.
  EXPECT_EQ(info.GetSpellEffectInfoWithTargets(caster, 3)->Targets.size(), 4u);
  // Spell 9 has no recorded targets; it still gets a record, with an empty list.
  EXPECT_TRUE(info.GetSpellEffectInfoWithTargets(caster, 9)->Targets.empty());
}

}  // namespace
}  // namespace Skarnvald
