#pragma once
// The UI canvases' scaler: it matches the height (1) of a 1920x1080 reference in the
// landscape format and the width (0) of a 1080x1920 one in the portrait format, following
// the game manager's format as it changes.
#include "engine/ui/canvas_scaler.h"
#include "game/helpers/game_format_type.h"

namespace Skarnvald {

class CanvasScalerExtended : public engine::Cloneable<CanvasScalerExtended, engine::CanvasScaler> {
 public:
  void SetMatchWidthOrHeight(GameFormatType format);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Skarnvald
