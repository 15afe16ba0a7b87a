#pragma once
// What the placement controller asks of the bench module: which board unit stands on a
// slot, taking it off and putting it on, clearing a slot's picture while its unit is
// dragged, and the slot highlight for the highlighter's style. The bench module
// implements it; slots are 0..5. Main loop only.
#include "battlefield/placement/board_placer_highlighter.h"
#include "engine/core/math.h"

namespace Skarnvald {

class BattlePlacementController;
class BoardUnit;

class IPlacementBench {
 public:
  virtual ~IPlacementBench() = default;
  // None for an empty slot or one outside 0..5.
  virtual BoardUnit* GetBoardUnitOnPosition(int slot) = 0;
  virtual void RemoveBoardUnitFromBenchPosition(int slot) = 0;
  // Sets the unit's location to the bench and its slot, and shows it there.
  virtual void PlaceBoardUnitOnBenchPosition(BoardUnit* unit, int slot) = 0;
  virtual void ClearRenderTexture(int slot) = 0;
  virtual void SwapBenchUnits(BoardUnit* a, BoardUnit* b) = 0;
  // Puts the unit back on its own slot.
  virtual void CancelUnitPlacement(BoardUnit* unit) = 0;
  // Sets the unit's slot up again after its data changed (the sandbox's level keys).
  virtual void SetupUnitHolder(BoardUnit* unit) = 0;
  virtual void VisualsController(BattlePlacementController* controller, BoardPlacerHighlighter::VisualStyle style) = 0;
  // The slot whose picture on the screen holds the point (pointer units), or -1: a drop
  // there means that bench slot whatever lies under it on the ground.
  virtual int SlotAt(engine::Vector2 screenPoint) const {
    (void)screenPoint;
    return -1;
  }
};

}  // namespace Skarnvald
