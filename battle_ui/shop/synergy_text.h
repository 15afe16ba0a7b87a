#pragma once
// A unit's synergies in one line (classes in order, then the faction), for the slots
// until the pooled synergy icons exist.
#include <string>

#include "game/helpers/localize_helper.h"
#include "game/model/unit.h"

namespace Skarnvald {

inline std::string SynergyLine(const Unit& unit) {
  std::string out;
  auto add = [&out](Synergy::SynergyType type) {
    if (type == Synergy::SynergyType::NONE) return;
    if (!out.empty()) out += " \xC2\xB7 ";
    out += LocalizeHelper::GetSynergyTitle(type);
  };
  if (unit.ClassSynergies)
    for (Synergy::SynergyType type : *unit.ClassSynergies) add(type);
  add(unit.FactionSynergy);
  return out;
}

}  // namespace Skarnvald
