// The sign-in SDK clients of platforms that have none.
#include "engine/services/facebook_sign_in.h"
#include "engine/services/google_sign_in.h"

namespace engine {

namespace {

constexpr const char* kFacebookMissing = "Facebook sign-in is not available on this platform";
constexpr const char* kGoogleMissing = "Google sign-in is not available on this platform";

// Stands in when no client is installed. Its state never changes, so one shared object can serve
// every caller.
class UnavailableFacebook final : public FacebookSignIn {
 public:
  bool IsAvailable() const override { return false; }
  std::string UnavailableReason() const override { return kFacebookMissing; }
  bool IsInitialized() const override { return false; }
  bool IsLoggedIn() const override { return false; }
  // Never completes: there is no SDK to initialise.
  void Init(std::function<void()>) override {}
  void ActivateApp() override {}
  // Answers before returning, with an error and cancelled left false, so callers can tell a
  // missing SDK from a user who backed out.
  void LogInWithReadPermissions(const std::vector<std::string>&,
                                std::function<void(const LoginResult&)> done) override {
    if (!done) return;
    LoginResult r;
    r.error = kFacebookMissing;
    done(r);
  }
  std::string AccessToken() const override { return {}; }
};

class UnavailableGoogle final : public GoogleSignIn {
 public:
  bool IsAvailable() const override { return false; }
  std::string UnavailableReason() const override { return kGoogleMissing; }
  void Configure(const Configuration&) override {}
  // Also answers before returning. hasInnerError stays false and statusCode 0, so the reason is
  // found only in message.
  void SignIn(std::function<void(const Result&)> done) override {
    if (!done) return;
    Result r;
    r.faulted = true;
    r.message = kGoogleMissing;
    done(r);
  }
};

// A function-local static is built on first use, so Current() works even when called during the
// start-up of other static objects.
UnavailableFacebook& NoFacebook() {
  static UnavailableFacebook client;
  return client;
}
UnavailableGoogle& NoGoogle() {
  static UnavailableGoogle client;
  return client;
}
// Null means nothing is installed. These are borrowed pointers: whoever installs a client must
// keep it alive until it is replaced or reset with null.
FacebookSignIn* facebook = nullptr;
GoogleSignIn* google = nullptr;

}  // namespace

// The choice is made on each call, so a reference kept from earlier does not follow a later
// SetCurrent.
FacebookSignIn& FacebookSignIn::Current() { return facebook ? *facebook : NoFacebook(); }
void FacebookSignIn::SetCurrent(FacebookSignIn* client) { facebook = client; }
GoogleSignIn& GoogleSignIn::Current() { return google ? *google : NoGoogle(); }
void GoogleSignIn::SetCurrent(GoogleSignIn* client) { google = client; }

}  // namespace engine
