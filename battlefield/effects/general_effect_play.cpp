/*
 * Ties a play to the unit it acts on without owning that unit. Callbacks for arriving effects and
 * for timers capture the play weakly and lock it again when they run, so one that fires after the
 * play has gone does nothing. SetTarget has to come before TakeFor or StartTimerFor, as both read
 * the target when called.
 */
#include "battlefield/effects/general_effect_play.h"

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/core/node.h"

namespace Skarnvald {

GeneralEffectPlay::GeneralEffectPlay(const GeneralEffectPlay& other)
    : GeneralEffectController(other), effectType(other.effectType), followUpType(other.followUpType) {}

std::vector<GeneralEffectController::EffectType> GeneralEffectPlay::EffectTypesToLoad() const {
  std::vector<EffectType> types{effectType};
  if (followUpType != EffectType::NONE) types.push_back(followUpType);
  return types;
}

BoardUnit* GeneralEffectPlay::Target() const { return static_cast<BoardUnit*>(target_.Get()); }

void GeneralEffectPlay::SetTarget(BoardUnit* unit) { target_ = engine::Weak<engine::Object>(unit); }

// The target is fixed when the request is made: a later SetTarget does not redirect an instance
// still on its way.
bool GeneralEffectPlay::TakeFor(EffectType type, std::function<void(GeneralEffectPlay&, VFX*, BoardUnit&)> arrived) {
  std::weak_ptr<GeneralEffectController> self = weak_from_this();
  engine::Weak<BoardUnit> target(Target());
  return InstantiateEffect(type, [self, target, arrived = std::move(arrived)](VFX* vfx) {
    auto me = std::static_pointer_cast<GeneralEffectPlay>(self.lock());
    BoardUnit* unit = target.Get();
    // A unit on its way out (destroyed this frame) counts as gone.
    if (!me || !unit || !unit->node() || unit->IsDestroying() || unit->node()->IsDestroying()) return;
    arrived(*me, vfx, *unit);
  });
}

engine::TweenId GeneralEffectPlay::StartTimerFor(float seconds, std::function<void(GeneralEffectPlay&)> fire) {
  BoardUnit* unit = Target();
  if (!unit) return 0;
  std::weak_ptr<GeneralEffectController> self = weak_from_this();
  // Owned by the unit: a unit gone takes the play's timers with it.
  return engine::Tweens::DelayedCall(unit, seconds,
                                     [self, fire = std::move(fire)] {
                                       // The locked pointer keeps the play alive until fire
                                       // returns, even if fire drops its last other owner.
                                       if (auto me = std::static_pointer_cast<GeneralEffectPlay>(self.lock()))
                                         fire(*me);
                                     })
      .id();
}

// Zeroing the caller's id makes a second cancel do nothing and TimerRunning false.
void GeneralEffectPlay::CancelTimer(engine::TweenId& id) {
  if (id != 0) engine::Tweens::Cancel(id);
  id = 0;
}

void GeneralEffectPlay::AttachTo(VFX* vfx, BoardUnit& unit) { vfx->SetParent(unit.node()); }

}  // namespace Skarnvald
