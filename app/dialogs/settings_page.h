#pragma once
// A placeholder settings page: four section buttons and a language test button that only
// log what was pressed, and a back button.
#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;

class Settings_Page : public engine::Cloneable<Settings_Page, GamePage> {
 public:
  // Set in the layout.
  engine::Weak<MainButton> gameButton, videoButton, soundButton, keysButton, test;
  engine::Weak<ButtonClickBehaviour> backButton;

  engine::Routine OnBeforeShow() override;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
