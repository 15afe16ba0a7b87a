/*
 * Sends a left press to the unit itself and a right press straight to the board's delegate, with
 * the position held in the unit's data. No ray is cast here, unlike for presses on the board.
 */
#include "battlefield/placement/board_unit_pointer_input.h"

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "game/model/unit.h"

namespace Skarnvald {

void BoardUnitPointerInput::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BoardUnitPointerInput>("BoardUnitPointerInput")
      .Field("boardUnit", &BoardUnitPointerInput::boardUnit);
}

void BoardUnitPointerInput::OnCloned(const engine::CloneMap& map) { boardUnit = map.Remap(boardUnit); }

void BoardUnitPointerInput::Awake() {
  if (!boardUnit && node()) boardUnit = node()->GetComponent<BoardUnit>();
}

void BoardUnitPointerInput::OnPointerDown(engine::PointerEventData& eventData) {
  if (!boardUnit) return;
  if (eventData.button == engine::PointerButton::Left) {
    boardUnit->OnPointerDown();
    return;
  }
  BattleBoard* board = boardUnit->GetBattleBoard();
  // Another button, or a missing board, delegate or unit data, drops the press.
  if (eventData.button != engine::PointerButton::Right || !board || !board->OnRightClickStarted ||
      !boardUnit->UnitData())
    return;
  // The stored position is used because the pointer may be over a tall model's upper part, where
  // the ground behind it belongs to another tile.
  const engine::Vector2 p = boardUnit->UnitData()->BoardPosition;
  board->OnRightClickStarted({p.x, p.y, 0});
}

}  // namespace Skarnvald
