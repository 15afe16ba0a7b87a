/*
 * Fills one synergy entry with its icon and title and wires its button, so that a press asks the
 * synergy page to open the focus layer for that synergy.
 */
#include "frontend/help/page_element_synergy_icon_and_text.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/help/how_to_synergies_page.h"

namespace Skarnvald {

void PageElement_SynergyIconAndText::Setup(std::shared_ptr<const Synergy> synergy,
                                           HowToSynergies_Page* howToSynergyPage) {
  thisElementsSynergy = std::move(synergy);
  // A null synergy is stored, but the widgets are left as they were.
  if (!thisElementsSynergy) return;
  if (engine::Image* icon = imageIcon.Get()) icon->SetSprite(thisElementsSynergy->SpriteIcon);
  if (engine::Label* label = synergyLabel.Get()) label->SetText(thisElementsSynergy->Title());
  if (ButtonClickBehaviour* button = buttonClickBehaviour.Get()) {
    // The handler holds the page weakly, so a press after the page is gone does nothing, and
    // shares ownership of the synergy, so it needs nothing from this element.
    engine::Weak<HowToSynergies_Page> page(howToSynergyPage);
    std::shared_ptr<const Synergy> shown = thisElementsSynergy;
    button->OnButtonClick = [page, shown] {
      if (HowToSynergies_Page* p = page.Get()) p->ActivateFocusedLayer(shown);
    };
  }
}

// thisElementsSynergy isn't registered because Setup supplies it at run time.
void PageElement_SynergyIconAndText::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_SynergyIconAndText>("PageElement_SynergyIconAndText")
      .Field("imageIcon", &PageElement_SynergyIconAndText::imageIcon)
      .Field("synergyLabel", &PageElement_SynergyIconAndText::synergyLabel)
      .Field("buttonClickBehaviour", &PageElement_SynergyIconAndText::buttonClickBehaviour);
}

}  // namespace Skarnvald
