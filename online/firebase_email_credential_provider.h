#pragma once
// The e-mail sign-in control of the account pages: enabled while both fields hold
// text (trailing blanks do not count); a click signs in with the identity service and,
// when `createIfNotExist` is set and the sign-in fails, creates the account. The
// password is taken out of its field when it is read and forgotten once the sign-in
// (and the creation) ended.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseEmailCredentialProvider : public engine::Cloneable<FirebaseEmailCredentialProvider> {
 public:
  engine::Weak<engine::Button> button;  // optional: else the first button among the children
  engine::Weak<engine::InputField> inputFieldEmail;
  engine::Weak<engine::InputField> inputFieldPassword;
  bool createIfNotExist = false;
  std::string email;
  std::string password;

  void SignIn();
  bool busy() const { return busy_; }

  void OnCloned(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ReadFields();
  void UpdateButton();
  void Finish();

  engine::Subscription emailHandle_;
  engine::Subscription passwordHandle_;
  bool busy_ = false;
};

}  // namespace Skarnvald::VelkorGames::Authentication
