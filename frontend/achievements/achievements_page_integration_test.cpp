// The achievements page as the game ships it, against the HTTPS test server: the shipped
// layouts bind, the overview counts and bars, the category tabs, the inspection dialog and
// the featuring flow that saves a showcase slot and reloads the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "frontend/achievements/achievement_inspection_modal.h"
#include "frontend/achievements/achievement_overview.h"
#include "frontend/achievements/achievement_tab.h"
#include "frontend/achievements/achievements_page.h"
#include "frontend/achievements/page_element_achievement.h"
#include "frontend/achievements/total_achievement_rank_object.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/localize_helper.h"
#include "game/helpers/page_options.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using Style = PageElement_Achievement::DisplayStyle;
using T = AchievementType;

// Two completed (one of them in the army), one silver, unreached ones in every group and
// an id the client does not know (counted in the match group, shown in no tab).
constexpr const char* kAchievements = R"([
  {"type": "big_spender", "current_value": 50, "goal_value": 50, "reached_level": 3, "max_level": 3, "reached_time": 300},
  {"type": "veteran", "current_value": 40, "goal_value": 100, "reached_level": 1, "max_level": 3, "reached_time": 500},
  {"type": "winning_spree", "current_value": 2, "goal_value": 5, "reached_level": 0, "max_level": 3},
  {"type": "pyromancer", "current_value": 0, "goal_value": 10, "reached_level": 0, "max_level": 3},
  {"type": "mystery_of_the_month", "current_value": 1, "goal_value": 2, "reached_level": 0, "max_level": 3},
  {"type": "faction.krevvin.acc", "current_value": 8, "goal_value": 8, "reached_level": 3, "max_level": 3, "reached_time": 500},
  {"type": "loyal_player", "current_value": 3, "goal_value": 7, "reached_level": 0, "max_level": 3},
  {"type": "filthy_rich", "current_value": 0, "goal_value": 1, "reached_level": 0, "max_level": 1}])";

// Wraps a JSON value as the data member of the reply to the achievements request. The value is
// pasted in as it stands, so it has to be complete JSON, and the two closing braces after it end
// the json object and the rule itself.
std::string AchievementsRule(const std::string& data) {
  return R"({"path": "/api/achievement/get-achievements", "json": {"data": )" + data + "}}";
}

// Joins the list above with one featured entry for slot 2. That entry is of type lucky, which is
// not in the list, so a showcase that shows it must have taken it from the featured part of the
// reply. The first literal is made a std::string because two plain literals cannot be joined with
// +.
std::string FullReply() {
  return AchievementsRule(std::string(R"({"achievements": )") + kAchievements +
                          R"(, "featured": {"slot2": {"type": "lucky", "reached_level": 3, "max_level": 3}}})");
}

// Brings up the real UI manager content on the test server's harness for each test. A test sets
// the server's replies first, then shows the page through ShowPage, and uses WaitForPage again
// whenever an action makes the page load anew.
class AchievementsPageTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the harness is used by the lines below.
    OnlineNetTest::SetUp();
    // The component types are registered before any content is instantiated, since layouts refer
    // to their components by registered name.
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();  // the UI manager content names the battle interface's pooled widgets
    RegisterFrontendPageTypes();
    store = &engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store->OpenDefault(&error)) << error;
    gui = store->InstantiateAsync("Managers/GUI Manager");
    // The load is asynchronous and needs the harness to step. IsDone tells only that it has ended,
    // so success is asserted separately with the error text.
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 100));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    // The score comes from the user data and not from the achievements reply. The overview test
    // expects it back as the text 140.
    DataManager::User().AchievementScore = 140;
  }

  // Shows the page and waits until its preparation has read `loads` replies in total.
  Achievements_Page* ShowPage(PageOptionsPtr options, std::size_t loads = 1) {
    // Show only starts the page change, so the caller gets its page from the wait that follows.
    GUIManager::Page()->Show(PageState::ACHIEVEMENTS, std::move(options), false);
    return WaitForPage(loads);
  }
  // Waits for three things at once: the current page is an achievements page, the page change is
  // over, and at least the given number of load requests has been recorded. The count is a running
  // total, so a test that expects a reload passes 2, then 3. Without it the wait could end on the
  // old page, which has the same type as its successor.
  Achievements_Page* WaitForPage(std::size_t loads) {
    Achievements_Page* page = nullptr;
    const bool shown = RunUntil([&] {
      // The cast gives null while another page is current, which keeps the wait going.
      page = dynamic_cast<Achievements_Page*>(GUIManager::Page()->CurrentPageInfo().page());
      return page && !GUIManager::Page()->IsShowing() && RequestsTo(kLoad).size() >= loads;
    });
    EXPECT_TRUE(shown);
    // After a timeout the result is null even if a page was found, so callers stop at their
    // ASSERT_NE instead of testing a half-prepared page.
    return shown ? page : nullptr;
  }

  // An unbound label gives a placeholder text, so a comparison fails with a readable message
  // instead of dereferencing null.
  static std::string Text(const engine::Weak<engine::Label>& label) {
    return label.Get() ? label.Get()->text() : "<no label>";
  }
  // A null node counts as not shown, so a check that a part is shown also proves that it is bound.
  static bool Shown(const engine::Node* node) { return node && node->activeInHierarchy(); }
  template <typename C>
  static bool Shown(const engine::Weak<C>& c) {
    // Takes a weak reference to a component and asks the node it sits on. Weak references to nodes
    // go through the overload above by way of Get.
    return c.Get() && c.Get()->node()->activeInHierarchy();
  }
  // Lists the achievement types in tile order. Each tile must be alive and already set up, as both
  // are dereferenced unchecked.
  static std::vector<T> TileTypes(const AchievementTab& tab) {
    std::vector<T> out;
    for (const auto& t : tab.instantiatedAchievements) out.push_back(t.Get()->CurrentAchievement->Type);
    return out;
  }

  // Must be the same path as in AchievementsRule, since WaitForPage counts the requests made to
  // it.
  static constexpr const char* kLoad = "/api/achievement/get-achievements";
  engine::ContentStore* store = nullptr;
  engine::InstanceHandle gui;
};

// Instantiates both layouts directly from their templates, without a page manager or a server
// reply, so a failure here points at the layout's bindings and not at loading.
TEST_F(AchievementsPageTest, BothLayoutsBindEveryPartOfThePage) {
  for (const char* address : {"Pages/Achievements Landscape", "Pages/Achievements Portrait"}) {
    SCOPED_TRACE(address);
    std::string error;
    auto t = store->LoadTemplateNow(address, error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate();
    ASSERT_NE(node, nullptr);
    auto* page = node->GetComponent<Achievements_Page>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ContentFormatIsLandscape(), std::string(address).ends_with("Landscape"));
    // The sizes are asserted before the loop indexes both lists up to 4.
    ASSERT_EQ(page->inActiveTabs.size(), 5u);
    ASSERT_EQ(page->activeTabs.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      ASSERT_NE(page->inActiveTabs[static_cast<std::size_t>(i)].Get(), nullptr);
      // The sibling index is what a click turns into a tab number, so moving a button in the
      // layout would make it open another tab.
      EXPECT_EQ(page->inActiveTabs[static_cast<std::size_t>(i)].Get()->node()->GetSiblingIndex(), i);
      EXPECT_NE(page->activeTabs[static_cast<std::size_t>(i)].Get(), nullptr);
    }
    AchievementOverview* o = page->achievementOverviewHolder.Get();
    ASSERT_NE(o, nullptr);
    // The list holds addresses of the weak references, so the loop reads the overview's own
    // fields.
    for (const auto* tile : {&o->showcaseAchievement1, &o->showcaseAchievement2, &o->showcaseAchievement3,
                             &o->latestAchievement1, &o->latestAchievement2}) {
      ASSERT_NE(tile->Get(), nullptr);
      EXPECT_NE(tile->Get()->progressBarFill.Get(), nullptr);
      EXPECT_NE(tile->Get()->blankModeHolder.Get(), nullptr);
    }
    EXPECT_NE(o->totalAchievementRank.Get(), nullptr);
    EXPECT_NE(o->progressBarHiddenFlare.Get(), nullptr);
    EXPECT_NE(o->labelArmy.Get(), nullptr);
    for (auto* tab : {page->matchTabHolder.Get(), page->armyTabHolder.Get(), page->profileTabHolder.Get(),
                      page->hiddenTabHolder.Get()}) {
      ASSERT_NE(tab, nullptr);
      // Each tab makes its tiles from this template, so it has to be bound in all four.
      EXPECT_TRUE(static_cast<bool>(tab->achievementTemplate));
    }
    engine::Destroy(node);
  }
}

TEST_F(AchievementsPageTest, TheOverviewCountsShowcasesAndListsTheLatest) {
  // The reply is set before the page is shown, because the page sends its request while it is
  // being prepared.
  Serve(FullReply());
  Achievements_Page* page = ShowPage(PageOptions::GetInstance());
  ASSERT_NE(page, nullptr);
  AchievementOverview* o = page->achievementOverviewHolder.Get();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(Shown(o->node()));
  // All eight entries are kept, including the one whose id the client does not know.
  EXPECT_EQ(page->achievementsFromData.size(), 8u);

  EXPECT_EQ(Text(o->totalAchievementRank.Get()->rankLabel), "140");
  // The label, fill and flare members are references into the overview, so the rows are valid only
  // while this page lives.
  struct Bar {
    const char* name;
    const engine::Weak<engine::Label>& label;
    const engine::Weak<engine::Image>& fill;
    const engine::Weak<engine::Node>& flare;
    std::string text;
    float fill_amount;
    bool flare_shown;
  };
  // An achievement counts as done at its highest level. Big spender and the army one are at 3 of
  // 3, which gives 2 of 8 or 0.25 in total; veteran at 1 of 3 does not count. The match group has
  // one done of five, or 0.2. The total and match texts have no spaces around the slash, while the
  // other three have. The flare shows only on the partly filled bars, not at 0 or 1.
  const Bar bars[] = {
      {"total", o->totalProgressLabel, o->progressBarTotal, o->progressBarTotalFlare, "2/8", 0.25f, true},
      {"match (the unknown id counts)", o->labelMatch, o->progressBarMatch, o->progressBarMatchFlare, "1/5", 0.2f,
       true},
      {"army, all done", o->labelArmy, o->progressBarArmy, o->progressBarArmyFlare, "1 / 1", 1.0f, false},
      {"profile, none done", o->labelProfile, o->progressBarProfile, o->progressBarProfileFlare, "0 / 1", 0.0f, false},
      {"hidden, none done", o->labelHidden, o->progressBarHidden, o->progressBarHiddenFlare, "0 / 1", 0.0f, false},
  };
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(Text(b.label), b.text);
    ASSERT_NE(b.fill.Get(), nullptr);
    EXPECT_FLOAT_EQ(b.fill.Get()->fillAmount(), b.fill_amount);
    EXPECT_EQ(Shown(b.flare.Get()), b.flare_shown);
  }
  const float width = o->progressBarTotalRect.Get()->size().x;
  ASSERT_GT(width, 0);
  // The flare sits at the end of the filled part, measured from the middle of the bar. With a
  // width of 400 and a fill of 0.25 that is -200 + 100 = -100.
  auto flareAt = [](const engine::Weak<engine::Node>& flare) {
    return flare.Get()->GetComponent<engine::RectTransform>()->anchoredPosition;
  };
  EXPECT_FLOAT_EQ(flareAt(o->progressBarTotalFlare).x, -width / 2 + width * 0.25f);
  EXPECT_FLOAT_EQ(flareAt(o->progressBarTotalFlare).y, 0);
  const float matchWidth = o->progressBarMatchRect.Get()->size().x;
  // The same sum with the match bar's own width: at 400 and a fill of 0.2 it gives -200 + 80 =
  // -120.
  EXPECT_FLOAT_EQ(flareAt(o->progressBarMatchFlare).x, -matchWidth / 2 + matchWidth * 0.2f);

  // Only the second slot is featured.
  EXPECT_TRUE(Shown(o->emptyAchievement1Holder.Get()));
  EXPECT_FALSE(Shown(o->emptyAchievement2Holder.Get()));
  EXPECT_TRUE(Shown(o->emptyAchievement3Holder.Get()));
  // Asserted, because the next line dereferences the tile and its achievement.
  ASSERT_TRUE(Shown(o->showcaseAchievement2));
  EXPECT_EQ(o->showcaseAchievement2.Get()->CurrentAchievement->Type, T::LUCKY);
  EXPECT_FALSE(Shown(o->showcaseAchievement2.Get()->achievementHeader)) << "showcases show the icon only";
  EXPECT_FALSE(Shown(o->showCaseAchievementHolder2)) << "no featuring without the option";

  // Latest first; the tie at 500 keeps the list's order.
  ASSERT_TRUE(o->latestAchievement1.Get()->CurrentAchievement);
  // Three entries have a reached time: veteran and the army one at 500, and big spender at 300.
  // With two places, big spender drops out.
  EXPECT_EQ(o->latestAchievement1.Get()->CurrentAchievement->Type, T::VETERAN);
  EXPECT_EQ(o->latestAchievement2.Get()->CurrentAchievement->Type, T::KREVVIN_COLLECTOR);
  EXPECT_FALSE(Shown(o->latestAchievement1.Get()->blankModeHolder.Get()));
  EXPECT_EQ(o->latestAchievement1.Get()->iconImage.Get()->sprite(), "achievements/icon_veteran");
  EXPECT_EQ(o->latestAchievement1.Get()->frameImage.Get()->sprite(), "achievements/frame_copper")
      << "reached one level of three";
}

// Opens each category tab by its button and checks the tile order, the style chosen for each tile
// and what that style does to the tile's parts.
TEST_F(AchievementsPageTest, EachTabShowsItsGroupInTierAndProgressOrderWithItsStyles) {
  Serve(FullReply());
  Achievements_Page* page = ShowPage(PageOptions::GetInstance());
  ASSERT_NE(page, nullptr);
  struct Tile {
    T type;
    Style style;
  };
  struct Case {
    int index;
    AchievementTab* tab;
    std::vector<Tile> tiles;
  };
  // The match rows cover four styles: all levels reached hides the bar, some level reached is
  // full, progress without a level is shaded with a coloured bar, and no progress is shaded
  // throughout. Veteran at 40 of 100 and winning spree at 2 of 5 are both at 0.4, but veteran has
  // reached a level and winning spree has not. The unknown id has no row, as no tab shows it.
  const Case cases[] = {
      {1,
       page->matchTabHolder.Get(),
       {{T::BIG_SPENDER, Style::NO_PROGRESS_BAR},
        {T::VETERAN, Style::FULL},
        {T::WINNING_SPREE, Style::SHADED_WITH_BAR},
        {T::PYROMANCER, Style::SHADED}}},
      {2, page->armyTabHolder.Get(), {{T::KREVVIN_COLLECTOR, Style::NO_PROGRESS_BAR}}},
      {3, page->profileTabHolder.Get(), {{T::LOYAL_PLAYER, Style::SHADED_WITH_BAR}}},
      {4, page->hiddenTabHolder.Get(), {{T::FILTHY_RICH, Style::HIDDEN}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_NE(c.tab, nullptr);
    // Calls the button's handler directly, so no pointer input takes part in the switch.
    page->inActiveTabs[static_cast<std::size_t>(c.index)].Get()->OnButtonClick();
    harness.StepFrame();
    EXPECT_TRUE(Shown(c.tab->node()));
    EXPECT_FALSE(Shown(page->achievementOverviewHolder.Get()->node()));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Shown(page->activeTabs[static_cast<std::size_t>(i)].Get()->node()), i == c.index) << "tab " << i;
    std::vector<T> types;
    for (const Tile& t : c.tiles) types.push_back(t.type);
    // Compares whole lists, so the count is proved as well and the loop below can index the tiles
    // by row.
    ASSERT_EQ(TileTypes(*c.tab), types);
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
      PageElement_Achievement* tile = c.tab->instantiatedAchievements[i].Get();
      SCOPED_TRACE(static_cast<int>(c.tiles[i].type));
      EXPECT_EQ(c.tab->GetDisplayType(*tile->CurrentAchievement), c.tiles[i].style);
      const Style s = c.tiles[i].style;
      const bool shaded = s == Style::SHADED || s == Style::SHADED_WITH_BAR;
      EXPECT_FLOAT_EQ(tile->canvasGroup.Get()->alpha(), shaded ? PageElement_Achievement::SHADED_ALPHA : 1.0f);
      // The hidden style keeps its bar too: leaving blank mode shows every part, and that style
      // then changes nothing.
      EXPECT_EQ(Shown(tile->progressBarHolder.Get()), s != Style::NO_PROGRESS_BAR);
      const engine::Color icon = tile->iconImage.Get()->color();
      const engine::Color fill = tile->progressBarFill.Get()->color();
      // With the tile's default colours, greyed out has red at 0 and normal has it at 1, so the
      // red channel tells them apart.
      EXPECT_EQ(icon.r, shaded ? tile->greyedOut.r : tile->normalColor.r);
      EXPECT_EQ(fill.g, s == Style::SHADED ? tile->greyedOut.g : tile->normalColor.g);
      // Unreached and hidden achievements can be tapped as well, since the dialog is also where
      // their progress is read.
      EXPECT_TRUE(tile->button.Get()->isInteractable());
    }
  }
  // Back on the overview, then on the match tab again: the tiles are made anew, not added.
  page->inActiveTabs[0].Get()->OnButtonClick();
  EXPECT_TRUE(Shown(page->achievementOverviewHolder.Get()->node()));
  EXPECT_FALSE(Shown(page->matchTabHolder.Get()->node()));
  page->inActiveTabs[1].Get()->OnButtonClick();
  harness.StepFrame();
  // Four is the number of match achievements the client knows. A tab that added to its old tiles
  // would hold eight after this second visit.
  EXPECT_EQ(page->matchTabHolder.Get()->layoutHolder.Get()->childCount(), 4);
}

// Follows the whole featuring flow: tile, dialog, page in featuring mode, slot button, save
// request, and the page back in its plain form.
TEST_F(AchievementsPageTest, ATileOpensTheInspectionDialogAndAReachedOneCanBeFeaturedIntoASlot) {
  // The second rule starts with a comma because it continues the list of rules begun by the first.
  Serve(FullReply() + R"(, {"path": "/api/featured/set-achievement", "json": {"data": {}}})");
  Achievements_Page* page = ShowPage(PageOptions::GetInstance());
  ASSERT_NE(page, nullptr);
  page->inActiveTabs[1].Get()->OnButtonClick();
  AchievementTab* match = page->matchTabHolder.Get();
  // Tiles 2 and 1 are used below, so at least three must exist.
  ASSERT_GE(match->instantiatedAchievements.size(), 3u);

  // An unreached achievement: progress, but no feature button.
  match->instantiatedAchievements[2].Get()->button.Get()->OnButtonClick();
  ModalManager* modals = GUIManager::Modal();
  AchievementInspection_Modal* dialog = nullptr;
  // The dialog is handed over through a callback and then animates in, so the wait ends only when
  // it is current, visible and at rest.
  ASSERT_TRUE(RunUntil([&] {
    dialog = dynamic_cast<AchievementInspection_Modal*>(modals->CurrentModal());
    return dialog && modals->ModalIsVisible() && !modals->IsAnimating();
  }));
  EXPECT_EQ(Text(dialog->progressLabel), "2/5");
  EXPECT_FALSE(Shown(dialog->featureButton));
  EXPECT_EQ(Text(dialog->nameHeader), LocalizeHelper::GetAchievementHeader(T::WINNING_SPREE).value_or(""));
  // The tile inside the dialog cannot be tapped, so it does not open a second dialog.
  EXPECT_FALSE(dialog->achievementObject.Get()->button.Get()->isInteractable());
  dialog->backButton.Get()->OnButtonClick();
  // The first dialog must be fully gone, or the next wait could be met by it and read the wrong
  // achievement.
  ASSERT_TRUE(RunUntil([&] { return !modals->ModalIsVisible() && !modals->IsAnimating(); }));

  // The veteran has reached a level: feature it.
  match->instantiatedAchievements[1].Get()->button.Get()->OnButtonClick();
  ASSERT_TRUE(RunUntil([&] {
    dialog = dynamic_cast<AchievementInspection_Modal*>(modals->CurrentModal());
    return dialog && modals->ModalIsVisible() && !modals->IsAnimating();
  }));
  EXPECT_EQ(Text(dialog->progressLabel), "40/100");
  ASSERT_TRUE(Shown(dialog->featureButton));
  dialog->featureButton.Get()->OnButtonClick();

  // The second load belongs to the page shown in featuring mode. A page is made fresh on every
  // show, so the pointer is replaced and the old page's parts, such as the match tab, are not used
  // after this.
  page = WaitForPage(2);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isInFeaturedMode);
  ASSERT_TRUE(page->featuringAchievementHolder);
  EXPECT_EQ(page->featuringAchievementHolder->Type, T::VETERAN);
  AchievementOverview* o = page->achievementOverviewHolder.Get();
  // All three slots become buttons, the filled second one as well as the two empty ones.
  for (const auto* holder :
       {&o->showCaseAchievementHolder1, &o->showCaseAchievementHolder2, &o->showCaseAchievementHolder3})
    EXPECT_TRUE(Shown(*holder));
  EXPECT_FALSE(GUIManager::Page()->HistoryExists()) << "featuring adds no back history";

  o->showCaseAchievementHolder3.Get()->OnButtonClick();
  ASSERT_TRUE(RunUntil([&] { return !RequestsTo("/api/featured/set-achievement").empty(); }));
  const auto saved = RequestsTo("/api/featured/set-achievement");
  // One click must save exactly once.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Form("achievement"), "veteran");
  // Slots are numbered from 1 in the request, so the third holder sends 3.
  EXPECT_EQ(saved[0].Form("slot"), "3");

  // The page shows itself anew out of featuring mode and loads the list again.
  page = WaitForPage(3);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isInFeaturedMode);
  EXPECT_FALSE(page->featuringAchievementHolder);
  EXPECT_FALSE(Shown(page->achievementOverviewHolder.Get()->showCaseAchievementHolder3));
}

// Covers a reply that lacks the list and a call that fails with status 500. Both must still end in
// a shown page with zero counts.
TEST_F(AchievementsPageTest, AnEmptyOrFailedLoadShowsAnEmptyOverview) {
  struct Case {
    const char* name;
    std::string rule;
  };
  const Case cases[] = {
      {"a reply without achievements", AchievementsRule("{}")},
      {"a failed call", R"({"path": "/api/achievement/get-achievements", "status": 500, "body": "down"})"},
  };
  Serve("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Sets the transcript directly, so it has to name the reply to /generate_204 itself beside the
    // rule of the case.
    ASSERT_TRUE(server.SetTranscript(
        R"({"http": [{"method": "GET", "path": "/generate_204", "status": 204, "body": ""}, )" + c.rule + "]}", &error))
        << error;
    // Clears the recorded requests so that the wait for one load counts this case's own request.
    // Otherwise the second case would be satisfied by the request of the first.
    server.ClearRecords();
    Achievements_Page* page = ShowPage(PageOptions::GetInstance());
    ASSERT_NE(page, nullptr);
    AchievementOverview* o = page->achievementOverviewHolder.Get();
    EXPECT_TRUE(Shown(o->node()));
    // With no achievements the counts read zero of zero, and the bar fill below must come out as 0
    // in spite of the zero total.
    EXPECT_EQ(Text(o->totalProgressLabel), "0/0");
    EXPECT_EQ(Text(o->labelMatch), "0/0");
    EXPECT_EQ(Text(o->labelHidden), "0 / 0");
    EXPECT_FLOAT_EQ(o->progressBarArmy.Get()->fillAmount(), 0.0f);
    EXPECT_TRUE(Shown(o->latestAchievement1.Get()->blankModeHolder.Get()));
    EXPECT_FALSE(Shown(o->latestAchievement1.Get()->iconImage.Get()->node()));
    EXPECT_TRUE(Shown(o->latestAchievement2.Get()->blankModeHolder.Get()));
    for (const auto* empty : {&o->emptyAchievement1Holder, &o->emptyAchievement2Holder, &o->emptyAchievement3Holder})
      EXPECT_TRUE(Shown(empty->Get()));
    page->inActiveTabs[1].Get()->OnButtonClick();
    EXPECT_TRUE(page->matchTabHolder.Get()->instantiatedAchievements.empty());
  }
}

// A tab with more tiles than fit scrolls inside its area: the grid grows with its rows and
// the wheel moves it (a full army list holds about sixty).
TEST_F(AchievementsPageTest, ALongTabGrowsWithItsRowsAndScrollsWithTheWheel) {
  Serve(FullReply());
  Achievements_Page* page = ShowPage(PageOptions::GetInstance());
  ASSERT_NE(page, nullptr);
  page->inActiveTabs[2].Get()->OnButtonClick();
  harness.StepFrame();
  AchievementTab* tab = page->armyTabHolder.Get();
  ASSERT_NE(tab, nullptr);
  engine::Node* grid = tab->layoutHolder.Get();
  ASSERT_NE(grid, nullptr);
  // Plain nodes stand in for tiles, which gives the grid many rows without a longer server reply.
  // They join the one real army tile.
  for (int i = 0; i < 60; ++i) engine::Canvas::CreateRectNode("Cell", grid, {10, 10});
  // Gives the layout frames to resize the grid before it is measured.
  harness.StepFrames(2);
  const engine::UiRect view = engine::PointerRouter::ScreenRect(*tab->node());
  const engine::UiRect rows = engine::PointerRouter::ScreenRect(*grid);
  // Half as much again as the tab's height shows that the grid really outgrows its view.
  EXPECT_GT(rows.size().y, view.size().y * 1.5f) << "the grid keeps the tab's height";
  engine::PointerInput::Scroll(engine::PointerInput::CenterOf(*tab->node()), {0, -5});
  harness.StepFrames(2);
  // Compares the grid's top edge with its place before the wheel moved. The absolute value accepts
  // either direction, so only the distance counts.
  EXPECT_GT(std::abs(engine::PointerRouter::ScreenRect(*grid).max.y - rows.max.y), 50) << "the wheel does not scroll";
}

}  // namespace
}  // namespace Skarnvald
