/*
 * Feeds device input into the "UI" action map and checks which events and back requests come out.
 * Subscribe turns events into words in one log string, so a single comparison covers their kind,
 * number, order and position. Back requests are counted through BackLogic interceptions, where one
 * request uses up one entry. That stack is shared between tests, so the fixture clears it on both
 * sides.
 */
#include "app/device/input_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/pages/back_logic.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DeviceInfo::ResetForTests();
    BackLogic::ClearStack(BackLogic::InterceptType::ALL);
    input = engine::Node::Create("Game Manager")->AddComponent<InputManager>();
    h.StepFrame();
  }
  void TearDown() override { BackLogic::ClearStack(BackLogic::InterceptType::ALL); }
  engine::InputActionMap& ui() { return input->inputAsset().UI(); }
  void Log(const std::string& s) { log += (log.empty() ? "" : " ") + s; }
  // Each click has a plain event and one with the position; the log shows the plain one comes
  // first.
  void Subscribe() {
    input->OnClickStarted.Add([&] { Log("down"); }).Detach();
    input->OnClickStartedWithScreenPosition.Add([&](engine::Vector2 p) { Log("down@" + Pos(p)); }).Detach();
    input->OnClickPerformed.Add([&] { Log("up"); }).Detach();
    input->OnClickPerformedWithScreenPosition.Add([&](engine::Vector2 p) { Log("up@" + Pos(p)); }).Detach();
    input->OnRightClickPerformed.Add([&] { Log("right"); }).Detach();
    input->OnRightClickPerformedWithScreenPosition.Add([&](engine::Vector2 p) { Log("right@" + Pos(p)); }).Detach();
    input->OnSubmit.Add([&] { Log("submit"); }).Detach();
  }
  static std::string Pos(engine::Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

  engine::HeadlessHarness h;
  InputManager* input = nullptr;
  std::string log;
};

TEST_F(InputManagerTest, TheMapHasItsActionsAndSchemes) {
  EXPECT_EQ(ui().name(), "UI");
  EXPECT_EQ(ui().actions().size(), 14u);
  EXPECT_TRUE(ui().enabled());
  for (const char* scheme : {"Keyboard&Mouse", "Touch", "Gamepad"}) EXPECT_NE(ui().FindControlScheme(scheme), nullptr);
  EXPECT_EQ(ui().FindAction("Navigate History Back")->interactions(), "Press");
  EXPECT_EQ(InputManager::ScrollSensitivity(), 30);
  EXPECT_TRUE(InputManager::IsInstantiated());
}

// Left button and touch give a start on press and a performed event on release. Right click and
// submit appear once for a press and release together, and the middle button raises none of these
// events.
TEST_F(InputManagerTest, EventsFromTheDevices) {
  Subscribe();
  struct Step {
    const char* path;
    bool pressed;
  };
  struct Case {
    std::vector<Step> steps;
    const char* expected;
  } cases[] = {
      {{{"<Mouse>/leftButton", true}, {"<Mouse>/leftButton", false}}, "down down@120,340 up up@120,340"},
      {{{"<Touchscreen>/touch*/press", true}, {"<Touchscreen>/touch*/press", false}},
       "down down@120,340 up up@120,340"},
      {{{"<Mouse>/rightButton", true}, {"<Mouse>/rightButton", false}}, "right right@120,340"},
      {{{"<Keyboard>/enter", true}, {"<Keyboard>/enter", false}}, "submit"},
      {{{"<Mouse>/middleButton", true}}, ""},
  };
  // Fed once and kept for all cases, so the touch case reports this position too.
  ui().FeedValue("<Mouse>/position", {120, 340});
  for (const Case& c : cases) {
    // The log is emptied per case, since the subscriptions stay in place throughout.
    log.clear();
    for (const Step& s : c.steps) ui().FeedButton(s.path, s.pressed);
    h.StepFrame();
    EXPECT_EQ(log, c.expected);
  }
}

// The threshold is a percentage of the screen: 5 percent of 1080 is 54 pixels. A move of exactly
// 54 is not yet a drag, one of 55 is.
TEST_F(InputManagerTest, PointerAndDrag) {
  engine::DeviceInfo::SetScreen(1080, 1920, 96);
  ui().FeedValue("<Mouse>/position", {100, 100});
  EXPECT_FALSE(input->DragDetected({154, 100}, 5));
  EXPECT_TRUE(input->DragDetected({155, 100}, 5));
  // With the map disabled the pointer position reads as the zero vector, not the last one fed.
  input->ToggleInputMapUI(false);
  EXPECT_EQ(input->UI_GetPointerPosition(), engine::Vector2{});
}

// Enabling twice in a row must not subscribe the back handler twice. Two interceptions are stacked
// so that a second request would show: it would give 2 backs and an empty stack.
TEST_F(InputManagerTest, BackKeyMakesExactlyOneBackRequestAfterToggling) {
  int backs = 0;
  input->ToggleInputMapUI(false);
  input->ToggleInputMapUI(true);
  input->ToggleInputMapUI(true);
  BackLogic::AddInterception([&] { ++backs; }, BackLogic::InterceptType::PAGE);
  BackLogic::AddInterception([&] { ++backs; }, BackLogic::InterceptType::PAGE);
  ui().FeedButton("<Keyboard>/escape", true);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(BackLogic::PageStackSize(), 1u);
}

// The back action reports press and release, and OnBackPerformed drops the release. With three
// interceptions, two full key strokes must leave one; counting releases would use up all three.
TEST_F(InputManagerTest, PressAndReleaseOfTheBackKeyMakeOneBackRequest) {
  int backs = 0;
  for (int i = 0; i < 3; ++i) BackLogic::AddInterception([&] { ++backs; }, BackLogic::InterceptType::PAGE);
  ui().FeedButton("<Keyboard>/escape", true);
  ui().FeedButton("<Keyboard>/escape", false);
  EXPECT_EQ(backs, 1);
  ui().FeedButton("<Keyboard>/escape", true);
  ui().FeedButton("<Keyboard>/escape", false);
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(BackLogic::PageStackSize(), 1u);
}

TEST_F(InputManagerTest, DisabledMapRaisesNothing) {
  Subscribe();
  input->ToggleInputMapUI(false);
  // Presses the action directly instead of through the map's device feed, so the disabled state
  // itself has to hold the click back.
  ui().FindAction("Click")->PressButton("<Mouse>/leftButton");
  input->SubmitPerformed();  // the operation itself still raises
  EXPECT_EQ(log, "submit");
}

}  // namespace
}  // namespace Skarnvald
