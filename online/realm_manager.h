#pragma once
// The battle realms: the content addresses of label "Realm", collected at start-up, and
// the instantiation of one as the battlefield's surroundings.
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "game/helpers/i_realm_manager.h"
#include "game/model/realm.h"

namespace Skarnvald {

class BattleRealm;

class RealmManager : public engine::Cloneable<RealmManager>, public IRealmManager {
 public:
  static constexpr std::string_view LABEL_REALMS = "Realm";

  std::vector<std::string> Addresses;

  // Appends the label's addresses, logs how many, then calls OnComplete once.
  engine::Routine Init(std::function<void()> OnComplete) override;

  // Instantiates a known address under `parent` (its local space); `callback` gets the
  // new object's realm component, or null when the load failed. An unknown address is
  // logged and gives no callback.
  void Instantiate(std::string_view address, engine::Node* parent, std::function<void(BattleRealm*)> callback);
  // The realm content of `type` in the run's layout (landscape or portrait).
  void Instantiate(Realm::RealmType type, engine::Node* parent, std::function<void(BattleRealm*)> callback);
  static std::string AddressFor(Realm::RealmType type);

  bool RealmAddressExists(std::string_view address) const;
  // Uniformly drawn; "" when there is none.
  std::string GetRandomRealmAddress();

  // RealmManager, and the model and realm components its content carries.
  static void RegisterComponentType();

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace Skarnvald
