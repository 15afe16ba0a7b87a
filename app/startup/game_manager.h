#pragma once
// The boot object: owns the one start routine that brings up the other process-wide
// managers in a fixed order, checks and downloads the remote content and hands over to
// the connect flow; decides the content format of the run; routes the player to the
// first page once the session exists; asks the server to resume the session after a
// long pause; carries the developer settings of the build.
//
// What the start-up calls of other managers goes through Services, which hold the real
// calls by default (tests put fakes in).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_store.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"
#include "engine/data/json.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/game_format_type.h"
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"
#include "online/i_game_starter.h"
#include "online/request.h"

namespace Skarnvald {

class GameManager : public engine::Singleton<GameManager>, public IGameStarter {
 public:
  using GameFormatType = Skarnvald::GameFormatType;
  using ManagerType = ContentAddressHelper::ManagerType;

  static constexpr PageState MAIN_PAGE = PageState::MAIN;
  static constexpr const char* PLAYER_PREF_APP_RESUME = "appresume";
  static constexpr std::int64_t RESUME_AFTER_SECONDS = 1800;
  static constexpr float MIN_STARTUP_VIDEO_SECONDS = 6;
  static constexpr std::string_view NAMELESS_USER = "namelessuser";

  struct Services {
    // Step 1: the REST client and the input manager on the game manager's node.
    std::function<void(engine::Node&)> addRestClient;
    std::function<void(engine::Node&)> addInputManager;
    // What ties the managers together as they appear (hooks, battle-engine events).
    std::function<void(engine::Node&)> addManagerWiring;
    // Step 7: the system check.
    std::function<void(bool)> setGameInputIsTouch;
    std::function<void()> initQuality;
    // Step 8.
    std::function<engine::Routine(std::function<void(std::int64_t, std::int64_t)>,
                                  std::function<void(const std::string&)>)>
        checkForAssetUpdates;
    // Steps 10 and 12.
    std::function<engine::Routine()> initAssets;
    std::function<engine::Routine()> initAudio;
    // The start-up video (full screen) and its minimum play time.
    std::function<void()> playStartupVideo;
    std::function<void(float, std::function<void()>)> stopVideoWithMinDuration;
    // The session.
    std::function<bool()> isConnected;
    std::function<bool()> tutorialCompleted;
    std::function<std::string()> userName;
    std::function<void(const std::string&, bool)> setSessionToken;
    // POST "user/resume" with these fields; the callback runs on success only.
    std::function<void(const FieldMap&, std::function<void()>)> postResume;
    // UTC now as a file time (100-ns intervals since 1601-01-01).
    std::function<std::int64_t()> utcNow;
  };
  static Services DefaultServices();
  static Services& services();

  engine::Event<std::int64_t, std::int64_t> OnDownloadProgress;
  engine::Event<const std::string&> OnDownloadError;

  // --- developer settings (the boot content sets them)
  bool isInTestingMode = false;
  bool isModelViewerMode = false;
  bool isCustomBattleMode = false;
  bool isTutorialBattleMode = false;
  bool debugForceTutorialMode = false;
  bool debugEnableDynamicQualityManagement = false;
  std::string apiToken;
  bool buildWithToken = false;
  bool isTestOptionSpecific = false;
  PageState testPageStateSpecific = PageState::EMPTY;
  bool useCustomContentInfoVersion = false;
  std::int32_t customContentInfoVersionMajor = 0;
  std::int32_t customContentInfoVersionMinor = 0;
  GameFormatType testingGameFormat = GameFormatType::PORTRAIT;

  // Off for a game manager whose steps a tool or test drives itself.
  bool runStartRoutine = true;

  PageState FirstPageAfterConnect = MAIN_PAGE;
  PageOptionsPtr FirstPageOptionsAfterLogin;

  static bool IsInstantiated() { return HasInstance(); }
  static bool IsInTutorialMode() { return Instance() && Instance()->isInTutorialMode; }
  static bool IsInTestingMode() { return Instance() && Instance()->isInTestingMode; }
  // AppStarted of the instance (false without one).
  static bool AppStartedNow() { return Instance() && Instance()->AppStarted(); }

  bool AppStarted() const { return appStarted_; }
  GameFormatType GameFormat() const { return gameFormat_; }
  // With a window whose shape can change (set by the client before start-up): the format
  // follows the screen (landscape when wider than tall) at start-up and on every change,
  // and a change shows the current page again in its template of the new format.
  static void FollowScreenFormat(bool follow);
  static bool followsScreenFormat();
  static GameFormatType ScreenFormat();

  void StartConnectFlow();
  void Connect();
  void StartGame(bool isNewUser) override;
  void CompleteTutorial();
  FieldMap GetContentVersionPostData() const;

  void CheckAppResume();
  void OnCheckAppResume(const engine::Json& reply);
  void OnAppPause() {}
  void OnAppResume() { CheckAppResume(); }

  // The start routine stopped because a manager content could not be made, or the unit
  // catalogue could not be loaded; the reason is on the log and here.
  bool startupFailed() const { return startupFailed_; }
  const std::string& startupFailureReason() const { return startupFailureReason_; }
  // The content services report that the unit catalogue is missing: without it there is
  // nothing to play, so the start-up ends as failed (with the error shown) after the
  // services' start.
  void CatalogueFailed(const std::string& reason);
  bool startupFinished() const { return startupFinished_; }

  // The resume time as stored ("appresume"); 0 for empty or unreadable text.
  static std::int64_t ReadResumeTime();
  void StoreResumeTime();
  static std::int64_t UtcNowFileTime();

  static void RegisterComponentType();

 protected:
  void OnInstanceAwake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void Update() override;

 private:
  void ApplyFormat(GameFormatType format);
  engine::Routine StartUp();
  engine::Routine InstantiateManager(ManagerType type);
  void StopStartUp(const std::string& reason);

  bool appStarted_ = false;
  bool isInTutorialMode = false;
  GameFormatType gameFormat_ = GameFormatType::PORTRAIT;
  bool startupFailed_ = false;
  std::string startupFailureReason_;
  bool startupFinished_ = false;
  // The manager instances live for the run: their handles are never released.
  std::vector<engine::InstanceHandle> managerHandles_;
};

}  // namespace Skarnvald
