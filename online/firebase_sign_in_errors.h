#pragma once
// The error label of the account pages: shows each sign-in error for
// `displayForSeconds`, in the words of the layout's table for known identity-service
// codes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {

struct FirebaseErrorMessages {
  std::int32_t code = 0;
  std::string Message;
};

class FirebaseSignInErrors : public engine::Cloneable<FirebaseSignInErrors> {
 public:
  engine::Weak<engine::Label> errorField;  // the label on this node
  std::int32_t displayForSeconds = 3;
  bool detailed = true;
  std::vector<FirebaseErrorMessages> errorMessages;

  // The text the label shows for `error` (and its log line).
  std::string TextFor(const Velkor_FirebaseSignIn::Error& error) const;
  void OnError(const Velkor_FirebaseSignIn::Error& error);

  FirebaseSignInErrors() = default;
  FirebaseSignInErrors(const FirebaseSignInErrors& other)
      : engine::Cloneable<FirebaseSignInErrors>(other),
        errorField(other.errorField),
        displayForSeconds(other.displayForSeconds),
        detailed(other.detailed),
        errorMessages(other.errorMessages) {}
  void OnCloned(const engine::CloneMap& map) override { errorField = map.Remap(errorField); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Display(std::string text);
  engine::Weak<Velkor_FirebaseSignIn> source_;
  engine::Subscription handle_;
};

}  // namespace Skarnvald::VelkorGames::Authentication
