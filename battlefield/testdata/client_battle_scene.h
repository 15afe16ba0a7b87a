#pragma once
// The client's battle scene for tests that play on the real battlefield: its component
// types, the client's content catalogue, unit and captain sources that name the shipped
// placeholder models, and the realm service the battlefield sets up with.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup/asset_manager.h"
#include "battlefield/battlefield_components.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "game/helpers/content_address_helper.h"
#include "online/army_manager.h"
#include "online/realm_manager.h"

namespace Skarnvald::testing {

struct ClientBattleScene {
  // Before the catalogue is read: the types, the client's content and the model sources.
  static bool Prepare(engine::World& world, ArmyManager& army, std::string* error) {
    BattlefieldComponents::RegisterComponentTypes();
    RealmManager::RegisterComponentType();
    const char* src = std::getenv("SKV_SOURCE_DIR");
    if (!engine::ContentStore::Of(world).AddCatalogue(std::filesystem::path(src ? src : ".") / "content/catalogue.json",
                                                      error))
      return false;
    army.Sources.UnitAddress = [](Unit::UnitType t) { return ContentAddressHelper::GetUnitAddressFromID(t); };
    army.Sources.CaptainAddress = [](Captain::CaptainType t) {
      return ContentAddressHelper::GetCaptainAddressFromID(t);
    };
    army.Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1.0f, 0.8f}; };
    army.Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{1.2f, 1.0f}; };
    return true;
  }
  // After the catalogue is read: the model addresses and the realm service.
  static RealmManager* Open(engine::World& world, ArmyManager& army) {
    engine::ContentStore& store = engine::ContentStore::Of(world);
    army.AllUnitAddresses = store.AddressesOfLabel("Unit");
    army.AllCaptainAddresses = store.AddressesOfLabel("Captain");
    engine::Node* managers = engine::Node::Create("Asset Manager");
    auto* realms = managers->AddComponent<RealmManager>();
    realms->Addresses = store.AddressesOfLabel("Realm");
    managers->AddComponent<AssetManager>()->realmManager = realms;
    return realms;
  }
};

}  // namespace Skarnvald::testing
