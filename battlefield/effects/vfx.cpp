/*
 * Flies an effect towards a unit and gives it back to the pool. MoveTowards starts a routine that
 * moves the node a step each frame; its handle is shared with StopMovingTowards, so a new flight
 * replaces the old one, and disabling or destroying the component ends it. ReturnToPool runs
 * OnComplete before the pool takes the instance.
 */
#include "battlefield/effects/vfx.h"

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/vfx_pool.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Skarnvald {

void VFX::SetParent(engine::Node* parent) {
  if (node()) node()->SetParent(parent, false);
}

void VFX::MoveTowards(BoardUnit* target, float timePerTile, std::function<void()> onArrival) {
  StopMovingTowards();
  // On an inactive component the old flight is stopped but no new one starts, and onArrival is not
  // called.
  if (!isActiveAndEnabled()) return;
  flight_ = StartRoutine(MoveTowardsTarget(engine::Weak<BoardUnit>(target), timePerTile, std::move(onArrival)));
}

void VFX::StopMovingTowards() {
  if (flight_) StopRoutine(flight_);
  flight_ = {};
}

engine::Routine VFX::MoveTowardsTarget(engine::Weak<BoardUnit> target, float timePerTile,
                                       std::function<void()> callback) {
  BoardUnit* unit = target.Get();
  if (!unit || !unit->node()) co_return;
  // A zero time per tile would be an instant hop: one frame's step of any length.
  const float speed = timePerTile > 0 ? 1.0f / timePerTile : 1e6f;
  // Both sit in their board's local space; a target that moves on is not followed.
  const engine::Vector3 destination = unit->node()->localPosition() + unit->GetProjectileTargetOffset();
  for (;;) {
    if (!target.IsAlive() || !node()) break;
    const engine::Vector3 here = node()->localPosition();
    const engine::Vector3 toGo = destination - here;
    const float distance = toGo.magnitude();
    if (distance <= 0.1f) break;
    const float step = speed * engine::Time::deltaTime();
    // At 0.5 s per tile the speed is 2, so a 0.1 s frame moves 0.2; with 0.15 to go the effect
    // lands on the destination instead of overshooting.
    node()->SetLocalPosition(step >= distance ? destination : here + toGo * (step / distance));
    co_await engine::NextFrame();
  }
  if (target.IsAlive() && callback) callback();
  co_await engine::NextFrame();
}

void VFX::ReturnToPool() {
  if (!node() || IsDestroying()) return;
  if (OnComplete) {
    // Runs a copy, so the callback may clear or replace OnComplete while it is executing.
    auto complete = OnComplete;
    complete();
  }
  if (VfxPool* pool = VfxPool::Instance()) pool->Give(type, this, nullptr);
}

void VFX::SetBoardPosition(engine::Vector2 p) {
  if (node()) node()->SetLocalPosition({p.x, p.y, 0});
}

void VFX::OnDisable() { StopMovingTowards(); }
void VFX::OnDestroy() { StopMovingTowards(); }

void VFX::RegisterComponentType() {
  auto builder = engine::ComponentRegistry::Instance().Register<VFX>("VFX");
  AddBaseFields(builder);
}

}  // namespace Skarnvald
