#include "battle_ui/placement/battle_placement_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_config.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

using engine::Vector2;

std::string Text(Vector2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

TEST(PlacementAreasTest, ThePlayAreaIsTheOwnRowsWithTheirFarEdgesOutside) {
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {{{-0.5f, -0.5f}, true}, {{5.49f, 2.49f}, true}, {{5.5f, 1}, false},
               {{1, 2.5f}, false},     {{-0.51f, 1}, false},   {{2, 4}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.p));
    EXPECT_EQ(BattlePlacementController::IsBoardPositionWithinPlayArea(c.p), c.inside);
  }
}

TEST(PlacementAreasTest, TheBenchAreaLiesInFrontOfTheBoardAndSplitsIntoSixSlots) {
  const float offset = BattleConfig::BenchPositionOffset(), interval = BattleConfig::BenchPositionInterval();
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({1, -0.5f})) << "the board's near edge is not bench";
  EXPECT_TRUE(BattlePlacementController::IsInBenchArea({1, -0.51f}));
  EXPECT_TRUE(BattlePlacementController::IsInBenchArea({1, -5.5f}));
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({1, -5.51f}));
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({offset - 0.51f, -1}));
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    const float left = offset - 0.5f + float(slot) * interval;
    EXPECT_EQ(BattlePlacementController::BenchSlotOf({left + 0.01f, -1}), slot);
    EXPECT_EQ(BattlePlacementController::BenchSlotOf({left + interval - 0.01f, -1}), slot);
    EXPECT_TRUE(BattlePlacementController::IsInBenchArea({left + 0.01f, -1}));
  }
}

TEST(PlacementAreasTest, SnappingRoundsToTilesOnlyInsideThePlayAreaWhilePlacementIsAllowed) {
  engine::HeadlessHarness harness;
  auto* controller = engine::Node::Create("Placement")->AddComponent<BattlePlacementController>();
  EXPECT_EQ(Text(controller->Snap({0.7f, 1.2f})), Text({0.7f, 1.2f})) << "no buy round: unchanged";
  controller->AllowBoardPlacement();
  struct Case {
    Vector2 p, snapped;
  } cases[] = {{{-0.5f, 0.2f}, {0, 0}}, {{0.5f, 1.5f}, {0, 2}},   {{2.6f, 0.4f}, {3, 0}},
               {{5.5f, 1}, {5.5f, 1}},  {{1, -1.2f}, {1, -1.2f}}, {{2.2f, 3.7f}, {2.2f, 3.7f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.p));
    EXPECT_EQ(Text(controller->Snap(c.p)), Text(c.snapped));
  }
}

}  // namespace
}  // namespace Skarnvald
