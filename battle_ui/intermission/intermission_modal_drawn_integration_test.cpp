// The bonus-round dialog drawn over the battle page in both layouts: four cards face up
// side by side on the screen, their art and frames in their colours, the header and the
// pick timer legible.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::Distance;
using testing::Rgb;
using testing::ToRgb;

constexpr const char* kIntermission =
    R"({"action":"catchup-intermission","playerOrder":["p2","u-42"],"activePlayer":"p2","options":[)"
    R"({"id":"o1","type":"gold","gold":5},{"id":"o2","type":"health","health":10},)"
    R"({"id":"o3","type":"armySize","armySizeUpgrade":1},{"id":"o4","type":"random"}]})";

Rgb ColourOf(const engine::Graphic& g) { return ToRgb(g.color().r, g.color().g, g.color().b); }

class IntermissionDrawnTest : public testing::BattlePageDrawnFixture {};

TEST_P(IntermissionDrawnTest, TheCardsTheHeaderAndTheTimerAreDrawn) {
  EnterMatch({testing::OnCommand("connect", {})});
  BattleManager::ConnectionSettings()->timerSettings.catchupPick = 5000;
  Push(kIntermission, [&] { return CurrentModal<Intermission_Modal>() != nullptr; });
  Intermission_Modal* modal = CurrentModal<Intermission_Modal>();
  ASSERT_NE(modal, nullptr);
  StepSeconds(4.5f);  // dealt, flipped, at rest
  Push(R"({"action":"catchup-next","activePlayer":"u-42"})",
       [&] { return modal->countdownLabel.Get()->text() == "5"; });
  StepSeconds(0.45f);  // the entries' turn tweens at rest, the timer still at 5
  Draw("intermission");

  std::vector<engine::UiRect> cards;
  for (const auto& c : modal->listOfCards) {
    BattleUI_IntermissionCardObject* card = c.Get();
    ASSERT_NE(card, nullptr);
    SCOPED_TRACE(card->node()->name());
    const engine::UiRect r = RectOf(*card->node());
    EXPECT_TRUE(OnScreen(r));
    for (const engine::UiRect& other : cards)
      EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y && other.min.y < r.max.y)
          << "cards overlap";
    cards.push_back(r);
    // The front's frame, away from every label, and its picture over most of the art's place.
    const engine::Image* art = card->cardFrontArt.Get();
    const engine::Image* frame = card->cardFrameFront.Get();
    const engine::UiRect f = RectOf(*frame->node());
    EXPECT_LE(Distance(At({f.min.x + 6, f.center().y}), ColourOf(*frame)), 12);
    const Rgb paper = ColourOf(*frame);
    const engine::UiRect a = RectOf(*art->node());
    const int apart = Count(a, [&](Rgb p) { return Distance(p, paper) > 80; });
    const int all = Count(a, [](Rgb) { return true; });
    EXPECT_GT(apart, all / 2) << "the card's picture";
    // Title and reward text stand out from the frame.
    EXPECT_GT(Count(RectOf(*card->cardNameLabel.Get()->node()), [&](Rgb p) { return Distance(p, paper) > 80; }), 30);
    EXPECT_GT(Count(RectOf(*card->cardRewardLabel.Get()->node()), [&](Rgb p) { return Distance(p, paper) > 80; }), 30);
  }
  // Header and timer: light text over the dark panel.
  auto light = [](Rgb p) { return p.r > 150 && p.g > 150; };
  EXPECT_GT(Count(RectOf(*modal->mainHeader.Get()->node()), light), 200);
  EXPECT_GT(Count(RectOf(*modal->countdownLabel.Get()->node()), light), 40);
  // Between the header and the cards the panel darkens the page.
  const engine::UiRect header = RectOf(*modal->mainHeader.Get()->node());
  const Rgb panel = At({header.min.x - 20, header.center().y});
  EXPECT_LT(std::max({panel.r, panel.g, panel.b}), 60);
}

INSTANTIATE_TEST_SUITE_P(Layouts, IntermissionDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
