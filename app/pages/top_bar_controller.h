#pragma once
// The top bar itself: the back button follows the page history on every page change
// while the bar is enabled; the logo shows only in the landscape format.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace Skarnvald {

class TopBarController : public engine::Cloneable<TopBarController> {
 public:
  engine::Button* buttonSmallHelp = nullptr;
  engine::Button* buttonSmallSettings = nullptr;
  engine::Button* buttonBack = nullptr;
  engine::Weak<engine::Node> gameLogoObject;

  void Setup();
  // The back button is shown exactly when the page history is not empty.
  void UpdateBackButtonVisibility();

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription pageChangeHandle_;
};

}  // namespace Skarnvald
