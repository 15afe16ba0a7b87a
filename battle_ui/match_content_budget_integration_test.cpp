// A match whose content loads are spread over frames (the running client's content budget),
// at the strictest: one content operation a frame. The battle page, the battle scene, the
// loading frames, the units' models and the pooled effects all arrive on later frames than
// they would at once, and the match must play exactly as it does without a budget: the
// fight's hits, deaths and log totals, the prewarmed effects ready before the first fight,
// and every unit with its model in the end, also when the round starts while models are
// still waiting.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "battle_ui/battle_log/battle_log_object.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/effects/vfx_pool_object.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/scoped_link.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

struct BudgetCase {
  const char* name;
  bool oneOperationAFrame;
};

class MatchContentBudgetTest : public testing::FightPageTest, public ::testing::WithParamInterface<BudgetCase> {
 protected:
  void SetUp() override {
    FightPageTest::SetUp();
    if (HasFatalFailure()) return;
    // The effect pool the battle page prewarms, as the client links it.
    ASSERT_TRUE(testing::StartEffects(harness, false));
    poolLink_ = std::make_unique<engine::testing::ScopedLink<IVfxPool>>(VfxPool::Instance());
    if (GetParam().oneOperationAFrame) {
      // Every reading of the clock is a second later: only a frame's first operation fits.
      engine::ContentStore::Of(harness.world()).SetFrameBudget(1, [this] { return clockMs_ += 1000; });
    }
  }
  void TearDown() override {
    engine::ContentStore::Of(harness.world()).SetFrameBudget(0);
    poolLink_.reset();
    FightPageTest::TearDown();
  }
  std::size_t Pending() { return engine::ContentStore::Of(harness.world()).pendingCount(); }

  double clockMs_ = 0;
  std::unique_ptr<engine::testing::ScopedLink<IVfxPool>> poolLink_;
};

TEST_P(MatchContentBudgetTest, TheFightPlaysAsWithoutABudgetAndEveryUnitGetsItsModel) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  // The effects prewarmed at the match's start stand ready before the first fight.
  ASSERT_TRUE(StepUntil([&] { return Pending() == 0; }));
  VfxPool* pool = VfxPool::Instance();
  ASSERT_NE(pool, nullptr);
  using EffectType = VfxPool::EffectType;
  const std::pair<EffectType, int> prewarmed[] = {{EffectType::GENERAL_LEVEL_UP, 1},
                                                  {EffectType::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE, 1},
                                                  {EffectType::GENERAL_MAGIC_PROJECTILE, 5},
                                                  {EffectType::GENERAL_ARROW, 5},
                                                  {EffectType::GENERAL_BULLET, 3}};
  for (const auto& [type, size] : prewarmed) {
    SCOPED_TRACE(static_cast<int>(type));
    ASSERT_TRUE(pool->IsPoolPrewarmed(type));
    EXPECT_EQ(pool->GetOrCreatePoolObject(type)->GetAvailablePoolCount(), size);
  }
  // The round and its start back to back: the fight begins while the round's models wait.
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(BattleEngine::State::BUY_ROUND_END); });
  server.WsSend(testing::kFightRound);
  server.WsSend(R"({"action":"startround"})");
  ASSERT_TRUE(StepUntil([&] { return InState(BattleEngine::State::PLAYBACK); }));
  const std::size_t waitingAtStart = Pending();
  if (GetParam().oneOperationAFrame) {
    EXPECT_GT(waitingAtStart, 0u) << "the round started before the spread work ended";
  }
  StepUntilClock(3.1f);

  // Hits and deaths come from the report, whatever the models did meanwhile.
  struct Expected {
    const char* id;
    int health;
    bool dead;
  } expected[] = {{"m1", 445, false}, {"e1", 445, true}, {"e2", 410, false}, {"x2", 470, true}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    BoardUnit* unit = Unit(e.id);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->UnitData());
    EXPECT_EQ(unit->UnitData()->HealthCurrent, e.health);
    EXPECT_EQ(unit->UnitData()->IsDead, e.dead);
  }
  BattleUI_BattleLog* log = page->battleLogController.Get();
  ASSERT_NE(log, nullptr);
  std::map<std::string, int> logged;
  for (BattleLogObject* row : log->Rows()) logged[row->battleID] = int(row->totalDamageDealt);
  EXPECT_EQ(logged, (std::map<std::string, int>{{"m1", 85}, {"m2", 60}}));

  // The spread work ends, and nothing is left without its model.
  ASSERT_TRUE(StepUntil([&] { return Pending() == 0; }));
  harness.StepFrame();
  for (const char* id : {"m1", "m2", "e1", "e2", "x1", "x2"}) {
    SCOPED_TRACE(id);
    BoardUnit* unit = Unit(id);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(unit->Controller(), nullptr) << "the model arrived";
    EXPECT_EQ(unit->placeHolderCube(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Budgets, MatchContentBudgetTest,
                         ::testing::Values(BudgetCase{"NoBudget", false}, BudgetCase{"OneOperationAFrame", true}),
                         [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
