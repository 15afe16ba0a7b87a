/*
 * Loads the known effect addresses and the general effect configuration from the content store,
 * then creates effect instances on request. Init has to come first, because a request is refused
 * when its address is not in the loaded list. Requests by type are resolved to an address and
 * share the path of requests by address. Results come back through callbacks, with null when no
 * usable instance could be made.
 */
#include "battlefield/effects/effect_manager.h"

#include <algorithm>

#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/vfx.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "game/helpers/util.h"

namespace Skarnvald {

engine::Routine EffectManager::Init(std::function<void()> OnComplete) {
  // The manager can be destroyed while the routine waits, so its members are reached through this
  // weak link after each wait.
  engine::Weak<EffectManager> self(this);
  engine::ContentStore* store = engine::ContentStore::Current();
  if (!store) {
    engine::Log::Error("EffectManager | no content store: no effects");
  } else {
    engine::LocationsHandle locations = store->LoadResourceLocationsAsync(LABEL_EFFECTS);
    co_await locations;
    if (EffectManager* me = self.Get(); me && locations.Succeeded())
      for (const auto& location : locations.Result()) me->EffectAddresses.push_back(location.PrimaryKey);
    // Released only after the keys have been copied out, and also when the look-up failed.
    locations.Release();
    engine::AssetHandle config = store->LoadAssetAsync(GENERAL_EFFECT_CONFIG_ADDRESS);
    co_await config;
    if (EffectManager* me = self.Get()) {
      auto asset = config.Result();
      if (asset && asset->json.IsObject())
        me->generalEffectConfig_.Read(asset->json);
      else
        engine::Log::Error(std::string("EffectManager | '") + GENERAL_EFFECT_CONFIG_ADDRESS +
                           "' could not be read: no general effects will play");
    }
    config.Release();
  }
  if (EffectManager* me = self.Get()) {
    // Set even when there was no store or a load failed, so it tells that the attempt is over, not
    // that effects are available.
    me->initialized_ = true;
    Util::LogWithColor(Util::DebugColor::WHITE, std::to_string(me->EffectAddresses.size()) + " VFX found.");
  }
  // Outside the check on the manager, so whoever waits for the start-up is called even if the
  // manager has gone.
  if (OnComplete) OnComplete();
}

bool EffectManager::EffectAddressExists(const std::string& address) const {
  return std::find(EffectAddresses.begin(), EffectAddresses.end(), address) != EffectAddresses.end();
}

std::string EffectManager::GetRandomEffectAddress() const {
  if (EffectAddresses.empty()) return {};
  return EffectAddresses[static_cast<std::size_t>(
      engine::Random::Shared().Range(0, static_cast<int>(EffectAddresses.size())))];
}

void EffectManager::InstantiateVFX(EffectType type, engine::Node* parent, std::function<void(VFX*)> callback) {
  const std::string address(AddressConfig::GetVFXAddressFromType(type));
  // Both paths get the callback but only one of them runs: an unknown address ends in null, a
  // known one in the result of the instantiation.
  InstantiateVFX(address, parent, callback, [type, callback](const std::string& missing) {
    engine::Log::Error("VFX " + EffectTypeName(type) + " with address '" + missing + "' not found.");
    // The request ends here rather than waiting for ever.
    if (callback) callback(nullptr);
  });
}

void EffectManager::InstantiateVFX(const std::string& address, engine::Node* parent,
                                   std::function<void(VFX*)> onSuccess,
                                   std::function<void(const std::string&)> onFail) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // A request made before Init has collected the addresses also ends here, as the list is still
  // empty.
  if (!store || !EffectAddressExists(address)) {
    if (onFail) onFail(address);
    return;
  }
  engine::InstanceHandle handle = store->InstantiateAsync(address, parent, false);
  // The address is captured by value because completion comes on a later frame, when the caller's
  // string may no longer exist.
  handle.Completed([address, onSuccess = std::move(onSuccess)](const engine::InstanceHandle& done) {
    engine::Node* instance = done.Succeeded() ? done.Result() : nullptr;
    VFX* vfx = instance ? instance->GetComponent<VFX>() : nullptr;
    if (instance && !vfx) {
      engine::Log::Error("EffectManager | '" + address + "' has no VFX component at its root");
      // Without the component the instance cannot be handed to the caller, so it is destroyed here
      // and onSuccess receives null.
      engine::Destroy(instance);
    }
    if (onSuccess) onSuccess(vfx);
  });
}

void EffectManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<EffectManager>("EffectManager");
}

}  // namespace Skarnvald
