/*
 * Connects two pop-up types to the template system: registration names their widget references,
 * and after a clone those references are passed through the clone map. Neither type fills its
 * widgets here.
 */
#include "frontend/help/pop_up_how_to_buffs.h"

#include "battle_ui/page_element_synergy_with_indicators.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"

namespace Skarnvald {

// Without this step a cloned pop-up would keep the references copied from its source, and filling
// the clone would change the source's widgets. A new reference field needs a line both here and in
// RegisterComponentType.
void PopUpHowToBuffs::OnCloned(const engine::CloneMap& map) {
  icon = map.Remap(icon);
  buffNameLabel = map.Remap(buffNameLabel);
  buffDescriptionLabel = map.Remap(buffDescriptionLabel);
  buffEffectsLabel = map.Remap(buffEffectsLabel);
}

void PopUpHowToBuffs::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PopUpHowToBuffs>("PopUpHowToBuffs")
      .Field("icon", &PopUpHowToBuffs::icon)
      .Field("buffNameLabel", &PopUpHowToBuffs::buffNameLabel)
      .Field("buffDescriptionLabel", &PopUpHowToBuffs::buffDescriptionLabel)
      .Field("buffEffectsLabel", &PopUpHowToBuffs::buffEffectsLabel);
}

// The layout group is remapped too, so units added through it land in this clone.
void HowToSynergyPopUp::OnCloned(const engine::CloneMap& map) {
  nameLabel = map.Remap(nameLabel);
  descriptiveText = map.Remap(descriptiveText);
  synergyWithIndicators = map.Remap(synergyWithIndicators);
  unitHolderLayoutGroup = map.Remap(unitHolderLayoutGroup);
}

void HowToSynergyPopUp::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<HowToSynergyPopUp>("HowToSynergyPopUp")
      .Field("nameLabel", &HowToSynergyPopUp::nameLabel)
      .Field("descriptiveText", &HowToSynergyPopUp::descriptiveText)
      .Field("synergyWithIndicators", &HowToSynergyPopUp::synergyWithIndicators)
      .Field("unitHolderLayoutGroup", &HowToSynergyPopUp::unitHolderLayoutGroup);
}

}  // namespace Skarnvald
