/*
 * Drives the tutorial on a page built by the fixture and checks how its steps advance and what its
 * script shows first. Three tests replace Steps with small closures, execute the first one, then
 * fire widget handlers, engine events or the timer and watch CurrentStep. Two others call Init and
 * look at what the script's own first step leaves on the page, and one arms gates directly to see
 * which buttons react. A step has to be executed before its trigger is fired, because running it
 * is what arms the gate.
 */
#include "battle_ui/tutorial/battle_tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pages/gui_pool_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/battle_player.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using Trigger = BattleTutorial::TriggerType;

// Leaves the script unstarted: battleUI is set by hand because Init, which also queues the script
// and runs step 0, is left to the tests that want it. The pointers are borrowed from the page's
// components.
class BattleTutorialTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    BattleManager::GetOrCreate("Battle Manager");
    page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    tutorial = page->node()->GetComponent<BattleTutorial>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->battleUI = page;
    shop = page->shopController.Get();
    shopButton = page->shopButtonController.Get();
    narrator = tutorial->tutorialSpeak.Get();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use these
    // pointers without checking them again.
    ASSERT_TRUE(shop && shopButton && narrator);
  }

  // What the widget does when tapped: call the handler it holds, if any.
  static void Call(const std::function<void()>& f) {
    // The handler may be replaced while it runs, since advancing arms another gate; the copy keeps
    // the running closure alive.
    if (auto copy = f) copy();
  }
  static Synergy OfType(Synergy::SynergyType type) {
    Synergy s;
    s.Type = type;
    return s;
  }
  // Every way to fire a trigger, as the page's widgets, the engine and the timer would.
  struct Firing {
    Trigger trigger;
    const char* name;
    std::function<void(BattleTutorialTest&)> fire;
  };
  // Being static, the table has no test object of its own, so each entry is handed the running
  // test and finds its widget at firing time. Where no handler is set the firing does nothing,
  // which counts as a wrong trigger being ignored.
  static std::vector<Firing> Firings() {
    using T = BattleTutorialTest;
    auto synergy = [](Synergy::SynergyType type) {
      return [type](T& t) {
        if (auto f = t.page->synergyController.Get()->OnSynergyClicked) f(OfType(type));
      };
    };
    return {
        {Trigger::UI_TUTORIAL_MESSAGE_CONTINUE_CLICKED, "continue", [](T& t) { Call(t.narrator->OnContinueClicked); }},
        {Trigger::UI_BUTTON_OPEN_SHOP_CLICKED, "shop button", [](T& t) { Call(t.shopButton->OnShopButtonClicked); }},
        {Trigger::UI_SHOP_REROLL_CLICKED, "reroll", [](T& t) { Call(t.shop->OnButtonRerollClicked); }},
        {Trigger::UI_SHOP_ARMY_SIZE_CLICKED, "army size", [](T& t) { Call(t.shop->OnButtonArmySizeClicked); }},
        {Trigger::UI_SHOP_SLOT_A_CLICKED, "slot A", [](T& t) { Call(t.shop->OnButtonSlotAClicked); }},
        {Trigger::UI_SHOP_SLOT_B_CLICKED, "slot B", [](T& t) { Call(t.shop->OnButtonSlotBClicked); }},
        {Trigger::UI_SHOP_SLOT_C_CLICKED, "slot C", [](T& t) { Call(t.shop->OnButtonSlotCClicked); }},
        {Trigger::UI_END_SCREEN_CONTROLLER_CLICKED, "end screen",
         [](T& t) { Call(t.page->endScreenController.Get()->OnButtonExitClick); }},
        {Trigger::UI_SYNERGY_HALVAREN_CLICKED, "halvaren synergy", synergy(Synergy::SynergyType::FACTION_HALVAREN)},
        {Trigger::HOVER_BOX_CLOSED, "hover box closed", [](T&) { GUIManager::HoverBox()->OnHide.Invoke(); }},
        {Trigger::BATTLE_ENGINE_ROUND_END, "round end", [](T&) { BattleManager::Engine()->OnLocalBattleEnd.Invoke(); }},
        {Trigger::BATTLE_ENGINE_BENCH_EMPTY, "bench empty",
         [](T&) { BattleManager::Engine()->OnLocalBenchIsEmpty.Invoke(); }},
        {Trigger::BATTLE_ENGINE_BENCH_ONE_UNIT_LEFT, "one unit left",
         [](T&) { BattleManager::Engine()->OnLocalBenchOneUnitLeft.Invoke(); }},
        {Trigger::WORLD_FOCUS_EFFECT_CLICKED, "focus tapped",
         [](T& t) {
           // A tap needs an effect on the page; with none shown, this firing does nothing.
           if (PageElement_FocusEffect* f = t.tutorial->CurrentFocusEffect.Get()) Call(f->OnClick);
         }},
        {Trigger::TIMER_EXPIRED, "timer",
         [](T& t) {
           // 0.05 s against 6 frames, which are 0.1 s at 60 frames a second: the timer is over
           // before the next firing, so it can't open a later gate.
           t.tutorial->StartTimer(0.05f);
           t.harness.StepFrames(6);
         }},
    };
  }

  BattleUI_Page* page = nullptr;
  BattleTutorial* tutorial = nullptr;
  BattleUI_Shop* shop = nullptr;
  BattleUI_ShopButton* shopButton = nullptr;
  PageElement_TutorialSpeak* narrator = nullptr;
};

// For each of the 15 gates, fires the 14 other triggers and a synergy of another kind, expecting
// no movement, then the right trigger, expecting one step. ran shows that the closures ran once
// each and in order: 0 to 14, then -1.
TEST_F(BattleTutorialTest, EachTriggerAdvancesExactlyOneStepAndNoOtherTriggerDoes) {
  const std::vector<Firing> firings = Firings();
  // Step k arms the trigger of firing k; the focus step has a prompt to tap.
  tutorial->Steps.clear();
  std::vector<int> ran;
  for (std::size_t k = 0; k < firings.size(); ++k) {
    const Trigger trigger = firings[k].trigger;
    tutorial->Steps.emplace_back([this, k, trigger, &ran] {
      ran.push_back(int(k));
      // Without a prompt the tap would find no effect to act on, and this gate could not open.
      if (trigger == Trigger::WORLD_FOCUS_EFFECT_CLICKED)
        tutorial->ShowFocusOnWorldObjectInScreenSpace(BattleTutorial::EMPTY_SPACE_POINT, 1,
                                                      BattleTutorial::EffectType::INTERACTION_PROMPT);
      tutorial->SetNextStepTrigger(trigger);
    });
  }
  tutorial->Steps.emplace_back([&ran] { ran.push_back(-1); });  // the end
  // ExecuteCurrentStep runs the step at CurrentStep without moving on, so the position is set
  // first.
  tutorial->CurrentStep = 0;
  tutorial->ExecuteCurrentStep();

  for (std::size_t k = 0; k < firings.size(); ++k) {
    SCOPED_TRACE(firings[k].name);
    ASSERT_EQ(tutorial->CurrentStep, int(k));
    for (std::size_t other = 0; other < firings.size(); ++other) {
      if (other == k) continue;
      SCOPED_TRACE(std::string("wrong: ") + firings[other].name);
      firings[other].fire(*this);
      ASSERT_EQ(tutorial->CurrentStep, int(k));
    }
    // Another synergy never advances, even while the Halvaren one is awaited.
    if (auto f = page->synergyController.Get()->OnSynergyClicked) f(OfType(Synergy::SynergyType::CLASS_FIGHTER));
    ASSERT_EQ(tutorial->CurrentStep, int(k));
    firings[k].fire(*this);
    EXPECT_EQ(tutorial->CurrentStep, int(k) + 1);
  }
  std::vector<int> want;
  for (std::size_t k = 0; k < firings.size(); ++k) want.push_back(int(k));
  want.push_back(-1);
  EXPECT_EQ(ran, want);
}

// Arms one gate at a time and asks six buttons whether they take taps. Lock and sell are in the
// list but in no case, so they are expected off throughout; the timer case names no button, so
// there all six are expected off.
TEST_F(BattleTutorialTest, OnlyTheArmedGatesButtonTakesTapsAndSellAndLockNeverDo) {
  BattleUI_InfoBoxUnit* info = page->infoBoxUnit.Get();
  ASSERT_NE(info, nullptr);
  struct Case {
    Trigger trigger;
    ButtonClickBehaviour* enabled;  // the one button the gate makes interactable (or none)
  };
  const Case cases[] = {
      {Trigger::UI_TUTORIAL_MESSAGE_CONTINUE_CLICKED, narrator->continueButton.Get()},
      {Trigger::UI_BUTTON_OPEN_SHOP_CLICKED, shopButton->buttonShop.Get()},
      {Trigger::UI_SHOP_REROLL_CLICKED, shop->buttonRefresh.Get()},
      {Trigger::UI_SHOP_ARMY_SIZE_CLICKED, shop->buttonLevelUp.Get()},
      {Trigger::TIMER_EXPIRED, nullptr},
  };
  ButtonClickBehaviour* all[] = {narrator->continueButton.Get(), shopButton->buttonShop.Get(),
                                 shop->buttonRefresh.Get(),      shop->buttonLevelUp.Get(),
                                 shop->buttonLock.Get(),         info->buttonSell.Get()};
  // A null entry would equal the timer case's nullptr, so the buttons are checked before they are
  // compared.
  for (ButtonClickBehaviour* b : all) ASSERT_NE(b, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.trigger));
    // Disarms the previous case first, so that its button can't still be on when this gate is
    // checked.
    tutorial->ClearAllNextStepTriggers();
    tutorial->SetNextStepTrigger(c.trigger);
    for (ButtonClickBehaviour* b : all) EXPECT_EQ(b->isInteractable(), b == c.enabled) << b->node()->name();
  }
}

// Runs the same 0.5 s step twice. The first time the gate is cleared at 0.4 s and the timer's end
// passes without effect; the second time it stays armed and the step advances.
TEST_F(BattleTutorialTest, TheTimerAdvancesOnlyIfStillArmedWhenItEnds) {
  int ran = 0;
  tutorial->Steps.clear();
  tutorial->Steps.emplace_back([this] {
    tutorial->StartTimer(0.5f);
    tutorial->SetNextStepTrigger(Trigger::TIMER_EXPIRED);
  });
  tutorial->Steps.emplace_back([&ran] { ++ran; });
  tutorial->CurrentStep = 0;
  tutorial->ExecuteCurrentStep();
  harness.StepFrames(24);  // 0.4 s
  EXPECT_EQ(tutorial->CurrentStep, 0);
  tutorial->ClearAllNextStepTriggers();  // disarmed before the delay ends
  // 30 more frames bring the total to 0.9 s, well past the delay.
  harness.StepFrames(30);
  EXPECT_EQ(tutorial->CurrentStep, 0);
  EXPECT_EQ(ran, 0);
  tutorial->ExecuteCurrentStep();  // armed again: now it fires
  harness.StepFrames(36);
  EXPECT_EQ(tutorial->CurrentStep, 1);
  EXPECT_EQ(ran, 1);
  // Past the last step nothing runs.
  tutorial->IncrementStepAndExecute();
  // Two increments from 1 leave the position at 2, the number of steps, and not at 3: it stops at
  // the end.
  tutorial->IncrementStepAndExecute();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(tutorial->CurrentStep, 2);
}

// Init queues the script and runs step 0 at once, so the position is still 0 while the narrator is
// already visible.
TEST_F(BattleTutorialTest, TheScriptHasSixtyStepsAndItsFirstGreetsWithTheIntro) {
  tutorial->Init(page);
  EXPECT_EQ(tutorial->Steps.size(), 60u);
  EXPECT_EQ(tutorial->CurrentStep, 0);
  EXPECT_TRUE(narrator->isVisible);
  EXPECT_TRUE(narrator->continueButton.Get()->isInteractable());
  // The holder need not be active as soon as the button is interactable, so frames are run until
  // it is, 600 at most, or 10 s.
  ASSERT_TRUE(harness.StepUntil([&] { return narrator->continueHolder.Get()->activeSelf(); }, 600));
  EXPECT_EQ(engine::TextLayout::PlainText(narrator->labelDescription.Get()->text()),
            engine::TextLayout::PlainText(PageElement_TutorialSpeak::MarkUp(
                TranslatedTerm::Tutorial::battleSpeakWelcome() + "\n" + TranslatedTerm::Tutorial::battleSpeakGuide())));
}

// A fight request that fails does not leave the step waiting for ever: the narrator shows
// the failure, continue asks for the fight again, and the round's end still advances.
TEST_F(BattleTutorialTest, AFailedFightIsShownAndContinueAsksAgain) {
  tutorial->Steps.clear();
  int played = 0;
  // The script's fight steps wait on this same gate. No fight is requested here, so the first
  // failure and the round's end come when the test raises them.
  tutorial->Steps.emplace_back([this] { tutorial->SetNextStepTrigger(Trigger::BATTLE_ENGINE_ROUND_END); });
  tutorial->Steps.emplace_back([&played] { ++played; });
  tutorial->ExecuteCurrentStep();
  BattleEngine* engine = BattleManager::Engine();
  ASSERT_NE(engine, nullptr);
  engine->OnLocalBattleFightFailed.Invoke("502 Bad Gateway");
  EXPECT_TRUE(narrator->isVisible);
  EXPECT_NE(narrator->labelDescription.Get()->text().find("502 Bad Gateway"), std::string::npos);
  ASSERT_TRUE(narrator->continueButton.Get()->isInteractable());
  // Empties the log, so that the message found below comes from the retry.
  harness.ClearLog();
  Call(narrator->OnContinueClicked);
  // Asked again: without a REST client here it fails again at once, and says so again.
  EXPECT_TRUE(harness.LogContains("Local battle: fight request failed"));
  EXPECT_TRUE(narrator->isVisible);
  EXPECT_EQ(tutorial->CurrentStep, 0);
  engine->OnLocalBattleEnd.Invoke();
  EXPECT_EQ(tutorial->CurrentStep, 1);
  EXPECT_EQ(played, 1);
}

// The tutorial's players arrive before its first step sets the shop up: the reroll and
// army-size buttons keep their own colours, and their labels stay legible on them.
TEST_F(BattleTutorialTest, PlayersBeforeTheShopsSetUpLeaveItsButtonsTheirColours) {
  engine::Image* levelUp = shop->buttonLevelUp.Get()->node()->GetComponent<engine::Image>();
  engine::Image* refresh = shop->buttonRefresh.Get()->node()->GetComponent<engine::Image>();
  ASSERT_TRUE(levelUp && refresh);
  const engine::Color levelUpColour = levelUp->color(), refreshColour = refresh->color();
  // If the template's colour were white, a reset to white would pass the comparisons below
  // unnoticed.
  ASSERT_NE(levelUpColour, engine::Color::white()) << "the template's own colour";
  auto player = std::make_shared<BattlePlayer>();
  player->Stats.Gold = 100;
  player->Stats.BoardUnitSlotCost = 5;
  // This update comes before the shop is set up and the second one after it. Both carry 100 gold
  // against a cost of 5, so the raise is affordable each time and the colours are compared under
  // the same conditions.
  shop->PlayerSelfUpdated(player);
  tutorial->Init(page);  // step 0 sets the shop up
  shop->PlayerSelfUpdated(player);
  EXPECT_EQ(levelUp->color(), levelUpColour);
  EXPECT_EQ(refresh->color(), refreshColour);
  EXPECT_NE(shop->armySizeLabel.Get()->color(), levelUp->color()) << "the label stands out from its button";
}

}  // namespace
}  // namespace Skarnvald
