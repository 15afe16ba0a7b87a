#pragma once
// The battle page in a match against the scripted match server over WSS: the UI manager
// content, the stand-in battlefield, the battle manager, the battle page link, and the
// REST client pointed at the same server, and the front-end router page buttons use. Scripts are built from server
// messages; the interface is driven through the pointer routing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/front_end_router.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/testdata/battle_net_fixture.h"
#include "battle/testdata/match_script.h"
#include "battle/testdata/test_battlefield.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/pointer_input.h"
#include "frontend/frontend_page_types.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"

namespace Skarnvald::testing {

// A server message in a reply, sent `delayMs` after the one before.
inline std::string Reply(const std::string& text, int delayMs = 0) {
  return R"({"send":)" + test_server::JsonQuote(text) + (delayMs ? R"(,"delay_ms":)" + std::to_string(delayMs) : "") +
         "}";
}
// Joins script entries with commas.
inline std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}
// A rule of the match socket: on the command `cmd` (once when `once`), these replies.
inline std::string OnCommand(const std::string& cmd, const std::vector<std::string>& replies, bool once = true) {
  return R"({"match":{"cmd":")" + cmd + R"("},)" + (once ? R"("times":1,)" : "") + R"("reply":[)" + Join(replies) +
         "]}";
}

class BattlePageMatchFixture : public BattleNetTest {
 protected:
  void SetUp() override {
    BattleNetTest::SetUp();
    // The back key's interceptions are process-wide: an earlier test's page leaves its own.
    BackLogic::ClearStack(BackLogic::InterceptType::PAGE);
    BackLogic::ClearStack(BackLogic::InterceptType::MODAL);
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    TestBattlefield::Register();
    TestBattlefield::Reset();
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    TestBattlefield::OpenTestContent(harness.world());
    engine::InstanceHandle gui = store.InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    BattleManager::GetOrCreate("Battle Manager");
    engine = BattleManager::Engine();
    link = std::make_unique<engine::testing::ScopedLink<IBattlePage>>(&pageLink);
    FrontEndRouter::Install();  // as the game manager does: page buttons reach the page manager
  }
  void TearDown() override {
    FrontEndRouter::Uninstall();
    link.reset();
    BattleNetTest::TearDown();
  }

  // Starts the server with the match socket's `wsRules` and the REST `httpRules`, and
  // points the REST client at it.
  void StartMatchServer(const std::vector<std::string>& wsRules, const std::vector<std::string>& httpRules = {}) {
    StartServer(R"({"ws":[{"path":"/match/*","on":[)" + Join(wsRules) + R"(]}],"http":[)" + Join(httpRules) + "]}");
    api = APICallManager::GetOrCreate("APICallManager");
    ASSERT_NE(api, nullptr);
    api->APICallurl = server.HttpUrl("/api/", test_server::Endpoint::Tls);
    api->connectivityCheckUrl = server.HttpUrl("/generate_204", test_server::Endpoint::Tls);
  }
  // Connects to the match with `settings` (its match id and address filled in here) and
  // waits for the "connect" command.
  void Connect(ConnectionSettings settings = {}) {
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl();
    engine->ConnectToMatch(settings);
    ASSERT_TRUE(StepUntil([&] { return !SentCommands("connect").empty(); }));
  }
  // Starts the server, connects and plays the scripted match up to its first buy round:
  // the page shown, the own player known.
  void EnterMatch(const std::vector<std::string>& wsRules, const std::vector<std::string>& httpRules = {}) {
    StartMatchServer(wsRules, httpRules);
    Connect();
    Push(MatchScript()[0].text, [&] { return Page() && engine->CurrentState() == BattleEngine::State::INIT; });
    Push(MatchScript()[1].text);
    Push(MatchScript()[2].text, [&] { return Page() && Page()->PlayerSelf; });
  }
  // Pushes one server message and steps until `handled` holds, then one frame more.
  void Push(const std::string& text, const std::function<bool()>& handled) {
    server.WsSend(text);
    ASSERT_TRUE(StepUntil([&] { return handled() && engine->QueuedMessageCount() == 0; })) << text;
    harness.StepFrame();
  }
  // Pushes one server message and steps `frames` frames.
  void Push(const std::string& text, int frames = 3) {
    server.WsSend(text);
    StepFrames(frames);
  }
  // Steps for `seconds` of the world's time.
  void StepSeconds(float seconds) {
    const double until = harness.world().time() + seconds;
    ASSERT_TRUE(StepUntil([&] { return harness.world().time() >= until; }, std::chrono::seconds(60)));
  }

  BattleUI_Page* Page() const {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  }
  PageState CurrentPage() const { return GUIManager::Page()->CurrentPageInfo().pageState; }
  template <typename T>
  T* CurrentModal() const {
    return dynamic_cast<T*>(GUIManager::Modal()->CurrentModal());
  }
  // A press and release at the centre of `node`, as a finger would.
  static engine::ClickResult Tap(const engine::Node* node) {
    if (!node) return {false, "no node"};
    return engine::PointerInput::Tap(engine::PointerInput::CenterOf(*node));
  }
  // Taps `node` and expects the tap to click it.
  static void Press(const engine::Node* node) {
    const engine::ClickResult r = Tap(node);
    EXPECT_TRUE(r.clicked) << (node ? node->name() : "null") << ": " << r.reason;
  }
  // The texts the client sent on the match socket with the command `cmd`.
  std::vector<std::string> SentCommands(const std::string& cmd) const {
    std::vector<std::string> out;
    for (const auto& m : Received())
      if (m.find(R"("cmd":")" + cmd + R"(")") != std::string::npos) out.push_back(m);
    return out;
  }
  bool LogHas(const std::string& text) const {
    for (const auto& line : harness.logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  BattleEngine* engine = nullptr;
  APICallManager* api = nullptr;
  BattlePageLink pageLink;
  std::unique_ptr<engine::testing::ScopedLink<IBattlePage>> link;
};

}  // namespace Skarnvald::testing
