/*
 * Drives the unit help page through the page manager in both screen layouts and checks its faction
 * sections, cells, alliance toggles and the unit sheet that opens over it. The fixture loads six
 * units, then ShowUnits sets the screen, shows the page and hands back the live instance, whose
 * widgets the tests read through weak references. Button handlers are called directly, without
 * simulated input. Expected names, positions and indexes follow from the fixture's catalogue and
 * its order, so a change there has to be carried over here. The StatRows test needs no page.
 */
#include "frontend/help/how_to_units_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/configs/synergy_config.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "frontend/help/divider_script.h"
#include "frontend/help/how_to_unit_focus_overlay.h"
#include "frontend/help/how_to_unit_focus_stat_holder.h"
#include "frontend/help/testdata/help_fixture.h"
#include "frontend/help/unit_scroller_cell.h"

namespace Skarnvald {
namespace {

using F = Faction::Type;
using ST = Synergy::SynergyType;

// Collects cells in child order, which lets the tests compare whole lists and pick a cell by
// index. Children without a UnitScrollerCell are skipped, and a null holder gives an empty list.
std::vector<UnitScrollerCell*> Cells(engine::Node* holder) {
  std::vector<UnitScrollerCell*> out;
  for (int i = 0; holder && i < holder->childCount(); ++i)
    if (auto* cell = holder->GetChild(i)->GetComponent<UnitScrollerCell>()) out.push_back(cell);
  return out;
}

// A cell without a unit keeps its place under a placeholder name, so it shows up in the printed
// mismatch instead of crashing the test.
std::vector<std::string> Names(const std::vector<UnitScrollerCell*>& cells) {
  std::vector<std::string> out;
  for (auto* c : cells) out.push_back(c->unit ? c->unit->Name : "<none>");
  return out;
}

// A missing widget gives -9999, which no test expects as a position, so the comparison fails
// instead of dereferencing null.
float X(PageElement_Synergy* widget) {
  return widget ? widget->node()->GetComponent<engine::RectTransform>()->anchoredPosition.x : -9999;
}
// A missing widget counts as hidden, so a false result alone doesn't prove that the widget exists.
bool Shown(PageElement_Synergy* widget) { return widget && widget->node()->activeSelf(); }
std::string Text(const engine::Weak<engine::Label>& l) { return l.Get() ? l.Get()->text() : "<none>"; }

class HowToUnitsPageTest : public testing::HelpPageTest {
 protected:
  // The screen is set first so that the page comes up in the wanted layout. A fatal check inside
  // UseFormat or Show leaves only that helper, and Current gives null when another page is up, so
  // callers must test the result before using it.
  HowToUnits_Page* ShowUnits(GameFormatType format) {
    UseFormat(format);
    Show(PageState::HOW_TO_UNITS);
    return Current<HowToUnits_Page>();
  }
};

TEST_F(HowToUnitsPageTest, EveryUnitWithAModelIsListedInItsFactionSectionInCatalogueOrder) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    // A fresh capture for each layout: the portrait pass must log the missing faction itself and
    // can't pass on the landscape message.
    engine::LogCapture log;
    HowToUnits_Page* page = ShowUnits(format);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ContentFormat(), format);
    struct Case {
      F faction;
      std::vector<std::string> names;
    };
    // Kestrane has no model; Mirethane has no faction.
    const std::vector<Case> cases = {
        {F::HALVAREN_ETERNALS, {"Ventrix", "Palladine"}},
        {F::VRASMOTH, {"Beast of Vrasmoth"}},
        {F::VESSALINE, {"Fiend Of Vessaline"}},
        {F::GRAVHORN, {}},
        {F::ULVEXIS, {}},
    };
    // Halvaren has three units in the catalogue, but Kestrane is dropped, which leaves Ventrix
    // before Palladine. Gravhorn and Ulvexis have no units and must still have a holder, only an
    // empty one.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Faction::GetName(c.faction)));
      engine::Node* holder = page->SectionHolder(c.faction);
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(Names(Cells(holder)), c.names);
    }
    EXPECT_EQ(page->SectionHolder(F::NONE), nullptr);
    EXPECT_TRUE(log.Contains("ERROR, no faction found"));
  }
}

TEST_F(HowToUnitsPageTest, EachSectionHasItsOwnHolderAndDividerInTheTemplate) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  int order = 0;
  // Sections() stores pointers to members, so page->*s.holder picks that section's weak reference
  // out of this page instance.
  for (const auto& s : HowToUnits_Page::Sections()) {
    SCOPED_TRACE(s.holderName);
    engine::Node* holder = (page->*s.holder).Get();
    engine::Node* divider = (page->*s.divider).Get();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(divider, nullptr);
    EXPECT_NE(holder, divider);
    // The divider announces the faction of its section.
    auto* script = divider->GetComponent<DividerScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->type, Synergy::GetFactionSynergyType(s.faction));
    EXPECT_EQ(s.order, Faction::GetAlliance(s.faction) == Alliance::Type::ORDER);
    order += s.order;
  }
  EXPECT_EQ(order, 7);
}

// The catalogue sends three of the thirteen faction synergies; every section's header
// still names its faction with its title, its icon and its colour.
TEST_F(HowToUnitsPageTest, EveryFactionSectionHasAHeaderWhetherTheCatalogueSentItsSynergyOrNot) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  const SynergyConfig& config = PageElement_Synergy::ArmySynergyConfig();
  int sent = 0;
  for (const auto& s : HowToUnits_Page::Sections()) {
    SCOPED_TRACE(s.holderName);
    engine::Node* divider = (page->*s.divider).Get();
    ASSERT_NE(divider, nullptr);
    divider->SetActive(false);  // shown again: the header fills itself anew
    divider->SetActive(true);
    auto* script = divider->GetComponent<DividerScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->synergyInfo, nullptr) << "a header for every faction";
    // Counts the factions whose synergy came with the catalogue: Halvaren, Vrasmoth and Vessaline.
    // The other ten go through the same header checks although config has no synergy for them.
    sent += config.GetSynergy(script->type) != nullptr;
    EXPECT_EQ(script->synergyInfo->FactionType, s.faction);
    const std::string title = SynergyConfig::GetSynergyTitle(script->type);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(Text(script->factionLabel), title);
    ASSERT_NE(script->dividerColor.Get(), nullptr);
    // The result of FactionColor is dereferenced, so each faction in Sections() needs a colour.
    EXPECT_EQ(script->dividerColor.Get()->color(), *DividerScript::FactionColor(s.faction));
    PageElement_Synergy* icon = script->synergyIcon.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->imageIcon.Get()->sprite(), config.GetSpriteFromType(script->type));
  }
  EXPECT_EQ(sent, 3) << "the catalogue's own synergies are used where it sent them";
  EXPECT_EQ(DividerScript::FactionHeader(config, ST::CLASS_GUARD), nullptr) << "a class names no faction section";
}

TEST_F(HowToUnitsPageTest, EachToggleFlipsItsOwnAllianceSectionsAndTwoPressesRestoreThem) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  // Gives two flags per section, holder then divider, in Sections() order: seven Order sections
  // make 14 entries and six Chaos sections make 12.
  auto visible = [page](bool order) {
    std::vector<bool> out;
    for (const auto& s : HowToUnits_Page::Sections())
      if (s.order == order) {
        out.push_back((page->*s.holder).Get()->activeSelf());
        out.push_back((page->*s.divider).Get()->activeSelf());
      }
    return out;
  };
  const std::vector<bool> order0 = visible(true), chaos0 = visible(false);
  ASSERT_EQ(order0.size(), 14u);
  ASSERT_EQ(chaos0.size(), 12u);
  // The starting state is read, not assumed, so the Order checks work whether the template starts
  // with those sections on or off.
  const bool orderOn = page->orderEnableImage.Get()->activeSelf();

  page->orderButton.Get()->OnButtonClick();
  EXPECT_EQ(visible(true), std::vector<bool>(14, !orderOn));
  EXPECT_EQ(page->orderEnableImage.Get()->activeSelf(), !orderOn);
  EXPECT_EQ(page->orderDisableImage.Get()->activeSelf(), orderOn);
  EXPECT_EQ(visible(false), chaos0);

  // Chaos is pressed while Order is still flipped, so both toggles are away from their starting
  // state at once before either is restored.
  page->chaosButton.Get()->OnButtonClick();
  EXPECT_EQ(visible(false), std::vector<bool>(12, false)) << "the template shows the chaos sections";
  page->orderButton.Get()->OnButtonClick();
  EXPECT_EQ(visible(true), order0);
  EXPECT_EQ(page->orderEnableImage.Get()->activeSelf(), orderOn);
  page->chaosButton.Get()->OnButtonClick();
  EXPECT_EQ(visible(false), chaos0);
}

// Ventrix has one class and Palladine two, which covers both arrangements. A pair sits 40 apart
// around zero, and a lone primary icon must move to the middle instead of staying at -20.
TEST_F(HowToUnitsPageTest, CellsCentreOneClassIconAndSpreadTwo) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  const auto halvaren = Cells(page->SectionHolder(F::HALVAREN_ETERNALS));
  ASSERT_EQ(halvaren.size(), 2u);
  UnitScrollerCell* one = halvaren[0];  // Ventrix: fighter
  UnitScrollerCell* two = halvaren[1];  // Palladine: guard, priest
  EXPECT_FALSE(Shown(one->synergyIconSecondary.Get()));
  EXPECT_FLOAT_EQ(X(one->synergyIconPrimary.Get()), 0);
  EXPECT_TRUE(Shown(two->synergyIconSecondary.Get()));
  EXPECT_FLOAT_EQ(X(two->synergyIconPrimary.Get()), -20);
  EXPECT_FLOAT_EQ(X(two->synergyIconSecondary.Get()), 20);
  EXPECT_EQ(Text(one->unitNameLabel), "Ventrix");
}

TEST_F(HowToUnitsPageTest, ACellOpensTheSheetAndTheArrowsWalkTheWholeCatalogueWrapping) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->node()->activeSelf());
  const auto halvaren = Cells(page->SectionHolder(F::HALVAREN_ETERNALS));
  ASSERT_EQ(halvaren.size(), 2u);
  halvaren[1]->buttonClick.Get()->OnButtonClick();  // Palladine, fourth in the catalogue
  harness.StepFrames(2);
  ASSERT_TRUE(sheet->node()->activeSelf());
  // The sheet walks the whole catalogue, not just the page's cells, so Kestrane and Mirethane
  // count too: six units, with Palladine at zero-based index 3.
  ASSERT_EQ(sheet->listOfUnitsInGame.size(), 6u);
  EXPECT_EQ(sheet->unitNumberInList, 3);
  EXPECT_EQ(Text(sheet->unitType), "Palladine");

  auto shown = [sheet] { return sheet->unitInfoHolder ? sheet->unitInfoHolder->Name : "<none>"; };
  struct Step {
    bool right;
    const char* unit;
  };
  // Units without a model or faction are in the walk as well. The sheet names each by
  // its name term, the catalogue by its own name.
  const std::map<std::string, std::string> named = {{"Fiend Of Vessaline", "Fiend of Vessaline"}};
  // Each step starts where the last one ended. From index 3, right goes to 4 and 5 and then wraps
  // to 0; left wraps back to 5 and goes to 4; right then passes 5 and 0 and ends on 1, Kestrane.
  const std::vector<Step> steps = {
      {true, "Mirethane"},  {true, "Fiend Of Vessaline"}, {true, "Ventrix"}, {false, "Fiend Of Vessaline"},
      {false, "Mirethane"}, {true, "Fiend Of Vessaline"}, {true, "Ventrix"}, {true, "Kestrane"}};
  for (const Step& s : steps) {
    (s.right ? sheet->changeUnitRight : sheet->changeUnitLeft).Get()->OnButtonClick();
    SCOPED_TRACE(s.unit);
    // The unit held by the sheet and the name it prints are checked separately, because they
    // differ by one capital letter for Fiend Of Vessaline.
    EXPECT_EQ(shown(), s.unit);
    EXPECT_EQ(Text(sheet->unitType), named.count(s.unit) ? named.at(s.unit) : s.unit);
  }
}

TEST_F(HowToUnitsPageTest, TheSheetPlacesTwoOrThreeSynergyIconsAndFillsTheStatRows) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::PORTRAIT);
  ASSERT_NE(page, nullptr);
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  struct Case {
    int typeID;
    std::vector<float> xs;  // faction, primary (and secondary when shown)
  };
  // Icons stand 100 apart, centred on zero, so two land on -50 and 50 and three on -100, 0 and
  // 100. Type 1 has one class; types 2 and 12 have two.
  const std::vector<Case> cases = {{1, {-50, 50}}, {2, {-100, 0, 100}}, {12, {-100, 0, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeID);
    // The sheet is refilled without being closed in between, so going from type 1 to type 2 has to
    // bring the secondary icon back.
    page->ActivateUnitOverlay(army->GetUnitFromTypeID(c.typeID));
    std::vector<float> xs = {X(sheet->factionSynergyObject.Get()), X(sheet->classSynergyObjectPrimary.Get())};
    if (Shown(sheet->classSynergyObjectSecondary.Get())) xs.push_back(X(sheet->classSynergyObjectSecondary.Get()));
    EXPECT_EQ(xs, c.xs);
  }
  // The loop leaves type 12 on the sheet, so Ventrix is opened again for the numbers below.
  page->ActivateUnitOverlay(army->GetUnitFromTypeID(1));
  ASSERT_EQ(sheet->statsHolderArray.size(), 9u);
  HowToUnitFocusStatHolder* cost = sheet->statsHolderArray[8].Get();
  ASSERT_NE(cost, nullptr);
  // The cost triples with each level: 2, then 2 x 3 = 6, then 6 x 3 = 18.
  EXPECT_EQ(Text(cost->label1), "2 Gems");
  EXPECT_EQ(Text(cost->label2), "6 Gems");
  EXPECT_EQ(Text(cost->label3), "18 Gems");
  EXPECT_EQ(Text(cost->statNameLabel), "Cost");
  EXPECT_EQ(Text(sheet->statsHolderArray[0].Get()->label3), "1620");
}

// StatRows is static and works from a bare Unit, so the table can be checked without a catalogue
// or widgets.
TEST(HowToUnitFocusOverlayStatsTest, RowsGiveEachStatForTheThreeLevels) {
  Unit unit;
  unit.Cost = 2;
  unit.Health = std::make_shared<const Unit::PerLevel>(Unit::PerLevel{500, 900, 1620});
  unit.Armor = std::make_shared<const Unit::PerLevel>(Unit::PerLevel{20, 30, 45});
  unit.AttackDamage = std::make_shared<const Unit::PerLevel>(Unit::PerLevel{50, 90, 1620});
  // Precision matters here: 50 / 0.8f in float arithmetic gives exactly 62.5, which rounds to 63,
  // while widening 0.8f to double first gives about 62.4999991, which rounds to 62.
  unit.AttackSpeed = 0.8f;
  unit.MovementSpeed = 1.5f;
  unit.ManaMax = 100;
  unit.DamageType = "physical";
  const auto rows = HowTo_UnitFocusOverlay::StatRows(unit);
  // This has to be fatal: the loop below runs to rows.size() and indexes expected, which has nine
  // entries.
  ASSERT_EQ(rows.size(), 9u);
  using V = std::array<std::string, 3>;
  // Row order counts, since the sheet test finds health at 0 and cost at 8. Stats with one value
  // for all levels repeat it in each column. Only the damage per second row groups thousands; 1620
  // health stays plain.
  const std::vector<V> expected = {
      {"500", "900", "1620"},
      {"20", "30", "45"},
      {"100", "100", "100"},
      // 50 / 0.8 = 62.5 and 90 / 0.8 = 112.5 round away from zero; 1620 / 0.8 is grouped
      {"63", "113", "2,025"},
      {"50", "90", "1620"},
      {"0.8", "0.8", "0.8"},
      {"physical", "physical", "physical"},
      {"1.5", "1.5", "1.5"},
      {"2 Gems", "6 Gems", "18 Gems"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(rows[i].values, expected[i]);
  }
  // A unit the catalogue sent without tables or speed shows zeros, never garbage.
  const auto empty = HowTo_UnitFocusOverlay::StatRows(Unit{});
  // Row 0 covers a missing health table and row 3 the division of damage by speed. The extra
  // parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(empty[0].values, (V{"0", "0", "0"}));
  EXPECT_EQ(empty[3].values, (V{"0", "0", "0"}));
}

TEST_F(HowToUnitsPageTest, BackClosesTheOpenSheetFirstAndThenLeavesThePage) {
  // ShowUnits would leave the pages out of the history, and the second Back needs the main page
  // there to return to.
  UseFormat(GameFormatType::LANDSCAPE);
  Show(PageState::MAIN, true);
  Show(PageState::HOW_TO_UNITS, true);
  HowToUnits_Page* page = Current<HowToUnits_Page>();
  ASSERT_NE(page, nullptr);
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  page->ActivateUnitOverlay(army->GetUnitFromTypeID(1));
  ASSERT_TRUE(sheet->node()->activeSelf());
  // The sheet must use up this press: it closes while the units page stays current.
  Back();
  harness.StepFrames(2);
  EXPECT_FALSE(sheet->node()->activeSelf());
  EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::HOW_TO_UNITS);
  Back();
  WaitFor(PageState::MAIN);
}

TEST_F(HowToUnitsPageTest, AReopenedSheetKeepsTheLastChosenTab) {
  HowToUnits_Page* page = ShowUnits(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  page->ActivateUnitOverlay(army->GetUnitFromTypeID(1));
  // The flags come in the order lore, ability, stats. Comparing all three also catches a tab that
  // stays open beside the chosen one.
  auto open = [sheet] {
    return std::vector<bool>{sheet->loreHolder.Get()->activeSelf(), sheet->abilityHolder.Get()->activeSelf(),
                             sheet->statsHolder.Get()->activeSelf()};
  };
  sheet->abilityButton.Get()->OnButtonClick();
  EXPECT_EQ(open(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(sheet->abilityIndicator.Get()->activeSelf());
  EXPECT_FALSE(sheet->statsIndicator.Get()->activeSelf());
  EXPECT_EQ(sheet->abilityLabel.Get()->color(), engine::Color::white());
  EXPECT_EQ(sheet->statsLabel.Get()->color(), sheet->basicColor);
  sheet->CloseLayer();
  // A different unit is opened after the close, so the chosen tab is shown to belong to the sheet
  // and not to the unit.
  page->ActivateUnitOverlay(army->GetUnitFromTypeID(2));
  EXPECT_EQ(open(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace Skarnvald
