/*
 * Checks text buttons, their click behaviour, the sprite lookup and a sprite button, largely
 * through simulated pointer input. A typical test creates a button on the fixture's canvas, runs
 * Setup through Count, steps a frame and then clicks by node name or presses at a screen position.
 * Clicks start a cooldown, so tests that click the same button again step the fixture's time in
 * between when the click is meant to count.
 */
#include "app/widgets/main_button.h"

#include <gtest/gtest.h>

#include "app/widgets/sprite_button.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

using engine::PointerInput;
using engine::Vector2;
using testing::Panel;
using testing::UiFixture;

// The handlers installed by Count refer to this object, so it has to stay in place while the
// button receives input.
struct Counted {
  MainButton* button;
  int clicks = 0, downs = 0, ups = 0;
};

// Setup has to run first because it assigns the down and up handlers that are wrapped here. The
// wrappers call the originals, so the pressed look keeps working while it is counted. Another
// Setup on the same button would replace the wrappers and end the counting.
void Count(Counted& c) {
  c.button->Setup("Play", MainButtonColorPreset::RED, [&c] { ++c.clicks; });
  ButtonClickBehaviour* b = c.button->clickBehaviour.Get();
  auto down = b->OnButtonDown, up = b->OnButtonUp;
  b->OnButtonDown = [&c, down] {
    ++c.downs;
    down();
  };
  b->OnButtonUp = [&c, up] {
    ++c.ups;
    up();
  };
}

TEST(ButtonClickBehaviour, ASecondClickWithinTheCooldownIsIgnored) {
  UiFixture f;
  Counted c{MainButton::Create("Play", f.canvas, {300, 100})};
  Count(c);
  f.h.StepFrame();
  EXPECT_TRUE(engine::PointerRouter::Click("Play").clicked);
  EXPECT_TRUE(c.button->clickBehaviour->antiDoubleClickTimerOn());
  // Still inside the cooldown, so the next click must be dropped. Together with the later wait
  // this places the end of the cooldown between 0.05 and 0.15 s.
  f.h.StepSeconds(0.05);
  engine::PointerRouter::Click("Play");
  EXPECT_EQ(c.clicks, 1);
  f.h.StepSeconds(0.1);  // 0.15 s after the first click
  engine::PointerRouter::Click("Play");
  EXPECT_EQ(c.clicks, 2);
  // The second counted click started a cooldown of its own, which has to pass before the tap.
  f.h.StepSeconds(0.15);
  PointerInput::Tap(PointerInput::CenterOf(*c.button->node()));
  EXPECT_EQ(c.clicks, 3);

  // Disabling cuts the cooldown short; the button takes the next click at once.
  c.button->node()->SetActive(false);
  c.button->node()->SetActive(true);
  engine::PointerRouter::Click("Play");
  EXPECT_EQ(c.clicks, 4);
}

// A mouse resting over a button is "over" it; a press (a finger, or the mouse held) is not.
TEST(ButtonClickBehaviour, AHoveringPointerRaisesMouseOverAndAPressDoesNot) {
  UiFixture f;
  Counted c{MainButton::Create("Play", f.canvas, {300, 100})};
  Count(c);
  int begins = 0, stops = 0;
  ButtonClickBehaviour* b = c.button->clickBehaviour.Get();
  // These replace the highlight handlers that Setup installed, so the highlight does not follow
  // the pointer in this test.
  b->OnMouseOverBegin = [&] { ++begins; };
  b->OnMouseOverStop = [&] { ++stops; };
  f.h.StepFrame();
  const Vector2 at = PointerInput::CenterOf(*c.button->node());

  PointerInput::Tap(at);
  EXPECT_EQ(begins, 0) << "a tap enters the button while pressed";
  EXPECT_EQ(stops, 0);

  PointerInput::Hover(at);
  PointerInput::Hover(at + Vector2{5, 0});  // moving inside stays over it
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(stops, 0);
  PointerInput::Hover(at + Vector2{1000, 1000});
  EXPECT_EQ(stops, 1);

  // Clicking with the mouse over it: the press and its release neither begin nor end the hover.
  PointerInput::Hover(at);
  PointerInput::Tap(at);
  // The second begin comes from the Hover before the tap. A press that raised one as well would
  // make it 3.
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(c.clicks, 1);
}

TEST(ButtonClickBehaviour, MovingPastHalfACentimetreCancelsTheClick) {
  struct Case {
    const char* name;
    float dpi;
    float move;  // pixels, along x
    bool clicks;
  };
  // 254 dpi: half a centimetre is 50 px. A device without a density counts as 160 dpi
  // (31.5 px), so a small wobble still clicks.
  const Case cases[] = {
      {"still", 254, 0, true},
      {"small wobble", 254, 30, true},
      {"past the limit", 254, 60, false},
      {"no density, wobble", 0, 20, true},
      {"no density, drag", 0, 40, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh fixture for each case applies its density and leaves no cooldown or pointer state
    // from the case before.
    UiFixture f(k.dpi);
    Counted c{MainButton::Create("Play", f.canvas, {300, 100})};
    Count(c);
    f.h.StepFrame();
    const Vector2 at = PointerInput::CenterOf(*c.button->node());
    PointerInput::Press(at);
    PointerInput::MoveTo(at + Vector2{k.move, 0});
    PointerInput::Release();
    EXPECT_EQ(c.clicks, k.clicks ? 1 : 0);
    EXPECT_EQ(c.downs, 1);
    // However the press ends, an up has to follow the down, or the button would keep its pressed
    // look. The exact number is left open.
    EXPECT_GE(c.ups, 1);
  }
}

TEST(ButtonClickBehaviour, AButtonInAListScrollsTheListInsteadOfClicking) {
  UiFixture f;
  engine::Node* view = Panel("View", f.canvas, {400, 400});
  engine::Node* content = Panel("Content", view, {400, 2000});
  auto* cr = content->GetComponent<engine::RectTransform>();
  // Anchored and pivoted at the top, the content hangs from the upper edge of the view, and
  // scrolling down the list raises its y.
  cr->anchorMin = cr->anchorMax = cr->pivot = {0.5f, 1};
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  MainButton* item = MainButton::Create("Item", content, {300, 100});
  // The content is 2000 high, so its middle is 1000 below its top and the item's centre is 1000 -
  // 900 = 100 below it, within the 400 high view.
  item->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 900};  // near the top of the view
  Counted c{item};
  Count(c);
  f.h.StepFrame();
  const Vector2 at = PointerInput::CenterOf(*item->node());
  // Without this check, a button outside the view would also give zero clicks, and the test would
  // pass for the wrong reason.
  ASSERT_TRUE(engine::UiRect(engine::PointerRouter::ScreenRect(*view)).Contains(at));
  PointerInput::Drag(at, at + Vector2{0, 150});
  EXPECT_EQ(c.clicks, 0);
  EXPECT_EQ(item->clickBehaviour->parentScrollRect(), scroll);
  // The bound is lower than the 150 dragged, so the check holds even if the list does not follow
  // the very start of the drag.
  EXPECT_GT(cr->anchoredPosition.y, 100);
}

TEST(MainButton, HiddenUntilSetUpAndToggledLookHolds) {
  UiFixture f;
  MainButton* m = MainButton::Create("Play", f.canvas, {300, 100});
  // Awake has hidden the node, as no Setup has run yet.
  EXPECT_FALSE(m->node()->activeSelf());
  Counted c{m};
  Count(c);
  EXPECT_TRUE(m->node()->activeSelf());
  EXPECT_EQ(m->buttonLabel->text(), "PLAY");
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedUp);
  f.h.StepFrame();

  m->SetToggledState(true);
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedDown);
  EXPECT_FLOAT_EQ(m->buttonDownScaleHolder->localScale().x, 0.9f);
  PointerInput::Tap(PointerInput::CenterOf(*m->node()));
  // The toggle freezes the look but not the click: the callback runs, and the release leaves the
  // pressed sprite and the 0.9 scale in place.
  EXPECT_EQ(c.clicks, 1);
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedDown);
  EXPECT_FLOAT_EQ(m->buttonDownScaleHolder->localScale().x, 0.9f);
  m->SetToggledState(false);
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedUp);

  // A press shows the pressed look until release (once the cooldown of the click is over).
  f.h.StepSeconds(0.2);
  PointerInput::Press(PointerInput::CenterOf(*m->node()));
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedDown);
  PointerInput::Release();
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedUp);

  m->UpdateButtonColor(MainButtonColorPreset::GOLDEN);
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteGoldenUp);
  m->IsInteractable(false);
  EXPECT_FALSE(engine::PointerRouter::Click("Play").clicked);
  m->IsInteractable(true);
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedUp);  // back to its start preset
  m->SetButtonDirection(7);                                           // no such direction
  EXPECT_EQ(m->imageButton->sprite(), m->config->buttonSpriteRedUp);

  m->ToggleClickThrough(true);
  EXPECT_FALSE(engine::PointerRouter::Click("Play").clicked);
  m->ToggleClickThrough(false);
  // Lets any cooldown run out, so the result of the next click depends on ToggleClickThrough
  // alone.
  f.h.StepSeconds(0.2);
  EXPECT_TRUE(engine::PointerRouter::Click("Play").clicked);
}

TEST(MainButton, LabelFitsBetweenSpikesAndIcon) {
  struct Case {
    const char* name;
    bool spikes;
    float iconWidth;
    MainButton::Alignment alignment;
    // Expected label width and label offset, then the offset of the icon holder, which is compared
    // only in rows with an icon.
    float width, x, iconX;
    bool labelShown;
  };
  // The button is 300 wide in every row. Spikes alone leave 300 - 2 * 32 = 236; with a right icon
  // it is 300 - 64 - 15 - 40 = 181. The centred icon keeps 300, because the label is hidden before
  // any resizing.
  const Case cases[] = {
      {"plain", false, 0, MainButton::Alignment::LEFT, 260, 0, 0, true},
      {"spikes", true, 0, MainButton::Alignment::LEFT, 236, 0, 0, true},
      {"left icon", false, 40, MainButton::Alignment::LEFT, 205, 10, -115, true},
      {"right icon with spikes", true, 40, MainButton::Alignment::RIGHT, 181, -10, 115, true},
      {"centre icon", false, 40, MainButton::Alignment::CENTER, 300, 0, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UiFixture f;
    MainButton* m = MainButton::Create("Play", f.canvas, {300, 100}, k.iconWidth, k.alignment);
    // The null callback is deliberate input: Setup has to accept a button that does nothing when
    // clicked.
    m->Setup("Play", MainButtonColorPreset::BLUE, k.spikes, nullptr);
    f.h.StepFrames(2);  // the fit runs once the layout settled
    auto* label = m->buttonLabel->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(label->sizeDelta.x, k.width);
    EXPECT_FLOAT_EQ(label->anchoredPosition.x, k.x);
    EXPECT_EQ(m->buttonLabel->node()->activeSelf(), k.labelShown);
    if (k.iconWidth > 0) {
      EXPECT_FLOAT_EQ(m->iconHolderRect->anchoredPosition.x, k.iconX);
      // Create does not set iconImage, so a value here shows that Setup reached UpdateIcon.
      EXPECT_NE(m->iconImage.Get(), nullptr);
    }
  }
}

TEST(MainButtonConfig, UnknownPresetGivesRed) {
  MainButtonConfig c = MainButtonConfig::Default();
  // 9 and -1 lie outside the presets 0 to 6 and fall to the default branch, while 4 below is
  // BLUE_GREY reached through the int overload.
  EXPECT_EQ(c.GetSpriteUp(9), c.buttonSpriteRedUp);
  EXPECT_EQ(c.GetSpriteDown(-1), c.buttonSpriteRedDown);
  EXPECT_EQ(c.GetSpriteUp(MainButtonColorPreset::SLANTED_INNER), c.buttonSpriteSlantedInnerUp);
  EXPECT_EQ(c.GetSpriteDown(4), c.buttonSpriteBlueGreyDown);
}

TEST(ButtonClickBehaviour, WithoutItsButtonItSaysSoAndNeverClicks) {
  // The setting is shared by the whole program, so it is saved here and put back right after
  // AddComponent. The message therefore has to be logged while the component is being added, and
  // the capture has to exist before that.
  const bool debug = Config::Debug;
  Config::Debug = true;
  UiFixture f;
  engine::LogCapture log;
  engine::Node* n = Panel("Bare", f.canvas, {100, 100});
  auto* b = n->AddComponent<ButtonClickBehaviour>();
  Config::Debug = debug;
  EXPECT_TRUE(log.Contains("'buttonComponent' in ButtonClickBehaviour is unassigned in inspector."));
  int clicks = 0;
  b->OnButtonClick = [&] { ++clicks; };
  PointerInput::Tap(PointerInput::CenterOf(*n));
  EXPECT_EQ(clicks, 0);
}

TEST(SpriteButton, ShrinksWhilePressed) {
  UiFixture f;
  engine::Node* n = Panel("Icon", f.canvas, {100, 100});
  n->AddComponent<engine::Button>();
  auto* click = n->AddComponent<ButtonClickBehaviour>();
  engine::Node* graphics = engine::Canvas::CreateRectNode("Graphics", n);
  engine::Node* highlight = engine::Canvas::CreateRectNode("Highlight", n);
  auto* s = n->AddComponent<SpriteButton>();
  // The parts are assigned before Setup runs, since no Create call has filled them here.
  s->clickBehaviour = click;
  s->graphicsHolder = graphics;
  s->highlightObject = highlight;
  int clicks = 0;
  s->Setup([&] { ++clicks; });
  f.h.StepFrame();
  PointerInput::Press(PointerInput::CenterOf(*n));
  EXPECT_FALSE(highlight->activeSelf());
  // Both scale checks wait 0.2 s and allow a small error, so they fix the end values, 0.8 pressed
  // and 1.0 released, and not the path between them.
  f.h.StepSeconds(0.2);
  EXPECT_NEAR(graphics->localScale().x, 0.8f, 1e-4f);
  PointerInput::Release();
  f.h.StepSeconds(0.2);
  EXPECT_NEAR(graphics->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Skarnvald
