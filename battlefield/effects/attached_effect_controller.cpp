#include "battlefield/effects/attached_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/core/node.h"
#include "game/model/unit.h"

namespace Skarnvald {

AttachedEffectController::AttachedEffectController(const AttachedEffectController& other)
    : PlayCopyable<AttachedEffectController>(other),
      effectType(other.effectType),
      stopOnUnitDeath(other.stopOnUnitDeath),
      stopOnStop(other.stopOnStop),
      playStunAnimation(other.playStunAnimation),
      placeOnTargetCell(other.placeOnTargetCell) {}

void AttachedEffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  engine::Weak<BoardUnit> target(AsBoardUnit(info.GeneralEffectTarget));
  std::weak_ptr<GeneralEffectController> self = weak_from_this();
  InstantiateEffect(effectType, [self, target](VFX* vfx) {
    auto me = std::static_pointer_cast<AttachedEffectController>(self.lock());
    BoardUnit* unit = target.Get();
    // A unit released before its effect arrived gets nothing; the retrieval gathers it.
    if (!me || !unit || !unit->node()) return;
    me->vfx_ = VfxRef(vfx);
    if (me->placeOnTargetCell) {
      if (std::shared_ptr<Unit> data = unit->UnitData()) vfx->node()->SetLocalPosition(data->BoardPosition3D());
    } else {
      // Keeps the placement it got under the holder: it sits at the unit's origin and
      // moves, turns and scales with the unit.
      vfx->SetParent(unit->node());
    }
    vfx->Play();
    if (me->playStunAnimation) unit->PlayStunAnimation();
  });
}

void AttachedEffectController::StopEffect() {
  if (VFX* vfx = vfx_.Get()) vfx->Stop();
}

void AttachedEffectController::OnUnitDeath() {
  if (stopOnUnitDeath) StopEffect();
}

void AttachedEffectController::OnStop() {
  if (stopOnStop) StopEffect();
}

}  // namespace Skarnvald
