#pragma once
// The pointer on a board unit's hit box: a primary press goes to the unit (which passes
// it on to its board and raises the unit's click), a secondary press to the board's
// secondary delegate at the unit's tile. Drags are left to the board's pointer input
// above. Sits on the board unit's node beside its collider; main loop only.
#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {

class BoardUnit;

class BoardUnitPointerInput : public engine::Cloneable<BoardUnitPointerInput>, public engine::PointerDownHandler {
 public:
  // Setting of the template (the board unit on this node when unset).
  BoardUnit* boardUnit = nullptr;

  void OnPointerDown(engine::PointerEventData& eventData) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
