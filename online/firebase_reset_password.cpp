/*
 * Keeps the reset button in step with the e-mail field and sends the reset request; IsValid is the
 * one place that reads the field, used at start, on each edit and on submit.
 */
#include "online/firebase_reset_password.h"

#include "online/sign_in_control_helpers.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {

void FirebaseResetPassword::Start() {
  Velkor_FirebaseSignIn::Instance();
  engine::Weak<FirebaseResetPassword> self(this);
  HookButton(button, node(), [self] {
    if (auto* me = self.Get()) me->Submit();
  });
  if (auto* f = inputFieldEmail.Get())
    emailHandle_ = f->onValueChanged.Add([self](const std::string&) {
      if (auto* me = self.Get()) me->IsValid();
    });
  IsValid();
}

void FirebaseResetPassword::OnDestroy() { emailHandle_.Reset(); }

bool FirebaseResetPassword::IsValid() {
  email = inputFieldEmail.Get() ? TrimEnd(inputFieldEmail.Get()->text()) : std::string();
  bool valid = !email.empty();
  if (engine::Button* b = button.Get()) b->interactable = valid;
  return valid;
}

void FirebaseResetPassword::Submit() {
  // Reads the field again, so the mail goes to the current text.
  if (!IsValid()) return;
  if (Velkor_FirebaseSignIn* signIn = Velkor_FirebaseSignIn::Instance()) signIn->SendPasswordResetEmail(email);
}

}  // namespace Skarnvald::VelkorGames::Authentication
