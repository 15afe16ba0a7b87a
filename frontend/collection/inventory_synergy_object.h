#pragma once
// A synergy entry of the unit sheet's first tab. Once activated, pointing at it moves the
// tab's synergy pop-up over it with the entry's name and text; leaving hides the pop-up.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class InventoryUnits_Page;
class Tab1ContentController;

class InventorySynergyObject : public engine::Cloneable<InventorySynergyObject> {
 public:
  engine::Weak<engine::Image> iconImage;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  engine::Weak<InventoryUnits_Page> inventoryPage;
  engine::Weak<engine::Label> description, nameSynergy;
  engine::Weak<Tab1ContentController> tab1Controller;  // runtime: found among the parents

  void ButtonClickActivate();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
