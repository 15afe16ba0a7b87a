#pragma once
// The process-wide holder of the content services, the root component of the manager
// content "Managers/Asset Manager". Its Init starts the four content services side by
// side and ends once each has reported.
#include <array>
#include <functional>

#include "app/startup/i_achievement_manager.h"
#include "app/startup/i_effect_manager.h"
#include "app/startup/i_video_manager.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"
#include "game/helpers/address_config.h"
#include "game/helpers/i_cdn_manager.h"
#include "game/helpers/i_realm_manager.h"
#include "online/army_manager.h"

namespace Skarnvald {

class AssetManager : public engine::Singleton<AssetManager> {
 public:
  static constexpr int SUB_MANAGER_COUNT = 4;
  // The effect service's place in the start order.
  static constexpr int EFFECT_SERVICE = 1;

  // References set in the manager content (or by whoever builds it).
  IAchievementManager* achievementManager = nullptr;
  ICDNManager* cdnManager = nullptr;
  IEffectManager* effectManager = nullptr;
  ArmyManager* armyManager = nullptr;
  IRealmManager* realmManager = nullptr;
  IVideoManager* videoManager = nullptr;
  // The catalogue's start (label look-ups, then the unit catalogue request); it calls
  // its argument once when done.
  std::function<engine::Routine(std::function<void()>)> armyInit;

  int initCounter = 0;

  static bool IsInstantiated() { return HasInstance(); }
  // Null without an instance. The catalogue falls back to ArmyManager::Instance().
  static ArmyManager* Army();
  static IEffectManager* Effects();
  static IRealmManager* Realms();
  static IVideoManager* Video();
  static IAchievementManager* Achievements();
  static ICDNManager* CDN();
  static const Skarnvald::AddressConfig& AddressConfig();

  // Starts the catalogue, effect, realm and video services with a completion each and
  // waits until all four reported. A service missing from the content is logged as an
  // error (the effect service only as information when the composition root declared it
  // absent) and counted as reported, so the start goes on; a second report of one service is
  // ignored, so it cannot stand in for another.
  engine::Routine Init();
  void SubManagerInitialized() { ++initCounter; }
  bool isInitialized() const { return initCounter >= SUB_MANAGER_COUNT; }

  // The component type and its fields for content templates.
  static void RegisterComponentType();

 protected:
  void OnInstanceAwake() override;

 private:
  std::array<bool, SUB_MANAGER_COUNT> reported_{};
};

}  // namespace Skarnvald
