/*
 * Plays a burst on the target unit: the target is set first, then the effect is requested, and the
 * callback attaches and starts it and keeps the reference that OnStop later uses.
 */
#include "battlefield/effects/petty_vengeance_effect_controller.h"

#include "battlefield/battlefield_cast.h"
#include "battlefield/effects/petty_particles.h"
#include "engine/core/node.h"

namespace Skarnvald {

using Self = Petty_Vengeance_EffectController;

void Petty_Vengeance_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  Take<Self>(effectType, [](Self& me, VFX* vfx, BoardUnit& unit) {
    me.vfxPettyVengence = VfxRef(vfx);
    AttachTo(vfx, unit);
    vfx->Play();
    if (auto* horrors = vfx->node()->GetComponent<PettyParticles>()) horrors->PlayHorrorAnimators();
  });
}

void Petty_Vengeance_EffectController::OnStop() {
  // An empty reference makes this a no-op.
  if (VFX* vfx = vfxPettyVengence.Get()) vfx->Stop();
}

}  // namespace Skarnvald
