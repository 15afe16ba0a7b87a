#pragma once
// One wave of a chain effect: the targets struck together, when, and where the wave ends in
// the spell's target list. Plain data of one ultimate.
#include <memory>
#include <vector>

#include "game/model/spell_effect_info.h"

namespace Skarnvald {

struct ChainLightningTargets {
  // Seconds from the ultimate's start to the wave.
  float timeDelayBeforeEvent = 0;
  std::vector<std::shared_ptr<SpellEffectInfo::Target>> listOfTargtets;
  // Index in the spell's targets just after the wave's last one.
  int targetIndexCount = 0;
};

}  // namespace Skarnvald
