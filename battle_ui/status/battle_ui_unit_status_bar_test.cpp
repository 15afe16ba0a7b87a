// One status bar against a board unit without a match: fills from the pushed values
// (zero maxima, negative values), the trailing animation, styles, and the pool's reuse.
#include "battle_ui/status/battle_ui_unit_status_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle_ui/status/battle_ui_unit_status_bar_controller.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/board_unit.h"
#include "engine/content/content_template.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

using Style = IUnitStatusBar::VisualStyle;

// Repeats the last entry for the levels a short list does not reach: {500, 900} gives 500 at the
// first level and 900 at each later one, {500} gives 500 throughout. An empty list gives a null
// table, and returning early also keeps values.size() - 1 from wrapping round.
Unit::PerLevelTable Table(const std::vector<int>& values) {
  if (values.empty()) return nullptr;
  Unit::PerLevel table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = values[std::min(i, values.size() - 1)];
  return std::make_shared<const Unit::PerLevel>(table);
}

// An empty health or armor list leaves that table null, which is how the tests get a unit without
// the value at all. A single entry makes a unit whose maximum does not change with its level.
std::shared_ptr<Unit> MakeFighter(const std::vector<int>& health, const std::vector<int>& armor, int manaMax) {
  auto u = testing::MakeUnit(9, Synergy::SynergyType::FACTION_HALVAREN, {});
  u->Health = Table(health);
  u->Armor = Table(armor);
  u->ManaMax = manaMax;
  u->SetLevel(1);
  u->CurrentPlayState = Unit::Location::BOARD;
  return u;
}

// A missing image reads as -1, outside the range of a real fill, so it cannot pass for an empty
// bar.
float Fill(const engine::Weak<engine::Image>& image) { return image.Get() ? image.Get()->fillAmount() : -1.0f; }
// Looks at the node's own switch only: a node under a hidden parent still counts as shown. A
// missing node counts as hidden.
bool Shown(const engine::Weak<engine::Node>& node) { return node.Get() && node.Get()->activeSelf(); }

class UnitStatusBarTest : public testing::BattleUITest {
 protected:
  // A failed ASSERT in the base only returns from the base's SetUp, so it has to be looked for
  // here before going on. Init comes last, once the template is set; from then on this controller
  // answers the ToggleStatusBar calls of board units.
  void SetUp() override {
    BattleUITest::SetUp();
    if (HasFatalFailure()) return;
    BattlefieldComponents::RegisterComponentTypes();
    std::string error;
    auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow("UI/Battle/Unit Status Bar", error);
    ASSERT_TRUE(t) << error;
    controller = engine::Node::Create("Status Bars")->AddComponent<BattleUI_UnitStatusBarController>();
    controller->unitStatusBarTemplate = engine::TemplateRef(t);
    controller->Init();
  }
  // The data goes in before a bar is asked for, so the bar finds its values when it is lent. The
  // unit has no bar until a test calls ToggleStatusBar(true).
  BoardUnit* MakeBoardUnit(const std::shared_ptr<Unit>& data) {
    BoardUnit* unit = engine::Node::Create("Unit")->AddComponent<BoardUnit>();
    unit->UpdateUnitData(data);
    return unit;
  }
  // The unit holds its bar through the IUnitStatusBar interface. The result is null when the unit
  // has no bar, but the unit itself must not be null.
  static BattleUI_UnitStatusBar* BarOf(BoardUnit* unit) {
    return dynamic_cast<BattleUI_UnitStatusBar*>(unit->BattleStatusBar);
  }

  BattleUI_UnitStatusBarController* controller = nullptr;
};

// The expected fill is current / max held between 0 and 1, and 0 whenever the maximum is not
// positive: 250 of 500 gives 0.5, 900 of 500 gives 1 instead of 1.8, and 10 of -5 gives 0.
TEST_F(UnitStatusBarTest, ZeroMaximaGiveEmptyBarsAndNegativeValuesCountAsZero) {
  struct Case {
    const char* name;
    int current, max;
    float fill;
  } cases[] = {
      {"half", 250, 500, 0.5f},     {"zero maximum", 0, 0, 0.0f},         {"value over a zero maximum", 40, 0, 0.0f},
      {"negative", -30, 500, 0.0f}, {"over the maximum", 900, 500, 1.0f}, {"negative maximum", 10, -5, 0.0f},
  };
  BoardUnit* unit = MakeBoardUnit(MakeFighter({}, {}, 0));
  unit->ToggleStatusBar(true);
  BattleUI_UnitStatusBar* bar = BarOf(unit);
  ASSERT_NE(bar, nullptr);
  // No health or mana table at all: everything empty, nothing undefined.
  bar->SetStyle(Style::FIGHTING);
  EXPECT_EQ(Fill(bar->healthBarFill), 0.0f);
  EXPECT_EQ(Fill(bar->manaBarFill), 0.0f);
  EXPECT_FALSE(Shown(bar->manaHolder)) << "no mana bar without mana";
  EXPECT_FALSE(Shown(bar->armorHolder)) << "no armour bar without armour";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pass without animation runs first, so the animated call of the same case starts from a
    // fraction that is already shown. Both must settle on the same fill.
    for (bool animate : {false, true}) {
      bar->UpdateHealth(c.current, c.max, animate);
      bar->UpdateMana(c.current, c.max);
      // Enough frames for the trailing fill and the white flash to catch up, so that all four
      // images can be held against one value.
      harness.StepFrames(40);
      for (float f : {Fill(bar->healthBarFill), Fill(bar->healthBarAnimationElement), Fill(bar->whiteBar),
                      Fill(bar->manaBarFill)}) {
        // In floating point, 0 over a zero maximum would be NaN and 40 over it infinite.
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_FLOAT_EQ(f, c.fill);
      }
    }
  }
}

TEST_F(UnitStatusBarTest, AHitDropsTheFillAtOnceAndTheTrailFollowsWithoutRestartingOnEqualValues) {
  BoardUnit* unit = MakeBoardUnit(MakeFighter({500}, {5}, 100));
  unit->ToggleStatusBar(true);
  BattleUI_UnitStatusBar* bar = BarOf(unit);
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(Fill(bar->healthBarFill), 1.0f);
  // The value goes in through the unit, which passes it on to its bar: 250 of 500 is 0.5. The main
  // fill drops within the call, while the trail still stands at 1 and has a tween registered on
  // the bar.
  unit->SetHealth(250);
  EXPECT_FLOAT_EQ(Fill(bar->healthBarFill), 0.5f);
  EXPECT_FLOAT_EQ(Fill(bar->healthBarAnimationElement), 1.0f);
  EXPECT_TRUE(engine::Tweens::IsTweening(bar));
  // Three frames are few enough to catch the trail between its start at 1 and its end at 0.5.
  harness.StepFrames(3);
  const float midway = Fill(bar->healthBarAnimationElement);
  EXPECT_LT(midway, 1.0f);
  EXPECT_GT(midway, 0.5f);
  EXPECT_FLOAT_EQ(Fill(bar->whiteBar), midway) << "the white flash covers the lost part";
  harness.StepFrames(40);
  EXPECT_FLOAT_EQ(Fill(bar->healthBarAnimationElement), 0.5f);
  EXPECT_FLOAT_EQ(bar->whiteBar.Get()->color().a, 0.0f) << "the flash has faded";
  EXPECT_FALSE(engine::Tweens::IsTweening(bar));
  // The same fraction again starts nothing.
  unit->SetHealth(250);
  EXPECT_FALSE(engine::Tweens::IsTweening(bar));
  // Armour at 0 hides its bar; a later positive value leaves it hidden.
  bar->SetStyle(Style::FIGHTING);
  EXPECT_TRUE(Shown(bar->armorHolder));
  unit->SetArmor(0);
  EXPECT_FALSE(Shown(bar->armorHolder));
  unit->SetArmor(4);
  EXPECT_FALSE(Shown(bar->armorHolder));
  // The fill still follows the value while its holder is hidden: 4 of 5 is 0.8.
  EXPECT_FLOAT_EQ(Fill(bar->armorBarFill), 0.8f);
}

TEST_F(UnitStatusBarTest, StylesShowBarsAndStarsAsTheyShould) {
  auto data = MakeFighter({500, 900, 1620}, {5, 10, 20}, 100);
  BoardUnit* unit = MakeBoardUnit(data);
  unit->ToggleStatusBar(true);
  BattleUI_UnitStatusBar* bar = BarOf(unit);
  ASSERT_NE(bar, nullptr);
  // One flag for each star node, in level order. The nodes are alternatives and do not add up:
  // level 2 shows the second node alone.
  auto stars = [&] {
    std::vector<bool> out;
    for (const auto& s : bar->levelHolder) out.push_back(Shown(s));
    return out;
  };
  struct Case {
    Style style;
    bool bars;
    std::vector<bool> stars;
  } cases[] = {{Style::IDLE, false, {true, false, false}},
               {Style::FIGHTING, true, {true, false, false}},
               {Style::DEAD, false, {false, false, false}},
               {Style::CLEAR, false, {false, false, false}},
               {Style::NONE, false, {false, false, false}}};
  EXPECT_EQ(bar->currentVisualStyle(), Style::IDLE) << "no playback: idle";
  // The cases run in order on one bar, so each also checks the change from the style before it,
  // stars and bars left behind included.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    bar->SetStyle(c.style);
    EXPECT_EQ(Shown(bar->barsHolder), c.bars);
    EXPECT_EQ(stars(), c.stars);
    unit->SetLevel(2);  // a level change keeps the style's stars
    // A style that shows stars moves from the first node to the second at level 2; a style without
    // stars must not bring one up because the level changed.
    std::vector<bool> levelTwo = c.stars;
    if (levelTwo[0]) levelTwo = {false, true, false};
    EXPECT_EQ(stars(), levelTwo);
    // Back to level 1, which the next case's expected stars assume.
    unit->SetLevel(1);
  }
  // Setting FIGHTING twice does not look at the unit again.
  bar->SetStyle(Style::FIGHTING);
  // The last case left the bar at NONE, so the FIGHTING just set was a real change and read the
  // maximum of 100 mana.
  EXPECT_TRUE(Shown(bar->manaHolder));
  // The bar reads this same data object through its unit, so the new maximum is there to be found.
  // The mana bar staying up shows that the repeated style did not read it.
  data->ManaMax = 0;
  bar->SetStyle(Style::FIGHTING);
  EXPECT_TRUE(Shown(bar->manaHolder));
  // The fill sprite follows the team at a new round.
  data->IsSouthTeam = true;
  bar->SetDataForNewRound();
  EXPECT_EQ(bar->healthBarFill.Get()->sprite(), bar->greenBar);
  data->IsSouthTeam = false;
  bar->SetDataForNewRound();
  EXPECT_EQ(bar->healthBarFill.Get()->sprite(), bar->redBar);
  // Without this, the two sprite checks could both pass on one and the same sprite.
  EXPECT_NE(bar->greenBar, bar->redBar);
}

TEST_F(UnitStatusBarTest, ReleasedBarsAreReusedFirstInFirstOutAndLeaveNoPointerBehind) {
  std::vector<BoardUnit*> units;
  for (int i = 0; i < 3; ++i) units.push_back(MakeBoardUnit(MakeFighter({500}, {5}, 100)));
  for (BoardUnit* u : units) u->ToggleStatusBar(true);
  ASSERT_EQ(controller->AllBars().size(), 3u);
  BattleUI_UnitStatusBar* first = BarOf(units[0]);
  BattleUI_UnitStatusBar* second = BarOf(units[1]);
  // The order of these two releases is the order in which the bars must come back out of the pool.
  units[0]->ToggleStatusBar(false);
  units[1]->ToggleStatusBar(false);
  EXPECT_EQ(units[0]->BattleStatusBar, nullptr);
  // A released bar is switched off, and the links are cut on both sides: the unit no longer points
  // to the bar, nor the bar to the unit.
  EXPECT_FALSE(first->node()->activeSelf());
  EXPECT_EQ(first->currentBoardUnit(), nullptr);
  EXPECT_EQ(controller->unitStatusBarPool().size(), 2u);
  BoardUnit* late = MakeBoardUnit(MakeFighter({500}, {}, 0));
  late->ToggleStatusBar(true);
  EXPECT_EQ(BarOf(late), first) << "the first released bar is lent first";
  EXPECT_TRUE(first->node()->activeSelf());
  EXPECT_EQ(first->currentVisualStyle(), Style::IDLE);
  units[0]->ToggleStatusBar(true);
  // The unit gets the next bar in the pool, not the one it had before, so nothing may rely on a
  // unit keeping its bar across a release.
  EXPECT_EQ(BarOf(units[0]), second);
  // Both requests were met from the pool, so no fourth bar was made.
  EXPECT_EQ(controller->AllBars().size(), 3u);
  // The module goes: no unit keeps a bar of it.
  engine::Destroy(controller->node());
  // The units outlive the controller and its bars, so a pointer not cleared on the way out would
  // dangle.
  harness.StepFrame();
  for (BoardUnit* u : {units[0], units[2], late}) EXPECT_EQ(u->BattleStatusBar, nullptr);
  units[2]->SetHealth(10);  // and pushing values into a unit without a bar is harmless
}

TEST_F(UnitStatusBarTest, TheLatestModuleSetUpTakesTheRequests) {
  auto* other = engine::Node::Create("Other Bars")->AddComponent<BattleUI_UnitStatusBarController>();
  other->unitStatusBarTemplate = controller->unitStatusBarTemplate;
  // This Init takes the request event over from the controller that SetUp made.
  other->Init();
  BoardUnit* unit = MakeBoardUnit(MakeFighter({500}, {5}, 100));
  unit->ToggleStatusBar(true);
  EXPECT_EQ(other->AllBars().size(), 1u);
  EXPECT_TRUE(controller->AllBars().empty());
  // With two listeners, both controllers would answer a single request.
  EXPECT_EQ(BoardUnit::OnRequestStatusBar.Count(), 1u);
}

// The bar's own effects, which the match does not ask for yet, run as their timings say
// on the bar as the template builds it: the glow grows in over 0.5 s and shrinks away
// over 0.2 s, the spawn flash stretches its lines over 0.6 s and is gone after 0.8 s, the
// focus rings switch, and the divider marks are arranged for one frame.
TEST_F(UnitStatusBarTest, TheBarsGlowSpawnFlashFocusRingsAndDividerLayoutRunAsTimed) {
  BoardUnit* unit = MakeBoardUnit(MakeFighter({500}, {0}, 0));
  // Asks the controller directly, without the request event behind ToggleStatusBar.
  controller->AssignUnitStatusBar(unit);
  BattleUI_UnitStatusBar* bar = BarOf(unit);
  ASSERT_NE(bar, nullptr);
  PageElement_FocusEffect* effect = bar->focusEffect.Get();
  ASSERT_NE(effect, nullptr) << "the template's effects";
  engine::Node* glow = effect->glowEffect.Get();
  engine::CanvasGroup* spawn = effect->spawnCanvasGroup.Get();
  engine::Node* line = effect->spawnEffectLine1.Get();
  engine::Node* centre = effect->centralGlow.Get();
  ASSERT_TRUE(glow && spawn && line && centre && effect->spawnEffectLine2.Get());
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(spawn->node()->activeSelf());
  EXPECT_EQ(effect->canvasGroup.Get()->alpha(), 0) << "nothing shows until asked";

  bar->UnitGlowEffect(true);
  // The whole chain of parents has to be on for the glow to be seen, so the node's own switch
  // would not be enough here.
  EXPECT_TRUE(glow->activeInHierarchy());
  EXPECT_NEAR(glow->localScale().x, 0, 1e-3f);
  harness.StepSeconds(0.6);
  EXPECT_NEAR(glow->localScale().x, 1, 1e-3f);
  EXPECT_EQ(effect->canvasGroup.Get()->alpha(), 1);
  bar->UnitGlowEffect(false);
  // Halfway through the 0.2 s of shrinking; the next step brings the total to 0.25 s, past its
  // end.
  harness.StepSeconds(0.1);
  EXPECT_TRUE(glow->activeSelf()) << "still shrinking";
  harness.StepSeconds(0.15);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_NEAR(glow->localScale().x, 0, 1e-3f);

  bar->ActivateSpawnEffect();
  EXPECT_TRUE(spawn->node()->activeInHierarchy());
  EXPECT_EQ(spawn->alpha(), 1);
  // Between the two timings: the lines have reached their full stretch of 10 at 0.6 s, and the
  // flash is not hidden before 0.8 s.
  harness.StepSeconds(0.65);
  EXPECT_NEAR(line->localScale().x, 10, 1e-3f);
  EXPECT_NEAR(centre->localScale().x, 0, 1e-3f);
  // 0.95 s in all since the flash began.
  harness.StepSeconds(0.3);
  EXPECT_FALSE(spawn->node()->activeSelf()) << "faded and hidden after 0.8 s";
  EXPECT_NEAR(line->localScale().x, 0, 1e-3f) << "ready for the next flash";

  bar->ToggleFocusEffect(true);
  EXPECT_TRUE(effect->node()->activeInHierarchy());
  EXPECT_EQ(effect->canvasGroup.Get()->alpha(), 1);
  bar->ToggleFocusEffect(false);
  EXPECT_FALSE(effect->node()->activeSelf());

  engine::LayoutGroup* dividers = bar->dividerHolder.Get();
  ASSERT_NE(dividers, nullptr);
  EXPECT_FALSE(dividers->enabled()) << "off between layouts";
  // Two marks of equal size are created without a position of their own, so a difference in x
  // afterwards can only come from the layout.
  engine::Node* mark = engine::Node::Create("Mark", dividers->node());
  mark->AddComponent<engine::RectTransform>()->sizeDelta = {4, 8};
  engine::Node* mark2 = engine::Node::Create("Mark", dividers->node());
  mark2->AddComponent<engine::RectTransform>()->sizeDelta = {4, 8};
  bar->LayoutDividerHolder();
  // The layout group does its work in this one frame and must be off again at the end of it.
  harness.StepFrame();
  EXPECT_FALSE(dividers->enabled());
  EXPECT_NE(mark->GetComponent<engine::RectTransform>()->anchoredPosition.x,
            mark2->GetComponent<engine::RectTransform>()->anchoredPosition.x)
      << "the marks were arranged side by side";
}

}  // namespace
}  // namespace Skarnvald
