#pragma once
// An ability entry of the unit sheet's first tab: icon, header and text from its template.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class Unit;

class UnitAbilityScript : public engine::Cloneable<UnitAbilityScript> {
 public:
  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Label> headerLabel, descriptionLabel;

  void SetupUnitAbility(const Unit* unitInfo, int numberAbility);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
