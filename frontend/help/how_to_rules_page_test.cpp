/*
 * Checks the rules and terminology pages as a player meets them, by pressing the tabs of the help
 * strip, and checks the rules strings on their own. The page test opens the units page from the
 * main page, moves to the rules and then to the terminology, and compares each label with the
 * page's static text table. The history depth taken on the units page must stay the same at each
 * tab, so that one step back leaves the help altogether. It runs once in landscape and once in
 * portrait.
 */
#include "frontend/help/how_to_rules_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/widgets/button_click_behaviour.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/how_to_terminology_page.h"
#include "frontend/help/how_to_units_page.h"
#include "frontend/help/testdata/help_fixture.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using T = TranslatedTerm::FlavorTextAndNames;

class HowToTextPagesTest : public testing::HelpPageTest {
 protected:
  std::size_t History() const { return GUIManager::Page()->historyStack().size(); }
  static std::string Text(const engine::Weak<engine::Label>& l) { return l.Get() ? l.Get()->text() : "<none>"; }
};

// Needs no page or fixture, as Texts() is static. Rows 0 and 2 are the two joined ones, and row 8
// is the last, so a row dropped or moved between them shows up here.
TEST(HowToRulesTextsTest, TwoPartTextsAreJoinedByExactlyOneSpace) {
  const auto texts = HowToRules_Page::Texts();
  EXPECT_EQ(texts[0].first, T::RulesHeaderWinning());
  EXPECT_EQ(texts[0].second, T::RulesTextWinning1() + " " + T::RulesTextWinning2());
  EXPECT_EQ(texts[2].second, T::RulesTextArmy1() + " " + T::RulesTextArmy2());
  EXPECT_EQ(texts[8].second, T::RulesTextSynergies());
  for (const auto& [header, text] : texts) {
    SCOPED_TRACE(header);
    EXPECT_FALSE(header.empty());
    // find returns npos when the phrase is absent, so both strings must be free of it.
    EXPECT_EQ(text.find("TERM NOT FOUND"), std::string::npos);
    EXPECT_EQ(header.find("TERM NOT FOUND"), std::string::npos);
  }
}

TEST_F(HowToTextPagesTest, TheTabsSwitchBetweenHelpPagesWithoutLengtheningTheHistoryAndFillTheirLabels) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    UseFormat(format);
    Show(PageState::MAIN, true);
    Show(PageState::HOW_TO_UNITS, true);
    // Taken with the units page already open; the tabs replace that page, so each later reading
    // must equal this one.
    const std::size_t depth = History();

    Current<HowToUnits_Page>()->headerHolder.Get()->rulesButton.Get()->OnButtonClick();
    WaitFor(PageState::HOW_TO_RULES);
    EXPECT_EQ(History(), depth);
    auto* rules = Current<HowToRules_Page>();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->ContentFormat(), format);
    // The strip was set up from the current page state, so the mark must have moved from units to
    // rules.
    EXPECT_TRUE(rules->headerHolder.Get()->rulesIndicator.Get()->node()->activeSelf());
    EXPECT_FALSE(rules->headerHolder.Get()->unitsIndicator.Get()->node()->activeSelf());
    const auto ruleTexts = HowToRules_Page::Texts();
    // One index runs through both tables, the same pairing that SetLabels relies on.
    for (std::size_t i = 0; i < ruleTexts.size(); ++i) {
      const auto& s = HowToRules_Page::Sections()[i];
      SCOPED_TRACE(s.headerName);
      EXPECT_EQ(Text(rules->*s.header), ruleTexts[i].first);
      EXPECT_EQ(Text(rules->*s.text), ruleTexts[i].second);
    }
    // All five groups must be bound as well as off, since OnShow passes over an unbound one in
    // silence.
    for (const auto* group : {&rules->scrollerLayout, &rules->winningLayout, &rules->captainLayout, &rules->armyLayout,
                              &rules->strongerLayout}) {
      ASSERT_NE(group->Get(), nullptr);
      EXPECT_FALSE(group->Get()->enabled()) << "a layout left on";
    }

    rules->headerHolder.Get()->terminologyButton.Get()->OnButtonClick();
    WaitFor(PageState::HOW_TO_TERMINOLOGY);
    EXPECT_EQ(History(), depth);
    auto* terms = Current<HowToTerminology_Page>();
    ASSERT_NE(terms, nullptr);
    const auto termTexts = HowToTerminology_Page::Texts();
    // Pins two rows of the order to named terms; the loop below compares labels with the same
    // table and would not notice a row misplaced there.
    EXPECT_EQ(termTexts[2].first, T::TerminologyHeaderDoT());
    EXPECT_EQ(termTexts[9].second, T::TerminologyTextCrit());
    for (std::size_t i = 0; i < termTexts.size(); ++i) {
      const auto& t = HowToTerminology_Page::Terms()[i];
      SCOPED_TRACE(t.headerName);
      EXPECT_EQ(Text(terms->*t.header), termTexts[i].first);
      EXPECT_EQ(Text(terms->*t.text), termTexts[i].second);
    }
    // Back leaves the help for where it was opened from.
    Back();
    // One step is enough after three help pages, because the two tab presses left the depth
    // unchanged.
    WaitFor(PageState::MAIN);
  }
}

}  // namespace
}  // namespace Skarnvald
