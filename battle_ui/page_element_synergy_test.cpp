/*
 * Checks how a plain synergy icon takes its type, and when it opens and closes the shared synergy
 * hover box. The icon tests take a pooled element on a newly made battle page, drive it by direct
 * calls or pointer events, and then ask the hover box manager which box is showing. The layout
 * given to the page decides the gesture: press or pointer-over in landscape, a tap in portrait.
 * The info box test instead reads the elements which that box adds for itself.
 */
#include "battle_ui/page_element_synergy.h"

#include <gtest/gtest.h>

#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/testdata/synergy_hover_box_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using Pool = UIPoolObjectsConfig::UIPoolObjectType;

class PageElementSynergyTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    testing::BattleUITest::SetUp();
    boxes = testing::WithSynergyBoxes();
    // A fatal failure during set-up makes the test framework skip the test body, so the bodies can
    // dereference `boxes` without a check.
    ASSERT_NE(boxes, nullptr);
  }
  // A pooled icon on the battle page of the layout, set up with `type`.
  PageElement_Synergy* Icon(GameFormatType format, ST type) {
    page = MakePage(format);
    // The manager's pool is preferred and the active pool is the fallback. A missing page, pool or
    // element gives null, which is why the tests assert on the result before they use it.
    GUIPoolManager* pool = GUIManager::Pool() ? GUIManager::Pool() : GUIPoolManager::Active();
    if (!page || !pool) return nullptr;
    auto* icon = pool->GetAndParentObject<PageElement_Synergy>(Pool::SYNERGY, page->node());
    if (icon) icon->Setup(type);
    return icon;
  }
  static engine::PointerEventData Pointer(const engine::Node& node) {
    engine::PointerEventData e;
    // The centre of the node's screen rectangle puts the event on the icon wherever the layout
    // placed it.
    e.position = engine::PointerRouter::ScreenRect(node).center();
    return e;
  }

  HoverBoxManager* boxes = nullptr;
  BattleUI_Page* page = nullptr;
};

TEST_F(PageElementSynergyTest, TheIconShowsTheConfiguredSynergyAndAnUnknownOneStaysEmpty) {
  PageElement_Synergy* icon = Icon(GameFormatType::LANDSCAPE, ST::FACTION_HALVAREN);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->thisElementsSynergy, nullptr);
  EXPECT_EQ(icon->thisElementsSynergy->Type, ST::FACTION_HALVAREN);
  EXPECT_EQ(icon->imageIcon.Get()->sprite(), icon->thisElementsSynergy->SpriteIcon);

  icon->Setup(ST::FACTION_ZOLCARI);  // not in the catalogue
  // The same icon held the Halvaren synergy a moment ago, so null here shows that a failed lookup
  // drops the earlier synergy instead of keeping it.
  EXPECT_EQ(icon->thisElementsSynergy, nullptr);
  EXPECT_TRUE(harness.LogContains("no configuration for synergy FACTION_ZOLCARI"));
  // Calling this directly tests the element's own guard, with no button wiring in between.
  icon->ShowHoverBox();
  EXPECT_EQ(testing::ShownSynergyBox(*boxes), nullptr);
}

TEST_F(PageElementSynergyTest, LandscapeThePressOpensTheBoxWithoutACountAndTheReleaseClosesIt) {
  PageElement_Synergy* icon = Icon(GameFormatType::LANDSCAPE, ST::FACTION_HALVAREN);
  ASSERT_NE(icon, nullptr);
  ButtonClickBehaviour* button = icon->buttonClickBehaviour.Get();
  ASSERT_NE(button, nullptr);
  engine::PointerEventData pointer = Pointer(*icon->node());
  button->OnPointerDown(pointer);
  Synergy_HoverBox* box = testing::ShownSynergyBox(*boxes);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(boxes->CurrentHoverBoxType(), HoverBoxConfig::Type::SYNERGY);
  EXPECT_EQ(box->currentValLevel, 0);
  EXPECT_EQ(box->highestReachedLevel, -2);  // no count: no tier lit
  EXPECT_EQ(box->headerMain.Get()->text(), SynergyConfig::GetSynergyTitle(ST::FACTION_HALVAREN));
  button->OnPointerUp(pointer);
  EXPECT_EQ(testing::ShownSynergyBox(*boxes), nullptr);

  // Pointer-over opens and closes it as well, where a pointer hovers.
  button->OnMouseOverBegin();
  EXPECT_NE(testing::ShownSynergyBox(*boxes), nullptr);
  button->OnMouseOverStop();
  EXPECT_EQ(testing::ShownSynergyBox(*boxes), nullptr);
}

TEST_F(PageElementSynergyTest, PortraitATapOpensTheLandscapeKindOnlyWhenTheTemplateAllowsTaps) {
  PageElement_Synergy* icon = Icon(GameFormatType::PORTRAIT, ST::CLASS_FIGHTER);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isClickOnDisabled);  // the template's default
  // Click is expected to report true here and again below; only the box tells a refused tap from
  // an accepted one.
  EXPECT_TRUE(engine::PointerRouter::Click(*icon->node()));
  EXPECT_EQ(testing::ShownSynergyBox(*boxes), nullptr);

  icon->isClickOnDisabled = false;
  harness.StepFrames(12);  // past the click cooldown
  EXPECT_TRUE(engine::PointerRouter::Click(*icon->node()));
  ASSERT_NE(testing::ShownSynergyBox(*boxes), nullptr);
  // Even in portrait this element opens the SYNERGY kind, unlike the element with indicators,
  // which picks SYNERGY_PORTRAIT there.
  EXPECT_EQ(boxes->CurrentHoverBoxType(), HoverBoxConfig::Type::SYNERGY);
}

TEST_F(PageElementSynergyTest, TheBoxIsHiddenWhenTheIconGoes) {
  PageElement_Synergy* icon = Icon(GameFormatType::LANDSCAPE, ST::FACTION_HALVAREN);
  ASSERT_NE(icon, nullptr);
  icon->ShowHoverBox();
  ASSERT_NE(testing::ShownSynergyBox(*boxes), nullptr);
  engine::Destroy(icon->node());
  // The step gives the teardown a frame to run before the box is checked.
  harness.StepFrame();
  EXPECT_EQ(testing::ShownSynergyBox(*boxes), nullptr);
}

// The unit info box's synergy icons are these elements, set up with their synergy's art.
TEST_F(PageElementSynergyTest, TheInfoBoxShowsEachSynergysOwnIcon) {
  page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  BattleUI_InfoBoxUnit* box = page->infoBoxUnit.Get();
  ASSERT_NE(box, nullptr);
  for (ST type : {ST::FACTION_HALVAREN, ST::CLASS_FIGHTER}) {
    SCOPED_TRACE(std::string(Synergy::GetName(type)));
    box->AddSynergy(static_cast<int>(type));
    // The element just added is expected last in the list. The cast gives null for another element
    // type, which the next assertion reports.
    auto* element = dynamic_cast<PageElement_Synergy*>(box->synergyObjects().back().Get());
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->thisElementsSynergy, nullptr);
    EXPECT_EQ(element->thisElementsSynergy->Type, type);
    EXPECT_EQ(element->imageIcon.Get()->sprite(), element->thisElementsSynergy->SpriteIcon);
  }
}

}  // namespace
}  // namespace Skarnvald
