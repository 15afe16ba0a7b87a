/*
 * Builds a real canvas, holder, close button and manager, then drives them through Show, Hide and
 * pointer clicks. Make wires the parts and counts the show and hide events in Host. The tests
 * cover reuse and replacement of the box, its shift at the screen edges, and the blocked hide in
 * portrait. The last one checks the separate helper that clamps a box sideways.
 */
#include "app/widgets/hover_box_manager.h"

#include <gtest/gtest.h>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hoverbox_helper.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "game/helpers/testdata/fake_content_format.h"

namespace Skarnvald {
namespace {

using testing::Panel;
using testing::UiFixture;
using Type = HoverBoxConfig::Type;

struct UnitInfo : HoverBoxData {
  std::string unit;
};

// Counts how often it was filled and keeps the unit name, so a test can tell a reused box from a
// new one. Data of another type leaves the name as it was.
class UnitBox : public engine::Cloneable<UnitBox, HoverBox> {
 public:
  void OnShow(const HoverBoxData& data) override {
    ++shows;
    if (auto* u = dynamic_cast<const UnitInfo*>(&data)) unit = u->unit;
  }
  int shows = 0;
  std::string unit;
};

struct Host {
  HoverBoxManager* manager;
  engine::Node* close;
  int shows = 0, hides = 0;
};

engine::Node* Template(const std::string& name, engine::Node* holder) {
  engine::Node* t = engine::Canvas::CreateRectNode(name, holder, {300, 200});
  t->AddComponent<UnitBox>();
  return t;
}

// Fills the caller's Host in place, since the event handlers below keep a reference to it for
// counting.
void Make(UiFixture& f, Host& host) {
  engine::Node* templates = engine::Node::Create("Templates");
  // The inactive parent keeps the templates from showing while their own active flags stay on.
  templates->SetActive(false);
  auto config = std::make_shared<HoverBoxConfig>();
  // Just three kinds get a template; the others stay unset for the case where nothing can be
  // shown.
  config->synergy = Template("Synergy Box", templates);
  config->postmatchUnitInfo = Template("Unit Box", templates);
  config->postmatchUnitInfoPortrait = Template("Unit Box Portrait", templates);

  engine::Node* root = engine::Canvas::CreateRoot("HoverBox Canvas", {1000, 1000});
  root->GetComponent<engine::Canvas>()->sortingOrder = 20;
  engine::Node* close = Panel("Close Catcher", root, {0, 0});
  // The catcher covers the whole canvas, so a touch at 10, 10 reaches it.
  close->GetComponent<engine::RectTransform>()->Stretch();
  close->AddComponent<engine::Button>();
  auto* closeClick = close->AddComponent<ButtonClickBehaviour>();
  engine::Node* holder = engine::Canvas::CreateRectNode("Holder", root);
  // The host is set up before it wakes, as its layout would have it.
  engine::Node* hostNode = engine::Node::Create("Host", nullptr);
  hostNode->SetActive(false);
  auto* m = hostNode->AddComponent<HoverBoxManager>();
  m->config = config;
  m->layer = root->GetComponent<engine::Canvas>();
  m->hoverBoxHolder = holder;
  m->portraitHoverBoxClose = closeClick;
  hostNode->SetActive(true);
  host.manager = m;
  host.close = close;
  m->OnShow.Add([&host] { ++host.shows; }).Detach();
  m->OnHide.Add([&host] { ++host.hides; }).Detach();
  (void)f;
}

TEST(HoverBoxManager, OneBoxAtATime) {
  UiFixture f;
  Host host;
  Make(f, host);
  // The manager's Awake has already switched the catcher off.
  EXPECT_FALSE(host.close->activeSelf());
  UnitInfo data;
  data.unit = "archer";
  data.AnchorPoint = {400, 300, 0};
  host.manager->Show(Type::SYNERGY, data);
  HoverBox* first = host.manager->CurrentHoverBox();
  ASSERT_NE(first, nullptr);
  // The same kind again must refill the existing box, so its own count goes to 2 while the pointer
  // stays the same.
  host.manager->Show(Type::SYNERGY, data);
  EXPECT_EQ(host.manager->CurrentHoverBox(), first);
  EXPECT_EQ(static_cast<UnitBox*>(first)->shows, 2);
  EXPECT_EQ(host.shows, 2);
  // The box on its canvas is drawn centred on the anchor point.
  const engine::UiRect placed = engine::PointerRouter::ScreenRect(*first->node());
  // The 300 x 200 box spans 250 to 550 across and 200 to 400 up, well inside the canvas, so it is
  // not shifted.
  EXPECT_FLOAT_EQ(placed.center().x, 400);
  EXPECT_FLOAT_EQ(placed.center().y, 300);

  engine::Weak<HoverBox> old(first);
  host.manager->Show(Type::POSTMATCH_UNITINFO, data);
  // The frame gives the destroyed box time to go before the weak reference is checked.
  f.h.StepFrame();
  EXPECT_FALSE(old.IsAlive());
  auto* second = dynamic_cast<UnitBox*>(host.manager->CurrentHoverBox());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->unit, "archer");
  EXPECT_EQ(host.manager->CurrentHoverBoxType(), Type::POSTMATCH_UNITINFO);
  EXPECT_EQ(second->node()->parent()->name(), "Holder");

  // A kind without a template shows nothing and keeps nothing.
  host.manager->Show(Type::CAPTAINSELECT_TRAIT, data);
  EXPECT_EQ(host.manager->CurrentHoverBox(), nullptr);
  EXPECT_EQ(host.manager->CurrentHoverBoxType(), Type::NONE);
  // Two shows of the first kind, one of the second and this one without a template.
  EXPECT_EQ(host.shows, 4);
}

// A widget at the screen's edge opens its 300 x 200 box inwards, on the 1000 x 1000 canvas.
TEST(HoverBoxManager, ABoxNearAnEdgeIsShiftedOntoTheScreen) {
  UiFixture f;
  Host host;
  Make(f, host);
  // Half the box is 150 x 100. Anchored at x 990 it would reach 1140, so it moves back 140 to 850;
  // at y 20 it would start at -80, so it moves up to 100. The anchor 0, 1000 needs both axes
  // shifted.
  const struct {
    engine::Vector2 anchor, centre;
  } cases[] = {
      {{100, 500}, {150, 500}}, {{990, 500}, {850, 500}}, {{500, 20}, {500, 100}},
      {{500, 960}, {500, 900}}, {{0, 1000}, {150, 900}},  {{500, 500}, {500, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
    UnitInfo data;
    data.AnchorPoint = {c.anchor.x, c.anchor.y, 0};
    // The cases share one box, as the kind stays the same; its position is set afresh from the
    // anchor, so an earlier shift does not add up.
    host.manager->Show(Type::SYNERGY, data);
    const engine::UiRect placed = engine::PointerRouter::ScreenRect(*host.manager->CurrentHoverBox()->node());
    EXPECT_FLOAT_EQ(placed.center().x, c.centre.x);
    EXPECT_FLOAT_EQ(placed.center().y, c.centre.y);
  }
}

TEST(HoverBoxManager, BlockedHideAndThePortraitCloseCatcher) {
  UiFixture f;
  Host host;
  Make(f, host);
  // Held by pointer so that the portrait layout can end in the middle of the test.
  auto portrait = std::make_unique<testing::ScopedLayout>(false);
  UnitInfo data;
  host.manager->Show(Type::POSTMATCH_UNITINFO_PORTRAIT, data);
  f.h.StepFrame();
  EXPECT_TRUE(host.close->activeSelf());
  HoverBox* box = host.manager->CurrentHoverBox();

  // A touch anywhere closes the box.
  EXPECT_TRUE(engine::PointerRouter::ClickAt({10, 10}).clicked);
  EXPECT_FALSE(box->node()->activeSelf());
  EXPECT_EQ(host.hides, 1);

  host.manager->Show(Type::POSTMATCH_UNITINFO_PORTRAIT, data);
  host.manager->BlockHide();
  EXPECT_FALSE(host.close->activeSelf());
  // BlockHide switched the catcher off, so it is turned on by hand to let a click reach the
  // blocked Hide.
  host.manager->ToggleCloseCollider(true);
  // Waits past the button's 0.1 s cooldown, or the second click would be dropped before it got to
  // the manager.
  f.h.StepSeconds(0.2);
  EXPECT_TRUE(engine::PointerRouter::ClickAt({10, 10}).clicked);  // Hide(false): blocked
  host.manager->Hide(false);
  EXPECT_TRUE(box->node()->activeSelf());
  // A blocked hide returns before OnHide is raised, so the count stays at 1.
  EXPECT_EQ(host.hides, 1);
  host.manager->Hide(true);
  EXPECT_FALSE(box->node()->activeSelf());
  EXPECT_FALSE(host.manager->isHideBlocked());
  EXPECT_EQ(host.hides, 2);
  EXPECT_FALSE(host.manager->layer->enabled());

  // Landscape never turns the catcher on.
  portrait.reset();
  host.manager->Show(Type::POSTMATCH_UNITINFO, data);
  EXPECT_FALSE(host.close->activeSelf());
  EXPECT_TRUE(host.manager->layer->enabled());
}

TEST(HoverboxHelper, KeepsTheBoxOnScreen) {
  // The width counts on both sides of x, as the last two checks show: at 900 with 200 the right
  // side would reach 1100, so x becomes 800.
  struct Case {
    float x, width, expected;
  };
  const Case cases[] = {
      {500, 200, 500},  // fits
      {900, 200, 800},  // sticks out on the right
      {100, 200, 200},  // sticks out on the left: onto the edge, never past the screen
  };
  for (const Case& c : cases) {
    engine::Vector3 out = HoverboxHelper::CheckHoverboxVisibility({c.x, 40, 3}, c.width, 1000);
    EXPECT_FLOAT_EQ(out.x, c.expected) << c.x;
    EXPECT_FLOAT_EQ(out.y, 40);
    EXPECT_GE(out.x - c.width, 0);
    EXPECT_LE(out.x + c.width, 1000);
  }
}

}  // namespace
}  // namespace Skarnvald
