// Matches over WSS against the real battlefield: the scene from the client's content,
// board units playing their tick lists on the playback clock, captains on the realm's
// stand positions, board reuse across rounds and the focus following participant clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/battle_config.h"
#include "battle/battle_info.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "battlefield/testdata/battlefield_match_fixture.h"
#include "battlefield/unit_controller.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/testing/scoped_link.h"
#include "game/helpers/i_content_format.h"
#include "game/model/battle_player.h"
#include "game/model/battle_realm.h"

namespace Skarnvald {
namespace {

using testing::BattlefieldMatchTest;
using State = BattleEngine::State;
using Mirror = BattleBoard::BoardMirrorDirection;

// Each test waits for SceneIsReady after sending this, because the battlefield and its realm are
// read straight afterwards.
constexpr const char* kEnter = R"({"action":"enter","gameId":"g-2","realm":{"name":"ostrel"}})";
// A bare "players" member without enclosing braces, spliced into larger messages. It ends without
// a comma, so the text after it must bring either a comma or the closing brace.
constexpr const char* kPlayers =
    R"("players":[{"id":"u-42","name":"Me","health":100,"captain":{"type":"vaelorin_prime"}},)"
    R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p3","name":"Three","health":100,"captain":{"type":"ordrugg_one"}},)"
    R"({"id":"p4","name":"Four","health":100,"captain":{"type":"vaelorin_prime"}}])";

// Unit m1 is listed twice on purpose, on the bench at (2,0) and on the board at (1,1), so that one
// battle id reaches the battlefield from both lists.
std::string BuyRound() {
  return std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
         R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
         R"("bench":{"units":[{"id":"m1","pid":"u-42","type":9,"x":2,"y":0}]},)"
         R"("board":{"units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":1}]}})";
}

// Two fights: the own one with the own player second (north half), a unit that enters
// the board mid-fight and one that dies mid-attack; and another fight of two others.
constexpr const char* kRound = R"({"action":"round","reports":[
 {"id":"f1","time":2000,"players":["p2","u-42"],
  "units":[{"id":"m1","pid":"u-42","type":9,"x":1,"y":4},{"id":"o1","pid":"u-42","type":9,"x":-1,"y":-1},
           {"id":"e1","pid":"p2","type":9,"x":1,"y":1}],
  "ticks":[
   {"t":100,"e":[{"uid":"m1","type":"move","tile":{"x":1,"y":3}},{"uid":"e1","type":"attack","target":"m1","attackSpeed":1.0}]},
   {"t":500,"e":[{"uid":"m1","type":"hit","by":"e1","damage":50,"damageType":"normal","health":450,"armor":3},
                 {"uid":"m1","type":"mana","amount":30}]},
   {"t":600,"e":[{"uid":"o1","type":"unit_tile","tile":{"x":3,"y":5}}]},
   {"t":800,"e":[{"uid":"m1","type":"mana","amount":50},{"uid":"e1","type":"hit","by":"m1","damage":40,"health":460,"armor":2}]},
   {"t":1000,"e":[{"uid":"e1","type":"attack","target":"m1","attackSpeed":1.0}]},
   {"t":1200,"e":[{"uid":"e1","type":"dead"}]}]},
 {"id":"f2","time":1500,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":9,"x":2,"y":2},{"id":"x2","pid":"p4","type":9,"x":2,"y":3}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0}]},
           {"t":400,"e":[{"uid":"x2","type":"hit","by":"x1","damage":30,"health":470,"armor":4}]}]}]})";

// Gives an empty list while the unit, its controller or its animator is absent, so a check that a
// line is missing also holds for a unit without a model.
std::vector<std::string> Fired(BoardUnit* unit) {
  if (!unit || !unit->Controller() || !unit->Controller()->animator) return {};
  return unit->Controller()->animator->LogLines();
}
// Compares whole lines, so the expected text must match the animator's number format exactly:
// "float WalkSpeed=2.5" would not match "float WalkSpeed=2.50".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BattlefieldPlaybackTest : public BattlefieldMatchTest {
 protected:
  // Stops at the first frame whose playback clock has reached the given time, so it may overshoot
  // by part of a frame. The tests therefore ask for a moment slightly after an event, such as 0.55
  // for one at 500 ms. The clock is only awaited, never set, so calls within a round must go
  // forward in time. A timeout ends this helper but not the calling test.
  void StepUntilClock(float seconds) {
    ASSERT_TRUE(StepUntil([&] { return engine->PlaybackTickTimer() >= seconds; })) << seconds;
  }
  // Reads the engine's current battle info on each call, so the result follows whatever the latest
  // messages left there.
  std::shared_ptr<BattlePlayer> Player(const std::string& id) const {
    return engine->CurrentBattleInfo()->GetPlayerFromID(id);
  }
  // World position of a stand. The realm must be set and the index must be within its list;
  // neither is checked here.
  engine::Vector3 Stand(std::size_t i) const {
    return Battlefield()->CurrentBattleRealm()->captainPositionTransforms[i].Get()->position();
  }
  // An id without a captain throws from at() instead of giving null, so callers can dereference
  // the result directly.
  BoardCaptain* CaptainOf(const std::string& id) const { return Battlefield()->AllBoardCaptains().at(id); }
};

// One match in a single run: buy round, playback sampled at rising clock times, focus clicks,
// round end and the next buy round. Later checks lean on earlier ones, such as the same m1 pointer
// and the same stand positions, so the steps cannot be reordered.
TEST_F(BattlefieldPlaybackTest, TwoFightsPlayBackOnTheTwoBoardsAndTheBoardsComeBackForTheNextRound) {
  StartMatchServer();
  Send(kEnter, [&] { return engine->SceneIsReady(); });
  BattlefieldController* bf = Battlefield();
  ASSERT_NE(bf, nullptr);
  ASSERT_NE(bf->CurrentBattleRealm(), nullptr);

  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  // The same battle id on bench and board: one board unit, made for the board entry.
  ASSERT_NE(Unit("m1"), nullptr);
  EXPECT_EQ(bf->AllBoardUnitsByID().size(), 1u);
  // Compares the record itself, not its values: the board unit must hold the entry from the board
  // list, not the one from the bench list with the same id.
  EXPECT_EQ(Unit("m1")->UnitData(), engine->CurrentBattleInfo()->UnitsOnBoard.at(0));
  // Kept to show later that the round message and the next buy round leave the same object under
  // this id.
  BoardUnit* m1 = Unit("m1");
  // Only the own captain stands in the buy round, at the own side.
  ASSERT_EQ(bf->CurrentVisibleBoardCaptains().size(), 1u);
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[0], CaptainOf("u-42"));

  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  // BattleReports may still be null before the round message is handled, hence the null test
  // before empty(). The reports must be in before startround is sent, since playback runs from
  // them.
  Send(kRound, [&] {
    return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
  });
  EXPECT_EQ(Unit("m1"), m1) << "a battle id that stays keeps its board unit";
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });

  BattleBoard* primary = bf->battleBoardPrimary;
  BattleBoard* secondary = bf->battleBoardSecondary;
  // The own player is second in its report: the primary board turns so it is seen south.
  EXPECT_EQ(primary->BoardDirection, Mirror::MIRRORED);
  EXPECT_NEAR(primary->boardContentHolder->localEulerAngles().y, 180, 1e-3);
  // The report puts m1 on tile (1,4). A half turn about the middle of a board with tiles 0 to 5
  // gives (5-1, 5-4) = (4,1), and the board in focus stands at x 0, so this is also the world
  // position.
  EXPECT_TRUE(engine::Vector3::Approximately(m1->node()->position(), {4, 0, 1}, 1e-4f));
  EXPECT_EQ(Player("u-42")->CurrentBattleBoard, primary);
  EXPECT_EQ(Player("p3")->CurrentBattleBoard, secondary);
  EXPECT_FALSE(Unit("o1")->node()->activeSelf()) << "starts off the board";
  // Captains of the fight in focus stand at the two stand positions; on a mirrored board
  // the board's players (in the player table's order) are taken in reverse.
  ASSERT_EQ(bf->CurrentVisibleBoardCaptains().size(), 2u);
  // The player table has u-42 before p2; taken in reverse, p2 gets stand 0 and u-42 stand 1.
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[0], CaptainOf("p2"));
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[1], CaptainOf("u-42"));
  EXPECT_TRUE(engine::Vector3::Approximately(CaptainOf("p2")->node()->position(), Stand(0)));
  EXPECT_TRUE(engine::Vector3::Approximately(CaptainOf("u-42")->node()->position(), Stand(1)));

  // The events at 100 and 500 ms have played by now, while the one at 600 ms that brings in o1 has
  // not.
  StepUntilClock(0.55f);
  BoardUnit* e1 = Unit("e1");
  EXPECT_TRUE(Has(Fired(m1), "float WalkSpeed=2.5"));
  EXPECT_TRUE(Has(Fired(e1), "trigger PlayAttack"));
  EXPECT_TRUE(Has(Fired(e1), "float AttackSpeed=0.9")) << "the attack clip plays in the attack's time";
  EXPECT_EQ(m1->UnitData()->HealthCurrent, 450);
  EXPECT_EQ(m1->UnitData()->ArmorCurrent, 3);
  EXPECT_EQ(m1->UnitData()->ManaCurrent, 30);
  // Out of focus an attack changes nothing, while hits still update the data.
  EXPECT_FALSE(Has(Fired(Unit("x1")), "trigger PlayAttack"));
  // Both reports run on the same playback clock, so the hit at 400 ms in the second fight has been
  // applied although its board is out of focus.
  EXPECT_EQ(Unit("x2")->UnitData()->HealthCurrent, 470);

  StepUntilClock(0.65f);
  // Until its unit_tile event at 600 ms this unit waited at (-1,-1), outside the board.
  EXPECT_TRUE(Unit("o1")->node()->activeSelf());
  // Local positions follow the report's tiles whichever way the board is turned. Tile (3,5) stays
  // (3,0,5) here, while in the world the half turn puts it at (2,0,0).
  EXPECT_TRUE(engine::Vector3::Approximately(Unit("o1")->node()->localPosition(), {3, 0, 5}))
      << Unit("o1")->node()->localPosition().x << "," << Unit("o1")->node()->localPosition().z;

  StepUntilClock(0.85f);
  // The two events carry 30 and then 50; adding them up would give 80.
  EXPECT_EQ(m1->UnitData()->ManaCurrent, 50) << "mana events carry the mana after them";

  // The second attack of e1 begins at 1000 ms and its death comes at 1200 ms, so the unit dies
  // with the attack still under way.
  StepUntilClock(1.25f);
  EXPECT_TRUE(e1->UnitData()->IsDead);
  EXPECT_TRUE(Has(Fired(e1), "trigger PlayDeath"));
  EXPECT_FALSE(e1->updateRotationContinuously()) << "the attack that death cut short stops facing";
  EXPECT_EQ(e1->UnitData()->HealthCurrent, 460) << "death leaves health as the last hit set it";

  // Half of 2.475 s is 1.2375 s, and 0.1 + 1.2375 = 1.3375. The move goes from tile row 4 to row
  // 3, so the middle is 3.5; the tolerance of 0.1 tile is about a quarter of a second and absorbs
  // frame overshoot.
  StepUntilClock(1.3375f);
  // About half-way along a 2.475 s move that began at 0.1 s; facing down the board (local -z).
  EXPECT_NEAR(m1->node()->localPosition().z, 3.5f, 0.1f);
  // The absolute value accepts a half turn given as either 180 or -180 degrees.
  EXPECT_NEAR(std::abs(m1->rotationHolder->localEulerAngles().y), 180.0f, 1.0f);

  // A click on a participant of the other fight moves the focus and its captains.
  engine->OnAction_ParticipantClicked.Invoke(Player("p3"));
  // Focus shows in where the boards stand as well as in the active pointer: the two trade places,
  // the focused one at x 0 and the other at x 25.
  EXPECT_EQ(bf->ActiveBattleBoard(), secondary);
  EXPECT_NEAR(secondary->node()->position().x, BattlefieldController::BOARD_A_POSITION, 1e-4);
  EXPECT_NEAR(primary->node()->position().x, BattlefieldController::BOARD_B_POSITION, 1e-4);
  // This board is not mirrored, so its captains keep the table order, p3 on stand 0 and p4 on
  // stand 1.
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[0], CaptainOf("p3"));
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[1], CaptainOf("p4"));
  const engine::Vector3 p3Stand = CaptainOf("p3")->node()->position();
  // A click on the fight already in focus changes nothing.
  engine->OnAction_ParticipantClicked.Invoke(Player("p4"));
  EXPECT_EQ(bf->ActiveBattleBoard(), secondary);
  EXPECT_TRUE(engine::Vector3::Approximately(CaptainOf("p3")->node()->position(), p3Stand));
  // Clicking the opponent is enough to bring the own fight back. The board must still be mirrored
  // and the captains back in reversed order, although the other board was unmirrored in between.
  engine->OnAction_ParticipantClicked.Invoke(Player("p2"));
  EXPECT_EQ(bf->ActiveBattleBoard(), primary);
  EXPECT_EQ(primary->BoardDirection, Mirror::MIRRORED);
  EXPECT_EQ(bf->CurrentVisibleBoardCaptains()[0], CaptainOf("p2"));
  EXPECT_TRUE(engine::Vector3::Approximately(CaptainOf("u-42")->node()->position(), Stand(1)))
      << "the same places as at playback start";

  // The own report lasts 2000 ms, so its fight has just ended. The move of m1 would have run until
  // 0.1 + 2.475 = 2.575 s, which means it is cut off part-way and the standstill checked below is
  // a real stop, not an arrival.
  StepUntilClock(2.05f);
  EXPECT_TRUE(Has(Fired(m1), "trigger PlayVictory"));
  EXPECT_FALSE(Has(Fired(e1), "trigger PlayVictory")) << "the dead have no victory";
  const float stoppedAt = m1->node()->localPosition().z;
  harness.StepFrames(30);
  EXPECT_FLOAT_EQ(m1->node()->localPosition().z, stoppedAt) << "the round's end stops the move";
  // The captains play what the battle page asks of them.
  ASSERT_TRUE(StepUntil([&] { return CaptainOf("u-42")->Controller() && CaptainOf("p2")->Controller(); }));
  CaptainOf("u-42")->PlayAnimation(CaptainController::AnimationState::VICTORY);
  CaptainOf("p2")->PlayAnimation(CaptainController::AnimationState::DEFEAT);
  EXPECT_TRUE(Has(CaptainOf("u-42")->Controller()->animator->LogLines(), "trigger PlayVictory"));
  EXPECT_TRUE(Has(CaptainOf("p2")->Controller()->animator->LogLines(), "trigger PlayDefeat"));

  Send(std::string(R"({"action":"endround","countdown":2000,)") + kPlayers + "}",
       [&] { return InState(State::ROUND_END); });
  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  // The pointer comes from the first buy round. Its health was 450 after the fight, so full health
  // shows that the fight's values were not carried over.
  EXPECT_EQ(Unit("m1"), m1) << "reused across rounds";
  EXPECT_EQ(m1->UnitData()->HealthCurrent, m1->UnitData()->HealthMax());
  EXPECT_EQ(primary->BoardDirection, Mirror::NORMAL) << "the primary board turns back";
  EXPECT_EQ(Unit("e1"), nullptr);
  // Four units leave: o1, e1, x1 and x2. The pool may hold others too, so this is a lower bound.
  EXPECT_GE(bf->BoardUnitsPool().size(), 4u) << "the units that left went back to the pool";
  // The old pointer can still be read after the id is gone from the map, because a unit that
  // leaves is pooled rather than destroyed.
  EXPECT_FALSE(e1->node()->activeSelf());
}

// The own unit falls in the fight. Hidden for the next buy round, it comes back standing
// on its tile, and stands whole when filmed on the bench: not lying where it fell.
TEST_F(BattlefieldPlaybackTest, AUnitThatFellInTheFightStandsAgainInTheNextBuyRoundAndOnTheBench) {
  // The same round with one change: at 1200 ms m1 dies instead of e1. The searched text must match
  // kRound character for character, and the assertion guards the replace, which throws when given
  // npos.
  std::string round = kRound;
  const std::string death = R"({"t":1200,"e":[{"uid":"e1","type":"dead"}]})";
  ASSERT_NE(round.find(death), std::string::npos);
  round.replace(round.find(death), death.size(), R"({"t":1200,"e":[{"uid":"m1","type":"dead"}]})");
  StartMatchServer();
  Send(kEnter, [&] { return engine->SceneIsReady(); });
  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
  Send(round, [&] {
    return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
  });
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
  BoardUnit* m1 = Unit("m1");
  ASSERT_NE(m1, nullptr);
  StepUntilClock(2.05f);
  ASSERT_TRUE(m1->Controller() && m1->Controller()->animator);
  engine::Animator* animator = m1->Controller()->animator;
  engine::Node* body = m1->Controller()->node()->childCount() ? m1->Controller()->node()->GetChild(0) : nullptr;
  ASSERT_NE(body, nullptr);
  // Measures the body's tilt from upright at the moment of each call, so the same check serves for
  // the fall, the return to the tile and the bench. The body node is looked up once and must
  // therefore survive the round change.
  auto fallen = [&] { return engine::Quaternion::Angle(body->localRotation(), engine::Quaternion::identity()); };
  ASSERT_TRUE(animator->IsInState("DEATH"));
  EXPECT_GT(fallen(), 45.0f) << "it fell";

  Send(std::string(R"({"action":"endround","countdown":2000,)") + kPlayers + "}",
       [&] { return InState(State::ROUND_END); });
  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  ASSERT_EQ(Unit("m1"), m1);
  // The frames let the animator's state reach the body before its rotation is measured.
  harness.StepFrames(2);
  // Checks the whole parent chain: a unit active by itself under a hidden parent would not be
  // seen.
  EXPECT_TRUE(m1->node()->activeInHierarchy());
  EXPECT_TRUE(animator->IsInState("IDLE"));
  EXPECT_LT(fallen(), 1.0f) << "standing on its tile";

  BattlefieldController* bf = Battlefield();
  ASSERT_NE(bf->renderTextureCapturer, nullptr);
  // Moving the unit from its tile to the bench camera's holder must not bring the death pose back.
  bf->renderTextureCapturer->PlaceUnit(m1, BattleRenderTextureCapturer::CameraType::BENCH, 2);
  harness.StepFrames(2);
  EXPECT_TRUE(animator->IsInState("IDLE"));
  EXPECT_LT(fallen(), 1.0f) << "standing on the bench holder";
}

// A round that gives the own player a bye (no report names it): the next buy round still
// shows the player's own units on the player's board.
TEST_F(BattlefieldPlaybackTest, AfterAByeTheBuyRoundShowsTheOwnBoard) {
  // Neither u-42 nor any of its units appears here, and the only fight belongs to p3 and p4.
  constexpr const char* kByeRound = R"({"action":"round","reports":[
 {"id":"f2","time":800,"players":["p3","p4"],
  "units":[{"id":"x1","pid":"p3","type":9,"x":2,"y":2},{"id":"x2","pid":"p4","type":9,"x":2,"y":3}],
  "ticks":[{"t":200,"e":[{"uid":"x1","type":"attack","target":"x2","attackSpeed":1.0}]}]}]})";
  StartMatchServer();
  Send(kEnter, [&] { return engine->SceneIsReady(); });
  BattlefieldController* bf = Battlefield();
  ASSERT_NE(bf, nullptr);
  const std::string buyRound = std::string(R"({"action":"buyround","countdown":30000,)") + kPlayers +
                               R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                               R"("bench":{"units":[]},)"
                               R"("board":{"units":[{"id":"b1","pid":"u-42","type":9,"x":1,"y":1}]}})";
  // The first pass starts from a fresh match. The second matters more: the bye before it has given
  // the primary board to p3's fight, and the buy round must hand it back to the own player.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Send(buyRound, [&] { return InState(State::BUY_ROUND); });
    BoardUnit* m1 = Unit("b1");
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(Player("u-42")->CurrentBattleBoard, bf->battleBoardPrimary);
    // Asks both the board's tile lookup and the unit's visibility, since a unit could be
    // registered on the tile yet hidden. Placing may finish some frames after the state changes,
    // so it is awaited.
    EXPECT_TRUE(StepUntil([&] {
      return bf->battleBoardPrimary->BoardUnitOnPosition({1, 1}) == m1 && m1->node()->activeInHierarchy();
    }));
    Send(R"({"action":"buyroundend","countdown":1000})", [&] { return InState(State::BUY_ROUND_END); });
    Send(kByeRound, [&] {
      return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
    });
    Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
    // During the fight the watched fight has the primary board.
    EXPECT_EQ(Player("p3")->CurrentBattleBoard, bf->battleBoardPrimary);
    Send(std::string(R"({"action":"endround","countdown":2000,)") + kPlayers + "}",
         [&] { return InState(State::ROUND_END); });
  }
}

// A board unit is made for a1, but its owner has no board during playback, so it must exist, stay
// hidden and leave the primary board empty.
TEST_F(BattlefieldPlaybackTest, TheScriptedMatchWithTheSelfPlayerInNoFightLeavesItsUnitUnplaced) {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  // The script is found under SKV_SOURCE_DIR, or under the working directory when that variable is
  // unset.
  std::ifstream file(std::string(src ? src : ".") + "/tools/test_server/testdata/battle_match.json");
  std::stringstream script;
  script << file.rdbuf();
  StartServer(script.str());
  ConnectionSettings settings;
  settings.MatchID = "m1";
  settings.MatchURL = MatchUrl();
  engine->ConnectToMatch(settings);
  ASSERT_TRUE(StepUntil([&] { return InState(State::PLAYBACK); }, std::chrono::seconds(30)));
  BattlefieldController* bf = Battlefield();
  ASSERT_NE(bf, nullptr) << "the real battlefield announced itself";
  // Nobody's report names the own player: the first report's fight is on the primary board.
  EXPECT_EQ(Player("p2")->CurrentBattleBoard, bf->battleBoardPrimary);
  EXPECT_EQ(Player("u-42")->CurrentBattleBoard, nullptr);
  ASSERT_NE(Unit("a1"), nullptr);
  EXPECT_FALSE(Unit("a1")->node()->activeInHierarchy());
  EXPECT_TRUE(bf->battleBoardPrimary->CurrentBoardUnits.empty());
  // Exactly one line is expected however many times the placing runs in the round; the controller
  // remembers the players it has already logged.
  EXPECT_EQ(
      std::count_if(harness.logLines().begin(), harness.logLines().end(),
                    [](const std::string& l) { return l.find("player 'u-42' has no board") != std::string::npos; }),
      1);
  ASSERT_TRUE(StepUntil([&] { return InState(State::FINISH); }, std::chrono::seconds(30)));
  // This shared pointer keeps the match data alive past CloseScene. The check that p2 still has a
  // board beforehand makes the empty references afterwards a result of the scene's end and not of
  // a board that was never set.
  std::shared_ptr<BattleInfo> kept = engine->CurrentBattleInfo();
  ASSERT_TRUE(kept->GetPlayerFromID("p2")->CurrentBattleBoard);
  engine->CloseScene();
  ASSERT_TRUE(StepUntil([&] { return engine->BattlefieldController() == nullptr; }));
  harness.StepFrame();
  // The match data outlives the scene: its players find no board any more (ASan would
  // catch a read through a board of the destroyed scene).
  ASSERT_TRUE(kept->Players);
  for (const auto& [id, player] : *kept->Players) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->CurrentBattleBoard);
    EXPECT_EQ(player->CurrentBattleBoard.Get(), nullptr);
  }
}

TEST_F(BattlefieldPlaybackTest, UnitsOnTilesOutsideTheBoardAreLoggedAndNotPlaced) {
  StartMatchServer();
  Send(kEnter, [&] { return engine->SceneIsReady(); });
  Send(BuyRound(), [&] { return InState(State::BUY_ROUND); });
  // Tiles run from 0 to 5, so "edge" at x 6 is the first column outside. "far" and "below" miss on
  // one axis each, and "huge" tries coordinates whose product would overflow 32 bits. The own
  // player is listed first, and only "ok" has a valid tile.
  Send(R"({"action":"round","reports":[{"id":"f1","time":1000,"players":["u-42","p2"],"units":[
        {"id":"ok","pid":"u-42","type":9,"x":2,"y":1},
        {"id":"far","pid":"u-42","type":9,"x":999,"y":1},
        {"id":"below","pid":"p2","type":9,"x":1,"y":-5},
        {"id":"huge","pid":"p2","type":9,"x":1e9,"y":-1e9},
        {"id":"edge","pid":"p2","type":9,"x":6,"y":0}],"ticks":[]}]})",
       [&] {
         return engine->CurrentBattleInfo()->BattleReports && !engine->CurrentBattleInfo()->BattleReports->empty();
       });
  Send(R"({"action":"startround"})", [&] { return InState(State::PLAYBACK); });
  BattleBoard* primary = Battlefield()->battleBoardPrimary;
  std::vector<std::string> placed;
  for (const auto& [tile, unit] : primary->CurrentBoardUnits)
    if (unit && unit->UnitData()) placed.push_back(unit->UnitData()->BattleID);
  // Comparing the whole list also fails if "ok" were registered on two tiles.
  EXPECT_EQ(placed, std::vector<std::string>{"ok"});
  for (const char* id : {"far", "below", "huge", "edge"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(harness.LogContains(std::string("unit '") + id + "' of player")) << "no error logged";
    // Whether a rejected unit gets a board unit at all is left open; if it does, it must not be
    // visible.
    if (BoardUnit* unit = Unit(id)) {
      EXPECT_FALSE(unit->node()->activeInHierarchy());
    }
  }
}

TEST_F(BattlefieldPlaybackTest, AnUnknownRealmSetsUpWithTheDefaultRealmAndTheMatchGoesOn) {
  // With a single address offered, no realm can match "nowhere", so set-up has to complete with
  // the fallback.
  realms->Addresses = {RealmManager::AddressFor(Realm::RealmType::OSTREL)};
  StartMatchServer();
  Send(R"({"action":"enter","gameId":"g-3","realm":{"name":"nowhere"}})", [&] { return engine->SceneIsReady(); });
  ASSERT_NE(Battlefield(), nullptr);
  EXPECT_NE(Battlefield()->CurrentBattleRealm(), nullptr);
  // Were inbound messages still held back after the failed lookup, the start message sent next
  // would never be handled and the match would stall.
  EXPECT_FALSE(engine->InboundQueueHeld());
  Send(R"({"action":"start","countdown":5000})", [&] { return InState(State::START); });
}

// Answers with a fixed layout, so the camera can be tried in both without resizing anything.
class FakeContentFormat : public IContentFormat {
 public:
  explicit FakeContentFormat(bool landscape) : landscape_(landscape) {}
  bool ContentFormatIsLandscape() const override { return landscape_; }

 private:
  bool landscape_;
};

TEST_F(BattlefieldPlaybackTest, TheCameraTakesTheCurveValuesOfTheLayout) {
  StartMatchServer();
  Send(kEnter, [&] { return engine->SceneIsReady(); });
  BattleCamera* camera = Battlefield()->battlefieldCamera;
  ASSERT_NE(camera, nullptr);
  struct Case {
    bool landscape;
    float aspect;
    engine::Vector3 position;
    float rotationX, fov;
  } cases[] = {{true, 1.78f, {2.5f, 13.95888f, -8.76916f}, 52.93832f, 39.95607f},
               {false, 0.5f, {2.5f, 14.39394f, -8.63636f}, 59.27273f, 53.30303f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
    FakeContentFormat format(c.landscape);
    // The link lasts for one pass of the loop and must exist before SetupCamera runs. Declared
    // after the format, it is destroyed first, so it never points at a dead object.
    engine::testing::ScopedLink<IContentFormat> link(&format);
    camera->SetupCamera(c.aspect);
    engine::Node* n = camera->cam->node();
    EXPECT_TRUE(engine::Vector3::Approximately(n->localPosition(), c.position, 1e-3f));
    EXPECT_NEAR(n->localEulerAngles().x, c.rotationX, 1e-2);
    EXPECT_NEAR(camera->cam->fieldOfView, c.fov, 1e-3);
  }
  // Position, angle and field of view follow the layout, but the clear colour comes from the realm
  // and holds after either case.
  const engine::Color realm = Battlefield()->CurrentBattleRealm()->cameraDefaultColor;
  EXPECT_NEAR(camera->cam->backgroundColor.r, realm.r, 1e-5);
  EXPECT_NEAR(camera->cam->backgroundColor.b, realm.b, 1e-5);
}

TEST_F(BattlefieldPlaybackTest, ACaptainStandsAtItsCatalogueScaleAndAtTheDefaultWhenTheCatalogueGivesNone) {
  const std::shared_ptr<const Captain> known = army.GetCaptainFromType(Captain::CaptainType::VAELORIN_PRIME);
  ASSERT_NE(known, nullptr);
  ASSERT_FALSE(known->ContentAddress.empty());
  // A catalogue read without the model-scale config gives its captains no scale.
  ArmyManager bare;
  ASSERT_TRUE(bare.ReadCatalogue(testing::LoadFixture("get_units.json")));
  const std::shared_ptr<const Captain> unscaled = bare.GetCaptainFromType(Captain::CaptainType::VAELORIN_PRIME);
  ASSERT_NE(unscaled, nullptr);

  struct Case {
    const char* name;
    std::shared_ptr<Captain> captain;
    float expected;
  };
  // Works on a clone, because the catalogue's record is shared and const.
  auto scaled = [&](float s) {
    std::shared_ptr<Captain> c = known->Clone();
    c->ModelScale = s;
    return c;
  };
  // Borrows a content address that is known to be filled, so a model can load and be measured,
  // while the missing scale stays as the bare catalogue gave it.
  std::shared_ptr<Captain> none = unscaled->Clone();
  none->ContentAddress = known->ContentAddress;
  const Case cases[] = {
      {"the catalogue's scale", scaled(1.6f), 1.6f},
      {"a smaller one", scaled(0.7f), 0.7f},
      {"none in the catalogue", none, BoardCaptain::DEFAULT_MODEL_SCALE},
      {"a scale of zero", scaled(0), BoardCaptain::DEFAULT_MODEL_SCALE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardCaptain* captain = engine::Node::Create("Captain")->AddComponent<BoardCaptain>();
    captain->Setup(c.captain);
    // The scale is read from the loaded model's node, so the controller must be there first; by
    // then the placeholder cube has to be gone.
    ASSERT_TRUE(harness.StepUntil([&] { return captain->Controller() != nullptr; }, 600));
    EXPECT_EQ(captain->placeHolderCube(), nullptr);
    EXPECT_TRUE(engine::Vector3::Approximately(captain->Controller()->node()->localScale(),
                                               {c.expected, c.expected, c.expected}, 1e-5f));
    // Release comes while the captain still exists, then its node is destroyed, and a frame runs
    // before the next case creates its own.
    captain->Release();
    engine::Destroy(captain->node());
    harness.StepFrame();
  }
}

}  // namespace
}  // namespace Skarnvald
