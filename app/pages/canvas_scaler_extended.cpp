/*
 * Sets which screen dimension the canvas scaling follows, from the game manager's format when the
 * component wakes.
 */
#include "app/pages/canvas_scaler_extended.h"

#include "app/startup/game_manager.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

void CanvasScalerExtended::Awake() {
  // Without a game manager the value loaded from the content stays in force.
  if (GameManager::Instance()) SetMatchWidthOrHeight(GameManager::Instance()->GameFormat());
}

// A format that is neither of the two leaves the present value untouched.
void CanvasScalerExtended::SetMatchWidthOrHeight(GameFormatType format) {
  if (format == GameFormatType::LANDSCAPE)
    matchWidthOrHeight = 1;
  else if (format == GameFormatType::PORTRAIT)
    matchWidthOrHeight = 0;
}

void CanvasScalerExtended::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<CanvasScalerExtended>("CanvasScalerExtended")
      .Field("matchWidthOrHeight", &CanvasScalerExtended::matchWidthOrHeight);
}

}  // namespace Skarnvald
