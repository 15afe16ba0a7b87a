/*
 * Turns a Facebook login into an identity credential. Start hooks the button and brings the SDK
 * up, SetButtonState copies the SDK's state onto the button and label, and SignIn runs the login
 * and passes the access token on. Until the SDK is initialised, SignIn returns without doing
 * anything.
 */
#include "online/firebase_facebook_credential_provider.h"

#include "engine/core/log.h"
#include "engine/services/facebook_sign_in.h"
#include "game/helpers/util.h"
#include "online/sign_in_control_helpers.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {

void FirebaseFacebookCredentialProvider::Start() {
  Velkor_FirebaseSignIn::Instance();
  engine::Weak<FirebaseFacebookCredentialProvider> self(this);
  HookButton(button, node(), [self] {
    if (auto* me = self.Get()) me->SignIn();
  });
  engine::FacebookSignIn& sdk = engine::FacebookSignIn::Current();
  if (!sdk.IsAvailable()) {
    SetButtonState();
    engine::Log::Info(sdk.UnavailableReason());
    return;
  }
  if (!sdk.IsInitialized()) {
    // The control may be gone when initialisation ends, so the callback goes through the weak
    // pointer; it then enables the button that the call at the end of Start left disabled.
    sdk.Init([self] {
      auto* me = self.Get();
      if (!me) return;
      me->SetButtonState();
      engine::FacebookSignIn::Current().ActivateApp();
    });
  } else {
    sdk.ActivateApp();
  }
  SetButtonState();
}

// An SDK that is available but not yet initialised gives a disabled button and an empty label; the
// reason text appears only when it is unavailable.
void FirebaseFacebookCredentialProvider::SetButtonState() {
  engine::FacebookSignIn& sdk = engine::FacebookSignIn::Current();
  if (engine::Button* b = button.Get()) b->interactable = sdk.IsAvailable() && sdk.IsInitialized();
  if (engine::Label* l = statusLabel.Get()) l->SetText(sdk.IsAvailable() ? std::string() : sdk.UnavailableReason());
}

void FirebaseFacebookCredentialProvider::SignIn() {
  engine::FacebookSignIn& sdk = engine::FacebookSignIn::Current();
  if (!sdk.IsAvailable() || !sdk.IsInitialized()) return;
  // Captures nothing and reads the login from the SDK, so it does not depend on this control still
  // existing.
  sdk.LogInWithReadPermissions(perms, [](const engine::FacebookSignIn::LoginResult&) {
    engine::FacebookSignIn& fb = engine::FacebookSignIn::Current();
    Util::Log("SIGN IN FACEBOOK status: ", fb.IsInitialized(), fb.IsLoggedIn());
    if (!fb.IsLoggedIn()) return;
    std::string accessToken = fb.AccessToken();
    if (accessToken.empty()) return;
    Velkor_FirebaseSignIn* signIn = Velkor_FirebaseSignIn::Instance();
    if (!signIn) return;
    auto credential = engine::IdentityCredential::Facebook(accessToken);
    // With a user already signed in, the credential is linked to that user instead of starting a
    // separate sign-in.
    if (signIn->User())
      signIn->LinkCredential(credential, {});
    else
      signIn->SignInWithCredential(credential, {});
  });
}

}  // namespace Skarnvald::VelkorGames::Authentication
