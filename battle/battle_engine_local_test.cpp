/*
 * Runs local battles without a server and checks the text of the update message the engine writes
 * after each purchase, placement, swap, sale, merge or reset. A test acts through the connection
 * or the engine, lets the queue drain frame by frame, and compares the last update with text built
 * by the helpers. The battlefield is a stand-alone test object, so a test moves a unit there first
 * and then sends the matching command, the order the engine relies on when it reads positions.
 * Unit ids count up from 1001 in each test, which is why they can be written out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_engine.h"
#include "battle/debug_mode_unit_hooks.h"
#include "battle/testdata/local_battle_fixture.h"
#include "engine/testing/headless_harness.h"
#include "game/model/battle_player.h"

namespace Skarnvald {
namespace {

using testing::LocalBattleEnv;
using State = BattleEngine::State;
using UT = Unit::UnitType;

// A unit as the update message writes it.
std::string U(const std::string& id, int x, int y, int type, int level, bool isUpgrade = false,
              bool willUpgrade = false, bool shop = false) {
  // The result is compared as text, so field order and spacing matter. Shop units carry a "pid"
  // between level and isUpgrade; bench and board units have none.
  return R"({"id":")" + id + R"(","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"type":)" +
         std::to_string(type) + R"(,"level":)" + std::to_string(level) + (shop ? R"(,"pid":"1")" : "") +
         R"(,"isUpgrade":)" + (isUpgrade ? "true" : "false") + R"(,"willUpgrade":)" + (willUpgrade ? "true" : "false") +
         "}";
}
// Shop entries have no position of their own and are written at 0,0 with level 1.
std::string Shop(const std::string& id, int type, bool willUpgrade = false) {
  return U(id, 0, 0, type, 1, false, willUpgrade, true);
}
std::string Update(const std::vector<std::string>& bench, const std::vector<std::string>& board,
                   const std::vector<std::string>& shop) {
  // Joins the units with commas; an empty vector gives "[]", so the list is present in the message
  // even with nothing in it.
  auto list = [](const std::vector<std::string>& units) {
    std::string out;
    for (const auto& u : units) out += (out.empty() ? "" : ",") + u;
    return "[" + out + "]";
  };
  return R"({"action":"update-data","bench":{"units":)" + list(bench) + R"(},"board":{"units":)" + list(board) +
         R"(},"shopData":{"units":)" + list(shop) + R"(,"rerollCost":1}})";
}

constexpr int M = 9;   // Mirethane
constexpr int W = 42;  // Witch Sidhra

class LocalBattleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.Start(true, stepUntil)); }
  void TearDown() override {
    // The hooks live outside the fixture and would outlast it. Clearing them keeps a later test
    // from calling into an engine that no longer exists.
    DebugModeUnitHooks::OnUnitAddressAddedToBench = nullptr;
    DebugModeUnitHooks::OnUnitAddressAddedToBoard = nullptr;
  }

  // Lets the engine read every queued message (one a frame).
  void Settle() {
    // The limit of 50 frames turns a stuck queue into a failure instead of an endless loop. An
    // ASSERT in a helper leaves only the helper, so the calling test carries on after it fails.
    ASSERT_TRUE(harness.StepUntil([&] { return env.engine->QueuedMessageCount() == 0; }, 50));
  }
  void ShopOf(UT a, UT b = UT::NONE) {
    env.engine->LocalAddUnitsToShop(a, b, UT::NONE);
    Settle();
  }
  // One purchase of a fresh shop unit of `type`.
  void Buy(UT type) {
    // Each call puts a new unit in the shop and so uses up one id, which the merge tests count on.
    ShopOf(type);
    env.connection->BuyUnit(env.ShopID());
    Settle();
  }
  std::vector<int> BenchLevels() const {
    std::vector<int> out;
    for (const auto& u : env.Info().UnitsOnBench) out.push_back(u->Level());
    return out;
  }

  // An eighth of a second is exact in binary floating point, so adding up frame times brings no
  // rounding drift. The environment refers to the harness and must be declared after it.
  engine::HeadlessHarness harness{0.125f};
  LocalBattleEnv env{harness};
  std::function<bool(const std::function<bool()>&)> stepUntil = [this](const std::function<bool()>& done) {
    return harness.StepUntil(done, 50);
  };
};

TEST_F(LocalBattleTest, ATutorialStartsWithItsPlayersAndABuyRound) {
  EXPECT_EQ(env.setupComplete, 1);
  EXPECT_EQ(env.Count("State_Buy"), 1);
  EXPECT_TRUE(env.engine->IsTutorialBattle());
  EXPECT_TRUE(env.connection->IsLocalBattle());
  ASSERT_TRUE(env.Info().Realm.has_value());
  EXPECT_EQ(env.Info().Realm->Type, Realm::RealmType::OSTREL);
  ASSERT_TRUE(env.Info().Players.has_value());
  ASSERT_EQ(env.Info().Players->size(), 2u);
  auto self = env.Info().GetPlayerSelf();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->Stats.Name, "Tess");
  EXPECT_EQ(self->Stats.Health, 75);
  EXPECT_EQ(env.Info().GetPlayerFromID("2")->Stats.Name, "Grelbo");
  EXPECT_EQ(env.Info().GetPlayerFromID("2")->Stats.Health, 85);
  EXPECT_TRUE(harness.LogContains(R"({"action":"update-data","players":[{"id":"1","name":"Tess","health":75,)"
                                  R"("maxBoardUnits":3,"captain":{"type":"lord_vaelorin_on_skarreth"}})"));
}

TEST_F(LocalBattleTest, BuysPlacementsAndSalesWriteTheirUpdates) {
  ShopOf(UT::MIRETHANE, UT::WITCH_SIDHRA);
  EXPECT_EQ(env.LastUpdate(), Update({}, {}, {Shop("1001", M), Shop("1002", W)}));

  env.connection->BuyUnit("1001");
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({U("1001", 0, 0, M, 1)}, {}, {Shop("1002", W)}));
  // Raised by the purchase that leaves exactly one unit on the bench.
  EXPECT_EQ(env.Count("BenchOneUnitLeft"), 1);

  env.connection->BuyUnit("1002");
  Settle();
  // The bench slot is written as x with y at 0, so the second purchase lands in slot 1.
  EXPECT_EQ(env.LastUpdate(), Update({U("1001", 0, 0, M, 1), U("1002", 1, 0, W, 1)}, {}, {}));

  // Placement moves the unit on the battlefield first, then sends the command.
  env.Battlefield()->MoveToBoard("1002", 4.0f, 2.0f);
  env.connection->PlaceUnitOnBoard("1002", {4, 2});
  Settle();
  // 2.7 tells cutting from rounding: cutting gives column 2, rounding would give 3.
  env.Battlefield()->MoveToBoard("1001", 2.7f, 1.2f);
  env.connection->PlaceUnitOnBoard("1001", {2, 1});
  Settle();
  EXPECT_EQ(env.Count("BenchIsEmpty"), 2);  // the first shop update, and now
  // Board units by column, then row; positions cut to whole numbers.
  EXPECT_EQ(env.LastUpdate(), Update({}, {U("1001", 2, 1, M, 1), U("1002", 4, 2, W, 1)}, {}));

  // Back to the bench, then sold.
  env.Battlefield()->MoveToBench("1002", 3);
  env.connection->PlaceUnitOnBench("1002", 3);
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({U("1002", 3, 0, W, 1)}, {U("1001", 2, 1, M, 1)}, {}));
  env.connection->SellUnit("1001");
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({U("1002", 3, 0, W, 1)}, {}, {}));
}

TEST_F(LocalBattleTest, ASwapBetweenBenchAndBoardMovesBothEntries) {
  ShopOf(UT::MIRETHANE, UT::WITCH_SIDHRA);
  env.connection->BuyUnit("1001");
  env.connection->BuyUnit("1002");
  Settle();
  env.Battlefield()->MoveToBoard("1002", 3, 1);
  env.connection->PlaceUnitOnBoard("1002", {3, 1});
  Settle();
  // Dragging the bench unit onto the board unit exchanges their places.
  env.Battlefield()->MoveToBoard("1001", 3, 1);
  env.Battlefield()->MoveToBench("1002", 0);
  env.connection->SwapUnits("1001", "1002");
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({U("1002", 0, 0, W, 1)}, {U("1001", 3, 1, M, 1)}, {}));
  // A swap naming a unit nobody knows sends nothing.
  env.connection->SwapUnits("1001", "9999");
  EXPECT_EQ(env.engine->QueuedMessageCount(), 0u);
}

TEST_F(LocalBattleTest, BuyingTheThirdUnitMergesAtTheBoardUnitsTile) {
  Buy(UT::MIRETHANE);  // 1001 on the bench
  env.Battlefield()->MoveToBoard("1001", 1, 2);
  env.connection->PlaceUnitOnBoard("1001", {1, 2});
  Settle();
  Buy(UT::MIRETHANE);  // 1002 on the bench
  ShopOf(UT::MIRETHANE);
  // Two of its type and level stand on bench and board: the shop shows the merge.
  EXPECT_EQ(env.LastUpdate(), Update({U("1002", 0, 0, M, 1)}, {U("1001", 1, 2, M, 1)}, {Shop("1003", M, true)}));
  env.connection->BuyUnit("1003");
  Settle();
  // The merged unit is a new one: it takes the next id, 1004, and level 2, and it stands on the
  // board tile of 1001 instead of the bench slot of 1002. All three source units are gone.
  EXPECT_EQ(env.LastUpdate(), Update({}, {U("1004", 1, 2, M, 2, true)}, {}));
}

TEST_F(LocalBattleTest, MergesChainUpToTheTopLevelAndStopThere) {
  // Nine purchases give three level-2 units, and the third of these merges on into one level-3
  // unit within the same purchase.
  for (int i = 0; i < 9; ++i) Buy(UT::MIRETHANE);
  EXPECT_EQ(BenchLevels(), std::vector<int>{3});
  for (int i = 0; i < 18; ++i) Buy(UT::MIRETHANE);
  // The 27th purchase merged three level-1, then three level-2 units; three level-3
  // units stay as they are.
  EXPECT_EQ(BenchLevels(), (std::vector<int>{3, 3, 3}));
  EXPECT_FALSE(harness.LogContains("is outside 1-3"));
  // 27 shop units, 9 + 3 merges, none beyond the top level.
  EXPECT_EQ(env.engine->customUnitBattleIdIncrementer, 1000 + 27 + 9 + 3);
}

TEST_F(LocalBattleTest, AUnitMovedFromBoardToBenchCountsOnce) {
  Buy(UT::MIRETHANE);
  env.Battlefield()->MoveToBoard("1001", 2, 0);
  env.connection->PlaceUnitOnBoard("1001", {2, 0});
  Settle();
  ShopOf(UT::MIRETHANE);
  // Placement puts 1001 back on the bench; in the same frame another one is bought.
  env.Battlefield()->MoveToBench("1001", 1);
  env.connection->PlaceUnitOnBench("1001", 1);
  // If 1001 were counted on both bench and board, there would be two matches, and buying 1002
  // would wrongly merge. With one match both units stay, and 1002 takes slot 0, the first free
  // one.
  EXPECT_EQ(env.engine->LocalFindUpgradeMatchesAmount(*env.Info().UnitsInShop[0]), 1);
  env.connection->BuyUnit("1002");
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({U("1002", 0, 0, M, 1), U("1001", 1, 0, M, 1)}, {}, {}));
}

TEST_F(LocalBattleTest, ResetSellsUnitsThatStartOffBoard) {
  env.engine->LocalAddUnitToBoard(UT::MIRETHANE, {1, 1});
  env.engine->LocalAddUnitToBoard(UT::WITCH_SIDHRA, {2, 1});
  Settle();
  // The flag marks 1002 as a unit that does not belong to the starting board, so the reset sells
  // it and keeps 1001.
  env.Battlefield()->Data("1002")->StartOffBoard = true;
  env.engine->LocalResetBattle();
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({}, {U("1001", 1, 1, M, 1)}, {}));
  EXPECT_EQ(env.Count("LocalBattleReset"), 1);
  EXPECT_EQ(env.engine->CurrentState(), State::BUY_ROUND);
}

TEST_F(LocalBattleTest, TheTutorialRemovesOneSideOfTheBoard) {
  UnitList units;
  // Rows 0 and 2 lie on the player's half and rows 3 and 5 on the opponent's, so the border
  // between 2 and 3 is tested from both sides. Ids are given in list order, 1001 to 1004.
  for (float row : {0.0f, 2.0f, 3.0f, 5.0f}) {
    auto unit = std::make_shared<Unit>();
    unit->TypeID = M;
    unit->BoardPosition = {1, row};
    units.push_back(unit);
  }
  env.engine->LocalAddUnitsToBoard(units);
  EXPECT_EQ(env.engine->QueuedMessageCount(), 1u);  // one message for all of them
  Settle();
  env.engine->LocalRemoveTeamFromBoard(BattleEngine::TutorialPlayerID::AI);
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({}, {U("1001", 1, 0, M, 1), U("1002", 1, 2, M, 1)}, {}));
  env.engine->LocalRemoveTeamFromBoard(BattleEngine::TutorialPlayerID::SELF);
  Settle();
  EXPECT_EQ(env.LastUpdate(), Update({}, {}, {}));
}

TEST_F(LocalBattleTest, TheRoundEndTimerWaitsTheFightAndTwoSecondsInWholeSeconds) {
  const float started = engine::Time::time();
  float endedAt = -1;
  env.engine->OnLocalBattleEnd.Add([&] { endedAt = engine::Time::time(); }).Detach();
  // 12500 ms plus 2000 ms is 14.5 s, and cut to whole seconds it is 14. The 0.2 s of slack below
  // covers one frame of 0.125 s.
  env.engine->StartRoundEndTimer(12500);
  ASSERT_TRUE(harness.StepUntil([&] { return endedAt >= 0; }, 400));
  EXPECT_GE(endedAt - started, 14.0f);
  EXPECT_LT(endedAt - started, 14.0f + 0.2f);
  // The end resets the round.
  EXPECT_EQ(env.Count("LocalBattleEnd"), 1);
  EXPECT_EQ(env.Count("LocalBattleReset"), 1);
  EXPECT_EQ(env.engine->CurrentState(), State::BUY_ROUND);

  // A reset before the end cancels the timer.
  env.engine->StartRoundEndTimer(12500);
  // 40 frames are 5 s, so the timer is still running at the reset. The 200 frames after it are 25
  // s, well past the 14 s at which it would have ended the battle again.
  for (int i = 0; i < 40; ++i) harness.StepFrame();
  env.engine->LocalResetBattle();
  for (int i = 0; i < 200; ++i) harness.StepFrame();
  EXPECT_EQ(env.Count("LocalBattleEnd"), 1);
  // So does closing the battle.
  env.engine->StartRoundEndTimer(0);
  env.engine->CloseScene();
  for (int i = 0; i < 40; ++i) harness.StepFrame();
  EXPECT_EQ(env.Count("LocalBattleEnd"), 1);
}

class SandboxBattleTest : public LocalBattleTest {
 protected:
  // Replaces the base SetUp without calling it, so the environment is started once, as a sandbox
  // and not as a tutorial.
  void SetUp() override { ASSERT_TRUE(env.Start(false, stepUntil)); }
};

TEST_F(SandboxBattleTest, TheDeveloperMenuAddsUnitsByAddressUntilTheBenchIsFull) {
  EXPECT_TRUE(env.engine->IsCustomBattle());
  EXPECT_EQ(env.Info().GetPlayerSelf()->Stats.Health, 9999);
  ASSERT_TRUE(DebugModeUnitHooks::OnUnitAddressAddedToBench);
  // Seven additions against six bench slots: the last one is dropped. Units added this way do not
  // merge either, since six of the same type and level stay at level 1.
  for (int i = 0; i < 7; ++i) DebugModeUnitHooks::OnUnitAddressAddedToBench("Units/Mirethane");
  Settle();
  EXPECT_EQ(BenchLevels(), std::vector<int>(6, 1));
  DebugModeUnitHooks::OnUnitAddressAddedToBoard("Units/Mirethane", {1, 4});
  Settle();
  EXPECT_EQ(env.Info().UnitsOnBoard.size(), 1u);

  // A full bench: a plain buy changes nothing and sends nothing.
  ShopOf(UT::WITCH_SIDHRA);
  const std::string before = env.LastUpdate();
  env.connection->BuyUnit(env.ShopID());
  EXPECT_EQ(env.engine->QueuedMessageCount(), 0u);
  EXPECT_EQ(env.Info().UnitsInShop.size(), 1u);
  EXPECT_EQ(env.LastUpdate(), before);
}

}  // namespace
}  // namespace Skarnvald
