/*
 * Plays two effects on one unit as a chain: the second is requested from inside the first one's
 * callback, so it starts only after the first has arrived, and stopping reaches the first alone.
 */
#include "battlefield/effects/fiery_anvil_effect_controller.h"

#include "battlefield/battlefield_cast.h"

namespace Skarnvald {

using Self = FieryAnvil_EffectController;

void FieryAnvil_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  Take<Self>(effectType, [](Self& me, VFX* vfx, BoardUnit& unit) {
    me.vfxBloodCharge = VfxRef(vfx);
    AttachTo(vfx, unit);
    vfx->Play();
    me.Take<Self>(me.followUpType, [](Self& play, VFX* ground, BoardUnit& target) {
      play.vfxBloodGround = VfxRef(ground);
      AttachTo(ground, target);
      ground->Play();
    });
  });
}

void FieryAnvil_EffectController::OnStop() {
  if (VFX* vfx = vfxBloodCharge.Get()) vfx->Stop();
}

}  // namespace Skarnvald
