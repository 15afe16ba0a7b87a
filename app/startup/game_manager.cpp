/*
 * Takes the app from launch to its first page and keeps the time by which a later resume is
 * judged. Start runs StartUp, which creates the managers in order and ends on a test page or in
 * StartConnectFlow; Connect shows the connecting page, and StartGame picks the page that follows
 * it. Work done by other systems goes through the replaceable hooks in Services, which belong to
 * the current world. A failed step sets startupFailed_, and StartUp gives up when it next checks
 * that flag.
 */
#include "app/startup/game_manager.h"

#include <charconv>
#include <chrono>

#include "app/device/camera_manager.h"
#include "app/device/input_manager.h"
#include "app/device/quality_manager.h"
#include "app/media/audio_manager.h"
#include "app/media/video_player_controller.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/asset_manager.h"
#include "app/startup/front_end_router.h"
#include "app/startup/manager_wiring.h"
#include "engine/content/component_registry.h"
#include "engine/core/device_info.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/runtime_platform.h"
#include "engine/data/prefs.h"
#include "game/helpers/util.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"
#include "online/login_manager.h"

namespace Skarnvald {

namespace {

// Ends at once, so a hook that has to return a routine can still be awaited when its manager does
// not exist.
engine::Routine Nothing() { co_return; }

// 1601-01-01 to 1970-01-01 in 100-ns intervals.
constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

}  // namespace

// The hooks look their managers up when they are called, not when the set is built, because most
// of the managers are created later by StartUp. With the manager missing, a hook does nothing or
// finishes at once.
GameManager::Services GameManager::DefaultServices() {
  Services s;
  s.addRestClient = [](engine::Node& node) { node.AddComponent<APICallManager>(); };
  s.addInputManager = [](engine::Node& node) { node.AddComponent<InputManager>(); };
  s.addManagerWiring = [](engine::Node& node) {
    // Checked first, so a node that already carries the wiring does not get a second one.
    if (!node.GetComponent<ManagerWiring>()) node.AddComponent<ManagerWiring>();
  };
  s.setGameInputIsTouch = [](bool touch) {
    if (InputManager* input = InputManager::Instance()) input->GameInputIsTouch = touch;
  };
  s.initQuality = [] {
    QualityManager* quality = QualityManager::Instance();
    if (!quality) return;
    // Frame-rate samples count only once the player is in the game.
    if (!quality->appStarted) quality->appStarted = &GameManager::AppStartedNow;
    // The set-up ends with the camera register's screen check, so the screen's size is
    // read again once the tier's render settings are in place.
    quality->Init(engine::CurrentRuntimePlatform(), [] {
      if (CameraManager* cameras = GUIManager::Camera()) cameras->CheckScreenSize();
    });
  };
  s.checkForAssetUpdates = [](std::function<void(std::int64_t, std::int64_t)> progress,
                              std::function<void(const std::string&)> fail) {
    return ContentAddressHelper::CheckForAssetUpdates(std::move(progress), std::move(fail));
  };
  s.initAssets = [] {
    AssetManager* assets = AssetManager::Instance();
    if (!assets) return Nothing();
    ManagerWiring::ProvideServices(*assets);
    return assets->Init();
  };
  s.initAudio = [] {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return Nothing();
    audio->FillMissingDefaults();
    return audio->Init();
  };
  s.playStartupVideo = [] {
    VideoPlayerController* video = GUIManager::Video();
    if (!video) return;
    VideoPlayerController::PlaybackSettings settings;
    settings.Type = ContentAddressHelper::VideoType::LOADING_SPLASH;
    settings.IsFullscreen = true;
    video->Play(settings);
  };
  s.stopVideoWithMinDuration = [](float seconds, std::function<void()> done) {
    // Without a player there is no video to wait for, and done runs at once; otherwise the page
    // that waits for it would not appear.
    if (VideoPlayerController* video = GUIManager::Video())
      video->StopWithMinDuration(seconds, std::move(done));
    else if (done)
      done();
  };
  s.isConnected = [] { return LoginManager::Instance().IsConnected(); };
  s.tutorialCompleted = [] { return DataManager::TutorialIsCompleted(); };
  s.userName = [] { return DataManager::User().Name; };
  s.setSessionToken = [](const std::string& token, bool forced) {
    DataManager::APIToken(token);
    DataManager::BuildWithForcedToken(forced);
  };
  s.postResume = [](const FieldMap& fields, std::function<void()> done) {
    APICallManager* api = APICallManager::Instance();
    // Nothing is sent and done is not called, so the stored resume time stays old and the next
    // check tries again.
    if (!api) return;
    // The callback keeps its own copy of done, because the reply comes after this hook has
    // returned.
    api->Post(fields, "user/resume", [done](const engine::Json&) {
      if (done) done();
    });
  };
  s.utcNow = [] {
    using namespace std::chrono;
    // Counts 100-ns ticks since 1970 and moves them to the 1601 epoch: one second after the start
    // of 1970 gives 10000000 + 116444736000000000 = 116444736010000000.
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, kFileTimeTicksPerSecond>>>(
                           system_clock::now().time_since_epoch())
                           .count();
    return ticks + kFileTimeUnixEpoch;
  };
  return s;
}

namespace {
// The start-up's hooks belong to the world, like its links: each new world (each test)
// starts from the defaults, and nothing set in one run leaks into the next.
struct StartupServices final : engine::WorldService {
  explicit StartupServices(engine::World&) : services(GameManager::DefaultServices()) {}
  GameManager::Services services;
};
}  // namespace

// Returns the hooks for reading and for replacing. An entry may be cleared, so callers test each
// one before they use it. A change made while no world exists is lost at the next call, which
// fills the set anew.
GameManager::Services& GameManager::services() {
  engine::World* world = engine::World::Current();
  if (!world) {
    // Without a world nothing else runs; a fresh set serves the caller alone.
    thread_local Services detached;
    detached = DefaultServices();
    return detached;
  }
  return world->Service<StartupServices>().services;
}

// Falls back to the system clock when the hook is cleared, so callers get a usable time either
// way.
std::int64_t GameManager::UtcNowFileTime() {
  auto& now = services().utcNow;
  return now ? now() : DefaultServices().utcNow();
}

// Registers here and not in Start, so the sign-in and the push routing can reach the game manager
// before the start-up runs, and also when runStartRoutine is off.
void GameManager::OnInstanceAwake() {
  Util::LogWithColor(Util::DebugColor::GREEN, "GameManager.Instance ready");
  if (engine::Links* links = engine::Links::Current()) links->Provide<IGameStarter>(this);
  FrontEndRouter::Install();
}

void GameManager::OnDestroy() {
  if (engine::Links* links = engine::Links::Current()) links->Withdraw<IGameStarter>(this);
  FrontEndRouter::Uninstall();
}

void GameManager::Start() {
  // A duplicate must not run the start-up, or every manager would be created a second time.
  if (isDuplicate() || !runStartRoutine) return;
  StartRoutine(StartUp());
}

// Marks the start-up as stopped without cancelling the routine, which notices at a later check of
// startupFailed_.
void GameManager::CatalogueFailed(const std::string& reason) { StopStartUp(reason); }

// The first reason is kept and logged; later calls are ignored, since one failure tends to bring
// on others.
void GameManager::StopStartUp(const std::string& reason) {
  if (startupFailed_) return;
  startupFailed_ = true;
  startupFailureReason_ = reason;
  engine::Log::Error("Start-up stopped: " + reason);
}

// The routine returns no result, so a failure is reported through startupFailed_ alone. The caller
// has to check that flag after each await before it uses the new manager.
engine::Routine GameManager::InstantiateManager(ManagerType type) {
  const std::string address = ContentAddressHelper::GetManagerAddress(type);
  engine::InstanceHandle handle = engine::ContentStore::Of(*node()->world()).InstantiateAsync(address, nullptr);
  co_await handle;
  if (!handle.Succeeded() || !handle.Result()) {
    handle.Release();
    // Every later step relies on the managers made before it, so the start-up stops
    // here, with the error on the log (and in the overlay when it exists).
    StopStartUp("the manager content \"" + address + "\" could not be instantiated");
    co_return;
  }
  // Kept and not released, because the manager stays in use after this routine ends.
  managerHandles_.push_back(handle);
}

namespace {
// One value for the whole process, unlike the hooks above, so it is carried over when a new world
// starts.
bool followScreenFormat = false;
}  // namespace

void GameManager::FollowScreenFormat(bool follow) { followScreenFormat = follow; }
bool GameManager::followsScreenFormat() { return followScreenFormat; }

// A square screen counts as landscape: 1000 by 1000 gives LANDSCAPE, 999 by 1000 gives PORTRAIT.
GameFormatType GameManager::ScreenFormat() {
  return engine::DeviceInfo::ScreenWidth() >= engine::DeviceInfo::ScreenHeight() ? GameFormatType::LANDSCAPE
                                                                                 : GameFormatType::PORTRAIT;
}

// Changes the field and the content store's variant together; if they differed, layouts would be
// loaded for one format while the code reckons with the other.
void GameManager::ApplyFormat(GameFormatType format) {
  gameFormat_ = format;
  engine::ContentStore::Of(*node()->world())
      .SetVariant(gameFormat_ == GameFormatType::LANDSCAPE ? engine::ContentStore::Variant::Landscape
                                                           : engine::ContentStore::Variant::Portrait);
}

// Compares the format on each frame but acts on a change alone: from 1920x1080 to 1080x1920 it
// runs once, from 1920x1080 to 1600x900 not at all.
void GameManager::Update() {
  if (!followsScreenFormat()) return;
  const GameFormatType now = ScreenFormat();
  if (now == gameFormat_) return;
  // Has to come before the page is shown again, so that the page is built from the new variant.
  ApplyFormat(now);
  PageManager* pages = GUIManager::Page();
  if (!pages) return;
  const PageState state = pages->CurrentPageInfo().pageState;
  // The page gets its own options back and no history entry, so turning the screen does not add a
  // step to the way back. EMPTY means there is no page to show again.
  if (state != PageState::EMPTY) pages->Show(state, pages->GetPageOptions(), false);
}

// Runs over many frames. The hooks are held by reference, so one that is replaced while the
// routine waits takes effect if its step is still to come.
engine::Routine GameManager::StartUp() {
  Services& s = services();
  // 1. The REST client and the input manager live on the game manager's own node.
  if (s.addRestClient) s.addRestClient(*node());
  if (s.addInputManager) s.addInputManager(*node());
  if (s.addManagerWiring) s.addManagerWiring(*node());

  // 2. The content format of the run; every layout variant follows it. It applies at
  // once, so the next step starts in this frame: each step waits only for what it
  // started.
  ApplyFormat(followsScreenFormat() ? ScreenFormat() : testingGameFormat);

  // 3. The UI manager.
  co_await InstantiateManager(ManagerType::GUI);
  if (startupFailed_) co_return;
  // The next step uses the page manager without a test of its own, so a UI without one has to end
  // the start here.
  if (!GUIManager::Page()) {
    StopStartUp("the UI manager content has no page manager");
    co_return;
  }

  // 4. The loading page.
  co_await GUIManager::Page()->ShowYieldable(PageState::LOADING, false);

  // 5, 6. The battle and the quality managers.
  co_await InstantiateManager(ManagerType::BATTLE);
  if (startupFailed_) co_return;
  co_await InstantiateManager(ManagerType::QUALITY);
  if (startupFailed_) co_return;

  // 7. System check.
  if (s.setGameInputIsTouch) s.setGameInputIsTouch(gameFormat_ == GameFormatType::PORTRAIT);
  // Comes after the quality manager has been created, because the default hook does nothing
  // without it.
  if (s.initQuality) s.initQuality();

  // 8. Remote content; a failure is reported and the start goes on with what is there.
  if (s.checkForAssetUpdates) {
    // Held weakly, because a callback may run after the game manager is gone; an error then still
    // reaches the log.
    engine::Weak<GameManager> self(this);
    co_await s.checkForAssetUpdates(
        [self](std::int64_t downloaded, std::int64_t total) {
          if (GameManager* gm = self.Get()) gm->OnDownloadProgress.Invoke(downloaded, total);
        },
        [self](const std::string& message) {
          if (GameManager* gm = self.Get()) gm->OnDownloadError.Invoke(message);
          engine::Log::Error(message);
        });
  }

  // 9, 10. The asset manager and its four content services.
  co_await InstantiateManager(ManagerType::ASSET);
  if (startupFailed_) co_return;
  if (s.initAssets) co_await s.initAssets();
  // A second check after the same manager: this one catches a failure reported while the asset
  // services start, as through CatalogueFailed.
  if (startupFailed_) co_return;

  // 11, 12. The audio manager and its sound banks.
  co_await InstantiateManager(ManagerType::AUDIO);
  if (startupFailed_) co_return;
  if (s.initAudio) co_await s.initAudio();

  // 13. Route.
  startupFinished_ = true;
  PageManager* pages = GUIManager::Page();
  // The test pages count in testing mode only, and the model viewer wins over the battles. Both
  // branches return before the connect flow, so no connect is started for them.
  if (isInTestingMode && isModelViewerMode) {
    if (pages) pages->Show(PageState::MODEL_VIEWER, false);
    co_return;
  }
  if (isInTestingMode && (isCustomBattleMode || isTutorialBattleMode)) {
    // With both battle flags set, the custom battle wins. The option's name tells the battle page
    // which kind to run.
    auto options = PageOptions::GetInstance(isCustomBattleMode ? "IS_CUSTOM_BATTLE" : "IS_TUTORIAL_BATTLE", true);
    if (pages) pages->Show(PageState::BATTLE_UI, options, false);
    co_return;
  }
  // Started before the connect, so it can play during it; StartGame stops it once its minimum time
  // has passed.
  if (!isInTestingMode && s.playStartupVideo) s.playStartupVideo();
  StartConnectFlow();
}

void GameManager::StartConnectFlow() {
  engine::Log::Info("START CONNECT FLOW");
  // Once StartGame has shown the first page, another call just logs. Connect has no such guard, so
  // the router can still start a new connect for a new identity.
  if (appStarted_) return;
  if (isInTestingMode) {
    // The test token and the first page have to be in place before Connect opens the connecting
    // page.
    if (services().setSessionToken) services().setSessionToken(apiToken, buildWithToken);
    if (isTestOptionSpecific) FirstPageAfterConnect = testPageStateSpecific;
  }
  Connect();
}

// The time is stored first, so the resume check counts from this connect.
void GameManager::Connect() {
  StoreResumeTime();
  if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::CONNECTING, false);
}

// Picks the first page by priority: user creation for a new user, the name page for a nameless
// one, then the page kept in FirstPageAfterConnect, and the main page when none was kept. A new
// user leaves appStarted_ false, so the connect flow can run again once the user exists.
void GameManager::StartGame(bool isNewUser) {
  Services& s = services();
  const bool completed = s.tutorialCompleted && s.tutorialCompleted();
  // An unfinished tutorial gives true in any mode, and a missing hook counts as unfinished. A
  // finished one gives true only when testing mode and debugForceTutorialMode are both on.
  isInTutorialMode = completed ? (isInTestingMode && debugForceTutorialMode) : true;

  auto stopVideo = [&s](std::function<void()> done) {
    if (s.stopVideoWithMinDuration)
      s.stopVideoWithMinDuration(MIN_STARTUP_VIDEO_SECONDS, std::move(done));
    else if (done)
      done();
  };

  if (isNewUser) {
    // Here the page waits for the video to end. Further down the page is shown first and the video
    // is stopped afterwards, with nothing left to call.
    stopVideo([] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::AUTH_CREATE_USER, false);
    });
    return;
  }

  const std::string name = s.userName ? s.userName() : std::string();
  PageState first = FirstPageAfterConnect;
  bool withHistory = true;
  // The marker counts anywhere in the name. This test comes before the one for EMPTY, so a
  // nameless user sees the name page even when another page was kept, and FirstPageAfterConnect is
  // left unchanged.
  if (name.find(NAMELESS_USER) != std::string::npos) {
    first = PageState::AUTH_CHANGE_NAME;
    withHistory = false;
  } else if (FirstPageAfterConnect == PageState::EMPTY) {
    FirstPageAfterConnect = MAIN_PAGE;
    first = MAIN_PAGE;
  }
  if (PageManager* pages = GUIManager::Page()) pages->Show(first, FirstPageOptionsAfterLogin, withHistory);
  // The options are meant for one showing; left in place, they would be handed to the page of a
  // later StartGame.
  FirstPageOptionsAfterLogin.reset();
  appStarted_ = true;
  stopVideo(nullptr);
}

void GameManager::CompleteTutorial() {
  isInTutorialMode = false;
  isTutorialBattleMode = false;
}

// With custom numbers 3 and 2 the fields are version = 3 and minor = 2. Otherwise version is 1 and
// the minor field is left out altogether.
FieldMap GameManager::GetContentVersionPostData() const {
  FieldMap data;
  if (useCustomContentInfoVersion) {
    data.Set("version", std::to_string(customContentInfoVersionMajor));
    data.Set("minor", std::to_string(customContentInfoVersionMinor));
  } else {
    data.Set("version", "1");
  }
  return data;
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused)
    OnAppPause();
  else
    OnAppResume();
}

// Returns 0 for a missing, malformed or overflowing value. The whole text has to be a number:
// "123abc" stops at the "a" and gives 0. To CheckAppResume a 0 looks like a time long past, so the
// resume call is due.
std::int64_t GameManager::ReadResumeTime() {
  const std::string text = engine::Prefs::Default().GetString(PLAYER_PREF_APP_RESUME, "");
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || ptr != last) return 0;
  return value;
}

void GameManager::StoreResumeTime() {
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetString(PLAYER_PREF_APP_RESUME, std::to_string(UtcNowFileTime()));
  // Written out at once, so the time is not lost if the app is ended while it is in the
  // background.
  prefs.Save();
}

// Tells the server about a resume when the player is connected and enough time has passed since
// the stored one. The stored time moves on only when the reply arrives, so an unanswered call
// leaves the next check due as well.
void GameManager::CheckAppResume() {
  Services& s = services();
  if (!s.isConnected || !s.isConnected()) return;
  const std::int64_t elapsedTicks = UtcNowFileTime() - ReadResumeTime();
  // The division drops part seconds: 25000000 ticks count as 2 seconds. Exactly
  // RESUME_AFTER_SECONDS is already enough.
  if (elapsedTicks / kFileTimeTicksPerSecond < RESUME_AFTER_SECONDS) return;
  if (!s.postResume) return;
  FieldMap fields{{"ignore", "ignore"}, {"type", "resume"}};
  // The reply may arrive after the game manager is destroyed; then it is ignored.
  engine::Weak<GameManager> self(this);
  s.postResume(fields, [self] {
    if (GameManager* gm = self.Get()) gm->OnCheckAppResume(engine::Json());
  });
}

void GameManager::OnCheckAppResume(const engine::Json&) { StoreResumeTime(); }

// The strings are the names by which the fields are found, so renaming one cuts it off from
// content that uses the old name.
void GameManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<GameManager>("GameManager")
      .Field("isInTestingMode", &GameManager::isInTestingMode)
      .Field("isModelViewerMode", &GameManager::isModelViewerMode)
      .Field("isCustomBattleMode", &GameManager::isCustomBattleMode)
      .Field("isTutorialBattleMode", &GameManager::isTutorialBattleMode)
      .Field("debugForceTutorialMode", &GameManager::debugForceTutorialMode)
      .Field("debugEnableDynamicQualityManagement", &GameManager::debugEnableDynamicQualityManagement)
      .Field("apiToken", &GameManager::apiToken)
      .Field("buildWithToken", &GameManager::buildWithToken)
      .Field("isTestOptionSpecific", &GameManager::isTestOptionSpecific)
      .Field("testPageStateSpecific", &GameManager::testPageStateSpecific)
      .Field("useCustomContentInfoVersion", &GameManager::useCustomContentInfoVersion)
      .Field("customContentInfoVersionMajor", &GameManager::customContentInfoVersionMajor)
      .Field("customContentInfoVersionMinor", &GameManager::customContentInfoVersionMinor)
      .Field("testingGameFormat", &GameManager::testingGameFormat);
}

}  // namespace Skarnvald
