#pragma once
// The identity provider's client: e-mail/password sign-in and account creation,
// sign-in and linking with an outside provider's credential, password-reset mails.
// It speaks the provider's public REST interface over HTTPS; the base address and the
// project key are settings (Configure). Results come back on the main loop through the
// HTTP client's pump (the frame's network phase).
//
// The ID token of a signed-in user lives in memory only and is registered with the
// log's redactor; passwords are sent and forgotten, and neither reaches a log line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"
#include "engine/services/dependency_status.h"

namespace engine {

// The identity provider's error codes, as its client libraries number them.
enum class IdentityErrorCode : std::int32_t {
  None = 0,
  Failure = 1,
  InvalidCredential = 4,
  UserDisabled = 5,
  AccountExistsWithDifferentCredentials = 6,
  OperationNotAllowed = 7,
  EmailAlreadyInUse = 8,
  CredentialAlreadyInUse = 10,
  InvalidEmail = 11,
  WrongPassword = 12,
  TooManyRequests = 13,
  UserNotFound = 14,
  ProviderAlreadyLinked = 15,
  InvalidUserToken = 17,
  UserTokenExpired = 18,
  NetworkRequestFailed = 19,
  InvalidApiKey = 20,
  WeakPassword = 23,
  NoSignedInUser = 24,
  MissingEmail = 37,
  MissingPassword = 38,
};

// A failure of one identity task: the provider's code and a readable message.
struct IdentityFailure {
  IdentityErrorCode code = IdentityErrorCode::Failure;
  std::string message;
};

// How a failed task reports itself: an aggregate whose inner exceptions lead to the
// cause; identity failures carry the provider's code.
struct TaskException {
  std::string message;
  std::optional<IdentityErrorCode> identityCode;  // set on identity-service exceptions
  std::vector<std::shared_ptr<const TaskException>> inner;

  // "One or more errors occurred." around the identity failure.
  static std::shared_ptr<const TaskException> Aggregate(const IdentityFailure& failure);
};

// What the provider knows of a signed-in user. idToken is the credential the game
// server accepts; it stays in memory.
struct IdentityUser {
  std::string localId;
  std::string email;
  std::string providerId;  // "password", "facebook.com", "google.com"
  std::string idToken;
};

// A credential to sign in with.
struct IdentityCredential {
  enum class Kind { EmailPassword, Facebook, Google };
  Kind kind = Kind::EmailPassword;
  std::string email;
  std::string password;
  std::string accessToken;  // Facebook
  std::string idToken;      // Google

  static IdentityCredential Email(std::string email, std::string password);
  static IdentityCredential Facebook(std::string accessToken);
  static IdentityCredential Google(std::string idToken, std::string accessToken = {});
  std::string ProviderId() const;
};

// The end of one task: exactly one of cancelled, faulted (with failure) or a user.
struct IdentityTaskResult {
  bool cancelled = false;
  bool faulted = false;
  IdentityFailure failure;
  std::shared_ptr<const IdentityUser> user;
  bool Succeeded() const { return !cancelled && !faulted; }
};

class IdentityService {
 public:
  using Callback = std::function<void(const IdentityTaskResult&)>;

  struct Settings {
    std::string baseUrl;  // e.g. "https://host/v1/"; "accounts:..." paths go below it
    std::string apiKey;   // sent as the "key" query field
  };

  // The process-wide client.
  static IdentityService& Default();

  void Configure(Settings settings);
  const Settings& settings() const { return settings_; }
  bool IsConfigured() const { return !settings_.baseUrl.empty() && !settings_.apiKey.empty(); }

  // Available once configured with an https:// base address; answers at once.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

  void SignInWithCredential(const IdentityCredential& credential, Callback done);
  void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password, Callback done);
  // Links an outside provider's credential to `user` (e-mail credentials are refused).
  void LinkWithCredential(const IdentityUser& user, const IdentityCredential& credential, Callback done);
  void SendPasswordResetEmail(const std::string& email, Callback done);
  // The user's current ID token; empty when it has none.
  static std::string GetIdToken(const IdentityUser& user) { return user.idToken; }

  void SetHttp(Http* http) { http_ = http; }
  std::size_t PendingCount() const;

  // The provider's error text ("INVALID_PASSWORD", "WEAK_PASSWORD : ...") as a code.
  static IdentityErrorCode CodeFromProviderMessage(std::string_view message);
  static std::string MessageFor(IdentityErrorCode code);

 private:
  void Call(const std::string& method, std::string body, std::string secret, std::string providerId, Callback done);

  Settings settings_;
  Http* http_ = &Http::Main();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::size_t pending_ = 0;
};

}  // namespace engine
