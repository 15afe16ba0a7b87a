/*
 * Builds JSON requests for the provider's accounts endpoints and turns each reply into one
 * IdentityTaskResult. The public operations shape a body and hand it to Call, which adds the
 * project key, posts it and later runs the caller's callback. Configure has to come first, since
 * without a base address and key Call refuses at once and sends nothing. Passwords, ID tokens and
 * the key are registered with the log's redactor before they can reach a line. Provider error
 * texts pass through CodeFromProviderMessage and then MessageFor, so callers see this file's
 * wording.
 */
#include "engine/services/identity_service.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/data/json_writer.h"

namespace engine {

namespace {

using json_writer::Quote;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The result is itself form-encoded and then quoted into the JSON as the postBody string, so the
// tokens go through two layers of escaping. Facebook always sends its access token, while Google
// sends whichever of its two tokens is not empty.
std::string IdpPostBody(const IdentityCredential& c) {
  HttpFields fields;
  if (c.kind == IdentityCredential::Kind::Facebook) {
    fields.emplace_back("access_token", c.accessToken);
  } else {
    if (!c.idToken.empty()) fields.emplace_back("id_token", c.idToken);
    if (!c.accessToken.empty()) fields.emplace_back("access_token", c.accessToken);
  }
  fields.emplace_back("providerId", c.ProviderId());
  return Http::EncodeFields(fields);
}

// Leaves user null, which keeps the rule that a result holds either a failure or a user.
IdentityTaskResult Faulted(IdentityErrorCode code, std::string message) {
  IdentityTaskResult r;
  r.faulted = true;
  r.failure = {code, std::move(message)};
  return r;
}

}  // namespace

// The outer exception has no identityCode; code that wants the provider's code must look in inner,
// where the single cause sits.
std::shared_ptr<const TaskException> TaskException::Aggregate(const IdentityFailure& failure) {
  auto cause = std::make_shared<TaskException>();
  cause->message = failure.message;
  cause->identityCode = failure.code;
  auto aggregate = std::make_shared<TaskException>();
  aggregate->message = "One or more errors occurred.";
  aggregate->inner.push_back(std::move(cause));
  return aggregate;
}

IdentityCredential IdentityCredential::Email(std::string email, std::string password) {
  IdentityCredential c;
  c.kind = Kind::EmailPassword;
  c.email = std::move(email);
  c.password = std::move(password);
  return c;
}

IdentityCredential IdentityCredential::Facebook(std::string accessToken) {
  IdentityCredential c;
  c.kind = Kind::Facebook;
  c.accessToken = std::move(accessToken);
  return c;
}

IdentityCredential IdentityCredential::Google(std::string idToken, std::string accessToken) {
  IdentityCredential c;
  c.kind = Kind::Google;
  c.idToken = std::move(idToken);
  c.accessToken = std::move(accessToken);
  return c;
}

// The value serves twice: as the providerId field of the post body and as the label stored on the
// signed-in user. The return after the switch covers a kind outside the enumerators.
std::string IdentityCredential::ProviderId() const {
  switch (kind) {
    case Kind::EmailPassword: return "password";
    case Kind::Facebook: return "facebook.com";
    case Kind::Google: return "google.com";
  }
  return "password";
}

IdentityService& IdentityService::Default() {
  static IdentityService service;
  return service;
}

void IdentityService::Configure(Settings settings) {
  if (!settings.baseUrl.empty() && settings.baseUrl.back() != '/') settings.baseUrl += '/';
  if (!settings.apiKey.empty()) Log::AddSecret(settings.apiKey);
  settings_ = std::move(settings);
}

// Runs done before returning and makes no request. A missing address or key gives
// UnavailableMissing; an address with any other scheme gives UnavailableInvalid. The prefix
// comparison is case-sensitive.
void IdentityService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (!IsConfigured())
    status = DependencyStatus::UnavailableMissing;
  else if (!StartsWith(settings_.baseUrl, "https://"))
    status = DependencyStatus::UnavailableInvalid;  // never over plain HTTP
  if (done) done(status);
}

// Counts requests handed to the HTTP client whose reply has not been handled yet. Calls refused up
// front are not counted.
std::size_t IdentityService::PendingCount() const { return pending_; }

IdentityErrorCode IdentityService::CodeFromProviderMessage(std::string_view message) {
  // The provider may add an explanation after the code: "WEAK_PASSWORD : too short" has " :" at
  // 13, leaving "WEAK_PASSWORD". With no " :" find gives npos and the whole text is kept.
  std::string_view head = message.substr(0, message.find(" :"));
  struct Entry {
    std::string_view text;
    IdentityErrorCode code;
  };
  static constexpr Entry kCodes[] = {
      {"EMAIL_NOT_FOUND", IdentityErrorCode::UserNotFound},
      {"INVALID_PASSWORD", IdentityErrorCode::WrongPassword},
      {"INVALID_LOGIN_CREDENTIALS", IdentityErrorCode::WrongPassword},
      {"USER_DISABLED", IdentityErrorCode::UserDisabled},
      {"EMAIL_EXISTS", IdentityErrorCode::EmailAlreadyInUse},
      {"INVALID_EMAIL", IdentityErrorCode::InvalidEmail},
      {"MISSING_EMAIL", IdentityErrorCode::MissingEmail},
      {"MISSING_PASSWORD", IdentityErrorCode::MissingPassword},
      {"WEAK_PASSWORD", IdentityErrorCode::WeakPassword},
      {"TOO_MANY_ATTEMPTS_TRY_LATER", IdentityErrorCode::TooManyRequests},
      {"OPERATION_NOT_ALLOWED", IdentityErrorCode::OperationNotAllowed},
      {"INVALID_IDP_RESPONSE", IdentityErrorCode::InvalidCredential},
      {"FEDERATED_USER_ID_ALREADY_LINKED", IdentityErrorCode::CredentialAlreadyInUse},
      {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", IdentityErrorCode::UserTokenExpired},
      {"INVALID_ID_TOKEN", IdentityErrorCode::InvalidUserToken},
      {"TOKEN_EXPIRED", IdentityErrorCode::UserTokenExpired},
      {"USER_NOT_FOUND", IdentityErrorCode::UserNotFound},
  };
  // The match is exact, so a longer text that merely begins with a known code falls through to
  // Failure.
  for (const auto& e : kCodes)
    if (head == e.text) return e.code;
  // A bad key is reported as a sentence, not as a constant, hence the prefix test.
  if (StartsWith(head, "API key not valid") || head == "INVALID_API_KEY") return IdentityErrorCode::InvalidApiKey;
  return IdentityErrorCode::Failure;
}

// Codes without a case of their own, such as MissingEmail or UserTokenExpired, share the default
// text. Callers that must tell them apart should compare codes, not messages.
std::string IdentityService::MessageFor(IdentityErrorCode code) {
  switch (code) {
    case IdentityErrorCode::WrongPassword: return "The password is invalid or the user does not have a password.";
    case IdentityErrorCode::UserNotFound: return "There is no user record corresponding to this identifier.";
    case IdentityErrorCode::EmailAlreadyInUse: return "The email address is already in use by another account.";
    case IdentityErrorCode::InvalidEmail: return "The email address is badly formatted.";
    case IdentityErrorCode::WeakPassword: return "The given password is invalid.";
    case IdentityErrorCode::UserDisabled: return "The user account has been disabled by an administrator.";
    case IdentityErrorCode::TooManyRequests:
      return "We have blocked all requests from this device due to unusual activity.";
    case IdentityErrorCode::NetworkRequestFailed: return "A network error has occurred.";
    case IdentityErrorCode::InvalidApiKey: return "The identity service's key is not valid.";
    case IdentityErrorCode::InvalidCredential: return "The supplied auth credential is malformed or has expired.";
    case IdentityErrorCode::NoSignedInUser: return "No user is signed in.";
    default: return "An internal error has occurred.";
  }
}

void IdentityService::SignInWithCredential(const IdentityCredential& credential, Callback done) {
  if (credential.kind == IdentityCredential::Kind::EmailPassword) {
    std::string body = "{\"email\":" + Quote(credential.email) + ",\"password\":" + Quote(credential.password) +
                       ",\"returnSecureToken\":true}";
    // The password goes along a second time as the secret, so Call can redact it while the request
    // is under way.
    Call("accounts:signInWithPassword", std::move(body), credential.password, "password", std::move(done));
    return;
  }
  std::string body = "{\"postBody\":" + Quote(IdpPostBody(credential)) +
                     ",\"requestUri\":\"http://localhost\",\"returnIdpCredential\":true,\"returnSecureToken\":true}";
  Call("accounts:signInWithIdp", std::move(body), {}, credential.ProviderId(), std::move(done));
}

void IdentityService::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                                     Callback done) {
  std::string body = "{\"email\":" + Quote(email) + ",\"password\":" + Quote(password) + ",\"returnSecureToken\":true}";
  Call("accounts:signUp", std::move(body), password, "password", std::move(done));
}

void IdentityService::LinkWithCredential(const IdentityUser& user, const IdentityCredential& credential,
                                         Callback done) {
  // Tested before the credential kind, so a user without a token gets NoSignedInUser even with an
  // e-mail credential. Both refusals run done before this method returns.
  if (user.idToken.empty()) {
    if (done) done(Faulted(IdentityErrorCode::NoSignedInUser, MessageFor(IdentityErrorCode::NoSignedInUser)));
    return;
  }
  if (credential.kind == IdentityCredential::Kind::EmailPassword) {
    if (done) done(Faulted(IdentityErrorCode::OperationNotAllowed, "E-mail credentials are not linked here."));
    return;
  }
  // Same endpoint as a provider sign-in; the added idToken names the account the credential is to
  // be linked to.
  std::string body = "{\"idToken\":" + Quote(user.idToken) + ",\"postBody\":" + Quote(IdpPostBody(credential)) +
                     ",\"requestUri\":\"http://localhost\",\"returnIdpCredential\":true,\"returnSecureToken\":true}";
  Call("accounts:signInWithIdp", std::move(body), {}, credential.ProviderId(), std::move(done));
}

// Success is reported like a sign-in, with a user object whose providerId is empty. Callers should
// look only at whether the task succeeded.
void IdentityService::SendPasswordResetEmail(const std::string& email, Callback done) {
  std::string body = "{\"requestType\":\"PASSWORD_RESET\",\"email\":" + Quote(email) + "}";
  Call("accounts:sendOobCode", std::move(body), {}, {}, std::move(done));
}

void IdentityService::Call(const std::string& method, std::string body, std::string secret, std::string providerId,
                           Callback done) {
  if (!IsConfigured()) {
    if (done) done(Faulted(IdentityErrorCode::InvalidApiKey, "The identity service is not configured."));
    return;
  }
  // The password may be echoed in a transport error text; keep it out of every line.
  if (!secret.empty()) Log::AddSecret(secret);
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = settings_.baseUrl + method;
  request.query = {{"key", settings_.apiKey}};
  request.body = std::move(body);
  request.content_type = "application/json";
  // Raised before Send, so the unsigned count cannot drop below zero even if the reply were
  // handled inside Send.
  ++pending_;
  // The reply handler holds a raw this. alive_ dies with the service, so an expired weak_ptr tells
  // the handler that this must not be touched.
  std::weak_ptr<int> alive = alive_;
  http_->Send(std::move(request), [this, alive, secret = std::move(secret), providerId = std::move(providerId),
                                   done = std::move(done)](const HttpResponse& response) {
    // Comes before the alive check because the redactor belongs to the log, not the service: the
    // password must be dropped from it even when the service is gone.
    if (!secret.empty()) Log::RemoveSecret(secret);
    // A service destroyed in the meantime means done is never called.
    if (alive.expired()) return;
    // Lowered before done runs, so a callback that reads PendingCount or starts another call no
    // longer sees this request.
    --pending_;
    IdentityTaskResult result;
    std::string parseError;
    Json reply = Json::Parse(response.body, &parseError);
    // Tested first, because without a proper response the body says nothing about the account. The
    // parse result is ignored in this case.
    if (response.transfer_failed || response.status == 0) {
      result = Faulted(IdentityErrorCode::NetworkRequestFailed, MessageFor(IdentityErrorCode::NetworkRequestFailed));
    } else if (response.status >= 400 || !reply.IsObject()) {
      // Also reached when the status is below 400 but the body is not a JSON object.
      std::string providerMessage = reply["error"]["message"].GetString();
      IdentityErrorCode code = CodeFromProviderMessage(providerMessage);
      result = Faulted(code, MessageFor(code));
    } else {
      auto user = std::make_shared<IdentityUser>();
      user->localId = reply["localId"].GetString();
      user->email = reply["email"].GetString();
      user->idToken = reply["idToken"].GetString();
      // Taken from the call, not from the reply: "password" for e-mail sign-in and sign-up,
      // otherwise the credential's provider.
      user->providerId = providerId;
      // Registered before done sees the user, so a callback that logs the token is already
      // covered.
      if (!user->idToken.empty()) Log::AddSecret(user->idToken);
      result.user = std::move(user);
    }
    if (done) done(result);
  });
}

}  // namespace engine
