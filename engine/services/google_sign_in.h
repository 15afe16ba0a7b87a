#pragma once
// The Google sign-in SDK as the client sees it. The SDK does not exist on this
// platform: the installed client says so (IsAvailable() false, with the reason), and a
// sign-in ends faulted without a token. Tests install a scripted client.
#include <functional>
#include <string>

namespace engine {

class GoogleSignIn {
 public:
  struct Configuration {
    std::string webClientId;
    bool useGameSignIn = false;
    bool requestIdToken = true;
  };
  struct Result {
    bool cancelled = false;
    bool faulted = false;
    // The first inner error of a faulted sign-in (status code and message), when any.
    bool hasInnerError = false;
    int statusCode = 0;
    std::string message;
    std::string idToken;
  };

  virtual ~GoogleSignIn() = default;
  virtual bool IsAvailable() const = 0;
  virtual std::string UnavailableReason() const = 0;
  virtual void Configure(const Configuration& configuration) = 0;
  virtual void SignIn(std::function<void(const Result&)> done) = 0;

  static GoogleSignIn& Current();
  static void SetCurrent(GoogleSignIn* client);
};

}  // namespace engine
