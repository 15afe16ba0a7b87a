/*
 * Checks the content address look-ups and the asset update check. The first three tests compare
 * plain look-ups with expected addresses, including the answer for values that have none. The
 * fixture then builds a temporary folder with a remote file and a cache; Catalogue adds a listing
 * of that file, and RunCheck drives the check as a routine on a headless world. The callbacks of
 * the check fill progress_ and failures_, which the tests read afterwards, so a test that needs a
 * listing must call Catalogue before RunCheck.
 */
#include "game/helpers/content_address_helper.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content_store.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"
#include "game/helpers/testdata/fake_content_format.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

using H = ContentAddressHelper;

TEST(ContentAddressHelperTest, AddressesFollowTheTables) {
  EXPECT_EQ(H::GetManagerAddress(H::ManagerType::ASSET), "Managers/Asset Manager");
  EXPECT_EQ(H::GetManagerAddress(H::ManagerType::QUALITY), "Managers/Quality Manager");
  EXPECT_EQ(H::GetManagerAddress(H::ManagerType::NONE), "");
  // Numbers without a bank of their own fall back to the music bank, unlike the other look-ups
  // here, which answer with an empty address.
  for (int v : {0, 18, -1})
    EXPECT_EQ(H::GetSoundBankAddressFromType(H::SoundBankType(v)), "SoundBanks/Music_SoundBank") << v;
  EXPECT_EQ(H::GetSoundBankAddressFromType(H::SoundBankType::VFX), "SoundBanks/VFX_SoundBank");
  EXPECT_EQ(H::GetSoundBankAddressFromType(H::SoundBankType::FACTION_ULVEXIS), "SoundBanks/FactionUlvexis_SoundBank");
  EXPECT_EQ(H::GetCaptainAddressFromID(Captain::CaptainType::LORD_VAELORIN_SKARRETH), "Captains/LordVaelorinSkarreth");
  // A declared captain can lack an address too; it then gets the same empty answer as NONE.
  EXPECT_EQ(H::GetCaptainAddressFromID(Captain::CaptainType::ZHAOLOCH), "");
  EXPECT_EQ(H::GetCaptainAddressFromID(Captain::CaptainType::NONE), "");
  EXPECT_EQ(H::GetRealmAddressFromID(Realm::RealmType::OSTREL, GameFormatType::LANDSCAPE), "Realms/Ostrel Landscape");
  EXPECT_EQ(H::GetRealmAddressFromID(Realm::RealmType::OSTREL, GameFormatType::PORTRAIT), "Realms/Ostrel Portrait");
  EXPECT_EQ(H::GetRealmAddressFromID(Realm::RealmType::NONE, GameFormatType::LANDSCAPE), "");
}

TEST(ContentAddressHelperTest, UnitAddressesAreCamelCaseWithFourExceptions) {
  using U = Unit::UnitType;
  // The first four rows follow the camel-case rule and so does VINDICAR. The exceptions are
  // IXALOT_GUARD, which loses its first word, two names spelt differently from the enumerator, and
  // WITCH_SIDHRA, which keeps a space.
  const std::pair<U, const char*> cases[] = {
      {U::KESTRANE, "Units/Kestrane"},
      {U::LORD_BASTIVAR, "Units/LordBastivar"},
      {U::BEAST_OF_VRASMOTH, "Units/BeastOfVrasmoth"},
      {U::WANCONJURER_OF_ULVEXIS, "Units/WanconjurerOfUlvexis"},
      {U::VINDICAR, "Units/Vindicar"},
      {U::IXALOT_GUARD, "Units/Guard"},
      {U::ASHWROUGHT_BERZERKER, "Units/AshwroughtBerserker"},
      {U::WITCH_SIDHRA, "Units/Witch Sidhra"},
      {U::HORNBRUTE_THARMATURGE, "Units/HornbruteThaumaturge"},
      {U::NONE, ""},
      {U(6), ""},  // a gap in the numbering
  };
  for (const auto& [type, address] : cases) EXPECT_EQ(H::GetUnitAddressFromID(type), address) << int(type);
  // Sweeps the numbers 1 to 99 and counts those with an address, so a row that is added or dropped
  // shows up even when the list above does not name it.
  int named = 0;
  for (int i = 1; i < 100; ++i)
    if (!H::GetUnitAddressFromID(U(i)).empty()) ++named;
  EXPECT_EQ(named, 69);
}

TEST(ContentAddressHelperTest, TheVideoFollowsTheRunsFormat) {
  {
    // The layout holds for the enclosing block only; true selects the landscape variant of the
    // splash.
    testing::ScopedLayout layout(true);
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::LOADING_SPLASH), "Videos/Video_GameStartupSplash Landscape");
  }
  {
    testing::ScopedLayout layout(false);
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::LOADING_SPLASH), "Videos/Video_GameStartupSplash Portrait");
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType(4)), "");
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType(-1)), "");
  }
  // The tutorial clips are the same picture in both formats.
  for (bool landscape : {true, false}) {
    testing::ScopedLayout layout(landscape);
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::TUTORIAL_SHOP), "Videos/Video_TutorialShop");
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::TUTORIAL_BOARD), "Videos/Video_TutorialBoard");
    EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::TUTORIAL_BATTLE), "Videos/Video_TutorialBattle");
  }
  // No ScopedLayout is alive here, so this checks the portrait default and that the blocks above
  // left nothing behind.
  EXPECT_EQ(H::GetVideoAddressFromType(H::VideoType::LOADING_SPLASH), "Videos/Video_GameStartupSplash Portrait");
}

// The check against a real store with a remote folder.
class AssetUpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Debug = true;
    // Process id and test name keep tests that run at the same time out of each other's folders;
    // the removal below clears what an aborted run with the same name left.
    root_ = std::filesystem::temp_directory_path() / ("skv_check_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "remote");
    // The name of 1000 characters makes the file long enough to need several chunks of 128 bytes,
    // at least eight, so that a download spans enough steps to report progress more than once.
    body_ = R"({ "name": "Remote", "children": [ { "name": ")" + std::string(1000, 'x') + R"(" } ] })";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // store can read it.
    std::ofstream(root_ / "remote/r.json") << body_;
    auto& store = engine::ContentStore::Of(harness_.world());
    store.SetCacheFolder(root_ / "cache");
    store.SetDownloadChunkBytes(128);
  }
  void TearDown() override {
    // Debug is a static setting that outlives the fixture, so it is reset for the tests that
    // follow.
    Config::Debug = false;
    std::filesystem::remove_all(root_);
  }
  // Lists r.json under address R with the label RemoteContent. The size is the caller's to choose,
  // which lets a test announce a length that differs from the real file.
  void Catalogue(std::int64_t size) {
    std::ofstream(root_ / "catalogue.json")
        << R"({ "remote": { "source": "remote" }, "entries": [ { "address": "R", "file": "r.json",
              "labels": ["RemoteContent"], "remote": { "size": )"
        << size << " } } ] }";
    ASSERT_TRUE(engine::ContentStore::Of(harness_.world()).AddCatalogue(root_ / "catalogue.json"));
  }
  // Runs the check to its end.
  void RunCheck() {
    bool ended = false;
    // The lambda captures nothing and takes pointers as parameters, because parameters are copied
    // into the coroutine frame while captures would stay in the lambda object.
    auto routine = [](AssetUpdateCheckTest* t, bool* ended) -> engine::Routine {
      co_await H::CheckForAssetUpdates(
          [t](std::int64_t d, std::int64_t total) {
            t->progress_.push_back({d, total});
          },
          [t](const std::string& m) { t->failures_.push_back(m); });
      *ended = true;
    };
    engine::RoutineScheduler::Of(harness_.world()).Start(routine(this, &ended));
    // The limit of 200 steps turns a check that does not finish into a test failure instead of an
    // endless loop.
    ASSERT_TRUE(harness_.StepUntil([&] { return ended; }, 200));
  }

  engine::HeadlessHarness harness_;
  std::filesystem::path root_;
  std::string body_;
  // Pairs of bytes done and bytes in total, in the order of the calls.
  std::vector<std::pair<std::int64_t, std::int64_t>> progress_;
  std::vector<std::string> failures_;
};

TEST_F(AssetUpdateCheckTest, NothingToFetchEndsWithoutProgress) {
  engine::LogCapture log;
  RunCheck();
  EXPECT_TRUE(progress_.empty());
  EXPECT_TRUE(failures_.empty());
  EXPECT_TRUE(log.Contains("Checking Assets..."));
  EXPECT_TRUE(log.Contains("Assets are up to date."));
}

TEST_F(AssetUpdateCheckTest, ADownloadReportsEachFrameAndOnceMoreAtTheEnd) {
  const auto size = std::int64_t(body_.size());
  Catalogue(size);
  engine::LogCapture log;
  RunCheck();
  EXPECT_TRUE(failures_.empty());
  // Must be an ASSERT: the checks below index the last two entries and would read out of bounds on
  // a shorter list.
  ASSERT_GT(progress_.size(), 3u);
  for (std::size_t i = 0; i < progress_.size(); ++i) {
    EXPECT_EQ(progress_[i].second, size);
    if (i) {
      EXPECT_GE(progress_[i].first, progress_[i - 1].first);
    }
  }
  EXPECT_EQ(progress_.back().first, size);
  EXPECT_LT(progress_[progress_.size() - 2].first, size);  // the last call is the extra one
  EXPECT_TRUE(log.Contains("Need to download " + std::to_string(size) + " bytes..."));
  EXPECT_TRUE(log.Contains("Download Progress: " + std::to_string(size) + "b / " + std::to_string(size) + "b"));
  EXPECT_TRUE(log.Contains("Download Completed!"));
  EXPECT_TRUE(std::filesystem::exists(root_ / "cache/r.json"));
}

TEST_F(AssetUpdateCheckTest, AFailedDownloadReportsItsStatusOnce) {
  Catalogue(std::int64_t(body_.size()) + 5);  // the listed size does not match
  engine::LogCapture log;
  RunCheck();
  // Stops the test when the list is empty, since the next line reads its first entry.
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], "Download Handle Failed. Status: Failed");
  EXPECT_FALSE(log.Contains("Download Completed!"));
  // Starting at 1 keeps i - 1 valid and skips the loop when no progress came in at all.
  for (std::size_t i = 1; i < progress_.size(); ++i) EXPECT_GE(progress_[i].first, progress_[i - 1].first);
}

TEST_F(AssetUpdateCheckTest, AFailedSizeRequestReportsIt) {
  // The size is of no importance here, as the check ends at the size request, before a download
  // could report progress.
  Catalogue(10);
  engine::ContentStore::Of(harness_.world()).SetRemoteSource("");
  RunCheck();
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], "Size Handle Failed. Status: Failed");
  EXPECT_TRUE(progress_.empty());
}

}  // namespace
}  // namespace Skarnvald
