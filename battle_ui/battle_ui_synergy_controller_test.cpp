/*
 * Tests the counting and the hover box's text without a page, then the whole panel on a page from
 * the fixture. The panel tests call Panel, which builds the page and runs Setup, then UpdateData,
 * and step frames before they read positions, because the layout runs in a routine. Tests with
 * nine entries load their catalogue before Panel, since Setup takes the configuration from it.
 * Positions are compared as screen rectangles with a small tolerance.
 */
#include "battle_ui/battle_ui_synergy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using testing::MakeUnit;

// In the last case types 5 and 6 share a faction, which gives Halvaren 2. Type 5 adds Fighter and
// Guard and type 6 adds Guard again, which gives Fighter 1 and Guard 2.
TEST(BattleUI_SynergyControllerCount, DistinctTypesCountOnceAndEveryClassCounts) {
  struct Case {
    const char* name;
    BattleInfo::UnitList units;
    BattleUI_SynergyController::Counts factions, classes;
  };
  const Case cases[] = {
      {"empty board", {}, {}, {}},
      {"two of one type count once",
       {MakeUnit(5, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}), MakeUnit(5, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER})},
       {{ST::FACTION_HALVAREN, 1}},
       {{ST::CLASS_FIGHTER, 1}}},
      {"two classes add one each",
       {MakeUnit(5, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER, ST::CLASS_GUARD}),
        MakeUnit(6, ST::FACTION_HALVAREN, {ST::CLASS_GUARD})},
       {{ST::FACTION_HALVAREN, 2}},
       {{ST::CLASS_FIGHTER, 1}, {ST::CLASS_GUARD, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New maps for each case, because Count adds to whatever they already hold.
    BattleUI_SynergyController::Counts factions, classes;
    BattleUI_SynergyController::Count(c.units, factions, classes);
    EXPECT_EQ(factions, c.factions);
    EXPECT_EQ(classes, c.classes);
  }
}

// The tier is an index from zero: a count of 4 reaches index 1 and 6 reaches index 2. A count
// between thresholds, such as 3, or past the last one, such as 7, gives -2, and then no value is
// highlighted.
TEST(Synergy_HoverBox, TheTierWhoseThresholdEqualsTheCountIsHighlighted) {
  Synergy s;
  s.Tiers = std::vector<Synergy::Tier>{{1, Synergy::SynergyTierRequirementsType::TWO_BARS, 10},
                                       {2, Synergy::SynergyTierRequirementsType::TWO_BARS, 20},
                                       {3, Synergy::SynergyTierRequirementsType::TWO_BARS, 30}};
  struct Case {
    int count;
    int tier;
    const char* text;
  };
  const Case cases[] = {{3, -2, "10/20/30"},
                        {4, 1, "10/<color=white><b>20</color></b>/30"},
                        {6, 2, "10/20/<color=white><b>30</color></b>"},
                        {7, -2, "10/20/30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(Synergy_HoverBox::ReachedTier(s, c.count), c.tier);
    // The text is built from the expected tier, not from ReachedTier's result, so a failure in one
    // check does not cause one in the other.
    EXPECT_EQ(Synergy_HoverBox::ValuesText(s, c.tier), c.text);
  }
}

class SynergyPanelTest : public testing::BattleUITest {
 protected:
  // Gives null when the page or its panel is missing, so each test asserts on the result before
  // using it. The page stays in the member for tests that change its state or destroy it.
  BattleUI_SynergyController* Panel(GameFormatType format) {
    page = MakePage(format);
    if (!page) return nullptr;
    BattleUI_SynergyController* panel = page->synergyController.Get();
    if (panel) panel->Setup();
    return panel;
  }
  // Lists only entries that are still alive, in the map's ascending type order, so a test can
  // compare the result with a fixed vector.
  static std::vector<ST> Drawn(const BattleUI_SynergyController& panel) {
    std::vector<ST> out;
    for (const auto& [type, entry] : panel.allSynergyObjects)
      if (entry.Get()) out.push_back(type);
    return out;
  }
  BattleUI_Page* page = nullptr;
};

// Goes through an empty board, a filled one and a reduced one on the same panel, so each step also
// checks that nothing is left from the one before.
TEST_F(SynergyPanelTest, TheLandscapePanelFollowsEveryBoardUpdate) {
  BattleUI_SynergyController* panel = Panel(GameFormatType::LANDSCAPE);
  ASSERT_NE(panel, nullptr);
  // Three different types share the faction, but only two have a class, so the faction count of 3
  // differs from the Fighter count of 2.
  auto a = MakeUnit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER});
  auto b = MakeUnit(2, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER});
  auto c = MakeUnit(3, ST::FACTION_HALVAREN, {});

  panel->UpdateData({});
  EXPECT_TRUE(Drawn(*panel).empty());
  EXPECT_FALSE(panel->labelFactions.Get()->node()->activeSelf());
  EXPECT_FALSE(panel->labelClasses.Get()->node()->activeSelf());

  // A unit placed: its faction and class appear; three Halvaren types fill three bars.
  panel->UpdateData({a, b, c});
  harness.StepFrame();
  EXPECT_EQ(Drawn(*panel), (std::vector<ST>{ST::FACTION_HALVAREN, ST::CLASS_FIGHTER}));
  EXPECT_TRUE(panel->labelFactions.Get()->node()->activeSelf());
  auto* halvaren = panel->allSynergyObjects[ST::FACTION_HALVAREN].Get();
  EXPECT_EQ(halvaren->currentVal, 3);
  EXPECT_TRUE(halvaren->isFirstTierComplete);
  ASSERT_EQ(halvaren->instantiatedIndicators.size(), 3u);
  // Compared as Color32 on both sides, so tiny differences between float colours do not matter.
  const engine::Color32 empty = engine::Color{0.16f, 0.17f, 0.2f, 1};
  auto bar = [&](std::size_t indicator, std::size_t i) {
    return engine::Color32(halvaren->instantiatedIndicators[indicator].Get()->images[i].Get()->color());
  };
  // An indicator here has two bars. Three units fill both bars of the first and one of the second;
  // the second bar there and the third indicator keep the empty colour.
  EXPECT_NE(bar(0, 0), empty);
  EXPECT_NE(bar(0, 1), empty);
  EXPECT_NE(bar(1, 0), empty);
  EXPECT_EQ(bar(1, 1), empty);
  EXPECT_EQ(bar(2, 0), empty);
  EXPECT_EQ(halvaren->labelName.Get()->text(), SynergyConfig::GetSynergyTitle(ST::FACTION_HALVAREN));

  // The grid arranged the entries once, factions first, and is off again.
  auto* fighter = panel->allSynergyObjects[ST::CLASS_FIGHTER].Get();
  // Screen y grows upward, so the lower edge of the Halvaren entry has to lie above the upper edge
  // of the Fighter entry, give or take one unit.
  EXPECT_GT(engine::PointerRouter::ScreenRect(*halvaren->node()).min.y,
            engine::PointerRouter::ScreenRect(*fighter->node()).max.y - 1);
  EXPECT_FALSE(panel->factionLayoutGroup.Get()->enabled());

  // Units sold: the next update redraws from scratch.
  panel->UpdateData({c});
  harness.StepFrame();
  EXPECT_EQ(Drawn(*panel), (std::vector<ST>{ST::FACTION_HALVAREN}));
  // Only one Halvaren type is left, so the count falls from 3 to 1 and the first tier is no longer
  // complete. That unit has no class, so the class label goes too.
  EXPECT_EQ(panel->allSynergyObjects[ST::FACTION_HALVAREN].Get()->currentVal, 1);
  EXPECT_FALSE(panel->allSynergyObjects[ST::FACTION_HALVAREN].Get()->isFirstTierComplete);
  EXPECT_FALSE(panel->labelClasses.Get()->node()->activeSelf());
}

TEST_F(SynergyPanelTest, ASynergyWithoutConfigurationIsNotDrawn) {
  BattleUI_SynergyController* panel = Panel(GameFormatType::LANDSCAPE);
  ASSERT_NE(panel, nullptr);
  // The pool holds entries that showed Halvaren and Fighter before.
  panel->UpdateData({MakeUnit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER})});
  harness.StepFrame();
  panel->UpdateData({MakeUnit(9, ST::FACTION_ZOLCARI, {ST::CLASS_WIZARD})});
  harness.StepFrame();
  EXPECT_TRUE(Drawn(*panel).empty());
  // An empty map alone would not prove that the earlier entries left the grid, so the grid's
  // children are counted as well.
  EXPECT_EQ(panel->factionLayoutGroup.Get()->node()->childCount(), 0);
  EXPECT_TRUE(harness.LogContains("no configuration for synergy FACTION_ZOLCARI: not drawn"));
}

// Two entries are enough here: one faction and one class, well below the nine at which sliding
// starts.
TEST_F(SynergyPanelTest, PortraitEntriesAreIconsAndTheMatchEndHidesThePanel) {
  BattleUI_SynergyController* panel = Panel(GameFormatType::PORTRAIT);
  ASSERT_NE(panel, nullptr);
  panel->UpdateData({MakeUnit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER})});
  harness.StepFrame();
  ASSERT_EQ(Drawn(*panel).size(), 2u);
  auto* entry = panel->allSynergyObjects[ST::FACTION_HALVAREN].Get();
  // In portrait the name stays empty, and DrawSynergy doubles the entry's scale.
  EXPECT_EQ(entry->labelName.Get()->text(), "");
  EXPECT_EQ(entry->node()->localScale().x, 2);
  // Fewer than nine entries: no sliding.
  EXPECT_FALSE(panel->swipeIndicatorHolder.Get()->activeSelf());

  // The state is set on the page, not on the panel, so this also checks that the page passes it on
  // to OnUIStateChanged.
  page->SetUIState(UIState::GAME_END);
  EXPECT_EQ(panel->canvasGroup.Get()->alpha(), 0);
  EXPECT_FALSE(panel->canvasGroup.Get()->blocksRaycasts());
}

// Runs a step once, inside the world's update phase: the battle engine reports board
// updates from there.
class DuringUpdate : public engine::Cloneable<DuringUpdate> {
 public:
  std::function<void()> step;

 protected:
  void Update() override {
    // The step is taken out before it runs, so later frames do nothing and a step that sets a new
    // one does not lose it.
    if (auto s = std::exchange(step, nullptr)) s();
  }
};

// Nine synergies, one unit type for each.
BattleInfo::UnitList NineSynergyBoard() {
  const ST factions[] = {ST::FACTION_HALVAREN, ST::FACTION_MARAVESH, ST::FACTION_CINDERVOLKS, ST::FACTION_BRASSHOLTS,
                         ST::FACTION_MORVESSA};
  const ST classes[] = {ST::CLASS_FIGHTER, ST::CLASS_GENERAL, ST::CLASS_GUARD, ST::CLASS_PRIEST};
  BattleInfo::UnitList units;
  // TypeIDs run from 1 to 5, so no unit is dropped as a duplicate. The first four carry a class
  // and the fifth has none: 5 factions + 4 classes = 9, exactly the swipe threshold.
  for (int i = 0; i < 5; ++i)
    units.push_back(MakeUnit(i + 1, factions[i], i < 4 ? std::vector<ST>{classes[i]} : std::vector<ST>{}));
  return units;
}

// Has an entry for every synergy of NineSynergyBoard; one missing here would not be drawn, and the
// count would fall below nine. Halvaren has two tiers, at 2 and 4 units, for the test that expects
// two indicators.
constexpr const char* kNineSynergies = R"({"data":{"synergies":[
  {"type":"halvaren","faction":"halvaren_eternals","tiers":[{"tier":1,"amount":2,"effect":1},{"tier":2,"amount":4,"effect":2}]},
  {"type":"maravesh","faction":"maravesh_undersal","tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"cindervolks","faction":"cindervolks","tiers":[{"tier":1,"amount":3,"effect":1}]},
  {"type":"brassholts","faction":"brassholts","tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"morvessa","faction":"morvessa","tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_fighter","classes":["fighter"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_general","classes":["general"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_guard","classes":["guard"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_priest","classes":["priest"],"tiers":[{"tier":1,"amount":2,"effect":1}]}
]}})";

// Both axes have to overlap by more than half a unit, so entries that touch or differ by rounding
// pass. With a.max.x = 100, a b.min.x of 99.6 is no overlap in x, while 99 is.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

TEST_F(SynergyPanelTest, ABoardUpdateDuringAFrameArrangesTheEntriesAndTheirBarsInBothLayouts) {
  // Has to come before Panel, because Setup copies the army's synergies into the panel's
  // configuration.
  ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(kNineSynergies)));
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    BattleUI_SynergyController* panel = Panel(format);
    ASSERT_NE(panel, nullptr);
    auto* runner = engine::Node::Create("Engine")->AddComponent<DuringUpdate>();
    // The update is only stored here and runs inside the first frame stepped below, so the entries
    // are created in the middle of a frame. The frames after it give the layout time to finish.
    runner->step = [panel] { panel->UpdateData(NineSynergyBoard()); };
    harness.StepFrames(3);
    ASSERT_EQ(Drawn(*panel).size(), 9u);

    std::vector<engine::UiRect> rects;
    std::set<int> rows;
    for (const auto& [type, entry] : panel->allSynergyObjects) {
      SCOPED_TRACE(Synergy::GetName(type));
      const engine::UiRect r = engine::PointerRouter::ScreenRect(*entry.Get()->node());
      // Each entry is compared with those already collected, so every pair is checked once.
      for (const engine::UiRect& other : rects) EXPECT_FALSE(Overlap(r, other)) << "entries lie apart";
      rects.push_back(r);
      // Upper edges are rounded to whole units, so entries of one row give a single value in the
      // set.
      rows.insert(int(std::lround(r.max.y)));
      // The Halvaren bars: two indicators side by side.
      if (type == ST::FACTION_HALVAREN) {
        const auto& indicators = entry.Get()->instantiatedIndicators;
        ASSERT_EQ(indicators.size(), 2u);
        EXPECT_GE(engine::PointerRouter::ScreenRect(*indicators[1].Get()->node()).min.x,
                  engine::PointerRouter::ScreenRect(*indicators[0].Get()->node()).max.x - 0.5f);
      }
    }
    // Landscape puts each entry on a row of its own. Portrait uses five columns for nine entries,
    // which makes a row of five and a row of four.
    if (format == GameFormatType::LANDSCAPE) {
      EXPECT_EQ(rows.size(), 9u) << "one column";
    } else {
      EXPECT_EQ(rows.size(), 2u) << "two rows";
      EXPECT_TRUE(panel->swipeIndicatorHolder.Get()->activeSelf()) << "nine entries slide";
    }
    // The page and the runner are removed and a frame is stepped before the next format builds its
    // own page.
    engine::Destroy(page->node());
    engine::Destroy(runner->node());
    harness.StepFrame();
  }
}

// Portrait, nine entries: a swipe that starts on an entry slides the panel, left, then
// back right; a swipe the other way at either end changes nothing.
TEST_F(SynergyPanelTest, APortraitSwipeOverTheEntriesSlidesThePanel) {
  ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(kNineSynergies)));
  BattleUI_SynergyController* panel = Panel(GameFormatType::PORTRAIT);
  ASSERT_NE(panel, nullptr);
  panel->UpdateData(NineSynergyBoard());
  harness.StepFrames(3);
  // With fewer than nine entries UpdateData disables the swipe detector, and the swipes below
  // would move nothing.
  ASSERT_EQ(Drawn(*panel).size(), 9u);
  engine::RectTransform* slider = panel->swiperHolder.Get();
  ASSERT_NE(slider, nullptr);
  struct Swipe {
    const char* what;
    float dx;
    float x;
    bool left;
  };
  // The repeated swipes check the side flag: the second left finds the panel already on the left
  // and keeps x at -325, and the second right keeps it at 325.
  const Swipe swipes[] = {{"left", -260, -325, true},
                          {"left again", -260, -325, true},
                          {"right", 260, 325, false},
                          {"right again", 260, 325, false}};
  for (const Swipe& swipe : swipes) {
    SCOPED_TRACE(swipe.what);
    auto* entry = panel->allSynergyObjects[ST::FACTION_HALVAREN].Get();
    ASSERT_NE(entry, nullptr);
    // Read again for each swipe, because the entry moves along with the panel and the press has to
    // land on it.
    const engine::Vector2 from = engine::PointerRouter::ScreenRect(*entry->node()).center();
    // A finger's swipe: pressed, moved over a few frames, lifted.
    engine::PointerInput::Press(from);
    // The distance is covered in four equal moves, 65 units each for 260, with a frame after each,
    // so the detector sees a drag and not a single jump.
    for (int step = 1; step <= 4; ++step) {
      engine::PointerInput::MoveTo({from.x + swipe.dx * float(step) / 4, from.y});
      harness.StepFrame();
    }
    engine::PointerInput::Release();
    // The slide is a tween of 0.25, so the position is read only after enough frames for it to
    // end.
    harness.StepFrames(30);
    EXPECT_NEAR(slider->anchoredPosition.x, swipe.x, 0.5f);
    EXPECT_EQ(panel->synergyHolderIsToTheLeft, swipe.left);
  }
}

}  // namespace
}  // namespace Skarnvald
