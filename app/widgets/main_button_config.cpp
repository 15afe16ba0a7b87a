/*
 * Turns a colour preset and a released or pressed state into a sprite name. The getters return
 * references to strings held in the config, and Default fills those same strings from one table,
 * so a new preset needs a field pair, a case in both getters and a table row.
 */
#include "app/widgets/main_button_config.h"

namespace Skarnvald {

// The reference is valid only as long as the config lives. RED has no case of its own and shares
// the default branch, so a preset that is added without a case here shows up as red.
const std::string& MainButtonConfig::GetSpriteUp(MainButtonColorPreset color) const {
  switch (color) {
    case MainButtonColorPreset::BLUE: return buttonSpriteBlueUp;
    case MainButtonColorPreset::BLACK: return buttonSpriteBlackUp;
    case MainButtonColorPreset::GOLDEN: return buttonSpriteGoldenUp;
    case MainButtonColorPreset::BLUE_GREY: return buttonSpriteBlueGreyUp;
    case MainButtonColorPreset::SLANTED_OUTER: return buttonSpriteSlantedOuterUp;
    case MainButtonColorPreset::SLANTED_INNER: return buttonSpriteSlantedInnerUp;
    default: return buttonSpriteRedUp;
  }
}

// Keep the cases in step with GetSpriteUp: a preset missing from just one of them would change
// colour when pressed.
const std::string& MainButtonConfig::GetSpriteDown(MainButtonColorPreset color) const {
  switch (color) {
    case MainButtonColorPreset::BLUE: return buttonSpriteBlueDown;
    case MainButtonColorPreset::BLACK: return buttonSpriteBlackDown;
    case MainButtonColorPreset::GOLDEN: return buttonSpriteGoldenDown;
    case MainButtonColorPreset::BLUE_GREY: return buttonSpriteBlueGreyDown;
    case MainButtonColorPreset::SLANTED_OUTER: return buttonSpriteSlantedOuterDown;
    case MainButtonColorPreset::SLANTED_INNER: return buttonSpriteSlantedInnerDown;
    default: return buttonSpriteRedDown;
  }
}

MainButtonConfig MainButtonConfig::Default() {
  MainButtonConfig c;
  // Each row points at two members of c and gives the name both are built from, so "BlueGrey"
  // yields "MainButton/BlueGrey_Up" and "MainButton/BlueGrey_Down".
  const struct {
    std::string* up;
    std::string* down;
    const char* name;
  } presets[] = {{&c.buttonSpriteRedUp, &c.buttonSpriteRedDown, "Red"},
                 {&c.buttonSpriteBlueUp, &c.buttonSpriteBlueDown, "Blue"},
                 {&c.buttonSpriteBlackUp, &c.buttonSpriteBlackDown, "Black"},
                 {&c.buttonSpriteGoldenUp, &c.buttonSpriteGoldenDown, "Golden"},
                 {&c.buttonSpriteBlueGreyUp, &c.buttonSpriteBlueGreyDown, "BlueGrey"},
                 {&c.buttonSpriteSlantedOuterUp, &c.buttonSpriteSlantedOuterDown, "SlantedOuter"},
                 {&c.buttonSpriteSlantedInnerUp, &c.buttonSpriteSlantedInnerDown, "SlantedInner"}};
  for (const auto& p : presets) {
    *p.up = std::string("MainButton/") + p.name + "_Up";
    *p.down = std::string("MainButton/") + p.name + "_Down";
  }
  return c;
}

}  // namespace Skarnvald
