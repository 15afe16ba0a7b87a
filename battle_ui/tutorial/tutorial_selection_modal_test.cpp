/*
 * Drives the familiarity dialog inside a running battle UI harness. Open brings it up under the
 * same conditions as in the game and waits for its animation to end; the tests then read its
 * labels, try an ordinary hide, or tap a button and step frames until the page and the dialog have
 * settled. Preferences go to a temporary folder, because the completed flag is part of what is
 * checked.
 */
#include "battle_ui/tutorial/tutorial_selection_modal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_manager.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battlefield/battlefield_components.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

class TutorialSelectionTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    BattlefieldComponents::RegisterComponentTypes();  // the tutorial battle's scene
    dir_ = std::filesystem::temp_directory_path() /
           ("skv_tutsel_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    engine::Node::Create("Battle Manager")->AddComponent<BattleManager>();
  }
  void TearDown() override {
    engine::Prefs::SetDefaultPath(std::filesystem::temp_directory_path() / "skv_tutsel_unused.json");
    std::filesystem::remove_all(dir_);
  }
  // Opens the dialog the way the main page does: top bar hidden, hiding blocked.
  TutorialSelection_Modal* Open() {
    GUIManager::TopBar()->ToggleShow(false);
    TutorialSelection_Modal* opened = nullptr;
    GUIManager::Modal()->Instantiate(ModalType::TUTORIAL_SELECTOR, [&](Modal* modal) {
      opened = dynamic_cast<TutorialSelection_Modal*>(modal);
      // A modal of another type leaves the result null, which the tests catch with ASSERT_NE.
      if (!opened) return;
      opened->Setup();
      opened->Show();
      // Blocking comes after Show, and from here on an ordinary hide request has no effect.
      GUIManager::Modal()->BlockHide(true);
    });
    // Creation reports through a callback, so this waits for both the dialog and the end of its
    // animation before a test taps on it. The wait is bounded by 60.
    harness.StepUntil([&] { return opened && !GUIManager::Modal()->IsAnimating(); }, 60);
    return opened;
  }
  static bool TopBarShown() {
    TopBarController* bar = GUIManager::TopBar()->TopBar();
    // A top bar that has not been created counts as not shown.
    return bar && bar->node()->activeInHierarchy();
  }
  std::filesystem::path dir_;
};

TEST_F(TutorialSelectionTest, TheDialogAsksInTheCurrentLanguageAndOnlyItsButtonsCloseIt) {
  TutorialSelection_Modal* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->headerLabel.Get()->text(), TranslatedTerm::Tutorial::autobattlerfamiliarity());
  EXPECT_EQ(dialog->labelNewbie.Get()->text(), TranslatedTerm::Tutorial::imanewbie());
  EXPECT_EQ(dialog->labelExpert.Get()->text(), TranslatedTerm::Tutorial::imanexpert());
  // The literal text pins the language the test runs in; the comparisons above would hold in any
  // language.
  EXPECT_EQ(dialog->headerLabel.Get()->text(), "How familiar are you with auto battlers?");
  GUIManager::Modal()->Hide(false);  // the ordinary request: refused
  // Gives a hide that was wrongly accepted enough frames to take effect before the dialog is
  // checked.
  harness.StepFrames(60);
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), dialog);
  EXPECT_TRUE(dialog->node()->activeInHierarchy());
}

TEST_F(TutorialSelectionTest, EachChoiceLeadsWhereItSays) {
  struct Case {
    const char* name;
    bool newbie;  // else the expert; the newcomer goes to the battle page, the expert stays
    bool completed, topBar;
  };
  // The expert first: the newcomer's battle page stays.
  const Case cases[] = {{"expert", false, true, true}, {"newcomer", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expert case marks the tutorial completed; without this wipe the newcomer case would find
    // that flag still set.
    engine::Prefs::Default().DeleteAll();
    TutorialSelection_Modal* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Taken before the tap, since the expert is expected to stay on this very page.
    const PageState before = GUIManager::Page()->CurrentPageInfo().pageState;
    EXPECT_FALSE(TopBarShown());
    ButtonClickBehaviour* button = (c.newbie ? dialog->buttonNewbie : dialog->buttonExpert).Get();
    // Taps the button's centre through the pointer input, so the test covers the wiring done by
    // Setup and not just the choice methods.
    ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*button->node())));
    harness.StepFrame();
    // One frame after the tap the button must already be on its way from 1 down to 0.93.
    EXPECT_LT(button->node()->localScale().x, 1.0f);  // the press effect
    PageManager* pages = GUIManager::Page();
    const PageState want = c.newbie ? PageState::BATTLE_UI : before;
    // For the expert the page already matches, so this ends as soon as no page is being shown.
    harness.StepUntil([&] { return pages->CurrentPageInfo().pageState == want && !pages->IsShowing(); }, 120);
    EXPECT_EQ(pages->CurrentPageInfo().pageState, want);
    if (c.newbie) {
      ASSERT_NE(pages->GetPageOptions(), nullptr);
      // Spells the key out instead of using BattleUI_Page's constant, so a change of the key's
      // text fails here.
      EXPECT_TRUE(pages->GetPageOptions()->GetBool("IS_TUTORIAL_BATTLE"));
      EXPECT_FALSE(pages->HistoryExists());
    }
    ASSERT_TRUE(harness.StepUntil([&] { return GUIManager::Modal()->CurrentModal() == nullptr; }, 120));
    EXPECT_EQ(DataManager::TutorialIsCompleted(), c.completed);
    EXPECT_EQ(TopBarShown(), c.topBar);
    // Closing must also lift the block set in Open, or the next dialog could not be hidden
    // normally.
    EXPECT_FALSE(GUIManager::Modal()->BlockHide());
  }
}

}  // namespace
}  // namespace Skarnvald
