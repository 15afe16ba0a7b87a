/*
 * Lets the app frame run without network or media and turns what happens into one ordered list of
 * strings. Pages, dialogs, backgrounds, sounds and service calls append to that list, so a test
 * can check order across them by comparing the joined text. FrameTest clears the shared state,
 * registers the recording types, loads the test catalogue and swaps in the fake services before a
 * test body runs. A test then makes the UI manager with MakeGui before it uses the page helpers,
 * which dereference it.
 */
#pragma once
// Shared set-up of the app frame's tests: a headless world with the frame's test content
// (testdata/frame), components that record what the frame does to them, and fakes of
// the services the start-up calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/back_logic.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/i_background_manager.h"
#include "app/pages/i_common_ui_sounds.h"
#include "app/pages/i_error_message_modal.h"
#include "app/pages/i_settings_menu.h"
#include "app/pages/modal.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/testing/headless_harness.h"
#include "online/i_game_starter.h"
#include "online/i_page_service.h"

namespace Skarnvald::frame_test {

// One list for the whole process, which outlives a test; SetUp empties it so that no events carry
// over.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
inline void Record(std::string e) { Events().push_back(std::move(e)); }
// Joins with single spaces and no trailing one: "show:A" and "hide:A" become "show:A hide:A", and
// an empty list gives an empty string.
inline std::string Joined(const std::vector<std::string>& events) {
  std::string out;
  for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
  return out;
}
// Matches the whole event text, prefix and suffix included; part of an event is not found.
inline bool Recorded(const std::string& e) {
  for (const auto& x : Events())
    if (x == e) return true;
  return false;
}

// Shows when content creates a manager. Awake reads the label, which content sets through the
// field registered in RegisterTestTypes.
class RecordingManager : public engine::Component {
 public:
  std::string label;

 protected:
  void Awake() override { Record("created:" + label); }
};

// One page class serves for any page state: it learns its state on waking and puts that name into
// its events, so instances can be told apart in the list.
class TestPage : public engine::Cloneable<TestPage, GamePage> {
 public:
  int beforeShowFrames = 0;
  PageState state = PageState::EMPTY;

  // EmptyFail fails with an empty message, and Never calls neither callback, which leaves the
  // request pending.
  enum class Reply { Success, Fail, EmptyFail, Never };
  // Static, so a test can choose the reply before the page exists. It applies to all instances
  // until SetUp restores Success.
  static inline Reply reply = Reply::Success;
  static inline std::vector<std::string> requests;

  // A beforeShowFrames of 2 puts two frames between the two events, long enough to observe the
  // frame while a page is still preparing. With 0 both are recorded without a wait.
  engine::Routine OnBeforeShow() override {
    Record("beforeShow:" + Name());
    for (int i = 0; i < beforeShowFrames; ++i) co_await engine::NextFrame();
    Record("beforeShowDone:" + Name());
  }
  engine::Routine OnShow() override {
    Record("show:" + Name());
    co_return;
  }
  void OnShowComplete() override { Record("showComplete:" + Name()); }
  void OnHide() override { Record("hide:" + Name()); }

  // The callback runs before this returns, so a caller meets its reply while still inside its own
  // LoadData call. The field map is ignored; the address is recorded for each kind of reply.
  void LoadData(const std::string& url, const FieldMap*, SuccessCallback ok, FailCallback fail) override {
    requests.push_back(url);
    switch (reply) {
      case Reply::Success: ok(engine::Json::Parse(R"({"data":{"n":1}})")); break;
      case Reply::Fail: fail("server said no"); break;
      case Reply::EmptyFail: fail(""); break;
      case Reply::Never: break;
    }
  }

  std::string Name() const { return std::string(engine::EnumName(state)); }

 protected:
  // Takes the state the page manager holds as current at this moment. Without a page manager it
  // stays EMPTY.
  void Awake() override {
    if (PageManager* pm = GUIManager::Page()) state = pm->CurrentPageInfo().pageState;
  }
};

class TestModal : public engine::Cloneable<TestModal, Modal> {
 public:
  engine::Routine OnBeforeShow() override {
    Record("modalBeforeShow:" + Name());
    co_return;
  }
  engine::Routine OnShow() override {
    Record("modalShow:" + Name());
    co_return;
  }
  void OnHide() override { Record("modalHide:" + Name()); }
  std::string Name() const { return std::string(engine::EnumName(Type())); }
};

// Keeps the callbacks it is handed instead of running them, so a test can play the player's quit
// or close by calling them itself.
class TestSettingsModal : public engine::Cloneable<TestSettingsModal, Modal>, public ISettingsMenu {
 public:
  void Setup() override { Record("settingsSetup"); }
  void SetOnQuitConfirm(std::function<void()> a) override { onQuit = std::move(a); }
  void SetOnClose(std::function<void()> a) override { onClose = std::move(a); }
  std::function<void()> onQuit, onClose;
};

// The text is kept in a member and left out of the event, so the event list does not depend on the
// wording.
class TestErrorModal : public engine::Cloneable<TestErrorModal, Modal>, public IErrorMessageModal {
 public:
  void Setup(const std::string& t) override {
    text = t;
    Record("errorSetup");
  }
  std::string text;
};

class TestBackground : public engine::Component, public IBackgroundManager {
 public:
  // Records and finishes at once, so a caller awaiting a background change is not held up by a
  // load.
  engine::Routine Set(BackgroundConfig::BackgroundType type) override {
    Record("background:" + std::string(engine::EnumName(type)));
    co_return;
  }
  void ToggleCaptainVisibility(bool toggle) override { Record(std::string("captain:") + (toggle ? "on" : "off")); }
  void UnloadCurrentBackground() override { Record("background:unload"); }
};

// The app's own types are registered first and the recording ones after them, under the names the
// test content uses.
inline void RegisterTestTypes() {
  RegisterAppComponentTypes();
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<RecordingManager>("RecordingManager").Field("label", &RecordingManager::label);
  GamePage::RegisterPageType<TestPage>("TestPage");
  // Adds a field to the type the line above registered, so the two must keep this order.
  r.Extend<TestPage>("TestPage", "TestPage").Field("beforeShowFrames", &TestPage::beforeShowFrames);
  Modal::RegisterModalType<TestModal>("TestModal");
  Modal::RegisterModalType<TestSettingsModal>("TestSettingsModal");
  Modal::RegisterModalType<TestErrorModal>("TestErrorModal");
  r.Register<TestBackground>("TestBackground");
}

inline std::filesystem::path SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// Base of the frame's tests. The public-facing switches at the end, such as connected or
// resumeSucceeds, steer the fake services and may be changed in the middle of a test.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the seed and the running test, so tests do not share preferences. Leftovers of
    // an earlier run are removed before the directory is made.
    prefsDir_ = std::filesystem::temp_directory_path() /
                ("skv_frame_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(prefsDir_);
    std::filesystem::create_directories(prefsDir_);
    engine::Prefs::SetDefaultPath(prefsDir_ / "prefs.json");
    // The list, the page's reply and requests, the back stack and the page-change event are static
    // and survive a world, so they are reset here for each test.
    Events().clear();
    TestPage::reply = TestPage::Reply::Success;
    TestPage::requests.clear();
    BackLogic::ClearStack(BackLogic::InterceptType::ALL);
    PageManager::OnPageChange().Clear();
    // The link holds a pointer to a member of this fixture, so the member has to outlive the
    // world's use of it.
    engine::Links::Of(h.world()).Provide<ICommonUISounds>(&sounds_);
    RegisterTestTypes();
    std::string error;
    ASSERT_TRUE(
        engine::ContentStore::Of(h.world()).AddCatalogue(SourceDir() / "app/testdata/frame/catalogue.json", &error))
        << error;
    // Replaces the process-wide services; it has to happen before a game manager starts and calls
    // them.
    GameManager::services() = FakeServices();
  }
  void TearDown() override {
    // The world goes first, while the fixture that its callbacks point into is intact. The default
    // services come back next, because the fakes capture this fixture and would dangle after it.
    h.world().Reset();
    GameManager::services() = GameManager::DefaultServices();
    engine::Log::ClearSecrets();
    std::filesystem::remove_all(prefsDir_);
  }

  // The common UI sounds are recorded as "sound:<type>".
  class RecordedSounds final : public ICommonUISounds {
   public:
    void PlayCommonUISound(int sound) override { Record("sound:" + std::to_string(sound)); }
  };
  RecordedSounds sounds_;

  // Services that record their calls; nothing of the real network or media.
  GameManager::Services FakeServices() {
    GameManager::Services s;
    s.addRestClient = [](engine::Node&) { Record("addRestClient"); };
    s.addInputManager = [](engine::Node&) { Record("addInputManager"); };
    s.setGameInputIsTouch = [](bool touch) { Record(std::string("touch:") + (touch ? "1" : "0")); };
    s.initQuality = [] { Record("initQuality"); };
    // Both callbacks, progress and error, are ignored, so the check counts as finished without
    // trouble. The one-frame wait here and in the two services below makes the start-up really
    // suspend on them.
    s.checkForAssetUpdates = [](std::function<void(std::int64_t, std::int64_t)>,
                                std::function<void(const std::string&)>) -> engine::Routine {
      Record("checkAssets");
      co_await engine::NextFrame();
    };
    s.initAssets = []() -> engine::Routine {
      Record("initAssets");
      co_await engine::NextFrame();
    };
    s.initAudio = []() -> engine::Routine {
      Record("initAudio");
      co_await engine::NextFrame();
    };
    s.playStartupVideo = [this] {
      Record("playVideo");
      videoPlaying = true;
      // Unscaled time, so a paused or slowed world does not change how long the video counts as
      // played.
      videoStart = h.world().unscaledTime();
    };
    // The video controller's rule: a video that played less than the minimum ends at
    // the minimum, running the callback then; otherwise the callback runs at once.
    s.stopVideoWithMinDuration = [this](float minimum, std::function<void()> done) {
      // With a minimum of 3 and 1 second played, the callback runs 2 seconds later. With 3 or more
      // played, or no video playing, it runs before this returns.
      const double played = h.world().unscaledTime() - videoStart;
      if (!videoPlaying || played >= minimum) {
        if (done) done();
        return;
      }
      GameManager* gm = GameManager::Instance();
      engine::Tweens::DelayedCall(gm, float(minimum - played), [this, done] {
        videoPlaying = false;
        Record("videoStopped");
        // The played time was measured unscaled, so the remaining delay must be unscaled as well.
        if (done) done();
      }).SetUnscaledTime();
    };
    // These read the fixture's members at each call, so a change made during a test is seen by the
    // next call.
    s.isConnected = [this] { return connected; };
    s.tutorialCompleted = [this] { return tutorialCompleted; };
    s.userName = [this] { return userName; };
    // A forced token "abc" is recorded as "token:abc:forced", an unforced one as "token:abc".
    s.setSessionToken = [](const std::string& token, bool forced) {
      Record("token:" + token + (forced ? ":forced" : ""));
    };
    // The call is noted even when it is set to fail; failing means that done never runs.
    s.postResume = [this](const FieldMap& fields, std::function<void()> done) {
      resumeCalls.push_back(fields);
      if (resumeSucceeds && done) done();
    };
    s.utcNow = [this] { return now; };
    return s;
  }

  // The UI manager content, made and awake.
  GUIManager* MakeGui() {
    // Loads the manager from the test catalogue, so SetUp must have added it. The handle is also
    // kept in the fixture, beyond the end of this function.
    engine::InstanceHandle handle = engine::ContentStore::Of(h.world()).InstantiateAsync("Managers/GUI Manager");
    guiHandle = handle;
    EXPECT_TRUE(h.StepUntil([&] { return handle.IsDone(); }, 10));
    EXPECT_TRUE(handle.Succeeded()) << handle.error();
    // One more frame after creation, so the new components have been through a frame before the
    // caller uses them.
    h.StepFrame();
    return GUIManager::Instance();
  }
  PageManager& Pages() { return *GUIManager::Page(); }
  ModalManager& Modals() { return *GUIManager::Modal(); }
  // False means that the sequence was still running when the wait ran out, not that the page was
  // refused; check Current for the page reached.
  bool ShowAndWait(PageState state, bool history, PageOptionsPtr opts = nullptr) {
    Pages().Show(state, std::move(opts), history);
    return Settle();
  }
  // Steps until no page or dialog sequence runs (and a few frames more for fades).
  bool Settle() {
    // Both managers must be quiet at the same moment, since a page change can overlap a dialog's
    // animation. The extra frames run after a timeout too, and do not alter the result.
    bool ok = h.StepUntil([&] { return !Pages().IsShowing() && !Modals().IsAnimating(); }, 600);
    h.StepFrames(10);
    return ok;
  }
  PageState Current() { return Pages().CurrentPageInfo().pageState; }

  // Members are destroyed in reverse order: the handle below goes before the world, and the sounds
  // above outlive it.
  engine::HeadlessHarness h;
  engine::InstanceHandle guiHandle;
  std::filesystem::path prefsDir_;
  bool videoPlaying = false;
  double videoStart = 0;
  bool connected = true;
  bool tutorialCompleted = true;
  std::string userName = "Aldric";
  std::vector<FieldMap> resumeCalls;
  bool resumeSucceeds = true;
  std::int64_t now = 133000000000000000LL;
};

}  // namespace Skarnvald::frame_test
