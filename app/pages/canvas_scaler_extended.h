#pragma once
// The page canvas's scaler: it matches the height (1) in the landscape format and the
// width (0) in the portrait format.
#include "app/base/game_format_type.h"
#include "engine/core/component.h"

namespace Skarnvald {

class CanvasScalerExtended : public engine::Cloneable<CanvasScalerExtended> {
 public:
  float matchWidthOrHeight = 0;

  void SetMatchWidthOrHeight(GameFormatType format);

  static void RegisterComponentType();

 protected:
  void Awake() override;
};

}  // namespace Skarnvald
