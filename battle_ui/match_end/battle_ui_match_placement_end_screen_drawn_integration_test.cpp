// The match-end placement screen drawn over the battle page in both layouts: the
// darkened backdrop, the 1st-place art with its legible place, and the exit button.
#include <gtest/gtest.h>

#include <string>

#include "app/widgets/main_button.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::Distance;
using testing::Rgb;
using testing::ToRgb;

// The own player is u-42, so this one message both ends the match and brings the standings the
// screen waits for; place 1 leads to the "Placement 1" art and no spectate button.
constexpr const char* kFinish =
    R"({"action":"finish","statusData":{"players":[{"id":"u-42","place":1},{"id":"p2","place":2}]}})";

// Takes its layout as the test parameter, so each test below runs once in landscape and once in
// portrait.
class EndScreenDrawnTest : public testing::BattlePageDrawnFixture {};

TEST_P(EndScreenDrawnTest, ThePlaceArtAndTheExitButtonAreDrawnOverTheDarkenedPage) {
  // No "status" reply is scripted here: the place comes with the finish pushed below.
  EnterMatch({testing::OnCommand("connect", {})}, {R"({"path":"/api/user/get-status","json":{"data":{}}})"});
  BattleUI_MatchPlacementEndScreen* screen = Page()->endScreenController.Get();
  ASSERT_NE(screen, nullptr);
  Push(kFinish, [&] { return BattleUI_Page::CurrentUIState() == UIState::GAME_END; });
  // The exit button comes last, after the set-up delay, the 3.5 seconds of 1st place and the
  // status request, so once it is active the art is already in place.
  ASSERT_TRUE(StepUntil([&] { return screen->nextScreenButton.Get()->node()->activeInHierarchy(); }));
  StepSeconds(1);  // the button's and the backdrop's tweens at rest
  Draw("placement");

  engine::Node* art = screen->graphics.Get()->Find("Placement 1");
  ASSERT_NE(art, nullptr);
  const engine::UiRect banner = RectOf(*art->Find("Banner"));
  EXPECT_TRUE(OnScreen(banner));
  const Rgb gold = ToRgb(0.85f, 0.66f, 0.18f);
  // The sample lies 8 units in from the banner's left edge at mid-height, where the gold must show
  // rather than the dark inlay; a distance of up to 12 leaves room for small drawing differences.
  EXPECT_LE(Distance(At({banner.min.x + 8, banner.center().y}), gold), 12);
  // "1st" in the banner's light text, over the banner's dark inlay.
  const engine::Label* place = art->Find("Place")->GetComponent<engine::Label>();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->text(), "1st");
  // The colour is read from the label itself, so a restyled text keeps the test valid. The count
  // of more than 400 matching pixels proves the letters are drawn, which the text check alone
  // cannot.
  const Rgb text = ToRgb(place->color().r, place->color().g, place->color().b);
  EXPECT_GT(Count(RectOf(*place->node()), [&](Rgb p) { return Distance(p, text) < 60; }), 400);

  // The exit button: its body and its white label.
  engine::Node* exit = screen->nextScreenButton.Get()->node();
  const engine::UiRect button = RectOf(*exit);
  EXPECT_TRUE(OnScreen(button));
  // Two ranges overlap when each starts before the other ends: a button at 100 to 160 and a banner
  // at 150 to 300 give 100 < 300 and 150 < 160, a failure. Only y is compared, so lying side by
  // side would not pass either.
  EXPECT_FALSE(button.min.y < banner.max.y && banner.min.y < button.max.y) << "button over the banner";
  const engine::Image* body = exit->GetComponent<engine::Image>();
  const Rgb bodyColour = ToRgb(body->color().r, body->color().g, body->color().b);
  EXPECT_LE(Distance(At({button.min.x + button.size().x * 0.15f, button.center().y}), bodyColour), 16);
  EXPECT_GT(Count(button, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 40);
  EXPECT_FALSE(screen->spectateButton.Get()->node()->activeInHierarchy());

  // The backdrop darkens the page in the corners, off the art and the buttons.
  const engine::UiRect all = RectOf(*screen->node());
  const Rgb corner = At({all.min.x + 12, all.min.y + 12});
  // The brightest channel is below 60, so all three are.
  EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 60) << corner.r << " " << corner.g << " " << corner.b;

  // The clouds are puffs: drawn in the middle, the backdrop in their rectangles' corners
  // (a box would fill them).
  int seen = 0;
  for (const auto& cloud : {screen->cloud1, screen->cloud2, screen->cloud3, screen->cloud4}) {
    ASSERT_NE(cloud.Get(), nullptr);
    const engine::UiRect r = RectOf(*cloud.Get()->node());
    // The two points lie diagonally across the cloud's corner, 10 units apart on each axis, near
    // enough for the backdrop to have almost the same colour at both.
    const engine::Vector2 inCorner{r.min.x + 4, r.max.y - 4}, outside{r.min.x - 6, r.max.y + 6};
    const engine::Vector2 middle = r.center();
    // A rectangle with equal corners asks about a single point. Clouds drift, so one may be partly
    // off the screen at this moment; it is skipped, as there is no pixel to compare.
    if (!OnScreen({outside, outside}) || !OnScreen({middle, middle})) continue;
    SCOPED_TRACE(cloud.Get()->node()->name());
    ++seen;
    EXPECT_LE(Distance(At(inCorner), At(outside)), 10) << "the corner shows the backdrop";
    EXPECT_GT(Distance(At(middle), At(outside)), 20) << "the puff is drawn";
  }
  // Without this the loop would pass even if each cloud had been skipped.
  EXPECT_GT(seen, 0) << "a cloud on the screen";
}

TEST_P(EndScreenDrawnTest, AKnockedOutThirdSeesBothButtonsApartAndLegible) {
  EnterMatch({testing::OnCommand("connect", {}),
              testing::OnCommand("status",
                                 {testing::Reply(R"({"action":"status","statusData":{"players":[)"
                                                 R"({"id":"u-42","place":3},{"id":"p2","place":1}]}})")},
                                 false)},
             {R"({"path":"/api/user/get-status","json":{"data":{}}})"});
  BattleUI_MatchPlacementEndScreen* screen = Page()->endScreenController.Get();
  // Health 0 for u-42 is the knock-out that brings up the screen while p2 plays on; the place
  // itself comes from the scripted "status" reply.
  Push(R"({"action":"endround","countdown":2000,)"
       R"("players":[{"id":"u-42","name":"Me","health":0},{"id":"p2","name":"Grelbo","health":80}]})");
  // Waiting for the spectate button also proves that 3rd place was recognised, since 1st and 2nd
  // do not get one.
  ASSERT_TRUE(StepUntil([&] { return screen->spectateButton.Get()->node()->activeInHierarchy(); }));
  StepSeconds(1);
  Draw("placement_third");
  ASSERT_NE(screen->graphics.Get()->Find("Placement 3"), nullptr);
  const engine::UiRect exit = RectOf(*screen->nextScreenButton.Get()->node());
  const engine::UiRect spectate = RectOf(*screen->spectateButton.Get()->node());
  EXPECT_TRUE(OnScreen(exit));
  EXPECT_TRUE(OnScreen(spectate));
  EXPECT_FALSE(exit.min.y < spectate.max.y && spectate.min.y < exit.max.y) << "the buttons overlap";
  auto white = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(Count(exit, white), 40);
  EXPECT_GT(Count(spectate, white), 80);  // "SPECTATE" is the longer word
}

INSTANTIATE_TEST_SUITE_P(Layouts, EndScreenDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
