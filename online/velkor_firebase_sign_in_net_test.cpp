// Outside-identity sign-in against the HTTPS test server (identity endpoint and game
// server in one script) and a real Secret Service: the token exchange, new accounts,
// failures that must keep the stored token, and the e-mail and reset controls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "online/connect_flow.h"
#include "online/device_token_store.h"
#include "online/firebase_email_credential_provider.h"
#include "online/firebase_reset_password.h"
#include "online/firebase_sign_in_errors.h"
#include "online/i_front_end_router.h"
#include "online/testdata/online_net_env.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {
namespace {

// Stands in for the front end and writes each call it gets, as a short text, into the fixture's
// shared call list. Router calls, errors and the connect flow's entries thus stand in one list
// that the tests count.
class FakeRouter : public IFrontEndRouter {
 public:
  explicit FakeRouter(testing_env::Calls& calls) : calls_(calls) {}
  void ShowPage(PageState page, PageOptionsPtr, bool addToHistory) override {
    // The page goes in as its number, and a page added to the history gets a different text: page
    // 5 gives "show-5" without history and "show-5+history" with it.
    calls_.list.push_back("show-" + std::to_string(static_cast<int>(page)) + (addToHistory ? "+history" : ""));
  }
  void SetFirstPageAfterConnect(PageState, PageOptionsPtr) override {}
  void Connect() override {
    calls_.list.push_back("connect");
    // The call is recorded before the hook runs, so work started by the hook appears after it in
    // the list. With no hook set the call is just recorded; invoking an empty std::function would
    // throw.
    if (onConnect) onConnect();
  }
  std::function<void()> onConnect;

 private:
  // A reference to the list inherited from the base fixture, which is constructed before this
  // router and outlives it.
  testing_env::Calls& calls_;
};

// Identity endpoint rules: "new@skv.test"/"pw-new" and "known@skv.test"/"pw-known" sign
// in; any other password is wrong; account creation for an existing address fails.
const char* kIdentityRules = R"(
  {"method": "POST", "path": "/v1/accounts:signInWithPassword", "query": {"key": "dummy-identity-key"},
   "body_json": {"email": "new@skv.test", "password": "pw-new"},
   "json": {"localId": "L-new", "email": "new@skv.test", "idToken": "IDTOK-new"}},
  {"method": "POST", "path": "/v1/accounts:signInWithPassword", "query": {"key": "dummy-identity-key"},
   "body_json": {"email": "known@skv.test", "password": "pw-known"},
   "json": {"localId": "L-known", "email": "known@skv.test", "idToken": "IDTOK-known"}},
  {"method": "POST", "path": "/v1/accounts:signInWithPassword", "status": 400,
   "json": {"error": {"code": 400, "message": "INVALID_PASSWORD"}}},
  {"method": "POST", "path": "/v1/accounts:signUp", "status": 400,
   "json": {"error": {"code": 400, "message": "EMAIL_EXISTS"}}},
  {"method": "POST", "path": "/v1/accounts:sendOobCode", "status": 400,
   "json": {"error": {"code": 400, "message": "EMAIL_NOT_FOUND"}}})";

// Shared ground for the sign-in tests. A test calls ServeWith first, since that starts the server
// and fills signIn, then StoreOldToken if it checks the stored token, then SignIn, and waits with
// SettleUntil before it looks at the requests.
class SignInNetTest : public testing_env::OnlineKeyringTest {
 protected:
  void SetUp() override {
    OnlineKeyringTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before anything is built on top of it.
    if (IsSkipped() || HasFatalFailure()) return;
    routerLink.emplace(&router);
    Velkor_FirebaseSignIn::ResetForTests();
  }
  // GoogleTest calls this even when SetUp was skipped; resetting an empty optional does nothing.
  // The base part comes last because the steps before it undo what was set up on top of it.
  void TearDown() override {
    routerLink.reset();
    Velkor_FirebaseSignIn::ResetForTests();
    // The identity service is shared by the whole process, so its address and key are emptied here
    // and do not carry over into the next test.
    engine::IdentityService::Default().Configure({});
    OnlineKeyringTest::TearDown();
  }

  // Loads the script, points the identity service at the server and hooks up the error list. A
  // second call within one test needs ResetForTests first: without a new component, two handlers
  // would record each error twice.
  void ServeWith(const std::string& gameRules) {
    // The identity rules end without a comma, so one is put in only when game rules follow. Game
    // rules therefore start with their first object, not with a comma.
    std::string rules = std::string(kIdentityRules) + (gameRules.empty() ? "" : ",") + gameRules;
    // The server is started once per test. A later call swaps its script and drops the recorded
    // requests, so that the counts belong to the current case.
    if (served_) {
      std::string error;
      ASSERT_TRUE(server.SetTranscript(R"({"http": [)" + rules + "]}", &error)) << error;
      server.ClearRecords();
    } else {
      Serve(rules);
      served_ = true;
    }
    // The two identity rules that let a sign-in succeed match on this same key; with another key
    // the request would not fit them.
    engine::IdentityService::Default().Configure(
        {server.HttpUrl("/v1/", test_server::Endpoint::Tls), "dummy-identity-key"});
    signIn = Velkor_FirebaseSignIn::Instance();
    ASSERT_NE(signIn, nullptr);
    ASSERT_TRUE(signIn->IsInitialized());
    // The handler uses the fixture and no handle is kept for it. TearDown resets the component
    // while the fixture still exists.
    signIn->OnError
        .Add([this](const Velkor_FirebaseSignIn::Error& e) {
          // The text goes into errors for comparison, and a plain "error" into the call list,
          // where waiting conditions can count it next to the other calls.
          errors.push_back(e.Message);
          calls.list.push_back("error");
        })
        .Detach();
  }

  // Puts the same token into the key store and into memory, so that a test can tell whether either
  // of them was replaced.
  void StoreOldToken() {
    ASSERT_TRUE(storage->Store(DeviceTokenStore::KEY, "OLD-TOKEN").ok());
    DataManager::APIToken("OLD-TOKEN");
  }
  // Reads the key store anew at each call, independently of the token DataManager holds in memory.
  std::string Stored() { return storage->Load(DeviceTokenStore::KEY).secret; }

  // Returns once the credential callback has fired, whatever its result. The exchange with the
  // game server may still be under way then, which is why tests go on to wait for a connect or an
  // error.
  void SignIn(const std::string& email, const std::string& password) {
    bool finished = false;
    signIn->SignInWithCredential(engine::IdentityCredential::Email(email, password), [&](bool) { finished = true; });
    ASSERT_TRUE(RunUntil([&] { return finished; }));
  }
  // After the condition holds, the loop runs on until idle, so that late or repeated requests are
  // recorded before a test counts them. If the condition is never met, the idle wait is left out
  // and the result is false.
  bool SettleUntil(const std::function<bool()>& done) { return RunUntil(done) && RunUntilIdle(); }

  FakeRouter router{calls};
  std::optional<engine::testing::ScopedLink<IFrontEndRouter>> routerLink;
  bool served_ = false;
  // Null until ServeWith has run.
  Velkor_FirebaseSignIn* signIn = nullptr;
  std::vector<std::string> errors;
};

TEST_F(SignInNetTest, AnUnknownIdentityGetsANewAccountAndConnectsWithItsToken) {
  // The first exchange rule may answer once, with a null user. The second exchange then falls to
  // the later rule, which returns ACCOUNT-TOKEN. Creation matches only if the form carries
  // GEN-TOKEN, and the connect only if its query carries ACCOUNT-TOKEN.
  ServeWith(R"(
    {"method": "POST", "path": "/api/auth/get-user-from-external-login", "times": 1,
     "form": {"provider_token": "IDTOK-new", "provider": "firebase"}, "json": {"data": {"user": null}}},
    {"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "GEN-TOKEN"}}},
    {"method": "POST", "path": "/api/auth/create-user",
     "form": {"name": "namelessuser", "provider_token": "IDTOK-new", "provider": "firebase", "token": "GEN-TOKEN"},
     "json": {"data": {"user": {"id": "u-9", "name": "namelessuser"}}}},
    {"method": "POST", "path": "/api/auth/get-user-from-external-login",
     "form": {"provider_token": "IDTOK-new"}, "json": {"data": {"user": {"token": "ACCOUNT-TOKEN"}}}},
    {"method": "GET", "path": "/api/auth/connect", "query": {"token": "ACCOUNT-TOKEN"},
     "json": {"data": {"success": true, "user": {"id": "u-9", "name": "namelessuser"}}}})");
  StoreOldToken();
  // The connecting page the router opens runs the real connect flow.
  engine::Node* page = engine::Node::Create("Connecting_Page");
  ConnectFlow* flow = page->AddComponent<ConnectFlow>();
  router.onConnect = [flow] { flow->Begin(); };

  // Empty means not sampled yet. The stored token has to be read while the account is being
  // created, because by the end ACCOUNT-TOKEN has replaced it.
  std::string storedDuringCreate;
  SignIn("new@skv.test", "pw-new");
  ASSERT_TRUE(SettleUntil([&] {
    // The waiting condition doubles as the probe: the first pass that sees the create-user request
    // takes the sample, and later passes leave it alone.
    if (storedDuringCreate.empty() && !RequestsTo("/api/auth/create-user").empty()) storedDuringCreate = Stored();
    // An error ends the wait too, so a failing run reports its message instead of running into the
    // time limit.
    return calls.Count("start-known") == 1 || calls.Count("error") > 0;
  })) << calls.list.size();

  // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(storedDuringCreate, "OLD-TOKEN") << "the generated token must not replace the stored one";
  auto exchanges = RequestsTo("/api/auth/get-user-from-external-login");
  ASSERT_EQ(exchanges.size(), 2u);
  for (const auto& e : exchanges) EXPECT_FALSE(e.HasForm("token")) << "the exchange goes without an API token";
  EXPECT_EQ(RequestsTo("/api/auth/generate-token").size(), 1u);
  ASSERT_EQ(RequestsTo("/api/auth/create-user").size(), 1u);
  // ASSERT rather than EXPECT, because the next check reads element 0.
  ASSERT_EQ(RequestsTo("/api/auth/connect").size(), 1u);
  EXPECT_EQ(RequestsTo("/api/auth/connect")[0].Query("token"), "ACCOUNT-TOKEN");
  EXPECT_EQ(Stored(), "ACCOUNT-TOKEN");
  EXPECT_EQ(DataManager::APIToken(), "ACCOUNT-TOKEN");
  // The game start then takes a "namelessuser" to the change-name page.
  EXPECT_EQ(DataManager::User().Name, "namelessuser");
  EXPECT_EQ(calls.Count("connect"), 1);
}

TEST_F(SignInNetTest, AKnownIdentityAdoptsItsTokenAndAConnectedPlayerReconnects) {
  // The first exchange already returns a token, so this script has no rules for generating a token
  // or creating a user.
  ServeWith(R"(
    {"method": "POST", "path": "/api/auth/get-user-from-external-login",
     "form": {"provider_token": "IDTOK-known", "provider": "firebase"},
     "json": {"data": {"user": {"token": "KNOWN-TOKEN"}}}})");
  StoreOldToken();
  // Marks the player as connected under the old token. The router here has no onConnect hook, so
  // nothing sets the flag again after the sign-in has cleared it.
  LoginManager::Instance().IsConnected(true);
  SignIn("known@skv.test", "pw-known");
  ASSERT_TRUE(SettleUntil([&] { return calls.Count("connect") == 1 || !errors.empty(); }));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Stored(), "KNOWN-TOKEN");
  EXPECT_EQ(DataManager::APIToken(), "KNOWN-TOKEN");
  EXPECT_TRUE(RequestsTo("/api/auth/generate-token").empty());
  EXPECT_FALSE(LoginManager::Instance().IsConnected()) << "the new identity needs a connect of its own";
}

TEST_F(SignInNetTest, FailuresOnTheWayKeepTheStoredTokenAndShowTheError) {
  // One failing point on the way to a new account: the server's rules and the message the player
  // should get.
  struct Case {
    const char* name;
    std::string rules;
    const char* error;
  };
  // This rule has no "times", so it gives each exchange the same answer without a token, including
  // the one after the account was created.
  const std::string exchangeWithoutToken = R"(
    {"method": "POST", "path": "/api/auth/get-user-from-external-login", "json": {"data": {}}})";
  // Starts with a comma because it is appended to the exchange rule.
  const std::string generate = R"(,
    {"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "GEN-TOKEN"}}})";
  // The cases break the chain at different steps: creation is refused, no token is generated, or
  // creation succeeds but the second exchange again brings no token.
  const Case cases[] = {
      {"create-user answers an error", exchangeWithoutToken + generate + R"(,
        {"method": "POST", "path": "/api/auth/create-user", "json": {"error": "name taken"}})",
       "Failed to create new user"},
      {"generate-token fails", exchangeWithoutToken + R"(,
        {"method": "POST", "path": "/api/auth/generate-token", "json": {"data": null}})",
       "Failed to generate token"},
      {"the server never hands out the new account's token", exchangeWithoutToken + generate + R"(,
        {"method": "POST", "path": "/api/auth/create-user", "json": {"data": {"user": {"name": "namelessuser"}}}})",
       "Failed to sign in with the new user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    calls.list.clear();
    // Each case needs a new component, since ServeWith adds its error handler to whichever one
    // Instance() returns.
    Velkor_FirebaseSignIn::ResetForTests();
    ServeWith(c.rules);
    StoreOldToken();
    SignIn("new@skv.test", "pw-new");
    ASSERT_TRUE(SettleUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.back(), c.error);
    EXPECT_EQ(Stored(), "OLD-TOKEN");
    EXPECT_EQ(DataManager::APIToken(), "OLD-TOKEN");
    EXPECT_EQ(calls.Count("connect"), 0);
    // An upper bound that fits all cases: the last one exchanges again after creating the account,
    // and repeating that without end would exceed two.
    EXPECT_LE(RequestsTo("/api/auth/get-user-from-external-login").size(), 2u) << "bounded";
    EXPECT_LE(RequestsTo("/api/auth/create-user").size(), 1u);
  }
}

// The account pages: an e-mail control that creates missing accounts, the error label
// and the reset control, clicked as a player would.
class SignInControlsNetTest : public SignInNetTest {
 protected:
  // Builds a field from a label and an input on one node. The label is added first so that the
  // input's weak link has something to point to; the node keeps both, and the caller gets a plain
  // pointer.
  engine::InputField* Field(engine::Node* parent, const std::string& name) {
    engine::Node* n = engine::Node::Create(name, parent);
    engine::Label* text = n->AddComponent<engine::Label>();
    engine::InputField* f = n->AddComponent<engine::InputField>();
    f->textComponent = engine::Weak<engine::Label>(text);
    return f;
  }
};

TEST_F(SignInControlsNetTest, AWrongPasswordFailsTheSignInThenTheCreationAndTheLabelSaysWhy) {
  ServeWith("");
  // With debug output on, the log checks at the end cover the debug lines as well.
  Config::Debug = true;
  engine::LogCapture log;
  engine::Node* pageNode = engine::Node::Create("AuthSignIn_Page");
  engine::Node* buttonNode = engine::Node::Create("SignInButton", pageNode);
  engine::Button* button = buttonNode->AddComponent<engine::Button>();
  engine::InputField* email = Field(pageNode, "Email");
  engine::InputField* password = Field(pageNode, "Password");
  // The control is given both fields but not the button. The checks below show that it still
  // switches the button under its page on and off.
  auto* control = pageNode->AddComponent<FirebaseEmailCredentialProvider>();
  control->inputFieldEmail = engine::Weak<engine::InputField>(email);
  control->inputFieldPassword = engine::Weak<engine::InputField>(password);
  // Makes a failed sign-in go on to account creation, which is where the second error comes from.
  control->createIfNotExist = true;
  engine::Node* labelNode = engine::Node::Create("Errors", pageNode);
  engine::Label* label = labelNode->AddComponent<engine::Label>();
  auto* errorsLabel = labelNode->AddComponent<FirebaseSignInErrors>();
  errorsLabel->displayForSeconds = 2;
  errorsLabel->errorMessages = {{static_cast<int>(engine::IdentityErrorCode::WrongPassword), "Wrong password."},
                                {static_cast<int>(engine::IdentityErrorCode::EmailAlreadyInUse), ""}};
  // One frame lets the added components start before the button's first state is checked.
  harness.StepFrame();

  EXPECT_FALSE(button->interactable);
  email->SetText("known@skv.test");
  password->SetText("   ");
  EXPECT_FALSE(button->interactable) << "blanks are no password";
  password->SetText("wrong-secret-pw");
  EXPECT_TRUE(button->interactable);

  button->OnPointerClick();
  EXPECT_EQ(password->text(), "") << "the password leaves its field once read";
  // The known address with a wrong password misses both successful rules and gets
  // INVALID_PASSWORD; the creation that follows gets EMAIL_EXISTS. That makes two errors, and
  // busy() shows that the control has finished as well.
  ASSERT_TRUE(SettleUntil([&] { return errors.size() == 2 && !control->busy(); }));
  EXPECT_EQ(errors, (std::vector<std::string>{"SignIn faulted", "SignIn faulted"}));
  ASSERT_EQ(RequestsTo("/v1/accounts:signUp").size(), 1u);
  EXPECT_TRUE(control->password.empty());
  EXPECT_EQ(signIn->User(), nullptr);
  // The second error's row has no text: the exception's own message shows.
  EXPECT_EQ(label->text(), engine::IdentityService::MessageFor(engine::IdentityErrorCode::EmailAlreadyInUse));
  // Longer than the label's two seconds, so the text must have been cleared.
  harness.StepSeconds(2.5);
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(log.Contains("wrong-secret-pw"));
  EXPECT_FALSE(log.Contains("IDTOK"));
}

TEST_F(SignInControlsNetTest, APasswordResetForAnUnknownAddressStillReturnsToTheSignInPage) {
  ServeWith("");
  engine::Node* node = engine::Node::Create("Reset");
  engine::Button* button = node->AddComponent<engine::Button>();
  engine::InputField* email = Field(node, "Email");
  auto* reset = node->AddComponent<FirebaseResetPassword>();
  reset->inputFieldEmail = engine::Weak<engine::InputField>(email);
  harness.StepFrame();
  EXPECT_FALSE(button->interactable);
  email->SetText("nobody@skv.test  ");
  ASSERT_TRUE(button->interactable);
  button->OnPointerClick();
  // The server answers EMAIL_NOT_FOUND, and the page is expected all the same. The entry has no
  // "+history", so the page is shown without being added to the history.
  ASSERT_TRUE(SettleUntil([&] { return calls.Count("show-5") == 1; }));
  auto sent = RequestsTo("/v1/accounts:sendOobCode");
  ASSERT_EQ(sent.size(), 1u);
  // The closing quote right after the address proves that the two trailing blanks are gone.
  EXPECT_NE(sent[0].body.find("\"email\":\"nobody@skv.test\""), std::string::npos) << "trimmed";
  EXPECT_NE(sent[0].body.find("PASSWORD_RESET"), std::string::npos);
}

TEST_F(SignInNetTest, StartingTheComponentKeepsAConnectedPlayersToken) {
  // Serve is called directly because ServeWith would already create the component. Here the token
  // and the connected flag must be in place before the first Instance() call.
  Serve("");
  engine::IdentityService::Default().Configure(
      {server.HttpUrl("/v1/", test_server::Endpoint::Tls), "dummy-identity-key"});
  DataManager::APIToken("SESSION-TOKEN");
  LoginManager::Instance().IsConnected(true);
  ASSERT_NE(Velkor_FirebaseSignIn::Instance(), nullptr);
  EXPECT_TRUE(Velkor_FirebaseSignIn::Instance()->IsInitialized());
  EXPECT_EQ(DataManager::APIToken(), "SESSION-TOKEN");
}

}  // namespace
}  // namespace Skarnvald::VelkorGames::Authentication
