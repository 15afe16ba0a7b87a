// Drag to turn: the held button's pointer movement turns the model holder about its
// vertical axis, 0.4 degrees per pixel, rightwards and upwards the negative way; nothing
// turns once the button is released.
#include "app/widgets/rotate.h"

#include <gtest/gtest.h>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/simple_rotate.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/pointer_event_data.h"

namespace Skarnvald {
namespace {

// One drag: the pointer's move in pixels and the turn it must leave behind.
struct DragCase {
  const char* name;
  engine::Vector2 move;
  float degrees;  // about the vertical axis
};

// Calls the button's handler slots directly, so the tests need no hit testing and exercise the
// wiring and the per-frame turn alone.
class RotateTest : public ::testing::TestWithParam<DragCase> {
 protected:
  void SetUp() override {
    engine::Node* root = engine::Node::Create("Main Page");
    model = engine::Node::Create("Spawn");
    engine::Node* area = engine::Node::Create("Captain Rotate", root);
    button = area->AddComponent<ButtonClickBehaviour>();
    rotate = area->AddComponent<Rotate>();
    rotate->button = engine::Weak<ButtonClickBehaviour>(button);
    rotate->modelHolder = engine::Weak<engine::Node>(model);
    // The button is assigned after AddComponent, so the handlers are taken here, with the
    // reference in place.
    rotate->Wire();
    harness.StepFrame();
  }
  void Press(engine::Vector2 at) {
    engine::PointerEventData e;
    e.position = at;
    button->OnOnPointerDown(e);
  }
  void Drag(engine::Vector2 at) {
    engine::PointerEventData e;
    e.position = at;
    button->OnOnDrag(e);
  }
  // The event's position is left unset because the release handler does not read it.
  void Release() {
    engine::PointerEventData e;
    button->OnOnPointerUp(e);
  }
  // The holder's turn about y, in (-180, 180].
  float Yaw() const {
    // A turn of -40 may be read back as 320; the loop then gives 320 - 360 = -40.
    float y = model->localEulerAngles().y;
    while (y > 180) y -= 360;
    while (y <= -180) y += 360;
    return y;
  }

  // As a member, the harness exists before SetUp creates the first node.
  engine::HeadlessHarness harness;
  engine::Node* model = nullptr;
  ButtonClickBehaviour* button = nullptr;
  Rotate* rotate = nullptr;
};

TEST_P(RotateTest, ADragTurnsTheModelByItsLength) {
  const DragCase& c = GetParam();
  Press({400, 300});
  // The offset is still zero in this frame, so the whole turn comes from the single drag that
  // follows.
  harness.StepFrame();
  Drag(engine::Vector2{400, 300} + c.move);
  harness.StepFrame();
  EXPECT_NEAR(Yaw(), c.degrees, 0.01f);
  // Held still: no further turn; released: a move turns nothing.
  harness.StepFrames(3);
  // Three more updates saw the same position; a reference point that did not follow the pointer
  // would show here as a repeated turn.
  EXPECT_NEAR(Yaw(), c.degrees, 0.01f);
  Release();
  // Were the button still held, the first case would turn by 320 degrees here, from (500, 300) to
  // (0, 0).
  Drag({0, 0});
  harness.StepFrames(2);
  EXPECT_NEAR(Yaw(), c.degrees, 0.01f);
}

// By the formula, 100 right gives -100 * 0.4 = -40, 50 left gives 20 and 30 down gives 12.
INSTANTIATE_TEST_SUITE_P(Drags, RotateTest,
                         ::testing::Values(DragCase{"HundredPixelsRight", {100, 0}, -40},
                                           DragCase{"TenRightTenUp", {10, 10}, -8}, DragCase{"FiftyLeft", {-50, 0}, 20},
                                           DragCase{"ThirtyDown", {0, -30}, 12}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A step comes one frame after the timer fills, so each period runs slightly over a second;
// checking at 0.9, 1.15 and 2.2 seconds leaves room for that.
TEST(SimpleRotateTest, AStepperTurnsOnceASecondTheFirstTimeAboutASecondAfterItStarts) {
  engine::HeadlessHarness harness;
  engine::Node* node = engine::Node::Create("Shine");
  auto* turntable = node->AddComponent<SimpleRotate>();
  // Set before the first frame is stepped, because Start reads the axis once.
  turntable->axis = SimpleRotate::RotationAxis::Z;
  turntable->stepRotate = true;
  turntable->stepTime = 1;
  turntable->degreesPerStep = 30;
  harness.StepSeconds(0.9);
  EXPECT_NEAR(node->localEulerAngles().z, 0, 0.01f) << "turned before its first second";
  harness.StepSeconds(0.25);
  EXPECT_NEAR(node->localEulerAngles().z, 30, 0.01f);
  harness.StepSeconds(1.05);
  EXPECT_NEAR(node->localEulerAngles().z, 60, 0.01f);
  // Disabled: it stands.
  turntable->SetEnabled(false);
  harness.StepSeconds(2);
  EXPECT_NEAR(node->localEulerAngles().z, 60, 0.01f);
}

TEST(SimpleRotateTest, AContinuousTurntableFollowsItsSpeedAndSign) {
  engine::HeadlessHarness harness;
  engine::Node* node = engine::Node::Create("Turntable");
  auto* turntable = node->AddComponent<SimpleRotate>();
  turntable->axis = SimpleRotate::RotationAxis::Y;
  turntable->rotationSpeed = -45;
  harness.StepSeconds(1.0);
  float y = node->localEulerAngles().y;
  // A turn of -45 may be read back as 315.
  if (y > 180) y -= 360;
  EXPECT_NEAR(y, -45, 1.5f);
}

}  // namespace
}  // namespace Skarnvald
