// The whole connect flow against a real Secret Service and the HTTPS test server:
// token from the store or from the server, the 0.5 s wait, "auth/connect", the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/net/credential_store.h"
#include "engine/testing/log_capture.h"
#include "online/connect_flow.h"
#include "online/device_token_store.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using VelkorGames::TokenStores;

// The user object spliced into successful replies; the tests look for its id, name and language in
// DataManager afterwards.
const char* kUser = R"({"id": "u-77", "name": "Brannoc", "language": "en", "created": 1700000000})";

// Puts a real ConnectFlow on a page node and records how it ends: a start call in the shared call
// list, or a message in failure.
class ConnectFlowNetTest : public testing_env::OnlineKeyringTest {
 protected:
  void SetUp() override {
    OnlineKeyringTest::SetUp();
    // Returning from the base set-up does not end this one, so a skipped or failed environment has
    // to be checked here before anything is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    page = engine::Node::Create("Connecting_Page");
    flow = page->AddComponent<ConnectFlow>();
    // Stands in for the page's display. The message goes to failure, and the call list keeps its
    // order among the other calls.
    flow->OnShowFail = [this](const std::string& message) {
      calls.list.push_back("show-fail");
      failure = message;
    };
  }

  // Serves both routes of a first start. The generated token is placed between JSON quotes as it
  // is, so it must need no escaping, while connectReply is a complete JSON value.
  void ServeConnect(const std::string& connectReply, const std::string& generated = "tok-new-31337") {
    Serve(R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": ")" + generated +
          R"("}}}, {"method": "GET", "path": "/api/auth/connect", "json": )" + connectReply + "}");
  }
  // True once the flow has ended in a failure, a known user or a new user. Waiting on all three
  // lets a wrong ending fail at the expectations instead of running into the time limit.
  bool Done() const { return failure.has_value() || calls.Count("start-known") + calls.Count("start-new") > 0; }
  // A fresh connecting page and flow against new rules, for one case of a table.
  void Restart(const std::string& rules) {
    // The old page is destroyed and a frame is run before the records are cleared, so the previous
    // case does not count towards the new one. The token store is left alone, so a token saved by
    // one case is found by the next.
    engine::Destroy(page);
    harness.StepFrame();
    failure.reset();
    calls.list.clear();
    // The new transcript brings its own /generate_204 answer next to the rules of the case.
    ASSERT_TRUE(server.SetTranscript(
        R"({"http": [{"method": "GET", "path": "/generate_204", "status": 204, "body": ""},)" + rules + "]}"));
    // With the records cleared, the request counts checked after a restart belong to that case
    // alone.
    server.ClearRecords();
    page = engine::Node::Create("Connecting_Page");
    flow = page->AddComponent<ConnectFlow>();
    flow->OnShowFail = [this](const std::string& message) { failure = message; };
    flow->Begin();
  }

  engine::Node* page = nullptr;
  ConnectFlow* flow = nullptr;
  std::optional<std::string> failure;
};

TEST_F(ConnectFlowNetTest, FirstStartGeneratesStoresAndConnects) {
  ServeConnect(std::string(R"({"data": {"success": true, "user": )") + kUser + "}}");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  // The streamed text is evaluated only when the expectation fails, which is exactly when failure
  // holds a value to dereference.
  EXPECT_FALSE(failure) << *failure;
  EXPECT_EQ(calls.list, (std::vector<std::string>{"start-known"}));
  EXPECT_EQ(RequestsTo("/api/auth/generate-token").size(), 1u);
  // The same token must be found in the store, in the session and in the query of the connect, so
  // the server's value went through unchanged.
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "tok-new-31337");
  EXPECT_EQ(DataManager::APIToken(), "tok-new-31337");
  auto connect = RequestsTo("/api/auth/connect");
  ASSERT_EQ(connect.size(), 1u);
  // Comparing the whole field list also catches an extra field or a changed order.
  EXPECT_EQ(
      connect[0].query_fields,
      (test_server::Fields{{"token", "tok-new-31337"}, {"APP_VERSION", "0.91.0000"}, {"DEVICE_PLATFORM", "Linux"}}));
  EXPECT_TRUE(LoginManager::Instance().IsConnected());
  EXPECT_EQ(DataManager::User().ID, "u-77");
  EXPECT_EQ(DataManager::User().Name, "Brannoc");
  EXPECT_EQ(DataManager::Language(), "en");
  // The connect waited for the minimum delay after the flow was enabled.
  EXPECT_GE(harness.world().unscaledTime(), ConnectFlow::MIN_CONNECT_DELAY);

  // Connected: a second connect sends nothing.
  LoginManager::Instance().Connect();
  // Lets a wrongly sent request reach the server before the count is read.
  RunUntilIdle();
  EXPECT_EQ(RequestsTo("/api/auth/connect").size(), 1u);
}

TEST_F(ConnectFlowNetTest, ReturningUserUsesTheStoredToken) {
  // Seeded before Begin, so the load succeeds. ServeConnect still offers a generated token, so the
  // empty request list below shows that the flow did not ask for one, not that asking failed.
  ASSERT_TRUE(storage->Store(DeviceTokenStore::KEY, "tok-returning-5").ok());
  ServeConnect(std::string(R"({"data": {"success": true, "user": )") + kUser + "}}");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"start-known"}));
  EXPECT_TRUE(RequestsTo("/api/auth/generate-token").empty());
  EXPECT_EQ(RequestsTo("/api/auth/connect").at(0).Query("token"), "tok-returning-5");
}

TEST_F(ConnectFlowNetTest, PlainPreferenceTokenIsMovedAndUsed) {
  engine::Prefs::Default().SetString(DeviceTokenStore::KEY, "tok-plain-old");
  // Saved to disk first, because the last check reads the file and not the shared preferences
  // object.
  ASSERT_TRUE(engine::Prefs::Default().Save());
  ServeConnect(std::string(R"({"data": {"success": true, "user": )") + kUser + "}}");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  EXPECT_EQ(RequestsTo("/api/auth/connect").at(0).Query("token"), "tok-plain-old");
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "tok-plain-old");
  // A separate Prefs object opened on the file shows that the removal was written out, not just
  // made in memory.
  EXPECT_FALSE(engine::Prefs(dir / "prefs.json").HasKey(DeviceTokenStore::KEY));
}

TEST_F(ConnectFlowNetTest, NamelessUserIsStoredAsAKnownUser) {
  ServeConnect(R"({"data": {"success": true, "user": {"id": "u-1", "name": "namelessuser4711"}}})");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  // The generated-looking name makes no difference: a reply that carries a user leads to the
  // known-user start.
  EXPECT_EQ(calls.list, (std::vector<std::string>{"start-known"}));
  EXPECT_EQ(DataManager::User().Name, "namelessuser4711");
}

TEST_F(ConnectFlowNetTest, NewUserStartsWithoutBeingConnected) {
  // This success is the number 1 instead of true and comes without a user. That is accepted as a
  // new player, who is started but not yet connected.
  ServeConnect(R"({"data": {"success": 1}})");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"start-new"}));
  EXPECT_FALSE(LoginManager::Instance().IsConnected());
}

TEST_F(ConnectFlowNetTest, ConnectErrorReachesTheFailureDisplayAndRetryWorks) {
  ServeConnect(R"({"error": "account suspended"})");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  // The server's error text must reach the display word for word.
  EXPECT_EQ(failure, std::optional<std::string>("account suspended"));
  EXPECT_FALSE(LoginManager::Instance().IsConnected());

  // Retry: the stored token is reused, nothing is generated again.
  std::string error;
  // These rules have no generate-token route, so the retry can only succeed with the token stored
  // by the first attempt.
  ASSERT_TRUE(server.SetTranscript(
      std::string(
          R"({"http": [{"method": "GET", "path": "/api/auth/connect", "json": {"data": {"success": true, "user": )") +
          kUser + "}}}]}",
      &error))
      << error;
  // Without this reset Done would be true at once and the wait would end before the retry had run.
  failure.reset();
  calls.list.clear();
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"start-known"}));
  // The records were not cleared, so this single request is the one from the first attempt.
  EXPECT_EQ(RequestsTo("/api/auth/generate-token").size(), 1u);
}

TEST_F(ConnectFlowNetTest, FailedGenerationReachesTheFailureDisplay) {
  Serve(R"({"method": "POST", "path": "/api/auth/generate-token", "status": 500, "body": "down"})");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  ASSERT_TRUE(failure);
  // The status code has to appear in the message, and a failed generation must end the flow before
  // any connect.
  EXPECT_NE(failure->find("500"), std::string::npos) << *failure;
  EXPECT_TRUE(RequestsTo("/api/auth/connect").empty());
}

TEST_F(ConnectFlowNetTest, UnreadableRepliesReachTheFailureDisplayWithAText) {
  struct Case {
    const char* name;
    std::string rules;
    // Tells a failure at generation, where no connect may go out, from one at the connect, where
    // exactly one must have been sent.
    bool connectSent;
  };
  // Ends in a comma so that a connect rule can follow it directly.
  const std::string token =
      R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "tok-x"}}},)";
  // The first case stores no token; the later ones generate one and then reuse it.
  const Case cases[] = {
      {"an array from generate-token", R"({"method": "POST", "path": "/api/auth/generate-token", "json": []})", false},
      {"an array from connect", token + R"({"method": "GET", "path": "/api/auth/connect", "json": [1, 2]})", true},
      {"bytes from connect", token + R"({"method": "GET", "path": "/api/auth/connect", "body_base64": "AAECAwT/"})",
       true},
      {"an error object from connect",
       token + R"({"method": "GET", "path": "/api/auth/connect", "json": {"error": {"code": 3}}})", true},
  };
  // Brings the environment up without rules of its own; Restart then supplies those of each case.
  Serve("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(c.rules);
    ASSERT_TRUE(RunUntil([&] { return Done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(failure);
    // An unreadable reply may fail with an empty message, which ShowFail replaces with a fixed
    // text, so the player never faces a blank display.
    EXPECT_FALSE(failure->empty());
    EXPECT_EQ(RequestsTo("/api/auth/connect").size(), c.connectSent ? 1u : 0u);
  }
}

TEST_F(ConnectFlowNetTest, ABadTokenIsAGenerationFailureAndNothingIsStored) {
  struct Case {
    const char* name;
    std::string token;
  };
  // Each token is a raw JSON value, so strings carry their own quotes. The oversized one has
  // MAX_TOKEN_SIZE + 1 characters, the smallest length over the limit. In the last one the
  // backslash and n stay two characters in the rule, and the JSON parser turns them into a line
  // break.
  const Case cases[] = {
      {"a number", "12345"},
      {"an object", R"({"t": "x"})"},
      {"oversized", "\"" + std::string(TokenStores::MAX_TOKEN_SIZE + 1, 'a') + "\""},
      {"with a line break", R"("tok\nen")"},
  };
  Serve("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": )" + c.token + "}}}");
    ASSERT_TRUE(RunUntil([&] { return Done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(RequestsTo("/api/auth/connect").empty());
    // SaveNewToken puts a token into the session before storing it, so an empty session token
    // shows that the value was turned down before that step.
    EXPECT_TRUE(DataManager::APIToken().empty());
  }
  // The device still connects once the server sends a good token.
  Restart(std::string(
              R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "tok-good"}}},)") +
          R"({"method": "GET", "path": "/api/auth/connect", "json": {"data": {"success": true, "user": )" + kUser +
          "}}}");
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  EXPECT_FALSE(failure) << *failure;
  ASSERT_EQ(RequestsTo("/api/auth/connect").size(), 1u);
  // This also proves that the bad tokens were not stored: a stored one would have been loaded and
  // sent in place of "tok-good".
  EXPECT_EQ(RequestsTo("/api/auth/connect")[0].Query("token"), "tok-good");
}

TEST_F(ConnectFlowNetTest, FailedConnectCallReachesTheFailureDisplay) {
  Serve(R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "tok-x"}}},
           {"method": "GET", "path": "/api/auth/connect", "status": 502, "body": "bad gateway"})");
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  ASSERT_TRUE(failure);
  // As with generation, the message has to name the HTTP status.
  EXPECT_NE(failure->find("502"), std::string::npos) << *failure;
  EXPECT_EQ(RequestsTo("/api/auth/connect").size(), 1u);  // sent once
  // The overlay must be taken away on failure as well, or it would stay over the failure display.
  EXPECT_GE(calls.Count("hide-overlay"), 1);
}

TEST_F(ConnectFlowNetTest, TheTokenAppearsInNoLogLine) {
  const std::string token = "tok-must-stay-secret-8f3a";
  // The reply repeats the token in its message field, so logging the body unfiltered would fail
  // the test.
  ServeConnect(
      std::string(R"({"data": {"success": true, "user": )") + kUser + R"(}, "message": "hello )" + token + R"("})",
      token);
  Config::Debug = true;  // every debug line of the flow is written
  // Capturing starts before Begin, so the lines written during generation and storing are checked
  // too.
  engine::LogCapture log;
  flow->Begin();
  ASSERT_TRUE(RunUntil([&] { return Done(); }));
  // A failing call with the token in its address and body, too.
  api->Get(FieldMap{{"echo", token}}, "user/not-there", APICallManager::SuccessHandler{},
           APICallManager::FailHandler{});
  RunUntilIdle();
  // Pumped before the lines are read, so entries still waiting in the log are part of the check.
  engine::Log::Pump();
  EXPECT_FALSE(failure);
  // The search for the token would pass on an empty log, so this and the next two checks first
  // prove that the flow did write its lines.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.Contains("Generating new token..."));
  EXPECT_TRUE(log.Contains("OnConnect:"));
  // Each stage of a new token, in order, named without the token.
  std::vector<std::string> stages;
  // None of the four texts is contained in another, so a line adds at most the one stage it names
  // and the list keeps the order of the log.
  for (const auto& [level, line] : log.lines())
    for (const char* stage :
         {"New Token Generated..", "New Token Saved..", "New Token Saved To TokenStore..", "Token Found"})
      if (line.find(stage) != std::string::npos) stages.push_back(stage);
  EXPECT_EQ(stages, (std::vector<std::string>{"New Token Generated..", "New Token Saved..",
                                              "New Token Saved To TokenStore..", "Token Found"}));
  for (const auto& [level, line] : log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  // The plain preferences never held it.
  EXPECT_FALSE(engine::Prefs::Default().HasKey(DeviceTokenStore::KEY));
}

}  // namespace
}  // namespace Skarnvald
