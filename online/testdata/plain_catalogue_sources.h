#pragma once
// Catalogue sources for tests and benches that read a catalogue reply without the content
// store's unit models: no unit addresses, unit scale 1, no synergy set-up; captains keep
// their shipped model addresses when `captainModels` is set.
#include <string>
#include <vector>

#include "game/helpers/content_address_helper.h"
#include "online/army_manager.h"

namespace Skarnvald::testing_env {

inline void UsePlainCatalogueSources(ArmyManager& army, bool captainModels) {
  army.Sources.UnitAddress = [](Unit::UnitType) { return std::string(); };
  if (captainModels)
    army.Sources.CaptainAddress = ContentAddressHelper::GetCaptainAddressFromID;
  else
    army.Sources.CaptainAddress = [](Captain::CaptainType) { return std::string(); };
  army.Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1, 1, 0}; };
  army.Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{1, 1, 0}; };
  army.Sources.SetupSynergies = [](const std::vector<Synergy>&) {};
  army.Sources.HasCustomContentVersion = [] { return false; };
}

}  // namespace Skarnvald::testing_env
