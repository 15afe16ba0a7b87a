/*
 * Drives the gesture widgets with simulated pointer input on a 1000 x 1000 canvas and counts what
 * their callbacks report. Time moves only when a test steps the harness, so the length of a press
 * is set exactly by the steps between press and release. Swipes are judged in Update, which is why
 * a frame must pass between the last move and the release.
 */
#include "app/widgets/swipeable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/widgets/on_drag_event_component.h"
#include "app/widgets/scroll_indicator.h"
#include "app/widgets/scroll_rect_extended.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "app/widgets/touchable.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

using engine::PointerInput;
using engine::Vector2;
using testing::Panel;
using testing::UiFixture;
using Dir = Swipeable::SwipeDirection;

// Collects what one Swipeable reports; got stays empty as long as no swipe came.
struct Pad {
  Swipeable* swipe;
  std::optional<Dir> got;
  int swipes = 0, clicks = 0;
};

// The callbacks hold the pad by reference, so it must stay in place and outlive the input sent to
// it.
void Wire(Pad& p) {
  p.swipe->OnSwipe = [&p](Dir d) {
    p.got = d;
    ++p.swipes;
  };
  p.swipe->OnClick = [&p] { ++p.clicks; };
}

TEST(Swipeable, DirectionsAndTiming) {
  struct Case {
    const char* name;
    float dpi;
    Vector2 move;  // pixels, over 0.1 s in five steps
    double holdBefore;
    std::optional<Dir> dir;
  };
  // 254 dpi: a swipe must travel 100 px.
  const Case cases[] = {
      {"right", 254, {150, 0}, 0, Dir::RIGHT},
      {"left", 254, {-150, 0}, 0, Dir::LEFT},
      {"up", 254, {0, 150}, 0, Dir::UP},
      {"down", 254, {0, -150}, 0, Dir::DOWN},
      {"diagonal counts as horizontal", 254, {-140, 140}, 0, Dir::LEFT},
      {"too short", 254, {0, 60}, 0, std::nullopt},
      {"too late", 254, {150, 0}, 0.5, std::nullopt},
      {"no density: finite distance, still swipes", 0, {120, 0}, 0, Dir::RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case sets the density before the component is enabled, which is when
    // the trigger distance is computed.
    UiFixture f(c.dpi);
    Pad p{Panel("Synergies", f.canvas, {800, 800})->AddComponent<Swipeable>()};
    Wire(p);
    f.h.StepFrame();
    EXPECT_TRUE(std::isfinite(p.swipe->swipeTriggerDistance));
    // One centimetre is 100 pixels at 254 dpi. With a density of 0 the distance must still be
    // usable, and under 120 for the last case to swipe.
    EXPECT_GT(p.swipe->swipeTriggerDistance, 20);
    PointerInput::Press({500, 500});
    // A hold of 0.5 s uses up the time limit, so the same 150 pixel move that swipes in the first
    // case reports nothing.
    f.h.StepSeconds(c.holdBefore);
    // 150 pixels make 30 a step: the total passes 100 at the fourth step with 120, and the fifth
    // must not cause a second swipe.
    for (int i = 0; i < 5; ++i) {
      PointerInput::MoveBy(c.move * 0.2f);
      f.h.StepSeconds(0.02);
    }
    f.h.StepFrame();
    PointerInput::Release();
    EXPECT_EQ(p.got, c.dir);
    EXPECT_LE(p.swipes, 1);
    // A short press that did not swipe is a click.
    EXPECT_EQ(p.clicks, !c.dir && c.holdBefore < 0.3 ? 1 : 0);
  }
}

TEST(Swipeable, QuickReleaseIsAClickAndASlowOneNothing) {
  UiFixture f;
  Pad p{Panel("Pad", f.canvas, {400, 400})->AddComponent<Swipeable>()};
  Wire(p);
  f.h.StepFrame();
  PointerInput::Press({500, 500});
  // 0.3 s is within the 0.5 s limit and clicks; the second press lasts 0.6 s, so the count stays
  // at 1.
  f.h.StepSeconds(0.3);
  PointerInput::Release();
  EXPECT_EQ(p.clicks, 1);
  PointerInput::Press({500, 500});
  f.h.StepSeconds(0.6);
  PointerInput::Release();
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(p.swipes, 0);
}

TEST(ScrollRectExtended, SlowInertiaStopsAtOnceAndDragsAreReported) {
  UiFixture f;
  engine::Node* view = Panel("View", f.canvas, {400, 400});
  engine::Node* content = Panel("Content", view, {400, 4000});
  auto* r = content->GetComponent<engine::RectTransform>();
  // Anchored and pivoted at its top edge, the content moves up as its y grows; 4000 units in a
  // view of 400 leave ample room to glide.
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1};
  auto* s = view->AddComponent<ScrollRectExtended>();
  s->content = content;
  s->horizontal = false;
  std::vector<std::string> seen;
  s->OnOnBeginDrag = [&](engine::PointerEventData&) { seen.push_back("begin"); };
  s->OnOnDrag = [&](engine::PointerEventData&) { seen.push_back("drag"); };
  s->OnOnEndDrag = [&](engine::PointerEventData&) { seen.push_back("end"); };
  f.h.StepFrame();
  PointerInput::Press({500, 400});
  // Six moves of 60 units in successive frames build up a speed well above the limit.
  for (int i = 0; i < 6; ++i) {
    PointerInput::MoveBy({0, 60});
    f.h.StepFrame();
  }
  s->vertical = false;  // switched off by a caller during the drag
  PointerInput::Release();
  // The end of the drag restored it, as the disable flag is not set.
  EXPECT_TRUE(s->vertical);
  EXPECT_EQ(seen.front(), "begin");
  EXPECT_EQ(seen.back(), "end");
  // Fast inertia glides on; once it falls under the limit it stops dead.
  EXPECT_GT(s->velocity().y, 75);
  bool sawSlow = false;
  float last = r->anchoredPosition.y;
  for (int i = 0; i < 600; ++i) {
    f.h.StepFrame();
    const float v = std::fabs(s->velocity().y);
    EXPECT_TRUE(v == 0 || v >= 75 * 0.9f) << v;  // one frame of decay at most below the limit
    if (v == 0) {
      sawSlow = true;
      break;
    }
    last = r->anchoredPosition.y;
  }
  // The loop also ends after 600 frames, so this proves that it ended because the list stopped.
  EXPECT_TRUE(sawSlow);
  f.h.StepFrames(5);
  EXPECT_GE(r->anchoredPosition.y, last);
  const float settled = r->anchoredPosition.y;
  f.h.StepFrames(5);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, settled);

  // With the flag set, the end of a drag must leave vertical as the caller put it.
  s->DisableVerticalScrolling(true);
  s->vertical = false;
  PointerInput::Drag({500, 400}, {500, 500});
  EXPECT_FALSE(s->vertical);
}

TEST(GestureWidgets, IndicatorDragForwarderAndInvisibleTouchTarget) {
  UiFixture f;
  engine::Node* dot = engine::Canvas::CreateRectNode("Dot", f.canvas);
  engine::Node* marker = engine::Canvas::CreateRectNode("Selected", dot);
  auto* ind = dot->AddComponent<ScrollIndicator>();
  ind->isSelectedObject = marker;
  ind->Toggle(false);
  EXPECT_FALSE(marker->activeSelf());
  ind->Toggle(true);
  EXPECT_TRUE(marker->activeSelf());

  engine::Node* area = engine::Canvas::CreateRectNode("Area", f.canvas, {300, 300});
  auto* touch = area->AddComponent<Touchable>();
  auto* button = area->AddComponent<engine::Button>();
  auto* drag = area->AddComponent<OnDragEventComponent>();
  int begins = 0, drags = 0, clicks = 0;
  drag->OnOnBeginDrag = [&](engine::PointerEventData&) { ++begins; };
  drag->OnOnDrag = [&](engine::PointerEventData&) { ++drags; };
  button->onClick = [&] { ++clicks; };
  f.h.StepFrame();
  // The touch target is not visible, yet the click below must still reach the button on its node.
  EXPECT_FALSE(touch->IsVisible());
  EXPECT_TRUE(engine::PointerRouter::Click(*area).clicked);
  EXPECT_EQ(clicks, 1);
  // Three steps of 20 pixels: one begin, then one drag report for each step.
  PointerInput::Drag({500, 500}, {560, 500}, 3);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(drags, 3);
}

}  // namespace
}  // namespace Skarnvald
