#pragma once
// The first tab of the unit sheet: the unit's class and faction entries, its abilities and
// the synergy pop-up its entries open. What the tab shows comes from its template; the
// unit's data does not fill it.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class InventorySynergyObject;
class InventorySynergyPopUp;
class Unit;

class Tab1ContentController : public engine::Cloneable<Tab1ContentController> {
 public:
  engine::Weak<InventorySynergyObject> classHolderSynergy, factionHolderSynergy;
  engine::Weak<engine::Node> abilityHolderTransform;
  engine::TemplateRef abilityEntry;
  engine::Weak<InventorySynergyPopUp> popUpUnitSynergy;

  void SetupTab(const Unit* unitInfo);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
