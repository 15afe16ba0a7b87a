/*
 * Drives the pointer through PointerInput and checks which node takes it and which world point it
 * reports. Each test projects a known world point to the screen with ScreenOf, presses or drags
 * there, and reads back what the PointerLog on the board or unit recorded. That makes a round
 * trip: the ray cast from the screen point has to land on the world point it came from.
 */
#include "engine/scene3d/physics_raycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/scene3d/box_collider.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/vector_expect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Records what a board-like collider receives, as the placement input reads it.
class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  struct Entry {
    std::string what;
    PointerButton button;
    Vector3 world;
    Node* over;  // what the ray met
  };
  std::vector<Entry> entries;
  // The press reads the raycast stored for the press, the other events the current one, so entries
  // of a drag show what lies under the pointer at that moment even after it has left the board.
  void OnPointerDown(PointerEventData& e) override { Add("down", e, e.pointerPressRaycast); }
  void OnPointerUp(PointerEventData& e) override { Add("up", e, e.pointerCurrentRaycast); }
  void OnBeginDrag(PointerEventData& e) override { Add("begin", e, e.pointerCurrentRaycast); }
  void OnDrag(PointerEventData& e) override { Add("drag", e, e.pointerCurrentRaycast); }
  void OnEndDrag(PointerEventData& e) override { Add("end", e, e.pointerCurrentRaycast); }

 private:
  void Add(const char* what, const PointerEventData& e, const RaycastResult& r) {
    entries.push_back({what, e.button, r.worldPosition, r.node});
  }
};

class PhysicsRaycasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed screen size keeps the projected points the same on every machine. It is state
    // outside the fixture, so TearDown resets it.
    DeviceInfo::SetScreen(1600, 900, 96);
    Node* camNode = Node::Create("Battle Camera");
    camNode->SetPosition({2.5f, 8, -4});
    camNode->SetRotation(Quaternion::Euler(55, 0, 0));
    camera = camNode->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camNode->AddComponent<PhysicsRaycaster>();

    // A 6 x 6 board whose collider top is the plane y = 0.
    board = Node::Create("Board");
    board->SetLayer(9);
    // Half the box height of 0.1 lifts the top from -0.05 to 0. In x and z the board reaches from
    // -0.5 to 5.5, so the points used below lie on it.
    board->SetPosition({2.5f, -0.05f, 2.5f});
    auto* box = board->AddComponent<BoxCollider>();
    box->size = {6, 0.1f, 6};
    log = board->AddComponent<PointerLog>();
  }
  void TearDown() override { DeviceInfo::ResetForTests(); }
  // The depth is dropped, so the ray finds the same point again only if nothing nearer is in the
  // way.
  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  HeadlessHarness h;
  Camera* camera = nullptr;
  Node* board = nullptr;
  PointerLog* log = nullptr;
};

TEST_F(PhysicsRaycasterTest, ADragAcrossTheBoardReportsTheWorldPointsUnderThePointer) {
  const Vector3 from{0, 0, 0}, to{5, 0, 4};
  PointerInput::Press(ScreenOf(from), 0, PointerButton::Left);
  const int steps = 4;
  // Four equal moves, to (1.25, 0, 1), (2.5, 0, 2), (3.75, 0, 3) and (5, 0, 4).
  for (int i = 1; i <= steps; ++i) PointerInput::MoveTo(ScreenOf(Vector3::Lerp(from, to, float(i) / steps)));
  PointerInput::Release();

  std::vector<std::string> order;
  for (const auto& e : log->entries) order.push_back(e.what);
  // The first move gives both a begin and a drag, so four moves make four drags and eight entries
  // in all.
  EXPECT_EQ(order, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}));
  ExpectVectorNear(log->entries.front().world, from, 2e-3f);
  // Every drag step lands on the board point it was aimed at.
  for (int i = 1; i <= steps; ++i) {
    SCOPED_TRACE(i);
    // Entries 0 and 1 are the press and the begin, so move i is found at index i + 1.
    ExpectVectorNear(log->entries[static_cast<std::size_t>(i + 1)].world, Vector3::Lerp(from, to, float(i) / steps),
                     2e-3f);
  }
  ExpectVectorNear(log->entries.back().world, to, 2e-3f);
  for (const auto& e : log->entries) EXPECT_EQ(e.button, PointerButton::Left);
}

TEST_F(PhysicsRaycasterTest, TheButtonOfThePressComesWithIt) {
  for (PointerButton b : {PointerButton::Right, PointerButton::Middle, PointerButton::Left}) {
    // Emptied each round, so that front() is this round's press and not the first one.
    log->entries.clear();
    EXPECT_EQ(PointerInput::Press(ScreenOf({3, 0, 3}), 0, b), board);
    PointerInput::Release();
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.front().button, b);
  }
}

TEST_F(PhysicsRaycasterTest, TheNearestColliderTakesThePointerAndLayersOutsideTheMaskAreSkipped) {
  Node* unit = Node::Create("Unit");
  unit->SetLayer(9);
  unit->SetPosition({3, 0.5f, 3});
  unit->AddComponent<BoxCollider>();
  auto* unitLog = unit->AddComponent<PointerLog>();
  // Aimed at the unit's centre; the line goes on to meet the board behind it, so both colliders
  // lie on the same ray.
  const Vector2 at = ScreenOf({3, 0.5f, 3});
  EXPECT_EQ(PointerInput::Press(at), unit);
  PointerInput::Release();
  ASSERT_EQ(unitLog->entries.size(), 2u);
  // The hit is on the cube's surface facing the camera, not its centre.
  EXPECT_GT(unitLog->entries.front().world.y, 0.5f);
  // The board gets no events at all, although the ray would reach it past the unit.
  EXPECT_TRUE(log->entries.empty());

  // Unit and board are both on layer 9, so neither can be hit. eventMask still has all bits set,
  // which leaves the camera's mask to decide.
  camera->SetCullingMask(~(1 << 9));  // the camera no longer sees layer 9
  EXPECT_EQ(PointerInput::Press(at), nullptr);
  PointerInput::Release();
  camera->SetCullingMask(-1);
  // With the unit's collider off, the same ray passes through and meets the board near (3.03, 0,
  // 3.47).
  unit->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(PointerInput::Press(at), board);
  PointerInput::Release();
}

TEST_F(PhysicsRaycasterTest, AUiPanelOverTheBoardTakesThePointerInstead) {
  // The canvas has the size of the screen, so one canvas unit is one pixel and the heights below
  // compare directly with screen points.
  Node* canvas = Canvas::CreateRoot("Canvas", {1600, 900});
  Node* panel = Canvas::CreateRectNode("Shop Panel", canvas, {1600, 300});
  auto* rect = panel->GetComponent<RectTransform>();
  // Anchor and pivot at the bottom centre make the panel cover the lowest 300 pixels across the
  // full width.
  rect->anchorMin = rect->anchorMax = {0.5f, 0};
  rect->pivot = {0.5f, 0};
  panel->AddComponent<Image>();

  const Vector2 underPanel = ScreenOf({2.5f, 0, 0});
  ASSERT_LT(underPanel.y, 300);  // the board's near edge is under the panel
  EXPECT_EQ(PointerInput::Press(underPanel), panel);
  PointerInput::Release();
  EXPECT_TRUE(log->entries.empty());

  const Vector2 abovePanel = ScreenOf({2.5f, 0, 4});
  ASSERT_GT(abovePanel.y, 300);
  EXPECT_EQ(PointerInput::Press(abovePanel), board);
  PointerInput::Release();
  // One down and one up: the press on the panel before it added nothing.
  EXPECT_EQ(log->entries.size(), 2u);

  // A drag that starts on the board stays with the board, and says when the pointer
  // is over the panel rather than over a board point.
  log->entries.clear();
  // With four moves the entries are down, begin, four drags at 2 to 5, up and end. The first drag
  // is still over the board and the last has reached the panel, yet the board's log receives them
  // all.
  PointerInput::Drag(abovePanel, underPanel, 4);
  ASSERT_EQ(log->entries.size(), 8u);
  EXPECT_EQ(log->entries[1].what, "begin");
  EXPECT_EQ(log->entries[2].over, board);
  EXPECT_EQ(log->entries[5].what, "drag");
  EXPECT_EQ(log->entries[5].over, panel);
}

TEST_F(PhysicsRaycasterTest, PointerUnitsOfAScaledCanvasAreTurnedIntoScreenPixels) {
  // A canvas half the screen's width: one pointer unit is two pixels.
  Node* canvas = Canvas::CreateRoot("Canvas", {800, 450});
  (void)canvas;
  const Vector2 pixels = ScreenOf({4, 0, 1});
  // ScreenOf gives pixels while Press takes pointer units, here two pixels each, so the point is
  // halved. Without the conversion back, the ray would start from the wrong pixel and miss the
  // expected world point.
  EXPECT_EQ(PointerInput::Press(pixels * 0.5f), board);
  PointerInput::Release();
  ASSERT_FALSE(log->entries.empty());
  ExpectVectorNear(log->entries.front().world, {4, 0, 1}, 2e-3f);
}

TEST_F(PhysicsRaycasterTest, ADisabledRaycasterLetsNothingThrough) {
  // Camera and board collider stay active, so the missing raycaster alone explains the null
  // result.
  camera->GetComponent<PhysicsRaycaster>()->SetEnabled(false);
  EXPECT_EQ(PointerInput::Press(ScreenOf({3, 0, 3})), nullptr);
  PointerInput::Release();
  EXPECT_TRUE(log->entries.empty());
}

}  // namespace
}  // namespace engine
