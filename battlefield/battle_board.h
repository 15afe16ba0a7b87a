#pragma once
// One of the two 6 x 6 boards of the battle scene. Tile (x, y), x the column and y the
// row (0..5; rows 0-2 the south half), stands at local (x, 0, y) under unitHolder, which
// sits under boardContentHolder: turning that holder about the board centre mirrors the
// board. The position table says which board unit stands on each occupied tile.
//
// Owned by the battle scene; the battlefield controller drives it. Board units and
// players are not owned. Main loop only.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattlePlayer;
class BattlefieldController;
class BoardUnit;

class BattleBoard : public engine::Cloneable<BattleBoard> {
 public:
  enum class BoardMirrorDirection { NORMAL = 0, MIRRORED = 1 };

  // Settings of the scene.
  engine::Node* boardContentHolder = nullptr;
  engine::Node* unitHolder = nullptr;
  engine::Node* effectHolder = nullptr;
  std::vector<engine::Node*> benchPositions;
  engine::Node* placerUnitHolder = nullptr;

  // State.
  engine::Node* PlacerHighlighter = nullptr;
  bool IsBoardShownInFocus = false;
  BoardMirrorDirection BoardDirection = BoardMirrorDirection::NORMAL;
  // Tile (x, y) -> the unit standing there.
  std::map<std::pair<int, int>, BoardUnit*> CurrentBoardUnits;
  std::vector<std::shared_ptr<BattlePlayer>> CurrentPlayers;

  // Assigned by the placement input; each takes a board position as (x, y, 0).
  std::function<void(engine::Vector3)> OnClickStarted, OnRightClickStarted, OnDragStarted, OnDragUpdate,
      OnDragPerformed;

  static std::pair<int, int> Key(engine::Vector2 position);

  void PlaceBoardUnit(BoardUnit* unit);
  void PlaceBoardUnitOnBoardPosition(BoardUnit* unit, bool isPlacedManually, engine::Vector2 position);
  void ParentAndPlaceUnit(BoardUnit* unit, bool isPlacedManually);
  void CancelBoardUnitMove(BoardUnit* unit) { ParentAndPlaceUnit(unit, false); }
  void SwapBoardUnits(BoardUnit* a, BoardUnit* b);
  // An existing entry stays.
  void AddUnitToCurrentUnits(engine::Vector2 position, BoardUnit* unit);
  void RemoveFromCurrentUnits(engine::Vector2 position);
  BoardUnit* BoardUnitOnPosition(engine::Vector2 position) const;
  bool BoardPositionIsOccupied(engine::Vector2 position) const { return BoardUnitOnPosition(position) != nullptr; }
  engine::Vector2 WorldToBoardPosition(engine::Vector3 world) const;
  engine::Vector3 BoardPositionToWorldSpace(engine::Vector2 position) const;
  // None for a slot outside 0..5 or without a node.
  engine::Node* GetBenchPositionTransform(int slot) const;
  void SetAsVisibleBoard(bool toggle);
  void SetBoardMirrorDirection(BoardMirrorDirection type);
  engine::Node* InstantiatePlacerHighlighter(const std::function<engine::Node*(engine::Node* parent)>& instantiate);
  // The pointer went down on a unit of this board (placement input takes it later).
  void OnUnitPointerDown(BoardUnit* unit);
  // Puts the six bench slot nodes for the run's layout.
  void PlaceBenchSlots();

  // The placer holder carries the dragged unit.
  void MovePlacerUnitHolder(float x, float y);
  void AlignPlacerUnitHolderToBoard();
  void ParentBoardUnitToPlacerUnitHolder(BoardUnit* unit);
  // Nothing without a slot node; the holder takes the slot's turn and scale 1, and its
  // place too when `moveInstantly`.
  void MovePlacerUnitHolderToBenchPosition(int slot, bool moveInstantly);

  static void RegisterComponentType();

 protected:
  void Start() override { PlaceBenchSlots(); }
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
