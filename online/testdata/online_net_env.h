#pragma once
// Shared set-up of the online services' network tests: a headless world with the REST
// client, the HTTPS test server it talks to, and fakes for the page framework and the
// game start.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/device_info.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/net/credential_store.h"
#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/scoped_link.h"
#include "game/settings/config.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"
#include "online/device_token_store.h"
#include "online/i_game_starter.h"
#include "online/i_page_service.h"
#include "online/login_manager.h"
#include "online/testdata/test_keyring.h"
#include "online/token_stores.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald::testing_env {

// Records the calls in order, so tests can check what came before what.
struct Calls {
  std::vector<std::string> list;
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : list) n += c == name;
    return n;
  }
};

class FakePages : public IPageService {
 public:
  explicit FakePages(Calls& calls) : calls_(calls) {}
  void HideLoadingOverlay() override { calls_.list.push_back("hide-overlay"); }
  void ShowConnectingPage() override { calls_.list.push_back("show-connecting"); }

 private:
  Calls& calls_;
};

class FakeStarter : public IGameStarter {
 public:
  explicit FakeStarter(Calls& calls) : calls_(calls) {}
  void StartGame(bool isNewUser) override { calls_.list.push_back(isNewUser ? "start-new" : "start-known"); }

 private:
  Calls& calls_;
};

class OnlineNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::NetSettings::Reset();
    engine::DeviceInfo::ResetForTests();
    DataManager::Reset();
    LoginManager::ResetForTests();
    VelkorGames::TokenStores::ResetForTests();
    Config::Debug = false;
    pagesLink.emplace(&pages);
    starterLink.emplace(&starter);
    api = APICallManager::GetOrCreate("APICallManager");
    ASSERT_NE(api, nullptr);
  }

  void TearDown() override {
    Config::Debug = false;
    starterLink.reset();
    pagesLink.reset();
    VelkorGames::TokenStores::ResetForTests();
    LoginManager::ResetForTests();
    DataManager::Reset();
    engine::NetSettings::Reset();
  }

  // Starts the server on `transcript` (with a 204 probe answer added) and points the
  // client at its trusted HTTPS port.
  void Serve(const std::string& httpRules, test_server::Endpoint endpoint = test_server::Endpoint::Tls) {
    std::string script = R"({"http": [{"method": "GET", "path": "/generate_204", "status": 204, "body": ""})" +
                         std::string(httpRules.empty() ? "" : ",") + httpRules + "]}";
    std::string error;
    ASSERT_TRUE(server.StartScript(script, &error)) << error;
    server.TrustTestCa();
    api->APICallurl = server.HttpUrl("/api/", endpoint);
    api->connectivityCheckUrl = server.HttpUrl("/generate_204", test_server::Endpoint::Tls);
  }

  // Steps frames until `done` holds; false after a generous bound.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness.StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps until no call is in flight and the server saw `count` requests on `path`.
  bool RunUntilIdle() {
    return RunUntil([&] { return api->PendingCount() == 0 && engine::Http::Main().PendingCount() == 0; });
  }

  std::vector<test_server::HttpExchange> RequestsTo(const std::string& path) const {
    std::vector<test_server::HttpExchange> out;
    for (auto& r : server.HttpRequests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  engine::HeadlessHarness harness;
  test_server::TestServer server;
  Calls calls;
  FakePages pages{calls};
  FakeStarter starter{calls};
  std::optional<engine::testing::ScopedLink<IPageService>> pagesLink;
  std::optional<engine::testing::ScopedLink<IGameStarter>> starterLink;
  APICallManager* api = nullptr;
};

// Adds a Secret Service schema and a preferences file of the test's own, so tests can
// run in parallel in one keyring session.
class OnlineKeyringTest : public OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    keyring.Open("p");
    SKV_REQUIRE_KEYRING(keyring);
    storage = keyring.storage;
    dir = keyring.dir;
  }
  void TearDown() override {
    keyring.Close();
    VelkorGames::TokenStores::ResetForTests();
    if (!dir.empty()) std::filesystem::remove_all(dir);
    OnlineNetTest::TearDown();
  }

  TestKeyring keyring;
  std::shared_ptr<engine::CredentialStore> storage;
  std::filesystem::path dir;
};

}  // namespace Skarnvald::testing_env
