// The match-end placement screen in a match against the scripted match server: shown
// when the match is over for the player, with the place from the standings, the
// "status" command and the status request, the exit button back out of the match with
// the battle scene unloaded, and the spectate button of a knocked-out player.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/widgets/main_button.h"
#include "battle/testdata/match_script.h"
#include "battle/testdata/test_battlefield.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/testdata/battle_page_match_fixture.h"
#include "engine/content/scene_manager.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using testing::OnCommand;
using testing::Reply;
using testing::TestBattlefield;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Standings(const std::string& action, int ownPlace) {
  return R"({"action":")" + action + R"(","statusData":{"players":[{"id":"u-42","place":)" + std::to_string(ownPlace) +
         R"(},{"id":"p2","place":)" + std::to_string(ownPlace == 1 ? 2 : 1) + "}]}}";
}
// The own player knocked out by the round's result.
constexpr const char* kKnockedOut =
    R"({"action":"endround","countdown":2000,)"
    R"("players":[{"id":"u-42","name":"Me","health":0},{"id":"p2","name":"Grelbo","health":80}]})";
constexpr const char* kStatusRest = R"({"path":"/api/user/get-status","json":{"data":{}}})";

class EndScreenMatchTest : public testing::BattlePageMatchFixture {
 protected:
  // Enters the match; the "status" command is answered with the own player at `place`
  // (0: not answered, the test sends the reply).
  void EnterMatch(int place) {
    std::vector<std::string> statusReply;
    if (place) statusReply.push_back(Reply(Standings("status", place)));
    BattlePageMatchFixture::EnterMatch({OnCommand("connect", {}), OnCommand("status", statusReply, false)},
                                       {kStatusRest});
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->node()->activeSelf());
  }
  BattleUI_MatchPlacementEndScreen* Screen() const { return Page() ? Page()->endScreenController.Get() : nullptr; }
  int StatusRequests() const {
    int n = 0;
    for (const auto& r : server.HttpRequests()) n += r.path == "/api/user/get-status";
    return n;
  }
  static bool Shown(const engine::Weak<MainButton>& button) {
    return button.Get() && button.Get()->node()->activeInHierarchy();
  }
  static std::string Text(const engine::Weak<MainButton>& button) {
    return button.Get() && button.Get()->buttonLabel.Get() ? button.Get()->buttonLabel.Get()->text() : "<none>";
  }
  // Steps until the screen's buttons are set up; the world time from the screen's show to
  // the status request's start comes back in `statusAfter`.
  void WaitForButtons(double* statusAfter = nullptr) {
    BattleUI_MatchPlacementEndScreen* screen = Screen();
    double shownAt = -1, requestAt = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
          const double now = harness.world().time();
          if (shownAt < 0 && screen->node()->activeSelf()) shownAt = now;
          // The client's clock when it asked (the call is in flight), not when the server
          // got it: the network's latency is no part of the screen's timing.
          if (requestAt < 0 && (api->PendingCount() > 0 || StatusRequests() > 0)) requestAt = now;
          return Shown(screen->nextScreenButton);
        },
        std::chrono::seconds(20)));
    ASSERT_GE(shownAt, 0);
    ASSERT_GE(requestAt, 0);
    if (statusAfter) *statusAfter = requestAt - shownAt;
  }
  bool SceneUnloaded() {
    return engine::SceneManager::Of(harness.world()).loadedSceneCount() == 0 && TestBattlefield::alive == 0;
  }
};

TEST_F(EndScreenMatchTest, FinishShowsThePlaceAndExitLeavesTheMatchWithTheSceneUnloaded) {
  EnterMatch(1);
  Push(Standings("finish", 1), [&] { return BattleUI_Page::CurrentUIState() == UIState::GAME_END; });
  ASSERT_TRUE(StepUntil([&] { return !SentCommands("status").empty(); }));
  EXPECT_EQ(SentCommands("status").front(), R"({"cmd":"status"})");
  // Nothing for two seconds, then the place's art over the backdrop.
  StepSeconds(1.5f);
  EXPECT_FALSE(Screen()->node()->activeSelf());
  double statusAfter = 0;
  WaitForButtons(&statusAfter);
  BattleUI_MatchPlacementEndScreen* screen = Screen();
  EXPECT_EQ(screen->Place(), 1);
  EXPECT_NEAR(statusAfter, 3.5, 0.3);
  engine::Node* graphics = screen->graphics.Get();
  ASSERT_TRUE(graphics && graphics->activeSelf());
  ASSERT_EQ(graphics->childCount(), 1);
  EXPECT_EQ(graphics->GetChild(0)->name(), "Placement 1");
  EXPECT_TRUE(screen->isCloudsActive);
  EXPECT_EQ(Text(screen->nextScreenButton), Upper(TranslatedTerm::Common::Exit()));
  EXPECT_FALSE(Shown(screen->spectateButton));
  EXPECT_EQ(StatusRequests(), 1);

  // Exit: out of the match, the battle scene unloaded, and from the results back to the main page.
  Press(screen->nextScreenButton.Get()->node());
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH && SceneUnloaded(); }));
  engine::Node* results = GUIManager::Page()->CurrentPageInfo().page()->node();
  StepSeconds(1);  // the page's fade
  Press(results->Find("Main Menu Button"));
  // The main page is the front end's (its type is not registered here): the way out asks for
  // it, and a page that cannot load leaves the results on screen.
  ASSERT_TRUE(StepUntil(
      [&] { return CurrentPage() == PageState::MAIN || harness.LogContains("Failed to load pagestate: MAIN"); }));
  EXPECT_TRUE(SceneUnloaded());
}

TEST_F(EndScreenMatchTest, AKnockedOutPlayerSpectatesAndLeavesWhenTheMatchFinishes) {
  EnterMatch(0);
  Push(kKnockedOut, [&] { return BattleUI_Page::CurrentUIState() == UIState::GAME_END; });
  ASSERT_TRUE(StepUntil([&] { return !SentCommands("status").empty(); }));
  // The standings come with a late status reply: the screen waits for them.
  StepSeconds(3);
  EXPECT_FALSE(Screen()->node()->activeSelf());
  Push(Standings("status", 3), [&] { return DataManager::LatestPostMatchData() != nullptr; });
  WaitForButtons();
  BattleUI_MatchPlacementEndScreen* screen = Screen();
  EXPECT_EQ(screen->Place(), 3);
  EXPECT_EQ(screen->graphics.Get()->GetChild(0)->name(), "Placement 3");
  ASSERT_TRUE(Shown(screen->spectateButton));
  EXPECT_EQ(Text(screen->spectateButton), Upper(TranslatedTerm::Common::Spectate()));

  // Spectating: the screen goes, the match plays on under the page.
  Press(screen->spectateButton.Get()->node());
  EXPECT_EQ(BattleUI_Page::CurrentUIState(), UIState::SPECTATING);
  EXPECT_FALSE(screen->node()->activeSelf());
  Push(testing::MatchScript()[5].text);
  Push(testing::MatchScript()[6].text, [&] { return engine->CurrentState() == BattleEngine::State::PLAYBACK; });
  EXPECT_EQ(CurrentPage(), PageState::BATTLE_UI);
  EXPECT_FALSE(screen->node()->activeSelf());

  // The finish takes the spectator out at once.
  Push(Standings("finish", 3));
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH && SceneUnloaded(); }));
}

struct PlaceCase {
  int place;
  double statusAfter;  // seconds from the screen's show to the status request
  bool spectate;
};

class EndScreenPlaceTest : public EndScreenMatchTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(EndScreenPlaceTest, ThePlaceHasItsArtItsStatusDelayAndItsSpectateButton) {
  const PlaceCase c = GetParam();
  EnterMatch(c.place);
  Push(kKnockedOut);
  double statusAfter = 0;
  WaitForButtons(&statusAfter);
  BattleUI_MatchPlacementEndScreen* screen = Screen();
  EXPECT_EQ(screen->Place(), c.place);
  EXPECT_EQ(screen->graphics.Get()->GetChild(0)->name(), "Placement " + std::to_string(c.place));
  EXPECT_NEAR(statusAfter, c.statusAfter, 0.3);
  EXPECT_EQ(Shown(screen->spectateButton), c.spectate);
  // The finish after the knock-out sets the screen up again: nothing new starts.
  Push(Standings("finish", c.place), [&] { return engine->CurrentState() == BattleEngine::State::FINISH; });
  StepSeconds(4);
  EXPECT_EQ(StatusRequests(), 1);
  EXPECT_EQ(screen->graphics.Get()->childCount(), 1);
  Press(screen->nextScreenButton.Get()->node());
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH && SceneUnloaded(); }));
}

INSTANTIATE_TEST_SUITE_P(Places, EndScreenPlaceTest,
                         ::testing::Values(PlaceCase{2, 2.67, false}, PlaceCase{4, 3.5, true}),
                         [](const auto& info) { return "Place" + std::to_string(info.param.place); });

}  // namespace
}  // namespace Skarnvald
