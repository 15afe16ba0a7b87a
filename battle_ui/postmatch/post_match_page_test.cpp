/*
 * Covers the post-match page in three steps: the ordering of players as a plain function, the page
 * opened through the page manager in both screen shapes, and the captain's delayed taunt. A page
 * test first hands its standings to DataManager, then calls ShowResults, which sets the screen and
 * steps frames until the wanted page has settled; Results() then fetches the live page. The
 * standings, the format setting and the simulated screen are shared by the whole process, so the
 * fixture resets them after each test.
 */
#include "battle_ui/postmatch/post_match_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/postmatch/info_window_unit_postmatch.h"
#include "battle_ui/postmatch/post_match_participant.h"
#include "battle_ui/postmatch/unit_object_postmatch.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/captain_controller.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;

// Sets only the name, the place and the roster; tests that need other figures, such as net worth
// or a captain, fill them in on the returned player.
std::shared_ptr<BattlePlayer> Player(const std::string& name, int place, UnitList roster = {}) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.Name = name;
  p->Stats.Place = place;
  p->Stats.PostMatchUnits = std::move(roster);
  return p;
}

// Reduces players to their names so that a failed comparison prints readable text. It dereferences
// every entry, so null entries must be gone before the list gets here.
std::vector<std::string> Names(const BattlePlayerList& players) {
  std::vector<std::string> out;
  for (const auto& p : players) out.push_back(p->Stats.Name);
  return out;
}

// SortByPlace is called on the class itself, so these cases need no page, world or fixture.
TEST(PostMatchPageOrderTest, PlayersGoByPlaceAndKeepTheirOrderAmongEqualPlaces) {
  struct Case {
    const char* name;
    BattlePlayerList players;
    std::vector<std::string> order;
  };
  // The second case is the one that demands a stable sort: the places are 2, 1, 2, 1, so y and w
  // come first in their given order, then x and z. A sort that swapped equal places could still
  // pass the other cases.
  const std::vector<Case> cases = {
      {"reversed", {Player("c", 3), Player("b", 2), Player("a", 1)}, {"a", "b", "c"}},
      {"shared places keep the standings' order",
       {Player("x", 2), Player("y", 1), Player("z", 2), Player("w", 1)},
       {"y", "w", "x", "z"}},
      {"place 0 is the smallest", {Player("p", 1), Player("none", 0)}, {"none", "p"}},
      {"missing entries go", {nullptr, Player("q", 4), nullptr}, {"q"}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(PostMatch_Page::SortByPlace(c.players)), c.order);
  }
}

// Adds to the battle UI fixture what a whole page needs: registered page types, a layout that
// follows the simulated screen, and a GameManager.
class PostMatchPageTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    RegisterFrontendPageTypes();  // the main page the results lead to
    // The layout follows the screen's shape, as in the client; no start-up runs.
    GameManager::FollowScreenFormat(true);
    // The flag is cleared before ShowResults steps any frames with this component in place.
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    gm->runStartRoutine = false;
  }
  // Without these resets the standings of one test would still be there for the next one, and a
  // portrait screen or the format setting would leak into tests that expect neither.
  void TearDown() override {
    DataManager::LatestPostMatchData(nullptr);
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  // Shows the post-match page of `format` through the page manager and waits for the
  // page of `expected`.
  void ShowResults(GameFormatType format, PageState expected = PageState::POSTMATCH) {
    // The wide screen, 1280 by 720, stands for landscape and the tall one, 720 by 1280, for
    // portrait. The size has to be set before the page is shown, because the page is built for the
    // format in force at that time.
    if (format == GameFormatType::LANDSCAPE)
      engine::DeviceInfo::SetScreen(1280, 720, 160);
    else
      engine::DeviceInfo::SetScreen(720, 1280, 160);
    // The new screen size gets two frames to reach GUIManager before the format is checked.
    harness.StepFrames(2);
    // A failed ASSERT returns from this helper only and the calling test runs on, so tests that
    // use Results() check it for null themselves.
    ASSERT_EQ(GUIManager::GameFormat(), format);
    GUIManager::Page()->Show(PageState::POSTMATCH, false);
    // Both conditions matter: the current page must be the expected one and no page change may
    // still be under way. `expected` differs from POSTMATCH when the page is meant to send the
    // player on by itself.
    ASSERT_TRUE(harness.StepUntil(
        [&] {
          const PageManager* pages = GUIManager::Page();
          return !pages->IsShowing() && pages->CurrentPageInfo().pageState == expected;
        },
        600));
    // A few more frames give deferred work, such as the rows' delayed refit, time to run before
    // the test looks at the page.
    harness.StepFrames(3);
  }
  // Gives null when the current page is of another type, for example after the results page has
  // already left for the main page.
  PostMatch_Page* Results() const {
    return dynamic_cast<PostMatch_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  }
  // Asks for the state in the hierarchy, so a label under a switched-off parent counts as hidden
  // even if its own switch is on. A missing label counts as hidden too.
  static bool Shown(const engine::Weak<engine::Label>& l) { return l.Get() && l.Get()->node()->activeInHierarchy(); }
  // A missing label yields a marker text, which makes a comparison fail readably instead of
  // crashing. The marker is not empty, so a check for non-empty text proves little unless Shown is
  // checked as well.
  static std::string Text(const engine::Weak<engine::Label>& l) { return l.Get() ? l.Get()->text() : "<none>"; }
};

// The post-match page is what gets requested, yet the wait is for the main page, so this passes
// only if the page itself moves on when it finds no standings.
TEST_F(PostMatchPageTest, WithoutStandingsThePageLeavesForTheMainPage) {
  DataManager::LatestPostMatchData(nullptr);
  ShowResults(GameFormatType::LANDSCAPE, PageState::MAIN);
  EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::MAIN);
}

// The same three players go through both layouts. They are handed over out of order, and the
// expected values below rest on the sorted order, in which the player without a place comes first
// and therefore carries the headers.
TEST_F(PostMatchPageTest, RowsShowEachPlayersStandingRosterAndCompletedSynergiesInBothLayouts) {
  auto unit = [](int type, ST faction, std::vector<ST> classes, int level, const char* name) {
    auto u = testing::MakeUnit(type, faction, std::move(classes));
    u->Name = name;
    u->SetLevel(level);
    return u;
  };
  // Two Halvaren types (first tier at two) and one Fighter type (first tier at two, not
  // reached: three copies of one type count once).
  auto winner = Player("Ysolde", 1,
                       {unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}, 3, "Ventrix"),
                        unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}, 1, "Ventrix"),
                        unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}, 2, "Ventrix"),
                        unit(2, ST::FACTION_HALVAREN, {}, 1, "Palladine")});
  winner->Stats.NetWorth = 61;
  winner->Stats.MaxBoardUnits = 8;
  winner->Stats.RoundsWon = 9;
  winner->Stats.RoundsLost = 4;
  // One Halvaren type is short of the first tier at two, so this row must end up without any
  // synergy.
  auto second = Player("Brannoc", 2, {unit(2, ST::FACTION_HALVAREN, {}, 2, "Palladine")});
  auto unplaced = Player("Quill", 0);
  auto data = std::make_shared<PostMatchData>();
  data->Players = BattlePlayerList{second, winner, unplaced};

  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    // The standings are set again in each round, so the portrait round does not depend on what the
    // landscape page did with them.
    DataManager::LatestPostMatchData(data);
    ShowResults(format);
    PostMatch_Page* page = Results();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ContentFormat(), format);
    // Place 0 sorts before 1 and 2, so Quill leads. The row objects follow the same order, which
    // is what lets the indices 0, 1 and 2 below stand for Quill, Ysolde and Brannoc.
    EXPECT_EQ(Names(page->sortingParticipants), (std::vector<std::string>{"Quill", "Ysolde", "Brannoc"}));
    ASSERT_EQ(page->instantiatedParticipantObjects.size(), 3u);
    PostMatchParticipant* none = page->instantiatedParticipantObjects[0].Get();
    PostMatchParticipant* first = page->instantiatedParticipantObjects[1].Get();
    PostMatchParticipant* other = page->instantiatedParticipantObjects[2].Get();
    ASSERT_TRUE(none && first && other);

    // Only the top row carries the column headers.
    for (auto* header : {&none->networthHeader, &none->unitCountHeader, &none->winLossHeader, &none->rosterLabel,
                         &none->synergiesLabel}) {
      EXPECT_TRUE(Shown(*header));
      EXPECT_FALSE(Text(*header).empty());
    }
    EXPECT_EQ(Text(none->networthHeader), TranslatedTerm::Common::Networth());
    EXPECT_EQ(Text(none->winLossHeader), TranslatedTerm::Common::WinLoss());
    for (PostMatchParticipant* row : {first, other})
      for (auto* header :
           {&row->networthHeader, &row->unitCountHeader, &row->winLossHeader, &row->rosterLabel, &row->synergiesLabel})
        EXPECT_FALSE(Shown(*header));

    // Numbers and the badge of the place (none for place 0).
    EXPECT_EQ(Text(first->playerNameLabel), "Ysolde");
    EXPECT_EQ(Text(first->networthNumberLabel), "61");
    EXPECT_EQ(Text(first->unitCountNumberLabel), "8");
    EXPECT_EQ(Text(first->winLossNumberLabel), "9-4");
    // Collects the places of all badges that are switched on; index 0 is place 1. Returning the
    // whole list rather than the first hit also catches a second badge left on by mistake.
    auto badges = [](const PostMatchParticipant& row) {
      std::vector<int> shown;
      for (std::size_t i = 0; i < row.placementImages.size(); ++i)
        if (row.placementImages[i].Get()->node()->activeSelf()) shown.push_back(int(i) + 1);
      return shown;
    };
    EXPECT_EQ(badges(*first), std::vector<int>{1});
    EXPECT_EQ(badges(*other), std::vector<int>{2});
    EXPECT_TRUE(badges(*none).empty());

    // Every copy gets a cell with its own stars.
    ASSERT_EQ(first->instantiatedUnits.size(), 4u);
    // Roster order: the three Ventrix copies at levels 3, 1 and 2, then Palladine at 1. Cells must
    // neither merge copies nor sort them.
    const int levels[] = {3, 1, 2, 1};
    for (std::size_t i = 0; i < 4; ++i) {
      const UnitObjectPostmatch* cell = first->instantiatedUnits[i].Get();
      ASSERT_NE(cell, nullptr);
      int stars = 0;
      // An active star node adds 1 and an inactive one adds 0, so the sum is the number of stars
      // that are lit.
      for (const auto& s : cell->starHolder) stars += s.Get()->activeSelf();
      EXPECT_EQ(stars, levels[i]) << "cell " << i;
      EXPECT_EQ(cell->unitRankHolder, levels[i]);
    }
    // Halvaren (two types) completes its first tier; Fighter (one type) does not.
    ASSERT_EQ(first->instantiatedSynegies.size(), 1u);
    EXPECT_EQ(first->instantiatedSynegies[0].Get()->synergyInfo->Type, ST::FACTION_HALVAREN);
    EXPECT_TRUE(other->instantiatedSynegies.empty());
    // Looks at the holder's children instead of the row's own list. A widget is set up for Fighter
    // as well and then switched off, and the list alone could not tell whether it is really
    // hidden.
    int shownWidgets = 0;
    for (int i = 0; i < first->synergiesLayoutGroup.Get()->childCount(); ++i)
      shownWidgets += first->synergiesLayoutGroup.Get()->GetChild(i)->activeSelf();
    EXPECT_EQ(shownWidgets, 1) << "the incomplete synergy stays hidden";

    // A tap on a cell opens the unit card of the layout with the unit's name.
    UnitObjectPostmatch* cell = first->instantiatedUnits[3].Get();
    // Cell 3 holds the row's only Palladine, so the name and the initial checked below cannot have
    // come from one of the Ventrix cells.
    cell->buttonClickBehaviour.Get()->OnButtonClick();
    HoverBoxManager* boxes = GUIManager::HoverBox();
    EXPECT_EQ(boxes->CurrentHoverBoxType(), format == GameFormatType::LANDSCAPE
                                                ? HoverBoxConfig::Type::POSTMATCH_UNITINFO
                                                : HoverBoxConfig::Type::POSTMATCH_UNITINFO_PORTRAIT);
    auto* card = dynamic_cast<InfoWindowUnit_Postmatch*>(boxes->CurrentHoverBox());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->node()->activeInHierarchy());
    ASSERT_NE(card->unitNameLabel.Get(), nullptr);
    EXPECT_TRUE(card->unitNameLabel.Get()->node()->IsChildOf(card->node())) << "the shown card's own label";
    EXPECT_EQ(Text(card->unitNameLabel), "Palladine");
    EXPECT_EQ(Text(card->unitInitialLabel), "P") << "no illustration: the initial stands in";
    // Closing the card here means the next round's checks look at a card opened in that round, not
    // at this one.
    boxes->Hide(true);
  }
}

// Calls the button's handlers in the order a pointer would cause them: enter, leave, click. The
// hover effect must be on only between the first two.
TEST_F(PostMatchPageTest, TheMainMenuButtonLeavesForTheMainPage) {
  auto data = std::make_shared<PostMatchData>();
  data->Players = BattlePlayerList{Player("Ysolde", 1)};
  DataManager::LatestPostMatchData(data);
  ShowResults(GameFormatType::LANDSCAPE);
  PostMatch_Page* page = Results();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->mainMenuButton.Get(), nullptr);
  page->mainMenuButton.Get()->OnMouseOverBegin();
  EXPECT_TRUE(page->hoverEffect.Get()->activeSelf());
  page->mainMenuButton.Get()->OnMouseOverStop();
  EXPECT_FALSE(page->hoverEffect.Get()->activeSelf());
  page->mainMenuButton.Get()->OnButtonClick();
  // The click only starts the page change, so the result has to be waited for.
  ASSERT_TRUE(
      harness.StepUntil([] { return GUIManager::Page()->CurrentPageInfo().pageState == PageState::MAIN; }, 600));
}

// The captain's model is loaded through the army, so a catalogue with one captain is prepared
// before any page is shown. The two rounds then differ in one thing: whether the row is switched
// off while its taunt is still pending.
TEST_F(PostMatchPageTest, TheCaptainTauntsOnceAfterItsWaitAndARowSwitchedOffBeforeDropsTheTaunt) {
  BattlefieldComponents::RegisterComponentTypes();  // the captain model's controller
  // Address and scales come from these two callbacks, which are put in place before the catalogue
  // is read.
  army->Sources.CaptainAddress = [](Captain::CaptainType t) {
    return ContentAddressHelper::GetCaptainAddressFromID(t);
  };
  army->Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{1.2f, 0.9f}; };
  ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(R"({"data":{"captains":[{"type":"ordrugg_one","health":30}]}})")));
  army->AllCaptainAddresses = engine::ContentStore::Of(harness.world()).AddressesOfLabel("Captain");
  auto player = Player("Ysolde", 1);
  player->Stats.Captain = army->CloneCaptainData(Captain::CaptainType::ORDRUGG);
  // A row given a null captain simply loads no model, so without this check a failed clone would
  // show up only as a timeout further down.
  ASSERT_NE(player->Stats.Captain, nullptr);
  auto data = std::make_shared<PostMatchData>();
  data->Players = BattlePlayerList{player};
  // Counts the exact log lines instead of looking for one, so that a taunt played twice is caught
  // as well.
  auto taunts = [](const engine::Animator& a) {
    int n = 0;
    for (const std::string& line : a.LogLines()) n += line == "trigger PlayTaunt";
    return n;
  };

  for (bool leaveEarly : {false, true}) {
    SCOPED_TRACE(leaveEarly ? "switched off before the taunt" : "staying");
    DataManager::LatestPostMatchData(data);
    ShowResults(GameFormatType::LANDSCAPE);
    PostMatch_Page* page = Results();
    ASSERT_NE(page, nullptr);
    PostMatchParticipant* row = page->instantiatedParticipantObjects.at(0).Get();
    ASSERT_NE(row, nullptr);
    // The model arrives through a callback. The row stores the captain first and finishes layer,
    // scale, camera and taunt timer in the same call, so all of them can be checked once this wait
    // ends.
    ASSERT_TRUE(harness.StepUntil([&] { return row->instantiatedCaptain.Get() != nullptr; }, 600));
    CaptainController* captain = row->instantiatedCaptain.Get();
    // The model stands at the spawn point, in the row camera's layer, at its interface scale.
    EXPECT_EQ(captain->node()->parent(), row->modelSpawnPoint.Get());
    EXPECT_EQ(captain->node()->layer(), row->cameraCharacterModel.Get()->node()->layer());
    EXPECT_FLOAT_EQ(captain->node()->localScale().x, player->Stats.Captain->ModelScaleUI);
    EXPECT_TRUE(row->cameraCharacterModel.Get()->enabled());
    EXPECT_TRUE(row->rawImageRenderTexture.Get()->enabled());
    ASSERT_NE(captain->animator, nullptr);
    // The shortest possible wait is 0.5 seconds and the model has only just arrived, so no draw
    // from the range can have fired yet.
    EXPECT_EQ(taunts(*captain->animator), 0) << "no taunt before the wait";
    // This has to be a copy: disabling the row clears its list, and the ids are needed afterwards
    // to ask whether those tweens still run.
    const std::vector<engine::TweenId> pending = row->tweenList;
    ASSERT_FALSE(pending.empty());
    if (leaveEarly) {
      // A row switched off (the page leaving) drops its pending taunt.
      row->node()->SetActive(false);
      for (engine::TweenId id : pending) EXPECT_FALSE(engine::Tweens::IsRunning(id)) << "tween " << id;
      EXPECT_TRUE(row->tweenList.empty());
      // Waits past the longest possible delay: 4.0 plus 0.2 seconds, so from world time 10 the
      // wait ends at 14.2. Whatever delay was drawn, a taunt that had not been cancelled would
      // have played by then.
      const double until = harness.world().time() + PostMatchParticipant::TAUNT_DELAY_MAX + 0.2;
      ASSERT_TRUE(harness.StepUntil([&] { return harness.world().time() >= until; }));
      EXPECT_EQ(taunts(*captain->animator), 0);
      continue;
    }
    // The same span as in the other round, but here the row stays on, so exactly one taunt must
    // have been triggered by its end.
    const double until = harness.world().time() + PostMatchParticipant::TAUNT_DELAY_MAX + 0.2;
    ASSERT_TRUE(harness.StepUntil([&] { return harness.world().time() >= until; }));
    EXPECT_EQ(taunts(*captain->animator), 1);
  }
}

}  // namespace
}  // namespace Skarnvald
