#pragma once
// Turns the pointer on a board's collider (tiles and bench area) into board positions for
// the board's placement delegates: press with the primary or secondary button, drag
// begin, drag and drag end. Presses on a board unit's hit box reach the board through the
// unit (BoardUnitPointerInput); their drags come here, as the nearest drag handler above.
//
// The position is where the pointer's ray through the camera meets the board's ground
// plane, so a drag over a unit's box or off the collider still gives the tile under the
// pointer (off the collider: a position outside every area). Main loop only.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class Camera;
}

namespace Skarnvald {

class BattleBoard;

class BattleBoardPointerInput : public engine::Cloneable<BattleBoardPointerInput>,
                                public engine::PointerDownHandler,
                                public engine::BeginDragHandler,
                                public engine::DragHandler,
                                public engine::EndDragHandler {
 public:
  // Settings of the scene: the board (the one on this node when unset) and the camera the
  // pointer looks through (the current base camera when unset).
  BattleBoard* board = nullptr;
  engine::Camera* eventCamera = nullptr;

  // The board position under the pointer of the event.
  engine::Vector2 BoardPositionOf(const engine::PointerEventData& eventData) const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Camera* Camera() const;
  BattleBoard* Board() const;
};

}  // namespace Skarnvald
