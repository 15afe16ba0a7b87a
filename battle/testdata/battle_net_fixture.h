#pragma once
// Shared pieces of the battle socket tests: a headless world stepped frame by frame
// while the socket threads run, the scripted test server on loopback with its CA
// trusted, and a signed-in user for the "connect" command.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "game/model/user.h"
#include "game/settings/config.h"
#include "online/data_manager.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald::testing {

inline constexpr const char* kMatchToken = "SECRET-TOKEN-7f3a";

class BattleNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Debug = true;
    engine::NetSettings::Reset();
    User user;
    user.ID = "u-42";
    DataManager::User(user);
  }
  void TearDown() override {
    harness.world().Reset();  // sockets and their threads go first
    server.Stop();
    engine::NetSettings::Reset();
    Config::Debug = false;
  }

  // Starts the server with `script` and trusts its CA.
  void StartServer(const std::string& script) {
    std::string error;
    ASSERT_TRUE(server.StartScript(script, &error)) << error;
    server.TrustTestCa();
  }

  // The match address: the token sits in the path, as the lobby hands it over.
  std::string MatchUrl(test_server::Endpoint endpoint = test_server::Endpoint::Tls) const {
    return server.WsUrl(std::string("/match/") + kMatchToken, endpoint);
  }

  // Steps frames (sleeping a little between them, so the socket threads get on) until
  // `done` holds; false after `timeout` of real time. The bound only guards against a hang:
  // a drawn test on a loaded machine takes many seconds for a few seconds of game time.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(90)) {
    return harness.StepUntilWithin(done, timeout);
  }
  // Steps `frames` frames with the same pauses.
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      harness.StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::vector<std::string> Received(int connection = 0) const { return server.WsMessages(connection); }
  int Opens() const {
    int n = 0;
    for (const auto& e : server.WsEvents()) n += e.kind == test_server::WsEvent::Kind::Open;
    return n;
  }
  int RefusedUpgrades() const {
    int n = 0;
    for (const auto& e : server.HttpRequests()) n += e.status == 503;
    return n;
  }
  bool LogMentionsToken() const {
    for (const auto& line : harness.logLines())
      if (line.find(kMatchToken) != std::string::npos) return true;
    return false;
  }

  test_server::TestServer server;
  engine::HeadlessHarness harness;
};

}  // namespace Skarnvald::testing
