/*
 * Turns a Google sign-in into an identity credential. Start configures the SDK and sets the button
 * and label once from its availability. SignIn then asks the SDK for a result and, unless it
 * faulted or was cancelled, hands the ID token to the shared sign-in object.
 */
#include "online/firebase_google_credential_provider.h"

#include "engine/core/log.h"
#include "engine/services/google_sign_in.h"
#include "game/settings/config.h"
#include "online/sign_in_control_helpers.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {

void FirebaseGoogleCredentialProvider::Start() {
  Velkor_FirebaseSignIn::Instance();
  engine::Weak<FirebaseGoogleCredentialProvider> self(this);
  engine::Button* b = HookButton(button, node(), [self] {
    if (auto* me = self.Get()) me->SignIn();
  });
  engine::GoogleSignIn& sdk = engine::GoogleSignIn::Current();
  // A client id set on the control wins over the setting. It has to be settled before Configure,
  // which receives it.
  if (webClientId.empty()) webClientId = Config::GOOGLE_WEB_CLIENT_ID();
  sdk.Configure({webClientId, useGameSignIn, requestIdToken});
  // HookButton can yield no button, in which case SignIn is still callable from code and checks
  // availability itself.
  if (b) b->interactable = sdk.IsAvailable();
  if (engine::Label* l = statusLabel.Get()) l->SetText(sdk.IsAvailable() ? std::string() : sdk.UnavailableReason());
  if (!sdk.IsAvailable()) engine::Log::Info(sdk.UnavailableReason());
}

void FirebaseGoogleCredentialProvider::SignIn() {
  engine::GoogleSignIn& sdk = engine::GoogleSignIn::Current();
  if (!sdk.IsAvailable()) return;
  // The callback uses only the result and the shared sign-in object, so it does not need this
  // control to be alive.
  sdk.SignIn([](const engine::GoogleSignIn::Result& result) {
    if (result.faulted) {
      if (result.hasInnerError)
        engine::Log::Info("Got Error: " + std::to_string(result.statusCode) + " " + result.message);
      else
        engine::Log::Info("Got Unexpected Exception?!?" + result.message);
      return;
    }
    if (result.cancelled) {
      engine::Log::Info("Canceled");
      return;
    }
    if (!Velkor_FirebaseSignIn::IsInstantiated()) {
      engine::Log::Info("FIREBASE Not Initalized");
      return;
    }
    Velkor_FirebaseSignIn* signIn = Velkor_FirebaseSignIn::Instance();
    auto credential = engine::IdentityCredential::Google(result.idToken);
    // A signed-in user gets the Google credential linked; without one, the credential starts a
    // sign-in.
    if (signIn->User())
      signIn->LinkCredential(credential, {});
    else
      signIn->SignInWithCredential(credential, {});
  });
}

}  // namespace Skarnvald::VelkorGames::Authentication
