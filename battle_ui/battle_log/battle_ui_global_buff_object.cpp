/*
 * Draws a random buff name and icon for one entry and shows them in an info box while the pointer
 * is over it. Setup keeps the choice in buffName and buffIcon, so OnPointerEnter gives the box the
 * same pair the entry displays. The box is held weakly, and once it is gone hovering does nothing.
 */
#include "battle_ui/battle_log/battle_ui_global_buff_object.h"

#include <iterator>

#include "battle_ui/battle_log/battle_ui_info_box_global_buff.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattleUI_GlobalBuffObject::Setup(BattleUI_InfoBoxGlobalBuff* infoBox) {
  infoBox_ = engine::Weak<BattleUI_InfoBoxGlobalBuff>(infoBox);
  engine::Random& random = engine::Random::Shared();
  buffName = BUFF_NAMES[random.Range(0, int(std::size(BUFF_NAMES)))];
  // With no icons to draw from, the sprite name is empty and Range is not called.
  buffIcon = icons.empty() ? std::string() : icons[std::size_t(random.Range(0, int(icons.size())))];
  if (engine::Label* label = nameLabel.Get()) label->SetText(buffName);
  if (engine::Image* image = iconImage.Get()) image->SetSprite(buffIcon);
}

void BattleUI_GlobalBuffObject::OnPointerEnter(engine::PointerEventData&) {
  BattleUI_InfoBoxGlobalBuff* box = infoBox_.Get();
  if (!box) return;
  // Text, icon and position are set before the box is activated, so it does not appear with the
  // previous entry's content.
  box->UpdateData(buffName, buffIcon);
  box->node()->SetPosition(node()->position() + engine::Vector3{POPUP_OFFSET, 0, 0});
  box->node()->SetActive(true);
}

void BattleUI_GlobalBuffObject::OnPointerExit(engine::PointerEventData&) {
  if (BattleUI_InfoBoxGlobalBuff* box = infoBox_.Get()) box->node()->SetActive(false);
}

void BattleUI_GlobalBuffObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_GlobalBuffObject>("BattleUI_GlobalBuffObject")
      .Field("nameLabel", &BattleUI_GlobalBuffObject::nameLabel)
      .Field("iconImage", &BattleUI_GlobalBuffObject::iconImage)
      .Field("icons", &BattleUI_GlobalBuffObject::icons);
}

}  // namespace Skarnvald
