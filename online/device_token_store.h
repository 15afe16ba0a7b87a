#pragma once
// The API-token store of this device: the token lives in the desktop's protected
// credential storage (Secret Service) under "token_store_uuid", never in a plain file.
// A copy an earlier version left in the plain preferences under the same key is moved
// into the protected storage on the first load and deleted there.
//
// The storage calls block, so they run on the credential store's worker; results come
// back on the main loop in a later frame (the world's network phase, or Pump()). A
// missing or locked Secret Service gives LOAD_ERROR / SAVE_ERROR.
#include <memory>
#include <string>

#include "engine/net/credential_store.h"
#include "online/token_store.h"

namespace Skarnvald {

class DeviceTokenStore : public VelkorGames::TokenStore {
 public:
  static constexpr const char* KEY = "token_store_uuid";

  // `storage` null: the process-wide store (see DefaultStorage).
  explicit DeviceTokenStore(std::shared_ptr<engine::CredentialStore> storage = nullptr);
  ~DeviceTokenStore() override;

  void Init() override {}
  void Authenticate(std::function<void(bool)> callback) override;
  std::string GetUserName() override { return {}; }
  std::string GetUserId() override { return {}; }
  void LoadToken() override;
  void SetToken(std::string value) override { token = std::move(value); }
  // An empty token is refused (SAVE_ERROR): it would wipe the player's account key.
  void SaveToken(std::string value) override;
  void Pump() override;

  bool Busy() const { return storage_->Busy(); }

  // The store new DeviceTokenStores use; tests swap in one with a schema of their own.
  static std::shared_ptr<engine::CredentialStore> DefaultStorage();
  static void SetDefaultStorage(std::shared_ptr<engine::CredentialStore> storage);

 private:
  void OnLoaded(const engine::CredentialResult& result);
  void MoveFromPreferences(const std::string& plain);
  void WatchInWorld();

  std::shared_ptr<engine::CredentialStore> storage_;
  // Results of calls that finish after this store was replaced are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Skarnvald
