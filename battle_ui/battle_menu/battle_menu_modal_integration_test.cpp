// The battle menu in a match against the scripted match server: the back key opens it once
// the match is set up, every close arms the key again, and its confirmed quit leaves the
// match for the standings.
#include <gtest/gtest.h>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "battle/testdata/match_script.h"
#include "battle_ui/battle_menu/battle_menu_modal.h"
#include "battle_ui/testdata/battle_page_match_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/pointer_input.h"

namespace Skarnvald {
namespace {

class BattleMenuMatchTest : public testing::BattlePageMatchFixture {
 protected:
  BattleMenu_Modal* ShownMenu() {
    ModalManager* modals = GUIManager::Modal();
    auto* menu = dynamic_cast<BattleMenu_Modal*>(modals->CurrentModal());
    return menu && modals->ModalIsVisible() && !modals->IsAnimating() ? menu : nullptr;
  }
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*node)).clicked) << node->name();
    StepFrames(10);
  }
};

TEST_F(BattleMenuMatchTest, BackOpensTheMenuAfterEveryCloseAndItsQuitLeavesTheMatch) {
  EnterMatch({testing::OnCommand("connect", {}),
              testing::OnCommand("status", {testing::Reply(testing::StatusReply().text)}, false)});
  ASSERT_TRUE(StepUntil([&] { return engine->CurrentState() != BattleEngine::State::INIT; }));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    BackLogic::GoBack();
    ASSERT_TRUE(StepUntil([&] { return ShownMenu() != nullptr; })) << "back opens the menu";
    BackLogic::GoBack();
    ASSERT_TRUE(StepUntil([&] { return GUIManager::Modal()->CurrentModal() == nullptr; })) << "back closes it";
    EXPECT_EQ(CurrentPage(), PageState::BATTLE_UI);
  }

  BackLogic::GoBack();
  BattleMenu_Modal* menu = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (menu = ShownMenu()) != nullptr; }));
  Tap(menu->node()->Find("Menu/Quit Button"));
  Tap(menu->node()->Find("Confirmation/Confirm Button"));
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH; })) << "the match is left";
}

}  // namespace
}  // namespace Skarnvald
