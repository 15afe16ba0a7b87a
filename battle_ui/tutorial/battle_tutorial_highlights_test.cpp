// The tutorial's highlights on the battle page of both layouts: each widget highlight lights
// its own frame over its widget and nothing else, and the synergy panel's showcases, focus
// prompt and hover box act on the entries drawn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

using M = BattleTutorial::UIModule;
using ST = Synergy::SynergyType;
using testing::MakeUnit;

// Drives the tutorial's highlight and module toggles directly on a battle page built for the
// layout under test, then reads the outcome from the page's own nodes: active flags, scales,
// parents and screen rectangles. The fixture keeps the page and its tutorial component, which all
// tests act on; no test here runs a tutorial step. The widget test works from a table pairing each
// toggle with its frame and widget, while the synergy tests first feed units to the panel, because
// entries have to be drawn before they can be lit. Effects that start late or fade are awaited by
// stepping frames.
class TutorialHighlightTest : public testing::BattleUITest, public ::testing::WithParamInterface<GameFormatType> {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    BattleManager::GetOrCreate("Battle Manager");
    page = MakePage(GetParam());
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use page and tutorial
    // without checking them again.
    ASSERT_NE(page, nullptr);
    tutorial = page->node()->GetComponent<BattleTutorial>();
    ASSERT_NE(tutorial, nullptr);
    // The link is set by hand because the fixture does not call Init, and the toggles find their
    // widgets through the page. It is a weak reference and does not keep the page alive.
    tutorial->battleUI = page;
  }

  // Every highlight a widget owns, by the widget it sits over.
  struct Owned {
    M module;
    const char* name;
    PageElement_FocusEffect* focus;
    engine::Node* widget;
  };
  // Builds twelve rows: the shop button, five in the shop and six bench slots. A focus pointer may
  // be null here and the caller asserts on it, but the widgets themselves must exist because they
  // are dereferenced at once.
  std::vector<Owned> OwnedHighlights() const {
    BattleUI_Shop* shop = page->shopController.Get();
    BattleUI_ShopButton* button = page->shopButtonController.Get();
    BattleUI_Bench* bench = page->benchController.Get();
    std::vector<Owned> out = {
        {M::BUTTON_OPEN_SHOP_GLOW, "shop button", button->focusEffect.Get(), button->node()},
        {M::SHOP_UNIT_SLOT_A_GLOW, "shop slot A", shop->focusEffectSlotA.Get(), shop->unitHolders[0].Get()->node()},
        {M::SHOP_UNIT_SLOT_B_GLOW, "shop slot B", shop->focusEffectSlotB.Get(), shop->unitHolders[1].Get()->node()},
        {M::SHOP_UNIT_SLOT_C_GLOW, "shop slot C", shop->focusEffectSlotC.Get(), shop->unitHolders[2].Get()->node()},
        {M::SHOP_REROLL_GLOW, "reroll", shop->focusEffectReroll.Get(), shop->buttonRefresh.Get()->node()},
        {M::SHOP_ARMY_SIZE_GLOW, "army size", shop->focusEffectArmySize.Get(), shop->buttonLevelUp.Get()->node()},
    };
    const char* benchNames[] = {"bench A", "bench B", "bench C", "bench D", "bench E", "bench F"};
    for (int i = 0; i < 6; ++i) {
      BattleUI_BenchUnitHolder* holder = bench->unitHolders[std::size_t(i)].Get();
      // Relies on the six bench values being consecutive and in slot order: BENCH_SLOT_A_GLOW is
      // 25, so i = 5 gives 30, BENCH_SLOT_F_GLOW.
      out.push_back({M(int(M::BENCH_SLOT_A_GLOW) + i), benchNames[i], holder->focusEffect.Get(), holder->node()});
    }
    return out;
  }

  BattleUI_SynergyController* Synergies() {
    BattleUI_SynergyController* panel = page->synergyController.Get();
    panel->Setup();
    // One unit that is both Halvaren and a fighter is enough to draw the two entries the showcases
    // need.
    panel->UpdateData({MakeUnit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER})});
    harness.StepFrame();
    return panel;
  }
  // A missing entry reads as not glowing, so a test expecting darkness must first assert that the
  // entry exists.
  static bool Glowing(BattleUI_SynergyController& panel, ST type) {
    PageElement_SynergyWithIndicators* entry = panel.allSynergyObjects[type].Get();
    return entry && entry->highLightImage.Get()->node()->activeSelf();
  }

  BattleUI_Page* page = nullptr;
  BattleTutorial* tutorial = nullptr;
};

TEST_P(TutorialHighlightTest, EachWidgetHighlightPulsesOverItsOwnWidgetAndNoOtherLights) {
  // The widgets are shown, as the tutorial has them when it points at them.
  page->shopController.Get()->node()->SetActive(true);
  page->benchController.Get()->node()->SetActive(true);
  page->shopButtonController.Get()->node()->SetActive(true);
  harness.StepFrame();
  const std::vector<Owned> owned = OwnedHighlights();
  // Checked for the whole table before anything is lit, since the next loop reads every row's
  // focus while testing a single one.
  for (const Owned& o : owned) {
    SCOPED_TRACE(o.name);
    ASSERT_NE(o.focus, nullptr) << "the template gives the widget its highlight";
    EXPECT_FALSE(o.focus->node()->activeSelf()) << "hidden until the tutorial points at it";
  }
  for (const Owned& o : owned) {
    SCOPED_TRACE(o.name);
    tutorial->ToggleUIHighlight(o.module, true);
    // Identity is by address within the same vector, so exactly one of the twelve rows expects
    // true; iterating by value would break the comparison.
    for (const Owned& other : owned) EXPECT_EQ(other.focus->node()->activeSelf(), &other == &o) << other.name;
    EXPECT_FLOAT_EQ(o.focus->canvasGroup.Get()->alpha(), 1);
    // Measured before any frame is stepped, while the pulse has not yet changed the scales.
    const engine::UiRect frame = engine::PointerRouter::ScreenRect(*o.focus->node());
    const engine::UiRect widget = engine::PointerRouter::ScreenRect(*o.widget);
    EXPECT_NEAR(frame.center().x, widget.center().x, 1);
    EXPECT_NEAR(frame.center().y, widget.center().y, 1);
    EXPECT_GE(frame.size().x, widget.size().x - 1) << "it frames the whole widget";
    // It takes no tap: the widget beneath keeps its click.
    EXPECT_EQ(engine::PointerRouter::HitTest(widget.center()) == o.focus->node(), false);
    // The pulse runs: the inner frame shrinks, the outer one grows.
    harness.StepFrames(45);
    // At 60 frames a second, 45 frames are 0.75 s into the pulse.
    EXPECT_LT(o.focus->innerCircle.Get()->node()->localScale().x, 0.95f);
    EXPECT_GT(o.focus->outerRing.Get()->node()->localScale().x, 1.05f);
    tutorial->ToggleUIHighlight(o.module, false);
    EXPECT_FALSE(o.focus->node()->activeSelf());
    // Hiding restores the scale at once, with no frame stepped in between.
    EXPECT_FLOAT_EQ(o.focus->innerCircle.Get()->node()->localScale().x, 1);
    // About 1.7 s, long enough for a repetition still running to move the scale or show the frame
    // again.
    harness.StepFrames(100);  // the repetition ended with it
    EXPECT_FALSE(o.focus->node()->activeSelf());
    EXPECT_FLOAT_EQ(o.focus->innerCircle.Get()->node()->localScale().x, 1);
  }
}

TEST_P(TutorialHighlightTest, TheSynergyShowcasesLightTheirEntriesAfterAMoment) {
  BattleUI_SynergyController* panel = Synergies();
  ASSERT_TRUE(panel->allSynergyObjects[ST::FACTION_HALVAREN].Get());
  ASSERT_TRUE(panel->allSynergyObjects[ST::CLASS_FIGHTER].Get());

  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_GLOW, true);
  EXPECT_FALSE(Glowing(*panel, ST::FACTION_HALVAREN)) << "a redraw of the same frame is waited for";
  harness.StepFrames(15);  // 0.25 s
  EXPECT_TRUE(Glowing(*panel, ST::FACTION_HALVAREN));
  EXPECT_FALSE(Glowing(*panel, ST::CLASS_FIGHTER));

  // The fighter showcase lights the class and leaves the faction as it is.
  tutorial->ToggleUIHighlight(M::FIGHTER_SYNERGY_GLOW, true);
  harness.StepFrames(15);
  EXPECT_TRUE(Glowing(*panel, ST::CLASS_FIGHTER));
  EXPECT_TRUE(Glowing(*panel, ST::FACTION_HALVAREN));
  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_GLOW, false);
  tutorial->ToggleUIHighlight(M::FIGHTER_SYNERGY_GLOW, false);
  // One wait serves both switch-offs, so the second delayed call must not cancel the first.
  harness.StepFrames(15);
  EXPECT_FALSE(Glowing(*panel, ST::FACTION_HALVAREN));
  EXPECT_FALSE(Glowing(*panel, ST::CLASS_FIGHTER));
}

TEST_P(TutorialHighlightTest, TheHalvarenPromptAndHoverBoxOpenOnItsEntryAndGoAgain) {
  BattleUI_SynergyController* panel = Synergies();
  PageElement_SynergyWithIndicators* halvaren = panel->allSynergyObjects[ST::FACTION_HALVAREN].Get();
  ASSERT_NE(halvaren, nullptr);

  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_FOCUS, true);
  // The raw pointer is kept because the panel's own reference is empty once the prompt is hidden,
  // while the pooled node can still be inspected.
  PageElement_FocusEffect* focus = panel->TutorialFocusEffect.Get();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->node()->parent(), halvaren->node());
  EXPECT_TRUE(focus->node()->activeInHierarchy());
  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_FOCUS, false);
  EXPECT_EQ(panel->TutorialFocusEffect.Get(), nullptr);
  EXPECT_NE(focus->node()->parent(), halvaren->node()) << "back in the pool";
  EXPECT_FALSE(focus->node()->activeSelf());

  HoverBoxManager* boxes = GUIManager::HoverBox();
  ASSERT_NE(boxes, nullptr);
  tutorial->ToggleUIModule(M::SHOW_HALVAREN_HOVERBOX, true);
  harness.StepFrame();
  // The cast gives null both when no box is open and when the open box is of another kind.
  auto* box = dynamic_cast<Synergy_HoverBox*>(boxes->CurrentHoverBox());
  ASSERT_NE(box, nullptr) << "the synergy hover box is open";
  EXPECT_TRUE(box->node()->activeInHierarchy());
  tutorial->ToggleUIModule(M::SHOW_HALVAREN_HOVERBOX, false);
  harness.StepFrames(30);
  // Passes whether the manager has dropped the box or still holds it inactive.
  EXPECT_FALSE(boxes->CurrentHoverBox() && boxes->CurrentHoverBox()->node()->activeInHierarchy());
}

TEST_P(TutorialHighlightTest, WithoutAHalvarenEntryThePromptIsNotPlaced) {
  BattleUI_SynergyController* panel = page->synergyController.Get();
  panel->Setup();
  // Synergies() is not used because it always adds a Halvaren unit. Here the panel still has
  // entries to draw, just none for that faction.
  panel->UpdateData({MakeUnit(1, ST::FACTION_MORVESSA, {ST::CLASS_FIGHTER})});
  harness.StepFrame();
  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_FOCUS, true);
  EXPECT_EQ(panel->TutorialFocusEffect.Get(), nullptr);
  tutorial->ToggleUIHighlight(M::HALVAREN_SYNERGY_FOCUS, false);  // nothing to take back
  EXPECT_EQ(panel->TutorialFocusEffect.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialHighlightTest,
                         ::testing::Values(GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT), [](const auto& info) {
                           // gtest needs distinct suffixes. Everything except LANDSCAPE is named
                           // Portrait, so a third format in the list would need its own name.
                           return std::string(info.param == GameFormatType::LANDSCAPE ? "Landscape" : "Portrait");
                         });

}  // namespace
}  // namespace Skarnvald
