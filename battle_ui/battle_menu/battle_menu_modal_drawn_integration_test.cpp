// The battle menu drawn over the battle page in both layouts: its panel on the screen, the
// slider captions and both buttons legible, and the leave question in place of the menu.
#include <gtest/gtest.h>

#include <string>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "battle_ui/battle_menu/battle_menu_modal.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/pointer_input.h"

namespace Skarnvald {
namespace {

class BattleMenuDrawnTest : public testing::BattlePageDrawnFixture {
 protected:
  // Counts the pixels in the node's rectangle whose red, green and blue all exceed 180, which is
  // how light text shows up against the panel. A missing node fails the test but yields 0 instead
  // of being dereferenced, so the other captions are still checked.
  int LightPixels(const std::string& path) {
    engine::Node* node = menu->node()->Find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? Count(RectOf(*node), [](testing::Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180; }) : 0;
  }
  BattleMenu_Modal* menu = nullptr;
};

TEST_P(BattleMenuDrawnTest, TheMenuAndItsLeaveQuestionAreDrawn) {
  EnterMatch({testing::OnCommand("connect", {})});
  // The page ignores the back key while the engine is in INIT, so going back sooner would open no
  // menu and the next wait would time out.
  ASSERT_TRUE(StepUntil([&] { return engine->CurrentState() != BattleEngine::State::INIT; }));
  BackLogic::GoBack();
  // Each poll looks the modal up again and leaves it in menu. Waiting for the animation to end
  // matters because the rectangles are measured from where the panel stands.
  ASSERT_TRUE(StepUntil([&] {
    ModalManager* modals = GUIManager::Modal();
    menu = dynamic_cast<BattleMenu_Modal*>(modals->CurrentModal());
    return menu && modals->ModalIsVisible() && !modals->IsAnimating();
  }));
  StepFrames(10);
  Draw("battle_menu");
  EXPECT_TRUE(OnScreen(RectOf(*menu->node())));
  for (const char* text : {"Menu/Master Label", "Menu/Music Label", "Menu/Sound Effects Label", "Menu/Version",
                           "Menu/Quit Button", "Menu/Feedback Button"}) {
    SCOPED_TRACE(text);
    EXPECT_GT(LightPixels(text), 40);
  }
  const engine::UiRect quit = RectOf(*menu->node()->Find("Menu/Quit Button"));
  const engine::UiRect report = RectOf(*menu->node()->Find("Menu/Feedback Button"));
  // Either order passes, but the x ranges may not overlap, so buttons stacked one above the other
  // fail.
  EXPECT_TRUE(quit.max.x <= report.min.x || report.max.x <= quit.min.x) << "the two buttons side by side";

  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*menu->node()->Find("Menu/Quit Button"))));
  StepFrames(10);
  Draw("battle_menu_leave");
  EXPECT_GT(LightPixels("Confirmation/Header"), 100);
  EXPECT_GT(LightPixels("Confirmation/Confirm Button"), 40);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BattleMenuDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
