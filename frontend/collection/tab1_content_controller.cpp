/*
 * Holds the first tab's links to its synergy entries, ability holder and pop-up and exposes them
 * to the registry; a synergy entry reaches the pop-up through popUpUnitSynergy.
 */
#include "frontend/collection/tab1_content_controller.h"

#include "engine/content/component_registry.h"
#include "frontend/collection/inventory_synergy_object.h"
#include "frontend/collection/inventory_synergy_pop_up.h"

namespace Skarnvald {

void Tab1ContentController::SetupTab(const Unit*) {}

// Only the four weak links go through the map. abilityEntry is a TemplateRef, not a weak link to a
// live object, and is not remapped.
void Tab1ContentController::OnCloned(const engine::CloneMap& map) {
  classHolderSynergy = map.Remap(classHolderSynergy);
  factionHolderSynergy = map.Remap(factionHolderSynergy);
  abilityHolderTransform = map.Remap(abilityHolderTransform);
  popUpUnitSynergy = map.Remap(popUpUnitSynergy);
}

void Tab1ContentController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Tab1ContentController>("Tab1ContentController")
      .Field("classHolderSynergy", &Tab1ContentController::classHolderSynergy)
      .Field("factionHolderSynergy", &Tab1ContentController::factionHolderSynergy)
      .Field("abilityHolderTransform", &Tab1ContentController::abilityHolderTransform)
      .Field("abilityEntry", &Tab1ContentController::abilityEntry)
      .Field("popUpUnitSynergy", &Tab1ContentController::popUpUnitSynergy);
}

}  // namespace Skarnvald
