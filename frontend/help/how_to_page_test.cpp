/*
 * Walks the help hub through its real page flow and times its statue shine. The first test presses
 * buttons from the main page to the hub, on to the units page and back, comparing the depth of the
 * page history on the way. The second parks the shine where no sweep reaches, then steps the
 * harness to see when the page moves it and to which side. The hub is made anew on every show, so
 * a test fetches it again after navigating.
 */
#include "frontend/help/how_to_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/how_to_units_page.h"
#include "frontend/help/testdata/help_fixture.h"
#include "frontend/main_page.h"

namespace Skarnvald {
namespace {

class HowToPageTest : public testing::HelpPageTest {
 protected:
  // Both helpers ask the page manager at each call, so their answers follow the navigation.
  std::size_t History() const { return GUIManager::Page()->historyStack().size(); }
  PageState State() const { return GUIManager::Page()->CurrentPageInfo().pageState; }
};

TEST_F(HowToPageTest, TheMainPageLeadsToTheHubWhoseTilesOpenTheirPagesInTheHistory) {
  UseFormat(GameFormatType::LANDSCAPE);
  Show(PageState::MAIN, true);
  auto* main = Current<Main_Page>();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->buttonHelp.Get(), nullptr);
  main->buttonHelp.Get()->OnButtonClick();
  WaitFor(PageState::HOW_TO);
  HowTo_Page* hub = Current<HowTo_Page>();
  ASSERT_NE(hub, nullptr);
  // Later checks count from this depth, so they do not depend on how many entries the way to the
  // hub has left.
  const std::size_t atHub = History();
  hub->unitsButton.Get()->OnButtonClick();
  WaitFor(PageState::HOW_TO_UNITS);
  EXPECT_EQ(History(), atHub + 1);

  // The strip marks the units tab alone, each tab sized to its label.
  auto* page = Current<HowToUnits_Page>();
  ASSERT_NE(page, nullptr);
  HowTo_HeaderHolder* header = page->headerHolder.Get();
  ASSERT_NE(header, nullptr);
  struct Tab {
    const char* name;
    engine::Weak<engine::Label> label;
    engine::Weak<engine::RectTransform> rect, indicator;
    bool current;
  };
  const std::vector<Tab> tabs = {
      {"rules", header->rulesLabel, header->rulesButtonRect, header->rulesIndicator, false},
      {"units", header->unitsLabel, header->unitsButtonRect, header->unitsIndicator, true},
      {"synergies", header->synergiesLabel, header->synergiesButtonRect, header->synergiesIndicator, false},
      {"terminology", header->terminologyLabel, header->terminologyButtonRect, header->terminologyIndicator, false},
  };
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.name);
    // Stops the test on a missing widget, before the checks below dereference it.
    ASSERT_TRUE(t.label.Get() && t.rect.Get() && t.indicator.Get());
    EXPECT_EQ(t.indicator.Get()->node()->activeSelf(), t.current);
    EXPECT_EQ(t.label.Get()->color(), t.current ? engine::Color::white() : header->basicColor);
    // Measured from the label itself, so the check holds whatever the wording; the test against 0
    // keeps two empty widths from passing as equal.
    const float width = t.label.Get()->preferredWidth();
    EXPECT_GT(width, 0);
    EXPECT_FLOAT_EQ(t.rect.Get()->sizeDelta.x, width);
    EXPECT_FLOAT_EQ(t.indicator.Get()->sizeDelta.x, width + HowTo_HeaderHolder::INDICATOR_EXTRA_WIDTH);
  }
  EXPECT_EQ(header->rulesLabel.Get()->text(), "Rules");
  // The tabs leave no step in the history.
  header->unitsButton.Get()->OnButtonClick();
  WaitFor(PageState::HOW_TO_UNITS);
  EXPECT_EQ(History(), atHub + 1);

  // The tab press added nothing, so one step back lands on the hub.
  Back();
  WaitFor(PageState::HOW_TO);
  if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
  // The hub is fetched again: after going back it is a new object, and the earlier pointer no
  // longer stands for the page shown.
  Current<HowTo_Page>()->backButton.Get()->OnButtonClick();
  WaitFor(PageState::MAIN);
}

TEST_F(HowToPageTest, TheShineSweepsAcrossTheStatueEverySevenSeconds) {
  struct Case {
    GameFormatType format;
    float from, to;
  };
  for (const Case& c : {Case{GameFormatType::LANDSCAPE, -15, 15}, Case{GameFormatType::PORTRAIT, -25, 25}}) {
    SCOPED_TRACE(c.format == GameFormatType::LANDSCAPE ? "landscape" : "portrait");
    UseFormat(c.format);
    Show(PageState::HOW_TO);
    HowTo_Page* hub = Current<HowTo_Page>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->ContentFormat(), c.format);
    engine::Node* shine = hub->statueShine.Get();
    ASSERT_NE(shine, nullptr);
    // Put it somewhere else: the sweep must start from its own side.
    shine->SetLocalPosition({400, 0, 0});
    // 400 lies outside both sweeps (-25 to 25 at the widest), so a change means that the page has
    // placed the shine.
    auto moved = [shine] { return shine->localPosition().x != 400; };
    harness.StepSeconds(6.5);
    EXPECT_FALSE(moved()) << "too early";
    ASSERT_TRUE(harness.StepUntil(moved, 60));
    // Placed at its start at once, then swept after a short pause.
    EXPECT_FLOAT_EQ(shine->localPosition().x, c.from);
    // Long enough for the pause and the whole sweep, so x has reached the far side.
    harness.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(shine->localPosition().x, c.to);
    // The loop goes on, seven seconds after the sweep ended.
    shine->SetLocalPosition({400, 0, 0});
    // The sweep ended within the 0.7 seconds just stepped, so part of the seven is already spent
    // and this wait is shorter than the first 6.5.
    harness.StepSeconds(6.3);
    EXPECT_FALSE(moved());
    ASSERT_TRUE(harness.StepUntil(moved, 60));
    EXPECT_FLOAT_EQ(shine->localPosition().x, c.from);
    EXPECT_NE(hub->tweenId(), 0);
  }
}

}  // namespace
}  // namespace Skarnvald
