/*
 * Turns pointer events on a bench slot into the board's click and drag callbacks, so the placement
 * code gets bench and board input in the same form. A press or a drag start reports the
 * component's own slot, while drag updates and the drop report what lies under the pointer at that
 * moment. The board is looked up again for each event through bench, page and placement; if a link
 * is missing or the callback is unset, the event is dropped.
 */
#include "battle_ui/bench/battle_ui_bench_slot_pointer.h"

#include "battle_ui/battle_ui_page.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battlefield/battle_board.h"
#include "battlefield/placement/battle_board_pointer_input.h"
#include "engine/core/node.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {

namespace {

// The board's callbacks take three coordinates, while a board position has two.
engine::Vector3 AsDelegateValue(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

BattleBoard* BattleUI_BenchSlotPointer::Board() const {
  BattleUI_Bench* b = bench.Get();
  BattleUI_Page* page = b ? b->ParentPage() : nullptr;
  BattlePlacementController* placement = page ? page->placementController.Get() : nullptr;
  return placement && placement->hasBeenInitialized() ? placement->Board() : nullptr;
}

engine::Vector3 BattleUI_BenchSlotPointer::PositionOf(const engine::PointerEventData& eventData) const {
  // The strip is tested before the ground because it is drawn over it: a drop on slot 4 must mean
  // slot 4, not the tile behind it.
  if (BattleUI_Bench* b = bench.Get())
    if (const int slot = b->SlotAt(eventData.position); slot >= 0)
      return AsDelegateValue(BattlePlacementController::BenchSlotPosition(slot));
  BattleBoard* board = Board();
  if (!board) return {};
  if (auto* ground = board->node()->GetComponentInChildren<BattleBoardPointerInput>(true))
    return AsDelegateValue(ground->BoardPositionOf(eventData));
  // With no ground input on the board, the pointer counts as still being on the slot the drag came
  // from.
  return AsDelegateValue(BattlePlacementController::BenchSlotPosition(Index));
}

void BattleUI_BenchSlotPointer::OnPointerDown(engine::PointerEventData& eventData) {
  BattleBoard* board = Board();
  // Only the left button selects; the drag handlers below do not look at the button.
  if (board && eventData.button == engine::PointerButton::Left && board->OnClickStarted)
    board->OnClickStarted(AsDelegateValue(BattlePlacementController::BenchSlotPosition(Index)));
}

void BattleUI_BenchSlotPointer::OnBeginDrag(engine::PointerEventData&) {
  if (BattleBoard* board = Board(); board && board->OnDragStarted)
    board->OnDragStarted(AsDelegateValue(BattlePlacementController::BenchSlotPosition(Index)));
}

void BattleUI_BenchSlotPointer::OnDrag(engine::PointerEventData& eventData) {
  if (BattleBoard* board = Board(); board && board->OnDragUpdate) board->OnDragUpdate(PositionOf(eventData));
}

void BattleUI_BenchSlotPointer::OnEndDrag(engine::PointerEventData& eventData) {
  if (BattleBoard* board = Board(); board && board->OnDragPerformed) board->OnDragPerformed(PositionOf(eventData));
}

}  // namespace Skarnvald
