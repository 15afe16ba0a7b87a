/*
 * Turns presses, drags and drops on the battle board into unit selection, unit moves and commands
 * to the battle connection. Init hooks the board's callbacks: a press selects a unit and records
 * where it came from, drag updates store the pointer and mark the unit as carried, and a drop
 * moves, swaps or cancels. LateUpdate judges the move each frame and passes the result to the
 * highlighter and the grid. Engine events open and close the board for placement, while the
 * interface state separately permits selecting and dragging. A carried unit, its origin and
 * CurrentMoveType_ together describe the drag in progress.
 */
#include "battle_ui/placement/battle_placement_controller.h"

#include <algorithm>
#include <cmath>

#include "app/device/skarnvald_input.h"
#include "battle/battle_config.h"
#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_info.h"
#include "battle/battle_links.h"
#include "battle/battle_manager.h"
#include "battle/i_battlefield_controller.h"
#include "battle_ui/placement/i_placement_bench.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "battlefield/i_board_unit_counter.h"
#include "battlefield/placement/placement_grid.h"
#include "engine/content/component_registry.h"
#include "engine/core/enum_table.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_input.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/unit.h"

namespace Skarnvald {

namespace {

using GridMode = PlacementGrid::GridMode;
using TileMode = PlacementGrid::HighlightTileMode;

// Board positions arrive with the column in x and the row in y; z is not used for placement.
engine::Vector2 Flat(engine::Vector3 p) { return {p.x, p.y}; }

// A null unit, or one without data, counts as neither on the board nor on the bench, so callers
// can pass the current selection unchecked.
bool IsOnBoard(const BoardUnit* unit) {
  return unit && unit->UnitData() && unit->UnitData()->CurrentPlayState == Unit::Location::BOARD;
}

bool IsOnBench(const BoardUnit* unit) {
  return unit && unit->UnitData() && unit->UnitData()->CurrentPlayState == Unit::Location::BENCH;
}

std::string NameOf(const BoardUnit* unit) { return unit && unit->UnitData() ? unit->UnitData()->Name : std::string(); }

std::string IdOf(const BoardUnit* unit) {
  return unit && unit->UnitData() ? unit->UnitData()->BattleID : std::string();
}

const char* MoveTypeName(BattlePlacementController::MoveType type) {
  switch (type) {
    case BattlePlacementController::MoveType::FROM_BOARD: return "FROM_BOARD";
    case BattlePlacementController::MoveType::FROM_BENCH: return "FROM_BENCH";
    default: return "NONE";
  }
}

}  // namespace

void BattlePlacementController::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<BattlePlacementController>("BattlePlacementController");
}

BattlePlacementController::BattlePlacementController() = default;
BattlePlacementController::~BattlePlacementController() = default;

// A copy takes over the highlighter-owner base and the block flag. Bench, board, subscriptions and
// drag state are not copied; a clone gets its links from its own Awake and Init.
BattlePlacementController::BattlePlacementController(const BattlePlacementController& other)
    : engine::Cloneable<BattlePlacementController, BattleUIModule>(other),
      BoardPlacerHighlighter::Owner(other),
      AllInteractionBlocked(other.AllInteractionBlocked) {}

// --- life

void BattlePlacementController::Awake() {
  BattleUIModule::Awake();
  BattleEngine* engine = BattleManager::Engine();
  if (!engine) return;
  // The engine can raise these events after this module is gone, so the handlers hold a weak
  // reference and look it up on each call.
  engine::Weak<BattlePlacementController> self(this);
  auto with = [self](void (BattlePlacementController::*fn)()) {
    return [self, fn] {
      if (BattlePlacementController* me = self.Get()) (me->*fn)();
    };
  };
  // The buy phase opens the board, its end or the start of a local battle closes it, and a local
  // reset opens it again.
  engineHandles_ += engine->OnState_Buy.Add(with(&BattlePlacementController::AllowBoardPlacement));
  engineHandles_ += engine->OnState_BuyEnd.Add(with(&BattlePlacementController::DisallowBoardPlacement));
  engineHandles_ += engine->OnLocalBattleReset.Add(with(&BattlePlacementController::LocalReset));
  engineHandles_ += engine->OnLocalBattleBegin.Add(with(&BattlePlacementController::DisallowBoardPlacement));
  // Upgrades need nothing of the placement; the handler keeps the subscription set whole.
  engineHandles_ += engine->OnAction_UnitUpgraded.Add([](IBoardUnit*) {});
  // A local battle may accept placements before any buy event has been raised, so the board starts
  // open.
  if (engine->IsLocalBattle()) boardPlacementAllowed_ = true;
}

void BattlePlacementController::OnDestroy() {
  BattleUIModule::OnDestroy();
  engineHandles_.Clear();
  unitClickHandle_.Reset();
  inputHandles_.Clear();
  if (inputAsset_) inputAsset_->UI().Disable();
  // The board's callbacks are plain function slots with no handle to release, so the five that
  // Init set are emptied by hand.
  if (BattleBoard* board = Board_.Get()) {
    board->OnClickStarted = nullptr;
    board->OnRightClickStarted = nullptr;
    board->OnDragStarted = nullptr;
    board->OnDragUpdate = nullptr;
    board->OnDragPerformed = nullptr;
  }
}

// Links the controller to the bench and the board in focus. The bench is kept as a plain pointer
// and may be null. Either early return leaves hasBeenInitialized_ unset on a first call, so
// LateUpdate stays idle.
void BattlePlacementController::Init(IPlacementBench* bench) {
  Bench_ = bench;
  // The engine reports the set-up match after the battlefield's set-up put the primary
  // board in focus, so a missing board here is a fault; a battlefield of another kind
  // (one without 3D boards) simply has nothing to place on.
  IBattlefieldController* scene = BattleLinks::GetBattlefieldController();
  BattlefieldController* battlefield = AsBattlefieldController(scene);
  if (scene && !battlefield) {
    Util::Log("BattlePlacementController | the battlefield has no 3D boards; placement stays off.");
    return;
  }
  if (!battlefield || !battlefield->ActiveBattleBoard()) {
    Util::LogError("BattlePlacementController | no battlefield with a board in focus; placement stays off.");
    return;
  }
  BattleBoard* board = battlefield->ActiveBattleBoard();
  Board_ = engine::Weak<BattleBoard>(board);
  // Board_ has to be set before this line, because PlacerHighlighter() finds the highlighter
  // through it.
  if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->Init(this);
  PlacementGridController_ = engine::Weak<PlacementGrid>(battlefield->placementGrid);

  SetupInput();
  engine::Weak<BattlePlacementController> self(this);
  // Each board callback passes through this wrapper, which drops the event while interaction is
  // blocked or once the controller is gone.
  auto route = [self](void (BattlePlacementController::*fn)(engine::Vector3)) {
    return [self, fn](engine::Vector3 p) {
      BattlePlacementController* me = self.Get();
      if (me && !me->AllInteractionBlocked) (me->*fn)(p);
    };
  };
  unitClickHandle_ = BoardUnit::OnClick.Add([self](BoardUnit* unit) {
    BattlePlacementController* me = self.Get();
    if (!me || me->AllInteractionBlocked) return;
    // OnPress may already have selected this unit for the same touch. Skipping the click then
    // keeps OnUnitSelection from being raised twice; the mark is used up either way, so a later
    // click selects normally.
    const bool selectedByThePress = me->pressSelected_.Get() == unit;
    me->pressSelected_ = {};
    if (!selectedByThePress) me->SetCurrentUnitSelected(unit);
  });
  board->OnClickStarted = route(&BattlePlacementController::OnPress);
  board->OnRightClickStarted = route(&BattlePlacementController::OnSecondaryPress);
  board->OnDragStarted = route(&BattlePlacementController::OnDragStart);
  board->OnDragUpdate = route(&BattlePlacementController::OnDragUpdate);
  board->OnDragPerformed = route(&BattlePlacementController::OnDrop);
  // The flags are seeded from the present state, because OnUIStateChanged only reports later
  // changes.
  const UIState state = CurrentUIState();
  dragAllowedByUIState_ = state == UIState::DEBUG || state == UIState::PLAYING;
  unitSelectAllowedByUIState_ = dragAllowedByUIState_ || state == UIState::SPECTATING;
  hasBeenInitialized_ = true;
}

void BattlePlacementController::SetupInput() {
  // Dropping the old handles first keeps a second Init from subscribing the same keys twice.
  inputHandles_.Clear();
  if (!inputAsset_) inputAsset_ = std::make_unique<SkarnvaldInput>();
  inputAsset_->UI().Enable();
  // The wheel and the number actions change unit levels, which is offered in custom battles only;
  // elsewhere just the interface actions are enabled.
  if (!BattleManager::IsCustomBattle()) return;
  using Context = engine::InputAction::CallbackContext;
  engine::Weak<BattlePlacementController> self(this);
  inputHandles_ += inputAsset_->ScrollWheel().performed.Add([self](const Context& c) {
    BattlePlacementController* me = self.Get();
    BoardUnit* unit = me ? me->CurrentUnitSelected() : nullptr;
    if (!unit || !unit->UnitData() || me->AllInteractionBlocked) return;
    const float y = c.ReadValue<engine::Vector2>().y;
    // One step per wheel event, whatever its size: a level 2 unit goes to 3 for y = 120 and to 1
    // for y = -0.5. Going past either end is caught by the clamp in SetSelectedUnitLevel.
    if (y != 0) me->SetSelectedUnitLevel(unit->UnitData()->Level() + (y > 0 ? 1 : -1));
  });
  engine::InputAction* keys[] = {&inputAsset_->ActionKey1(), &inputAsset_->ActionKey2(), &inputAsset_->ActionKey3()};
  for (int level = 1; level <= 3; ++level)
    inputHandles_ += keys[level - 1]->performed.Add([self, level](const Context&) {
      // `level` is captured by value, so each key keeps its own number after the loop ends.
      BattlePlacementController* me = self.Get();
      if (me && !me->AllInteractionBlocked) me->SetSelectedUnitLevel(level);
    });
}

void BattlePlacementController::SetSelectedUnitLevel(int level) {
  BoardUnit* unit = CurrentUnitSelected();
  if (!unit || !unit->UnitData()) return;
  unit->SetLevel(std::clamp(level, 1, 3));
  // A benched unit is set up in its holder again after the level change.
  if (IsOnBench(unit) && Bench_) Bench_->SetupUnitHolder(unit);
  // Ends a drag that is under way and does nothing otherwise. Without a drag the unit stays
  // selected, so its level can be changed repeatedly.
  CancelCurrentMove(false);
}

BattleBoard* BattlePlacementController::Board() const { return Board_.Get(); }
PlacementGrid* BattlePlacementController::PlacementGridController() const { return PlacementGridController_.Get(); }
BoardUnit* BattlePlacementController::CurrentUnitSelected() const { return CurrentUnitSelected_.Get(); }
BoardUnit* BattlePlacementController::currentUnitBeingPlaced() const { return currentUnitBeingPlaced_.Get(); }
bool BattlePlacementController::IsUnitCurrentlyBeingPlaced() const { return currentUnitBeingPlaced() != nullptr; }
bool BattlePlacementController::IsUnitCurrentlySelected() const { return CurrentUnitSelected() != nullptr; }

BoardPlacerHighlighter* BattlePlacementController::PlacerHighlighter() const {
  BattleBoard* board = Board_.Get();
  return board && board->PlacerHighlighter ? board->PlacerHighlighter->GetComponent<BoardPlacerHighlighter>() : nullptr;
}

// --- permissions

void BattlePlacementController::DisallowBoardPlacement() {
  boardPlacementAllowed_ = false;
  // Passing true spares a bench unit held over the bench, since that move doesn't need the board.
  CancelCurrentMove(true);
  // A selected bench unit stays selected, because the bench remains usable while the board is
  // closed.
  if (IsOnBoard(CurrentUnitSelected())) SetCurrentUnitSelected(nullptr);
}

void BattlePlacementController::LocalReset() {
  SetCurrentUnitSelected(nullptr);
  boardPlacementAllowed_ = true;
}

void BattlePlacementController::OnUIStateChanged(UIState state) {
  // States past SPECTATING change nothing here, so the permissions of the last handled state stay
  // in force.
  if (static_cast<int>(state) > static_cast<int>(UIState::SPECTATING)) return;
  const bool playing = state == UIState::DEBUG || state == UIState::PLAYING;
  dragAllowedByUIState_ = playing;
  // Spectators may select units to look at them, but dragging needs DEBUG or PLAYING.
  unitSelectAllowedByUIState_ = playing || state == UIState::SPECTATING;
  PlacementGrid* grid = PlacementGridController_.Get();
  BattlefieldController* battlefield = CurrentBattlefieldController();
  IBoardUnitCounter* counter = battlefield ? battlefield->boardUnitCounterController : nullptr;
  if (grid) grid->endGameDisable = !playing;
  if (counter) counter->SetEndGameDisable(!playing);
  // Passing false cancels a bench drag too, as no drag is allowed outside play.
  if (!playing) CancelCurrentMove(false);
}

void BattlePlacementController::BenchVisualsController(VisualStyle style) {
  if (Bench_) Bench_->VisualsController(this, style);
}

// --- geometry

bool BattlePlacementController::IsBoardPositionWithinPlayArea(engine::Vector2 p) {
  // Rows 0 to 2 accept units in a normal battle and rows 0 to 5 in a custom one. The upper limits
  // are exclusive: y = 2.4 belongs to row 2, while y = 2.5 is already outside in a normal battle.
  const float maxY = BattleManager::IsCustomBattle() ? 5.5f : 2.5f;
  return p.x >= -TILE_OFFSET && p.x < 5.5f && p.y >= -TILE_OFFSET && p.y < maxY;
}

// The bench lies directly below the board. Its top edge is exclusive where the board's bottom edge
// is inclusive, so no point belongs to both.
bool BattlePlacementController::IsInBenchArea(engine::Vector2 p) {
  const float offset = BattleConfig::BenchPositionOffset();
  const float width = BattleConfig::BenchWidthWorldUnits();
  return p.x >= offset - TILE_OFFSET && p.x < offset + width - TILE_OFFSET && p.y >= -TILE_OFFSET - BENCH_Y_SIZE &&
         p.y < -TILE_OFFSET;
}

// Counts whole intervals from the bench's left edge: a point 2.3 intervals along is in slot 2. The
// clamp keeps any point within slots 0 to 5, so callers test IsInBenchArea first.
int BattlePlacementController::BenchSlotOf(engine::Vector2 p) {
  const float slot =
      std::floor((p.x + TILE_OFFSET - BattleConfig::BenchPositionOffset()) / BattleConfig::BenchPositionInterval());
  return std::clamp(static_cast<int>(slot), 0, 5);
}

// The counterpart of BenchSlotOf: slot 2 gives the point 2.5 intervals from the left edge, which
// lies in the middle of the slot and so maps back to 2.
engine::Vector2 BattlePlacementController::BenchSlotPosition(int slot) {
  return {
      BattleConfig::BenchPositionOffset() + (float(slot) + 0.5f) * BattleConfig::BenchPositionInterval() - TILE_OFFSET,
      -TILE_OFFSET - 1};
}

// Rounds to a tile only where a tile can take a unit: with the board open, (1.6, 0.3) becomes (2,
// 0). Points over the bench, outside the play area or on a closed board are returned as they are.
engine::Vector2 BattlePlacementController::Snap(engine::Vector2 p) const {
  if (!IsBoardPositionWithinPlayArea(p) || IsInBenchArea(p) || !boardPlacementAllowed_) return p;
  // Halves go to the even neighbour, as the default rounding mode does; adding zero turns
  // -0 (from -0.5) into 0, which the commands would otherwise write as "-0".
  return {std::nearbyint(p.x) + 0.0f, std::nearbyint(p.y) + 0.0f};
}

// Sets both pointer positions together, so the slot agrees with the position; -1 means the pointer
// is not over the bench.
void BattlePlacementController::StorePointer(engine::Vector2 snapped) {
  CurrentBoardPointerPosition_ = snapped;
  CurrentBenchPointerPosition_ = IsInBenchArea(snapped) ? BenchSlotOf(snapped) : -1;
}

int BattlePlacementController::CurrentSelectedBenchUnitPosition() const {
  BoardUnit* unit = CurrentUnitSelected();
  return unit && unit->UnitData() ? unit->UnitData()->BenchPosition : -1;
}

// True anywhere off the bench while a unit is carried, even beyond the tiles. IsPlacingOnBoard is
// stricter and also needs an open board and a position inside the play area.
bool BattlePlacementController::IsInteractingWithBoard() const {
  return IsUnitCurrentlyBeingPlaced() && !IsInBenchArea(CurrentBoardPointerPosition_);
}

bool BattlePlacementController::IsInteractingWithBench() const {
  return IsUnitCurrentlyBeingPlaced() && IsInBenchArea(CurrentBoardPointerPosition_);
}

bool BattlePlacementController::IsPlacingOnBench() const {
  return IsUnitCurrentlyBeingPlaced() && IsInBenchArea(CurrentBoardPointerPosition_);
}

bool BattlePlacementController::IsPlacingOnBoard() const {
  return IsUnitCurrentlyBeingPlaced() && boardPlacementAllowed_ && !IsInBenchArea(CurrentBoardPointerPosition_) &&
         IsBoardPositionWithinPlayArea(CurrentBoardPointerPosition_);
}

// The one refused move is a bench unit going to an empty tile while the player's board is full.
// Moves from the board don't raise the number of units there, and a drop on an occupied tile is a
// swap. If the player can't be found, the move is allowed.
bool BattlePlacementController::MoveRule() const {
  if (CurrentMoveType_ != MoveType::FROM_BENCH) return true;
  BattleBoard* board = Board_.Get();
  // IsPlacingOnBoard is tested first, so occupancy is asked only for a position inside the play
  // area.
  if (!IsPlacingOnBoard() || !board || board->BoardPositionIsOccupied(CurrentBoardPointerPosition_)) return true;
  BattleEngine* engine = BattleManager::Engine();
  const auto& info = engine ? engine->CurrentBattleInfo() : nullptr;
  const std::shared_ptr<BattlePlayer> self = info ? info->GetPlayerSelf() : nullptr;
  return !self || !self->IsBoardFull();
}

// --- selection and pointer

void BattlePlacementController::SetCurrentUnitSelected(BoardUnit* unit) {
  // Selection is ignored altogether while the interface state forbids it, and listeners are then
  // not told.
  if (!unitSelectAllowedByUIState_) return;
  CurrentUnitSelected_ = engine::Weak<BoardUnit>(unit);
  // The highlighter is parented to board units only. Listeners are told in every case, with null
  // when the selection is cleared.
  if (IsOnBoard(unit))
    if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->Parent(unit);
  OnUnitSelection.Invoke(unit);
}

void BattlePlacementController::OnPress(engine::Vector3 position) {
  // The mark belongs to a single press, so a new press starts without it.
  pressSelected_ = {};
  const engine::Vector2 p = Snap(Flat(position));
  CurrentBoardPointerPosition_ = p;
  BattleBoard* board = Board_.Get();
  if (IsInBenchArea(p)) {
    const int slot = BenchSlotOf(p);
    // The slot is stored as the drag's origin as well as the pointer position. DropOnBench,
    // DropOnBoard and the drag line use this origin later.
    CurrentBenchPointerPosition_ = benchPositionFrom_ = slot;
    if (BoardUnit* unit = Bench_ ? Bench_->GetBoardUnitOnPosition(slot) : nullptr) {
      CurrentMoveType_ = MoveType::FROM_BENCH;
      if (board) board->MovePlacerUnitHolderToBenchPosition(slot, true);
      SetCurrentUnitSelected(unit);
      return;
    }
  }
  // A press on an empty bench slot also comes through here, finds no unit and ends by clearing the
  // selection.
  if (boardPlacementAllowed_ && board) {
    CurrentBenchPointerPosition_ = -1;
    // The tile is kept as the origin, so a drop can free it or send a swapped unit back to it.
    boardPositionFrom_ = p;
    if (BoardUnit* unit = board->BoardUnitOnPosition(p)) {
      CurrentMoveType_ = MoveType::FROM_BOARD;
      board->MovePlacerUnitHolder(p.x, p.y);
      // A press beside the unit's hit box selects it too, so the drag moves this unit; the
      // click a hit box raises right after is then the same selection, not a second one.
      if (CurrentUnitSelected() != unit) {
        SetCurrentUnitSelected(unit);
        pressSelected_ = engine::Weak<BoardUnit>(unit);
      }
      return;
    }
  }
  SetCurrentUnitSelected(nullptr);
}

void BattlePlacementController::OnSecondaryPress(engine::Vector3 position) {
  const engine::Vector2 p = Snap(Flat(position));
  CurrentBoardPointerPosition_ = p;
  // The second pointer button edits the board in custom battles only: an empty tile is announced
  // to listeners and an occupied one has its unit sold.
  if (!BattleManager::IsCustomBattle() || IsInBenchArea(p) || !boardPlacementAllowed_ ||
      !IsBoardPositionWithinPlayArea(p))
    return;
  BattleBoard* board = Board_.Get();
  BoardUnit* unit = board ? board->BoardUnitOnPosition(p) : nullptr;
  if (!unit) {
    OnEmptyBoardSpaceClicked.Invoke(p);
    return;
  }
  // The selection is cleared before the sale, so it doesn't point at a unit that is being sold.
  SetCurrentUnitSelected(nullptr);
  if (BattleEngine* engine = BattleManager::Engine()) engine->LocalSellUnit(IdOf(unit));
}

// Prepares the unit's looks only. It doesn't count as carried until the first OnDragUpdate, so a
// drop without an update in between changes nothing.
void BattlePlacementController::OnDragStart(engine::Vector3) {
  BoardUnit* unit = CurrentUnitSelected();
  if (!dragAllowedByUIState_ || !unit) return;
  if (!boardPlacementAllowed_ && IsOnBoard(unit)) return;
  unit->ToggleStatusBar(false);
  // The unit leaves its slot, so the picture of it drawn there is cleared.
  if (CurrentMoveType_ == MoveType::FROM_BENCH && Bench_) Bench_->ClearRenderTexture(benchPositionFrom_);
}

// The bench also exists as a strip on the screen, which need not line up with the board's plane.
// When the pointer is over one of its slots, that slot's board position replaces the given one;
// with no bench, pointer or slot the position passes through.
engine::Vector3 BattlePlacementController::OverBenchStrip(engine::Vector3 position) const {
  const engine::PointerEventData* pointer = engine::PointerInput::EventData();
  if (!Bench_ || !pointer) return position;
  const int slot = Bench_->SlotAt(pointer->position);
  if (slot < 0) return position;
  const engine::Vector2 p = BenchSlotPosition(slot);
  return {p.x, p.y, 0};
}

void BattlePlacementController::OnDragUpdate(engine::Vector3 position) {
  position = OverBenchStrip(position);
  BoardUnit* unit = CurrentUnitSelected();
  BattleBoard* board = Board_.Get();
  // The interface state's drag permission holds for the whole drag, not only its start: a
  // spectator selects units but never carries one.
  if (!unit || !board || CurrentMoveType_ == MoveType::NONE || !dragAllowedByUIState_) return;
  // Only board units are held back by a closed board. A bench unit can still be dragged from slot
  // to slot.
  if (IsOnBoard(unit) && !boardPlacementAllowed_) return;
  unit->SetLayer(BoardUnit::LayerType::BOARD);
  // Must come before the highlighter moves, since the highlighter is sent to the stored, snapped
  // position.
  StorePointer(Snap(Flat(position)));
  // From here on the unit counts as carried, which the placement checks, the styles and OnDrop all
  // depend on.
  currentUnitBeingPlaced_ = engine::Weak<BoardUnit>(unit);
  board->ParentBoardUnitToPlacerUnitHolder(unit);
  BoardPlacerHighlighter* highlighter = PlacerHighlighter();
  if (!highlighter) return;
  highlighter->Move(CurrentBoardPointerPosition_.x, CurrentBoardPointerPosition_.y);
  if (CurrentMoveType_ == MoveType::FROM_BENCH) {
    // The line runs from the place the unit was taken from, a slot or a tile, to the holder that
    // follows the pointer.
    if (engine::Node* slot = board->GetBenchPositionTransform(benchPositionFrom_))
      highlighter->ShowLine(slot->position(), board->placerUnitHolder);
  } else {
    highlighter->ShowLine(board->BoardPositionToWorldSpace(boardPositionFrom_), board->placerUnitHolder);
  }
}

// --- every frame

void BattlePlacementController::LateUpdate() {
  if (!hasBeenInitialized_ || AllInteractionBlocked) return;
  // Both hovered units are cleared every frame and FollowPointer sets again only the one under the
  // pointer, so no old value remains after it moves on.
  currentUnitOnBenchPosition_ = {};
  currentUnitOnBoardPosition_ = {};
  // The press mark lasts until the frame's late update; a click in a later frame is treated as a
  // new selection.
  pressSelected_ = {};
  // A unit can lose its data while it is selected, and is then deselected before the code below
  // uses it.
  if (BoardUnit* selected = CurrentUnitSelected(); selected && !selected->UnitData()) SetCurrentUnitSelected(nullptr);
  engine::World* world = node()->world();
  FollowPointer(world ? world->deltaTime() : 0.0f);
  // The move has to be judged before UpdateStyles, which picks allowed or refused looks from this
  // flag.
  unitMoveAllowed_ = MoveRule();
  UpdateStyles();
}

void BattlePlacementController::FollowPointer(float dt) {
  BattleBoard* board = Board_.Get();
  engine::Node* holder = board ? board->placerUnitHolder : nullptr;
  if (!holder) return;
  // The share of the remaining way covered this frame, so the holder slows down as it nears its
  // target. Without a world the time is 0 and it stays put.
  const float t = dt * UNIT_PLACER_SMOOTH_FOLLOW_SPEED;
  if (IsPlacingOnBench()) {
    const int slot = CurrentBenchPointerPosition_;
    if (Bench_) currentUnitOnBenchPosition_ = engine::Weak<BoardUnit>(Bench_->GetBoardUnitOnPosition(slot));
    // The flag makes the change of surface happen once per crossing; repeating it each frame would
    // disturb the smooth approach. The board branch below does the reverse.
    if (isPlacerCurrentlyOnBoard_) {
      isPlacerCurrentlyOnBoard_ = false;
      board->MovePlacerUnitHolderToBenchPosition(slot, false);
    }
    engine::Node* target = board->GetBenchPositionTransform(slot);
    benchPositionPlacerTarget_ = engine::Weak<engine::Node>(target);
    if (target) holder->SetLocalPosition(engine::Vector3::Slerp(holder->localPosition(), target->localPosition(), t));
    return;
  }
  if (IsInBenchArea(CurrentBoardPointerPosition_) || !boardPlacementAllowed_) return;
  currentUnitOnBoardPosition_ = engine::Weak<BoardUnit>(board->BoardUnitOnPosition(CurrentBoardPointerPosition_));
  if (!isPlacerCurrentlyOnBoard_) {
    isPlacerCurrentlyOnBoard_ = true;
    board->AlignPlacerUnitHolderToBoard();
  }
  // The hovered unit is still looked up without a selection, but the holder has nothing to follow
  // for and stays where it is.
  if (!CurrentUnitSelected()) return;
  // Board rows run along the holder's local z, so tile (3, 2) becomes local (3, 0, 2).
  const engine::Vector3 target{CurrentBoardPointerPosition_.x, 0, CurrentBoardPointerPosition_.y};
  engine::Vector3 next = engine::Vector3::Slerp(holder->localPosition(), target, t);
  // The interpolation can leave the plane when the holder starts above or below it, so the height
  // is set back to 0.
  next.y = 0;
  holder->SetLocalPosition(next);
}

// A drag takes precedence over a mere selection. Within a drag the bench is tested before the
// board, and a position on neither shows that nothing can be placed there.
void BattlePlacementController::UpdateStyles() {
  const bool dragging = IsUnitCurrentlyBeingPlaced();
  VisualStyle style = VisualStyle::NONE;
  if (dragging) {
    if (IsPlacingOnBench())
      style = unitMoveAllowed_ ? VisualStyle::DRAG_MOVE_TO_BENCH : VisualStyle::DRAG_MOVE_TO_BENCH_NOT_ALLOWED;
    else if (IsPlacingOnBoard())
      style = unitMoveAllowed_ ? VisualStyle::DRAG_MOVE_TO_BOARD : VisualStyle::DRAG_MOVE_TO_BOARD_NOT_ALLOWED;
    else
      style = VisualStyle::DRAG_NO_PLACEMENT;
  } else if (IsOnBoard(CurrentUnitSelected())) {
    style = VisualStyle::HIGHLIGHT_SELECTED_UNIT_ON_BOARD;
  } else if (IsOnBench(CurrentUnitSelected())) {
    style = VisualStyle::HIGHLIGHT_SELECTED_UNIT_ON_BENCH;
  }
  if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->SetVisualStyle(style);

  PlacementGrid* grid = PlacementGridController_.Get();
  if (!grid) return;
  // On a closed board, dragging a bench unit shows no tiles, as the drop can only go to the bench.
  if (dragging && boardPlacementAllowed_) {
    grid->Show(unitMoveAllowed_ ? GridMode::GRID_ALLOWED : GridMode::GRID_DISALLOWED);
    grid->ShowHighlight(unitMoveAllowed_ ? TileMode::ALLOWED : TileMode::DISALLOWED, CurrentBoardPointerPosition_);
  } else {
    grid->Show(boardPlacementAllowed_ ? GridMode::OUTLINE_ONLY : GridMode::NONE);
    grid->ShowHighlight(TileMode::NONE);
  }
}

// --- drop

void BattlePlacementController::OnDrop(engine::Vector3 position) {
  if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->HideLine();
  BoardUnit* unit = currentUnitBeingPlaced();
  // A release without a carried unit was a plain press, and the selection it made is kept.
  if (!unit) return;
  if (!Board_.Get()) {
    CancelCurrentMove(false);
    return;
  }
  // The drop may come before a frame has judged the last position.
  StorePointer(Snap(Flat(OverBenchStrip(position))));
  // The flag from the last LateUpdate may belong to an earlier position, so the rule is applied
  // again to the drop point.
  unitMoveAllowed_ = MoveRule();
  const bool onBench = IsInBenchArea(CurrentBoardPointerPosition_);
  // With the board closed, a drop anywhere but the bench is cancelled, even over a valid tile.
  if (!unitMoveAllowed_ || !(onBench || boardPlacementAllowed_)) {
    CancelCurrentMove(false);
    return;
  }
  if (IsPlacingOnBoard()) {
    DropOnBoard(unit);
  } else if (IsPlacingOnBench()) {
    // The remaining two cases cover a drop outside both areas, where the unit returns to wherever
    // it was taken from.
    DropOnBench(unit);
  } else if (CurrentMoveType_ == MoveType::FROM_BOARD) {
    CancelUnitPlacementOnBoard();
  } else {
    CancelUnitPlacementOnBench();
  }
  FinishMove();
}

// Handles a move to an empty tile, a swap with the unit on an occupied one, and a return to the
// unit's own tile. The local board and bench are changed first, then one command is sent.
void BattlePlacementController::DropOnBoard(BoardUnit* unit) {
  BattleBoard* board = Board_.Get();
  boardPositionTo_ = CurrentBoardPointerPosition_;
  BoardUnit* other = board->BoardUnitOnPosition(boardPositionTo_);
  const bool fromBoard = CurrentMoveType_ == MoveType::FROM_BOARD;
  // The unit was dropped on the tile it still occupies, so it is put back and nothing is sent.
  if (other == unit) {
    CancelUnitPlacementOnBoard();
    return;
  }
  unit->SetBattleBoard(board);
  if (!other) {
    if (fromBoard) {
      // The old tile is freed before the unit is placed, or the board would list it on two tiles.
      board->RemoveFromCurrentUnits(boardPositionFrom_);
      Util::Log("BOARD to BOARD! ", NameOf(unit));
    } else {
      if (Bench_) Bench_->RemoveBoardUnitFromBenchPosition(benchPositionFrom_);
      Util::Log("BENCH to BOARD! ", NameOf(unit));
    }
    board->PlaceBoardUnitOnBoardPosition(unit, true, boardPositionTo_);
    SendPlaceOnBoard(unit, boardPositionTo_);
    return;
  }
  if (fromBoard) {
    // Keys are compared rather than raw coordinates, so positions that name the same tile count as
    // equal.
    if (BattleBoard::Key(boardPositionTo_) == BattleBoard::Key(boardPositionFrom_)) return;
    board->SwapBoardUnits(other, unit);
    Util::Log("BOARD swap BOARD! ", NameOf(unit), "  and ", NameOf(other));
    SendSwap(unit, other);
    return;
  }
  // The occupant leaves the tile before the dragged unit takes it, then moves to the slot that
  // unit came from. A unit from slot 3 dropped on (2, 1) thus sends the occupant to slot 3.
  board->RemoveFromCurrentUnits(boardPositionTo_);
  board->PlaceBoardUnitOnBoardPosition(unit, true, boardPositionTo_);
  if (Bench_) Bench_->PlaceBoardUnitOnBenchPosition(other, benchPositionFrom_);
  Util::Log("BENCH swap BOARD! ", NameOf(unit), "  and ", NameOf(other));
  Util::Log(" : from ", benchPositionFrom_, " to ", boardPositionTo_.x, ",", boardPositionTo_.y);
  // An exchange goes out as a single swap, not as two placements.
  SendSwap(unit, other);
}

// The bench side of DropOnBoard, with the same cases: own slot, empty slot, and a swap with a unit
// from the board or from another slot.
void BattlePlacementController::DropOnBench(BoardUnit* unit) {
  BattleBoard* board = Board_.Get();
  benchPositionTo_ = CurrentBenchPointerPosition_;
  BoardUnit* other = Bench_ ? Bench_->GetBoardUnitOnPosition(benchPositionTo_) : nullptr;
  const bool fromBoard = CurrentMoveType_ == MoveType::FROM_BOARD;
  if (other == unit) {
    CancelUnitPlacementOnBench();
    return;
  }
  // Without a bench `other` is null, so this check must stand before the empty-slot case, which
  // uses Bench_.
  if (!Bench_) {
    CancelCurrentMove(false);
    return;
  }
  if (!other) {
    if (fromBoard) {
      board->RemoveFromCurrentUnits(boardPositionFrom_);
      Util::Log("BOARD to BENCH! ", NameOf(unit));
    } else {
      // The slot it leaves is empty from now on.
      Bench_->RemoveBoardUnitFromBenchPosition(benchPositionFrom_);
      Util::Log("BENCH to BENCH! ", NameOf(unit));
    }
    Bench_->PlaceBoardUnitOnBenchPosition(unit, benchPositionTo_);
    SendPlaceOnBench(unit, benchPositionTo_);
    return;
  }
  if (fromBoard) {
    // Both places are cleared before either unit is put down: the dragged unit's tile and the
    // picture in the target slot. The bench unit then takes the tile, and the dragged unit the
    // slot.
    board->RemoveFromCurrentUnits(boardPositionFrom_);
    Bench_->ClearRenderTexture(benchPositionTo_);
    other->SetBattleBoard(board);
    board->PlaceBoardUnitOnBoardPosition(other, true, boardPositionFrom_);
    Bench_->PlaceBoardUnitOnBenchPosition(unit, benchPositionTo_);
    Util::Log("BOARD swap BENCH! ", NameOf(unit), IdOf(unit), "  and ", NameOf(other), IdOf(other));
  } else {
    Bench_->SwapBenchUnits(unit, other);
  }
  SendSwap(unit, other);
}

// Ends every drop that got past the checks. After a cancelling branch it finds most of this
// already cleared, and adds the reset of the bench slot.
void BattlePlacementController::FinishMove() {
  SetCurrentUnitSelected(nullptr);
  currentUnitBeingPlaced_ = {};
  CurrentMoveType_ = MoveType::NONE;
  CurrentBenchPointerPosition_ = -1;
}

// --- cancelling

void BattlePlacementController::CancelCurrentMove(bool viaBoardOnly) {
  // Returns when nothing is carried, so phase changes, state changes and level changes can call
  // this without asking first.
  if (!IsUnitCurrentlyBeingPlaced()) return;
  Util::Log("CancelCurrentMove: ", MoveTypeName(CurrentMoveType_));
  if (CurrentMoveType_ == MoveType::FROM_BENCH) {
    // A drag from the bench over the bench outlives the end of the buy round.
    if (!(viaBoardOnly && IsInBenchArea(CurrentBoardPointerPosition_))) CancelUnitPlacementOnBench();
  } else if (CurrentMoveType_ == MoveType::FROM_BOARD) {
    CancelUnitPlacementOnBoard();
  }
}

void BattlePlacementController::CancelUnitPlacementOnBoard() {
  // The unit is fetched before the reference is cleared below, as the board needs it to undo the
  // move.
  BoardUnit* unit = currentUnitBeingPlaced();
  if (BattleBoard* board = Board_.Get(); board && unit) board->CancelBoardUnitMove(unit);
  if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->HideLine();
  // The carried unit, the selection and the move type are reset together; a leftover move type
  // would let the next drag use an old origin.
  currentUnitBeingPlaced_ = {};
  SetCurrentUnitSelected(nullptr);
  CurrentMoveType_ = MoveType::NONE;
}

void BattlePlacementController::CancelUnitPlacementOnBench() {
  BoardUnit* unit = currentUnitBeingPlaced();
  // The bench undoes the move itself; the rest matches the cancel on the board, including the
  // reset of the drag state.
  if (Bench_ && unit) Bench_->CancelUnitPlacement(unit);
  if (BoardPlacerHighlighter* highlighter = PlacerHighlighter()) highlighter->HideLine();
  currentUnitBeingPlaced_ = {};
  SetCurrentUnitSelected(nullptr);
  CurrentMoveType_ = MoveType::NONE;
}

// --- commands

void BattlePlacementController::SendPlaceOnBoard(BoardUnit* unit, engine::Vector2 target) {
  // Units are named by their BattleID, which is empty for a unit without data. With no connection
  // nothing is sent, though the local move has already been made.
  if (auto* connection = BattleManager::BattleConnection()) connection->PlaceUnitOnBoard(IdOf(unit), target);
}

void BattlePlacementController::SendPlaceOnBench(BoardUnit* unit, int slot) {
  if (auto* connection = BattleManager::BattleConnection()) connection->PlaceUnitOnBench(IdOf(unit), slot);
}

void BattlePlacementController::SendSwap(BoardUnit* moved, BoardUnit* other) {
  // The dragged unit comes first and the one it displaced second, for swaps in any direction
  // between board and bench.
  if (auto* connection = BattleManager::BattleConnection()) connection->SwapUnits(IdOf(moved), IdOf(other));
}

}  // namespace Skarnvald
