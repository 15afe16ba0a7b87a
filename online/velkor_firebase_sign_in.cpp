/*
 * Signs a player in with the identity service and trades the resulting ID token for the game
 * server's API token. SignInContinuation or LinkCredential hands the ID token to
 * OnSignInCompleted, which opens the exchange kept in exchange_. Exchange posts it; a reply with a
 * token leads through SignInWithToken and AfterSave to a fresh connect, while one without leads
 * through token generation and CreateUser back to Exchange. Failures along this path end in
 * FailExchange. Service replies can arrive after the component is destroyed, so the callbacks hold
 * weak handles.
 */
#include "online/velkor_firebase_sign_in.h"

#include <utility>

#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "game/settings/config.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"
#include "online/i_front_end_router.h"
#include "online/login_manager.h"
#include "online/token_stores.h"

namespace Skarnvald::VelkorGames::Authentication {

namespace {

// Holds the current component without owning it. Awake fills it and OnDestroy empties it; Instance
// only reads it.
engine::Weak<Velkor_FirebaseSignIn>& Slot() {
  static engine::Weak<Velkor_FirebaseSignIn> instance;
  return instance;
}

bool DataWithoutError(const engine::Json& reply) { return ExtensionMethods::DataNotNullOrError(reply); }

}  // namespace

// Static rather than per component, so a listener can subscribe before the component exists and
// stays subscribed after it is destroyed.
engine::Event<bool>& Velkor_FirebaseSignIn::OnInstantiatedChanged() {
  static engine::Event<bool> event;
  return event;
}

Velkor_FirebaseSignIn* Velkor_FirebaseSignIn::Instance() {
  if (Velkor_FirebaseSignIn* existing = Slot().Get()) return existing;
  engine::Node* node = engine::Node::Create(OBJECT_NAME);
  if (!node) return nullptr;
  node->SetPersistent(true);
  Velkor_FirebaseSignIn* created = node->AddComponent<Velkor_FirebaseSignIn>();
  IsInstantiated(true);
  return created;
}

// Raises the event on a change only, and after the flag is stored, so a listener that reads it
// back sees the new value.
void Velkor_FirebaseSignIn::IsInstantiated(bool value) {
  if (isInstantiated_ == value) return;
  isInstantiated_ = value;
  OnInstantiatedChanged().Invoke(value);
}

void Velkor_FirebaseSignIn::IsInitialized(bool value) {
  if (isInitialized_ == value) return;
  isInitialized_ = value;
  OnInitializedChanged.Invoke(value);
}

void Velkor_FirebaseSignIn::User(std::shared_ptr<const engine::IdentityUser> user) {
  // Compares pointers, not contents: a new user object for the same account counts as a change and
  // raises OnSignChanged.
  if (user_ == user) return;
  user_ = std::move(user);
  OnSignChanged.Invoke(user_);
}

void Velkor_FirebaseSignIn::ResetForTests() {
  Slot() = {};
  isInstantiated_ = false;
  OnInstantiatedChanged().Clear();
}

void Velkor_FirebaseSignIn::Awake() {
  // The first component keeps the slot. A second one still initializes itself but is not what
  // Instance returns.
  if (!Slot().Get()) Slot() = engine::Weak<Velkor_FirebaseSignIn>(this);
  if (!auth) auth = &engine::IdentityService::Default();
  // A service that is already configured keeps its settings, and an empty URL leaves it
  // unconfigured.
  if (!auth->IsConfigured() && !Config::IDENTITY_API_URL().empty())
    auth->Configure({Config::IDENTITY_API_URL(), Config::IDENTITY_API_KEY()});
  if (!isInitialized_) Init();
}

void Velkor_FirebaseSignIn::OnDestroy() {
  // Only the holder of the slot clears it, so destroying a second component does not report the
  // first as gone.
  if (Slot().Get() == this) {
    Slot() = {};
    IsInstantiated(false);
  }
}

void Velkor_FirebaseSignIn::Init() {
  if (!auth) auth = &engine::IdentityService::Default();
  engine::Weak<Velkor_FirebaseSignIn> self(this);
  // Any status but Available leaves isInitialized_ false, and later sign-ins are then refused
  // until Init is run again and succeeds.
  auth->CheckAndFixDependencies([self](engine::DependencyStatus status) {
    Velkor_FirebaseSignIn* me = self.Get();
    if (!me) return;
    if (status != engine::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: " + std::string(engine::EnumName(status)));
      return;
    }
    me->IsInitialized(true);
    // A player who is already connected keeps the session's token: only a sign-in that
    // completes replaces it.
    if (!LoginManager::Instance().IsConnected()) DataManager::APIToken("");
    Util::LogWithColor(Util::DebugColor::ORANGE, "Firebase Initialized");
  });
}

// When not ready, `done` gets false before this returns, so callers must simply leave and not call
// it again.
bool Velkor_FirebaseSignIn::ReadyForSignIn(const std::function<void(bool)>& done) const {
  if (isInitialized_) return true;
  engine::Log::Error("Firebase isn't initialized!");
  if (done) done(false);
  return false;
}

void Velkor_FirebaseSignIn::SignInWithCredential(const engine::IdentityCredential& credential,
                                                 std::function<void(bool)> done) {
  if (!ReadyForSignIn(done)) return;
  engine::Weak<Velkor_FirebaseSignIn> self(this);
  // If the component is destroyed before the result arrives, `done` is not called.
  auth->SignInWithCredential(credential, [self, done](const engine::IdentityTaskResult& result) {
    if (Velkor_FirebaseSignIn* me = self.Get()) me->SignInContinuation(result, done);
  });
}

void Velkor_FirebaseSignIn::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                                           std::function<void(bool)> done) {
  if (!ReadyForSignIn(done)) return;
  engine::Weak<Velkor_FirebaseSignIn> self(this);
  auth->CreateUserWithEmailAndPassword(email, password, [self, done](const engine::IdentityTaskResult& result) {
    if (Velkor_FirebaseSignIn* me = self.Get()) me->SignInContinuation(result, done);
  });
}

// Shared end of credential sign-in and account creation. `done` reports the identity user only: it
// can get true although the exchange with the game server is still waiting or fails later. An
// empty ID token leaves the user signed in here without starting an exchange.
void Velkor_FirebaseSignIn::SignInContinuation(const engine::IdentityTaskResult& result,
                                               std::function<void(bool)> done) {
  if (result.Succeeded() && result.user) {
    User(result.user);
    std::string idToken = engine::IdentityService::GetIdToken(*result.user);
    if (!idToken.empty()) OnSignInCompleted(idToken);
  } else {
    // A failed attempt also drops a user who was signed in before, so `done` gets false below.
    User(nullptr);
    // The exception is filled for a fault only; a cancelled sign-in raises the error with a null
    // one.
    RaiseError("SignIn faulted", result.faulted ? engine::TaskException::Aggregate(result.failure) : nullptr);
  }
  if (done) done(user_ != nullptr);
}

// Adds a credential to the user already signed in. Unlike a failed sign-in, a failed link keeps
// that user, so `done` still gets true and the failure shows only through OnError.
void Velkor_FirebaseSignIn::LinkCredential(const engine::IdentityCredential& credential,
                                           std::function<void(bool)> done) {
  if (!isInitialized_) {
    RaiseError("Firebase: Isn't initialized!");
    if (done) done(false);
    return;
  }
  if (!user_) {
    RaiseError("Firebase: User not logged in");
    if (done) done(false);
    return;
  }
  engine::Weak<Velkor_FirebaseSignIn> self(this);
  auth->LinkWithCredential(*user_, credential, [self, done](const engine::IdentityTaskResult& result) {
    Velkor_FirebaseSignIn* me = self.Get();
    if (!me) return;
    if (result.cancelled) {
      me->RaiseError("Link cancelled", engine::TaskException::Aggregate(result.failure));
    } else if (result.faulted) {
      me->RaiseError("Link faulted", engine::TaskException::Aggregate(result.failure));
    } else if (result.user) {
      me->User(result.user);
      std::string idToken = engine::IdentityService::GetIdToken(*result.user);
      if (!idToken.empty()) me->OnSignInCompleted(idToken);
    }
    if (done) done(me->user_ != nullptr);
  });
}

// Example: the API token is "A" when the first sign-in starts, so "A" is kept and Exchange blanks
// the current token. A second sign-in now finds the exchange active and leaves "A" alone; saving
// again would store the blank one, and a failure could no longer restore the session.
void Velkor_FirebaseSignIn::OnSignInCompleted(const std::string& firebaseToken) {
  // A sign-in that starts while another is exchanging takes over; the first token
  // before either is the one to fall back to.
  if (!exchange_.active) exchange_.previousApiToken = DataManager::APIToken();
  exchange_.active = true;
  exchange_.idToken = firebaseToken;
  exchange_.exchanges = 0;
  Exchange();
}

void Velkor_FirebaseSignIn::Exchange() {
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    FailExchange("Failed to sign in: no connection to the game server");
    return;
  }
  // Counted before posting, so the reply handler sees 1 for the first exchange and 2 for the one
  // after account creation.
  ++exchange_.exchanges;
  // The request goes without a "token" field.
  DataManager::APIToken("");
  FieldMap fields{{"provider_token", exchange_.idToken}, {"provider", PROVIDER}};
  api->Post(fields, LoginManager::API_GET_EXTERNAL_USER_LOGIN,
            Bind<const engine::Json&>(this, [this](const engine::Json& reply) { OnExchangeReply(reply); }),
            Bind<const std::string&>(this, [this](const std::string&) { FailExchange("Failed to sign in"); }));
}

void Velkor_FirebaseSignIn::OnExchangeReply(const engine::Json& reply) {
  using ExtensionMethods::NotNull;
  // A reply that arrives after the exchange has failed or finished is dropped.
  if (!exchange_.active) return;
  // A reply that reports an error and one that merely lacks a token are treated alike: both go on
  // to the account creation below.
  if (DataWithoutError(reply) && NotNull(reply["data"]["user"]["token"])) {
    std::string token = reply["data"]["user"]["token"].GetString();
    if (!token.empty()) {
      engine::Log::AddSecret(token);
      SignInWithToken(token);
      return;
    }
  }
  // The first reply without a token finds the count at 1, below 2, and creates an account.
  // OnUserCreated then exchanges again, and a second reply without a token finds 2 and stops.
  if (exchange_.exchanges >= MAX_EXCHANGES) {
    // The server made the account but does not hand out its token: stop here rather
    // than make another account.
    FailExchange("Failed to sign in with the new user", reply);
    return;
  }
  // Copied because exchange_ can pass to a newer sign-in while the token is being generated. The
  // copy travels through CreateUser so that OnUserCreated can tell which sign-in the account
  // belongs to.
  std::string idToken = exchange_.idToken;
  engine::Weak<Velkor_FirebaseSignIn> self(this);
  TokenStores::GenerateToken(
      [self, idToken](const std::string& token) {
        Velkor_FirebaseSignIn* me = self.Get();
        if (!me || !me->exchange_.active) return;
        // Memory only: the stored token is replaced once the account exists.
        DataManager::APIToken(token);
        me->CreateUser(NEW_USER_NAME, idToken, [self](const Skarnvald::User& user, const std::string& t) {
          if (Velkor_FirebaseSignIn* m = self.Get()) m->OnUserCreated(user, t);
        });
      },
      [self](const std::string&) {
        if (Velkor_FirebaseSignIn* me = self.Get()) me->FailExchange("Failed to generate token");
      });
}

// Being static, this also works without a component: the token is saved all the same, and the save
// handler then asks the router to connect by itself.
void Velkor_FirebaseSignIn::SignInWithToken(const std::string& token) {
  Velkor_FirebaseSignIn* me = Slot().Get();
  DataManager::APIToken(token);
  engine::Weak<Velkor_FirebaseSignIn> self(me);
  TokenStores& stores = TokenStores::Instance();
  stores.OnTokenSaved = [self](TokenStatus status, const std::string&) {
    TokenStores::Instance().OnTokenSaved = nullptr;
    if (Velkor_FirebaseSignIn* m = self.Get())
      m->AfterSave(status == TokenStatus::SUCCESS);
    else if (status == TokenStatus::SUCCESS && engine::Links::Get<IFrontEndRouter>())
      engine::Links::Get<IFrontEndRouter>()->Connect();
  };
  // The handler has to be set before this call, in case the save finishes within it.
  stores.SaveToken(token);
}

void Velkor_FirebaseSignIn::AfterSave(bool saved) {
  if (!saved) {
    FailExchange("Failed to save the new token");
    return;
  }
  // From here the previous token is forgotten, so a later failure can no longer bring it back over
  // the saved one.
  exchange_ = {};
  // The new identity takes effect through a full connect, also for a connected player.
  LoginManager::Instance().IsConnected(false);
  if (IFrontEndRouter* router = engine::Links::Get<IFrontEndRouter>())
    router->Connect();
  else
    engine::Log::Warning("Signed in, but nothing restarts the connect");
}

void Velkor_FirebaseSignIn::FailExchange(const std::string& message, engine::Json data) {
  // Restores the token only for a running exchange. CreateUser can also be called outside one; its
  // failure is then reported without touching the token. This must come before the reset below,
  // which erases the saved value.
  if (exchange_.active) DataManager::APIToken(exchange_.previousApiToken);
  // Cleared before the error is raised, so a listener that starts a new sign-in from OnError is
  // not wiped out by this failure.
  exchange_ = {};
  RaiseError(message, nullptr, std::move(data));
}

// The callback gets the new user together with the provider token passed in here, not a token from
// the server's reply.
void Velkor_FirebaseSignIn::CreateUser(const std::string& name, const std::string& token,
                                       std::function<void(const Skarnvald::User&, const std::string&)> callback) {
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    FailExchange("Failed to create new user");
    return;
  }
  FieldMap fields{{"name", name}, {"provider_token", token}, {"provider", PROVIDER}};
  api->Post(fields, LoginManager::API_CREATE_USER,
            Bind<const engine::Json&>(this,
                                      [this, token, callback](const engine::Json& reply) {
                                        using ExtensionMethods::NotNull;
                                        if (!DataWithoutError(reply)) {
                                          FailExchange("Failed to create new user", reply);
                                          return;
                                        }
                                        // A reply can be free of errors and still hold no user,
                                        // which UserFromToken below needs.
                                        if (!NotNull(reply["data"]["user"])) {
                                          FailExchange("Failed to create new user", reply);
                                          return;
                                        }
                                        if (callback)
                                          callback(Skarnvald::User::UserFromToken(reply["data"]["user"]), token);
                                      }),
            Bind<const std::string&>(this, [this](const std::string&) { FailExchange("Failed to create new user"); }));
}

void Velkor_FirebaseSignIn::OnUserCreated(const Skarnvald::User&, const std::string& token) {
  // Example: sign-in "A" is creating its account when "B" takes over. The answer for "A" no longer
  // matches the ID token and is ignored, so it cannot use up one of the two exchanges that "B"
  // has.
  if (!exchange_.active || token != exchange_.idToken) return;
  Exchange();
}

// Links an outside login to an existing game account. It stays apart from the sign-in exchange:
// neither the API token nor exchange_ changes, and the callback runs on success only.
void Velkor_FirebaseSignIn::ConnectPlatform(const std::string& userId, const std::string& platform,
                                            const std::string& platformToken, std::function<void()> callback) {
  APICallManager* api = APICallManager::Instance();
  if (!api) return;
  FieldMap fields{{"user_id", userId}, {"provider", platform}, {"provider_token", platformToken}};
  api->Post(fields, API_CONNECT_EXTERNAL_LOGIN,
            Bind<const engine::Json&>(this, [this, callback](const engine::Json& reply) {
              if (DataWithoutError(reply)) {
                Util::Log("PlatformToken: " + reply.ToString());
                if (callback) callback();
              } else {
                RaiseError("Failed to connect platform", nullptr, reply);
              }
            }));
}

void Velkor_FirebaseSignIn::SendPasswordResetEmail(const std::string& email) {
  if (!isInitialized_) return;
  // The result is not read, so the sign-in page follows whether or not the mail was sent. Nothing
  // of the component is captured, so the reply may outlive it.
  auth->SendPasswordResetEmail(email, [](const engine::IdentityTaskResult&) {
    if (IFrontEndRouter* router = engine::Links::Get<IFrontEndRouter>())
      router->ShowPage(PageState::AUTH_SIGN_IN, nullptr, false);
  });
}

void Velkor_FirebaseSignIn::RaiseError(const std::string& message,
                                       std::shared_ptr<const engine::TaskException> exception, engine::Json data) {
  // Listeners get a reference to this local, so one that wants to keep the error must copy it.
  Error error{message, std::move(exception), std::move(data)};
  OnError.Invoke(error);
}

}  // namespace Skarnvald::VelkorGames::Authentication
