#pragma once
// Ties the game account to an outside identity. A credential provider control signs
// the player in with the identity service; this component exchanges the identity's ID
// token with the game server for the game's API token, stores it and restarts the
// connect. An identity the server does not know yet gets a new account named
// "namelessuser" first.
//
// The stored API token is only replaced once the server has handed out the token of
// the identity's account: a token generated for a new account stays in memory until
// then, and any failure on the way puts the previous token back and raises OnError.
// Generate, create and exchange run at most twice per sign-in. Main loop only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/json.h"
#include "engine/services/identity_service.h"
#include "game/model/user.h"

namespace Skarnvald::VelkorGames::Authentication {

class Velkor_FirebaseSignIn : public engine::Component {
 public:
  struct Error {
    std::string Message;
    std::shared_ptr<const engine::TaskException> Exception;
    engine::Json Data;
  };

  static constexpr const char* OBJECT_NAME = "FirebaseAuthentication";
  static constexpr const char* NEW_USER_NAME = "namelessuser";
  static constexpr const char* PROVIDER = "firebase";
  static constexpr const char* API_CONNECT_EXTERNAL_LOGIN = "user/connect-user-to-external-login";
  // Exchanges of one sign-in: the first, and the one after the account was created.
  static constexpr int MAX_EXCHANGES = 2;

  static Velkor_FirebaseSignIn* Instance();
  static bool IsInstantiated() { return isInstantiated_; }
  static void IsInstantiated(bool value);
  static engine::Event<bool>& OnInstantiatedChanged();

  bool IsInitialized() const { return isInitialized_; }
  void IsInitialized(bool value);
  const std::shared_ptr<const engine::IdentityUser>& User() const { return user_; }
  void User(std::shared_ptr<const engine::IdentityUser> user);

  engine::Event<bool> OnInitializedChanged;
  engine::Event<const std::shared_ptr<const engine::IdentityUser>&> OnSignChanged;
  engine::Event<const Error&> OnError;

  // The identity client (the process-wide one, configured from the settings when it
  // is not configured yet).
  engine::IdentityService* auth = nullptr;

  void Init();
  // `done` gets whether a user is signed in afterwards.
  void SignInWithCredential(const engine::IdentityCredential& credential, std::function<void(bool)> done);
  void LinkCredential(const engine::IdentityCredential& credential, std::function<void(bool)> done);
  // `done` (optional) gets whether a user is signed in afterwards.
  void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                      std::function<void(bool)> done = {});
  void OnSignInCompleted(const std::string& firebaseToken);
  static void SignInWithToken(const std::string& token);
  void CreateUser(const std::string& name, const std::string& token,
                  std::function<void(const Skarnvald::User&, const std::string&)> callback);
  void OnUserCreated(const Skarnvald::User& user, const std::string& token);
  void ConnectPlatform(const std::string& userId, const std::string& platform, const std::string& platformToken,
                       std::function<void()> callback);
  void SendPasswordResetEmail(const std::string& email);

  // Back to the state of a fresh run (tests).
  static void ResetForTests();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Logs and answers false when the identity service is not ready.
  bool ReadyForSignIn(const std::function<void(bool)>& done) const;
  void SignInContinuation(const engine::IdentityTaskResult& result, std::function<void(bool)> done);
  void Exchange();
  void OnExchangeReply(const engine::Json& reply);
  void FailExchange(const std::string& message, engine::Json data = {});
  void RaiseError(const std::string& message, std::shared_ptr<const engine::TaskException> exception = {},
                  engine::Json data = {});
  void AfterSave(bool saved);

  static inline bool isInstantiated_ = false;
  bool isInitialized_ = false;
  std::shared_ptr<const engine::IdentityUser> user_;

  // The sign-in whose exchange is under way.
  struct Exchanging {
    bool active = false;
    std::string idToken;
    std::string previousApiToken;
    int exchanges = 0;
  } exchange_;
};

}  // namespace Skarnvald::VelkorGames::Authentication
