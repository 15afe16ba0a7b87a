// The help pages drawn in both layouts: the hub's four tiles on the screen and apart with
// their titles legible; the unit page's tab strip, a section header and its cells with
// their names; the unit sheet over it with its names and the stat table legible; the
// rules texts; the synergy lists and a synergy's focus layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/configs/unit_picture_config.h"
#include "app/startup/asset_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/frontend_page_types.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/how_to_page.h"
#include "frontend/help/how_to_rules_page.h"
#include "frontend/help/how_to_synergies_page.h"
#include "frontend/help/how_to_unit_focus_overlay.h"
#include "frontend/help/how_to_unit_focus_stat_holder.h"
#include "frontend/help/how_to_units_page.h"
#include "frontend/help/page_element_synergy_icon_and_text.h"
#include "frontend/help/testdata/help_fixture.h"
#include "frontend/help/unit_scroller_cell.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

using testing::Rgb;

// Half a unit of contact is tolerated, so neighbours that touch or round into each other do not
// count: spans 0 to 100 and 99.7 to 200 pass as apart, since 99.7 is not below 99.5.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}
// Picks out bright text pixels, with blue allowed to be lower than red: 180, 170, 150 counts, a
// mid gray of 160 does not.
bool Light(Rgb p) { return p.r > 170 && p.g > 160 && p.b > 140; }

// Shows real pages over a small test catalogue and judges them by node rectangles and by counts of
// bright pixels in the drawn frame. Each test shows a page, calls Draw and then measures, so a
// change on the screen needs another Draw before its pixels are counted.
class HelpDrawnTest : public testing::BattlePageDrawnFixture {
 protected:
  void SetUp() override {
    BattlePageDrawnFixture::SetUp();
    // The base may skip or fail its own setup; going on would build on a fixture that is not
    // ready.
    if (IsSkipped() || HasFatalFailure()) return;
    RegisterFrontendPageTypes();
    // The help pages read their units through ArmyManager, so it is made and filled before a test
    // shows a page. The Sources callbacks are set before ReadCatalogue so that they are in place
    // while the catalogue is read. The scales are fixed values, and captains get an empty address.
    army = std::make_unique<ArmyManager>();
    army->Sources.UnitAddress = testing::HelpUnitAddress;
    army->Sources.CaptainAddress = [](Captain::CaptainType) { return std::string(); };
    army->Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1, 1, 0}; };
    army->Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{}; };
    army->Sources.SetupSynergies = [](const std::vector<Synergy>&) {};
    army->Sources.HasCustomContentVersion = [] { return false; };
    ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(testing::kHelpCatalogue)));
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp: the manager goes while the base fixture still
    // stands.
    army.reset();
    BattlePageDrawnFixture::TearDown();
  }
  // Waits for the page to be current and for the show to be over, as either can hold without the
  // other. A failed ASSERT leaves only this helper, not the test, which is why the tests check the
  // page pointer again themselves.
  void ShowPage(PageState state) {
    GUIManager::Page()->Show(state, false);
    ASSERT_TRUE(StepUntil([&] { return CurrentPage() == state && !GUIManager::Page()->IsShowing(); }));
    StepSeconds(1);  // the fade and the layouts at rest
    CloseDebugDialog();
  }
  // Mirethane's logged error opens the debug build's error dialog over the page.
  static void CloseDebugDialog() {
    if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
  }
  // Counts pixels of the frame, so the result grows with the text's size and length. The floors in
  // the tests differ for that reason.
  int LightIn(const engine::Node& node) const { return Count(RectOf(node), Light); }
  std::unique_ptr<ArmyManager> army;
};

TEST_P(HelpDrawnTest, TheHubShowsFourLegibleTilesApart) {
  ShowPage(PageState::HOW_TO);
  Draw("help_hub");
  // The cast gives null when another page is current, so the check below also proves that the
  // right page type was shown.
  auto* hub = dynamic_cast<HowTo_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(hub, nullptr);
  std::vector<engine::UiRect> tiles;
  for (const auto* tile : {&hub->rulesTile, &hub->unitsTile, &hub->synergiesTile, &hub->terminologyTile}) {
    engine::Node* n = tile->Get();
    ASSERT_NE(n, nullptr);
    SCOPED_TRACE(n->name());
    const engine::UiRect r = RectOf(*n);
    EXPECT_TRUE(OnScreen(r));
    // Each tile is compared with those before it, which covers all six pairs of the four.
    for (const engine::UiRect& other : tiles) EXPECT_FALSE(Overlap(r, other)) << "tiles overlap";
    tiles.push_back(r);
    EXPECT_GT(LightIn(*n->GetChild(0)), 150) << "the tile's title";
  }
  const engine::UiRect back = RectOf(*hub->backButton.Get()->node());
  EXPECT_TRUE(OnScreen(back));
  for (const engine::UiRect& t : tiles) EXPECT_FALSE(Overlap(back, t));
}

TEST_P(HelpDrawnTest, TheUnitPageShowsTabsSectionsAndTheUnitSheet) {
  ShowPage(PageState::HOW_TO_UNITS);
  auto* page = dynamic_cast<HowToUnits_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  // Halvaren is among the last sections: the wheel brings its cells into view.
  engine::Node* holder = page->SectionHolder(Faction::Type::HALVAREN_ETERNALS);
  ASSERT_NE(holder, nullptr);
  // The test catalogue puts two units into this section; the comparisons further down take child 0
  // and child 1 for granted.
  ASSERT_EQ(holder->childCount(), 2);
  engine::Node* view = page->node()->Find("Scroll View");
  ASSERT_NE(view, nullptr);
  const engine::UiRect viewRect = RectOf(*view);
  // Only the vertical extent is tested, since the list scrolls up and down.
  auto inView = [&](const engine::UiRect& r) { return r.min.y >= viewRect.min.y && r.max.y <= viewRect.max.y; };
  // Scrolls one notch of -3 per frame until the cells are inside the view. The limit of 120 frames
  // ends the loop if they never get there, and the assertion after the drawing then reports it.
  for (int i = 0; i < 120 && !inView(RectOf(*holder)); ++i) {
    engine::PointerInput::Scroll(engine::PointerInput::CenterOf(*view), {0, -3});
    harness.StepFrame();
  }
  StepSeconds(1);  // an elastic edge at rest
  Draw("help_units");
  ASSERT_TRUE(inView(RectOf(*holder))) << "the Halvaren cells never came into view";
  HowTo_HeaderHolder* header = page->headerHolder.Get();
  std::vector<engine::UiRect> tabs;
  for (const auto* label :
       {&header->rulesLabel, &header->unitsLabel, &header->synergiesLabel, &header->terminologyLabel}) {
    SCOPED_TRACE(label->Get()->text());
    const engine::UiRect r = RectOf(*label->Get()->node());
    EXPECT_TRUE(OnScreen(r));
    for (const engine::UiRect& other : tabs) EXPECT_FALSE(Overlap(r, other)) << "tabs overlap";
    tabs.push_back(r);
    // A lower bar than Light, so that the dimmer labels of the tabs not chosen count too: a gray
    // of 130 passes here and fails there.
    EXPECT_GT(Count(r, [](Rgb p) { return p.r > 120 && p.g > 120 && p.b > 120; }), 60) << "a tab's label";
  }
  // The current tab is lit: brighter than the others.
  EXPECT_GT(LightIn(*header->unitsLabel.Get()->node()), LightIn(*header->rulesLabel.Get()->node()));

  // Halvaren's header, then the cells of its two units side by side.
  const engine::UiRect divider = RectOf(*page->halvarenDivider.Get());
  // Measured after the scrolling has come to rest; rectangles taken earlier would be out of date.
  const engine::UiRect first = RectOf(*holder->GetChild(0)), second = RectOf(*holder->GetChild(1));
  for (const engine::UiRect& cell : {first, second}) {
    EXPECT_TRUE(OnScreen(cell));
    EXPECT_FALSE(Overlap(cell, divider));
    for (const engine::UiRect& t : tabs) EXPECT_FALSE(Overlap(cell, t));
    // y grows upwards, so the header's lower edge must reach the cell's upper edge. Half a unit is
    // allowed for rounding: an edge at 400 still passes over a cell ending at 400.4.
    EXPECT_GE(divider.min.y + 0.5f, cell.max.y) << "the header is not above its cells";
  }
  EXPECT_FALSE(Overlap(first, second));
  auto* cell = holder->GetChild(0)->GetComponent<UnitScrollerCell>();
  ASSERT_NE(cell, nullptr);
  EXPECT_GT(LightIn(*cell->unitNameLabel.Get()->node()), 20) << "the cell's name";

  // A press on the cell opens the sheet of its unit.
  cell->buttonClick.Get()->OnButtonClick();
  StepSeconds(0.5);
  // The dialog would lie over the sheet, so it is closed before the frame is drawn and counted.
  CloseDebugDialog();
  Draw("help_unit_sheet");
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  ASSERT_TRUE(sheet->node()->activeInHierarchy());
  // The unitType label carries the unit's name, as SetContent fills it.
  EXPECT_EQ(sheet->unitType.Get()->text(), "Ventrix");
  const engine::UiRect name = RectOf(*sheet->unitType.Get()->node());
  EXPECT_TRUE(OnScreen(name));
  EXPECT_GT(Count(name, Light), 150) << "the unit's name";
  std::vector<engine::UiRect> rows;
  // The stat rows are checked against each other like the tiles of the hub. The level 3 label
  // stands for the values, and its low floor of 10 pixels suits a text of few digits.
  for (const auto& row : sheet->statsHolderArray) {
    HowToUnitFocusStatHolder* r = row.Get();
    SCOPED_TRACE(r->statNameLabel.Get()->text());
    const engine::UiRect rect = RectOf(*r->node());
    EXPECT_TRUE(OnScreen(rect));
    for (const engine::UiRect& other : rows) EXPECT_FALSE(Overlap(rect, other)) << "stat rows overlap";
    rows.push_back(rect);
    EXPECT_GT(LightIn(*r->statNameLabel.Get()->node()), 30) << "the stat's name";
    EXPECT_GT(LightIn(*r->label3.Get()->node()), 10) << "the level 3 value";
  }
}

// With the shipped pictures read as the client reads them, the unit cells show the icons
// filmed from the units' models and the sheet's ability tab the tile of the ultimate.
TEST_P(HelpDrawnTest, TheCellsAndTheSheetsAbilityTabShowTheFilmedPictures) {
  auto* assets = engine::Node::Create("Asset Manager")->AddComponent<AssetManager>();
  assets->StartRoutine(ManagerWiring::ReadPictures(*assets));
  // The pictures are read by a routine that advances with the frames, so the test steps until the
  // first icon it needs has a name. This has to be done before the page is shown, because
  // OnBeforeShow fills the page's own picture set at that moment.
  ASSERT_TRUE(StepUntil([] {
    const UnitPictureConfig* p = ManagerWiring::UnitPictures();
    return p && !p->GetUnitIcon(Unit::UnitType::VENTRIX).empty();
  }));
  const UnitPictureConfig& pictures = *ManagerWiring::UnitPictures();
  ShowPage(PageState::HOW_TO_UNITS);
  auto* page = dynamic_cast<HowToUnits_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  engine::Node* holder = page->SectionHolder(Faction::Type::HALVAREN_ETERNALS);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->childCount(), 2);
  auto* cell = holder->GetChild(0)->GetComponent<UnitScrollerCell>();
  ASSERT_NE(cell, nullptr);
  // The cells stand in catalogue order: Ventrix first, then Palladine.
  EXPECT_EQ(cell->unitIcon.Get()->sprite(), pictures.GetUnitIcon(Unit::UnitType::VENTRIX));
  EXPECT_EQ(holder->GetChild(1)->GetComponent<UnitScrollerCell>()->unitIcon.Get()->sprite(),
            pictures.GetUnitIcon(Unit::UnitType::PALLADINE));

  cell->buttonClick.Get()->OnButtonClick();
  StepSeconds(0.5);
  CloseDebugDialog();
  HowTo_UnitFocusOverlay* sheet = page->unitOverlay.Get();
  ASSERT_TRUE(sheet->node()->activeInHierarchy());
  // Runs the handler wired by SetupMenuSwitcher, which turns the ability holder on. Its picture
  // and texts can be measured only after that.
  sheet->abilityButton.Get()->OnButtonClick();
  StepSeconds(0.3);
  Draw("help_unit_sheet_ability");
  engine::Image* icon = sheet->abilityIcon.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->sprite(), pictures.GetAbilityIcon(Unit::UnitType::VENTRIX));
  EXPECT_EQ(sheet->abilityTextHeader.Get()->text(), "Tempest Charge");
  const engine::UiRect r = RectOf(*icon->node());
  EXPECT_TRUE(OnScreen(r));
  const int all = Count(r, [](Rgb) { return true; });
  // Guards the shares below: with too few pixels, all / 5 and all / 20 would shrink to almost
  // nothing. For an icon of 1000 pixels, fewer than 200 may be nearly white and more than 50 must
  // have channels adding up to over 300.
  ASSERT_GT(all, 100);
  EXPECT_LT(Count(r, [](Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }), all / 5) << "not a blank square";
  EXPECT_GT(Count(r, [](Rgb p) { return p.r + p.g + p.b > 300; }), all / 20) << "the tile's glow";
  EXPECT_GT(LightIn(*sheet->abilityTextHolder.Get()->node()), 100) << "the ultimate's description";
  // The test made this node itself, so it also removes it.
  engine::Destroy(assets->node());
}

TEST_P(HelpDrawnTest, TheRulesAndSynergyPagesShowTheirTextsAndTheFocusLayer) {
  ShowPage(PageState::HOW_TO_RULES);
  Draw("help_rules");
  auto* rules = dynamic_cast<HowToRules_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(rules, nullptr);
  for (const auto* label : {&rules->winningHeader, &rules->winningText, &rules->chooseCaptainHeader}) {
    SCOPED_TRACE(label->Get()->text());
    EXPECT_TRUE(OnScreen(RectOf(*label->Get()->node())));
    EXPECT_GT(LightIn(*label->Get()->node()), 100) << "a rules text";
  }
  // A text that wraps into more lines than its place allows would run into the header that follows
  // it.
  EXPECT_FALSE(Overlap(RectOf(*rules->winningText.Get()->node()), RectOf(*rules->chooseCaptainHeader.Get()->node())));
  // Every text wraps inside the scrolled view: none runs past its edges.
  engine::Node* view = rules->node()->Find("Scroll View");
  ASSERT_NE(view, nullptr);
  const engine::UiRect viewRect = RectOf(*view);
  // Only the left and right edges are compared, because texts further down may lie below the
  // visible part of the view.
  for (const auto* label :
       {&rules->winningText, &rules->chooseCaptainText, &rules->buildYourArmyText, &rules->recruitUnitText,
        &rules->rerollText, &rules->armySizeText, &rules->strongerText, &rules->upgradeText, &rules->synergiesText}) {
    SCOPED_TRACE(label->Get()->text());
    const engine::UiRect r = RectOf(*label->Get()->node());
    EXPECT_GE(r.min.x, viewRect.min.x - 0.5f);
    EXPECT_LE(r.max.x, viewRect.max.x + 0.5f);
  }

  ShowPage(PageState::HOW_TO_SYNERGIES);
  auto* page = dynamic_cast<HowToSynergies_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  engine::Node* factions = page->factionSynergyHolder.Get();
  // The catalogue yields three faction synergies, and the count keeps the loop below from passing
  // on an empty list.
  ASSERT_EQ(factions->childCount(), 3);
  Draw("help_synergies");
  std::vector<engine::UiRect> entries;
  for (int i = 0; i < factions->childCount(); ++i) {
    auto* entry = factions->GetChild(i)->GetComponent<PageElement_SynergyIconAndText>();
    const engine::UiRect r = RectOf(*entry->node());
    SCOPED_TRACE(entry->synergyLabel.Get()->text());
    EXPECT_TRUE(OnScreen(r));
    for (const engine::UiRect& other : entries) EXPECT_FALSE(Overlap(r, other)) << "entries overlap";
    entries.push_back(r);
    EXPECT_GT(LightIn(*entry->synergyLabel.Get()->node()), 40) << "an entry's title";
  }
  // Calls the entry's own click handler, which opens the focus layer for the first faction. The
  // half second lets the layer settle before it is drawn.
  factions->GetChild(0)->GetComponent<PageElement_SynergyIconAndText>()->buttonClickBehaviour.Get()->OnButtonClick();
  StepSeconds(0.5);
  Draw("help_synergy_focus");
  const engine::UiRect name = RectOf(*page->synergyName.Get()->node());
  EXPECT_TRUE(OnScreen(name));
  EXPECT_GT(Count(name, Light), 100) << "the synergy's name";
  EXPECT_GT(LightIn(*page->synergyDescription.Get()->node()), 100) << "the description";
  // Without this check the loop over the unit pictures would pass when there are none.
  ASSERT_FALSE(page->instatiatedUnitPics.empty());
  for (const auto& pic : page->instatiatedUnitPics) EXPECT_TRUE(OnScreen(RectOf(*pic.Get()->node())));
}

// Runs each test once in landscape and once in portrait, eight cases in all. The layout's name
// becomes part of the test name, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Layouts, HelpDrawnTest, ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
