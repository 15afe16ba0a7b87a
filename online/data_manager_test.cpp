/*
 * Runs the static session store against a preferences file in a temporary directory and a lobby
 * double that records what it is told. The store outlives a single test, so the fixture resets it
 * before and after each one, and a Reset in the middle of a test plays the part of a new session.
 * Persistence is checked by opening the file afresh, which keeps the store's cached captain id
 * from hiding a write that never reached the disk.
 */
#include "online/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/data/prefs.h"
#include "engine/testing/scoped_link.h"
#include "game/settings/config.h"
#include "online/army_manager.h"
#include "online/testdata/fake_session_host.h"

namespace Skarnvald {
namespace {

// Records each captain change as a (captain id, user id) pair in call order. Turning hasLobby off
// plays a linked lobby manager that is in no lobby, which differs from having no sink linked at
// all.
class FakeLobby : public ILobbyCaptainSink {
 public:
  bool HasCurrentLobby() const override { return hasLobby; }
  void ChangeCaptain(const std::string& captainID, const std::string& userID) override {
    calls.emplace_back(captainID, userID);
  }
  bool hasLobby = true;
  std::vector<std::pair<std::string, std::string>> calls;
};

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() / ("skv_dm_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The path has to point at the empty directory before a test first reads the captain id; the
    // Reset after it drops an id cached from elsewhere, so that first read goes to this file.
    engine::Prefs::SetDefaultPath(PrefsFile());
    DataManager::Reset();
    lobbyLink_ = std::make_unique<engine::testing::ScopedLink<ILobbyCaptainSink>>(&lobby_);
  }
  void TearDown() override {
    // The lobby is unlinked before the store is reset, so nothing done during cleanup can add to
    // the recorded calls.
    lobbyLink_.reset();
    DataManager::Reset();
    engine::Log::ClearSecrets();
    engine::Prefs::SetDefaultPath(dir_ / "unused.json");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path PrefsFile() const { return dir_ / "prefs.json"; }
  // What a fresh process would read from disk.
  engine::Prefs OnDisk() const { return engine::Prefs(PrefsFile()); }

  std::filesystem::path dir_;
  FakeLobby lobby_;
  // Declared after lobby_ and therefore destroyed before it, so the link cannot outlast the object
  // it points to.
  std::unique_ptr<engine::testing::ScopedLink<ILobbyCaptainSink>> lobbyLink_;
};

TEST_F(DataManagerTest, FreshInstallSelectsTheStarterCaptain) {
  EXPECT_EQ(DataManager::SelectedCaptainID(), "lord_vaelorin_on_skarreth");
  EXPECT_EQ(DataManager::SelectedCaptainType(), Captain::CaptainType::LORD_VAELORIN_SKARRETH);
  EXPECT_FALSE(OnDisk().HasKey("SelectedCaptainID"));  // reading writes nothing
}

// The user is set first because the lobby call takes its second value from the session: the
// recorded pair is "ordrugg_one" with "me".
TEST_F(DataManagerTest, SelectingPersistsAndTellsTheLobby) {
  User u;
  u.ID = "me";
  DataManager::User(u);
  DataManager::SelectedCaptainID("ordrugg_one");
  EXPECT_EQ(OnDisk().GetString("SelectedCaptainID"), "ordrugg_one");
  EXPECT_EQ(DataManager::SelectedCaptainType(), Captain::CaptainType::ORDRUGG);
  ASSERT_EQ(lobby_.calls.size(), 1u);
  EXPECT_EQ(lobby_.calls[0], (std::pair<std::string, std::string>{"ordrugg_one", "me"}));

  // A new session reads it back.
  DataManager::Reset();
  // Reset dropped the cached id, so this value can only have come from the preferences.
  EXPECT_EQ(DataManager::SelectedCaptainID(), "ordrugg_one");
}

// Walks through three lobby states. The call count goes to 1 with a lobby and stays at 1 without a
// current one, while the changed id is still stored.
TEST_F(DataManagerTest, SelectingTheSameCaptainWritesNothingButTellsTheLobby) {
  DataManager::SelectedCaptainID("lord_vaelorin_on_skarreth");  // the default
  EXPECT_FALSE(OnDisk().HasKey("SelectedCaptainID"));
  EXPECT_FALSE(engine::Prefs::Default().HasUnsavedChanges());
  EXPECT_EQ(lobby_.calls.size(), 1u);

  lobby_.hasLobby = false;
  DataManager::SelectedCaptainID("vethrisa");
  EXPECT_EQ(lobby_.calls.size(), 1u);  // no current lobby
  EXPECT_EQ(OnDisk().GetString("SelectedCaptainID"), "vethrisa");

  // Dropping the link leaves no sink to ask, and selecting must still work.
  lobbyLink_.reset();
  DataManager::SelectedCaptainID("elowick");  // no lobby manager at all
  EXPECT_EQ(DataManager::SelectedCaptainID(), "elowick");
}

// An empty id is refused before the lobby hears of it, and an empty stored value counts as none
// stored. An unknown id is accepted as text and only its type comes out as NONE.
TEST_F(DataManagerTest, EmptyOrUnknownIds) {
  DataManager::SelectedCaptainID("");
  EXPECT_EQ(DataManager::SelectedCaptainID(), "lord_vaelorin_on_skarreth");
  EXPECT_TRUE(lobby_.calls.empty());

  engine::Prefs::Default().SetString("SelectedCaptainID", "");
  // Without this Reset the id cached by the read above would answer, and the empty stored value
  // would never be looked at.
  DataManager::Reset();
  EXPECT_EQ(DataManager::SelectedCaptainID(), "lord_vaelorin_on_skarreth");

  DataManager::SelectedCaptainID("no_such_captain");
  EXPECT_EQ(DataManager::SelectedCaptainType(), Captain::CaptainType::NONE);
}

TEST_F(DataManagerTest, SetSelectedCaptainGoesThroughTheCatalogue) {
  DataManager::SetSelectedCaptain(Captain::CaptainType::ORDRUGG);  // no catalogue yet
  EXPECT_EQ(DataManager::SelectedCaptainID(), "lord_vaelorin_on_skarreth");
  EXPECT_TRUE(lobby_.calls.empty());

  // The store is not handed this object, yet it finds the catalogue once one has been read, so
  // `army` must stay alive for the selections below.
  ArmyManager army;
  ASSERT_TRUE(
      army.ReadCatalogue(engine::Json::Parse(R"({"data":{"captains":[{"type":"ordrugg_one","health":100}]}})")));
  DataManager::SetSelectedCaptain(Captain::CaptainType::YLLEBRAND);  // not in it
  EXPECT_EQ(DataManager::SelectedCaptainID(), "lord_vaelorin_on_skarreth");
  DataManager::SetSelectedCaptain(Captain::CaptainType::ORDRUGG);
  EXPECT_EQ(DataManager::SelectedCaptainID(), "ordrugg_one");
  // Three selections were tried and only the one found in the catalogue reached the lobby.
  EXPECT_EQ(lobby_.calls.size(), 1u);
}

TEST_F(DataManagerTest, TutorialFlagIsStoredAsOneAndLeavesTutorialMode) {
  {
    // The host lives only in this inner block; the call after the block therefore runs with no
    // host to notify.
    testing::ScopedSessionHost host;
    EXPECT_FALSE(DataManager::TutorialIsCompleted());
    DataManager::TutorialIsCompleted(false);  // any value marks it completed
    EXPECT_EQ(host.host.completions, 1);
    EXPECT_TRUE(DataManager::TutorialIsCompleted());
    EXPECT_EQ(OnDisk().GetInt("TutorialCompleted"), 1);
  }
  DataManager::TutorialIsCompleted(true);  // no game manager: still stored
  EXPECT_TRUE(DataManager::TutorialIsCompleted());
}

TEST_F(DataManagerTest, SessionValues) {
  EXPECT_EQ(DataManager::User().ID, "");
  EXPECT_EQ(DataManager::UserID(), "");
  EXPECT_EQ(DataManager::Credits(), 0);
  EXPECT_EQ(DataManager::LatestPostMatchData(), nullptr);

  // The first connect's value wins: 1700000000 stays although 1800000000 follows.
  DataManager::SetCreatedDateOnConnect(1700000000);
  DataManager::SetCreatedDateOnConnect(1800000000);  // a later connect of the same run
  EXPECT_EQ(DataManager::CreatedDate(), 1700000000);

  DataManager::UserRank(Rank{12, 20, 0, 0});
  // The rank is read back through the user, which shows that the two accessors share one value.
  EXPECT_EQ(DataManager::User().Rank, (Rank{12, 20, 0, 0}));

  DataManager::Facebook::ID("fb");
  // An id alone means connected; logged in needs the token too, which is not set here.
  EXPECT_TRUE(DataManager::Facebook::IsConnected());
  EXPECT_FALSE(DataManager::Facebook::IsLoggedIn());
  EXPECT_EQ(Config::GetContentInfoVersionString(), "1.0");
}

TEST_F(DataManagerTest, TokensNeverReachTheLog) {
  DataManager::APIToken("api-secret-123");
  DataManager::Facebook::Token("fb-secret-456");
  DataManager::Firebase::Token("firebase-secret-789");
  // Setting a token is enough to register it: the three secrets become "***" and the text between
  // them is left alone.
  EXPECT_EQ(engine::Log::Redact("a api-secret-123 b fb-secret-456 c firebase-secret-789"), "a *** b *** c ***");
  EXPECT_EQ(DataManager::APIToken(), "api-secret-123");
}

}  // namespace
}  // namespace Skarnvald
