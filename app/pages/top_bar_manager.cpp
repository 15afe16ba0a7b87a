/*
 * Builds a single top bar from its template in Awake and afterwards only switches that bar's node
 * on or off; with a missing template or a destroyed bar, the switch does nothing.
 */
#include "app/pages/top_bar_manager.h"

#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Skarnvald {

void TopBarManager::Awake() {
  if (!topBarTemplate) return;
  engine::Node* bar = topBarTemplate.Instantiate(topBarCanvas.Get() ? topBarCanvas.Get() : node());
  if (!bar) return;
  TopBarController* controller = bar->GetComponent<TopBarController>();
  if (!controller) {
    engine::Log::Error("The top bar template has no TopBarController");
    return;
  }
  // Stored only after the controller is found, so TopBar() stays null for an unusable template.
  topBar_ = controller;
  bar->SetActive(false);
  controller->Setup();
}

void TopBarManager::ToggleShow(bool toggle) {
  if (TopBarController* bar = topBar_.Get()) bar->node()->SetActive(toggle);
}

void TopBarManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<TopBarManager>("TopBarManager")
      .Field("topBarTemplate", &TopBarManager::topBarTemplate)
      .Field("topBarCanvas", &TopBarManager::topBarCanvas);
}

}  // namespace Skarnvald
