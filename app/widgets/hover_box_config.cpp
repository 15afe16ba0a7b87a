/*
 * Looks up the box template for a kind with a plain switch. Portrait kinds have their own cases
 * and do not fall back to the landscape template. HoverBoxManager::Show takes a null result as
 * nothing to show, so a new kind needs its case here.
 */
#include "app/widgets/hover_box_config.h"

namespace Skarnvald {

engine::Node* HoverBoxConfig::GetHoverBoxFromType(Type type) const {
  switch (type) {
    case Type::SYNERGY: return synergy.Get();
    case Type::SYNERGY_PORTRAIT: return synergyPortrait.Get();
    case Type::CAPTAINSELECT_UNIT: return captainSelectUnit.Get();
    case Type::CAPTAINSELECT_UNIT_PORTRAIT: return captainSelectUnitPortrait.Get();
    case Type::CAPTAINSELECT_TRAIT: return captainSelectTrait.Get();
    case Type::CAPTAINSELECT_TRAIT_PORTRAIT: return captainSelectTraitPortrait.Get();
    case Type::CAPTAINSELECT_FACTION: return captainSelectFaction.Get();
    case Type::CAPTAINSELECT_FACTION_PORTRAIT: return captainSelectFactionPortrait.Get();
    case Type::POSTMATCH_UNITINFO: return postmatchUnitInfo.Get();
    case Type::POSTMATCH_UNITINFO_PORTRAIT: return postmatchUnitInfoPortrait.Get();
    default: return nullptr;
  }
}

}  // namespace Skarnvald
