/*
 * Links a synergy entry to the pop-up of the tab it sits in. ButtonClickActivate has to run first:
 * it finds the tab controller among the parents and installs two hover handlers, one that moves,
 * fills and shows the tab's pop-up and one that hides it and clears its indicators.
 */
#include "frontend/collection/inventory_synergy_object.h"

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/collection/inventory_synergy_pop_up.h"
#include "frontend/collection/inventory_units_page.h"
#include "frontend/collection/tab1_content_controller.h"

namespace Skarnvald {

void InventorySynergyObject::ButtonClickActivate() {
  // Climbs from the parent upwards and keeps the nearest Tab1ContentController; the loop does not
  // run at all when an earlier call has already found one.
  for (engine::Node* n = node()->parent(); n && !tab1Controller.Get(); n = n->parent())
    if (auto* tab = n->GetComponent<Tab1ContentController>()) tab1Controller = tab;
  ButtonClickBehaviour* button = buttonClickBehaviour.Get();
  if (!button) return;
  // The handlers hold the entry weakly, so a hover after it is gone resolves to null and ends
  // early.
  engine::Weak<InventorySynergyObject> self(this);
  button->OnMouseOverBegin = [self] {
    InventorySynergyObject* me = self.Get();
    Tab1ContentController* tab = me ? me->tab1Controller.Get() : nullptr;
    InventorySynergyPopUp* popUp = tab ? tab->popUpUnitSynergy.Get() : nullptr;
    if (!popUp) return;
    popUp->node()->SetPosition(me->node()->position());
    // The entries of a tab share one pop-up, so a missing source label writes an empty text
    // instead of leaving the previous entry's wording.
    if (engine::Label* name = popUp->nameLabel.Get())
      name->SetText(me->nameSynergy.Get() ? me->nameSynergy.Get()->text() : "");
    if (engine::Label* text = popUp->descriptiveText.Get())
      text->SetText(me->description.Get() ? me->description.Get()->text() : "");
    popUp->node()->SetActive(true);
  };
  button->OnMouseOverStop = [self] {
    InventorySynergyObject* me = self.Get();
    Tab1ContentController* tab = me ? me->tab1Controller.Get() : nullptr;
    InventorySynergyPopUp* popUp = tab ? tab->popUpUnitSynergy.Get() : nullptr;
    if (!popUp) return;
    popUp->node()->SetActive(false);
    if (PageElement_SynergyWithIndicators* widget = popUp->synergyWithIndicators.Get()) widget->Clear();
  };
}

void InventorySynergyObject::OnCloned(const engine::CloneMap& map) {
  iconImage = map.Remap(iconImage);
  buttonClickBehaviour = map.Remap(buttonClickBehaviour);
  inventoryPage = map.Remap(inventoryPage);
  description = map.Remap(description);
  nameSynergy = map.Remap(nameSynergy);
  // Cleared rather than remapped: the clone may sit under another tab, and its own
  // ButtonClickActivate call searches the parents again.
  tab1Controller = {};
}

void InventorySynergyObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<InventorySynergyObject>("InventorySynergyObject")
      .Field("iconImage", &InventorySynergyObject::iconImage)
      .Field("buttonClickBehaviour", &InventorySynergyObject::buttonClickBehaviour)
      .Field("inventoryPage", &InventorySynergyObject::inventoryPage)
      .Field("description", &InventorySynergyObject::description)
      .Field("nameSynergy", &InventorySynergyObject::nameSynergy);
}

}  // namespace Skarnvald
