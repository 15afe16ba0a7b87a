/*
 * Gives static access to the content services and runs their common start. The accessors read the
 * fields of the single instance, which the manager content or the building code fills in. Init
 * starts the services without waiting for one before the next, hands each a completion bound to
 * its slot, and then waits until the counter reaches the number of slots. The counter moves once
 * per slot, whether the service reported or could not be started.
 */
#include "app/startup/asset_manager.h"

#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "game/helpers/util.h"
#include "online/cdn_manager.h"

namespace Skarnvald {

// An instance whose armyManager is unset falls through to ArmyManager::Instance() as well, so
// callers get the same catalogue before and after the field is filled.
ArmyManager* AssetManager::Army() {
  AssetManager* self = Instance();
  if (self && self->armyManager) return self->armyManager;
  return ArmyManager::Instance();
}

IEffectManager* AssetManager::Effects() { return Instance() ? Instance()->effectManager : nullptr; }
IRealmManager* AssetManager::Realms() { return Instance() ? Instance()->realmManager : nullptr; }
IVideoManager* AssetManager::Video() { return Instance() ? Instance()->videoManager : nullptr; }
IAchievementManager* AssetManager::Achievements() { return Instance() ? Instance()->achievementManager : nullptr; }
ICDNManager* AssetManager::CDN() { return Instance() ? Instance()->cdnManager : nullptr; }

// The config is built at the first call and shared from then on. The type is written with its
// namespace because inside the class the plain name means this method.
const Skarnvald::AddressConfig& AssetManager::AddressConfig() {
  static const Skarnvald::AddressConfig config;
  return config;
}

void AssetManager::OnInstanceAwake() { Util::LogWithColor(Util::DebugColor::GREEN, "AssetManager.Instance ready"); }

engine::Routine AssetManager::Init() {
  // The effect service lives above this layer: it arrives as a link when it exists.
  if (!effectManager) effectManager = engine::Links::Get<IEffectManager>();
  using Start = std::function<engine::Routine(std::function<void()>)>;
  // Wraps a service in the same call shape as armyInit. A null service becomes an empty Start,
  // which the loop below tests for.
  auto viaInterface = [](auto* service) -> Start {
    if (!service) return nullptr;
    return [service](std::function<void()> done) { return service->Init(std::move(done)); };
  };
  // A service the client's start-up declared absent (not built yet) is no content fault.
  const engine::Links* links = engine::Links::Current();
  // The pointer argument only lets the compiler deduce the interface type; its value is not read,
  // so a null service can be asked about.
  auto absent = [links]<typename I>(I*) { return links && links->IsAbsent<I>(); };
  struct Service {
    const char* name;
    Start start;
    bool declaredAbsent;
  };
  // The position in this array is the slot in reported_, and its length must stay
  // SUB_MANAGER_COUNT.
  const std::array<Service, SUB_MANAGER_COUNT> services = {{
      {"ArmyManager", armyInit, false},
      {"EffectManager", viaInterface(effectManager), absent(effectManager)},
      {"RealmManager", viaInterface(realmManager), absent(realmManager)},
      {"VideoManager", viaInterface(videoManager), absent(videoManager)},
  }};
  // A service may finish after the asset manager is gone, so the completions hold a weak
  // reference.
  engine::Weak<AssetManager> self(this);
  for (int i = 0; i < SUB_MANAGER_COUNT; ++i) {
    const std::string name = services[i].name;
    auto done = [self, i, name] {
      AssetManager* m = self.Get();
      if (!m) return;
      if (m->reported_[i]) {
        engine::Log::Warning("AssetManager: " + name + " reported ready more than once");
        return;
      }
      m->reported_[i] = true;
      m->SubManagerInitialized();
    };
    if (!services[i].start) {
      if (services[i].declaredAbsent)
        engine::Log::Info("AssetManager: no " + name + " (declared absent by the start-up)");
      else
        engine::Log::Error("AssetManager: no " + name + " in the asset manager content");
      // Counting the slot here keeps the wait below from hanging: with no realm service, slot 2
      // counts at once and three reports remain.
      done();
      continue;
    }
    // A routine that ends at once gives no running reference; that is not a failure.
    if (!isActiveAndEnabled()) {
      engine::Log::Error("AssetManager: " + name + " could not start: the asset manager is inactive");
      done();
      continue;
    }
    StartRoutine(services[i].start(done));
  }
  // The wait also ends when the asset manager dies, and that test must come first because the
  // second half reads through the reference.
  co_await engine::Until([self] { return !self.IsAlive() || self->initCounter == SUB_MANAGER_COUNT; });
}

void AssetManager::RegisterComponentType() {
  // The content-delivery cache sits beside the asset manager in its content.
  engine::ComponentRegistry::Instance().Register<CDNManager>("CDNManager");
  // These names are the keys used in content, so renaming one means changing the templates too.
  // armyManager and armyInit are not among them and have to be set in code.
  engine::ComponentRegistry::Instance()
      .Register<AssetManager>("AssetManager")
      .Field("achievementManager", &AssetManager::achievementManager)
      .Field("cdnManager", &AssetManager::cdnManager)
      .Field("effectManager", &AssetManager::effectManager)
      .Field("realmManager", &AssetManager::realmManager)
      .Field("videoManager", &AssetManager::videoManager);
}

}  // namespace Skarnvald
