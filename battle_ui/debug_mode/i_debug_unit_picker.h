#pragma once
// Where the sandbox HUD asks for a unit: shown with the catalogue's units and the factions
// last chosen; it reports the chosen unit's content address, and faction changes so the
// next picker opens on the same factions. The model viewer's selector dialog is the HUD's
// picker; the plain list (DebugUnitPickerList) stands in where there is no dialog host.
#include <functional>
#include <string>

#include "game/model/faction.h"
#include "online/army_manager.h"

namespace Skarnvald {

struct DebugUnitPickerCallbacks {
  std::function<void(const std::string& address)> OnUnitSelection;
  std::function<void(Faction::Type)> OnOrderSelected;
  std::function<void(Faction::Type)> OnChaosSelected;
};

class IDebugUnitPicker {
 public:
  virtual ~IDebugUnitPicker() = default;
  virtual void Open(const ArmyManager::UnitMap& units, Faction::Type order, Faction::Type chaos,
                    DebugUnitPickerCallbacks callbacks) = 0;
};

}  // namespace Skarnvald
