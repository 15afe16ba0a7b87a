/*
 * Signs a player in with the email and password typed into two fields, and can create the account
 * if that fails. An edit in either field refreshes the button, a click reads the fields and starts
 * one request, and Finish ends the attempt on each path that got past the empty check. The busy
 * flag blocks a second attempt meanwhile, and the password member is kept only as long as an
 * attempt may need it.
 */
#include "online/firebase_email_credential_provider.h"

#include "online/sign_in_control_helpers.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {

void FirebaseEmailCredentialProvider::OnCloned(const engine::CloneMap& map) {
  // A clone must use its own button and fields; without the remap it would go on pointing at those
  // of the original.
  button = map.Remap(button);
  inputFieldEmail = map.Remap(inputFieldEmail);
  inputFieldPassword = map.Remap(inputFieldPassword);
}

void FirebaseEmailCredentialProvider::Start() {
  Velkor_FirebaseSignIn::Instance();
  // The handlers hold a weak reference, so a click or edit after this component is gone does
  // nothing.
  engine::Weak<FirebaseEmailCredentialProvider> self(this);
  HookButton(button, node(), [self] {
    if (auto* me = self.Get()) me->SignIn();
  });
  auto onChange = [self](const std::string&) {
    if (auto* me = self.Get()) me->UpdateButton();
  };
  if (auto* f = inputFieldEmail.Get()) emailHandle_ = f->onValueChanged.Add(onChange);
  if (auto* f = inputFieldPassword.Get()) passwordHandle_ = f->onValueChanged.Add(onChange);
  UpdateButton();
}

void FirebaseEmailCredentialProvider::OnDestroy() {
  emailHandle_.Reset();
  passwordHandle_.Reset();
  password.clear();
}

void FirebaseEmailCredentialProvider::ReadFields() {
  email = inputFieldEmail.Get() ? TrimEnd(inputFieldEmail.Get()->text()) : std::string();
  password = inputFieldPassword.Get() ? TrimEnd(inputFieldPassword.Get()->text()) : std::string();
}

void FirebaseEmailCredentialProvider::UpdateButton() {
  engine::Button* b = button.Get();
  if (!b) return;
  std::string e = inputFieldEmail.Get() ? TrimEnd(inputFieldEmail.Get()->text()) : std::string();
  std::string p = inputFieldPassword.Get() ? TrimEnd(inputFieldPassword.Get()->text()) : std::string();
  // Needs text in both fields and no attempt under way.
  b->interactable = !busy_ && !e.empty() && !p.empty();
}

void FirebaseEmailCredentialProvider::SignIn() {
  if (busy_) return;
  ReadFields();
  if (email.empty() || password.empty()) {
    email.clear();
    password.clear();
    return;
  }
  // The visible password is wiped at once while the member keeps it for the request. No change
  // handler runs, so the button is refreshed separately below.
  if (auto* f = inputFieldPassword.Get()) f->SetTextWithoutNotify("");
  Velkor_FirebaseSignIn* signIn = Velkor_FirebaseSignIn::Instance();
  if (!signIn) {
    Finish();
    return;
  }
  // Set before UpdateButton, which reads it to disable the button.
  busy_ = true;
  UpdateButton();
  engine::Weak<FirebaseEmailCredentialProvider> self(this);
  signIn->SignInWithCredential(engine::IdentityCredential::Email(email, password), [self](bool signedIn) {
    FirebaseEmailCredentialProvider* me = self.Get();
    if (!me) return;
    Velkor_FirebaseSignIn* s = Velkor_FirebaseSignIn::Instance();
    // The callback does not say why the sign-in failed, so with createIfNotExist set any failure
    // leads to an attempt to create the account. The password member has to survive until here for
    // that.
    if (!signedIn && me->createIfNotExist && s) {
      s->CreateUserWithEmailAndPassword(me->email, me->password, [self](bool) {
        // The result of the creation is not looked at; either way the attempt is over.
        if (auto* m = self.Get()) m->Finish();
      });
      return;
    }
    me->Finish();
  });
}

void FirebaseEmailCredentialProvider::Finish() {
  // The password goes first, and busy_ is cleared before UpdateButton so the button can be enabled
  // again once both fields are filled.
  password.clear();
  busy_ = false;
  UpdateButton();
}

}  // namespace Skarnvald::VelkorGames::Authentication
