/*
 * Does the narrowing with dynamic_cast, which accepts null and yields null on a mismatch. The cast
 * needs both classes complete, hence the includes here where the header only declares them.
 */
#include "battlefield/battlefield_cast.h"

#include "battle/battle_links.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"

namespace Skarnvald {

BattlefieldController* AsBattlefieldController(IBattlefieldController* controller) {
  return dynamic_cast<BattlefieldController*>(controller);
}

BoardUnit* AsBoardUnit(IBoardUnit* unit) { return dynamic_cast<BoardUnit*>(unit); }

BattlefieldController* CurrentBattlefieldController() {
  return AsBattlefieldController(BattleLinks::GetBattlefieldController());
}

}  // namespace Skarnvald
