/*
 * Turns a unit's synergies into pooled icons and remembers them weakly, so that a later refill or
 * clear returns those still alive.
 */
#include "battle_ui/shop/slot_synergy_icons.h"

#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "battle_ui/page_element_synergy.h"
#include "engine/core/node.h"
#include "game/model/unit.h"

namespace Skarnvald {

void SlotSynergyIcons::Setup(const Unit& unit, engine::Node* holder) {
  Clear();
  // Class synergies may be null, which gives no class icons; the faction is still tried.
  if (unit.ClassSynergies)
    for (Synergy::SynergyType type : *unit.ClassSynergies) Add(type, holder);
  Add(unit.FactionSynergy, holder);
}

void SlotSynergyIcons::Add(Synergy::SynergyType type, engine::Node* holder) {
  if (type == Synergy::SynergyType::NONE || !holder) return;
  // Without a GUI manager, the active pool serves instead.
  GUIPoolManager* pool = GUIManager::IsInstantiated() ? GUIManager::Pool() : GUIPoolManager::Active();
  if (!pool) return;
  auto* icon = pool->GetAndParentObject<PageElement_Synergy>(UIPoolObjectsConfig::UIPoolObjectType::SYNERGY, holder);
  if (!icon) return;
  icon->Setup(type);
  icons_.emplace_back(icon);
}

void SlotSynergyIcons::Clear() {
  for (auto& icon : icons_)
    if (PageElement_Synergy* e = icon.Get()) e->ReturnToPool();
  // Forgetting the handles keeps a second Clear from returning an icon twice.
  icons_.clear();
}

}  // namespace Skarnvald
