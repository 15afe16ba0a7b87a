/*
 * Writes a buff's name and icon into the info box; where the box stands and whether it is visible
 * is left to the entry that calls UpdateData, and a missing label or image is skipped.
 */
#include "battle_ui/battle_log/battle_ui_info_box_global_buff.h"

#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattleUI_InfoBoxGlobalBuff::UpdateData(const std::string& buffName, const std::string& iconSprite) {
  if (engine::Label* header = headerLabel.Get()) header->SetText(buffName);
  if (engine::Image* i = icon.Get()) i->SetSprite(iconSprite);
}

void BattleUI_InfoBoxGlobalBuff::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_InfoBoxGlobalBuff>("BattleUI_InfoBoxGlobalBuff")
      .Field("headerLabel", &BattleUI_InfoBoxGlobalBuff::headerLabel)
      .Field("icon", &BattleUI_InfoBoxGlobalBuff::icon);
}

}  // namespace Skarnvald
