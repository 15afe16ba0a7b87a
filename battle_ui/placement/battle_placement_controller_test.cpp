/*
 * Pins down where the placement controller's areas begin and end in board coordinates, how a
 * dragged point snaps to tiles, and that the battle page leaves the pointer to the board. The area
 * checks are static and need no scene, while Snap depends on the controller's state and so runs on
 * a component inside a harness. The page test builds a real page for each screen format and asks
 * the pointer router what lies in the middle.
 */
#include "battle_ui/placement/battle_placement_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_config.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

using engine::Vector2;

// Compared as text, points match to six decimals and a negative zero differs from zero, so Snap
// has to turn -0.5 into plain 0.
std::string Text(Vector2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Each tile reaches half a unit around its whole-number centre: columns 0 to 5 give x from -0.5 up
// to but not including 5.5, and rows 0 to 2 give y from -0.5 up to but not including 2.5.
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

// The edge at y = -0.5 belongs to the board, so the bench starts just below it and no point counts
// as both; its far edge, -5.5, is still bench.
TEST(PlacementAreasTest, TheBenchAreaLiesInFrontOfTheBoardAndSplitsIntoSixSlots) {
  const float offset = BattleConfig::BenchPositionOffset(), interval = BattleConfig::BenchPositionInterval();
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({1, -0.5f})) << "the board's near edge is not bench";
  EXPECT_TRUE(BattlePlacementController::IsInBenchArea({1, -0.51f}));
  EXPECT_TRUE(BattlePlacementController::IsInBenchArea({1, -5.5f}));
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({1, -5.51f}));
  EXPECT_FALSE(BattlePlacementController::IsInBenchArea({offset - 0.51f, -1}));
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    // Slot 0 starts half a unit left of the bench offset and each further slot one interval on;
    // probing 0.01 inside both edges catches a slot boundary that has shifted.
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
  // Halves go to the even neighbour, so 0.5 becomes 0 and 1.5 becomes 2. Points beyond the right
  // edge, on the bench or on the other half come back unrounded.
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

namespace Skarnvald {
namespace {

class PlacementPageTest : public testing::BattleUITest {};

// The page carries the placement module, and over the middle of the screen, where the
// board stands, nothing of the page takes the pointer: it goes on to the board.
TEST_F(PlacementPageTest, ThePageHoldsThePlacementModuleAndLetsThePointerThroughToTheBoard) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(static_cast<int>(format));
    BattleUI_Page* page = MakePage(format);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->placementController.Get(), nullptr);
    const std::vector<engine::Canvas*> canvases = engine::PointerRouter::CanvasesTopFirst();
    ASSERT_FALSE(canvases.empty());
    const engine::Vector2 middle = canvases.front()->size * 0.5f;
    engine::Node* hit = engine::PointerRouter::HitTest(middle);
    EXPECT_EQ(hit, nullptr) << (hit ? hit->name() : std::string());
    // The page goes before the next format's page is made, so the second hit test is not run over
    // both.
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

}  // namespace
}  // namespace Skarnvald
