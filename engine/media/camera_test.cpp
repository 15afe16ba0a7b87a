/*
 * Checks the camera's projection against hand-worked points, then checks that world, viewport and
 * screen positions and screen rays agree with each other. Each projection test sets a pretend
 * screen through DeviceInfo first, because the expected numbers depend on its shape, and then
 * places a camera on a new node in the fixture's headless world. The last test covers which
 * cameras are listed and which one counts as main.
 */
#include "engine/media/camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/vector_expect.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // The screen is set through static calls rather than on the harness, so it is put back here to
  // keep one test's size out of the next.
  void TearDown() override { DeviceInfo::ResetForTests(); }
  Camera* MakeCamera(Vector3 position, Vector3 euler) {
    Node* n = Node::Create("Camera");
    n->SetPosition(position);
    n->SetRotation(Quaternion::Euler(euler));
    return n->AddComponent<Camera>();
  }
  HeadlessHarness h;
};

TEST_F(CameraTest, AspectComesFromTheScreenOrTheTargetTexture) {
  DeviceInfo::SetScreen(1920, 1080, 96);
  Camera* cam = MakeCamera({}, {});
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  DeviceInfo::SetScreen(1080, 2340, 400);
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 2340.0f);
  // The target texture takes over from the 1080x2340 screen that is still set: 512 / 256 gives 2.
  cam->SetTargetTexture(std::make_shared<RenderTexture>(512, 256, 16));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  EXPECT_EQ(cam->pixelWidth(), 512);
}

TEST_F(CameraTest, KnownPointsProjectWhereTheFrustumPutsThem) {
  DeviceInfo::SetScreen(1600, 900, 96);
  Camera* cam = MakeCamera({0, 0, -10}, {});
  // The angle is the vertical one. From z = -10 the origin is at depth 10, where the half height
  // is 10 * tan(45°) = 10 and the half width 10 * 16 / 9.
  cam->fieldOfView = 90;  // the frustum edge at depth d is d above the axis
  ExpectVectorNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  ExpectVectorNear(cam->WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 10});
  ExpectVectorNear(cam->WorldToViewportPoint({-10 * 16.0f / 9.0f, 0, 0}), {0, 0.5f, 10});
  // Height 5 is halfway from the centre to the top edge, so viewport y is 0.75 and screen y is
  // 0.75 * 900 = 675, counted from the bottom.
  ExpectVectorNear(cam->WorldToScreenPoint({0, 5, 0}), {800, 675, 10}, 0.05f);

  cam->orthographic = true;
  // The size is half the view's height, so y = 4 is the top edge at any depth. The third component
  // is still the distance along the view: 3 - (-10) = 13.
  cam->orthographicSize = 4;
  ExpectVectorNear(cam->WorldToViewportPoint({0, 4, 3}), {0.5f, 1, 13});
  ExpectVectorNear(cam->WorldToViewportPoint({4 * 16.0f / 9.0f, -4, 0}), {1, 0, 10});
}

TEST_F(CameraTest, ScreenRaysAndViewportPointsRoundTripInLandscapeAndPortrait) {
  struct Screen {
    int w, h;
  };
  const std::vector<Screen> screens = {{1920, 1080}, {1080, 1920}, {800, 800}};
  const std::vector<Vector3> points = {{0, 0, 0}, {1.5f, -0.7f, 2}, {-3, 2, -1}, {0.2f, 4, 6}};
  // Two projections, three screen shapes and four points give 24 round trips.
  for (bool ortho : {false, true})
    for (const Screen& s : screens) {
      DeviceInfo::SetScreen(s.w, s.h, 96);
      Camera* cam = MakeCamera({2.5f, 9, -6}, {50, 0, 0});  // a battle-camera look down at a board
      cam->orthographic = ortho;
      cam->fieldOfView = 38;
      for (Vector3 p : points) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << (ortho ? " ortho" : " persp") << " point " << p.x << ","
                                        << p.y << "," << p.z);
        const Vector3 viewport = cam->WorldToViewportPoint(p);
        ExpectVectorNear(cam->ViewportToWorldPoint(viewport), p);
        const Vector3 screen = cam->WorldToScreenPoint(p);
        ExpectVectorNear(cam->ScreenToWorldPoint(screen), p);
        // The ray through the point's screen position passes through the point.
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        const Vector3 toP = p - ray.origin;
        // The dot product is the distance along the ray when its direction has unit length, so
        // this is the foot of the perpendicular from p. It equals p when the ray really runs
        // through p.
        const Vector3 closest = ray.GetPoint(Vector3::Dot(toP, ray.direction));
        ExpectVectorNear(closest, p);
        // The closest-point check would also pass for a point behind the origin; a positive
        // distance rules that out.
        EXPECT_GT(Vector3::Dot(toP, ray.direction), 0);
      }
      Destroy(cam->node());
      h.StepFrame();
    }
}

TEST_F(CameraTest, EnabledCamerasAreListedAndMainIsTheNamedOne) {
  Camera* a = MakeCamera({}, {});
  Camera* b = MakeCamera({}, {});
  b->node()->SetName("MainCamera");
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, b}));
  EXPECT_EQ(Camera::main(), b);
  // With the named camera disabled, main() falls back to the remaining enabled one although its
  // node has another name.
  b->SetEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
  EXPECT_EQ(Camera::main(), a);
  // An inactive node takes its camera off the list without the component itself being disabled.
  a->node()->SetActive(false);
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace engine
