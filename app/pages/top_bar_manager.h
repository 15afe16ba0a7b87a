#pragma once
// The top bar above the front-end pages (back, help and settings buttons, the game
// logo). The manager makes the bar from its template when created and keeps it hidden
// until a page with showTopBar is shown.
#include "app/pages/top_bar_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Skarnvald {

class TopBarManager : public engine::Cloneable<TopBarManager> {
 public:
  engine::TemplateRef topBarTemplate;
  engine::Weak<engine::Node> topBarCanvas;

  TopBarController* TopBar() const { return topBar_.Get(); }
  // Shows or hides the bar; nothing when there is none.
  void ToggleShow(bool toggle);

  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  engine::Weak<TopBarController> topBar_;
};

}  // namespace Skarnvald
