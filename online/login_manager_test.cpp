/*
 * Checks how a connect reply becomes login state, without a network: replies are parsed from
 * literals and handed straight to OnConnect or OnUserData. The outcome is read from the failure
 * listener, the recorded game starts and the connected flag. LoginManager and DataManager keep
 * their state for the whole run, so it is reset around the tests to stop one case from leaking
 * into the next.
 */
#include "online/login_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/scoped_link.h"
#include "online/data_manager.h"
#include "online/i_game_starter.h"

namespace Skarnvald {
namespace {

// Keeps one entry for each StartGame call, so a doubled or absent start shows up as well as a
// wrong flag.
class RecordingStarter : public IGameStarter {
 public:
  void StartGame(bool isNewUser) override { starts.push_back(isNewUser); }
  std::vector<bool> starts;
};

struct ConnectCase {
  const char* name;
  const char* reply;
  std::optional<bool> startedAsNew;  // none: no start
  // none: the failure listener must not have run.
  std::optional<std::string> failure;
  bool connected;
};

class OnConnectTest : public ::testing::TestWithParam<ConnectCase> {
 protected:
  void SetUp() override {
    DataManager::Reset();
    LoginManager::ResetForTests();
    // OnConnect is not handed a starter, so the fixture links this one for it to find.
    starterLink.emplace(&starter);
  }
  void TearDown() override {
    starterLink.reset();
    LoginManager::ResetForTests();
    DataManager::Reset();
  }
  // Declared before the link, so it is destroyed after it.
  RecordingStarter starter;
  std::optional<engine::testing::ScopedLink<IGameStarter>> starterLink;
};

TEST_P(OnConnectTest, ReadsTheEnvelope) {
  const ConnectCase& c = GetParam();
  std::optional<std::string> failure;
  LoginManager::Instance().OnConnectFail = [&](const std::string& m) { failure = m; };
  LoginManager::Instance().OnConnect(engine::Json::Parse(c.reply));
  if (c.startedAsNew) {
    EXPECT_EQ(starter.starts, std::vector<bool>{*c.startedAsNew});
  } else {
    EXPECT_TRUE(starter.starts.empty());
  }
  EXPECT_EQ(failure, c.failure);
  EXPECT_EQ(LoginManager::Instance().IsConnected(), c.connected);
}

// The presence of "success" counts here, not its value: false still starts a game, while a user
// without the key fails. A missing or null user starts as new and leaves the connected flag false.
// An error text wins over success, but a null error is ignored.
INSTANTIATE_TEST_SUITE_P(
    Replies, OnConnectTest,
    ::testing::Values(
        ConnectCase{"successFalseStillSucceeds", R"({"data": {"success": false}})", true, std::nullopt, false},
        ConnectCase{"userWithoutSuccessFails", R"({"data": {"user": {"id": "1"}}})", std::nullopt, "connect failed",
                    false},
        ConnectCase{"knownUser", R"({"data": {"success": true, "user": {"id": "1", "name": "A"}}})", false,
                    std::nullopt, true},
        ConnectCase{"nullUserIsNew", R"({"data": {"success": true, "user": null}})", true, std::nullopt, false},
        ConnectCase{"errorText", R"({"data": {"success": true}, "error": "banned"})", std::nullopt, "banned", false},
        ConnectCase{"nullErrorIgnored", R"({"data": {"success": 1}, "error": null})", true, std::nullopt, false},
        ConnectCase{"empty", R"({})", std::nullopt, "connect failed", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginManagerTest, UserDataFillsTheSessionAndKeepsTheFirstCreationTime) {
  DataManager::Reset();
  LoginManager::ResetForTests();
  DataManager::CreatedDate(0);
  LoginManager::Instance().OnUserData(
      engine::Json::Parse(R"({"id": "u-9", "name": "Vel", "language": "de", "created": 1234})"), false);
  EXPECT_TRUE(LoginManager::Instance().IsConnected());
  EXPECT_EQ(DataManager::UserID(), "u-9");
  EXPECT_EQ(DataManager::Language(), "de");
  // Read back instead of compared with 1234, so the test fixes only that the later 99999 does not
  // replace it.
  std::int64_t first = DataManager::CreatedDate();
  LoginManager::Instance().OnUserData(engine::Json::Parse(R"({"id": "u-9", "created": 99999})"), false);
  EXPECT_EQ(DataManager::CreatedDate(), first);
  DataManager::Reset();
  LoginManager::ResetForTests();
}

TEST(LoginManagerTest, ConnectWithoutRestClientFailsInsteadOfHanging) {
  LoginManager::ResetForTests();
  std::optional<std::string> failure;
  LoginManager::Instance().OnConnectFail = [&](const std::string& m) { failure = m; };
  LoginManager::Instance().Connect();
  // No frame is stepped after Connect, so the failure has to arrive within the call itself.
  EXPECT_TRUE(failure.has_value());
  LoginManager::ResetForTests();
}

}  // namespace
}  // namespace Skarnvald
