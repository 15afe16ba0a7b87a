#pragma once
// The one checked way from the battle core's interfaces to the battlefield's own types,
// for the subsystems above the battlefield (battle interface, effects). Null for null and
// for any other implementation (a test's fake), never an unchecked cast.
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"

namespace Skarnvald {

class BattlefieldController;
class BoardUnit;

BattlefieldController* AsBattlefieldController(IBattlefieldController* controller);
BoardUnit* AsBoardUnit(IBoardUnit* unit);
// The battlefield of the running battle (through the battle core's links), or null.
BattlefieldController* CurrentBattlefieldController();

}  // namespace Skarnvald
