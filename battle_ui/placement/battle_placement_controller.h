#pragma once
// The placement input of the buy round, a module of the battle page: the player presses a
// unit on the own bench or the own rows of the primary board, drags it and drops it on a
// bench slot or a tile. A drop on an empty place moves the unit, a drop on another unit
// swaps the two; each move is shown at once and sent as "place-unit-board",
// "place-unit-bench" or "swap-units" (a local battle's connection hands them to its
// simulator). A drop that is not allowed (full board, outside both areas, the board while
// no buy round runs) sends nothing and puts the unit back. Every frame it sets the grid,
// the highlighted tile and the highlighter's style.
//
// Board positions are board coordinates: tiles at whole numbers 0..5, the bench area in
// front of the board (y below -0.5). Units are reached through weak handles (they are
// pooled by the battlefield). Main loop only.
#include <memory>
#include <string>

#include "battle_ui/battle_ui_module.h"
#include "battlefield/placement/board_placer_highlighter.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattleBoard;
class BoardUnit;
class IPlacementBench;
class PlacementGrid;
class SkarnvaldInput;

class BattlePlacementController : public engine::Cloneable<BattlePlacementController, BattleUIModule>,
                                  public BoardPlacerHighlighter::Owner {
 public:
  enum class MoveType { NONE = 0, FROM_BOARD = 1, FROM_BENCH = 2 };
  using VisualStyle = BoardPlacerHighlighter::VisualStyle;

  static constexpr float TILE_OFFSET = 0.5f;
  static constexpr float BENCH_Y_SIZE = 5;
  static constexpr float UNIT_PLACER_SMOOTH_FOLLOW_SPEED = 17.5f;

  BattlePlacementController();
  ~BattlePlacementController() override;
  // A copy of the template's settings starts unbound.
  BattlePlacementController(const BattlePlacementController& other);

  // Raised on every selection change, also with none.
  engine::Event<BoardUnit*> OnUnitSelection;
  // Sandbox only: a secondary press on an empty tile of the play area.
  static inline engine::Event<engine::Vector2> OnEmptyBoardSpaceClicked;

  // Set by the tutorial: blocks every input.
  bool AllInteractionBlocked = false;

  IPlacementBench* Bench() const { return Bench_; }
  BattleBoard* Board() const;
  PlacementGrid* PlacementGridController() const;
  BoardPlacerHighlighter* PlacerHighlighter() const;
  engine::Vector2 CurrentBoardPointerPosition() const { return CurrentBoardPointerPosition_; }
  int CurrentBenchPointerPosition() const { return CurrentBenchPointerPosition_; }
  BoardUnit* CurrentUnitSelected() const;
  BoardUnit* currentUnitBeingPlaced() const;
  MoveType CurrentMoveType() const { return CurrentMoveType_; }
  bool boardPlacementAllowed() const { return boardPlacementAllowed_; }
  bool hasBeenInitialized() const { return hasBeenInitialized_; }
  bool unitMoveAllowed() const { return unitMoveAllowed_; }
  bool dragAllowedByUIState() const { return dragAllowedByUIState_; }
  bool unitSelectAllowedByUIState() const { return unitSelectAllowedByUIState_; }
  // The UI action map, made at Init (null before).
  SkarnvaldInput* inputAsset() const { return inputAsset_.get(); }

  // Binds the bench, the battlefield's board in focus with its highlighter, and the grid,
  // and takes the board's pointer delegates and the units' clicks.
  void Init(IPlacementBench* bench);
  void DeselectCurrentUnit() { SetCurrentUnitSelected(nullptr); }
  bool IsUnitCurrentlyBeingPlaced() const;
  bool IsUnitCurrentlySelected() const;
  int CurrentSelectedBenchUnitPosition() const;
  void ToggleAllInteractionBlocked(bool blocked) { AllInteractionBlocked = blocked; }
  bool IsInteractingWithBoard() const;
  bool IsInteractingWithBench() const;

  void OnUIStateChanged(UIState state) override;
  void BenchVisualsController(VisualStyle style) override;

  // --- board geometry (board coordinates)
  static bool IsBoardPositionWithinPlayArea(engine::Vector2 p);
  static bool IsInBenchArea(engine::Vector2 p);
  static int BenchSlotOf(engine::Vector2 p);
  // The middle of bench slot `slot`'s area.
  static engine::Vector2 BenchSlotPosition(int slot);
  // Whole tiles inside the play area while board placement is allowed; else unchanged.
  engine::Vector2 Snap(engine::Vector2 p) const;

  // --- the board's pointer delegates (board positions as (x, y, 0))
  void OnPress(engine::Vector3 position);
  void OnSecondaryPress(engine::Vector3 position);
  void OnDragStart(engine::Vector3 position);
  // A pointer over a slot of the bench strip means that bench slot, not the ground
  // under the strip.
  engine::Vector3 OverBenchStrip(engine::Vector3 position) const;
  void OnDragUpdate(engine::Vector3 position);
  void OnDrop(engine::Vector3 position);

  // --- engine handlers
  void AllowBoardPlacement() { boardPlacementAllowed_ = true; }
  void DisallowBoardPlacement();
  void LocalReset();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SetCurrentUnitSelected(BoardUnit* unit);
  void SetupInput();
  // Sandbox: the selected unit's level, within 1..3.
  void SetSelectedUnitLevel(int level);
  void StorePointer(engine::Vector2 snapped);
  bool IsPlacingOnBench() const;
  bool IsPlacingOnBoard() const;
  bool MoveRule() const;
  void UpdateStyles();
  void FollowPointer(float dt);
  void DropOnBoard(BoardUnit* unit);
  void DropOnBench(BoardUnit* unit);
  void FinishMove();
  void CancelCurrentMove(bool viaBoardOnly);
  void CancelUnitPlacementOnBoard();
  void CancelUnitPlacementOnBench();
  void SendPlaceOnBoard(BoardUnit* unit, engine::Vector2 target);
  void SendPlaceOnBench(BoardUnit* unit, int slot);
  void SendSwap(BoardUnit* moved, BoardUnit* other);

  IPlacementBench* Bench_ = nullptr;
  engine::Weak<BattleBoard> Board_;
  engine::Weak<PlacementGrid> PlacementGridController_;
  engine::Vector2 CurrentBoardPointerPosition_;
  int CurrentBenchPointerPosition_ = -1;
  engine::Weak<BoardUnit> currentUnitBeingPlaced_;
  engine::Weak<BoardUnit> CurrentUnitSelected_;
  engine::Weak<BoardUnit> currentUnitOnBenchPosition_;
  engine::Weak<BoardUnit> currentUnitOnBoardPosition_;
  // The unit a press on its tile selected in this frame (its hit box's click follows).
  engine::Weak<BoardUnit> pressSelected_;
  bool hasBeenInitialized_ = false;
  bool boardPlacementAllowed_ = false;
  bool isPlacerCurrentlyOnBoard_ = true;
  engine::Weak<engine::Node> benchPositionPlacerTarget_;
  bool unitMoveAllowed_ = false;
  engine::Vector2 boardPositionFrom_;
  engine::Vector2 boardPositionTo_;
  int benchPositionFrom_ = -1;
  int benchPositionTo_ = -1;
  MoveType CurrentMoveType_ = MoveType::NONE;
  bool dragAllowedByUIState_ = false;
  bool unitSelectAllowedByUIState_ = false;
  engine::Subscriptions engineHandles_;
  engine::Subscription unitClickHandle_;
  std::unique_ptr<SkarnvaldInput> inputAsset_;
  engine::Subscriptions inputHandles_;
};

}  // namespace Skarnvald
