// The battle loading screen over a scripted match on WSS with the real battlefield and the
// catalogue's captain models: shown when "enter" opens the page, one frame per participant
// filled from the players of "enter", the intro once after the last model, gone at "start"
// with its models and textures given back; a model that never loads holds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/loading/battle_loading_player_frame_version3.h"
#include "battle_ui/loading/battle_ui_loading.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "battle_ui/testdata/loading_players.h"
#include "battlefield/captain_controller.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "frontend/frontend_page_types.h"

namespace Skarnvald {
namespace {

using testing::Enter;
using testing::FightPageTest;
using testing::kEight;
using testing::Participant;

// A reference that no longer resolves counts as hidden, so an expectation of false passes both for
// an inactive node and for one that is gone.
bool Shown(const engine::Weak<engine::Node>& n) { return n.Get() && n.Get()->activeSelf(); }

// Each test enters a match through the scripted server and then reads the screen's frames by
// index. Frame, Alpha and the tests' own checks go through the loading pointer, so it must be
// filled before any of them is used.
class LoadingScreenTest : public FightPageTest {
 protected:
  // The achievement tile and score badge are the front end's: registered as the client does.
  void SetUp() override {
    FightPageTest::SetUp();
    // The registration comes before any match is entered, so the types are known by the time the
    // page with its frames is built.
    RegisterFrontendPageTypes();
  }
  // Connects and sends "enter" with `players`; the page is shown.
  void EnterWith(const std::vector<Participant>& players) {
    StartMatchServer();
    // The condition asks for the page as well as the scene because the next line dereferences
    // Page().
    Send(Enter(players), [&] { return engine->SceneIsReady() && Page() != nullptr; });
    loading = Page()->loadingScreen.Get();
    ASSERT_NE(loading, nullptr);
  }
  // The bounds-checked at() makes a wrong index throw instead of reading past the list; the result
  // can still be null when the frame itself is gone.
  BattleLoading_PlayerFrame_Version3* Frame(std::size_t i) const { return loading->playerFrames.at(i).Get(); }
  float Alpha(std::size_t i) const { return Frame(i)->canvasGroup.Get()->alpha(); }
  void SendStart() {
    Send(R"({"action":"start","countdown":5000})", [&] { return InState(BattleEngine::State::START); });
  }

  // Matches by substring, so callers pass only the stable part of a message and not its prefix.
  bool LogHas(const std::string& text) const {
    for (const auto& line : harness.logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Not owned: the page holds the screen. It stays null until EnterWith, or a test that sends
  // "enter" itself, takes it from the page.
  BattleUI_Loading* loading = nullptr;
};

TEST_F(LoadingScreenTest, OneFramePerParticipantWithNamesCaptainsRanksAndAchievementsOfHumansOnly) {
  EnterWith(kEight);
  EXPECT_TRUE(loading->node()->activeSelf());
  ASSERT_EQ(loading->playerFrames.size(), 8u);
  // The intro comes after the models are in, so waiting for it makes the loaded count and the
  // stages below final.
  ASSERT_TRUE(StepUntil([&] { return loading->IntroPlayed(); }));
  EXPECT_EQ(loading->FramesInUse(), 8);
  EXPECT_EQ(loading->playersLoaded, 8);

  // Frame i belongs to participant i: the frames are filled in the order of the "enter" list.
  for (std::size_t i = 0; i < kEight.size(); ++i) {
    const Participant& p = kEight[i];
    SCOPED_TRACE(p.name);
    BattleLoading_PlayerFrame_Version3* frame = Frame(i);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->node()->activeSelf());
    EXPECT_EQ(frame->labelName.Get()->text(), p.name);
    // Every captain id other than "ordrugg_one" is expected to read as Vaelorin Prime, so a third
    // captain in kEight would need its own branch here.
    EXPECT_EQ(frame->captainNameLabel.Get()->text(),
              std::string(p.captain) == "ordrugg_one" ? "Ordrugg the One" : "Vaelorin Prime");
    // Being a bot outweighs the ranked flag: the indicator shows only for a human who is ranked.
    EXPECT_EQ(frame->rankIndicator.Get()->node()->activeSelf(), !p.bot && p.ranked);
    if (!p.bot && p.ranked) {
      EXPECT_EQ(frame->rankIndicator.Get()->rankData.rank, 12);
    }
    for (int s = 0; s < 3; ++s) {
      SCOPED_TRACE(s);
      // Tiles and empty slots complement each other for a human. With featured = 1, tile 0 is
      // shown and slot 0 hidden, while slots 1 and 2 are shown and their tiles hidden. A bot shows
      // neither.
      EXPECT_EQ(Shown(frame->featuredAchievements[s]), !p.bot && s < p.featured);
      EXPECT_EQ(Shown(frame->featuredAchievementSlots[s]), !p.bot && s >= p.featured);
    }
    EXPECT_EQ(Shown(frame->achievementRankObject), !p.bot);
    // The captain stands in the frame's own view.
    ASSERT_NE(frame->Stage().Model(), nullptr);
    EXPECT_NE(frame->Stage().Texture(), nullptr);
    EXPECT_NE(frame->instantiatedCaptain.Get(), nullptr);
  }
}

TEST_F(LoadingScreenTest, TheIntroFadesTheFramesInOneAfterTheOtherOnceAndTheStartHidesItAndGivesTheModelsBack) {
  EnterWith(kEight);
  ASSERT_TRUE(StepUntil([&] { return loading->IntroPlayed(); }));
  // The frames were invisible until the last model stood.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Alpha(i), 0) << i;
  // A quarter of a second is enough for the first frame to be nearly opaque but well short of the
  // last frame's wait, which proves the fades are staggered.
  harness.StepSeconds(0.25);
  EXPECT_GT(Alpha(0), 0.9f);
  EXPECT_FLOAT_EQ(Alpha(7), 0);  // still waiting for its 0.7 s
  // The total is now 1.25 s: the last frame has waited its 0.7 s and had 0.55 s left to fade in.
  harness.StepSeconds(1.0);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Alpha(i), 1) << i;
  EXPECT_EQ(loading->IntroCount(), 1);

  // Weak references are taken while the models still stand. After the start the stage returns
  // null, which alone would not tell whether the node was really destroyed or merely dropped by
  // the stage.
  std::vector<engine::Weak<engine::Node>> models;
  for (std::size_t i = 0; i < 8; ++i) models.emplace_back(Frame(i)->Stage().Model());
  SendStart();
  EXPECT_FALSE(loading->node()->activeSelf());
  // The models and textures get a few frames to be released before the checks; the hiding above is
  // expected without any extra frame.
  StepFrames(3);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Frame(i)->Stage().Model(), nullptr);
    EXPECT_EQ(Frame(i)->Stage().Texture(), nullptr);
    EXPECT_EQ(models[i].Get(), nullptr) << "the model went back to the catalogue";
    EXPECT_EQ(Frame(i)->modelSpawnPoint.Get()->childCount(), 0);
  }
  // The count is read again to show that hiding the screen does not replay the intro.
  EXPECT_EQ(loading->IntroCount(), 1);
}

TEST_F(LoadingScreenTest, ACaptainModelThatNeverLoadsHoldsTheIntroAtMostFiveSeconds) {
  // Only the middle player names a captain without a model, so three frames are in use but two
  // models load. A missing model between two good ones also shows that it does not block the frame
  // after it.
  const std::vector<Participant> players = {{"u-42", "Me", "vaelorin_prime", false, true, 1},
                                            {"p2", "Lost", "no_such_captain", false, true, 0},
                                            {"p3", "Grelbo", "ordrugg_one", true, false, 0}};
  // Read before connecting, so the measured span includes the connection and the page load and can
  // only be longer than the screen's own wait.
  const double opened = harness.world().unscaledTime();
  EnterWith(players);
  ASSERT_TRUE(StepUntil([&] { return loading->IntroPlayed(); }, std::chrono::seconds(60)));
  // This is a lower bound: the intro must not give up on the missing model early. The 0.1 s leaves
  // room for frame steps.
  EXPECT_GE(harness.world().unscaledTime() - opened, BattleUI_Loading::MODEL_WAIT_SECONDS - 0.1);
  EXPECT_EQ(loading->FramesInUse(), 3);
  EXPECT_EQ(loading->playersLoaded, 2);
  EXPECT_TRUE(LogHas("not ready after 5 s")) << "the wait is logged";
  harness.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Alpha(0), 1);
  // The frame without a model stays in use but is left out of the fade, so it remains fully
  // transparent while its neighbours reach 1.
  EXPECT_FLOAT_EQ(Alpha(1), 0);
  EXPECT_FLOAT_EQ(Alpha(2), 1);
  // The unused frames stay hidden.
  for (std::size_t i = 3; i < loading->playerFrames.size(); ++i) EXPECT_FALSE(Frame(i)->node()->activeSelf()) << i;
  SendStart();
  EXPECT_FALSE(loading->node()->activeSelf());
}

TEST_F(LoadingScreenTest, AStartBeforeTheModelsStandHidesTheScreenAndTheLateModelsGoBackAtOnce) {
  // EnterWith is not used here because it waits for the scene and the page, which would give the
  // models time to load. Sending both messages back to back makes the start overtake them.
  StartMatchServer();
  server.WsSend(Enter(kEight));
  server.WsSend(R"({"action":"start","countdown":5000})");
  ASSERT_TRUE(StepUntil([&] { return InState(BattleEngine::State::START) && Page() != nullptr; }));
  loading = Page()->loadingScreen.Get();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->node()->activeSelf());
  // Six seconds outlast the five-second model wait, so neither a late model nor the expiry of that
  // wait can still set off the intro.
  harness.StepSeconds(6.0);
  EXPECT_EQ(loading->IntroCount(), 0);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Frame(i)->Stage().Model(), nullptr);
    EXPECT_EQ(Frame(i)->modelSpawnPoint.Get()->childCount(), 0) << "a model that came late went back at once";
    EXPECT_EQ(Frame(i)->Stage().Texture(), nullptr);
  }
}

TEST_F(LoadingScreenTest, ABuyRoundWithoutAStartStillTakesTheScreenAway) {
  EnterWith(kEight);
  ASSERT_TRUE(loading->node()->activeSelf());
  // No "start" is sent, so the screen has to react to the buy round itself and not only to the
  // START state.
  Send(testing::FightBuyRound(30000), [&] { return InState(BattleEngine::State::BUY_ROUND); });
  EXPECT_FALSE(loading->node()->activeSelf()) << "the match is never held back by the loading screen";
}

// One layout case: the screen's shape and how many of the eight participants enter.
struct Centring {
  bool landscape;
  int players;
};
// GoogleTest finds this through the type's namespace and prints "landscape, 5 players" in a
// failure instead of the struct's raw bytes.
void PrintTo(const Centring& c, std::ostream* os) {
  *os << (c.landscape ? "landscape, " : "portrait, ") << c.players << " players";
}

// The format follows the screen's shape, as in the client.
class LoadingLayoutTest : public LoadingScreenTest, public ::testing::WithParamInterface<Centring> {
 protected:
  void SetUp() override {
    LoadingScreenTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be checked before building on a half-made fixture.
    if (HasFatalFailure()) return;
    // The screen size and the format switch are set before the game manager exists, so the frame
    // stepped below already sees the wanted shape.
    engine::DeviceInfo::SetScreen(GetParam().landscape ? 1280 : 720, GetParam().landscape ? 720 : 1280, 96);
    GameManager::FollowScreenFormat(true);
    engine::Node::Create("Game Manager")->AddComponent<GameManager>()->runStartRoutine = false;
    harness.StepFrame();
    // Without this check a portrait case could silently run, and pass, on the landscape layout.
    ASSERT_EQ(GUIManager::ContentFormatIsLandscape(), GetParam().landscape);
  }
  // The format switch and the screen size are static state that outlives the fixture, so they are
  // put back for the tests that follow, after the page is gone.
  void TearDown() override {
    LoadingScreenTest::TearDown();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }
};

TEST_P(LoadingLayoutTest, TheFramesInUseStandCentredRowByRowInTheFullMatchsGrid) {
  const int n = GetParam().players;
  // Takes the first n participants, so the frames in use are the indices 0 to n - 1.
  EnterWith(std::vector<Participant>(kEight.begin(), kEight.begin() + n));
  harness.StepFrame();
  ASSERT_EQ(loading->FramesInUse(), n);
  // One template place per frame, used or not; the vertical check below depends on the two lists
  // sharing their indices.
  const std::vector<engine::Vector2>& grid = loading->TemplatePlaces();
  ASSERT_EQ(grid.size(), loading->playerFrames.size());

  // In canvas units on the screen: the canvas's middle, and each frame in use.
  const engine::UiRect screen = engine::PointerRouter::ScreenRect(*loading->node());
  const float middleX = (screen.min.x + screen.max.x) / 2;
  std::vector<engine::UiRect> frames;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(Frame(i)->node()->activeSelf()) << i;
    frames.push_back(engine::PointerRouter::ScreenRect(*Frame(i)->node()));
  }
  for (std::size_t i = n; i < loading->playerFrames.size(); ++i) EXPECT_FALSE(Frame(i)->node()->activeSelf()) << i;

  // Rows are the frames sharing a height; each row is centred on the canvas.
  std::vector<std::vector<engine::UiRect>> rows;
  for (const engine::UiRect& f : frames) {
    // Only the latest row is compared, so this relies on the frames coming row by row. Heights of
    // 100, 100.4 and 300 give a row of two and a row of one, as a difference of up to one unit
    // counts as the same row.
    if (rows.empty() || std::abs(rows.back()[0].min.y - f.min.y) > 1) rows.emplace_back();
    rows.back().push_back(f);
  }
  for (const auto& row : rows) {
    SCOPED_TRACE("row of " + std::to_string(row.size()));
    // The first frame's left edge and the last one's right edge span the row, which assumes the
    // frames of a row run from left to right.
    EXPECT_NEAR((row.front().min.x + row.back().max.x) / 2, middleX, 1);
  }
  // No two frames overlap.
  for (std::size_t a = 0; a < frames.size(); ++a)
    for (std::size_t b = a + 1; b < frames.size(); ++b)
      EXPECT_TRUE(frames[a].max.x <= frames[b].min.x + 0.5f || frames[b].max.x <= frames[a].min.x + 0.5f ||
                  frames[a].max.y <= frames[b].min.y + 0.5f || frames[b].max.y <= frames[a].min.y + 0.5f)
          << a << " and " << b;

  // Vertically the rows in use share the middle of the full match's grid (in the frames'
  // parent's units, where the template lays them out).
  float gridTop = -1e9f, gridBottom = 1e9f, usedTop = -1e9f, usedBottom = 1e9f;
  // The grid's extent takes in every place, the used extent only the first n frames. Places at y =
  // 100 and y = -100 with half = 40 span 140 to -140, so the middle is 0; a single used row must
  // then stand at 0.
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const float half = Frame(i)->node()->GetComponent<engine::RectTransform>()->sizeDelta.y / 2;
    gridTop = std::max(gridTop, grid[i].y + half);
    gridBottom = std::min(gridBottom, grid[i].y - half);
    if (static_cast<int>(i) >= n) continue;
    const float y = Frame(i)->node()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    usedTop = std::max(usedTop, y + half);
    usedBottom = std::min(usedBottom, y - half);
  }
  EXPECT_NEAR((usedTop + usedBottom) / 2, (gridTop + gridBottom) / 2, 0.5f);
  // A full match fills the template's grid as laid out.
  if (n == static_cast<int>(grid.size()))
    for (int i = 0; i < n; ++i) {
      // Compares the actual position with the template's, so a full match must not be shifted by
      // the centring at all.
      const engine::Vector2 at = Frame(i)->node()->GetComponent<engine::RectTransform>()->anchoredPosition;
      EXPECT_NEAR(at.x, grid[i].x, 0.01f) << i;
      EXPECT_NEAR(at.y, grid[i].y, 0.01f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayersAndFormats, LoadingLayoutTest,
                         ::testing::Values(Centring{true, 2}, Centring{true, 5}, Centring{true, 8}, Centring{false, 2},
                                           Centring{false, 5}, Centring{false, 8}),
                         [](const ::testing::TestParamInfo<Centring>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // PrintTo's text with its comma and spaces cannot serve; this gives
                           // names such as "Landscape_5Players".
                           return std::string(info.param.landscape ? "Landscape" : "Portrait") + "_" +
                                  std::to_string(info.param.players) + "Players";
                         });

}  // namespace
}  // namespace Skarnvald
