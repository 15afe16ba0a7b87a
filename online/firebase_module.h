#pragma once
// A second, older wrapper of the identity service. No flow of the game uses it; it is
// kept as the small client it was: a signed-in user and the three account calls.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/identity_service.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseModule {
 public:
  static inline bool DEBUG = false;

  std::shared_ptr<const engine::IdentityUser> user;
  engine::IdentityService* auth = &engine::IdentityService::Default();
  std::function<void(bool)> OnInitialized;
  std::function<void(bool)> OnAuthenticationChanged;

  // Made (and initialised) on first use.
  static FirebaseModule& Instance();

  bool IsAuthenticated() const { return user != nullptr; }
  void User(std::shared_ptr<const engine::IdentityUser> u);

  void Init();
  // Each ends with IsAuthenticated afterwards.
  void CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password,
                                           std::function<void(bool)> done);
  void SignInWithCredentialAsync(const engine::IdentityCredential& credential, std::function<void(bool)> done);
  // Links to the current user; the user itself stays as it is.
  void LinkWithCredentialAsync(const engine::IdentityCredential& credential, std::function<void(bool)> done);

  static void Log(const std::string& message);

 private:
  engine::IdentityService::Callback SignInContinuation(std::function<void(bool)> done);
};

}  // namespace Skarnvald::VelkorGames::Authentication
