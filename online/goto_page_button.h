#pragma once
// A button of the account pages that shows another page.
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/helpers/page_state.h"

namespace Skarnvald::VelkorGames::Authentication {

class GotoPageButton : public engine::Cloneable<GotoPageButton> {
 public:
  engine::Weak<engine::Button> submitButton;  // the button on this node
  PageState page = PageState::MAIN;
  bool addToHistory = true;

  void OnClick();
  void OnCloned(const engine::CloneMap& map) override { submitButton = map.Remap(submitButton); }

 protected:
  void Start() override;
};

}  // namespace Skarnvald::VelkorGames::Authentication
