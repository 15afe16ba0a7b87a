#pragma once
// What the battle core uses of a board unit (the scene object that shows one match
// unit on the board, the bench or in the shop). The battlefield implements it.
#include <memory>

#include "engine/core/math.h"

namespace Skarnvald {

class Unit;

class IBoardUnit {
 public:
  virtual ~IBoardUnit() = default;

  // The unit this board unit shows.
  virtual std::shared_ptr<Unit> UnitData() const = 0;
  // Position of the board unit's object relative to its parent.
  virtual engine::Vector3 LocalPosition() const = 0;
  // On: asks for a status bar or resets the style of the one it has; off: hands it back.
  virtual void ToggleStatusBar(bool toggle) = 0;
};

}  // namespace Skarnvald
