#pragma once
// The released and pressed pictures of each text-button colour preset (sprite names).
#include <string>

#include "app/widgets/main_button_color_preset.h"

namespace Skarnvald {

struct MainButtonConfig {
  std::string buttonSpriteRedUp, buttonSpriteRedDown;
  std::string buttonSpriteBlueUp, buttonSpriteBlueDown;
  std::string buttonSpriteBlackUp, buttonSpriteBlackDown;
  std::string buttonSpriteGoldenUp, buttonSpriteGoldenDown;
  std::string buttonSpriteBlueGreyUp, buttonSpriteBlueGreyDown;
  std::string buttonSpriteSlantedOuterUp, buttonSpriteSlantedOuterDown;
  std::string buttonSpriteSlantedInnerUp, buttonSpriteSlantedInnerDown;

  // A preset outside the known ones gives the red pictures.
  const std::string& GetSpriteUp(MainButtonColorPreset color) const;
  const std::string& GetSpriteDown(MainButtonColorPreset color) const;
  const std::string& GetSpriteUp(int color) const { return GetSpriteUp(static_cast<MainButtonColorPreset>(color)); }
  const std::string& GetSpriteDown(int color) const { return GetSpriteDown(static_cast<MainButtonColorPreset>(color)); }

  // Placeholder art: "MainButton/<Preset>_Up" and "_Down".
  static MainButtonConfig Default();
};

}  // namespace Skarnvald
