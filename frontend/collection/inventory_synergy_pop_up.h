#pragma once
// The synergy pop-up of the unit sheet's first tab: the synergy's name and text, its
// indicator widget and the units that carry it. Template references only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
class LayoutGroup;
}  // namespace engine

namespace Skarnvald {

class PageElement_SynergyWithIndicators;

class InventorySynergyPopUp : public engine::Cloneable<InventorySynergyPopUp> {
 public:
  engine::Weak<engine::Label> nameLabel, descriptiveText;
  engine::Weak<PageElement_SynergyWithIndicators> synergyWithIndicators;
  engine::Weak<engine::LayoutGroup> unitHolderLayoutGroup;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
