/*
 * Runs the camera register against real camera components in a headless world. The base camera
 * tests add and remove cameras, then read back render types and stacks, which shows the effect of
 * UpdateCameras without calling it. The screen test sets the size through DeviceInfo and counts
 * events. That size is global state, so the fixture resets it before and after every test.
 */
#include "app/device/camera_manager.h"

#include <gtest/gtest.h>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

using engine::Camera;
using engine::CameraRenderType;

// The harness is a member and so exists before SetUp creates the first node.
class CameraManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DeviceInfo::ResetForTests();
    manager = engine::Node::Create("GUI")->AddComponent<CameraManager>();
  }
  void TearDown() override { engine::DeviceInfo::ResetForTests(); }
  Camera* NewCamera(const char* name) { return engine::Node::Create(name)->AddComponent<Camera>(); }

  engine::HeadlessHarness h;
  CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, RemovingABaseBringsThePreviousOneBack) {
  Camera* a = NewCamera("A");
  Camera* b = NewCamera("B");
  manager->AddCamera(a, true);
  manager->AddCamera(b, true);
  EXPECT_EQ(manager->CurrentBaseCamera(), b);
  EXPECT_EQ(a->renderType(), CameraRenderType::Overlay);
  // A was the base until B came; it is now stacked on B as an overlay.
  EXPECT_EQ(b->cameraStack(), std::vector<Camera*>{a});

  manager->RemoveCamera(b);
  EXPECT_EQ(manager->CurrentBaseCamera(), a);
  EXPECT_EQ(a->renderType(), CameraRenderType::Base);
  EXPECT_TRUE(a->cameraStack().empty());
  // B has left the register, so this holds just because RemoveCamera clears the outgoing base's
  // own stack.
  EXPECT_TRUE(b->cameraStack().empty());

  // The history still holds the null entry pushed when A was first added. It is skipped, and no
  // base is left.
  manager->RemoveCamera(a);
  EXPECT_EQ(manager->CurrentBaseCamera(), nullptr);
}

// Stack order follows the order of adding, and each removal must reach the base's stack at once.
TEST_F(CameraManagerTest, TheStackFollowsTheOverlaysEvenWhenItEmpties) {
  Camera* a = NewCamera("A");
  Camera* o1 = NewCamera("O1");
  Camera* o2 = NewCamera("O2");
  manager->AddCamera(a, true);
  manager->AddCamera(o1, false);
  manager->AddCamera(o2, false);
  EXPECT_EQ(a->cameraStack(), (std::vector<Camera*>{o1, o2}));
  manager->RemoveCamera(o1);
  EXPECT_EQ(a->cameraStack(), std::vector<Camera*>{o2});
  manager->RemoveCamera(o2);
  EXPECT_TRUE(a->cameraStack().empty());  // the last overlay does not linger
  EXPECT_TRUE(manager->allOverlayCameras().empty());
}

// After two adds the register is [A, A] and the history [null, A]. One remove takes out one entry
// and brings A back from the history.
TEST_F(CameraManagerTest, SameCameraAddedTwiceAsBaseSurvivesOneRemove) {
  Camera* a = NewCamera("A");
  manager->AddCamera(a, true);
  manager->AddCamera(a, true);
  manager->RemoveCamera(a);
  EXPECT_EQ(manager->CurrentBaseCamera(), a);
  EXPECT_EQ(manager->allCameras(), std::vector<Camera*>{a});
  EXPECT_TRUE(a->cameraStack().empty());  // it is not stacked on itself
}

TEST_F(CameraManagerTest, ADestroyedEarlierBaseIsSkipped) {
  Camera* a = NewCamera("A");
  Camera* b = NewCamera("B");
  Camera* c = NewCamera("C");
  manager->AddCamera(a, true);
  manager->AddCamera(b, true);
  manager->AddCamera(c, true);
  engine::Destroy(b->node());
  // The frame step completes the destruction, so B's weak reference is dead before C is removed.
  // The history is then [null, A, B]: B is popped and skipped, A is taken.
  h.StepFrame();
  manager->RemoveCamera(c);
  EXPECT_EQ(manager->CurrentBaseCamera(), a);
  EXPECT_TRUE(a->cameraStack().empty());
}

// Both values start at 0, so a first check on a valid screen raises both events; later checks
// raise one just for a value that changed.
TEST_F(CameraManagerTest, ScreenChecks) {
  std::vector<float> aspects;
  int resolutionChanges = 0;
  engine::DeviceInfo::SetScreen(1920, 1080, 96);
  CameraManager* fresh = engine::Node::Create("Fresh")->AddComponent<CameraManager>();
  // Created before the subscription: the first check already ran at Awake.
  EXPECT_FLOAT_EQ(fresh->CurrentAspectRatio(), 1920.0f / 1080.0f);
  EXPECT_FLOAT_EQ(fresh->CurrentPixelCount(), 1920.0f * 1080.0f);

  CameraManager m;  // not in the world: no Awake, nothing checked yet
  EXPECT_EQ(m.CurrentAspectRatio(), 0);
  m.OnAspectRatioChanged.Add([&](float a) { aspects.push_back(a); }).Detach();
  m.OnScreenResolutionChanged.Add([&] { ++resolutionChanges; }).Detach();
  m.CheckScreenSize();
  EXPECT_EQ(aspects.size(), 1u);
  EXPECT_EQ(resolutionChanges, 1);
  m.CheckScreenSize();
  EXPECT_EQ(aspects.size(), 1u);
  EXPECT_EQ(resolutionChanges, 1);
  // 1080 * 1920 is again 2073600 pixels, while the aspect goes from about 1.78 to 0.5625.
  engine::DeviceInfo::SetScreen(1080, 1920, 96);  // rotation: same pixel count
  m.CheckScreenSize();
  ASSERT_EQ(aspects.size(), 2u);
  EXPECT_FLOAT_EQ(aspects[1], 1080.0f / 1920.0f);
  EXPECT_EQ(resolutionChanges, 1);
}

}  // namespace
}  // namespace Skarnvald
