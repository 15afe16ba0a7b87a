/*
 * Exposes the pop-up's labels, indicator widget and layout group to the component registry and
 * repoints them in clones; filling and showing it is left to the synergy entries.
 */
#include "frontend/collection/inventory_synergy_pop_up.h"

#include "battle_ui/page_element_synergy_with_indicators.h"
#include "engine/content/component_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"

namespace Skarnvald {

// A clone must point at its own widgets, not the source's, so a new reference needs a line here as
// well as in RegisterComponentType.
void InventorySynergyPopUp::OnCloned(const engine::CloneMap& map) {
  nameLabel = map.Remap(nameLabel);
  descriptiveText = map.Remap(descriptiveText);
  synergyWithIndicators = map.Remap(synergyWithIndicators);
  unitHolderLayoutGroup = map.Remap(unitHolderLayoutGroup);
}

void InventorySynergyPopUp::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<InventorySynergyPopUp>("InventorySynergyPopUp")
      .Field("nameLabel", &InventorySynergyPopUp::nameLabel)
      .Field("descriptiveText", &InventorySynergyPopUp::descriptiveText)
      .Field("synergyWithIndicators", &InventorySynergyPopUp::synergyWithIndicators)
      .Field("unitHolderLayoutGroup", &InventorySynergyPopUp::unitHolderLayoutGroup);
}

}  // namespace Skarnvald
