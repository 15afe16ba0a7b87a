/*
 * Drives the button row on a portrait page through simulated taps and UI state changes. The
 * fixture builds the page, sets up its battle GUI and steps a frame, so the tests start with an
 * active row and handlers in place. Tap sends a pointer press to a button's centre, which
 * exercises interactivity as well as the handler. Results are read from the log's node, a back
 * counter, icon colours and the canvas group.
 */
#include "battle_ui/round_hud/battle_ui_context_buttons.h"

#include <gtest/gtest.h>

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"

namespace Skarnvald {
namespace {

using Type = BattleUI_ContextButtons::ButtonType;

class ContextButtonsTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one has to
    // stop by itself.
    if (HasFatalFailure()) return;
    page = MakePage(GameFormatType::PORTRAIT);
    ASSERT_NE(page, nullptr);
    buttons = page->contextButtons.Get();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->node()->activeSelf()) << "only where the page sets it up";
    page->SetupBattleGUI();
    ASSERT_TRUE(buttons->node()->activeSelf());
    harness.StepFrame();
  }
  // The reference must be alive, as it is dereferenced unchecked. The wait lets two taps in a row
  // on one button both count, which the log test relies on.
  engine::ClickResult Tap(const engine::Weak<ButtonClickBehaviour>& b) {
    const engine::ClickResult r = engine::PointerInput::Tap(engine::PointerInput::CenterOf(*b.Get()->node()));
    harness.StepSeconds(0.2);  // past the double-click guard
    return r;
  }
  BattleUI_Page* page = nullptr;
  BattleUI_ContextButtons* buttons = nullptr;
};

TEST_F(ContextButtonsTest, TheLogButtonTogglesTheLogAndTheMenuButtonIsTheBackAction) {
  BattleUI_BattleLog* log = page->battleLogController.Get();
  ASSERT_FALSE(log->node()->activeSelf());
  ASSERT_TRUE(Tap(buttons->battleLogToggle).clicked);
  EXPECT_TRUE(log->node()->activeSelf());
  // The same button closes the log again, which shows that the handler toggles and doesn't just
  // open.
  ASSERT_TRUE(Tap(buttons->battleLogToggle).clicked);
  EXPECT_FALSE(log->node()->activeSelf());

  int backs = 0;
  // The stack is cleared before the counter is added, so the counter is the one page interception
  // left from this setup when the menu button goes back.
  BackLogic::ClearStack(BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception([&] { ++backs; }, BackLogic::InterceptType::PAGE);
  ASSERT_TRUE(Tap(buttons->battleMenuToggle).clicked);
  EXPECT_EQ(backs, 1);
  // The two without an action take the tap and change nothing.
  EXPECT_TRUE(Tap(buttons->scoreBoardToggle).clicked);
  EXPECT_FALSE(log->node()->activeSelf());
}

TEST_F(ContextButtonsTest, SwitchedOffButtonsAreGreyAndSpectatingHidesTheLogAndScoreButtons) {
  buttons->ToggleButtonInteractivity(Type::BATTLE_LOG, false);
  EXPECT_EQ(buttons->imageBattleLog.Get()->color(), buttons->colorDisabled);
  // Colour and click are checked apart because the icon and the button are switched by separate
  // calls.
  EXPECT_FALSE(Tap(buttons->battleLogToggle).clicked);
  EXPECT_FALSE(page->battleLogController.Get()->node()->activeSelf());
  buttons->ToggleButtonInteractivity(Type::BATTLE_LOG, true);
  EXPECT_EQ(buttons->imageBattleLog.Get()->color(), buttons->colorEnabled);

  // Game end comes first so that the alpha of 1 and the raycasts seen under spectating prove a
  // restore, not just the starting values.
  page->SetUIState(UIState::GAME_END);
  EXPECT_EQ(buttons->canvasGroup.Get()->alpha(), 0);
  EXPECT_FALSE(buttons->canvasGroup.Get()->blocksRaycasts());
  page->SetUIState(UIState::SPECTATING);
  EXPECT_EQ(buttons->canvasGroup.Get()->alpha(), 1);
  EXPECT_TRUE(buttons->canvasGroup.Get()->blocksRaycasts());
  EXPECT_FALSE(buttons->battleLogToggle.Get()->node()->activeSelf());
  EXPECT_FALSE(buttons->scoreBoardToggle.Get()->node()->activeSelf());
  EXPECT_TRUE(buttons->battleMenuToggle.Get()->node()->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
