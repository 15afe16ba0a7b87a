/*
 * Wraps the identity service and holds at most one signed-in user. Account creation and credential
 * sign-in both end in SignInContinuation, which stores the outcome through User, so listeners hear
 * of it before the caller's `done` runs. Linking bypasses that path and leaves the user alone.
 */
#include "online/firebase_module.h"

#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "engine/services/dependency_status.h"
#include "game/settings/config.h"

namespace Skarnvald::VelkorGames::Authentication {

FirebaseModule& FirebaseModule::Instance() {
  // Allocated once and never deleted, so the callbacks that capture `this` stay valid until the
  // program ends.
  static FirebaseModule* module = [] {
    auto* m = new FirebaseModule();
    m->Init();
    return m;
  }();
  return *module;
}

// Stores the user before notifying, so a listener already sees the new state. It notifies on every
// call, not just on a change: two failed sign-ins in a row report false twice.
void FirebaseModule::User(std::shared_ptr<const engine::IdentityUser> u) {
  user = std::move(u);
  if (OnAuthenticationChanged) OnAuthenticationChanged(IsAuthenticated());
}

void FirebaseModule::Init() {
  auth->CheckAndFixDependencies([this](engine::DependencyStatus status) {
    const bool ok = status == engine::DependencyStatus::Available;
    Log(ok ? std::string("Initialized!")
           : "Could not resolve all Firebase dependencies: " + std::string(engine::EnumName(status)));
    if (OnInitialized) OnInitialized(ok);
  });
}

// Cancelled and faulted results both clear the user, so a failed attempt also signs out whoever
// was there before.
engine::IdentityService::Callback FirebaseModule::SignInContinuation(std::function<void(bool)> done) {
  return [this, done = std::move(done)](const engine::IdentityTaskResult& result) {
    if (result.cancelled) {
      Log("Signin canceled!");
      User(nullptr);
    } else if (result.faulted) {
      Log("Signin faulted!");
      User(nullptr);
    } else {
      User(result.user);
    }
    if (done) done(IsAuthenticated());
  };
}

void FirebaseModule::CreateUserWithEmailAndPasswordAsync(const std::string& email, const std::string& password,
                                                         std::function<void(bool)> done) {
  auth->CreateUserWithEmailAndPassword(email, password, SignInContinuation(std::move(done)));
}

void FirebaseModule::SignInWithCredentialAsync(const engine::IdentityCredential& credential,
                                               std::function<void(bool)> done) {
  auth->SignInWithCredential(credential, SignInContinuation(std::move(done)));
}

void FirebaseModule::LinkWithCredentialAsync(const engine::IdentityCredential& credential,
                                             std::function<void(bool)> done) {
  // Without a user there is nothing to link to, so `done` gets false at once and the service is
  // not called.
  if (!user) {
    if (done) done(false);
    return;
  }
  // The result is not examined: true tells the caller that a user is held, not that the link
  // succeeded.
  auth->LinkWithCredential(*user, credential, [this, done = std::move(done)](const engine::IdentityTaskResult&) {
    if (done) done(IsAuthenticated());
  });
}

void FirebaseModule::Log(const std::string& message) {
  // Both switches must be on, and DEBUG starts as false.
  if (DEBUG && Config::Debug) engine::Log::Info("FirebaseModule: " + message);
}

}  // namespace Skarnvald::VelkorGames::Authentication
