// The battle page's engine handlers for the local kinds of battle: the tutorial and the
// sandbox add their own sets while shown (not the online one) and take them away on hide.
#include "battle_ui/battle_ui_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/page_options.h"

namespace Skarnvald {
namespace {

using Counts = std::map<std::string, std::size_t>;

Counts HandlerCounts(const BattleEngine& e) {
  return {{"OnEnterAndBattleSceneInitComplete", e.OnEnterAndBattleSceneInitComplete.Count()},
          {"OnStart", e.OnStart.Count()},
          {"OnState_Buy", e.OnState_Buy.Count()},
          {"OnState_BuyEnd", e.OnState_BuyEnd.Count()},
          {"OnState_Playback", e.OnState_Playback.Count()},
          {"OnState_RoundEnd", e.OnState_RoundEnd.Count()},
          {"OnState_GameEnd", e.OnState_GameEnd.Count()},
          {"OnAction_Boost", e.OnAction_Boost.Count()},
          {"OnAction_Countdown", e.OnAction_Countdown.Count()},
          {"OnAction_PlayerSelfLost", e.OnAction_PlayerSelfLost.Count()},
          {"OnAction_WaitingForOpponentsBattleToEnd", e.OnAction_WaitingForOpponentsBattleToEnd.Count()},
          {"OnAction_PostRoundData", e.OnAction_PostRoundData.Count()},
          {"OnAction_BattlePlayersUpdated", e.OnAction_BattlePlayersUpdated.Count()},
          {"OnAction_ShopUpdate", e.OnAction_ShopUpdate.Count()},
          {"OnAction_BoardUpdate", e.OnAction_BoardUpdate.Count()},
          {"OnAction_ReleaseBenchPosition", e.OnAction_ReleaseBenchPosition.Count()},
          {"OnAction_IntermissionStart", e.OnAction_IntermissionStart.Count()},
          {"OnAction_IntermissionNext", e.OnAction_IntermissionNext.Count()},
          {"OnAction_IntermissionPick", e.OnAction_IntermissionPick.Count()},
          {"OnAction_IntermissionEnd", e.OnAction_IntermissionEnd.Count()},
          {"OnAction_BenchUpdate", e.OnAction_BenchUpdate.Count()},
          {"OnAction_PlayerSelfOwnedUnitCausedDamage", e.OnAction_PlayerSelfOwnedUnitCausedDamage.Count()}};
}

class BattlePageKindsTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    testing::BattleUITest::SetUp();
    RegisterFrontendPageTypes();  // the page shown after the battle page
    BattleManager::GetOrCreate("Battle Manager");
    engine = BattleManager::Engine();
    ASSERT_NE(engine, nullptr);
  }
  // Shows the battle page with the option and waits until it is up.
  BattleUI_Page* ShowWith(const char* option) {
    PageManager* pages = GUIManager::Page();
    pages->Show(PageState::BATTLE_UI, PageOptions::GetInstance(std::string(option), true), false);
    const bool shown = harness.StepUntil(
        [&] { return !pages->IsShowing() && pages->CurrentPageInfo().pageState == PageState::BATTLE_UI; }, 600);
    EXPECT_TRUE(shown);
    return shown ? dynamic_cast<BattleUI_Page*>(pages->CurrentPageInfo().page()) : nullptr;
  }

  BattleEngine* engine = nullptr;
};

TEST_F(BattlePageKindsTest, TutorialAndSandboxAddTheirOwnSetsAndTakeThemAwayOnHide) {
  struct Case {
    const char* option;
    BattleUI_Page::BattleKind kind;
    UIState state;
    std::map<std::string, std::size_t> added;  // one handler each; every other event none
  };
  const Case cases[] = {
      {BattleUI_Page::PAGE_OPTIONS_IS_TUTORIAL_BATTLE,
       BattleUI_Page::BattleKind::TUTORIAL,
       UIState::PLAYING,
       {{"OnAction_ShopUpdate", 1},
        {"OnAction_BoardUpdate", 1},
        {"OnAction_BattlePlayersUpdated", 1},
        {"OnAction_BenchUpdate", 1},
        {"OnAction_PlayerSelfOwnedUnitCausedDamage", 1}}},
      {BattleUI_Page::PAGE_OPTIONS_IS_CUSTOM_BATTLE,
       BattleUI_Page::BattleKind::SANDBOX,
       UIState::DEBUG,
       {{"OnAction_BenchUpdate", 1}, {"OnAction_PlayerSelfOwnedUnitCausedDamage", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const Counts before = HandlerCounts(*engine);
    BattleUI_Page* page = ShowWith(c.option);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Kind(), c.kind);
    EXPECT_EQ(BattleUI_Page::CurrentUIState(), c.state);
    Counts expected = before;
    for (const auto& [name, n] : c.added) expected[name] += n;
    // The placement module and the unit info box follow the buy round themselves, in
    // every kind of battle; the box also the fight's start, the end of a local buy round.
    expected["OnState_Buy"] += 2;
    expected["OnState_BuyEnd"] += 2;
    expected["OnState_Playback"] += 1;
    EXPECT_EQ(HandlerCounts(*engine), expected);

    // Another page: the page's handlers go with its hide.
    GUIManager::Page()->Show(PageState::LOADING, false);
    ASSERT_TRUE(harness.StepUntil([&] { return !GUIManager::Page()->IsShowing(); }, 600));
    EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::LOADING);
    EXPECT_EQ(HandlerCounts(*engine), before);
  }
}

}  // namespace
}  // namespace Skarnvald
