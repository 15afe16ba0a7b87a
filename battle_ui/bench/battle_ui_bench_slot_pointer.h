#pragma once
// The pointer on a bench slot of the page. The bench strip is drawn apart from the
// battlefield's bench area, so a press or a drag starting on slot `Index` is handed to the
// board as one starting on that slot's bench area; while it goes on, the pointer over a
// slot of the strip stands for that slot, elsewhere for the ground under it. The bench adds
// one to every slot. Main loop only.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {

class BattleBoard;
class BattleUI_Bench;

class BattleUI_BenchSlotPointer : public engine::Cloneable<BattleUI_BenchSlotPointer>,
                                  public engine::PointerDownHandler,
                                  public engine::BeginDragHandler,
                                  public engine::DragHandler,
                                  public engine::EndDragHandler {
 public:
  int Index = 0;
  engine::Weak<BattleUI_Bench> bench;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  // The placement's board, once the placement is bound to one.
  BattleBoard* Board() const;
  // The board position the pointer of the event stands for (board coordinates, z 0).
  engine::Vector3 PositionOf(const engine::PointerEventData& eventData) const;
};

}  // namespace Skarnvald
