/*
 * Wires the top bar's buttons in Setup and keeps the back button in step with the page history.
 * Clicks go out to PageManager or BackLogic, and any page change they cause comes back as an
 * event, to which the bar listens only while enabled.
 */
#include "app/pages/top_bar_controller.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"

namespace Skarnvald {

void TopBarController::Setup() {
  UpdateBackButtonVisibility();
  if (engine::Node* logo = gameLogoObject.Get()) logo->SetActive(GUIManager::ContentFormatIsLandscape());
  if (buttonSmallHelp)
    buttonSmallHelp->onClick = [] {
      if (PageManager* pm = GUIManager::Page()) pm->Show(PageState::HOW_TO_RULES, true);
    };
  if (buttonSmallSettings) buttonSmallSettings->onClick = [] { BackLogic::OpenSettingsMenu(); };
  if (buttonBack) buttonBack->onClick = [] { BackLogic::GoBack(); };
}

// A missing page manager counts as an empty history, so the button is hidden.
void TopBarController::UpdateBackButtonVisibility() {
  if (!buttonBack) return;
  PageManager* pm = GUIManager::Page();
  buttonBack->node()->SetActive(pm && pm->HistoryExists());
}

void TopBarController::OnEnable() {
  // The bar is shown after the page change was raised: catch up on the history now.
  UpdateBackButtonVisibility();
  // The event is static and can outlive this bar, hence the weak reference in the callback.
  engine::Weak<TopBarController> self(this);
  pageChangeHandle_ = PageManager::OnPageChange().Add([self] {
    if (TopBarController* c = self.Get()) c->UpdateBackButtonVisibility();
  });
}

// A hidden bar misses page changes; OnEnable makes up for that.
void TopBarController::OnDisable() { pageChangeHandle_.Reset(); }

void TopBarController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<TopBarController>("TopBarController")
      .Field("buttonSmallHelp", &TopBarController::buttonSmallHelp)
      .Field("buttonSmallSettings", &TopBarController::buttonSmallSettings)
      .Field("buttonBack", &TopBarController::buttonBack)
      .Field("gameLogoObject", &TopBarController::gameLogoObject);
}

}  // namespace Skarnvald
