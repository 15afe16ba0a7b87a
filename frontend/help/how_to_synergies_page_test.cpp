/*
 * Feeds a small synergy catalogue to the army manager and checks what the synergy page makes of
 * it. One test covers the joining of tier values without a page; the others show the page and look
 * at the lists, their frozen layout and the focus layer. The catalogue has to be read before the
 * page is shown, because the page takes its configuration while preparing to show. Entries are
 * found by synergy type, so the tests do not depend on their place in the list.
 */
#include "frontend/help/how_to_synergies_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "frontend/help/page_element_synergy_icon_and_text.h"
#include "frontend/help/testdata/help_fixture.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;

// Both variants of the assassin and hunter classes, and Halvaren with tier values 2, 4, 6.
const char* kSynergies = R"({"data":{"synergies":[
  {"type":"order_guard","classes":["guard"],"tiers":[{"tier":1,"amount":2,"effect":3}]},
  {"type":"chaos_assassin","classes":["assassin"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_assassin","classes":["assassin"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"chaos_hunter","classes":["hunter"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"order_hunter","classes":["hunter"],"tiers":[{"tier":1,"amount":2,"effect":1}]},
  {"type":"halvaren","faction":"halvaren_eternals","tiers":[{"tier":1,"amount":2,"effect":2},{"tier":2,"amount":4,"effect":4},{"tier":3,"amount":6,"effect":6}]},
  {"type":"vrasmoth","faction":"vrasmoth","tiers":[]}
]}})";

// Gives the synergy types in child order. Children without the entry component are left out, an
// entry without a synergy counts as NONE, and a null holder gives an empty list.
std::vector<ST> Types(engine::Node* holder) {
  std::vector<ST> out;
  for (int i = 0; holder && i < holder->childCount(); ++i)
    if (auto* e = holder->GetChild(i)->GetComponent<PageElement_SynergyIconAndText>())
      out.push_back(e->thisElementsSynergy ? e->thisElementsSynergy->Type : ST::NONE);
  return out;
}

class HowToSynergiesPageTest : public testing::HelpPageTest {
 protected:
  HowToSynergies_Page* ShowSynergies(GameFormatType format) {
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and cannot be
    // used in a function that returns a pointer.
    EXPECT_TRUE(army->ReadCatalogue(testing::ParseJson(kSynergies)));
    UseFormat(format);
    Show(PageState::MAIN, true);
    Show(PageState::HOW_TO_SYNERGIES, true);
    return Current<HowToSynergies_Page>();
  }
  // Returns null when no entry has the type, which also covers a null holder.
  static PageElement_SynergyIconAndText* Entry(engine::Node* holder, ST type) {
    for (int i = 0; holder && i < holder->childCount(); ++i)
      if (auto* e = holder->GetChild(i)->GetComponent<PageElement_SynergyIconAndText>())
        if (e->thisElementsSynergy && e->thisElementsSynergy->Type == type) return e;
    return nullptr;
  }
};

TEST(HowToSynergiesTierValuesTest, TierValuesAreJoinedBySlashesInTierOrder) {
  struct Case {
    std::vector<int> values;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::vector<Case>{{{2, 4, 6}, "2/4/6"}, {{15}, "15"}, {{}, ""}}) {
    Synergy s;
    // Creates the list even for the case with no values, so that case tests an empty list, while
    // the check after the loop tests an absent one.
    s.Tiers.emplace();
    // Every tier has index 0, so the expected order can come only from the position in the list.
    for (int v : c.values) s.Tiers->push_back({.TierIndex = 0, .Value = v});
    SCOPED_TRACE(*c.expected);
    EXPECT_EQ(HowToSynergies_Page::TierValuesText(s), *c.expected);
  }
  EXPECT_EQ(HowToSynergies_Page::TierValuesText(Synergy{}), "") << "a synergy sent without tiers";
}

// The catalogue holds five class rows, of which the two chaos variants must vanish, leaving three
// entries.
TEST_F(HowToSynergiesPageTest, ClassesSkipTheChaosAssassinAndHunterAndFactionsAreAllListed) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    HowToSynergies_Page* page = ShowSynergies(format);
    ASSERT_NE(page, nullptr);
    // The guard is first in the JSON but second here: the order is the configuration's, not that
    // of the data received.
    EXPECT_EQ(Types(page->classSynergyHolder.Get()),
              (std::vector<ST>{ST::CLASS_ASSASSIN_ORDER, ST::CLASS_GUARD, ST::CLASS_HUNTER_ORDER}));
    // Vrasmoth has no tiers and is still listed.
    EXPECT_EQ(Types(page->factionSynergyHolder.Get()), (std::vector<ST>{ST::FACTION_HALVAREN, ST::FACTION_VRASMOTH}));
    // The lists keep the layout of their first frames.
    harness.StepSeconds(0.2);
    // 0.2 seconds is twice LAYOUT_SETTLE_DELAY, so the delayed call has run.
    EXPECT_FALSE(page->classLayoutElement.Get()->enabled());
    EXPECT_FALSE(page->factionLayoutElement.Get()->enabled());
    EXPECT_FALSE(page->sizeFitter.Get()->enabled());
  }
}

// Opens two synergies in a row without closing the layer between them, so anything left over from
// the first would show in the second.
TEST_F(HowToSynergiesPageTest, TheFocusLayerShowsOnlyTheLastSynergysUnitsAndBackClosesItFirst) {
  HowToSynergies_Page* page = ShowSynergies(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  PageElement_SynergyIconAndText* halvaren = Entry(page->factionSynergyHolder.Get(), ST::FACTION_HALVAREN);
  ASSERT_NE(halvaren, nullptr);
  // Pressed through the entry's own button, so the link from the entry back to the page is tested
  // too.
  halvaren->buttonClickBehaviour.Get()->OnButtonClick();
  harness.StepFrames(2);
  ASSERT_TRUE(page->focusedLayerHolder.Get()->activeSelf());
  EXPECT_EQ(page->synergyName.Get()->text(), halvaren->thisElementsSynergy->Title());
  EXPECT_EQ(page->synergyTierDescriptions.Get()->text(),
            LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, std::string("2/4/6")));
  // Given the sum of the tier values (12) as its count, the widget lights all six bars.
  EXPECT_EQ(page->synergyInFocus.Get()->currentVal, 6);
  // Taken from the army manager and not written as a number, so the test does not depend on how
  // many units the fixture has.
  const std::size_t halvarenUnits = army->GetUnitsWithSameSynergyGlobal(ST::FACTION_HALVAREN).size();
  // With no units, the comparisons below would hold even if no icon were ever made.
  ASSERT_GT(halvarenUnits, 0u);
  EXPECT_EQ(page->instatiatedUnitPics.size(), halvarenUnits);
  EXPECT_EQ(page->unitListHolder.Get()->childCount(), static_cast<int>(halvarenUnits));

  // A second synergy replaces the icons; an empty tier list shows a count of 0.
  Entry(page->factionSynergyHolder.Get(), ST::FACTION_VRASMOTH)->buttonClickBehaviour.Get()->OnButtonClick();
  harness.StepFrames(2);
  const auto vrasmoth = army->GetUnitsWithSameSynergyGlobal(ST::FACTION_VRASMOTH);
  ASSERT_EQ(vrasmoth.size(), 1u);
  // The first check shows that the record of icons was reset, the second that the old nodes really
  // left the holder.
  EXPECT_EQ(page->instatiatedUnitPics.size(), 1u);
  EXPECT_EQ(page->unitListHolder.Get()->childCount(), 1);
  EXPECT_EQ(page->synergyInFocus.Get()->currentVal, 0);

  Back();
  harness.StepFrames(2);
  // The interception used up the step back: the layer is closed and the page state has not
  // changed.
  EXPECT_FALSE(page->focusedLayerHolder.Get()->activeSelf());
  EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::HOW_TO_SYNERGIES);
}

}  // namespace
}  // namespace Skarnvald
