#pragma once
// The Google sign-in control. Where the platform has no Google sign-in SDK the button
// stays disabled and `statusLabel` (when set) says why.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseGoogleCredentialProvider : public engine::Cloneable<FirebaseGoogleCredentialProvider> {
 public:
  engine::Weak<engine::Button> button;  // the first button among the children
  engine::Weak<engine::Label> statusLabel;
  std::string webClientId;  // empty: the GOOGLE_WEB_CLIENT_ID setting
  bool useGameSignIn = false;
  bool requestIdToken = true;

  void SignIn();
  void OnCloned(const engine::CloneMap& map) override {
    button = map.Remap(button);
    statusLabel = map.Remap(statusLabel);
  }

 protected:
  void Start() override;
};

}  // namespace Skarnvald::VelkorGames::Authentication
