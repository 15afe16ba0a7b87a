/*
 * Feeds presses and values to actions, mostly through a map, and checks the callbacks they raise,
 * the values they read back and how long a release stays visible. Each test creates a
 * HeadlessHarness before its map, and the last one also steps frames.
 */
#include "engine/input/input_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_action_map.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

TEST(InputActionTest, PhasesByActionType) {
  HeadlessHarness h;
  struct Case {
    InputActionType type;
    const char* expected;
  } cases[] = {
      {InputActionType::Button, "started performed canceled"},
      {InputActionType::PassThrough, "performed(down) performed(up)"},
      {InputActionType::Value, "started performed canceled"},
  };
  for (const Case& c : cases) {
    InputActionMap map("UI");
    InputAction& a = map.AddAction("A", c.type);
    a.AddBinding({"", "<Keyboard>/enter", "", false, false});
    map.Enable();
    std::string log;
    // Joins the entries with single spaces, so one string comparison checks both which callbacks
    // ran and their order.
    auto add = [&](std::string s) { log += (log.empty() ? "" : " ") + s; };
    a.started.Add([&](const InputAction::CallbackContext&) { add("started"); }).Detach();
    a.performed
        .Add([&](const InputAction::CallbackContext& ctx) {
          // PassThrough performs on press and on release and raises neither started nor canceled,
          // so the control's state tells the two apart.
          add(c.type == InputActionType::PassThrough
                  ? std::string("performed(") + (ctx.control->isPressed ? "down)" : "up)")
                  : "performed");
        })
        .Detach();
    a.canceled.Add([&](const InputAction::CallbackContext&) { add("canceled"); }).Detach();
    EXPECT_EQ(map.FeedButton("<Keyboard>/enter", true), 1);
    map.FeedButton("<Keyboard>/enter", false);
    EXPECT_EQ(log, c.expected) << static_cast<int>(c.type);
  }
}

TEST(InputActionTest, DisabledMapIgnoresInputAndReadsZero) {
  HeadlessHarness h;
  InputActionMap map("UI");
  InputAction& point = map.AddAction("Point", InputActionType::PassThrough, "Vector2");
  point.AddBinding({"", "<Mouse>/position", "", false, false});
  map.Enable();
  map.FeedValue("<Mouse>/position", {10, 20});
  EXPECT_EQ(point.ReadValue<Vector2>(), (Vector2{10, 20}));
  map.Disable();
  // The last value fed was {10, 20}, so the zero comes from the disabled state.
  EXPECT_EQ(point.ReadValue<Vector2>(), Vector2{});
  EXPECT_EQ(map.FeedValue("<Mouse>/position", {1, 1}), 0);
  // An unbound path reaches no action.
  map.Enable();
  EXPECT_EQ(map.FeedValue("<Pen>/position", {1, 1}), 0);
}

TEST(InputActionTest, ReleasedThisFrameLastsOneFrame) {
  HeadlessHarness h;
  InputActionMap map("UI");
  InputAction& click = map.AddAction("Click", InputActionType::PassThrough, "Button");
  // No binding is added: the action is fed directly, and FindControl still finds the control by
  // its path.
  map.Enable();
  h.StepFrame();
  click.PressButton("<Mouse>/leftButton");
  // Press and release fall in the same frame, and the release must stay visible until the next
  // StepFrame.
  click.ReleaseButton("<Mouse>/leftButton");
  const InputControl* c = click.FindControl("<Mouse>/leftButton");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->wasReleasedThisFrame());
  h.StepFrame();
  EXPECT_FALSE(c->wasReleasedThisFrame());
}

}  // namespace
}  // namespace engine
