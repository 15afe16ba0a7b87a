// The bench strip of the battle page in a scripted match: a drag that starts on a bench
// slot of the strip places the unit on the board, a board unit dropped on a slot of the
// strip goes to that bench slot, a press selects the unit into the info
// box, whose sell sends "sell-unit" and closes it; the shop's opening closes the battle
// log; the shop and bench slots show their shares of the capture cameras' pictures.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battle_ui/testdata/shop_match_fixture.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/board_unit.h"
#include "engine/media/camera.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"

namespace Skarnvald {
namespace {

class BenchMatchTest : public testing::ShopMatchTest {
 protected:
  // Pointer units of a board position on the ground.
  engine::Vector2 PointerOf(engine::Vector2 boardPosition) const {
    engine::Camera* cam = Battlefield()->battlefieldCamera->cam;
    BattleBoard* board = Battlefield()->battleBoardPrimary;
    const engine::Vector3 s = cam->WorldToScreenPoint(board->BoardPositionToWorldSpace(boardPosition));
    return engine::Vector2{s.x, s.y} * (1.0f / engine::PointerInput::ScreenPixelsPerUnit());
  }
  engine::Vector2 SlotCentre(int slot) const { return engine::PointerInput::CenterOf(*bench->Slot(slot)->node()); }
};

TEST_F(BenchMatchTest, ADragFromABenchSlotOfTheStripPlacesTheUnitOnTheTile) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BattlePlacementController* placement = page->placementController.Get();
  ASSERT_NE(placement, nullptr);
  ASSERT_TRUE(placement->hasBeenInitialized()) << "bound to the board in focus";
  EXPECT_EQ(placement->Bench(), bench) << "the page's bench is the placement's";
  BoardUnit* b1 = Unit("b1");
  ASSERT_NE(b1, nullptr);
  ASSERT_EQ(bench->GetBoardUnitOnPosition(0), b1);
  const std::size_t before = Received().size();

  engine::PointerInput::Drag(SlotCentre(0), PointerOf({3, 1}));

  EXPECT_EQ(NextCommand(before + 1), R"({"cmd":"place-unit-board","unitId":"b1","x":3,"y":1})");
  EXPECT_EQ(Battlefield()->battleBoardPrimary->BoardUnitOnPosition({3, 1}), b1);
  EXPECT_EQ(b1->UnitData()->CurrentPlayState, Unit::Location::BOARD);
  EXPECT_FALSE(bench->Slot(0)->IsOccupied()) << "the strip's slot is emptied at once";
}

TEST_F(BenchMatchTest, ADragBetweenTwoSlotsOfTheStripMovesTheUnitOnTheBench) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BoardUnit* b1 = Unit("b1");
  ASSERT_NE(b1, nullptr);
  const std::size_t before = Received().size();

  engine::PointerInput::Drag(SlotCentre(0), SlotCentre(4));

  EXPECT_EQ(NextCommand(before + 1), R"({"cmd":"place-unit-bench","unitId":"b1","x":4,"y":0})");
  EXPECT_EQ(bench->GetBoardUnitOnPosition(4), b1);
  EXPECT_FALSE(bench->Slot(0)->IsOccupied());
}

TEST_F(BenchMatchTest, ABoardUnitDroppedOnASlotOfTheStripGoesToThatBenchSlot) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BoardUnit* b1 = Unit("b1");
  ASSERT_NE(b1, nullptr);
  const std::size_t placed = Received().size();
  engine::PointerInput::Drag(SlotCentre(0), PointerOf({3, 0}));
  ASSERT_EQ(NextCommand(placed + 1), R"({"cmd":"place-unit-board","unitId":"b1","x":3,"y":0})");
  ASSERT_EQ(Battlefield()->battleBoardPrimary->BoardUnitOnPosition({3, 0}), b1);
  const std::size_t before = Received().size();

  // This stand's screen is smaller than the layout's: the panels that lie over the board
  // and the strip here are put away, so the pointer reaches both.
  page->synergyController.Get()->node()->SetActive(false);
  page->participantController.Get()->node()->SetActive(false);
  // The strip lies over the ground in front of the board: the slot, not the ground, counts.
  engine::PointerInput::Drag(PointerOf({3, 0}), SlotCentre(4));

  EXPECT_EQ(NextCommand(before + 1), R"({"cmd":"place-unit-bench","unitId":"b1","x":4,"y":0})");
  EXPECT_EQ(bench->GetBoardUnitOnPosition(4), b1);
  EXPECT_EQ(b1->UnitData()->CurrentPlayState, Unit::Location::BENCH);
  EXPECT_EQ(Battlefield()->battleBoardPrimary->BoardUnitOnPosition({3, 0}), nullptr);
}

TEST_F(BenchMatchTest, APressOnABenchSlotShowsTheUnitInTheInfoBoxWhoseSellSendsAndCloses) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BattleUI_InfoBoxUnit* box = page->infoBoxUnit.Get();
  ASSERT_NE(box, nullptr);
  BoardUnit* b1 = Unit("b1");
  // The shop lies over the portrait info box: closed first, as the player would.
  shop->Show(false);
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));

  engine::PointerInput::Tap(SlotCentre(0));
  harness.StepFrames(30);  // the box slides in
  EXPECT_EQ(page->placementController.Get()->CurrentUnitSelected(), b1);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->CurrentUnit(), b1);

  const std::size_t before = Received().size();
  box->Sell();
  EXPECT_EQ(NextCommand(before + 1), R"({"cmd":"sell-unit","unitId":"b1"})");
  EXPECT_FALSE(box->IsVisible()) << "the sell deselects the unit and the box closes";
  EXPECT_EQ(page->placementController.Get()->CurrentUnitSelected(), nullptr);
}

TEST_F(BenchMatchTest, OpeningTheShopClosesTheBattleLog) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BattleUI_BattleLog* log = page->battleLogController.Get();
  ASSERT_NE(log, nullptr);
  shop->Show(false);
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  log->Setup(page);
  ASSERT_TRUE(log->node()->activeSelf());

  Press("ShopButton");
  EXPECT_TRUE(shop->IsVisible);
  EXPECT_FALSE(log->node()->activeSelf());
  // Closing the shop leaves the log closed.
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  Press("ShopButton");
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  EXPECT_FALSE(shop->IsVisible);
  EXPECT_FALSE(log->node()->activeSelf());
}

TEST_F(BenchMatchTest, TheShopAndBenchUnitsStandOnTheCaptureHoldersAndTheShopCameraRunsWhileTheShopShows) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  BattleRenderTextureCapturer* capturer = Battlefield()->renderTextureCapturer;
  ASSERT_NE(capturer, nullptr);
  // Off the battlefield: on the holders the capture cameras film.
  EXPECT_EQ(Unit("b1")->node()->parent(), capturer->benchHolders[0]);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("shop slot " + std::to_string(i));
    BoardUnit* offer = shop->unitHolders[i].Get()->CurrentBoardUnit();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->node()->parent(), capturer->shopHolders[std::size_t(i)]);
  }
  // Each picture shows its own share of the camera's picture: centred where the camera
  // sees its holder, inside the picture, clear of the next slot's share.
  float previousEnd = 0;
  for (int i = 0; i < BattleUI_Bench::BENCH_SIZE; ++i) {
    SCOPED_TRACE("bench slot " + std::to_string(i));
    const engine::RawImage* image = bench->Slot(i)->picture.Get()->captureImage.Get();
    ASSERT_NE(image, nullptr);
    const engine::RawImage::UvRect uv = image->uvRect();
    const engine::Vector3 seen =
        capturer->benchCamera->WorldToViewportPoint(capturer->benchHolders[std::size_t(i)]->position());
    EXPECT_NEAR(uv.x + uv.width / 2, seen.x, 1e-4f);
    EXPECT_GT(uv.width, 0.05f);
    EXPECT_GE(uv.x, -1e-4f);
    EXPECT_LE(uv.x + uv.width, 1 + 1e-4f);
    EXPECT_GT(uv.x, previousEnd + 0.005f * float(i > 0)) << "the shares keep a gap";
    EXPECT_GE(uv.y, 0);
    EXPECT_LE(uv.y + uv.height, 1 + 1e-4f);
    previousEnd = uv.x + uv.width;
  }
  // The shop camera films only while a texture exists and the shop shows.
  const bool filmed = capturer->shopCamera->targetTexture() != nullptr;
  EXPECT_EQ(capturer->shopCamera->enabled(), filmed);
  shop->Show(false);
  ASSERT_TRUE(StepUntil([&] { return !shop->isTweening; }));
  EXPECT_FALSE(capturer->shopCamera->enabled());
  shop->Show(true);
  EXPECT_EQ(capturer->shopCamera->enabled(), filmed) << "on as the slide starts";
}

}  // namespace
}  // namespace Skarnvald
