// The post-match page drawn in both layouts with four players: every row on the screen
// and apart from the others and from the button, names, numbers, roster cells and the
// first row's column headers legible; with eight, the rows scroll with the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/postmatch/info_window_unit_postmatch.h"
#include "battle_ui/postmatch/post_match_page.h"
#include "battle_ui/postmatch/post_match_participant.h"
#include "battle_ui/postmatch/unit_object_postmatch.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "online/army_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using testing::Rgb;

// Rectangles count as apart when they touch or overlap by no more than half a unit, which absorbs
// layout rounding. If one ends at 100 and the next starts at 99.7, the test is 99.7 < 99.5, so
// there is no overlap.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}
// The same half unit works as slack outwards here: an inner edge at 9.6 still lies inside an outer
// one at 10.
bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
  return inner.min.x >= outer.min.x - 0.5f && inner.max.x <= outer.max.x + 0.5f && inner.min.y >= outer.min.y - 0.5f &&
         inner.max.y <= outer.max.y + 0.5f;
}

// The units alternate between the two factions starting with Morvessa, are all fighters, and cycle
// through seven names and levels 1 to 3. Seven units therefore give four Morvessa, three Halvaren
// and seven fighters.
std::shared_ptr<BattlePlayer> Player(const std::string& name, int place, int worth, int slots, int won, int lost,
                                     int units) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.Name = name;
  p->Stats.Place = place;
  p->Stats.NetWorth = worth;
  p->Stats.MaxBoardUnits = slots;
  p->Stats.RoundsWon = won;
  p->Stats.RoundsLost = lost;
  const char* names[] = {"Ventrix", "Palladine", "Kestrane", "Aegant", "Grubbins", "Festerkin", "Mirethane"};
  for (int i = 0; i < units; ++i) {
    auto u = testing::MakeUnit(i + 1, i % 2 ? ST::FACTION_HALVAREN : ST::FACTION_MORVESSA, {ST::CLASS_FIGHTER});
    u->Name = names[i % 7];
    u->SetLevel(1 + i % 3);
    p->Stats.PostMatchUnits.push_back(u);
  }
  return p;
}

class PostMatchDrawnTest : public testing::BattlePageDrawnFixture {
 protected:
  void SetUp() override {
    BattlePageDrawnFixture::SetUp();
    // A skip or a fatal failure in the base SetUp does not stop this function by itself, so both
    // are checked before the army manager is made.
    if (IsSkipped() || HasFatalFailure()) return;
    army = std::make_unique<ArmyManager>();
    army->Sources.UnitAddress = [](Unit::UnitType) { return std::string(); };
    army->Sources.CaptainAddress = [](Captain::CaptainType) { return std::string(); };
    army->Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{}; };
    army->Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{}; };
    army->Sources.SetupSynergies = [](const std::vector<Synergy>&) {};
    army->Sources.HasCustomContentVersion = [] { return false; };
    // By these amounts, the seven-unit roster reaches tier 1 of both factions and tier 2 of the
    // fighters.
    ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(R"({"data":{"synergies":[
      {"type":"halvaren","faction":"halvaren_eternals","tiers":[{"tier":1,"amount":2,"effect":1},{"tier":2,"amount":4,"effect":2}]},
      {"type":"morvessa","faction":"morvessa","tiers":[{"tier":1,"amount":2,"effect":1}]},
      {"type":"order_fighter","classes":["fighter"],"tiers":[{"tier":1,"amount":2,"effect":1},{"tier":2,"amount":4,"effect":2}]}
    ]}})")));
  }
  void TearDown() override {
    // The stored standings live outside the fixture and would otherwise carry over into the next
    // test. The rest is undone in the reverse order of SetUp.
    DataManager::LatestPostMatchData(nullptr);
    army.reset();
    BattlePageDrawnFixture::TearDown();
  }
  std::unique_ptr<ArmyManager> army;
};

TEST_P(PostMatchDrawnTest, FourRowsWithTheirNamesNumbersRostersAndTheFirstRowsHeadersAreDrawnApart) {
  auto data = std::make_shared<PostMatchData>();
  // The players are given in places 3, 1, 4, 2, so the expected row order can only come from
  // sorting.
  data->Players = BattlePlayerList{Player("Brannoc the Tall", 3, 24, 6, 5, 8, 4), Player("Ysolde", 1, 61, 8, 9, 4, 7),
                                   Player("Quill", 4, 12, 5, 3, 9, 2), Player("Marrowind", 2, 47, 7, 8, 5, 5)};
  // The page reads the standings while it is being shown, so they have to be stored before Show.
  DataManager::LatestPostMatchData(data);
  GUIManager::Page()->Show(PageState::POSTMATCH, false);
  // Both conditions are needed: the page state may already be the new one while the show is still
  // running.
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH && !GUIManager::Page()->IsShowing(); }));
  StepSeconds(1);  // the fade and the layouts at rest
  Draw("postmatch");

  auto* page = dynamic_cast<PostMatch_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->instantiatedParticipantObjects.size(), 4u);
  // Counts as text only what is bright in every channel, which keeps the gold of the headers out
  // through its low blue.
  auto light = [](Rgb p) { return p.r > 170 && p.g > 160 && p.b > 140; };
  // Counts light pixels inside the label's rectangle, so a label that holds the right text but is
  // not drawn still fails.
  auto text = [&](const engine::Weak<engine::Label>& l) { return Count(RectOf(*l.Get()->node()), light); };
  const engine::UiRect button = RectOf(*page->mainMenuButton.Get()->node());
  EXPECT_TRUE(OnScreen(button));
  EXPECT_GT(Count(button, light), 100) << "the button's label";

  std::vector<engine::UiRect> rows;
  const char* order[] = {"Ysolde", "Marrowind", "Brannoc the Tall", "Quill"};
  for (std::size_t i = 0; i < 4; ++i) {
    PostMatchParticipant* row = page->instantiatedParticipantObjects[i].Get();
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(row->playerNameLabel.Get()->text(), order[i]);
    const engine::UiRect r = RectOf(*row->node());
    EXPECT_TRUE(OnScreen(r));
    EXPECT_FALSE(Overlap(r, button)) << "row under the button";
    // The row joins the list only after this loop, so each pair is compared once and no row is
    // compared with itself.
    for (const engine::UiRect& other : rows) EXPECT_FALSE(Overlap(r, other)) << "rows overlap";
    rows.push_back(r);
    EXPECT_GT(text(row->playerNameLabel), 150) << "the name";
    for (const auto* number : {&row->networthNumberLabel, &row->unitCountNumberLabel, &row->winLossNumberLabel})
      EXPECT_GT(text(*number), 40) << "a number";
    // The roster's cells lie inside the row, apart from each other, their names drawn.
    std::vector<engine::UiRect> cells;
    for (const auto& c : row->instantiatedUnits) {
      const engine::UiRect cell = RectOf(*c.Get()->node());
      EXPECT_TRUE(Inside(cell, r)) << "a cell outside its row";
      for (const engine::UiRect& other : cells) EXPECT_FALSE(Overlap(cell, other)) << "cells overlap";
      cells.push_back(cell);
      EXPECT_GT(text(c.Get()->unitNameLabel), 15) << "a cell's name";
    }
    for (const auto& s : row->instantiatedSynegies) EXPECT_TRUE(Inside(RectOf(*s.Get()->node()), r)) << "a synergy";
  }
  // This is the seven-unit roster, which meets the catalogue's amounts, so an empty list would
  // mean the synergies were not built.
  EXPECT_FALSE(page->instantiatedParticipantObjects[0].Get()->instantiatedSynegies.empty());
  // The headers over the first row, in their gold, above it and on the screen.
  PostMatchParticipant* first = page->instantiatedParticipantObjects[0].Get();
  // Red must exceed blue by more than 40, which separates gold from white and grey. A pixel of
  // 220, 180, 100 passes, while 230, 230, 230 fails on its blue.
  auto gold = [](Rgb p) { return p.r > 150 && p.g > 120 && p.b < 170 && p.r > p.b + 40; };
  for (const auto* header : {&first->networthHeader, &first->unitCountHeader, &first->winLossHeader,
                             &first->rosterLabel, &first->synergiesLabel}) {
    const engine::UiRect h = RectOf(*header->Get()->node());
    SCOPED_TRACE(header->Get()->text());
    EXPECT_TRUE(OnScreen(h));
    EXPECT_GT(Count(h, gold), 40) << "a header";
    // Starts at row 1 because the headers belong to row 0 and may lie within its rectangle.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(Overlap(h, rows[i]));
  }

  // A tap on a cell of the top row opens its unit card on the screen, beside the cell.
  UnitObjectPostmatch* cell = first->instantiatedUnits.at(0).Get();
  Press(cell->node());
  harness.StepFrame();
  // The cast gives null when no box is open or when another kind of box is, and the assertion
  // below catches both.
  auto* card = dynamic_cast<InfoWindowUnit_Postmatch*>(GUIManager::HoverBox()->CurrentHoverBox());
  ASSERT_NE(card, nullptr);
  Draw("postmatch_unit_card");
  const engine::UiRect c = RectOf(*card->frame.Get()->node());
  EXPECT_TRUE(OnScreen(c));
  // The card keeps a gap from the cell whether it opens above or below, so the two must not meet
  // in either layout.
  EXPECT_FALSE(Overlap(c, RectOf(*cell->node()))) << "the card covers its cell";
  // The first cell holds the first unit of the top player, and that unit takes the first name in
  // the list.
  EXPECT_EQ(card->unitNameLabel.Get()->text(), "Ventrix");
  EXPECT_GT(text(card->unitNameLabel), 100) << "the card's name";
  EXPECT_GT(text(card->unitInitialLabel), 200) << "the initial in place of the illustration";
}

TEST_P(PostMatchDrawnTest, EightRowsScrollWithTheWheelUntilTheLastIsInView) {
  auto data = std::make_shared<PostMatchData>();
  const char* names[] = {"Ysolde", "Marrowind", "Brannoc", "Quill", "Thessaly", "Orrin", "Vashti", "Corwen"};
  // The player list is an optional, so it has to be created before anything can be pushed into it.
  data->Players.emplace();
  for (int place = 1; place <= 8; ++place) {
    // Every number falls with the place except the losses. Place 1 gets a worth of 63, 9 slots, 9
    // wins and 3 losses; place 8 gets 14, 5, 2 and 10.
    data->Players->push_back(Player(names[place - 1], place, 70 - 7 * place, 9 - place / 2, 10 - place, place + 2, 3));
  }
  DataManager::LatestPostMatchData(data);
  GUIManager::Page()->Show(PageState::POSTMATCH, false);
  ASSERT_TRUE(StepUntil([&] { return CurrentPage() == PageState::POSTMATCH && !GUIManager::Page()->IsShowing(); }));
  StepSeconds(1);

  auto* page = dynamic_cast<PostMatch_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->instantiatedParticipantObjects.size(), 8u);
  // The holder moves with the rows, while its parent is the window they are seen through, so
  // visibility is measured against the parent.
  engine::Node* view = page->participantHolder.Get()->parent();
  ASSERT_NE(view, nullptr);
  const engine::UiRect viewRect = RectOf(*view);
  EXPECT_TRUE(OnScreen(viewRect));
  // Reads the rectangle afresh on each call, because scrolling moves the rows.
  auto rowRect = [&](std::size_t i) { return RectOf(*page->instantiatedParticipantObjects[i].Get()->node()); };
  // Kept from before the scrolling, as the position the later movement is measured from.
  const engine::UiRect firstBefore = rowRect(0);
  EXPECT_TRUE(Inside(firstBefore, viewRect));
  EXPECT_FALSE(Inside(rowRect(7), viewRect)) << "eight rows fit without scrolling: the test shows nothing";

  // Stops as soon as the last row is in view. The limit of 60 steps ends the loop when the wheel
  // has no effect, and the assertion after it then reports the failure.
  for (int i = 0; i < 60 && !Inside(rowRect(7), viewRect); ++i) {
    // A negative y turns the wheel towards the end of the list. The pointer is put over the middle
    // of the view so that the scroll reaches it.
    engine::PointerInput::Scroll(engine::PointerInput::CenterOf(*view), {0, -3});
    harness.StepFrame();
  }
  StepSeconds(1);  // an elastic edge at rest
  Draw("postmatch_scrolled");
  // Checked again after the rest, since an edge that springs back could take the row out of view
  // after the loop had seen it.
  ASSERT_TRUE(Inside(rowRect(7), viewRect)) << "the last row never came into view";
  EXPECT_GT(std::abs(rowRect(0).min.y - firstBefore.min.y), 5) << "the rows did not move";
  auto light = [](Rgb p) { return p.r > 170 && p.g > 160 && p.b > 140; };
  PostMatchParticipant* last = page->instantiatedParticipantObjects[7].Get();
  EXPECT_EQ(last->playerNameLabel.Get()->text(), "Corwen");
  EXPECT_GT(Count(RectOf(*last->playerNameLabel.Get()->node()), light), 150) << "the last row's name";
}

// Runs both tests in landscape and in portrait, and takes each layout's own name as the suffix, so
// a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Layouts, PostMatchDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
