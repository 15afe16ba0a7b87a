#pragma once
// What the client's start-up tests share: a key ring and data folder of their own, the
// HTTPS test server with the client's settings pointed at it, the statics of a run
// reset before and after, and stepping frames until something holds (or a bound).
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
#include "app/pages/gui_manager.h"
#include "app/startup/game_manager.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/raw_image.h"
#include "game/settings/config.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/testdata/test_keyring.h"
#include "online/token_stores.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald::testing_env {

inline std::filesystem::path ClientSourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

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

  engine::HeadlessHarness harness;
  test_server::TestServer server;
  TestKeyring keyring;
  std::filesystem::path dir;
};

}  // namespace Skarnvald::testing_env
