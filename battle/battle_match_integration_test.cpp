// Whole matches against the scripted match server over TLS on loopback: the battle
// manager's engine and socket as the game runs them, the client's battle scene with the
// real battlefield, and the test in the role of the battle page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/testdata/engine_recorder.h"
#include "battle/testdata/match_script.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "engine/content/scene_manager.h"
#include "engine/net/net_settings.h"

namespace Skarnvald {
namespace {

using testing::EngineRecorder;
using testing::MatchScript;

// A transcript action sending one message as its raw text.
std::string SendAction(const std::string& text) { return R"({"send":)" + test_server::JsonQuote(text) + "}"; }

std::string SendActions(std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : ",") + SendAction(MatchScript()[i].text);
  return out;
}

std::vector<std::string> ExpectedMatchEvents() {
  std::vector<std::string> expected;
  for (const auto& m : MatchScript()) expected.insert(expected.end(), m.events.begin(), m.events.end());
  expected.insert(expected.end(), testing::StatusReply().events.begin(), testing::StatusReply().events.end());
  return expected;
}

class BattleMatchTest : public testing::BattlefieldMatchTest {
 protected:
  void SetUp() override {
    BattlefieldMatchTest::SetUp();
    recorder = std::make_unique<EngineRecorder>(*engine);
    recorder->ListenForStatus();
    PlayTheBattlePage();
  }
  void TearDown() override {
    recorder.reset();
    BattlefieldMatchTest::TearDown();
  }

  // What the battle page does: commands in the buy round, a pick in the intermission,
  // the status request at the end.
  void PlayTheBattlePage() {
    engine->OnState_Buy
        .Add([this] {
          if (Battlefield() && Battlefield()->isActiveAndEnabled()) ++buyRoundsOnTheBattlefield;
          auto* c = BattleManager::BattleConnection();
          c->BuyUnit("s1");
          c->SellUnit("b2");
          c->PlaceUnitOnBoard("b2", {3.0f, 1.5f});
          c->PlaceUnitOnBench("b3", 4);
          c->SwapUnits("b2", "b3");
          c->RefreshShop();
          c->ToggleShopLock();
          c->BuyBoardUnitSlot();
        })
        .Detach();
    engine->OnAction_IntermissionStart
        .Add([](const IntermissionData&) { BattleManager::BattleConnection()->PickIntermissionBonus("o2"); })
        .Detach();
    engine->OnState_GameEnd.Add([] { BattleManager::BattleConnection()->GetGameStatus(); }).Detach();
  }

  void ConnectToMatch() {
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = MatchUrl();
    engine->ConnectToMatch(settings);
  }

  bool WaitForStatus() {
    return StepUntil([&] { return recorder->Count("MatchStatus 2") == 1; }, std::chrono::seconds(30));
  }

  std::vector<std::string> MatchEvents() const {
    std::vector<std::string> out;
    for (const auto& text : recorder->Texts())
      if (text.rfind("Connection", 0) != 0) out.push_back(text);
    return out;
  }

  // Messages are handled one a frame: the first event of each comes in a later frame
  // than the one before.
  void ExpectOneMessageAFrame() const {
    const char* firsts[] = {"Start",
                            "State_Buy",
                            "State_BuyEnd",
                            "State_Playback",
                            "State_RoundEnd",
                            "IntermissionStart p2 2",
                            "IntermissionNext u-42 0",
                            "IntermissionPick - 0",
                            "IntermissionEnd",
                            "State_GameEnd",
                            "MatchStatus 2"};
    // "start" may come in the frame the set-up completed in (network phase, then update).
    std::int64_t previous = recorder->FrameOf("EnterComplete g-1") - 1;
    for (const char* first : firsts) {
      const std::int64_t frame = recorder->FrameOf(first);
      EXPECT_GT(frame, previous) << first;
      previous = frame;
    }
  }

  std::vector<std::string> Commands() const {
    return {
        R"({"cmd":"buy-unit","unitId":"s1"})",
        R"({"cmd":"sell-unit","unitId":"b2"})",
        R"({"cmd":"place-unit-board","unitId":"b2","x":3,"y":1.5})",
        R"({"cmd":"place-unit-bench","unitId":"b3","x":4,"y":0})",
        R"({"cmd":"swap-units","unit1Id":"b2","unit2Id":"b3"})",
        R"({"cmd":"refresh-shop"})",
        R"({"cmd":"toggle-shop-lock"})",
        R"({"cmd":"buy-board-unit-slot"})",
        R"({"cmd":"pick-catchup","id":"o2"})",
        R"({"cmd":"status"})",
    };
  }

  static constexpr const char* kConnect = R"({"cmd":"connect","gameId":"m1","userId":"u-42"})";

  std::unique_ptr<EngineRecorder> recorder;
  int buyRoundsOnTheBattlefield = 0;
};

TEST_F(BattleMatchTest, AWholeMatchOverTls) {
  StartServer(R"({"ws":[{"path":"/match/*","on":[
      {"match":{"cmd":"connect"},"times":1,"reply":[)" +
              SendActions(0, MatchScript().size()) + R"(]},
      {"match":{"cmd":"status"},"reply":[)" +
              SendAction(testing::StatusReply().text) + R"(]}]}]})");
  ConnectToMatch();
  ASSERT_TRUE(WaitForStatus());

  EXPECT_EQ(MatchEvents(), ExpectedMatchEvents());
  ExpectOneMessageAFrame();
  EXPECT_EQ(engine->CurrentState(), BattleEngine::State::FINISH);
  EXPECT_EQ(buyRoundsOnTheBattlefield, 1);  // the scene's own battlefield was set up by then

  std::vector<std::string> sent = {kConnect};
  for (const auto& c : Commands()) sent.push_back(c);
  EXPECT_EQ(Received(), sent);
  EXPECT_EQ(Opens(), 1);
  EXPECT_FALSE(LogMentionsToken());

  // Leaving the match: socket closed, scene unloaded, late frames go nowhere.
  engine->CloseScene();
  server.WsSend(R"({"action":"start"})");
  ASSERT_TRUE(StepUntil([&] { return recorder->Count("CloseScene_Complete") == 1; }));
  StepFrames(30);
  EXPECT_EQ(recorder->Count("Start"), 1);
  EXPECT_EQ(engine->BattlefieldController(), nullptr);
  EXPECT_EQ(engine::SceneManager::Of(harness.world()).loadedSceneCount(), 0);
  EXPECT_TRUE(StepUntil([] { return BattleManager::BattleConnection()->State() == ConnectionState::DISCONNECTED; }));
}

TEST_F(BattleMatchTest, TheMatchGoesOnThroughARefusalGarbageAnOversizedFrameAndADrop) {
  engine::NetSettings::SetMaxMessageSize(64 * 1024);
  // 1st connect: enter, start, a frame that is not JSON, one over the size limit (the
  // socket closes); 2nd: the buy round, then the link drops; 3rd: the rest.
  StartServer(R"({"ws":[{"path":"/match/*","refuse":1,"on":[
      {"match":{"cmd":"connect"},"times":1,"reply":[)" +
              SendActions(0, 2) + R"(,{"send":"}{ not json"},{"send_bytes":70000}]},
      {"match":{"cmd":"connect"},"times":1,"reply":[)" +
              SendActions(2, 5) + R"(,{"delay_ms":300},{"drop":true}]},
      {"match":{"cmd":"connect"},"times":1,"reply":[)" +
              SendActions(5, MatchScript().size()) + R"(]},
      {"match":{"cmd":"status"},"reply":[)" +
              SendAction(testing::StatusReply().text) + R"(]}]}]})");
  ConnectToMatch();
  ASSERT_TRUE(WaitForStatus());

  EXPECT_EQ(MatchEvents(), ExpectedMatchEvents());
  ExpectOneMessageAFrame();
  EXPECT_TRUE(harness.LogContains("BattleEngine | dropped a server message that is not JSON"));
  EXPECT_TRUE(harness.LogContains("a server message was over the size limit"));
  EXPECT_EQ(RefusedUpgrades(), 1);
  EXPECT_EQ(Opens(), 3);
  // None of the connections stayed open long enough to start the back-off anew.
  EXPECT_EQ(recorder->Count("ConnectionLost 1"), 1);
  EXPECT_EQ(recorder->Count("ConnectionLost 2"), 1);
  EXPECT_EQ(recorder->Count("ConnectionLost 3"), 1);
  EXPECT_EQ(recorder->Count("ConnectionRestored"), 3);
  // Every connection began with "connect"; nothing was lost on the way.
  EXPECT_EQ(Received(1).front(), kConnect);
  EXPECT_EQ(Received(2).front(), kConnect);
  EXPECT_EQ(Received(3).front(), kConnect);
  std::vector<std::string> commands;
  for (const auto& m : Received())
    if (m != kConnect) commands.push_back(m);
  EXPECT_EQ(commands, Commands());
  EXPECT_FALSE(LogMentionsToken());
}

}  // namespace
}  // namespace Skarnvald
