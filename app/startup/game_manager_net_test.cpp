// The resume check against the HTTPS test server: what goes over the wire.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

// The services stay at their defaults apart from the clock, so a resume call runs through the
// default posting code to the test server and the tests read what arrived there.
class GameManagerNetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("skv-game-manager-net-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    // The directory is named after the test and removed at the end, so a resume time stored by one
    // test can't decide the outcome of another.
    engine::Prefs::SetDefaultPath(dir / "prefs.json");
    GameManager::services() = GameManager::DefaultServices();
    GameManager::services().utcNow = [this] { return now; };
    gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    // Cleared before the first frame is stepped; otherwise the start routine would bring up the
    // other managers here.
    gm->runStartRoutine = false;
    Serve(R"({"method": "POST", "path": "/api/user/resume", "json": {"data": {"ok": true}}})");
    DataManager::APIToken("tok-resume-7");
  }
  void TearDown() override {
    // The services are static and outlive the fixture, while the clock lambda captures this:
    // putting the defaults back keeps later tests from calling into a destroyed fixture.
    GameManager::services() = GameManager::DefaultServices();
    std::filesystem::remove_all(dir);
    OnlineNetTest::TearDown();
  }
  void ReturnFromPause() {
    harness.world().SetApplicationPaused(true);
    harness.world().SetApplicationPaused(false);
    // The time is stored by the reply's callback, so the exchange has to finish before a test
    // looks at the requests or the prefs.
    RunUntilIdle();
  }

  // One second in file time: 10,000,000 intervals of 100 ns.
  static constexpr std::int64_t kSecond = 10000000;
  std::int64_t now = 133500000000000000LL;
  std::filesystem::path dir;
  GameManager* gm = nullptr;
};

TEST_F(GameManagerNetTest, ResumeIsPostedOnceAfterHalfAnHourWhenConnected) {
  LoginManager::Instance().IsConnected(true);
  // One second short of RESUME_AFTER_SECONDS (1800), so the return sends nothing.
  engine::Prefs::Default().SetString("appresume", std::to_string(now - 1799 * kSecond));
  ReturnFromPause();
  EXPECT_TRUE(RequestsTo("/api/user/resume").empty());

  // Exactly 1800 seconds already counts: the limit is inclusive.
  engine::Prefs::Default().SetString("appresume", std::to_string(now - 1800 * kSecond));
  ReturnFromPause();
  auto sent = RequestsTo("/api/user/resume");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // Must be an ASSERT, since the next lines index the first three fields; further fields may
  // follow them.
  ASSERT_GE(sent[0].form.size(), 3u);
  EXPECT_EQ(sent[0].form[0], (std::pair<std::string, std::string>{"ignore", "ignore"}));
  EXPECT_EQ(sent[0].form[1], (std::pair<std::string, std::string>{"type", "resume"}));
  EXPECT_EQ(sent[0].form[2], (std::pair<std::string, std::string>{"token", "tok-resume-7"}));
  // The reply stored the moment anew: returning again at once sends nothing.
  EXPECT_EQ(engine::Prefs::Default().GetString("appresume"), std::to_string(now));
  // The clock stands still, so the elapsed time is now 0 and the count stays at 1.
  ReturnFromPause();
  EXPECT_EQ(RequestsTo("/api/user/resume").size(), 1u);
}

TEST_F(GameManagerNetTest, NothingIsSentWithoutAConnectedSession) {
  LoginManager::Instance().IsConnected(false);
  // Empty text reads as 0, which makes the pause look centuries long; the missing connection alone
  // holds the request back.
  engine::Prefs::Default().SetString("appresume", "");
  ReturnFromPause();
  EXPECT_TRUE(RequestsTo("/api/user/resume").empty());
}

}  // namespace
}  // namespace Skarnvald
