#pragma once
// The Facebook sign-in SDK as the client sees it. The SDK does not exist on this
// platform: the installed client says so (IsAvailable() false, with the reason) and
// never produces a token. Tests install a scripted client.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FacebookSignIn {
 public:
  struct LoginResult {
    bool cancelled = false;
    std::string error;
  };

  virtual ~FacebookSignIn() = default;
  virtual bool IsAvailable() const = 0;
  virtual std::string UnavailableReason() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const LoginResult&)> done) = 0;
  // The current access token ("" when not logged in).
  virtual std::string AccessToken() const = 0;

  // The installed client (the unavailable one unless something installed another).
  static FacebookSignIn& Current();
  // Installs `client` (not owned); null restores the unavailable one.
  static void SetCurrent(FacebookSignIn* client);
};

}  // namespace engine
