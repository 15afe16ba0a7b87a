/*
 * Makes the icon and two labels of an ability entry available as registered fields and repoints
 * them when the entry is cloned.
 */
#include "frontend/collection/unit_ability_script.h"

#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void UnitAbilityScript::SetupUnitAbility(const Unit*, int) {}

// Covers the same three references as the registration below; one left out here would keep its
// target from before the cloning.
void UnitAbilityScript::OnCloned(const engine::CloneMap& map) {
  icon = map.Remap(icon);
  headerLabel = map.Remap(headerLabel);
  descriptionLabel = map.Remap(descriptionLabel);
}

void UnitAbilityScript::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitAbilityScript>("UnitAbilityScript")
      .Field("icon", &UnitAbilityScript::icon)
      .Field("headerLabel", &UnitAbilityScript::headerLabel)
      .Field("descriptionLabel", &UnitAbilityScript::descriptionLabel);
}

}  // namespace Skarnvald
