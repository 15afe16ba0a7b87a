/*
 * Drives PointerInput with scripted presses, moves, releases and keys against small canvases built
 * in a headless harness, then checks the callbacks, click results and widget values that follow.
 * Each test builds its nodes, steps one frame and only then sends input. Where the order of
 * callbacks matters, a Recorder on a node appends to a journal that Join flattens into one string,
 * so a single comparison covers both which events came and in what order.
 */
#include "engine/ui/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

// Writes every pointer callback it gets into a shared journal.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  // The journal is borrowed, not owned, so several recorders can share one. With drags false the
  // "drag" entries are left out, while lastDelta is still updated.
  explicit Recorder(std::vector<std::string>* log, bool drags = true) : log_(log), drags_(drags) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& e) override {
    if (drags_) Note("drag");
    // Overwritten by each drag event, so a test reads the latest step and not the sum of the
    // steps.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  Vector2 lastDelta;

 private:
  void Note(const char* what) { log_->push_back(node()->name() + ":" + what); }
  std::vector<std::string>* log_;
  bool drags_;
};

// With the default centred anchors, pos is the offset from the parent's centre: a {200, 100} box
// at {0, 0} on a 1000 x 1000 canvas covers x 400 to 600 and y 450 to 550. The Image gives the node
// a graphic for the pointer to hit.
Node* Box(const std::string& name, Node* parent, Vector2 size, Vector2 pos = {0, 0}) {
  Node* n = Canvas::CreateRectNode(name, parent, size);
  n->GetComponent<RectTransform>()->anchoredPosition = pos;
  n->AddComponent<Image>();
  return n;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

TEST(PointerInput, PressAndReleaseOnAButtonClicksIt) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* b = Box("Play", canvas, {200, 100});
  std::vector<std::string> log;
  b->AddComponent<Recorder>(&log);
  auto* button = b->AddComponent<Button>();
  int clicks = 0;
  button->onClick = [&] { ++clicks; };
  h.StepFrame();

  PointerInput::Press(*b);
  EXPECT_TRUE(PointerInput::IsPressed());
  ClickResult r = PointerInput::Release();
  EXPECT_TRUE(r.clicked) << r.reason;
  EXPECT_EQ(clicks, 1);
  // The exit after the up shows that a release also ends the hover, even though the pointer never
  // left the button.
  EXPECT_EQ(Join(log), "Play:enter Play:down Play:up Play:exit");

  // Released somewhere else: up, but no click.
  log.clear();
  PointerInput::Press(*b);
  // One move from (500, 500) to far outside the button leaves it and passes the drag threshold at
  // once, so exit, begin and drag all come from this call. The release then adds only up and end,
  // the exit having been sent already.
  PointerInput::MoveTo({900, 900});
  r = PointerInput::Release();
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("released outside"), std::string::npos) << r.reason;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Join(log), "Play:enter Play:down Play:exit Play:begin Play:drag Play:up Play:end");
}

TEST(PointerInput, DragStartsPastTheThresholdAndCarriesDeltas) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* b = Box("Handle", canvas, {400, 400});
  std::vector<std::string> log;
  auto* rec = b->AddComponent<Recorder>(&log);
  h.StepFrame();
  const Vector2 c = PointerInput::CenterOf(*b);
  PointerInput::Press(c);
  PointerInput::MoveTo(c + Vector2{6, 0});  // under the 10 px threshold
  EXPECT_EQ(Join(log), "Handle:enter Handle:down");
  PointerInput::MoveTo(c + Vector2{12, 0});
  // The move to 12 passes the threshold, but the delta counts from the previous position at 6, not
  // from the press: 12 - 6 = 6.
  EXPECT_EQ(rec->lastDelta, Vector2(6, 0));
  PointerInput::MoveTo(c + Vector2{20, 5});
  // Again the step since the last move: (20, 5) - (12, 0) = (8, 5).
  EXPECT_EQ(rec->lastDelta, Vector2(8, 5));
  EXPECT_TRUE(PointerInput::EventData()->dragging);
  PointerInput::Release();
  // The pointer is still over the 400 x 400 box when released, so here exit comes last, after the
  // drag has ended.
  EXPECT_EQ(Join(log),
            "Handle:enter Handle:down Handle:begin Handle:drag Handle:drag Handle:up Handle:end Handle:exit");
}

TEST(PointerInput, ADragTakenByAParentLiftsThePressAndRulesOutTheClick) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* list = Box("List", canvas, {600, 600});
  std::vector<std::string> log;
  list->AddComponent<Recorder>(&log);
  Node* item = Box("Item", list, {200, 100});
  auto* button = item->AddComponent<Button>();
  int clicks = 0;
  button->onClick = [&] { ++clicks; };
  h.StepFrame();
  // The item carries no recorder, so the drag goes up to the list. The 30 units pass the threshold
  // but end at y 530, still inside the item (450 to 550), so it is the drag that rules out the
  // click and not a release outside.
  ClickResult r = PointerInput::Drag(PointerInput::CenterOf(*item), PointerInput::CenterOf(*item) + Vector2{0, 30});
  EXPECT_FALSE(r.clicked);
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(Join(log).find("List:begin"), std::string::npos) << Join(log);
  // A still tap on the item clicks it.
  EXPECT_TRUE(PointerInput::Tap(PointerInput::CenterOf(*item)).clicked);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerInput, ReleaseOnANonInteractableButtonSaysWhy) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* b = Box("Play", canvas, {200, 100});
  b->AddComponent<Button>();
  // The group sits on the canvas and not on the button, so this also covers a state inherited from
  // an ancestor. Rays are still blocked, which lets the tap reach the button and be refused there.
  canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
  h.StepFrame();
  ClickResult r = PointerInput::Tap(PointerInput::CenterOf(*b));
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;
}

TEST(PointerInput, SliderFollowsPressAndDragWithoutThreshold) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* s = Box("Volume", canvas, {400, 40});  // x from 300 to 700
  Node* fill = Canvas::CreateRectNode("Fill", s);
  auto* slider = s->AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> seen;
  // The subscription that Add returns is dropped at the end of this line; after Detach the
  // listener still receives the values counted below.
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); }).Detach();
  h.StepFrame();
  // The value is the position along the width: (400 - 300) / 400 = 0.25. The move to 404 then
  // gives 104 / 400 = 0.26.
  PointerInput::Press({400, 500});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  PointerInput::MoveTo({404, 500});  // below the drag threshold, still followed
  EXPECT_FLOAT_EQ(slider->value(), 0.26f);
  // Beyond the right edge at 700, so the value stops at 1.
  PointerInput::MoveTo({900, 500});
  PointerInput::Release();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1.0f);
  // One entry each for 0.25, 0.26 and 1; the release adds none.
  ASSERT_EQ(seen.size(), 3u);
  slider->SetValueWithoutNotify(0.5f);
  // Out of range, so it is held to 1. It adds the fourth entry, while the silent set to 0.5 before
  // it added nothing.
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(seen.size(), 4u);

  slider->interactable = false;
  // The left edge would give 0 on an interactable slider, so a value still at 1 proves that the
  // press was ignored.
  PointerInput::Tap({300, 500});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(PointerInput, TypingGoesToTheClickedInputField) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas", {1000, 1000});
  Node* f = Box("Name", canvas, {400, 60}, {0, 100});
  Node* text = Canvas::CreateRectNode("Text", f);
  auto* label = text->AddComponent<Label>();
  // Keeps the text from taking the pointer, so a tap lands on the field's own image.
  label->SetRaycastTarget(false);
  auto* field = f->AddComponent<InputField>();
  field->textComponent = label;
  field->characterLimit = 5;
  std::string submitted, ended;
  field->onSubmit.Add([&](const std::string& s) { submitted = s; }).Detach();
  field->onEndEdit.Add([&](const std::string& s) { ended = s; }).Detach();
  Node* other = Box("Elsewhere", canvas, {100, 100}, {0, -300});
  h.StepFrame();

  // No field has the focus yet, so the text goes nowhere and the call returns false.
  EXPECT_FALSE(PointerInput::TypeText("lost"));
  EXPECT_TRUE(PointerRouter::Click(*f).clicked);
  EXPECT_TRUE(field->isFocused());
  // The limit counts characters and not bytes: "Grüße" is 7 bytes in UTF-8 but 5 characters, so
  // only the "!" is dropped.
  PointerInput::TypeText("Grüße!");  // 6 characters, limit 5
  EXPECT_EQ(field->text(), "Grüße");
  PointerInput::PressKey(TextInputHandler::Key::Backspace);
  EXPECT_EQ(label->text(), "Grüß");
  // Return both submits and ends the edit, so both listeners get the text and the focus is gone.
  PointerInput::PressKey(TextInputHandler::Key::Return);
  EXPECT_EQ(submitted, "Grüß");
  EXPECT_EQ(ended, "Grüß");
  EXPECT_FALSE(field->isFocused());

  // A press elsewhere takes the focus away.
  PointerInput::Tap(PointerInput::CenterOf(*f));
  EXPECT_TRUE(field->isFocused());
  // The other box has no click handler; pressing it is still enough to end the focus.
  PointerInput::Tap(PointerInput::CenterOf(*other));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(PointerInput::TypeText("x"));
}

}  // namespace
}  // namespace engine
