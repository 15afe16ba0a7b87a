#include "battlefield/battlefield_components.h"

#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"

namespace Skarnvald {

void BattlefieldComponents::RegisterComponentTypes() {
  UnitController::RegisterComponentType();
  CaptainController::RegisterComponentType();
}

}  // namespace Skarnvald
