#pragma once
// Shared set-up of the lobby socket tests: a headless world stepped while the socket
// threads run, and the scripted test server with its CA trusted.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "game/settings/config.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald::testing_env {

class LobbyNetHarness {
 public:
  // Steps frames, sleeping a little between them so the socket threads get on, until
  // `done` holds; false after `bound` of real time (a guard against a hang, which a loaded
  // machine's slow frames must not reach).
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
    return harness.StepUntilWithin(done, bound);
  }
  // Waits in real time, stepping frames of no length (the world's clock stands still).
  bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
    const float saved = harness.frameTime();
    harness.SetFrameTime(0);
    const bool ok = StepUntil(done, bound);
    harness.SetFrameTime(saved);
    return ok;
  }

  std::vector<std::string> Received(const test_server::TestServer& server, int connection = 0) const {
    return server.WsMessages(connection);
  }
  static int Opens(const test_server::TestServer& server) {
    int n = 0;
    for (const auto& e : server.WsEvents()) n += e.kind == test_server::WsEvent::Kind::Open;
    return n;
  }
  static int RefusedUpgrades(const test_server::TestServer& server) {
    int n = 0;
    for (const auto& e : server.HttpRequests()) n += e.status == 503;
    return n;
  }

  engine::HeadlessHarness harness;
};

}  // namespace Skarnvald::testing_env
