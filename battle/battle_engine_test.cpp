/*
 * Feeds server messages to the battle engine and checks the events it raises, the calls it makes
 * on the battlefield and the frames in which both happen. Messages wait in a queue that is read
 * one per frame and is held from an enter message until the battlefield is set up, so a test feeds
 * text, steps frames and then reads the recorder and the battlefield's journal. Tests that need a
 * battlefield call Enter first; the others run the engine without one. The later tests cover
 * playback timing, closing the scene while work is under way, and the links between manager,
 * engine and connection. The battlefield journal, the debug logs and the settings are shared
 * static state, reset around each test.
 */
#include "battle/battle_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "battle/battle_connection.h"
#include "battle/battle_links.h"
#include "battle/battle_manager.h"
#include "battle/battle_parser.h"
#include "battle/battle_scene_controller.h"
#include "battle/testdata/engine_recorder.h"
#include "battle/testdata/fake_battle_host.h"
#include "battle/testdata/fake_battlefield.h"
#include "battle/testdata/match_script.h"
#include "battle/testdata/test_battlefield.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/headless_harness.h"
#include "game/model/battle_realm.h"
#include "game/model/user.h"
#include "game/settings/config.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using testing::EngineRecorder;
using testing::MatchScript;
using testing::TestBattlefield;
using State = BattleEngine::State;

// A round with one fight per entry: {fight id, last tick in ms, its players}.
std::string RoundMessage(const std::vector<std::tuple<std::string, int, std::vector<std::string>>>& fights) {
  // Each fight gets a single unit, named after the fight with "-u" added, which belongs to the
  // first listed player and moves once at the last tick. That tick therefore sets the length of
  // the fight. The player list must not be empty, because front() is read from it.
  std::string text = R"({"action":"round","reports":[)";
  for (std::size_t i = 0; i < fights.size(); ++i) {
    const auto& [id, last, players] = fights[i];
    std::string ids;
    for (const auto& p : players) ids += (ids.empty() ? "\"" : ",\"") + p + "\"";
    const std::string unit = id + "-u";
    text += (i ? "," : "") + std::string(R"({"id":")") + id + R"(","players":[)" + ids + R"(],"units":[{"id":")" +
            unit + R"(","pid":")" + players.front() + R"(","x":1,"y":1}],"ticks":[{"t":)" + std::to_string(last) +
            R"(,"e":[{"uid":")" + unit + R"(","type":"move","tile":{"x":1,"y":2}}]}]})";
  }
  return text + "]}";
}

class BattleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Debug = true;
    // The test battlefield is registered before the content is opened, and its static journal and
    // flags are cleared so that nothing carries over from the test before.
    TestBattlefield::Register();
    TestBattlefield::Reset();
    User user;
    // The logged-in user is "u-42". Fights and player lists that name this id are the user's own,
    // which decides among other things who waits for opponents.
    user.ID = "u-42";
    DataManager::User(user);
    TestBattlefield::OpenTestContent(harness.world());
    BattleManager::GetOrCreate("Battle Manager");
    // The engine belongs to the manager; the fixture only borrows the pointer.
    engine = BattleManager::Engine();
    ASSERT_NE(engine, nullptr);
    recorder = std::make_unique<EngineRecorder>(*engine);
  }
  void TearDown() override {
    // The recorder listens on the engine, so it goes first, while the harness and its world are
    // still there.
    recorder.reset();
    BattleEngine::DebugBattleDataLogs.clear();
    Config::Debug = false;
  }

  // Only queues the text. Nothing is handled until a frame is stepped.
  void Feed(const std::string& text) { engine->EnqueueMessage(text); }
  // Enters a match and waits until its battlefield is set up.
  void Enter() {
    Feed(MatchScript()[0].text);
    ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("EnterComplete g-1") == 1; }, 50));
    // Entries from the start-up are thrown away, so a test that calls this can compare whole lists
    // without counting them.
    recorder->entries.clear();
    TestBattlefield::journal.clear();
  }
  bool Logged(const std::string& part) const { return harness.LogContains(part); }
  int LoadedScenes() { return engine::SceneManager::Of(harness.world()).loadedSceneCount(); }

  // With frames of 0.125 s, eight make a second, and the sums are exact. The clock values and
  // frame counts below are worked out from this.
  engine::HeadlessHarness harness{0.125f};
  BattleEngine* engine = nullptr;
  std::unique_ptr<EngineRecorder> recorder;
};

TEST_F(BattleEngineTest, AWholeMatchRaisesItsEventsOneMessageAFrame) {
  recorder->ListenForStatus();
  // The whole match is queued at once, so the order and spacing of the events come from the engine
  // alone and not from when the test feeds them.
  for (const auto& m : MatchScript()) Feed(m.text);
  Feed(testing::StatusReply().text);
  ASSERT_TRUE(harness.StepUntil([&] { return engine->QueuedMessageCount() == 0; }, 200));
  harness.StepFrame();

  std::vector<std::string> expected;
  // Each scripted message carries the events it should raise; joined in order they must equal the
  // complete record, so an extra event fails as well.
  for (const auto& m : MatchScript()) expected.insert(expected.end(), m.events.begin(), m.events.end());
  expected.push_back("MatchStatus 2");
  EXPECT_EQ(recorder->Texts(), expected);
  EXPECT_EQ(engine->CurrentState(), State::FINISH);
  ASSERT_NE(DataManager::LatestPostMatchData(), nullptr);
  EXPECT_EQ(DataManager::LatestPostMatchData()->Players->size(), 2u);

  // After the enter start-up, each message is handled in a frame of its own.
  const std::int64_t started = recorder->FrameOf("Start");
  // The end of the start-up and the first message after it may share a frame, hence "at most".
  // From there on, the offset from Start is the number of messages read since: two events of one
  // message, such as State_Buy and ShopUpdate, share a frame.
  EXPECT_LE(recorder->FrameOf("EnterComplete g-1"), started);
  EXPECT_EQ(recorder->FrameOf("State_Buy"), started + 1);
  EXPECT_EQ(recorder->FrameOf("ShopUpdate"), started + 1);
  EXPECT_EQ(recorder->FrameOf("State_BuyEnd"), started + 3);
  EXPECT_EQ(recorder->FrameOf("State_Playback"), started + 5);
  EXPECT_EQ(recorder->FrameOf("IntermissionEnd"), started + 10);
  EXPECT_EQ(recorder->FrameOf("State_GameEnd"), started + 11);
  EXPECT_EQ(recorder->FrameOf("MatchStatus 2"), started + 12);
  // The battlefield was set up before any message reached it.
  ASSERT_FALSE(TestBattlefield::journal.empty());
  EXPECT_EQ(TestBattlefield::journal[0], "Awake");
  EXPECT_EQ(TestBattlefield::journal[1], "Setup g-1");
  EXPECT_FALSE(Logged("no battlefield set up"));
}

TEST_F(BattleEngineTest, TheInboundQueueWaitsForTheBattlefieldAfterEnter) {
  TestBattlefield::holdSetup = true;  // the realm content is slow to come
  Feed(MatchScript()[0].text);
  Feed(MatchScript()[2].text);  // buyround right behind it
  harness.StepFrames(10);
  // Ten frames pass and the buyround is still queued, with the state at INIT. The scene itself
  // already counts as ready, so it is the battlefield's setup, and not the loading, that holds the
  // queue.
  EXPECT_TRUE(engine->InboundQueueHeld());
  EXPECT_EQ(engine->QueuedMessageCount(), 1u);
  EXPECT_EQ(engine->CurrentState(), State::INIT);
  EXPECT_TRUE(engine->SceneIsReady());
  ASSERT_TRUE(TestBattlefield::heldSetup);
  // Finishing the setup by hand releases the queue, and the next frame reads the buyround.
  TestBattlefield::heldSetup();
  harness.StepFrame();
  EXPECT_EQ(engine->CurrentState(), State::BUY_ROUND);
  EXPECT_EQ(recorder->Texts().front(), "EnterComplete g-1");
  EXPECT_FALSE(Logged("no battlefield set up"));
}

TEST_F(BattleEngineTest, ASecondEnterDuringStartUpStartsNoSecondStartUp) {
  Feed(MatchScript()[0].text);
  harness.StepFrame();  // start-up under way: scene loading
  ASSERT_EQ(engine->BattlefieldController(), nullptr);
  // Handed in directly, past the held queue.
  engine->MessageActionController(engine::Json::Parse(MatchScript()[0].text));
  Feed(MatchScript()[0].text);
  ASSERT_TRUE(harness.StepUntil([&] { return engine->QueuedMessageCount() == 0; }, 50));
  harness.StepFrames(3);
  EXPECT_EQ(recorder->Count("EnterComplete g-1"), 1);
  EXPECT_EQ(TestBattlefield::alive, 1);
  EXPECT_EQ(LoadedScenes(), 1);
  // rfind with position 0 tests for a prefix, so this counts the "Setup" entries whatever match id
  // follows.
  int setups = 0;
  for (const auto& call : TestBattlefield::journal) setups += call.rfind("Setup", 0) == 0;
  EXPECT_EQ(setups, 1);
}

TEST_F(BattleEngineTest, TheCountdownCarriesTheStateAfterTheMessagesWork) {
  Enter();
  const std::pair<const char*, const char*> cases[] = {
      {R"({"action":"start","countdown":1500})", "Countdown 1.5 START"},
      {R"({"action":"buyround","countdown":30000})", "Countdown 30 BUY_ROUND"},
      {R"({"action":"update-data","countdown":250})", "Countdown 0.25 BUY_ROUND"},
      {R"({"action":"buyroundend","countdown":3000})", "Countdown 3 BUY_ROUND_END"},
      {R"({"action":"startround","countdown":20000})", "Countdown 20 PLAYBACK"},
      {R"({"action":"endround","countdown":4000})", "Countdown 4 ROUND_END"},
      {R"({"action":"finish","countdown":0})", "Countdown 0 FINISH"},
  };
  // The order of the cases matters. The update-data message changes no state and so shows the
  // BUY_ROUND left by the one before it, and finish must come last because a finished match drops
  // later round messages. Milliseconds become seconds: 1500 gives 1.5.
  for (const auto& [message, countdown] : cases) {
    recorder->entries.clear();
    Feed(message);
    harness.StepFrame();
    ASSERT_FALSE(recorder->entries.empty()) << message;
    // The countdown has to be the last event of its message; raised any earlier it would carry the
    // previous state.
    EXPECT_EQ(recorder->entries.back().text, countdown) << message;
  }
}

TEST_F(BattleEngineTest, BuyRoundHidesTheUnitsThenForcesTheBoardUpdate) {
  Enter();
  Feed(R"({"action":"buyround","board":{"units":[]}})");
  harness.StepFrame();
  Feed(R"({"action":"buyround","board":{"units":[]}})");  // same board checksum
  harness.StepFrame();
  // The second message brings an unchanged board, which would normally be skipped. A buy round has
  // just hidden all units, so it must place them again regardless, and the full sequence appears
  // twice.
  const std::vector<std::string> once = {"HideAndResetAllBoardUnitsForBuyRound", "AssignBoardsAndUnitsToPlayers",
                                         "UpdateBoardUnitPool", "PlaceBoardUnitsOnBoard(own)"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(TestBattlefield::journal, twice);
  EXPECT_EQ(recorder->Count("BoardUpdate"), 2);
}

TEST_F(BattleEngineTest, AnUpdateAtRoundEndResetsTheBoardsFirst) {
  Enter();
  // The endround only changes the state here. The two reset calls at the head of the journal come
  // from the update that finds the engine at ROUND_END.
  Feed(R"({"action":"endround"})");
  Feed(R"({"action":"update-data","board":{"units":[]}})");
  harness.StepFrames(2);
  EXPECT_EQ(TestBattlefield::journal,
            (std::vector<std::string>{"ResetBattleBoardOrientations", "BoardCaptainsVisibilityController",
                                      "AssignBoardsAndUnitsToPlayers", "UpdateBoardUnitPool",
                                      "PlaceBoardUnitsOnBoard(own)"}));
}

TEST_F(BattleEngineTest, IntermissionAndStatusMessagesWithoutListenersRaiseNothing) {
  Enter();
  Feed(R"({"action":"catchup-intermission","activePlayer":"p2"})");
  Feed(R"({"action":"catchup-pick","activePlayer":"p2"})");
  // This status has no handler and is not kept for later: after the recorder starts listening,
  // only the next status is counted.
  Feed(testing::StatusReply().text);
  harness.StepFrames(3);
  EXPECT_EQ(recorder->Count("MatchStatus 2"), 0);
  recorder->ListenForStatus();
  Feed(testing::StatusReply().text);
  harness.StepFrame();
  EXPECT_EQ(recorder->Count("MatchStatus 2"), 1);
}

TEST_F(BattleEngineTest, TheMatchStatusSlotKeepsOnlyItsLatestHandler) {
  Enter();
  int first = 0, second = 0;
  engine->OnAction_MatchStatusReceived = [&](const PostMatchData&) { ++first; };
  // Assigning the slot replaces the first handler instead of adding to it. The -100 makes a status
  // without players stand out from a handler that was never called.
  engine->OnAction_MatchStatusReceived = [&](const PostMatchData& d) {
    second += d.Players ? int(d.Players->size()) : -100;
  };
  Feed(testing::StatusReply().text);
  harness.StepFrame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST_F(BattleEngineTest, CatchUpNextAlsoAppliesItsUpdateWithoutForcingTheBoard) {
  Enter();
  Feed(R"({"action":"catchup-next","activePlayer":"u-42","shopData":{"units":[],"rerollCost":1}})");
  harness.StepFrame();
  // One message does two jobs: it announces the next pick and then applies its shop data.
  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"IntermissionNext u-42 0", "ShopUpdate"}));
  // Without board data in the message nothing is hidden or placed again. The engine only asks for
  // the units already on the board and refreshes the pool.
  EXPECT_EQ(TestBattlefield::journal, (std::vector<std::string>{"GetBoardUnits", "UpdateBoardUnitPool"}));
}

TEST_F(BattleEngineTest, UnchangedPlayersRaiseNoPlayersEvents) {
  const std::string players = R"("players":[{"id":"u-42","health":100}])";
  // No match has been entered, and player updates are handled all the same. The second message has
  // the same players as the first, so its checksum matches and it raises nothing.
  Feed(R"({"action":"update-data",)" + players + "}");
  Feed(R"({"action":"update-data",)" + players + "}");
  harness.StepFrames(2);
  EXPECT_EQ(recorder->Count("PlayersUpdated 1 u-42"), 1);
}

TEST_F(BattleEngineTest, AFinishedMatchTakesNoFurtherRoundMessages) {
  Feed(RoundMessage({{"f1", 3000, {"u-42", "p2"}}}));
  Feed(R"({"action":"finish","statusData":{"players":[{"id":"u-42","place":1}]}})");
  ASSERT_TRUE(harness.StepUntil([&] { return engine->CurrentState() == State::FINISH; }, 50));
  // Each of these would change the state, start playback or raise an event in a running match.
  const std::vector<std::string> late = {
      R"({"action":"startround","countdown":20000})",
      R"({"action":"buyround","board":{"units":[]}})",
      R"({"action":"buyroundend"})",
      RoundMessage({{"f2", 3000, {"u-42", "p2"}}}),
      R"({"action":"endround"})",
      R"({"action":"start"})",
  };
  for (const auto& text : late) {
    SCOPED_TRACE(text);
    recorder->entries.clear();
    Feed(text);
    ASSERT_TRUE(harness.StepUntil([&] { return engine->QueuedMessageCount() == 0; }, 50));
    harness.StepFrame();
    EXPECT_EQ(engine->CurrentState(), State::FINISH);
    EXPECT_FALSE(engine->PlaybackIsRunning());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(recorder->entries.empty()) << "a late message raised " << recorder->Texts().front();
  }
  EXPECT_TRUE(Logged("BattleEngine | the match has finished: dropped a late \"startround\" message"));
  EXPECT_TRUE(Logged("BattleEngine | the match has finished: dropped a late \"round\" message"));
}

TEST_F(BattleEngineTest, MessagesThatAreNotJsonOrHaveNoKnownActionAreDropped) {
  // A dropped message still uses up its frame, so these three need three frames, and the start is
  // handled only in the last.
  Feed("{not json");
  Feed(R"({"action":"dance","countdown":100})");
  Feed(R"({"action":"start"})");
  harness.StepFrame();
  EXPECT_TRUE(harness.LogContains("BattleEngine | dropped a server message that is not JSON"));
  harness.StepFrame();
  EXPECT_TRUE(recorder->entries.empty());  // no countdown for an unknown action
  harness.StepFrame();
  EXPECT_EQ(recorder->Texts(), std::vector<std::string>{"Start"});
}

TEST_F(BattleEngineTest, WithoutABattlefieldTheBattlefieldCallsAreSkippedAndLogged) {
  // Without an enter there is no battlefield, yet the state still moves on to PLAYBACK. Only the
  // battlefield calls are left out, each with a log line naming what was skipped.
  Feed(R"({"action":"buyround","board":{"units":[]}})");
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  EXPECT_EQ(engine->CurrentState(), State::PLAYBACK);
  EXPECT_TRUE(Logged("BattleEngine | no battlefield set up, skipped: buy round reset"));
  EXPECT_TRUE(Logged("BattleEngine | no battlefield set up, skipped: placing the round's units"));
}

TEST_F(BattleEngineTest, PlaybackOfA12000msRoundStopsInTheFirstFramePast13Seconds) {
  // The longest fight sets the length of the playback: 12 s plus one second is 13 s.
  Feed(RoundMessage({{"f1", 12000, {"p3", "p4"}}, {"f2", 5000, {"u-42", "p2"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(3);
  ASSERT_TRUE(engine->PlaybackIsRunning());
  const std::int64_t started = recorder->FrameOf("State_Playback");
  ASSERT_TRUE(harness.StepUntil([&] { return !engine->PlaybackIsRunning(); }, 200));
  harness.StepFrames(5);
  ASSERT_FALSE(recorder->playback.empty());
  EXPECT_EQ(recorder->playback.front().first, started);  // the clock runs in the startround frame already
  // The clock must go past 13 s and not just reach it. It stands at exactly 13.0 one frame
  // earlier, and playback still runs; 13.125 is the first value beyond.
  EXPECT_FLOAT_EQ(recorder->playback.back().second, 13.125f);
  EXPECT_FLOAT_EQ(recorder->playback[recorder->playback.size() - 2].second, 13.0f);
  // The clock reads 0.125 in its first frame and 13.125 in its last, and 13.125 / 0.125 is 105
  // frames.
  EXPECT_EQ(recorder->playback.size(), 105u);
  // The own fight is the shortest: waiting fires once, as the clock passes 5 s.
  EXPECT_EQ(recorder->Count("WaitingForOpponents"), 1);
  // The start frame already shows 0.125 s, so 40 frames later the clock reads 41 x 0.125 = 5.125
  // s, the first value past the 5 s of the own fight.
  EXPECT_EQ(recorder->FrameOf("WaitingForOpponents"), started + 40);
}

TEST_F(BattleEngineTest, APlayerOutsideTheShortestFightNeverWaitsAndAnEmptyRoundStopsAfterOneSecond) {
  // The shortest fight, f1, belongs to other players, so the user's own longer one raises no
  // waiting event. Playback ends after 6 s plus one second, in the frame at 7.125.
  Feed(RoundMessage({{"f1", 3000, {"p3", "p4"}}, {"f2", 6000, {"u-42", "p2"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  ASSERT_TRUE(harness.StepUntil([&] { return !engine->PlaybackIsRunning(); }, 200));
  EXPECT_EQ(recorder->Count("WaitingForOpponents"), 0);
  EXPECT_FLOAT_EQ(recorder->playback.back().second, 7.125f);

  recorder->playback.clear();
  // With no reports the longest fight counts as 0 s, so only the extra second is left and the
  // clock stops at 1.125.
  Feed(R"({"action":"round","reports":[]})");
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  ASSERT_TRUE(harness.StepUntil([&] { return !engine->PlaybackIsRunning(); }, 200));
  EXPECT_FLOAT_EQ(recorder->playback.back().second, 1.125f);
  EXPECT_EQ(recorder->Count("WaitingForOpponents"), 0);
}

TEST_F(BattleEngineTest, ABuyRoundStopsPlayback) {
  Feed(RoundMessage({{"f1", 12000, {"u-42", "p2"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(4);
  ASSERT_TRUE(engine->PlaybackIsRunning());
  Feed(R"({"action":"buyround"})");
  // One frame is enough: reading the buyround stops playback long before the 13 s are over.
  harness.StepFrame();
  EXPECT_FALSE(engine->PlaybackIsRunning());
}

TEST_F(BattleEngineTest, SceneReadinessComesOnceWhicheverSignalIsFirst) {
  for (bool controllerFirst : {true, false}) {
    // Closing first puts readiness back to its starting point, so the second pass does not inherit
    // the signals of the first.
    engine->CloseScene();
    harness.StepFrames(2);
    int ready = 0;
    engine->OnSceneReady = [&ready] { ++ready; };
    testing::FakeBattlefield battlefield;
    if (controllerFirst) {
      engine->OnBattlefieldControllerAwakeCheck(&battlefield);
      EXPECT_EQ(ready, 0);
      engine->OnSceneLoadedCheck();
    } else {
      engine->OnSceneLoadedCheck();
      EXPECT_EQ(ready, 0);
      engine->OnBattlefieldControllerAwakeCheck(&battlefield);
    }
    // Repeating the loaded signal after both have arrived must not announce readiness again, so
    // the counter stays at 1.
    engine->OnSceneLoadedCheck();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(engine->SceneIsReady());
    engine->CloseScene();
    // The handler holds a reference to the local counter, which ends with this pass of the loop,
    // so the slot is emptied before then.
    engine->OnSceneReady = nullptr;
  }
}

TEST_F(BattleEngineTest, CloseSceneClearsTheQueueStopsPlaybackAndDetachesTheSocket) {
  Enter();
  auto* connection = BattleManager::BattleConnection();
  ConnectionSettings settings;
  settings.MatchURL = "wss://127.0.0.1:1/none";
  // The test needs no server to answer; it needs the message handler that ConnectToMatch puts on
  // the connection, so that the close can be seen removing it.
  engine->ConnectToMatch(settings);
  ASSERT_TRUE(static_cast<bool>(connection->OnMessage));
  Feed(RoundMessage({{"f1", 12000, {"u-42", "p2"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  // These two messages are still unread when the scene closes. Clearing the queue drops them,
  // which is why the state checked at the end is still PLAYBACK and not ROUND_END or BUY_ROUND.
  Feed(R"({"action":"endround"})");
  Feed(R"({"action":"buyround"})");
  engine->CloseScene();
  EXPECT_EQ(engine->QueuedMessageCount(), 0u);
  EXPECT_FALSE(engine->PlaybackIsRunning());
  EXPECT_FALSE(static_cast<bool>(connection->OnMessage));
  EXPECT_FALSE(connection->AllowReconnect());
  EXPECT_EQ(recorder->Count("CloseScene_Start"), 1);
  EXPECT_EQ(recorder->Count("CloseScene_Complete"), 0);  // the scene is still going away
  // Unloading takes frames, so completion is a second event. The battlefield pointer and the
  // readiness flag are checked only after it.
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("CloseScene_Complete") == 1; }, 20));
  EXPECT_EQ(engine->BattlefieldController(), nullptr);
  EXPECT_FALSE(engine->SceneIsReady());
  EXPECT_EQ(LoadedScenes(), 0);
  EXPECT_NE(std::find(TestBattlefield::journal.begin(), TestBattlefield::journal.end(), "Close"),
            TestBattlefield::journal.end());
  EXPECT_EQ(engine->CurrentState(), State::PLAYBACK);  // the state is kept
}

TEST_F(BattleEngineTest, CloseSceneStartSubscribersStillFindTheBattlefieldAndTheFlags) {
  Enter();
  // A players update gives the parser a checksum, so there is something for the close to clear.
  Feed(R"({"action":"update-data","players":[{"id":"u-42","health":5}]})");
  harness.StepFrames(2);
  ASSERT_FALSE(BattleManager::Parser()->PlayersTokenCheckSum().empty());
  engine->SetIsTutorialBattle(true);
  ASSERT_NE(engine->BattlefieldController(), nullptr);
  bool battlefield = false, ready = false, tutorial = false, checksums = false;
  // Start subscribers run before anything is torn down and may still read the battlefield, the
  // flags and the checksums. A reset moved ahead of this event would turn one of the four values
  // false.
  auto sub = engine->OnCloseScene_Start.Add([&] {
    battlefield = engine->BattlefieldController() != nullptr;
    ready = engine->SceneIsReady();
    tutorial = engine->IsTutorialBattle();
    checksums = !BattleManager::Parser()->PlayersTokenCheckSum().empty();
  });
  engine->CloseScene();
  EXPECT_TRUE(battlefield);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(tutorial);
  EXPECT_TRUE(checksums);
  // The resets come with the completion.
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("CloseScene_Complete") == 1; }, 20));
  EXPECT_EQ(engine->BattlefieldController(), nullptr);
  EXPECT_FALSE(engine->SceneIsReady());
  EXPECT_FALSE(engine->IsTutorialBattle());
  EXPECT_TRUE(BattleManager::Parser()->PlayersTokenCheckSum().empty());
}

TEST_F(BattleEngineTest, ANewEnterDuringACloseStartsAFreshStartupThatTheCloseLeavesAlone) {
  Enter();
  engine->CloseScene();
  // Confirms that the old scene is still going away; otherwise the enter below would not overlap
  // with the close.
  ASSERT_EQ(recorder->Count("CloseScene_Complete"), 0);
  // The enter arrives before the old scene has gone.
  Feed(MatchScript()[0].text);
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("EnterComplete g-1") == 1; }, 50));
  EXPECT_EQ(recorder->Count("CloseScene_Complete"), 1);
  // The end of the old close must not wipe the new match: both the battlefield pointer and the
  // readiness flag belong to the second start-up.
  EXPECT_NE(engine->BattlefieldController(), nullptr);
  EXPECT_TRUE(engine->SceneIsReady());
}

TEST_F(BattleEngineTest, ACloseDuringLoadingUnloadsOnceLoadedAndResetsAtOnce) {
  Feed(R"({"action":"update-data","players":[{"id":"u-42","health":5}]})");
  Feed(MatchScript()[0].text);
  // The first frame reads the players update and the second the enter, which leaves the scene in
  // the middle of loading.
  harness.StepFrames(2);  // the scene is loading
  ASSERT_FALSE(BattleManager::Parser()->PlayersTokenCheckSum().empty());
  engine->SetIsTutorialBattle(true);
  ASSERT_TRUE(BattleManager::SceneController()->battleSceneIsLoading());
  // No battlefield has arrived yet, and the flag and the checksums are cleared within the call
  // itself, unlike a close with a finished scene, where they last until completion.
  engine->CloseScene();
  EXPECT_FALSE(engine->IsTutorialBattle());
  EXPECT_TRUE(BattleManager::Parser()->PlayersTokenCheckSum().empty());
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("CloseScene_Complete") == 1; }, 20));
  harness.StepFrames(3);
  // The scene that was still loading is unloaded once it has arrived, so no scene and no
  // battlefield are left, and the abandoned enter never reports completion.
  EXPECT_EQ(LoadedScenes(), 0);
  EXPECT_EQ(TestBattlefield::alive, 0);
  EXPECT_EQ(recorder->Count("EnterComplete g-1"), 0);
  EXPECT_EQ(engine->BattlefieldController(), nullptr);
  // The next match starts clean.
  Feed(MatchScript()[0].text);
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("EnterComplete g-1") == 1; }, 50));
  EXPECT_EQ(LoadedScenes(), 1);
}

TEST_F(BattleEngineTest, ANewMatchRightAfterCloseWaitsForTheOldSceneToGo) {
  Enter();
  engine->CloseScene();
  Feed(MatchScript()[0].text);
  ASSERT_TRUE(harness.StepUntil([&] { return recorder->Count("EnterComplete g-1") == 1; }, 50));
  EXPECT_EQ(recorder->Count("CloseScene_Complete"), 1);
  // The old scene has to be gone before the new start-up completes, so two battle scenes never
  // stand loaded side by side at the end.
  EXPECT_LT(recorder->FrameOf("CloseScene_Complete"), recorder->FrameOf("EnterComplete g-1"));
  EXPECT_EQ(LoadedScenes(), 1);
  EXPECT_EQ(TestBattlefield::alive, 1);
}

TEST_F(BattleEngineTest, TheRoundDebugRecordIsKeptOnlyInTestingMode) {
  Enter();
  Feed(RoundMessage({{"f1", 100, {"u-42", "p2"}}}));
  harness.StepFrame();
  // Outside testing mode the round is played but not recorded, and switching the mode on
  // afterwards does not bring it back.
  EXPECT_EQ(BattleEngine::DebugGetLatestRoundData(), nullptr);
  testing::ScopedBattleHost host;
  host.host.testingMode = true;
  EXPECT_EQ(BattleEngine::DebugGetLatestRoundData(), nullptr);  // no round since
  Feed(RoundMessage({{"f2", 100, {"u-42", "p2"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  const BattleDebugLog* log = BattleEngine::DebugGetLatestRoundData();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->gameID, "g-1");
  // The startround came later, yet the latest record is the round itself, and the log holds one
  // entry: only the round message was recorded.
  EXPECT_EQ(log->type, BattleParser::MessageActionType::ROUND);
  EXPECT_NE(log->data.find("\"f2\""), std::string::npos);
  EXPECT_EQ(log->timeStampString.size(), 8u);
  EXPECT_EQ(BattleEngine::DebugBattleDataLogs.size(), 1u);
}

TEST_F(BattleEngineTest, SellUnitSendsTheCommandAndHidesTheStatusBar) {
  auto unit = std::make_shared<Unit>();
  unit->BattleID = "b7";
  testing::FakeBoardUnit boardUnit(unit, {});
  boardUnit.statusBar = true;
  engine->SellUnit(&boardUnit);
  EXPECT_FALSE(boardUnit.statusBar);
  // The command waits in the connection's queue, as this test opens no connection to a match.
  EXPECT_EQ(BattleManager::BattleConnection()->QueuedCount(), 1u);
  EXPECT_TRUE(harness.LogContains("BattleConnection Command: SellUnit b7"));
}

TEST_F(BattleEngineTest, SetGameSpeedScalesThePlaybackClock) {
  Feed(RoundMessage({{"f1", 12000, {"u-42"}}}));
  Feed(R"({"action":"startround"})");
  harness.StepFrames(2);
  engine->SetGameSpeed(2.0f);
  const float before = engine->PlaybackTickTimer();
  harness.StepFrame();
  // One frame of 0.125 s at double speed moves the playback clock by 0.25 s.
  EXPECT_FLOAT_EQ(engine->PlaybackTickTimer() - before, 0.25f);
  engine->SetGameSpeed(1.0f);
}

TEST_F(BattleEngineTest, TheBattleSceneIsItsTemplateWithTheRealmBound) {
  Enter();
  const engine::Scene* scene = engine::SceneManager::Of(harness.world()).GetSceneByBuildIndex(1);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->root.IsAlive());
  EXPECT_EQ(scene->root->name(), "Battle Scene");
  auto* realm = scene->root->GetComponentInChildren<BattleRealm>();
  ASSERT_NE(realm, nullptr);
  // The realm component is of the Ostrel kind, so the scene received the realm's own class and not
  // just the common base.
  EXPECT_NE(dynamic_cast<Ostrel_BattleRealm*>(realm), nullptr);
  ASSERT_EQ(realm->captainPositionTransforms.size(), 2u);
  EXPECT_EQ(realm->captainPositionTransforms[1]->name(), "Captain 2");
  EXPECT_FLOAT_EQ(realm->cameraDefaultColor.b, 0.4f);
}

TEST_F(BattleEngineTest, TheManagerIsTheFirstInstanceAndWiresTheLinks) {
  BattleManager* first = BattleManager::Instance();
  // A second manager in the same world must not take over the instance, since the engine pointer
  // and the links belong to the first.
  engine::Node::Create("Second")->AddComponent<BattleManager>();
  harness.StepFrame();
  EXPECT_EQ(BattleManager::Instance(), first);
  EXPECT_EQ(BattleLinks::GetBattlefieldController(), nullptr);
  Enter();
  EXPECT_EQ(BattleLinks::GetBattlefieldController(), engine->BattlefieldController());
  // One flag on the engine is read in three places: the links, the manager and the connection.
  // Clearing it has to reach them too, so none may keep a copy of the old value.
  engine->SetIsCustomBattle(true);
  EXPECT_TRUE(BattleLinks::GetIsLocalBattle());
  EXPECT_TRUE(BattleManager::IsLocalBattle());
  EXPECT_TRUE(BattleManager::BattleConnection()->IsLocalBattle());
  EXPECT_EQ(BattleLinks::GetLocalPlayerOneID(), "1");
  engine->SetIsCustomBattle(false);
  EXPECT_FALSE(BattleManager::BattleConnection()->IsLocalBattle());
}

}  // namespace
}  // namespace Skarnvald
