/*
 * Fills a synergy icon and connects its button to the shared hover box. Setup by type finds the
 * synergy in a freshly built configuration and passes it to Setup by pointer, which stores it,
 * sets the sprite and wires the button for the current layout. The handlers later read the stored
 * synergy, so the box shows what the last Setup left. They hold the widget weakly, because the
 * button may call them after it is gone.
 */
#include "battle_ui/page_element_synergy.h"

#include <string>
#include <utility>
#include <vector>

#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle_ui/synergy_hover_box.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "online/army_manager.h"

namespace Skarnvald {

// Returns a new configuration on each call, filled with copies of the army's synergies, so
// changing the result does not touch the army's list. Without an army or a list it is set up with
// no synergies.
SynergyConfig PageElement_Synergy::ArmySynergyConfig() {
  std::vector<SynergyConfig::SynergyPtr> synergies;
  if (ArmyManager* army = ArmyManager::Instance())
    if (auto list = army->LastSynergies())
      for (const Synergy& s : *list) synergies.push_back(std::make_shared<Synergy>(s));
  // The running client's configuration carries the art read from content.
  const SynergyConfig* running = ManagerWiring::Synergies();
  // Copied before Setup runs, so the running client's configuration is not altered.
  SynergyConfig config = running ? *running : SynergyConfig();
  config.Setup(synergies);
  return config;
}

// The page that holds the widget decides; the global format counts only when the widget is not
// inside a GamePage.
bool PageElement_Synergy::Landscape() const {
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

void PageElement_Synergy::Setup(Synergy::SynergyType type) {
  SynergyConfig::SynergyPtr synergy = ArmySynergyConfig().GetSynergy(type);
  if (!synergy) {
    engine::Log::Warning("PageElement_Synergy | no configuration for synergy " + std::string(Synergy::GetName(type)) +
                         ": the icon stays empty (is the catalogue loaded?)");
    // Forgets the synergy of an earlier use, so ShowHoverBox has nothing to open.
    thisElementsSynergy.reset();
    return;
  }
  Setup(std::shared_ptr<const Synergy>(std::move(synergy)));
}

void PageElement_Synergy::Setup(std::shared_ptr<const Synergy> synergy) {
  thisElementsSynergy = std::move(synergy);
  if (!thisElementsSynergy) return;
  if (engine::Image* icon = imageIcon.Get()) icon->SetSprite(thisElementsSynergy->SpriteIcon);
  ButtonClickBehaviour* button = buttonClickBehaviour.Get();
  if (!button) return;
  engine::Weak<PageElement_Synergy> self(this);
  if (Landscape()) {
    // A pooled widget may have been wired for portrait before, so each branch clears the handlers
    // that the other one sets.
    button->OnButtonClick = nullptr;
    WireHoverBox(
        *button, [self] { engine::IfAlive(self, [](auto& e) { e.ShowHoverBox(); }); },
        [self] { engine::IfAlive(self, [](auto& e) { e.HideHoverBox(); }); });
  } else {
    button->OnMouseOverBegin = nullptr;
    button->OnMouseOverStop = nullptr;
    button->OnButtonDown = nullptr;
    button->OnButtonUp = nullptr;
    button->OnButtonClick = [self] {
      PageElement_Synergy* e = self.Get();
      // The flag is read at the tap, not at Setup, so a later change takes effect without wiring
      // again.
      if (e && !e->isClickOnDisabled) e->ShowHoverBox();
    };
  }
}

void PageElement_Synergy::WireHoverBox(ButtonClickBehaviour& button, std::function<void()> show,
                                       std::function<void()> hide) {
  // The click behaviour raises no pointer-over of its own: a press opens the box as well,
  // and its release closes it.
  button.OnMouseOverBegin = show;
  // Each function is copied to its first handler and moved only into its second; the other order
  // would hand on a moved-from function.
  button.OnButtonDown = std::move(show);
  button.OnMouseOverStop = hide;
  button.OnButtonUp = std::move(hide);
}

void PageElement_Synergy::ShowHoverBox() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes || !thisElementsSynergy) return;
  Synergy_HoverBox::Synergy_HoverBoxData data;
  // Falls back to the widget's own node when no anchor node is set or it has been destroyed.
  const engine::Node* at = rectTransformComp.Get() ? rectTransformComp.Get() : node();
  const engine::Vector2 centre = engine::PointerRouter::ScreenRect(*at).center();
  data.AnchorPoint = {centre.x, centre.y, 0};
  data.synergy = thisElementsSynergy;
  // This widget has no count to show, so the value stays 0.
  data.currentVal = 0;
  boxes->Show(HoverBoxConfig::Type::SYNERGY, data);
}

void PageElement_Synergy::HideHoverBox() {
  if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->Hide(false);
}

// A destroyed widget gets no pointer-out or release, so the box it opened would otherwise stay on
// screen.
void PageElement_Synergy::OnDestroy() { HideHoverBox(); }

void PageElement_Synergy::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_Synergy>("PageElement_Synergy")
      .Field("imageIcon", &PageElement_Synergy::imageIcon)
      .Field("buttonClickBehaviour", &PageElement_Synergy::buttonClickBehaviour)
      .Field("rectTransformComp", &PageElement_Synergy::rectTransformComp)
      .Field("isClickOnDisabled", &PageElement_Synergy::isClickOnDisabled);
  engine::ComponentRegistry::Instance().Extend<PageElement_Synergy>("PageElement_Synergy", "PoolableUIObject");
}

}  // namespace Skarnvald
