// The placement input in a buy round over WSS against the real battlefield: pointer drags
// injected through the pointer routing (the camera's raycaster, the board's collider and
// the units' hit boxes) move units between bench and board, show each move at once and
// send the commands the test server records; drops that are not allowed send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/skarnvald_input.h"
#include "battle/battle_config.h"
#include "battle/battle_connection.h"
#include "battle/battle_info.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/placement/testdata/placement_test_bench.h"
#include "battlefield/battle_camera.h"
#include "battlefield/placement/placement_grid.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/media/camera.h"
#include "engine/ui/pointer_input.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;
using GridMode = PlacementGrid::GridMode;
using MoveType = BattlePlacementController::MoveType;

// SetUp sends this first and waits until the scene is ready, because the battlefield, its camera
// and its board are read right after it.
constexpr const char* kEnter = R"({"action":"enter","gameId":"g-7","realm":{"name":"ostrel"}})";

// Bench b1 on slot 0 and b2 on slot 1; m1 on tile (1, 1); room for four on the board.
std::string BuyRound(int maxBoardUnits = 4) {
  // The first literal is wrapped in std::string so that each + appends to a string; adding two
  // bare literals would not compile. The limit is written for u-42 only, and the pid of each unit
  // ties it to that player. As m1 already stands on the board, BuyRound(1) gives a full board (1
  // of 1), while the default 4 leaves room for three more.
  return std::string(R"({"action":"buyround","countdown":30000,"players":[)") +
         R"({"id":"u-42","name":"Me","health":100,"maxBoardUnits":)" + std::to_string(maxBoardUnits) +
         R"(,"captain":{"type":"vaelorin_prime"}},)"
         R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}],)"
         R"("shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
         R"("bench":{"units":[{"id":"b1","pid":"u-42","type":9,"x":0,"y":0},{"id":"b2","pid":"u-42","type":9,"x":1,"y":0}]},)"
         R"("board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})";
}

// Each test starts in a running buy round with a bound controller that may select and drag. Tests
// give board coordinates, turn them into screen points with the two helpers, and inject pointer
// input there. They then compare the commands received by the server with the state of the board
// and bench.
class PlacementInputTest : public testing::BattlefieldMatchTest {
 protected:
  // The order matters: the scene has to be ready before the test bench takes the battlefield's
  // capturer, and the round's units arrive before Init binds the bench and board.
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be checked here before its half-made state is used.
    if (HasFatalFailure()) return;
    // A fixed screen size is set before any point is projected, so the pixel positions are the
    // same on every machine.
    engine::DeviceInfo::SetScreen(1280, 720, 96);
    StartMatchServer();
    Send(kEnter, [&] { return engine->SceneIsReady(); });
    ASSERT_NE(Battlefield(), nullptr);
    bench = std::make_unique<testing::PlacementTestBench>(*engine, Battlefield()->renderTextureCapturer);
    controller = engine::Node::Create("Placement")->AddComponent<BattlePlacementController>();
    Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
    controller->Init(bench.get());
    // Both interface flags of the controller start as false, so without this state no press would
    // select and no drag would begin.
    controller->OnUIStateChanged(UIState::PLAYING);
    board = Battlefield()->battleBoardPrimary;
    ASSERT_TRUE(controller->hasBeenInitialized());
    // Most drags start from slot 0, so setup stops here if b1 has not reached the bench.
    ASSERT_NE(bench->GetBoardUnitOnPosition(0), nullptr);
    harness.StepFrame();
  }

  // Pointer units (screen pixels here: no canvas) of a board position on the ground.
  engine::Vector2 ScreenOf(engine::Vector2 boardPosition) const {
    // The point is projected at the time of the call with the battlefield camera, which keeps the
    // tests free of fixed pixel values. Only x and y are kept, since a pointer has no depth.
    engine::Camera* cam = Battlefield()->battlefieldCamera->cam;
    const engine::Vector3 s = cam->WorldToScreenPoint(board->BoardPositionToWorldSpace(boardPosition));
    return {s.x, s.y};
  }
  // A point of the bench area over the slot.
  engine::Vector2 BenchSlotScreen(int slot) const {
    // Half an interval is added to reach the middle of the slot, so slot 0 lies at 0.5 intervals
    // and slot 4 at 4.5 intervals past the offset. TILE_OFFSET is then taken off because tiles are
    // centred on whole numbers, which puts the edge of tile 0 at -0.5.
    const float x = BattleConfig::BenchPositionOffset() + (float(slot) + 0.5f) * BattleConfig::BenchPositionInterval() -
                    BattlePlacementController::TILE_OFFSET;
    // The bench area begins below y = -0.5, so -1.5 is one whole unit inside it and cannot be
    // taken for the board's first row.
    return ScreenOf({x, -1.5f});
  }
  // Tests store this count before a drag and then look for exactly one more, so commands left from
  // earlier steps do not matter.
  std::size_t CommandCount() const { return Received().size(); }
  // Call this only after a command has arrived, as back() has no valid result on an empty list.
  std::string LastCommand() const { return Received().back(); }

  // The controller keeps just a raw pointer to the bench, so the fixture owns it and holds it
  // through the whole test body.
  std::unique_ptr<testing::PlacementTestBench> bench;
  BattlePlacementController* controller = nullptr;
  BattleBoard* board = nullptr;
};

// Follows one move through every place that has to agree afterwards: the command, the unit's play
// state, the board's position table, the node's parent and layer, and the bench slot.
TEST_F(PlacementInputTest, ABenchUnitDraggedToATileIsShownThereAndSentAsPlaceUnitBoard) {
  BoardUnit* b1 = Unit("b1");
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(b1->node()->layer(), BattleConfig::LAYER_BATTLE_BOARD_UI) << "filmed for the bench";
  const std::size_t before = CommandCount();

  engine::PointerInput::Drag(BenchSlotScreen(0), ScreenOf({3, 1}));

  // The command travels over a socket, so frames are stepped until the server has it. The state
  // checked below comes from the drop itself, since the test sends no reply.
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"place-unit-board","unitId":"b1","x":3,"y":1})");
  // Shown at once, before any reply: on the tile, in the position table, off the bench.
  EXPECT_EQ(b1->UnitData()->CurrentPlayState, Unit::Location::BOARD);
  EXPECT_EQ(board->BoardUnitOnPosition({3, 1}), b1);
  EXPECT_EQ(b1->node()->parent(), board->unitHolder);
  // Board y becomes local z: tile (3, 1) is the local position (3, 0, 1), with height 0 on the
  // ground.
  EXPECT_TRUE(engine::Vector3::Approximately(b1->node()->localPosition(), {3, 0, 1}));
  EXPECT_EQ(b1->node()->layer(), BattleConfig::LAYER_BATTLE_BOARD);
  EXPECT_EQ(bench->GetBoardUnitOnPosition(0), nullptr);
  EXPECT_EQ(bench->cleared, std::vector<int>{0}) << "the slot's picture is cleared at drag start";
  EXPECT_EQ(controller->CurrentMoveType(), MoveType::NONE);
  EXPECT_FALSE(controller->IsUnitCurrentlyBeingPlaced());
}

// The pointer on a unit's body reaches the unit's hit box (not the ground behind it); the
// unit hands the press to its board and selects itself, and the board carries the drag.
TEST_F(PlacementInputTest, APressOnAUnitsHitBoxSelectsItAndItsDragIsTheBoards) {
  BoardUnit* m1 = Unit("m1");
  std::vector<BoardUnit*> selections;
  engine::Subscription s = controller->OnUnitSelection.Add([&](BoardUnit* u) { selections.push_back(u); });
  harness.StepFrames(30);  // the placing bounce is over
  engine::Camera* cam = Battlefield()->battlefieldCamera->cam;
  // The point is taken 0.9 above the unit's origin, so the ray meets its body. Aiming at the
  // ground position would not show that the hit box is what catches the press.
  const engine::Vector3 body = cam->WorldToScreenPoint(m1->node()->position() + engine::Vector3{0, 0.9f, 0});
  const engine::Vector2 press{body.x, body.y};
  EXPECT_EQ(engine::PointerInput::Press(press), m1->node());
  EXPECT_EQ(controller->CurrentUnitSelected(), m1);
  // Exactly one entry is expected: the press on the tile and the click of the hit box both concern
  // m1, but the selection may be announced only once.
  EXPECT_EQ(selections, std::vector<BoardUnit*>{m1});
  EXPECT_EQ(controller->CurrentMoveType(), MoveType::FROM_BOARD);
  const std::size_t before = CommandCount();
  // The pointer is moved in two steps, so the unit is already being carried when the state is
  // checked before the release.
  engine::PointerInput::MoveTo(press + (ScreenOf({5, 0}) - press) * 0.5f);
  engine::PointerInput::MoveTo(ScreenOf({5, 0}));
  EXPECT_EQ(controller->currentUnitBeingPlaced(), m1);
  // While it is carried, the unit hangs under the placer's holder instead of the board's unit
  // holder. A finished or cancelled move has to bring it back.
  EXPECT_EQ(m1->node()->parent(), board->placerUnitHolder);
  engine::PointerInput::Release();
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"place-unit-board","unitId":"m1","x":5,"y":0})");
  EXPECT_EQ(selections.back(), nullptr) << "a finished move selects none";
}

// unit1Id names the dragged unit and unit2Id the one it is dropped on. The second case builds on
// the first: after m1 has gone to slot 0 and b1 to tile (1, 1), the drag from slot 0 carries m1
// again, so both cases expect the same command.
TEST_F(PlacementInputTest, DropsOnAnotherUnitSendSwapUnits) {
  BoardUnit* b1 = Unit("b1");
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  struct Case {
    const char* name;
    engine::Vector2 from, to;
    std::string command;
  };
  // The board unit pressed on its hit box, then a bench unit onto that board unit.
  const Case cases[] = {
      {"board unit onto a bench unit", ScreenOf({1, 1}), BenchSlotScreen(0),
       R"({"cmd":"swap-units","unit1Id":"m1","unit2Id":"b1"})"},
      {"bench unit onto a board unit", BenchSlotScreen(0), ScreenOf({1, 1}),
       R"({"cmd":"swap-units","unit1Id":"m1","unit2Id":"b1"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = CommandCount();
    engine::PointerInput::Drag(c.from, c.to);
    ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
    EXPECT_EQ(LastCommand(), c.command);
    // The swap gets two frames to settle before the next case presses on the same two places.
    harness.StepFrames(2);
  }
  // Swapped twice: both back where they began, each shown there.
  EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), m1);
  EXPECT_EQ(bench->GetBoardUnitOnPosition(0), b1);
  EXPECT_EQ(b1->UnitData()->CurrentPlayState, Unit::Location::BENCH);
  EXPECT_TRUE(engine::Vector3::Approximately(m1->node()->localPosition(), {1, 0, 1}));
}

// The round message puts only m1 on the board, so b1 is first dragged to (4, 2) to have two board
// units. Dropping b1 on (1, 1) must then send m1 to (4, 2), the tile b1 came from.
TEST_F(PlacementInputTest, ABoardUnitDroppedOnABoardUnitSwapsTheirTiles) {
  BoardUnit* b1 = Unit("b1");
  BoardUnit* m1 = Unit("m1");
  std::size_t before = CommandCount();
  engine::PointerInput::Drag(BenchSlotScreen(0), ScreenOf({4, 2}));
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(board->BoardUnitOnPosition({4, 2}), b1);
  // The count is read again because the first drag has already sent its own command.
  before = CommandCount();
  engine::PointerInput::Drag(ScreenOf({4, 2}), ScreenOf({1, 1}));
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"swap-units","unit1Id":"b1","unit2Id":"m1"})");
  EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), b1);
  EXPECT_EQ(board->BoardUnitOnPosition({4, 2}), m1);
  EXPECT_TRUE(engine::Vector3::Approximately(m1->node()->localPosition(), {4, 0, 2}));
}

TEST_F(PlacementInputTest, DropsThatAreNotAllowedSendNothingAndPutTheUnitBack) {
  BoardUnit* b1 = Unit("b1");
  BoardUnit* m1 = Unit("m1");
  struct Case {
    const char* name;
    engine::Vector2 from, to;
  };
  // (9, 9) and (-3, 2) lie outside the tiles 0..5, and -3 is an x value, so that drop is not in
  // the bench area either. Row 4 is on the board but not among the own rows. (1.2, 1.2) snaps to
  // (1, 1), where m1 already stands, so nothing has moved.
  const Case cases[] = {
      {"bench unit off the board", BenchSlotScreen(0), ScreenOf({9, 9})},
      {"board unit off the board", ScreenOf({1, 1}), ScreenOf({-3, 2})},
      {"board unit onto the other half", ScreenOf({1, 1}), ScreenOf({2, 4})},
      {"bench unit onto the other half", BenchSlotScreen(0), ScreenOf({3, 4})},
      {"board unit onto its own tile", ScreenOf({1, 1}), ScreenOf({1.2f, 1.2f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = CommandCount();
    engine::PointerInput::Drag(c.from, c.to);
    // Nothing can be waited for when no command is expected, so a few frames give a wrongly sent
    // one time to arrive.
    harness.StepFrames(5);
    EXPECT_EQ(CommandCount(), before);
    // Both units are checked after each case, whichever was dragged, because the next case needs
    // them at their starting places.
    EXPECT_EQ(bench->GetBoardUnitOnPosition(0), b1);
    EXPECT_EQ(b1->UnitData()->CurrentPlayState, Unit::Location::BENCH);
    EXPECT_EQ(b1->node()->layer(), BattleConfig::LAYER_BATTLE_BOARD_UI);
    EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), m1);
    EXPECT_EQ(m1->node()->parent(), board->unitHolder);
    EXPECT_TRUE(engine::Vector3::Approximately(m1->node()->localPosition(), {1, 0, 1}));
    EXPECT_FALSE(controller->IsUnitCurrentlyBeingPlaced());
  }
}

// Covers both ways to a tile, from the bench and from another tile. Both targets would be allowed
// during the buy round, so only its end can be the reason for the refusal.
TEST_F(PlacementInputTest, OutsideTheBuyRoundADropOnTheBoardSendsNothing) {
  BoardUnit* b1 = Unit("b1");
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  EXPECT_FALSE(controller->boardPlacementAllowed());
  const std::size_t before = CommandCount();
  engine::PointerInput::Drag(BenchSlotScreen(0), ScreenOf({3, 1}));
  engine::PointerInput::Drag(ScreenOf({1, 1}), ScreenOf({2, 2}));
  harness.StepFrames(5);
  EXPECT_EQ(CommandCount(), before);
  EXPECT_EQ(bench->GetBoardUnitOnPosition(0), b1);
  EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), Unit("m1"));
  EXPECT_EQ(board->BoardUnitOnPosition({3, 1}), nullptr);
}

TEST_F(PlacementInputTest, AFullBoardRefusesABenchUnitOnAnEmptyTileButSwapsOnAnOccupiedOne) {
  // The same round is sent again with a limit of 1, which m1 alone fills. The wait is on
  // IsBoardFull, as the battle is already in the buy round and its state would not show that the
  // new limit has arrived.
  Send(BuyRound(1), [&] { return engine->CurrentBattleInfo()->GetPlayerSelf()->IsBoardFull(); });
  harness.StepFrame();
  std::size_t before = CommandCount();
  // Putting b2 on the empty tile would make two units where one is allowed.
  engine::PointerInput::Drag(BenchSlotScreen(1), ScreenOf({0, 0}));
  harness.StepFrames(5);
  EXPECT_EQ(CommandCount(), before);
  EXPECT_EQ(bench->GetBoardUnitOnPosition(1), Unit("b2"));
  // A swap leaves the number of board units at one, so the full board does not stand in its way.
  // The stored count still holds, because the refused drop sent nothing.
  engine::PointerInput::Drag(BenchSlotScreen(1), ScreenOf({1, 1}));
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"swap-units","unit1Id":"b2","unit2Id":"m1"})");
  EXPECT_EQ(bench->GetBoardUnitOnPosition(1), Unit("m1"));
}

// For the bench, x carries the slot number and y is 0, unlike the tile coordinates sent for a
// board move.
TEST_F(PlacementInputTest, ABoardUnitDraggedToAnEmptyBenchSlotIsSentAsPlaceUnitBench) {
  const std::size_t before = CommandCount();
  engine::PointerInput::Drag(ScreenOf({1, 1}), BenchSlotScreen(4));
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"place-unit-bench","unitId":"m1","x":4,"y":0})");
  EXPECT_EQ(bench->GetBoardUnitOnPosition(4), Unit("m1"));
  EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), nullptr);
}

TEST_F(PlacementInputTest, TheBuyRoundEndingReturnsABoardDragButABenchDragOverTheBenchGoesOn) {
  BoardUnit* m1 = Unit("m1");
  BoardUnit* b1 = Unit("b1");
  // From the board: back on its tile at once.
  engine::PointerInput::Press(ScreenOf({1, 1}));
  engine::PointerInput::MoveTo(ScreenOf({2, 1}));
  engine::PointerInput::MoveTo(ScreenOf({3, 2}));
  ASSERT_EQ(controller->currentUnitBeingPlaced(), m1);
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  // The unit has to be back before the pointer is released. The later release then finds no move
  // to finish and sends nothing.
  EXPECT_FALSE(controller->IsUnitCurrentlyBeingPlaced());
  EXPECT_EQ(m1->node()->parent(), board->unitHolder);
  EXPECT_TRUE(engine::Vector3::Approximately(m1->node()->localPosition(), {1, 0, 1}));
  const std::size_t before = CommandCount();
  engine::PointerInput::Release();
  harness.StepFrames(3);
  EXPECT_EQ(CommandCount(), before);

  // From the bench over the bench: still carried, and dropped on another slot.
  engine::PointerInput::Press(BenchSlotScreen(0));
  engine::PointerInput::MoveTo(BenchSlotScreen(2));
  engine::PointerInput::MoveTo(BenchSlotScreen(3));
  ASSERT_EQ(controller->currentUnitBeingPlaced(), b1);
  // The round had already ended, so a new one is started and ended while b1 is carried. Neither
  // change may drop or return a unit that is held over the bench.
  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  EXPECT_EQ(controller->currentUnitBeingPlaced(), b1);
  engine::PointerInput::Release();
  // The count from before the first release can still be used, since the cancelled board drag
  // added no command.
  ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
  EXPECT_EQ(LastCommand(), R"({"cmd":"place-unit-bench","unitId":"b1","x":3,"y":0})");
  EXPECT_EQ(bench->GetBoardUnitOnPosition(3), b1);
  EXPECT_EQ(bench->GetBoardUnitOnPosition(0), nullptr);
}

// Selecting and dragging are gated separately: SPECTATING still lets the player select a unit but
// not move it. PLAYING comes last because its drag really moves m1 away from (1, 1), where each
// case begins.
TEST_F(PlacementInputTest, TheInterfaceStateGatesSelectingAndDragging) {
  BoardUnit* m1 = Unit("m1");
  PlacementGrid* grid = controller->PlacementGridController();
  struct Case {
    UIState state;
    bool selects, drags;
  } cases[] = {{UIState::SPECTATING, true, false},
               {UIState::CLEAR, false, false},
               {UIState::INTERMISSION, false, false},
               {UIState::GAME_END, false, false},
               {UIState::PLAYING, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The spectating case leaves m1 selected, so the selection is cleared first; otherwise the
    // next case would see the old one.
    controller->DeselectCurrentUnit();
    controller->OnUIStateChanged(c.state);
    EXPECT_EQ(grid->endGameDisable, !c.drags);
    const std::size_t before = CommandCount();
    engine::PointerInput::Drag(ScreenOf({1, 1}), ScreenOf({4, 2}));
    harness.StepFrames(3);
    if (c.drags) {
      ASSERT_TRUE(StepUntil([&] { return CommandCount() == before + 1; }));
      EXPECT_EQ(board->BoardUnitOnPosition({4, 2}), m1);
      continue;
    }
    EXPECT_EQ(CommandCount(), before);
    EXPECT_EQ(board->BoardUnitOnPosition({1, 1}), m1);
    EXPECT_EQ(controller->CurrentUnitSelected(), c.selects ? m1 : nullptr);
  }
}

// The sandbox's keys set the selected unit's level; a bench unit's slot is set up again.
TEST_F(PlacementInputTest, InTheSandboxTheLevelKeysAndTheWheelSetTheSelectedUnitsLevel) {
  // The custom battle flag is set before the second Init and before the DEBUG state, so both run
  // with the sandbox already on.
  engine->SetIsCustomBattle(true);
  controller->Init(bench.get());
  controller->OnUIStateChanged(UIState::DEBUG);
  SkarnvaldInput* input = controller->inputAsset();
  ASSERT_NE(input, nullptr);
  BoardUnit* m1 = Unit("m1");
  BoardUnit* b1 = Unit("b1");
  engine::PointerInput::Tap(ScreenOf({1, 1}));
  ASSERT_EQ(controller->CurrentUnitSelected(), m1);
  struct Step {
    const char* name;
    std::function<void()> act;
    int level;
  };
  // The steps build on each other: key 3 sets level 3, the wheel upward stays at 3 because levels
  // are kept within 1..3, the wheel downward gives 2, and key 1 sets 1.
  const Step steps[] = {
      {"key 3",
       [&] {
         input->ActionKey3().PressButton("<Keyboard>/3");
         input->ActionKey3().ReleaseButton("<Keyboard>/3");
       },
       3},
      {"wheel up past 3",
       [&] {
         input->ScrollWheel().SetValue("<Mouse>/scroll", {0, 1});
       },
       3},
      {"wheel down",
       [&] {
         input->ScrollWheel().SetValue("<Mouse>/scroll", {0, -1});
       },
       2},
      {"key 1",
       [&] {
         input->ActionKey1().PressButton("<Keyboard>/1");
         input->ActionKey1().ReleaseButton("<Keyboard>/1");
       },
       1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(m1->UnitData()->Level(), step.level);
  }
  // m1 stands on the board, so none of its level changes may set up a bench slot. The same change
  // on b1 below has to do so exactly once.
  EXPECT_TRUE(bench->setUp.empty());
  engine::PointerInput::Tap(BenchSlotScreen(0));
  ASSERT_EQ(controller->CurrentUnitSelected(), b1);
  input->ActionKey2().PressButton("<Keyboard>/2");
  EXPECT_EQ(b1->UnitData()->Level(), 2);
  EXPECT_EQ(bench->setUp, std::vector<BoardUnit*>{b1});

  // A secondary press on an empty tile of the play area is announced with the tile.
  std::vector<engine::Vector2> clicked;
  // The event is static and outlives this test, while the handler writes to the local list. The
  // subscription is declared after the list and is therefore destroyed before it.
  engine::Subscription s =
      BattlePlacementController::OnEmptyBoardSpaceClicked.Add([&](engine::Vector2 p) { clicked.push_back(p); });
  // (4.2, 4.1) snaps to tile (4, 4). Row 4 refuses drops in a normal buy round, so this press also
  // shows that the sandbox has a larger play area.
  engine::PointerInput::Press(ScreenOf({4.2f, 4.1f}), 0, engine::PointerButton::Right);
  engine::PointerInput::Release();
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_TRUE(engine::Vector2::Distance(clicked[0], {4, 4}) < 1e-4f) << "the whole board is the sandbox's play area";
  engine->SetIsCustomBattle(false);
}

// A local battle's connection hands the move to the engine's simulator, not the socket;
// the simulator's own update then keeps the unit where the drop showed it.
TEST_F(PlacementInputTest, InALocalBattleTheMoveGoesToTheSimulatorInsteadOfTheServer) {
  VelkorConnection::BattleConnection* connection = BattleManager::BattleConnection();
  ASSERT_NE(connection, nullptr);
  // The connection is switched to local only after SetUp, which needs the server to bring the
  // battle into its buy round.
  connection->SetLocalBattle(true);
  connection->SetLocalBattleCommands(engine);
  BoardUnit* b1 = Unit("b1");
  const std::size_t before = CommandCount();
  engine::PointerInput::Drag(BenchSlotScreen(0), ScreenOf({3, 1}));
  const BattleInfo& info = *engine->CurrentBattleInfo();
  // Looks in the battle info rather than at the shown board, so it tells whether the move reached
  // the battle's data. Empty entries are skipped.
  auto onBoard = [&] {
    for (const auto& u : info.UnitsOnBoard)
      if (u && u->BattleID == "b1") return true;
    return false;
  };
  // No frame is stepped between the drag and this check, so the move has to be handed over during
  // the drop itself.
  EXPECT_TRUE(onBoard()) << "the simulator moved the unit to its board";
  // Ten frames let the simulator's updates run over the shown unit; if its data disagreed with the
  // drop, the unit would be moved away from (3, 1).
  harness.StepFrames(10);
  EXPECT_EQ(CommandCount(), before);
  EXPECT_TRUE(onBoard());
  EXPECT_EQ(board->BoardUnitOnPosition({3, 1}), b1);
  EXPECT_TRUE(engine::Vector3::Approximately(b1->node()->localPosition(), {3, 0, 1}));
}

// The grid fades in while a unit is dragged and out when it is dropped; a drag that
// starts during the fade out replaces that fade, so the grid ends fully shown.
TEST_F(PlacementInputTest, TheGridFadesInAtDragStartAndOutAtTheDropWithOneFadeAtATime) {
  PlacementGrid* grid = controller->PlacementGridController();
  ASSERT_NE(grid, nullptr);
  engine::Material* m = grid->CurrentMaterial();
  ASSERT_NE(m, nullptr);
  // At rest the grid is in outline mode with alpha 0, which is also where the test has to end.
  EXPECT_EQ(grid->currentGridMode(), GridMode::OUTLINE_ONLY);
  EXPECT_FLOAT_EQ(m->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA), 0);

  const engine::Vector2 from = ScreenOf({1, 1}), to = ScreenOf({3, 2});
  engine::PointerInput::Press(from);
  engine::PointerInput::MoveTo(from + (to - from) * 0.5f);
  harness.StepFrame();
  EXPECT_EQ(grid->currentGridMode(), GridMode::GRID_ALLOWED);
  // The tween ID doubles as the running flag: non-zero while a fade runs and 0 once it has
  // finished.
  EXPECT_NE(grid->gridFadeTweenID(), 0);
  ASSERT_TRUE(StepUntil([&] { return grid->gridFadeTweenID() == 0; }));
  EXPECT_FLOAT_EQ(m->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA), 1);
  EXPECT_TRUE(grid->isGridVisible());
  EXPECT_EQ(m->GetVector(PlacementGrid::MATERIAL_HIGHLIGHT_TILE_POSITION).x,
            controller->CurrentBoardPointerPosition().x);

  engine::PointerInput::MoveTo(to);
  engine::PointerInput::Release();
  // The controller sets the grid's mode once per frame, so the drop shows in the grid only after a
  // step.
  harness.StepFrame();
  EXPECT_EQ(grid->currentGridMode(), GridMode::OUTLINE_ONLY);
  const engine::TweenId fadeOut = grid->gridFadeTweenID();
  ASSERT_NE(fadeOut, 0);
  // One more frame brings the fade to a value strictly between 0 and 1, which proves that the next
  // drag starts in the middle of it.
  harness.StepFrame();
  const float midFade = m->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA);
  EXPECT_GT(midFade, 0);
  EXPECT_LT(midFade, 1);

  // A second drag during the fade out: the fade out stops, one fade in runs.
  engine::PointerInput::Press(to);
  // The first drop left m1 on (3, 2), so the press at that place picks it up again, and this move
  // starts the second drag back toward (1, 1).
  engine::PointerInput::MoveTo(to + (from - to) * 0.5f);
  harness.StepFrame();
  const engine::TweenId fadeIn = grid->gridFadeTweenID();
  EXPECT_NE(fadeIn, 0);
  // A new ID together with the stopped old one shows that the fade was replaced. If both ran, they
  // would write the same alpha against each other.
  EXPECT_NE(fadeIn, fadeOut);
  EXPECT_FALSE(engine::Tweens::IsRunning(fadeOut));
  // Thirty frames are enough for either fade to finish, so a fade out that was still alive would
  // have pulled the alpha below 1 by now.
  harness.StepFrames(30);
  EXPECT_FLOAT_EQ(m->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA), 1) << "no fade out left to hide the grid";
  engine::PointerInput::Release();
  harness.StepFrame();
  EXPECT_NE(grid->gridFadeTweenID(), 0);
  ASSERT_TRUE(StepUntil([&] { return grid->gridFadeTweenID() == 0; }));
  EXPECT_FLOAT_EQ(m->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA), 0);
  EXPECT_FALSE(grid->isGridVisible());
}

}  // namespace
}  // namespace Skarnvald
