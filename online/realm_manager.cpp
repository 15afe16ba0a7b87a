/*
 * Collects the addresses of the realm content and instantiates realms from them. Init has to
 * finish before a realm can be requested, because requests are checked against the list it fills.
 * The overload by type only turns type and layout into an address, then takes the same path.
 * Results come back through a callback once the load has ended.
 */
#include "online/realm_manager.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/scene3d/scene3d_registration.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/util.h"
#include "game/model/battle_realm.h"

namespace Skarnvald {

engine::Routine RealmManager::Init(std::function<void()> OnComplete) {
  engine::LocationsHandle locations;
  if (engine::ContentStore* store = engine::ContentStore::Current()) {
    locations = store->LoadResourceLocationsAsync(LABEL_REALMS);
    co_await locations;
    // A failed lookup adds nothing and does not stop the routine, so OnComplete runs in that case
    // too.
    if (locations.Succeeded())
      for (const auto& location : locations.Result()) Addresses.push_back(location.PrimaryKey);
  } else {
    Util::LogError("RealmManager: no content store; no realms.");
  }
  Util::LogWithColor(Util::DebugColor::WHITE, std::to_string(Addresses.size()) + " realms found.");
  // Released only now, after the keys have been copied into Addresses.
  locations.Release();
  if (OnComplete) OnComplete();
}

void RealmManager::Instantiate(std::string_view address, engine::Node* parent,
                               std::function<void(BattleRealm*)> callback) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // A missing store ends here as well, with the same message and without a callback, so a caller
  // must not wait for one.
  if (!RealmAddressExists(address) || !store) {
    Util::LogError("Realm address '" + std::string(address) + "' not found.");
    return;
  }
  engine::InstanceHandle handle = store->InstantiateAsync(address, parent, false);
  // The handler owns the callback, since the load can end after this function has returned.
  handle.Completed([callback = std::move(callback)](const engine::InstanceHandle& done) {
    engine::Node* realm = done.Succeeded() ? done.Result() : nullptr;
    // Null stands for two cases: the load failed, or the new object carries no BattleRealm.
    if (callback) callback(realm ? realm->GetComponent<BattleRealm>() : nullptr);
  });
}

std::string RealmManager::AddressFor(Realm::RealmType type) {
  const bool landscape = ContentAddressHelper::ContentFormatIsLandscape();
  return ContentAddressHelper::GetRealmAddressFromID(type,
                                                     landscape ? GameFormatType::LANDSCAPE : GameFormatType::PORTRAIT);
}

// A type without an address needs no check here, because the empty string is refused by
// RealmAddressExists.
void RealmManager::Instantiate(Realm::RealmType type, engine::Node* parent,
                               std::function<void(BattleRealm*)> callback) {
  Instantiate(AddressFor(type), parent, std::move(callback));
}

bool RealmManager::RealmAddressExists(std::string_view address) const {
  return !address.empty() && std::find(Addresses.begin(), Addresses.end(), address) != Addresses.end();
}

std::string RealmManager::GetRandomRealmAddress() {
  // Has to come before the range is built: its upper bound is inclusive, and size() - 1 would wrap
  // to a huge index on an empty list.
  if (Addresses.empty()) return {};
  std::uniform_int_distribution<std::size_t> pick(0, Addresses.size() - 1);
  return Addresses[pick(random_)];
}

void RealmManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<RealmManager>("RealmManager");
  BattleRealm::RegisterComponentType();
  // The models it instantiates are trees of 3D primitives with an animator.
  engine::RegisterScene3dComponents();
}

}  // namespace Skarnvald
