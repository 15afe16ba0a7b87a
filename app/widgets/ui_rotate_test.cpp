/*
 * Tests several widgets on a fixture canvas: rotation, the cog's picture choice, the progress
 * bar's geometry and the speech bubble's fade. Each test builds its nodes by hand, wires the
 * public fields a layout would set, then calls the widget or steps frames and reads the engine
 * objects back. The rotation checks go through Turned, the bar checks through MakeBar.
 */
#include "app/widgets/ui_rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/widgets/page_element_cog.h"
#include "app/widgets/page_element_progress_bar.h"
#include "app/widgets/page_element_speech_bubble.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::UiFixture;

float Angle(const engine::Node& n) { return n.localEulerAngles().z; }

// Returns the signed degrees turned over the given time, adding up per-frame differences because
// the Euler angle wraps and cannot show a whole turn by itself.
float Turned(UiFixture& f, engine::Node& n, double seconds) {
  // Small frames: the angle between samples stays well under 180 degrees.
  float total = 0, last = Angle(n);
  // Counts on the fixture's frames being 1/60 s long; another frame time would stretch or shrink
  // the measured period.
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) {
    f.h.StepFrame();
    float now = Angle(n), d = now - last;
    // Undoes the wrap: from 1 to 359 degrees reads as +358, which becomes -2.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    total += d;
    last = now;
  }
  return total;
}

TEST(UIRotate, ConstantAndStopAndGo) {
  UiFixture f;
  engine::Node* holder = engine::Canvas::CreateRectNode("Cog", f.canvas);
  engine::Node* pic = engine::Canvas::CreateRectNode("Picture", holder);
  auto* r = holder->AddComponent<UIRotate>();
  r->imagesToRotate.push_back(pic->AddComponent<engine::Image>());
  f.h.StepFrame();
  EXPECT_NEAR(Turned(f, *pic, 1), -20, 0.5f);  // clockwise: negative about z
  // Update reads the direction anew each frame, so no restart is needed.
  r->rotationDirection = UIRotate::RotationDirection::COUNTER_CLOCKWISE;
  EXPECT_NEAR(Turned(f, *pic, 1), 20, 0.5f);

  engine::Node* h2 = engine::Canvas::CreateRectNode("Cog2", f.canvas);
  engine::Node* p2 = engine::Canvas::CreateRectNode("Picture", h2);
  auto* s = h2->AddComponent<UIRotate>();
  s->rotationStyle = UIRotate::RotationStyle::STOP_AND_GO;
  s->rotationSpeed = 90;
  s->imagesToRotate.push_back(p2->AddComponent<engine::Image>());
  // The ease takes 0.15 s, so 0.2 s gets past it. Full speed then lasts until about 1.15 s, which
  // covers the next 0.8 s: 90 * 0.8 = 72 degrees, negative for clockwise.
  Turned(f, *p2, 0.2);                        // eased up
  EXPECT_NEAR(Turned(f, *p2, 0.8), -72, 3);   // runs
  // Ends at about 1.4 s, after the ease down that runs from 1.15 to 1.3 s. The rest then lasts
  // until about 2.3 s, so the next 0.6 s must show no movement.
  Turned(f, *p2, 0.4);                        // eases down
  EXPECT_NEAR(Turned(f, *p2, 0.6), 0, 1e-3);  // rests
  Turned(f, *p2, 0.4);
  // Full speed would give -45 degrees in 0.5 s; the looser bound leaves room for the end of the
  // ease up.
  EXPECT_LT(Turned(f, *p2, 0.5), -30);  // and turns again
}

TEST(PageElementCog, PicksItsPictureBySetIndex) {
  UiFixture f;
  engine::Node* n = engine::Canvas::CreateRectNode("Cog", f.canvas);
  auto* cog = n->AddComponent<PageElementCog>();
  auto* a = engine::Canvas::CreateRectNode("A", n)->AddComponent<engine::Image>();
  auto* b = engine::Canvas::CreateRectNode("B", n)->AddComponent<engine::Image>();
  // Order matters: the first image takes the cog sprite, the second its shadow.
  cog->imagesToRotate = {a, b};
  auto config = std::make_shared<PageElementCogConfig>();
  config->cogSprites = {"Cog/Small", "Cog/Big"};
  config->cogSpriteShadows = {"Cog/SmallShadow"};
  cog->config = config;
  cog->ChangeType(0);
  EXPECT_EQ(a->sprite(), "Cog/Small");
  EXPECT_EQ(b->sprite(), "Cog/SmallShadow");
  EXPECT_EQ(n->name(), "Cog/Small");
  cog->ChangeType(1);  // no shadow for it: the shadow stays
  EXPECT_EQ(a->sprite(), "Cog/Big");
  EXPECT_EQ(b->sprite(), "Cog/SmallShadow");
  // An index past both lists keeps the last picture and leaves the node active.
  cog->ChangeType(5);
  EXPECT_EQ(a->sprite(), "Cog/Big");
  EXPECT_TRUE(n->activeSelf());
}

struct Bar {
  PageElementProgressBar* bar;
  engine::RectTransform *fill, *flash, *t25, *t50, *t75;
  engine::Label* label;
};

// Builds a bar of the given width with its parts wired. Width is a parameter because it decides
// both the fill length and which ticks are shown.
Bar MakeBar(UiFixture& f, float width) {
  using engine::Canvas;
  engine::Node* n = Canvas::CreateRectNode("Bar", f.canvas, {width, 40});
  auto* bar = n->AddComponent<PageElementProgressBar>();
  auto rect = [&](const char* name, engine::Vector2 size) {
    return Canvas::CreateRectNode(name, n, size)->GetComponent<engine::RectTransform>();
  };
  // Braced initialisers run left to right, so the child nodes are created in the order written.
  // The marker's width of 20 and the ticks' width of 4 matter to the positions checked later.
  Bar b{bar,
        rect("Fill", {0, 30}),
        rect("Flash", {20, 40}),
        rect("T25", {4, 10}),
        rect("T50", {4, 10}),
        rect("T75", {4, 10}),
        nullptr};
  b.label = Canvas::CreateRectNode("Label", n)->AddComponent<engine::Label>();
  bar->barRect = n->GetComponent<engine::RectTransform>();
  bar->fillRect = b.fill;
  bar->flashRect = b.flash;
  bar->tick25 = b.t25;
  bar->tick50 = b.t50;
  bar->tick75 = b.t75;
  bar->optionalProgressLabel = b.label;
  return b;
}

TEST(PageElementProgressBar, FillMarkerTicksAndLabel) {
  UiFixture f;
  Bar b = MakeBar(f, 1000);
  b.bar->Setup(50, 100);
  // Half progress fills 414 units, so 207 in the tick checks below is half of that again; the
  // outer ticks mirror each other about zero, 2 units further out.
  EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 414);
  EXPECT_TRUE(b.flash->node()->activeSelf());
  EXPECT_FLOAT_EQ(b.flash->anchoredPosition.x, 414 + 86 - 10);
  EXPECT_TRUE(b.t25->node()->activeSelf());
  EXPECT_TRUE(b.t75->node()->activeSelf());
  EXPECT_FLOAT_EQ(b.t25->anchoredPosition.x, -2 - 207);
  EXPECT_FLOAT_EQ(b.t75->anchoredPosition.x, 207 + 2);
  EXPECT_EQ(b.label->text(), "50/100");
  b.bar->Setup(100, 100);
  // The marker is hidden once the bar is full.
  EXPECT_FALSE(b.flash->node()->activeSelf());
  b.bar->Setup(3, 10);
  EXPECT_EQ(b.label->text(), "3/10");

  // Nothing to fill towards: an empty bar, not a division by zero.
  b.bar->Setup(5, 0);
  EXPECT_FLOAT_EQ(b.fill->sizeDelta.x, 0);
  EXPECT_TRUE(std::isfinite(b.flash->anchoredPosition.x));

  // At 600 wide the outer tick is hidden while the middle one stays, until DisableTicks hides that
  // too.
  Bar narrow = MakeBar(f, 600);
  narrow.bar->Setup(1, 2);
  EXPECT_FALSE(narrow.t25->node()->activeSelf());
  EXPECT_TRUE(narrow.t50->node()->activeSelf());
  narrow.bar->DisableTicks();
  EXPECT_FALSE(narrow.t50->node()->activeSelf());
}

TEST(PageElementSpeechBubble, FadesInWithItsTexts) {
  UiFixture f;
  engine::Node* n = engine::Canvas::CreateRectNode("Bubble", f.canvas);
  auto* group = n->AddComponent<engine::CanvasGroup>();
  auto* bubble = n->AddComponent<PageElement_SpeechBubble>();
  bubble->canvasGroup = group;
  bubble->labelHeader = engine::Canvas::CreateRectNode("Header", n)->AddComponent<engine::Label>();
  bubble->labelDescription = engine::Canvas::CreateRectNode("Text", n)->AddComponent<engine::Label>();
  bubble->SetText("Grelbo", "Watch this.");
  EXPECT_EQ(group->alpha(), 0);
  f.h.StepSeconds(0.3);
  EXPECT_GT(group->alpha(), 0.5f);
  // The second SetText must drop the alpha to 0 at once, though the first fade had already passed
  // one half.
  bubble->SetText("Grelbo", "Again.");  // starts over
  EXPECT_EQ(group->alpha(), 0);
  f.h.StepSeconds(0.7);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_EQ(bubble->labelDescription->text(), "Again.");
}

}  // namespace
}  // namespace Skarnvald
