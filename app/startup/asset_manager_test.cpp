/*
 * Checks the common start of the content services against fakes whose timing and number of reports
 * are chosen per test. The fixture builds an asset manager in a headless world, runs its Init as a
 * routine there and notes the frame in which it ended. Tests then step frames and compare the
 * counter, that end frame and the captured log. Covered are the wait for all services, double
 * reports, missing or declared absent services and a second instance.
 */
#include "app/startup/asset_manager.h"

#include <gtest/gtest.h>

#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

// A content service that reports after a number of frames (or never, or twice).
class FakeService : public IEffectManager, public IRealmManager, public IVideoManager {
 public:
  // With zero frames the service reports during its very start, before Init has reached its wait;
  // with zero reports it ends silently.
  explicit FakeService(int frames, int reports = 1) : frames_(frames), reports_(reports) {}
  engine::Routine Init(std::function<void()> OnComplete) override {
    ++started;
    for (int i = 0; i < frames_; ++i) co_await engine::NextFrame();
    for (int i = 0; i < reports_; ++i) OnComplete();
  }
  int started = 0;

 private:
  int frames_;
  int reports_;
};

// The effect service's start as its owner describes it: the addresses of "VFX" from the store.
class LabelEffectManager : public IEffectManager {
 public:
  // Copies the addresses out before the handle is released, then reports, so the list is complete
  // once the service counts as ready.
  engine::Routine Init(std::function<void()> OnComplete) override {
    auto handle = co_await engine::ContentStore::Current()->LoadResourceLocationsAsync("VFX");
    for (const auto& l : handle.Result()) addresses.push_back(l.PrimaryKey);
    handle.Release();
    OnComplete();
  }
  std::vector<std::string> addresses;
};

class AssetManagerTest : public ::testing::Test {
 protected:
  // The node is created in the harness world, and adding the component is what makes it the
  // singleton instance.
  AssetManager* Make() {
    engine::Node* node = engine::Node::Create("Asset Manager");
    return node->AddComponent<AssetManager>();
  }
  // Runs Init from a routine of the world and reports the frame it ended in (0: not yet).
  void RunInit(AssetManager* m) {
    // The lambda captures nothing and takes its data as parameters, since a coroutine keeps copies
    // of its parameters but not of the captures of a lambda that goes out of scope.
    auto routine = [](AssetManager* m, std::int64_t* endedIn) -> engine::Routine {
      co_await m->Init();
      *endedIn = engine::Time::frameCount();
    };
    engine::RoutineScheduler::Of(harness_.world()).Start(routine(m, &endedIn_));
  }

  engine::HeadlessHarness harness_;
  // Stays 0 while Init is still waiting, which the tests use as the sign that it has not ended.
  std::int64_t endedIn_ = 0;
};

TEST_F(AssetManagerTest, InitWaitsForAllFourServices) {
  AssetManager* m = Make();
  ASSERT_EQ(AssetManager::Instance(), m);
  // The delays differ so that the realms come last: effects after one frame, video and army after
  // two, realms after four.
  FakeService effects(1), realms(4), video(2);
  int armyStarted = 0;
  m->effectManager = &effects;
  m->realmManager = &realms;
  m->videoManager = &video;
  m->armyInit = [&](std::function<void()> done) -> engine::Routine {
    ++armyStarted;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    done();
  };
  RunInit(m);
  // All started side by side at once.
  EXPECT_EQ(armyStarted, 1);
  // No frame has been stepped yet, so this holds only if Init starts every service before it waits
  // for one.
  EXPECT_EQ(effects.started + realms.started + video.started, 3);
  harness_.StepFrames(3);
  // Three frames cover the delays of one and two frames, but not the four of the realms.
  EXPECT_EQ(m->initCounter, 3);
  EXPECT_EQ(endedIn_, 0);  // the realms are still on their way
  harness_.StepFrames(3);
  EXPECT_EQ(m->initCounter, 4);
  EXPECT_GE(endedIn_, 4);
  EXPECT_EQ(AssetManager::Effects(), &effects);
  EXPECT_EQ(AssetManager::Realms(), &realms);
}

TEST_F(AssetManagerTest, ASecondReportCannotStandInForAMissingOne) {
  AssetManager* m = Make();
  // Four reports arrive in total, two from effects and one each from video and army. Counting
  // reports instead of slots would therefore end the start without the realms.
  FakeService twice(0, 2), never(0, 0), video(0);
  m->effectManager = &twice;
  m->realmManager = &never;
  m->videoManager = &video;
  m->armyInit = [](std::function<void()> done) -> engine::Routine {
    done();
    co_return;
  };
  // The capture has to exist before RunInit, because the doubled report is logged while the
  // services are being started.
  engine::LogCapture log;
  RunInit(m);
  harness_.StepFrames(5);
  EXPECT_EQ(m->initCounter, 3);
  EXPECT_EQ(endedIn_, 0);
  EXPECT_TRUE(log.Contains("EffectManager reported ready more than once"));
}

TEST_F(AssetManagerTest, AServiceMissingFromTheContentIsLoggedAndDoesNotHoldTheStart) {
  AssetManager* m = Make();
  // Army and realms are left unset on purpose; effects and video are the ones that really report.
  LabelEffectManager effects;
  m->effectManager = &effects;
  FakeService video(0);
  m->videoManager = &video;
  auto& store = engine::ContentStore::Of(harness_.world());
  // The test catalogue is found from the source directory in the environment, or from the working
  // directory when that is unset.
  const char* src = std::getenv("SKV_SOURCE_DIR");
  ASSERT_TRUE(store.AddCatalogue(std::filesystem::path(src ? src : ".") / "engine/testdata/content/catalogue.json"));
  engine::LogCapture log;
  RunInit(m);
  harness_.StepFrames(3);
  // Two slots were counted as missing and two by their services, which makes four.
  EXPECT_EQ(m->initCounter, 4);
  EXPECT_NE(endedIn_, 0);
  EXPECT_TRUE(log.Contains("no ArmyManager in the asset manager content"));
  EXPECT_TRUE(log.Contains("no RealmManager in the asset manager content"));
  EXPECT_EQ(effects.addresses, (std::vector<std::string>{"VFX/Arrow", "VFX/Bullet", "VFX/Stun"}));
}

TEST_F(AssetManagerTest, AServiceDeclaredAbsentIsNoContentError) {
  AssetManager* m = Make();
  m->armyInit = [](std::function<void()> done) -> engine::Routine {
    done();
    co_return;
  };
  FakeService video(0);
  m->videoManager = &video;
  // Must come before RunInit, since Init asks the links about absence when it builds its service
  // table.
  engine::Links::Of(harness_.world()).Absent<IEffectManager>("not built yet");
  engine::LogCapture log;
  RunInit(m);
  harness_.StepFrames(3);
  EXPECT_EQ(m->initCounter, 4);
  // Gives the level of the first captured line holding the text. If there is none the test fails,
  // and Debug is returned only to give the lambda a value.
  auto levelOf = [&](const std::string& part) {
    for (const auto& [level, line] : log.lines())
      if (line.find(part) != std::string::npos) return level;
    ADD_FAILURE() << "nothing logged about " << part;
    return engine::LogLevel::Debug;
  };
  EXPECT_EQ(levelOf("no EffectManager"), engine::LogLevel::Info);
  // Only what was declared is excused.
  EXPECT_EQ(levelOf("no RealmManager in the asset manager content"), engine::LogLevel::Error);
}

TEST_F(AssetManagerTest, TheFirstInstanceWins) {
  AssetManager* first = Make();
  // The second component is still created, but it is marked as a duplicate and does not replace
  // the first.
  AssetManager* second = Make();
  EXPECT_EQ(AssetManager::Instance(), first);
  EXPECT_TRUE(second->isDuplicate());
}

}  // namespace
}  // namespace Skarnvald
