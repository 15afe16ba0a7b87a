#pragma once
// The box template of each hover-box kind, landscape and portrait. A portrait kind is the
// landscape one plus 1.
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace Skarnvald {

struct HoverBoxConfig {
  enum class Type {
    NONE = 0,
    SYNERGY = 1,
    SYNERGY_PORTRAIT = 2,
    CAPTAINSELECT_UNIT = 3,
    CAPTAINSELECT_UNIT_PORTRAIT = 4,
    CAPTAINSELECT_TRAIT = 5,
    CAPTAINSELECT_TRAIT_PORTRAIT = 6,
    CAPTAINSELECT_FACTION = 7,
    CAPTAINSELECT_FACTION_PORTRAIT = 8,
    POSTMATCH_UNITINFO = 9,
    POSTMATCH_UNITINFO_PORTRAIT = 10,
  };

  engine::Weak<engine::Node> synergy, synergyPortrait, captainSelectUnit, captainSelectTrait, captainSelectFaction,
      captainSelectUnitPortrait, captainSelectTraitPortrait, captainSelectFactionPortrait, postmatchUnitInfo,
      postmatchUnitInfoPortrait;

  // The template of the kind; none for NONE and unknown numbers.
  engine::Node* GetHoverBoxFromType(Type type) const;
};

}  // namespace Skarnvald
