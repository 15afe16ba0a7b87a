/*
 * Keeps sign-in state behind one lazily made instance. The flags and the user name are static, so
 * they can be read without making it; the service pointer, user, pending result and messages
 * belong to the instance.
 */
#pragma once
// The earlier sign-in component, replaced by Velkor_FirebaseSignIn; nothing starts it.
// Kept as a plain object made on first use.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "engine/services/identity_service.h"
#include "game/helpers/util.h"

class Velkor_SignIn {
 public:
  static inline bool SignedIn = false;
  static inline bool IsInstantiated = false;
  static inline bool IsInitialized = false;
  static inline std::string UserName;

  engine::IdentityService* firebase = &engine::IdentityService::Default();
  std::shared_ptr<const engine::IdentityUser> user;
  std::shared_ptr<const engine::IdentityTaskResult> pendingSignIn;
  std::vector<std::string> messages;

  static Velkor_SignIn& Instance() {
    // The initializer runs once, even with several threads; the object is never deleted, so
    // references stay valid until the process ends.
    static Velkor_SignIn* one = [] {
      IsInstantiated = true;
      return new Velkor_SignIn();
    }();
    return *one;
  }
  bool IsSignedIn() const { return SignedIn; }
  void InitSignIn() {}
  void OnBackendVerified(const engine::Json& reply) { Skarnvald::Util::Log("OnBackendVerifieds :", reply.ToString()); }
};
