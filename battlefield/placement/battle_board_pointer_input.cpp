/*
 * Finds the board position under the pointer and passes it to the board delegate that fits the
 * event. A press chooses its delegate by button, while the drag handlers take any button. All four
 * handlers get their position from BoardPositionOf, which answers with a far-off point when it
 * finds none, so a delegate is still called when the pointer leaves the ground. Without a board
 * the events are dropped.
 */
#include "battlefield/placement/battle_board_pointer_input.h"

#include <cmath>

#include "app/device/camera_manager.h"
#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/gui_manager.h"
#include "battlefield/battle_board.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/pointer_input.h"

namespace Skarnvald {

namespace {

// Far outside the play and bench areas: what a pointer off the ground gives.
constexpr float kOffBoard = 1e6f;

// The delegates take board coordinates in x and y with z left at 0; this is not a world position,
// where the ground runs along x and z.
engine::Vector3 AsDelegateValue(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

void BattleBoardPointerInput::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleBoardPointerInput>("BattleBoardPointerInput")
      .Field("board", &BattleBoardPointerInput::board)
      .Field("eventCamera", &BattleBoardPointerInput::eventCamera);
}

void BattleBoardPointerInput::OnCloned(const engine::CloneMap& map) {
  board = map.Remap(board);
  eventCamera = map.Remap(eventCamera);
}

void BattleBoardPointerInput::Awake() {
  // A board set in the scene wins; the node is searched only when none is set.
  if (!board && node()) board = node()->GetComponent<BattleBoard>();
}

BattleBoard* BattleBoardPointerInput::Board() const { return board; }

// The set camera comes first, then the current base camera, then the engine's main camera. The
// choice is made anew for each event, so a changed base camera counts from the next one.
engine::Camera* BattleBoardPointerInput::Camera() const {
  if (eventCamera) return eventCamera;
  if (CameraManager* cameras = GUIManager::Camera())
    if (engine::Camera* base = cameras->CurrentBaseCamera()) return base;
  return engine::Camera::main();
}

engine::Vector2 BattleBoardPointerInput::BoardPositionOf(const engine::PointerEventData& eventData) const {
  BattleBoard* b = Board();
  if (!b) return {kOffBoard, kOffBoard};
  const float groundY = b->node()->position().y;
  if (engine::Camera* cam = Camera()) {
    const engine::Ray ray = cam->ScreenPointToRay(eventData.position * engine::PointerInput::ScreenPixelsPerUnit());
    // A ray almost level with the ground would divide by nearly zero, so it gives no position
    // here.
    if (std::fabs(ray.direction.y) > 1e-6f) {
      // Solves origin.y + t * direction.y = groundY. From height 10 with direction.y -0.5 and the
      // ground at 0, t is (0 - 10) / -0.5 = 20. A t of zero or less puts the ground behind the
      // ray, so it is not used.
      const float t = (groundY - ray.origin.y) / ray.direction.y;
      if (t > 0) return b->WorldToBoardPosition(ray.origin + ray.direction * t);
    }
  }
  // Without a camera that sees the ground, only a hit on this collider says where.
  if (eventData.pointerCurrentRaycast.node == node())
    return b->WorldToBoardPosition(eventData.pointerCurrentRaycast.worldPosition);
  return {kOffBoard, kOffBoard};
}

void BattleBoardPointerInput::OnPointerDown(engine::PointerEventData& eventData) {
  BattleBoard* b = Board();
  if (!b) return;
  const engine::Vector3 p = AsDelegateValue(BoardPositionOf(eventData));
  if (eventData.button == engine::PointerButton::Left) {
    if (b->OnClickStarted) b->OnClickStarted(p);
  } else if (eventData.button == engine::PointerButton::Right) {
    if (b->OnRightClickStarted) b->OnRightClickStarted(p);
  }
}

void BattleBoardPointerInput::OnBeginDrag(engine::PointerEventData& eventData) {
  BattleBoard* b = Board();
  if (!b) return;
  if (b->OnDragStarted) b->OnDragStarted(AsDelegateValue(BoardPositionOf(eventData)));
  // The sound does not depend on the drag delegate: it plays with none bound, but not without a
  // board.
  if (BankContainer* banks = AudioManager::SoundBanks())
    banks->GetCommonUISound(UICommon_SoundBank::SoundType::buttonDown).Play();
}

void BattleBoardPointerInput::OnDrag(engine::PointerEventData& eventData) {
  BattleBoard* b = Board();
  if (b && b->OnDragUpdate) b->OnDragUpdate(AsDelegateValue(BoardPositionOf(eventData)));
}

void BattleBoardPointerInput::OnEndDrag(engine::PointerEventData& eventData) {
  BattleBoard* b = Board();
  if (b && b->OnDragPerformed) b->OnDragPerformed(AsDelegateValue(BoardPositionOf(eventData)));
}

}  // namespace Skarnvald
