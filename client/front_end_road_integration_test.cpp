// The shipped client from start-up into a match, driven only through the interface
// (presses and typing routed over the UI as a person's pointer would go), against the
// HTTPS test server (REST, the lobby socket and the battle socket on loopback) and the
// Secret Service: a new device through the account pages to the main page and a solo
// queue, and the party roads of a leader and of a member who joins by code. The
// server's record of what the client sent is compared with the expected commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/tutorial/tutorial_selection_modal.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "client/client_startup.h"
#include "client/testdata/client_test_bed.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clipboard.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/net/net_settings.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/lobby_modal.h"
#include "frontend/page_element_play_button.h"
#include "frontend/play_game_modal.h"
#include "game/settings/config.h"
#include "lobby/lobby_manager.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/testdata/test_keyring.h"
#include "online/token_stores.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald {
namespace {

constexpr const char* kCaptain = "lord_vaelorin_on_skarreth";  // the default selection

// The catalogue of the start-up, a token for the new device, and a lobby server whose
// content version matches the catalogue's, so no reload comes between.
std::string Script(const std::string& connects, const std::string& lobbyRules,
                   const std::string& matchRules = R"({"match": {"cmd": "connect"}, "times": 1, "reply": []})") {
  return R"({
  "http": [
    {"method": "GET", "path": "/generate_204", "status": 204, "body": ""},
    {"method": "POST", "path": "/api/public/get-units", "json": {"data": {"version": "1.0",
      "units": [{"id": 9, "name": "Mirethane", "alliance": "chaos", "faction": "vrasmoth", "classes": ["hunter"],
                 "cost": 3, "health": [500, 900, 1620]}],
      "captains": [{"type": "lord_vaelorin_on_skarreth", "name": "Lord Vaelorin", "health": 100, "gold": 3,
                    "alliance": "order", "faction": "halvaren_eternals", "commander_id": 3},
                   {"type": "ordrugg_one", "name": "Ordrugg", "health": 100, "gold": 3}]}}},
    {"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "road-token"}}},
    )" + connects +
         R"(
    {"method": "POST", "path": "/api/match/which-lobby",
     "json": {"data": {"domain": "${HOST}:${HTTPS_PORT}", "secure": false, "port": 1, "path": "/lobby/{0}",
                       "version": "1.0"}}},
    {"path": "/api/*", "json": {"data": {}}}
  ],
  "ws": [
    {"path": "/lobby/*", "on": [)" +
         lobbyRules + R"(]},
    {"path": "/match/*", "on": [)" +
         matchRules + R"(]}
  ]})";
}

// A lobby-update frame with its members and mode, sent `delayMs` after the one before.
std::string Update(const std::string& id, const std::string& mode, bool queued, const std::string& users,
                   int delayMs = 0) {
  return R"({"delay_ms": )" + std::to_string(delayMs) + R"(, "send": {"action": "lobby-update", "lobby": {"Id": ")" +
         id + R"(", "mode": ")" + mode + R"(", "IsQueued": )" + (queued ? "true" : "false") + R"(, "Users": [)" +
         users + "]}}}";
}
constexpr const char* kMe = R"({"Id": "u-1", "Name": "Tester", "admin": true, "captainType": "ordrugg_one"})";
constexpr const char* kBob = R"({"Id": "u-2", "Name": "Bob", "captainType": "ordrugg_one"})";
constexpr const char* kReady =
    R"({"send": {"action": "lobby-ready", "matchId": "m-77",
                 "server": {"domain": "${HOST}:${HTTPS_PORT}", "path": "/match/{0}", "version": "1.0"}}})";
constexpr const char* kNamedConnect =
    R"({"method": "GET", "path": "/api/auth/connect", "query": {"token": "*"},
       "json": {"data": {"success": true, "user": {"id": "u-1", "name": "Tester", "rank": {"points": 0, "rank": 30}}}}},)";

// A solo lobby whose queue finds the match at once.
std::string SoloLobby() {
  return std::string(R"({"match": {"cmd": "lobby-create"}, "reply": [)") + Update("L1", "casual", false, kMe) + "]}," +
         R"({"match": {"cmd": "lobby-queue-start"}, "reply": [)" + Update("L1", "casual", true, kMe) + "," + kReady +
         "]}";
}
// A connect without a user, the created user without a name, then named.
constexpr const char* kNewDeviceConnects = R"(
    {"method": "GET", "path": "/api/auth/connect", "query": {"token": "*"}, "times": 1,
     "json": {"data": {"success": true}}},
    {"method": "POST", "path": "/api/auth/create-user", "json": {"data": {"id": "u-1"}}},
    {"method": "GET", "path": "/api/auth/connect", "query": {"token": "*"}, "times": 1,
     "json": {"data": {"success": true, "user": {"id": "u-1", "name": "namelessuser17", "rank": {"points": 0, "rank": 30}}}}},
    {"method": "POST", "path": "/api/settings/set-name", "json": {"data": {}}},)";

class FrontEndRoadTest : public ::testing::Test, protected testing_env::ClientTestBed {
 protected:
  void SetUp() override {
    OpenBed("frontroad");
    SKV_REQUIRE_KEYRING(keyring);
  }
  void TearDown() override { CloseBed(); }

  void Serve(const std::string& script) {
    ServeScript(script);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StartClient());
  }

  // The debug error dialog the account page's sign-in raises on a device without the
  // identity SDK: closed as a player would.
  void CloseDebugErrorDialog() {
    DebugGUIManager* debug = GUIManager::Debug();
    ASSERT_NE(debug, nullptr);
    if (!StepUntil([&] { return debug->CurrentModal() && debug->ModalIsVisible(); }, std::chrono::seconds(3))) return;
    Tap(debug->CurrentModal()->node()->Find("Close Button"));
    EXPECT_TRUE(StepUntil([&] { return !debug->CurrentModal(); }, std::chrono::seconds(3)));
  }
  void TypeInto(engine::Node* field, const std::string& text) {
    Tap(field);
    EXPECT_TRUE(engine::PointerInput::TypeText(text)) << "the field has the focus";
    harness.StepFrame();
  }

  void ClearField(engine::Node* field) {
    ASSERT_NE(field, nullptr);
    Tap(field);
    auto* input = field->GetComponent<engine::InputField>();
    ASSERT_NE(input, nullptr);
    for (std::size_t n = input->text().size(); n > 0; --n)
      EXPECT_TRUE(engine::PointerInput::PressKey(engine::TextInputHandler::Key::Backspace));
    EXPECT_EQ(input->text(), "");
  }

  // From the account page of a new device through the naming to the main page.
  void NameTheNewPlayer() {
    // A connect without a user: the account page, whose new-player button leads to the form.
    ASSERT_TRUE(ReachPage(PageState::AUTH_CREATE_USER)) << ClientStartup::ConnectFailureText();
    CloseDebugErrorDialog();
    Tap(OnPage("Goto CreateUser"));
    ASSERT_TRUE(ReachPage(PageState::CREATE_USER));
    TypeInto(OnPage("Name Field"), "Ann");
    Tap(OnPage("Submit"));

    // Created: connecting again, now as a nameless user, who is asked for a name.
    ASSERT_TRUE(ReachPage(PageState::AUTH_CHANGE_NAME)) << ClientStartup::ConnectFailureText();
    engine::Node* confirm = OnPage("Confirm");
    ASSERT_NE(confirm, nullptr);
    TypeInto(OnPage("Name Field"), "   ");
    EXPECT_FALSE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*confirm)).clicked)
        << "only spaces: the button is off";
    ClearField(OnPage("Name Field"));
    TypeInto(OnPage("Name Field"), " Ann  ");
    Tap(confirm);
    ASSERT_TRUE(ReachPage(PageState::MAIN));
    EXPECT_EQ(DataManager::User().Name, " Ann");

    // A first start asks whether to play the tutorial: the player answers it, as one who knows
    // the game, before anything of the page under it.
    TutorialSelection_Modal* question = ReachModal<TutorialSelection_Modal>();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->buttonExpert.Get(), nullptr);
    Tap(question->buttonExpert.Get()->node());
    EXPECT_TRUE(StepUntil([] { return !GUIManager::Modal()->CurrentModal(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(DataManager::TutorialIsCompleted());
  }

  std::vector<std::string> ApiPaths() const {
    std::vector<std::string> out;
    for (const auto& r : server.HttpRequests())
      if (r.path.rfind("/api/", 0) == 0) out.push_back(r.path);
    return out;
  }
  std::string FormOf(const std::string& path) const {
    for (const auto& r : server.HttpRequests())
      if (r.path == path) return r.Form("name");
    return "(not sent)";
  }
  std::vector<std::string> Frames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : server.WsEvents())
      if (e.kind == test_server::WsEvent::Kind::Message && e.path.rfind(prefix, 0) == 0) out.push_back(e.text);
    return out;
  }
  bool MatchConnectSent() {
    return StepUntil([&] { return !Frames("/match/").empty(); }, std::chrono::seconds(20));
  }

  // Seats of the open play dialog: (filled, empty), by the seat widgets' grey level.
  std::pair<int, int> Seats(PlayGame_Modal& play) const {
    int filled = 0, empty = 0;
    engine::Node* holder = play.lobbyUsersHolder.Get();
    for (int i = 0; holder && i < holder->childCount(); ++i) {
      engine::Node* row = holder->GetChild(i);
      if (row->IsDestroying()) continue;
      auto* image = row->GetComponent<engine::Image>();
      (image && image->color().r > 0.9f ? filled : empty) += 1;
    }
    return {filled, empty};
  }
};

TEST_F(FrontEndRoadTest, ANewDeviceNamesItsPlayerAndQueuesSoloIntoAMatch) {
  Serve(Script(kNewDeviceConnects, SoloLobby()));
  ASSERT_NO_FATAL_FAILURE(NameTheNewPlayer());

  // Main page -> play dialog (solo, casual multiplayer) -> play.
  Tap(OnPage("Play Button"));
  PlayGame_Modal* play = ReachModal<PlayGame_Modal>();
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->IsMultiUserLobbyActivated);
  EXPECT_EQ(play->CurrentSelectionTier, PlayGame_Modal::SelectionTier::CASUAL);
  EXPECT_EQ(play->CurrentSelectionMode, PlayGame_Modal::SelectionMode::MULTIPLAYER);
  EXPECT_FALSE(play->lobbyHolder.Get()->activeSelf()) << "no party area alone";
  Tap(play->playButtonController.Get()->node());
  EXPECT_TRUE(play->playButtonController.Get()->IsInCancelState()) << "searching";

  ASSERT_TRUE(MatchConnectSent());
  ConnectionSettings& settings = *BattleManager::ConnectionSettings();
  EXPECT_EQ(settings.MatchID, "m-77");
  EXPECT_EQ(settings.QueueType, ConnectionSettings::Type::CASUAL);
  EXPECT_EQ(settings.CaptainID, kCaptain);
  EXPECT_NE(settings.MatchURL.find("/match/"), std::string::npos);
  EXPECT_EQ(BattleManager::LobbyConnection()->CurrentLobby(), nullptr) << "the lobby is closed at the hand-off";

  // The error report is the account page's: its sign-in logs the missing identity SDK.
  EXPECT_EQ(ApiPaths(),
            (std::vector<std::string>{"/api/public/get-units", "/api/auth/generate-token", "/api/auth/connect",
                                      "/api/public/log-error", "/api/auth/create-user", "/api/auth/connect",
                                      "/api/settings/set-name", "/api/match/which-lobby"}));
  EXPECT_EQ(FormOf("/api/auth/create-user"), "Ann");
  EXPECT_EQ(FormOf("/api/settings/set-name"), " Ann") << "trailing spaces go, leading ones stay";
  EXPECT_EQ(Frames("/lobby/"),
            (std::vector<std::string>{std::string(R"({"cmd":"lobby-create","userId":"u-1","captainId":")") + kCaptain +
                                          R"(","mode":"casual"})",
                                      R"({"cmd":"lobby-queue-start","lobbyId":"L1","mode":"casual"})"}))
      << "the queue starts once, on the first report";
  EXPECT_EQ(Frames("/match/"), (std::vector<std::string>{R"({"cmd":"connect","gameId":"m-77","userId":"u-1"})"}));
}

TEST_F(FrontEndRoadTest, APartyLeaderCopiesTheCodeGoesRankedAndQueuesWithItsMember) {
  const std::string lobby = std::string(R"({"match": {"cmd": "lobby-create"}, "reply": [)") +
                            Update("PARTY7", "casual", false, kMe) + "," +
                            Update("PARTY7", "casual", false, std::string(kMe) + "," + kBob) + "]}," +
                            R"({"match": {"cmd": "lobby-change-mode", "mode": "ranked"}, "reply": [)" +
                            Update("PARTY7", "ranked", false, std::string(kMe) + "," + kBob) + "]}," +
                            R"({"match": {"cmd": "lobby-queue-start"}, "reply": [)" +
                            Update("PARTY7", "ranked", true, std::string(kMe) + "," + kBob) + "," + kReady + "]}";
  Serve(Script(kNamedConnect, lobby));
  ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();

  // The party button: no lobby yet, so the lobby dialog; create a party.
  Tap(OnPage("Lobby Button"));
  Lobby_Modal* lobbyDialog = ReachModal<Lobby_Modal>();
  ASSERT_NE(lobbyDialog, nullptr);
  Tap(OnModal("Main/Create Button"));

  // The first report switches to the play dialog of the party.
  PlayGame_Modal* play = ReachModal<PlayGame_Modal>();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->IsMultiUserLobbyActivated);
  ASSERT_TRUE(StepUntil([&] { return Seats(*play) == std::make_pair(2, 2); }, std::chrono::seconds(10)))
      << "two members and two free seats";
  EXPECT_EQ(play->lobbyCodeLabel.Get()->text(), "PARTY7");
  EXPECT_FALSE(play->tutorialButton.Get()->node()->activeSelf()) << "no tutorial in a party";

  // The code to the clipboard, a short confirmation, then the code again.
  Tap(play->lobbyCodeCopyButton.Get()->node());
  EXPECT_EQ(engine::Clipboard::GetText(), "PARTY7");
  EXPECT_EQ(play->lobbyCodeLabel.Get()->text(), PlayGame_Modal::CODE_COPIED_TEXT);
  harness.StepSeconds(0.6);
  EXPECT_EQ(play->lobbyCodeLabel.Get()->text(), "PARTY7");

  // Ranked goes to the party; its report shows the ranked tier without an answer back.
  Tap(play->rankedSelectButton.Get()->node());
  EXPECT_EQ(play->CurrentSelectionTier, PlayGame_Modal::SelectionTier::RANKED);
  EXPECT_FALSE(play->botMatchButton.Get()->node()->activeSelf()) << "no bot match when ranked";
  ASSERT_TRUE(StepUntil([&] {
    const Lobby* l = BattleManager::LobbyConnection()->CurrentLobby();
    return l && l->mode == "ranked";
  }));
  EXPECT_EQ(play->CurrentSelectionTier, PlayGame_Modal::SelectionTier::RANKED);

  // Ready: the party's queue, then the found match goes to the battle engine.
  Tap(play->playButtonController.Get()->node());
  ASSERT_TRUE(MatchConnectSent());
  EXPECT_FALSE(play->playButtonController.Get()->IsInteractable()) << "a found match takes the button away";
  EXPECT_EQ(BattleManager::ConnectionSettings()->QueueType, ConnectionSettings::Type::RANKED);

  EXPECT_EQ(Frames("/lobby/"), (std::vector<std::string>{
                                   std::string(R"({"cmd":"lobby-create","userId":"u-1","captainId":")") + kCaptain +
                                       R"(","mode":"casual"})",
                                   R"({"cmd":"lobby-change-mode","lobbyId":"PARTY7","userId":"u-1","mode":"ranked"})",
                                   R"({"cmd":"lobby-queue-start","lobbyId":"PARTY7","mode":"ranked"})"}));
  EXPECT_EQ(Frames("/match/"), (std::vector<std::string>{R"({"cmd":"connect","gameId":"m-77","userId":"u-1"})"}));
}

TEST_F(FrontEndRoadTest, AMemberJoinsByThePastedCodeAndTheLeadersQueueFindsTheMatch) {
  // The leader (Bob) queues from the server's side once the member is in.
  const std::string lobby = std::string(R"({"match": {"cmd": "lobby-join", "lobbyId": "PARTY7"}, "reply": [)") +
                            Update("PARTY7", "casual", false, std::string(kBob) + "," + kMe) + "," +
                            Update("PARTY7", "casual", true, std::string(kBob) + "," + kMe, 1500) + "," + kReady + "]}";
  Serve(Script(kNamedConnect, lobby));
  ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();
  engine::Clipboard::SetText("PARTY7");  // as a friend sent it

  Tap(OnPage("Lobby Button"));
  Lobby_Modal* lobbyDialog = ReachModal<Lobby_Modal>();
  ASSERT_NE(lobbyDialog, nullptr);
  Tap(OnModal("Main/Join Button"));
  ASSERT_TRUE(lobbyDialog->joinHolder.Get()->activeSelf());
  EXPECT_FALSE(lobbyDialog->okButton.Get()->IsInteractable()) << "no code yet";
  engine::Node* field = OnModal("Join/Code Field");
  TypeInto(field, "P");
  EXPECT_FALSE(lobbyDialog->okButton.Get()->IsInteractable()) << "one character is not a code";
  ClearField(field);
  TypeInto(field, engine::Clipboard::GetText());
  EXPECT_TRUE(lobbyDialog->okButton.Get()->IsInteractable());
  Tap(OnModal("Join/Ok Button"));

  PlayGame_Modal* play = ReachModal<PlayGame_Modal>();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->IsMultiUserLobbyActivated);
  ASSERT_TRUE(MatchConnectSent());
  EXPECT_EQ(Seats(*play), std::make_pair(2, 2));
  EXPECT_TRUE(play->playButtonController.Get()->IsInCancelState()) << "the party's queue showed as a search";

  EXPECT_EQ(
      Frames("/lobby/"),
      (std::vector<std::string>{std::string(R"({"cmd":"lobby-join","lobbyId":"PARTY7","userId":"u-1","captainId":")") +
                                kCaptain + R"("})"}));
  EXPECT_EQ(Frames("/match/"), (std::vector<std::string>{R"({"cmd":"connect","gameId":"m-77","userId":"u-1"})"}));
}

// The scripted match of the whole road, for the own player "u-1": one buy round offering
// Mirethane, whose purchase goes to the bench; the placement on the board ends the buy
// round and a fight follows, then the bonus round with the own turn, whose pick ends it,
// and the finish with the own player first.
std::string MatchAction(const std::string& text, int delayMs = 0) {
  return R"({"delay_ms": )" + std::to_string(delayMs) + R"(, "send": )" + test_server::JsonQuote(text) + "}";
}
std::string RoadPlayers(int gold, int health) {
  return R"("players":[{"id":"u-1","name":"Ann","health":)" + std::to_string(health) + R"(,"gold":)" +
         std::to_string(gold) +
         R"(,"maxBoardUnits":3,"boardUnitSlotCost":4,"captain":{"type":"ordrugg_one"}},)"
         R"({"id":"p2","name":"Grelbo","health":100,"gold":3,"captain":{"type":"ordrugg_one"}}])";
}
std::string RoadMatch() {
  const std::string buyRound = R"({"action":"buyround","countdown":30000,)" + RoadPlayers(3, 100) +
                               R"(,"shopData":{"units":[{"id":"s1","type":9,"level":1}],"isLocked":false,)"
                               R"("rerollCost":2,"freeUnits":0},"bench":{"units":[]},"board":{"units":[]}})";
  const std::string bought = R"({"action":"update-data",)" + RoadPlayers(0, 100) +
                             R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                             R"("bench":{"units":[{"id":"s1","pid":"u-1","type":9,"level":1,"x":0,"y":0}]}})";
  const std::string fight = R"({"action":"round","reports":[{"id":"f1","time":600,"players":["u-1","p2"],)"
                            R"("units":[{"id":"s1","pid":"u-1","type":9,"level":1,"x":2,"y":1}],)"
                            R"("ticks":[{"t":300,"e":[{"uid":"s1","type":"move","tile":{"x":2,"y":2}}]}]}]})";
  const std::string roundEnd = R"({"action":"endround","countdown":2000,)" + RoadPlayers(3, 90) + "}";
  const std::string bonus =
      R"({"action":"catchup-intermission","playerOrder":["u-1","p2"],"activePlayer":"u-1",)"
      R"("options":[{"id":"o1","type":"gold","gold":5},{"id":"o2","type":"health","health":10}]})";
  const std::string standings = R"("statusData":{"players":[{"id":"u-1","place":1},{"id":"p2","place":2}]})";
  return std::string(R"({"match": {"cmd": "connect"}, "times": 1, "reply": [)") +
         MatchAction(R"({"action":"enter","gameId":"g-1","realm":{"name":"ostrel"}})") + "," +
         MatchAction(R"({"action":"start","countdown":3000})", 300) + "," + MatchAction(buyRound, 300) + "]}," +
         R"({"match": {"cmd": "buy-unit"}, "times": 1, "reply": [)" + MatchAction(bought) + "]}," +
         R"({"match": {"cmd": "place-unit-board"}, "times": 1, "reply": [)" +
         MatchAction(R"({"action":"buyroundend","countdown":1000})", 300) + "," + MatchAction(fight, 500) + "," +
         MatchAction(R"({"action":"startround"})", 300) + "," + MatchAction(roundEnd, 2000) + "," +
         MatchAction(bonus, 1000) + "," + MatchAction(R"({"action":"catchup-next","activePlayer":"u-1"})", 300) +
         "]}," + R"({"match": {"cmd": "pick-catchup"}, "times": 1, "reply": [)" +
         MatchAction(R"({"action":"catchup-pick","option":{"id":"o1","type":"gold","pickedBy":"u-1"}})") + "," +
         MatchAction(R"({"action":"catchup-end"})", 500) + "," +
         MatchAction(R"({"action":"finish",)" + standings + "}", 2500) + "]}," +
         R"({"match": {"cmd": "status"}, "reply": [)" + MatchAction(R"({"action":"status",)" + standings + "}") + "]}";
}

class FrontEndMatchRoadTest : public FrontEndRoadTest {
 protected:
  BattleUI_Page* BattlePage() const {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  }
  static BattleEngine::State MatchState() {
    BattleEngine* e = BattleManager::Engine();
    return e ? e->CurrentState() : BattleEngine::State::NONE;
  }
  static BattlefieldController* Battlefield() {
    BattleEngine* e = BattleManager::Engine();
    return e ? AsBattlefieldController(e->BattlefieldController()) : nullptr;
  }
  // Pointer units (canvas units) of a board position on the ground, through the battle camera.
  static engine::Vector2 ScreenOf(engine::Vector2 boardPosition) {
    BattlefieldController* bf = Battlefield();
    const engine::Vector3 s = bf->battlefieldCamera->cam->WorldToScreenPoint(
        bf->battleBoardPrimary->BoardPositionToWorldSpace(boardPosition));
    return engine::Vector2{s.x, s.y} / engine::PointerInput::ScreenPixelsPerUnit();
  }
  // A point of the bench row over a bench slot.
  static engine::Vector2 BenchSlotScreen(int slot) {
    const float x = BattleConfig::BenchPositionOffset() + (float(slot) + 0.5f) * BattleConfig::BenchPositionInterval() -
                    BattlePlacementController::TILE_OFFSET;
    return ScreenOf({x, -1.5f});
  }
  std::vector<std::string> MatchCommands() const { return Frames("/match/"); }
  bool CommandSent(const std::string& cmd) {
    return StepUntil(
        [&] {
          for (const auto& m : MatchCommands())
            if (m.find(R"("cmd":")" + cmd + R"(")") != std::string::npos) return true;
          return false;
        },
        std::chrono::seconds(20));
  }
};

TEST_F(FrontEndMatchRoadTest, ANewPlayerQueuesSoloPlaysTheMatchThroughAndIsBackOnTheMainPage) {
  Serve(Script(kNewDeviceConnects, SoloLobby(), RoadMatch()));
  ASSERT_NO_FATAL_FAILURE(NameTheNewPlayer());

  // Play alone: the found match opens the battle page.
  Tap(OnPage("Play Button"));
  PlayGame_Modal* play = ReachModal<PlayGame_Modal>();
  ASSERT_NE(play, nullptr);
  Tap(play->playButtonController.Get()->node());
  ASSERT_TRUE(StepUntil([&] { return BattlePage() && MatchState() == BattleEngine::State::BUY_ROUND; }))
      << "the found match reaches the battle page's buy round";
  BattleUI_Page* page = BattlePage();
  ASSERT_TRUE(StepUntil([&] {
    BattleUI_Shop* shop = page->shopController.Get();
    return shop && shop->IsVisible && !shop->isTweening && !GUIManager::Modal()->ModalIsVisible();
  })) << "the shop opens and no dialog covers it";
  EXPECT_EQ(BattleManager::LobbyConnection()->CurrentLobby(), nullptr);

  // A buy from the shop lands on the bench; its drag to a tile places it.
  Tap(OnPage("Shop/Slots/Slot0"));
  ASSERT_TRUE(CommandSent("buy-unit"));
  ASSERT_TRUE(StepUntil([&] { return Battlefield() && Battlefield()->AllBoardUnitsByID().count("s1") == 1; }))
      << "the bought unit stands on the bench";
  harness.StepFrames(5);
  engine::PointerInput::Drag(BenchSlotScreen(0), ScreenOf({2, 1}));
  ASSERT_TRUE(CommandSent("place-unit-board"));

  // The fight plays and the round ends; the bonus round deals the cards with the own turn.
  ASSERT_TRUE(StepUntil([&] { return MatchState() == BattleEngine::State::PLAYBACK; }, std::chrono::seconds(20)));
  Intermission_Modal* bonus = ReachModal<Intermission_Modal>();
  ASSERT_NE(bonus, nullptr);
  ASSERT_TRUE(StepUntil([&] { return bonus->CurrentPickingPlayer == "u-1" && bonus->timerIsActive; }));
  harness.StepFrame();
  EXPECT_EQ(bonus->countdownLabel.Get()->text(), std::to_string(ConnectionSettings::Timers{}.catchupPick / 1000))
      << "the pick time of the match's connection settings";
  ASSERT_TRUE(StepUntil([&] {
    BattleUI_IntermissionCardObject* card = bonus->listOfCards.empty() ? nullptr : bonus->listOfCards[0].Get();
    return card && card->cardFront.Get()->activeSelf();
  })) << "the cards are dealt face up";
  Tap(bonus->listOfCards[0].Get()->node());
  ASSERT_TRUE(CommandSent("pick-catchup"));

  // The finish: the placement screen asks for the standings and shows the first place.
  ASSERT_TRUE(CommandSent("status"));
  BattleUI_MatchPlacementEndScreen* screen = page->endScreenController.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(StepUntil([&] {
    MainButton* exit = screen->nextScreenButton.Get();
    return exit && exit->node()->activeInHierarchy() && !GUIManager::Modal()->ModalIsVisible();
  }));
  EXPECT_EQ(screen->Place(), 1);

  // Exit, the results, and the main page with the battle scene gone.
  Tap(screen->nextScreenButton.Get()->node());
  ASSERT_TRUE(ReachPage(PageState::POSTMATCH));
  harness.StepSeconds(1);
  Tap(OnPage("Main Menu Button"));
  ASSERT_TRUE(ReachPage(PageState::MAIN));
  EXPECT_TRUE(StepUntil([&] { return engine::SceneManager::Of(harness.world()).loadedSceneCount() == 0; }))
      << "the battle scene is unloaded";
  EXPECT_EQ(Battlefield(), nullptr);
  // Ready for the next match: the play dialog opens with its button free again.
  Tap(OnPage("Play Button"));
  PlayGame_Modal* again = ReachModal<PlayGame_Modal>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->playButtonController.Get()->IsInteractable());
  EXPECT_FALSE(again->playButtonController.Get()->IsInCancelState());

  EXPECT_EQ(Frames("/lobby/"),
            (std::vector<std::string>{std::string(R"({"cmd":"lobby-create","userId":"u-1","captainId":")") + kCaptain +
                                          R"(","mode":"casual"})",
                                      R"({"cmd":"lobby-queue-start","lobbyId":"L1","mode":"casual"})"}));
  // The way out's request reaches the server's record a little after the main page is up.
  EXPECT_TRUE(StepUntil(
      [&] {
        const auto sent = MatchCommands();
        return std::count(sent.begin(), sent.end(), std::string(R"({"cmd":"status"})")) >= 2;
      },
      std::chrono::seconds(10)));
  EXPECT_EQ(MatchCommands(),
            (std::vector<std::string>{
                R"({"cmd":"connect","gameId":"m-77","userId":"u-1"})", R"({"cmd":"buy-unit","unitId":"s1"})",
                R"({"cmd":"place-unit-board","unitId":"s1","x":2,"y":1})", R"({"cmd":"pick-catchup","id":"o1"})",
                R"({"cmd":"status"})", R"({"cmd":"status"})"}))
      << "the standings are asked for at the finish and again on the way out";
}

}  // namespace
}  // namespace Skarnvald
