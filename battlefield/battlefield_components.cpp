#include "battlefield/battlefield_components.h"

#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"

namespace Skarnvald {

void BattlefieldComponents::RegisterComponentTypes() {
  UnitController::RegisterComponentType();
  CaptainController::RegisterComponentType();
  BoardUnit::RegisterComponentType();
  BoardCaptain::RegisterComponentType();
  BattleBoard::RegisterComponentType();
  BattleCamera::RegisterComponentType();
  BattlefieldController::RegisterComponentType();
}

}  // namespace Skarnvald
