#pragma once
// What the client's start-up, road and page-drawing tests share: a key ring and data folder
// of their own, the HTTPS test server with the client's settings pointed at it, the statics
// of a run reset before and after, the client's start-up, and stepping frames until
// something holds (or a bound), a page or dialog is reached, or a tap has landed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/media/video_player_controller.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "client/client_startup.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/test_paths.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/raw_image.h"
#include "game/settings/config.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/testdata/test_keyring.h"
#include "online/token_stores.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald::testing_env {

inline std::filesystem::path ClientSourceDir() { return engine::testing::SourceDir(); }

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The start-up transcript the test server plays for a device that signs in at once.
inline std::string StartupTranscript() {
  return ReadText(ClientSourceDir() / "tools/test_server/testdata/startup.json");
}

// The start-up video plays or its picture is still shown (it covers the pages and takes
// their presses until it is gone).
inline bool StartupVideoOnScreen() {
  const VideoPlayerController* v = GUIManager::Video();
  auto shown = [](const engine::RawImage* image) { return image && image->node()->activeInHierarchy(); };
  return v && (v->IsPlaying() || shown(v->renderTargetLandscape) || shown(v->renderTargetPortrait));
}

// A base for the fixtures: call OpenBed from SetUp (then SKV_REQUIRE_KEYRING(keyring))
// and CloseBed from TearDown.
class ClientTestBed {
 protected:
  void OpenBed(const std::string& keyringName) {
    ResetStatics();
    keyring.Open(keyringName);
    dir = keyring.dir;
  }
  // A player who has played before: the main page does not ask the first-run tutorial question.
  static void ReturningPlayer() { DataManager::TutorialIsCompleted(true); }
  void CloseBed() {
    harness.world().Reset();
    server.Stop();
    keyring.Close();
    ::unsetenv("SKV_API_URL");
    ::unsetenv("SKV_CONNECTIVITY_CHECK_URL");
    Config::ReloadSettings();
    ResetStatics();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  static void ResetStatics() {
    engine::NetSettings::Reset();
    engine::DeviceInfo::ResetForTests();
    DataManager::Reset();
    LoginManager::ResetForTests();
    VelkorGames::TokenStores::ResetForTests();
    GameManager::services() = GameManager::DefaultServices();
    GameManager::FollowScreenFormat(false);
  }

  // Serves the script and points the client's settings at the server.
  void ServeScript(const std::string& script) {
    std::string error;
    ASSERT_TRUE(server.StartScript(script, &error)) << error;
    server.TrustTestCa();
    ::setenv("SKV_API_URL", server.HttpUrl("/api", test_server::Endpoint::Tls).c_str(), 1);
    ::setenv("SKV_CONNECTIVITY_CHECK_URL", server.HttpUrl("/generate_204", test_server::Endpoint::Tls).c_str(), 1);
    Config::ReloadSettings();
  }

  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(60)) {
    return harness.StepUntilWithin(done, timeout);
  }

  // Starts the client in the harness's world, on the shipped content (or `contentRoot`).
  bool StartClient(const std::filesystem::path& contentRoot = ClientSourceDir() / "content") {
    std::string error;
    const bool started = ClientStartup::Begin(harness.world(), contentRoot, &error) != nullptr;
    EXPECT_TRUE(started) << error;
    return started;
  }
  // The page is shown, its show sequence has ended and the start-up has left its first steps.
  bool ReachPage(PageState state) {
    return StepUntil([&] {
      PageManager* pages = GUIManager::Page();
      return pages && pages->CurrentPageInfo().pageState == state && !pages->IsShowing() &&
             ClientStartup::Observe() != ClientStartup::Phase::STARTING;
    });
  }
  // The dialog of type T is shown and its show sequence has ended; null when it does not come.
  template <typename T>
  T* ReachModal() {
    T* found = nullptr;
    StepUntil([&] {
      ModalManager* modals = GUIManager::Modal();
      found = modals ? dynamic_cast<T*>(modals->CurrentModal()) : nullptr;
      return found && modals->ModalIsVisible() && !modals->IsAnimating();
    });
    return found;
  }
  static engine::Node* OnPage(const std::string& path) {
    GamePage* page = GUIManager::Page() ? GUIManager::Page()->CurrentPageInfo().page() : nullptr;
    return page ? page->node()->Find(path) : nullptr;
  }
  static engine::Node* OnModal(const std::string& path) {
    Modal* modal = GUIManager::Modal() ? GUIManager::Modal()->CurrentModal() : nullptr;
    return modal ? modal->node()->Find(path) : nullptr;
  }
  // A press and release in the middle of the node, as a player taps it, then the click
  // cooldown's frames. The start-up video's picture lies over the pages until the video has
  // ended (its decoding may start late on a loaded machine), so the tap waits for it.
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(StepUntil([] { return !StartupVideoOnScreen(); }, std::chrono::seconds(60)));
    const engine::ClickResult click = engine::PointerInput::Tap(engine::PointerInput::CenterOf(*node));
    EXPECT_TRUE(click.clicked) << node->name() << ": " << click.reason;
    harness.StepFrames(10);
  }

  engine::HeadlessHarness harness;
  test_server::TestServer server;
  TestKeyring keyring;
  std::filesystem::path dir;
};

}  // namespace Skarnvald::testing_env
