/*
 * Fills a list with ENTRY_COUNT entries made from one template and gives each the same info box to
 * show. Setup appends to entries, which holds them weakly, while the nodes belong to the holder.
 */
#include "battle_ui/battle_log/battle_ui_global_buffs_controller.h"

#include "battle_ui/battle_log/battle_ui_global_buff_object.h"
#include "battle_ui/battle_log/battle_ui_info_box_global_buff.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Skarnvald {

void BattleUI_GlobalBuffsController::Setup(BattleUI_InfoBoxGlobalBuff* infoBox) {
  infoBox_ = engine::Weak<BattleUI_InfoBoxGlobalBuff>(infoBox);
  // Without a list holder the entries go under the controller's own node.
  engine::Node* holder = listHolder.Get() ? listHolder.Get() : node();
  for (int i = 0; i < ENTRY_COUNT; ++i) {
    engine::Node* made = entryTemplate ? entryTemplate.Instantiate(holder) : nullptr;
    auto* entry = made ? made->GetComponent<BattleUI_GlobalBuffObject>() : nullptr;
    if (!entry) {
      engine::Log::Error("BattleUI_GlobalBuffsController | no entry template with a BattleUI_GlobalBuffObject");
      if (made) engine::Destroy(made);
      // The same template would fail for the remaining entries too, so the loop stops after one
      // error. The unusable clone is destroyed first.
      return;
    }
    entry->Setup(infoBox);
    entries.emplace_back(entry);
  }
}

void BattleUI_GlobalBuffsController::RegisterComponentTypes() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_GlobalBuffsController>("BattleUI_GlobalBuffsController")
      .Field("listHolder", &BattleUI_GlobalBuffsController::listHolder)
      .Field("entryTemplate", &BattleUI_GlobalBuffsController::entryTemplate);
  BattleUI_GlobalBuffObject::RegisterComponentType();
  BattleUI_InfoBoxGlobalBuff::RegisterComponentType();
}

}  // namespace Skarnvald
