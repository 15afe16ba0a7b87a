/*
 * Loads and saves the API token through a credential store whose results arrive later, when that
 * store is pumped. A load or save first registers the store with a world service that pumps it
 * each frame; outside a world the owner has to call Pump itself. The member token changes only
 * when a load, move or save has its result, or through SetToken, and the outcome is then reported
 * to the base class.
 */
#include "online/device_token_store.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs.h"

namespace Skarnvald {

namespace {

std::shared_ptr<engine::CredentialStore>& DefaultSlot() {
  static std::shared_ptr<engine::CredentialStore> storage;
  return storage;
}

// Pumps the credential stores in use once per frame, in the network phase.
class TokenStoragePump : public engine::WorldService {
 public:
  explicit TokenStoragePump(engine::World& world) {
    pump_ = world.AddNetworkPump([this] { Run(); });
  }
  void Watch(const std::shared_ptr<engine::CredentialStore>& storage) {
    // A store already on the list is not added again, or it would be pumped twice a frame.
    for (const auto& w : stores_)
      if (w.lock() == storage) return;
    stores_.push_back(storage);
  }

 private:
  void Run() {
    std::erase_if(stores_, [](const auto& w) { return w.expired(); });
    // Runs over a copy because a result delivered by Pump may start another load or save, whose
    // Watch can grow the list during the loop.
    auto stores = stores_;
    for (const auto& w : stores)
      if (auto s = w.lock()) s->Pump();
  }
  std::vector<std::weak_ptr<engine::CredentialStore>> stores_;
  engine::Subscription pump_;
};

void Remember(const std::string& secret) {
  if (!secret.empty()) engine::Log::AddSecret(secret);
}

}  // namespace

std::shared_ptr<engine::CredentialStore> DeviceTokenStore::DefaultStorage() {
  if (!DefaultSlot()) DefaultSlot() = std::make_shared<engine::CredentialStore>();
  return DefaultSlot();
}

void DeviceTokenStore::SetDefaultStorage(std::shared_ptr<engine::CredentialStore> storage) {
  // Token stores that already exist keep the storage they hold. Setting null makes the next
  // DefaultStorage call create a new one.
  DefaultSlot() = std::move(storage);
}

DeviceTokenStore::DeviceTokenStore(std::shared_ptr<engine::CredentialStore> storage)
    : storage_(storage ? std::move(storage) : DefaultStorage()) {}

DeviceTokenStore::~DeviceTokenStore() { *alive_ = false; }

void DeviceTokenStore::Authenticate(std::function<void(bool)> callback) {
  isAuthenticated = true;
  // Runs within this call, not in a later frame.
  if (callback) callback(true);
}

void DeviceTokenStore::WatchInWorld() {
  if (engine::World* world = engine::World::Current()) world->Service<TokenStoragePump>().Watch(storage_);
}

void DeviceTokenStore::Pump() { storage_->Pump(); }

void DeviceTokenStore::LoadToken() {
  WatchInWorld();
  // The lambda holds only a weak pointer, which expires with this object; a late result then
  // returns before it touches `this`.
  std::weak_ptr<bool> alive = alive_;
  storage_->LoadAsync(KEY, [this, alive](const engine::CredentialResult& result) {
    if (alive.expired()) return;
    OnLoaded(result);
  });
}

void DeviceTokenStore::OnLoaded(const engine::CredentialResult& result) {
  if (result.ok() && !result.secret.empty()) {
    Remember(result.secret);
    token = result.secret;
    Log("token loaded");
    ReportLoaded(VelkorGames::TokenStatus::SUCCESS, token);
    return;
  }
  // An entry that exists but is empty is treated like a missing one, so both fall back to the
  // plain preferences.
  if (result.ok() || result.status == engine::CredentialStatus::NotFound) {
    std::string plain = engine::Prefs::Default().GetString(KEY);
    if (!plain.empty()) {
      MoveFromPreferences(plain);
      return;
    }
    ReportLoaded(VelkorGames::TokenStatus::NO_TOKEN, "");
    return;
  }
  // Other failures skip the fallback and report LOAD_ERROR, which lets the caller tell unreadable
  // storage from a device that has no token.
  engine::Log::Error("Token storage not readable: " + result.error);
  ReportLoaded(VelkorGames::TokenStatus::LOAD_ERROR, "");
}

void DeviceTokenStore::MoveFromPreferences(const std::string& plain) {
  Remember(plain);
  std::weak_ptr<bool> alive = alive_;
  // The plain copy is deleted only in the result, after the protected one is known to exist.
  storage_->StoreAsync(KEY, plain, [this, alive, plain](const engine::CredentialResult& result) {
    if (alive.expired()) return;
    if (result.ok()) {
      engine::Prefs& prefs = engine::Prefs::Default();
      prefs.DeleteKey(KEY);
      prefs.Save();
      Log("token moved to protected storage");
    } else {
      // Keep the plain copy: deleting it now would lose the player's account.
      engine::Log::Error("Token could not be moved to protected storage: " + result.error);
    }
    // Reached after a failed move too: the token itself is good, so the load succeeds, and the
    // remaining plain copy lets a later load try the move again.
    token = plain;
    ReportLoaded(VelkorGames::TokenStatus::SUCCESS, token);
  });
}

void DeviceTokenStore::SaveToken(std::string value) {
  if (value.empty()) {
    engine::Log::Error("Refusing to save an empty API token");
    ReportSaved(VelkorGames::TokenStatus::SAVE_ERROR, "");
    return;
  }
  // Registered with the log before the store is called, so an error text that contains the token
  // is already redacted.
  Remember(value);
  WatchInWorld();
  std::weak_ptr<bool> alive = alive_;
  storage_->StoreAsync(KEY, value, [this, alive, value](const engine::CredentialResult& result) {
    if (alive.expired()) return;
    // A failed save leaves the member token at its former value.
    if (!result.ok()) {
      engine::Log::Error("Token could not be saved: " + result.error);
      ReportSaved(VelkorGames::TokenStatus::SAVE_ERROR, "");
      return;
    }
    token = value;
    // A plain copy from an earlier version has no reason to stay once the protected one exists.
    engine::Prefs& prefs = engine::Prefs::Default();
    if (prefs.HasKey(KEY)) {
      prefs.DeleteKey(KEY);
      prefs.Save();
    }
    ReportSaved(VelkorGames::TokenStatus::SUCCESS, token);
  });
}

}  // namespace Skarnvald
