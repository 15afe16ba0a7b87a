// The collection, mock-up, test and global-buff pages as a player reaches them: from the main
// page's INVENTORY and SHOP buttons, the hub's tiles and info bar, the help hub; their Parts'
// edge cases; and their 3D models and render textures given back when they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/pages/modal_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "battlefield/battlefield_components.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/media/render_texture.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "frontend/collection/inventory_hub_page.h"
#include "frontend/collection/inventory_units_page.h"
#include "frontend/help/how_to_global_buff_object.h"
#include "frontend/help/how_to_global_buffs_page.h"
#include "frontend/help/how_to_page.h"
#include "frontend/help/pop_up_how_to_buffs.h"
#include "frontend/help/testdata/help_fixture.h"
#include "frontend/main_page.h"
#include "frontend/mockups/battlepass_object.h"
#include "frontend/mockups/battlepass_page.h"
#include "frontend/mockups/battlepass_reward_modal.h"
#include "frontend/mockups/friend_object.h"
#include "frontend/mockups/friends_page.h"
#include "frontend/mockups/mockup_random.h"

namespace Skarnvald {
namespace {

using Format = GameFormatType;

// Builds on the help page fixture, which supplies the harness, the army and the Show, Back,
// WaitFor and UseFormat helpers. Adds model addresses, clicks checked by the pointer router, and a
// count of live models.
class CollectionPagesTest : public testing::HelpPageTest {
 protected:
  // The base set-up runs first because the lines after it already write to the army.
  void SetUp() override {
    HelpPageTest::SetUp();
    BattlefieldComponents::RegisterComponentTypes();  // the statue's and captain's models
    // The models the pages ask for stand in the content.
    army->AllUnitAddresses = {"Units/Glyphcaller", "Units/Palladine", "Units/Siravex",  "Units/CinderaxBerzerker",
                              "Units/Festerkin",   "Units/Ventrix",   "Units/Mirethane"};
    army->AllCaptainAddresses = {"Captains/Vethrisa"};
    // The unit is held in a static member, so one left by an earlier test would still be the
    // sheet's unit here. Emptying it makes the next visit draw a new one.
    InventoryUnits_Page::unitHolder.reset();
  }
  // Lets go of the static unit before the base class takes down what it was built from, the
  // reverse of the order in SetUp.
  void TearDown() override {
    InventoryUnits_Page::unitHolder.reset();
    HelpPageTest::TearDown();
  }
  PageState State() const { return GUIManager::Page()->CurrentPageInfo().pageState; }
  // Asks the page manager on each call instead of keeping the node, since each Show can put
  // another page in place.
  engine::Node* PageNode() const { return GUIManager::Page()->CurrentPageInfo().page()->node(); }
  // A player's click on a button of the current page: it must be the one hit there.
  void Click(engine::Node* n) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on and
    // its next checks fail too.
    ASSERT_NE(n, nullptr);
    // The debug GUI could lie over the button and take the click in its place. There may be none,
    // hence the null check.
    if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
    const engine::ClickResult click = engine::PointerRouter::Click(*n);
    EXPECT_TRUE(click.clicked) << n->name() << ": " << click.reason;
  }
  // The path starts at the root of the page shown at the time of the call. Click checks the result
  // for null; tests that use the node directly do not.
  engine::Node* Find(const std::string& path) const { return PageNode()->Find(path); }
  // The sheet draws among addresses the catalogue has records for.
  void SheetAddresses() { army->AllUnitAddresses = {"Units/Palladine", "Units/Ventrix", "Units/Mirethane"}; }
  // Counts the instances of the whole content store, not of one page, so tests compare it with a
  // count taken beforehand rather than with zero.
  static std::size_t LiveModels() { return engine::ContentStore::Current()->liveInstanceCount(); }
};

// --- reach

struct Road {
  // One way through the pages: a click on the button leads from one page to the other, and back
  // must return to the first. The name labels failures.
  const char* name;
  PageState from;
  const char* button;  // path on the page shown
  PageState to;
};

TEST_F(CollectionPagesTest, EveryPageIsReachedByAPlayersClickInBothFormatsAndBackReturns) {
  const std::vector<Road> roads = {
      {"main inventory", PageState::MAIN, "Inventory Button", PageState::INVENTORY_HUB},
      {"main shop", PageState::MAIN, "Shop Button", PageState::SHOP},
      {"hub units tile", PageState::INVENTORY_HUB, "Units Tile", PageState::INVENTORY_UNITS},
      {"hub battle pass", PageState::INVENTORY_HUB, "Battle Pass Button", PageState::BATTLEPASS},
      {"sheet friends", PageState::INVENTORY_UNITS, "Info Bar/Friends", PageState::FRIENDS},
      {"sheet news", PageState::INVENTORY_UNITS, "Info Bar/News", PageState::NEWS},
      {"sheet streaming", PageState::INVENTORY_UNITS, "Info Bar/Streaming", PageState::STREAMING},
      {"sheet help", PageState::INVENTORY_UNITS, "Info Bar/Help", PageState::HOW_TO},
      {"sheet shop", PageState::INVENTORY_UNITS, "Info Bar/Shop", PageState::SHOP},
      {"friends news", PageState::FRIENDS, "Info Bar/News", PageState::NEWS},
      {"help global buffs", PageState::HOW_TO, "Global Buffs Button", PageState::HOW_TO_GLOBAL_BUFFS},
  };
  // Eleven roads in two formats make 22 round trips. A page may lay out its buttons differently in
  // each format, so a button can be hit in one and covered in the other.
  for (Format format : {Format::LANDSCAPE, Format::PORTRAIT}) {
    UseFormat(format);
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (format == Format::LANDSCAPE ? " landscape" : " portrait"));
      // Each road opens its own starting page, so it does not depend on where the road before it
      // ended.
      Show(road.from, true);
      Click(Find(road.button));
      // The new page must have arrived before Back is pressed, or the press would act on the page
      // being left.
      WaitFor(road.to);
      // None is a dead end: back leads to where the player came from.
      Back();
      WaitFor(road.from);
    }
  }
}

TEST_F(CollectionPagesTest, TheHubInfoBarShowsInLandscapeOnlyAndItsTilesAnimateOrOnlyLog) {
  UseFormat(Format::PORTRAIT);
  Show(PageState::INVENTORY_HUB);
  EXPECT_FALSE(Current<Inventory_Hub_Page>()->infoBarHolder.Get()->activeSelf());
  EXPECT_FALSE(Current<Inventory_Hub_Page>()->holder3D.Get()->activeSelf());
  UseFormat(Format::LANDSCAPE);
  // The hub is shown again after the format change, and the pointer to it is fetched anew below,
  // because the earlier page object may be gone.
  Show(PageState::INVENTORY_HUB);
  auto* hub = Current<Inventory_Hub_Page>();
  EXPECT_TRUE(hub->infoBarHolder.Get()->activeSelf());
  // The test does not fix which statue the hub chooses, so it checks that the choice comes from
  // the list.
  EXPECT_NE(std::find(Inventory_Hub_Page::STATUE_ADDRESSES.begin(), Inventory_Hub_Page::STATUE_ADDRESSES.end(),
                      hub->unitChosen),
            Inventory_Hub_Page::STATUE_ADDRESSES.end());

  engine::LogCapture log;
  struct Tile {
    const char* path;
    const char* line;
  };
  for (const Tile& t : {Tile{"Captains Tile", ""}, Tile{"Effects Tile", "effectsButton Clicked"},
                        Tile{"Presentation Tile", "presentationButton Clicked"}}) {
    SCOPED_TRACE(t.path);
    Click(Find(t.path));
    // Two frames are enough for the press animation to begin, and the half second after it is
    // enough for it to end. The scale is read at both points: below 1 while pressed, exactly 1
    // once released.
    harness.StepFrames(2);
    EXPECT_LT(Find(t.path)->localScale().x, 1.0f);  // pressed in
    harness.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Find(t.path)->localScale().x, 1.0f);
    // These tiles open no page, so the hub must still be the current one.
    EXPECT_EQ(State(), PageState::INVENTORY_HUB);
    // A tile given without a line makes no claim about the log; the check is skipped for it.
    if (*t.line) {
      EXPECT_TRUE(log.Contains(t.line)) << t.line;
    }
  }
}

TEST_F(CollectionPagesTest, TheUnitSheetShowsTheSameUnitOnEveryVisitOfARun) {
  SheetAddresses();
  UseFormat(Format::LANDSCAPE);
  // Collects the distinct names: four visits to the same unit leave one entry, and a second entry
  // would mean a visit had drawn again.
  std::set<std::string> shown;
  for (int visit = 0; visit < 4; ++visit) {
    Show(PageState::INVENTORY_UNITS);
    auto* sheet = Current<InventoryUnits_Page>();
    // Showing the sheet must have filled the holder that SetUp emptied. It is asserted because the
    // next lines read through it.
    ASSERT_NE(InventoryUnits_Page::unitHolder, nullptr);
    EXPECT_EQ(sheet->unitNameLabel.Get()->text(), InventoryUnits_Page::unitHolder->Name);
    // The enumeration's name, not a translated faction name.
    EXPECT_EQ(sheet->factionLabel.Get()->text(), Faction::GetName(InventoryUnits_Page::unitHolder->Faction));
    shown.insert(sheet->unitNameLabel.Get()->text());
    // Leaving for the main page makes the next round a real new visit.
    Show(PageState::MAIN);
  }
  EXPECT_EQ(shown.size(), 1u);
  // A new run draws anew: over many runs more than one unit comes up.
  for (int run = 0; run < 40 && shown.size() < 2; ++run) {
    // Emptying the holder is what stands for a new run here. The loop ends as soon as a second
    // name appears, so 40 is a limit on bad luck, not the usual number of draws.
    InventoryUnits_Page::unitHolder.reset();
    Show(PageState::INVENTORY_UNITS);
    shown.insert(Current<InventoryUnits_Page>()->unitNameLabel.Get()->text());
  }
  EXPECT_GE(shown.size(), 2u);
}

TEST_F(CollectionPagesTest, AModelAddressWithoutACatalogueRecordStillShowsACatalogueUnit) {
  army->AllUnitAddresses = {"Units/Glyphcaller"};  // in the content, not in this catalogue
  engine::LogCapture log;
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    // With the holder empty, each of the five rounds has to draw again from the one address that
    // has no record, and so has to find a replacement.
    InventoryUnits_Page::unitHolder.reset();
    UseFormat(Format::LANDSCAPE);
    Show(PageState::INVENTORY_UNITS);
    ASSERT_NE(InventoryUnits_Page::unitHolder, nullptr);
    // The replacement must be a real catalogue unit with an address and a name to show, not a
    // blank one.
    EXPECT_FALSE(InventoryUnits_Page::unitHolder->ContentAddress.empty());
    EXPECT_FALSE(Current<InventoryUnits_Page>()->unitNameLabel.Get()->text().empty());
  }
  EXPECT_TRUE(log.Contains("has no catalogue record"));
}

TEST_F(CollectionPagesTest, EachTabShowsItsContentAndSelectedLookAlone) {
  UseFormat(Format::PORTRAIT);
  Show(PageState::INVENTORY_UNITS);
  auto* sheet = Current<InventoryUnits_Page>();
  // Both lists are indexed by tab number below, so a wrong length has to end the test before an
  // element is read.
  ASSERT_EQ(sheet->inActiveTabs.size(), 5u);
  ASSERT_EQ(sheet->activeTabs.size(), 5u);
  // Gathers the five separate holders in tab order, so that index i means the same tab here as in
  // the two lists.
  const engine::Weak<engine::Node> contents[] = {sheet->tab1ContentHolder, sheet->tab2ContentHolder,
                                                 sheet->tab3ContentHolder, sheet->tab4ContentHolder,
                                                 sheet->tab5ContentHolder};
  // Opens each tab once, never next to the one before, so a tab left open by an earlier step is
  // noticed. After tab 3 then tab 1, for example, content 3 must be hidden again.
  for (int tab : {3, 1, 4, 0, 2}) {
    SCOPED_TRACE(tab);
    Click(sheet->inActiveTabs[static_cast<std::size_t>(tab)].Get()->node());
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(contents[i].Get()->activeSelf(), i == tab) << i;
      EXPECT_EQ(sheet->activeTabs[static_cast<std::size_t>(i)].Get()->node()->activeSelf(), i == tab) << i;
    }
  }
  // A tab past the selected looks is skipped with a warning, not read past the list.
  engine::LogCapture log;
  // Two looks leave indexes 0 and 1, so tab 4 has content but no look. The content must open all
  // the same.
  sheet->activeTabs.resize(2);
  sheet->OpenTab(4);
  EXPECT_TRUE(contents[4].Get()->activeSelf());
  EXPECT_TRUE(log.Contains("no selected look for tab 4"));
}

// --- battle pass

TEST_F(CollectionPagesTest, TheProgressLineGrowsWithThePassLevel) {
  struct Case {
    int level;
    float height;
  };
  // The line starts at 195 for level 1 and gains 173 per level: level 2 gives 195 + 173 = 368, and
  // level 50 gives 195 + 49 * 173 = 8672.
  for (const Case& c : {Case{1, 195}, Case{2, 368}, Case{50, 8672}}) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(Battlepass_Page::LineHeight(c.level), c.height);
  }
  UseFormat(Format::LANDSCAPE);
  Show(PageState::BATTLEPASS);
  auto* page = Current<Battlepass_Page>();
  // The level is not fixed by this test, so its range is checked first and the line's height is
  // then compared with the height for whatever level came up.
  EXPECT_GE(page->currentBattlepassLevel, 1);
  EXPECT_LE(page->currentBattlepassLevel, 50);
  EXPECT_FLOAT_EQ(page->lineProgressGraphics.Get()->size().y,
                  Battlepass_Page::LineHeight(page->currentBattlepassLevel));
  EXPECT_EQ(page->instantiatedMissionObjects.size(), static_cast<std::size_t>(page->availableMissions));
  // Writes the level straight into the page and redraws the line by hand, which reaches the top
  // level whatever the page had drawn.
  page->currentBattlepassLevel = 50;
  page->SetMainLineProgress();
  EXPECT_FLOAT_EQ(page->lineProgressGraphics.Get()->size().y, 8672);
}

TEST_F(CollectionPagesTest, RowsUpToTheLevelAreClaimableTheLevelsRowHighlightedTheRestLocked) {
  UseFormat(Format::PORTRAIT);
  // Seeded before the page is shown, so that what the page draws from this generator while opening
  // repeats from run to run.
  MockupRandom::Seed(7);
  Show(PageState::BATTLEPASS);
  auto* page = Current<Battlepass_Page>();
  const int level = page->currentBattlepassLevel;
  std::vector<BattlepassObject*> rows;
  engine::Node* holder = page->battlepassObjectHolder.Get();
  // The holder's child order is taken as the level order. Children without a row component are
  // passed over, so the count below is of rows alone.
  for (int c = 0; c < holder->childCount(); ++c)
    if (auto* row = holder->GetChild(c)->GetComponent<BattlepassObject>()) rows.push_back(row);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(page->totalAmountOfBattlepassLevels));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Levels count from 1 and the list from 0. At level 3, for example, rows 1 to 3 are claimable,
    // row 3 is also highlighted, and row 4 onwards is locked.
    const int n = static_cast<int>(i) + 1;
    SCOPED_TRACE(n);
    BattlepassObject* row = rows[i];
    EXPECT_EQ(row->levelLabel.Get()->text(), std::to_string(n));
    EXPECT_EQ(row->close.isClaimable, n <= level);
    EXPECT_EQ(row->far.isClaimable, n <= level);
    EXPECT_EQ(row->close.lockedObject.Get()->activeSelf(), n > level);
    EXPECT_EQ(row->mainLineObjectActivated.Get()->activeSelf(), n <= level);
    const float scale = n == level ? BattlepassObject::HIGHLIGHT_SCALE : 1.0f;
    EXPECT_FLOAT_EQ(row->far.frameImage.Get()->node()->localScale().x, scale);
    // The highlighted row moves its two frames apart, the far one by +10 and the close one by -10;
    // in the other rows both stay at 0.
    EXPECT_FLOAT_EQ(row->far.frameImage.Get()->node()->localPosition().y, n == level ? 10.0f : 0.0f);
    EXPECT_FLOAT_EQ(row->close.frameImage.Get()->node()->localPosition().y, n == level ? -10.0f : 0.0f);
    EXPECT_NE(std::find(Battlepass_Page::possibleRewardNames.begin(), Battlepass_Page::possibleRewardNames.end(),
                        row->far.name),
              Battlepass_Page::possibleRewardNames.end());
  }
}

TEST_F(CollectionPagesTest, ClaimOkayAndBackAllCloseTheRewardDialogAndNothingElse) {
  UseFormat(Format::LANDSCAPE);
  Show(PageState::BATTLEPASS);
  auto* page = Current<Battlepass_Page>();
  std::vector<BattlepassObject*> rows;
  engine::Node* holder = page->battlepassObjectHolder.Get();
  for (int c = 0; c < holder->childCount(); ++c)
    if (auto* row = holder->GetChild(c)->GetComponent<BattlepassObject>()) rows.push_back(row);
  ASSERT_FALSE(rows.empty());
  struct Case {
    const char* name;
    bool claimable;
    const char* label;
    bool viaBack;
  };
  for (const Case& c :
       {Case{"claim", true, "CLAIM", false}, Case{"okay", false, "OKAY", false}, Case{"back", true, "CLAIM", true}}) {
    SCOPED_TRACE(c.name);
    // The first row is level 1 and so always claimable, as the pass level is at least 1. The last
    // row is locked unless the pass has reached the top, and then the case is skipped.
    BattlepassObject* row = c.claimable ? rows.front() : rows.back();
    if (!c.claimable && row->close.isClaimable) continue;  // the pass is at its last level
    // Calls the button's handler directly, so the row need not be within reach of the pointer. The
    // dialog's own button is clicked properly further down.
    row->close.button.Get()->OnButtonClick();
    BattlepassReward_Modal* dialog = nullptr;
    ASSERT_TRUE(harness.StepUntil(
        [&] {
          // The cast gives null for no dialog or one of another type, so the wait goes on until
          // the reward dialog is there, visible and at rest. It also fills the pointer that the
          // checks below use.
          dialog = dynamic_cast<BattlepassReward_Modal*>(GUIManager::Modal()->CurrentModal());
          return dialog && GUIManager::Modal()->ModalIsVisible() && !GUIManager::Modal()->IsAnimating();
        },
        600));
    EXPECT_EQ(dialog->nameHeader.Get()->text(), row->close.name);
    MainButton* interact = dialog->buttonInteract.Get();
    EXPECT_EQ(interact->buttonLabel.Get()->text(), c.label);
    // Back has to be taken by the dialog: if it reached the page as well, the state check at the
    // end would find another page.
    if (c.viaBack)
      Back();
    else
      Click(interact->node());
    // Closing may take several frames, so the page is checked once no dialog is left.
    ASSERT_TRUE(harness.StepUntil([&] { return GUIManager::Modal()->CurrentModal() == nullptr; }, 600));
    EXPECT_EQ(State(), PageState::BATTLEPASS);
  }
}

// --- friends

TEST_F(CollectionPagesTest, TheFriendsPageShowsTenRowsAtLevelElevenAndOfflineRowsHaveNoButton) {
  for (Format format : {Format::LANDSCAPE, Format::PORTRAIT}) {
    UseFormat(format);
    // Repeats the visit because the rows' states are not fixed here; several visits let more of
    // them come up.
    for (int visit = 0; visit < 3; ++visit) {
      Show(PageState::FRIENDS);
      auto* page = Current<Friends_Page>();
      ASSERT_EQ(page->instantiatedFriendObjects.size(), 10u);
      for (const auto& r : page->instantiatedFriendObjects) {
        FriendObject* row = r.Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->levelLabel.Get()->text(), "11");
        // The expected button and text are derived from the state the row itself holds. Any state
        // other than offline and online must show the battle text.
        const bool offline = row->currentFriendState == FriendObject::FriendUserState::OFFLINE;
        EXPECT_EQ(row->activityButton.Get()->node()->activeSelf(), !offline);
        const std::string status = row->gameStatusLabel.Get()->text();
        EXPECT_EQ(status, offline                                                            ? "Offline"
                          : row->currentFriendState == FriendObject::FriendUserState::ONLINE ? "-Join party!"
                                                                                             : "In a fierce battle!");
      }
      // The button shows its text in capitals.
      EXPECT_EQ(page->addFriendButton.Get()->buttonLabel.Get()->text(), "ADD/REMOVE FRIENDS");
      Show(PageState::MAIN);
    }
  }
}

// --- global buffs

TEST_F(CollectionPagesTest, ABuffTileShowsThePopUpWithItsTextsWhilePointedAt) {
  // In the source, a doubled backslash before n is two characters, a backslash and an n; each such
  // pair must become one real line break.
  EXPECT_EQ(HowToGlobalBuffObject::WithLineBreaks("+2% hp\\n+4% hp\\n"), "+2% hp\n+4% hp\n");
  // A backslash not followed by n stays as it is, also at the very end, where there is no next
  // character to look at.
  EXPECT_EQ(HowToGlobalBuffObject::WithLineBreaks("a\\b\\"), "a\\b\\");
  UseFormat(Format::LANDSCAPE);
  Show(PageState::HOW_TO_GLOBAL_BUFFS);
  auto* page = Current<HowToGlobalBuffs_Page>();
  PopUpHowToBuffs* popUp = page->popUpHolder.Get();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->node()->activeSelf());
  HowToGlobalBuffObject* tile = Find("Grid/Buff 2")->GetComponent<HowToGlobalBuffObject>();
  ASSERT_NE(tile, nullptr);
  ButtonClickBehaviour* hover = tile->buttonBehavoir.Get();
  // The handler is checked before the call, since calling an empty function object would throw
  // instead of failing the test plainly.
  ASSERT_TRUE(hover && hover->OnMouseOverBegin);
  // Pointing is imitated by calling the handlers themselves: the first fills and shows the pop-up,
  // the second hides it.
  hover->OnMouseOverBegin();
  EXPECT_TRUE(popUp->node()->activeSelf());
  EXPECT_EQ(popUp->buffNameLabel.Get()->text(), tile->buffNameLabel.Get()->text());
  EXPECT_EQ(popUp->buffDescriptionLabel.Get()->text(), tile->buffDescription);
  // The effects text must hold no written-out backslash and n, and at least one real line break,
  // which shows that the conversion was applied on the way to the pop-up.
  EXPECT_EQ(popUp->buffEffectsLabel.Get()->text().find("\\n"), std::string::npos);
  EXPECT_NE(popUp->buffEffectsLabel.Get()->text().find('\n'), std::string::npos);
  hover->OnMouseOverStop();
  EXPECT_FALSE(popUp->node()->activeSelf());
}

// --- the developer test page's button

TEST_F(CollectionPagesTest, TheTestPageButtonShowsOnlyInTestingMode) {
  UseFormat(Format::LANDSCAPE);
  Show(PageState::MAIN);
  EXPECT_FALSE(Find("Test Page Button")->activeSelf());
  GameManager::Instance()->isInTestingMode = true;
  // The detour through the settings makes the main page open anew, so that the button is judged
  // with the flag already set.
  Show(PageState::SETTINGS);
  Show(PageState::MAIN);
  EXPECT_TRUE(Find("Test Page Button")->activeSelf());
  // The flag sits on the game manager's instance, so it is put back rather than left on for
  // whatever uses that instance next.
  GameManager::Instance()->isInTestingMode = false;
}

// --- models and render textures

TEST_F(CollectionPagesTest, TwentyVisitsOfEachPageWithAModelGiveTheirModelsAndTexturesBack) {
  // Pins the sheet to a unit whose model address is in the content, so its visits do not depend on
  // a draw.
  InventoryUnits_Page::unitHolder = army->GetNewUnitFromAddress("Units/Palladine");
  UseFormat(Format::LANDSCAPE);
  Show(PageState::MAIN);
  // Both counts are taken with the main page open, the page each visit returns to, so any
  // difference afterwards comes from the visited page.
  const std::size_t models = LiveModels();
  const int textures = engine::RenderTexture::LiveCount();
  struct Visit {
    const char* name;
    PageState state;
  };
  for (const Visit& v : {Visit{"hub", PageState::INVENTORY_HUB}, Visit{"sheet", PageState::INVENTORY_UNITS},
                         Visit{"friends", PageState::FRIENDS}, Visit{"buffs", PageState::HOW_TO_GLOBAL_BUFFS}}) {
    SCOPED_TRACE(v.name);
    for (int i = 0; i < 20; ++i) {
      Show(v.state);
      // The model stands on the page while it is shown.
      ASSERT_TRUE(harness.StepUntil([&] { return LiveModels() > models; }, 600)) << "visit " << i;
      // Exactly one render texture more while the page is open; two would mean that an earlier
      // visit's texture was still alive or made twice.
      EXPECT_EQ(engine::RenderTexture::LiveCount(), textures + 1);
      Show(PageState::MAIN);
      // Checked after each visit rather than after all twenty, so a failure comes at the first
      // visit that leaves something behind.
      EXPECT_EQ(LiveModels(), models);
      EXPECT_EQ(engine::RenderTexture::LiveCount(), textures);
    }
  }
  // A page left before its model arrived leaves nothing behind. (The content store logs the
  // cancelled load as an error, and the debug build opens its error dialog for it once: the
  // count is taken after the first round.)
  std::size_t afterFirst = 0;
  for (int i = 0; i < 6; ++i) {
    // Goes to the page manager directly and steps a single frame, so that the hub can be left
    // while its model is still loading.
    GUIManager::Page()->Show(PageState::INVENTORY_HUB, false);
    harness.StepFrames(1);
    Show(PageState::MAIN);
    if (i == 0) afterFirst = LiveModels();
  }
  // Gives loads that finish late some frames to turn up before the counts are read.
  harness.StepFrames(30);
  EXPECT_EQ(State(), PageState::MAIN);
  EXPECT_EQ(LiveModels(), afterFirst);
  // Allows one instance above the starting count, for the error dialog. The check before it
  // demands that the five later rounds add nothing to that.
  EXPECT_LE(afterFirst, models + 1);
  EXPECT_EQ(engine::RenderTexture::LiveCount(), textures);
}

}  // namespace
}  // namespace Skarnvald
