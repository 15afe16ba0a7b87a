// The bench of the battle page without a match: following bench data, the slot
// operations the placement input uses, the level stars and the platform highlight.
#include "battle_ui/bench/battle_ui_bench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"

namespace Skarnvald {
namespace {

// Every call makes a new object, so two calls with the same id stand for one unit as it appears in
// two server updates.
std::shared_ptr<Unit> Benched(const std::string& id, int pos, int level = 1) {
  auto u = testing::MakeUnit(9, Synergy::SynergyType::NONE, {});
  u->BattleID = id;
  u->BenchPosition = pos;
  u->SetLevel(level);
  return u;
}

class BenchTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    bench = page->benchController.Get();
    ASSERT_NE(bench, nullptr);
    // No match runs here to start the bench, so the fixture calls Init itself; without it the
    // slots would not be bound to the page.
    bench->Init(page);
  }
  void Update(const std::vector<std::shared_ptr<Unit>>& units) {
    BenchData data(units);
    // One null per unit keeps both lists equally long.
    data.BoardUnits.assign(units.size(), nullptr);  // no battlefield objects here
    bench->UpdateBench(data);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int p = 0; p < BattleUI_Bench::BENCH_SIZE; ++p) {
      BattleUI_BenchUnitHolder* slot = bench->Slot(p);
      // A missing slot and an empty one both read as "-", so the result has one entry per
      // position.
      out.push_back(slot && slot->IsOccupied() ? slot->CurrentUnit()->BattleID : "-");
    }
    return out;
  }
  BattleUI_Page* page = nullptr;
  BattleUI_Bench* bench = nullptr;
};

TEST_F(BenchTest, FollowsTheBenchDataAndPlacesOnlyWhatChanged) {
  auto a = Benched("a", 0), b = Benched("b", 3);
  Update({a, b});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "-", "-", "b", "-", "-"}));
  EXPECT_EQ(a->CurrentPlayState, Unit::Location::BENCH);
  // Unchanged units are not placed again (placing sets the play state).
  a->CurrentPlayState = Unit::Location::NONE;
  // This new object has the id "b" at position 5. Position 3 finds no entry and is cleared,
  // position 5 is filled, and "a" on 0 is skipped, which is why its play state stays NONE.
  auto moved = Benched("b", 5);
  Update({a, moved});
  EXPECT_EQ(a->CurrentPlayState, Unit::Location::NONE);
  EXPECT_EQ(moved->CurrentPlayState, Unit::Location::BENCH);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "-", "-", "-", "-", "b"}));
  // Two entries on one position: the first wins.
  Update({Benched("x", 2), Benched("y", 2)});
  // The same update also empties slots 0 and 5, whose units are no longer in the data.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"-", "-", "x", "-", "-", "-"}));
  Update({});
  EXPECT_EQ(Shown(), (std::vector<std::string>(6, "-")));
}

TEST_F(BenchTest, PositionsOutsideTheBenchAreIgnoredAndLookupsAnswerNone) {
  // The values 6 and -1 lie just past either end of the range 0 to 5.
  Update({Benched("a", 1), Benched("far", 6), Benched("neg", -1)});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"-", "a", "-", "-", "-", "-"}));
  for (int pos : {-1, 6, 99}) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(bench->Slot(pos), nullptr);
    EXPECT_EQ(bench->GetBoardUnitOnPosition(pos), nullptr);
    // These two calls have no result to compare; they must simply return when the slot is not
    // found.
    bench->RemoveBoardUnitFromBenchPosition(pos);
    bench->SetPlatformLit(pos, true, 0);
  }
  EXPECT_EQ(bench->GetUnitHolder("a"), bench->Slot(1));
  EXPECT_EQ(bench->GetUnitHolder("nobody"), nullptr);
  // Despite its name this call empties the slot, as it forwards to
  // RemoveBoardUnitFromBenchPosition.
  bench->ClearRenderTexture(1);
  EXPECT_EQ(bench->GetUnitHolder("a"), nullptr);
}

TEST_F(BenchTest, StarsShowTheUnitsLevelOnly) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    // The id changes with the level because an update with the same id on slot 0 would be skipped
    // and the old star would stay.
    Update({Benched("u" + std::to_string(level), 0, level)});
    BattleUI_BenchUnitHolder* slot = bench->Slot(0);
    ASSERT_TRUE(slot->starHolder.Get()->activeSelf());
    // The stars do not add up: each level has its own object, so level 2 shows starArray[1] and
    // hides the other two.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot->starArray[i].Get()->activeSelf(), i == level - 1) << "star " << i;
  }
  Update({});
  EXPECT_FALSE(bench->Slot(0)->starHolder.Get()->activeSelf());
}

TEST_F(BenchTest, APlatformLightsOverItsFadeAndAStyleChangeCancelsTheRunningFade) {
  engine::CanvasGroup* platform = bench->platformHolder[2].Get();
  ASSERT_NE(platform, nullptr);
  EXPECT_FLOAT_EQ(platform->alpha(), 0);
  bench->SetPlatformLit(2, true, 0.01f);
  // The id is copied before the next call, so the check below asks about this first fade even if
  // the slot has stored another id by then.
  const engine::TweenId fade = bench->Slot(2)->tweenAlphaID;
  EXPECT_TRUE(engine::Tweens::IsRunning(fade));
  // The 0.01 passed here has no effect, since going dark always uses 0 seconds.
  bench->SetPlatformLit(2, false, 0.01f);  // dark at once, the fade gone
  EXPECT_FALSE(engine::Tweens::IsRunning(fade));
  EXPECT_FLOAT_EQ(platform->alpha(), 0);
  // A fade that had survived would raise the alpha again during these frames.
  harness.StepFrames(3);
  EXPECT_FLOAT_EQ(platform->alpha(), 0);
  bench->SetPlatformLit(2, true, 0.01f);
  // Three frames are expected to outlast the 0.01 second fade.
  harness.StepFrames(3);
  EXPECT_FLOAT_EQ(platform->alpha(), 1);
}

TEST_F(BenchTest, AtTheMatchEndTheBenchIsInvisibleAndTakesNoInput) {
  // The state is set on the page, not on the bench, so this also checks that the page passes it
  // on.
  page->SetUIState(UIState::GAME_END);
  engine::CanvasGroup* group = bench->canvasGroup.Get();
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->blocksRaycasts());
}

}  // namespace
}  // namespace Skarnvald
