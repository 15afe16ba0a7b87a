// The narrator drawn over the battle page in both layouts: its portrait, the speech bubble
// with its legible line and the continue button, all on the screen.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::Distance;
using testing::Rgb;
using testing::ToRgb;

class NarratorDrawnTest : public testing::BattlePageDrawnFixture {};

TEST_P(NarratorDrawnTest, ThePortraitTheLineAndTheContinueButtonAreDrawnOverThePage) {
  EnterMatch({testing::OnCommand("connect", {})});
  PageElement_TutorialSpeak* narrator = Page()->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  narrator->ShowIntro("Welcome to the arena, [commander]! Buy units in the shop and place them on the board.");
  ASSERT_TRUE(StepUntil([&] { return narrator->continueHolder.Get()->activeInHierarchy(); }));
  StepSeconds(1.3f);  // the arrow's swing out and back
  Draw("narrator");

  // The portrait: the golden framed letter, fully faded in.
  engine::Node* picture = narrator->canvasGroupRawImage.Get()->node()->Find("Picture");
  ASSERT_NE(picture, nullptr);
  const engine::UiRect portrait = RectOf(*picture);
  EXPECT_TRUE(OnScreen(portrait));
  const Rgb golden{200, 158, 60};
  EXPECT_GT(Count(portrait, [&](Rgb p) { return Distance(p, golden) < 24; }),
            int(portrait.size().x * portrait.size().y * 0.2f));

  // The bubble's dark panel, with the line's light text in it.
  engine::Node* bubble = narrator->speechBubbleCanvasGroup.Get()->node();
  const engine::UiRect box = RectOf(*bubble);
  EXPECT_TRUE(OnScreen(box));
  EXPECT_FALSE(box.min.x < portrait.max.x && portrait.min.x < box.max.x && box.min.y < portrait.max.y &&
               portrait.min.y < box.max.y)
      << "the bubble over the portrait";
  const engine::Image* panel = bubble->GetComponent<engine::Image>();
  const Rgb panelColour = ToRgb(panel->color().r, panel->color().g, panel->color().b);
  EXPECT_LE(Distance(At({box.min.x + 4, box.max.y - 4}), panelColour), 30);
  const engine::Label* line = narrator->labelDescription.Get();
  EXPECT_GT(Count(RectOf(*line->node()), [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 140; }), 300);

  // The continue button with its label, inside the bubble.
  const engine::UiRect button = RectOf(*narrator->continueHolder.Get());
  EXPECT_TRUE(button.min.x >= box.min.x - 1 && button.max.x <= box.max.x + 1);
  EXPECT_GT(Count(button, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 30);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NarratorDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
