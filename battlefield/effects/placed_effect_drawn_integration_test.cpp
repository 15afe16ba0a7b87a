// A unit dropped by hand on a new cell of the own board, drawn through the desktop
// window's 3D pass (Mesa llvmpipe on SDL's offscreen driver when there is no display):
// the ground ripple lies flat on that cell, under the unit, and on no other cell. Checks
// are coarse colours in regions around projected points, never images.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_drawn_fixture.h"
#include "battlefield/effects/vfx_animate_material_float_value.h"
#include "engine/core/node.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using Type = AddressConfig::EffectType;
using testing::Distance;
using testing::Rgb;

constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}])";

class PlacedEffectDrawnTest : public testing::EffectsDrawnTest {
 protected:
  // The world point of a cell of the board, on its surface.
  static engine::Vector3 Cell(BattleBoard* board, float x, float y) {
    return board->unitHolder->TransformPoint({x, 0.02f, y});
  }
};

TEST_F(PlacedEffectDrawnTest, TheGroundRippleLiesOnTheCellTheUnitWasDroppedOn) {
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-5","realm":{"name":"ostrel"}})", [&] { return engine->SceneIsReady(); });
  Send(std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
           R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
           R"("bench":{"units":[]},"board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})",
       [&] { return InState(State::BUY_ROUND); });
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  BattleBoard* board = m1->GetBattleBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(StepUntil([&] { return m1->Controller() != nullptr; })) << "the unit's model";
  ASSERT_EQ(Battlefield()->ActiveBattleBoard(), board);
  Draw("skv_placed_effect_before.png");
  const Rgb cellBefore = At(int(Project(Cell(board, 2.3f, 1)).x), int(Project(Cell(board, 2.3f, 1)).y));

  board->PlaceBoardUnitOnBoardPosition(m1, true, {2, 1});
  VFX_AnimateMaterialFloatValue* ripple = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    for (int i = 0; i < board->node()->childCount() && !ripple; ++i)
      if (auto* v = board->node()->GetChild(i)->GetComponent<VFX_AnimateMaterialFloatValue>();
          v && v->type == Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE && v->isOutOfPool())
        ripple = v;
    return ripple != nullptr;
  }));
  ASSERT_TRUE(ripple->isAnimating());
  Draw("skv_placed_effect.png");

  const engine::Color c = ripple->objectRenderer->drawnMaterial()->color() * ripple->objectRenderer->tintColor;
  const Rgb disc{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
  ASSERT_GT(Distance(disc, cellBefore), 60) << "the ripple stands out against the bare tile";
  // Beside the unit's feet on its new cell (the unit stands on the disc's middle).
  EXPECT_GT(CountNear(Cell(board, 2.32f, 1), 3, disc, 45), 20) << "on the dropped-on cell, right of the unit";
  EXPECT_GT(CountNear(Cell(board, 1.68f, 1), 3, disc, 45), 20) << "and left of it";
  // Nowhere else: not on the cell the unit came from, nor on another one.
  for (auto [x, y] : {std::pair{1.3f, 1.0f}, std::pair{4.3f, 1.0f}, std::pair{2.3f, 3.0f}}) {
    SCOPED_TRACE(::testing::Message() << "cell " << x << ", " << y);
    EXPECT_EQ(CountNear(Cell(board, x, y), 3, disc, 45), 0);
  }

  // It runs once and is gone from the board.
  ASSERT_TRUE(StepUntil([&] { return !ripple->isOutOfPool(); }));
  Draw("skv_placed_effect_after.png");
  EXPECT_EQ(CountNear(Cell(board, 2.32f, 1), 3, disc, 45), 0);
}

}  // namespace
}  // namespace Skarnvald
