#pragma once
// The Facebook sign-in control: enabled while the Facebook SDK is initialised. Where
// the platform has no Facebook SDK the button stays disabled and `statusLabel` (when
// set) says why.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseFacebookCredentialProvider : public engine::Cloneable<FirebaseFacebookCredentialProvider> {
 public:
  engine::Weak<engine::Button> button;  // the first button among the children
  engine::Weak<engine::Label> statusLabel;
  std::vector<std::string> perms{"public_profile", "email"};

  void SignIn();
  void OnCloned(const engine::CloneMap& map) override {
    button = map.Remap(button);
    statusLabel = map.Remap(statusLabel);
  }

 protected:
  void Start() override;

 private:
  void SetButtonState();
};

}  // namespace Skarnvald::VelkorGames::Authentication
