#pragma once
// The password-reset control: enabled while the e-mail field holds text (trailing
// blanks do not count); a click asks the identity service to send the reset mail,
// after which the sign-in page shows, whatever the outcome.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseResetPassword : public engine::Cloneable<FirebaseResetPassword> {
 public:
  engine::Weak<engine::Button> button;  // optional: else the first button among the children
  engine::Weak<engine::InputField> inputFieldEmail;
  std::string email;

  void Submit();
  void OnCloned(const engine::CloneMap& map) override {
    button = map.Remap(button);
    inputFieldEmail = map.Remap(inputFieldEmail);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsValid();
  engine::Subscription emailHandle_;
};

}  // namespace Skarnvald::VelkorGames::Authentication
