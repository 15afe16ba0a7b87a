/*
 * Plays the debuff on the unit and later swaps its main particles for the end ones. Two paths lead
 * to RunEndSequence: the timer after the duration, and EndEarly, which cancels that timer first.
 * Both reach the instance through the play's VfxRef and do nothing when it yields no particle
 * system.
 */
#include "battlefield/effects/gleamplume_debuff_effect_controller.h"

#include "battlefield/battlefield_cast.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {

using Self = Gleamplume_Debuff_EffectController;

void Gleamplume_Debuff_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  const float duration = info.Duration;
  Take<Self>(effectType, [duration](Self& me, VFX* vfx, BoardUnit& unit) {
    me.gleamplumeVFX = VfxRef(vfx);
    AttachTo(vfx, unit);
    // An instance that ran its end sequence before comes back with its main system hidden.
    if (auto* ps = dynamic_cast<VFX_ParticleSystem*>(vfx); ps && ps->mainParticleSystem)
      ps->mainParticleSystem->node()->SetActive(true);
    vfx->Play();
    me.tweenId = me.StartTimer<Self>(duration, [](Self& play) {
      // This call has fired, so its id is dropped and IsPlaying no longer counts it.
      play.tweenId = 0;
      if (auto* ps = play.gleamplumeVFX.As<VFX_ParticleSystem>()) RunEndSequence(*ps);
    });
  });
}

void Gleamplume_Debuff_EffectController::RunEndSequence(VFX_ParticleSystem& vfx) {
  if (engine::ParticleSystem* main = vfx.mainParticleSystem) {
    main->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    main->node()->SetActive(false);
  }
  if (vfx.endParticleSystem) vfx.endParticleSystem->Play(true);
}

void Gleamplume_Debuff_EffectController::EndEarly() {
  CancelTimer(tweenId);
  auto* ps = gleamplumeVFX.As<VFX_ParticleSystem>();
  // Emission doubles as the mark that the end has not run yet, since RunEndSequence stops it. A
  // death after the duration therefore does not replay the end particles.
  if (ps && ps->mainParticleSystem && ps->mainParticleSystem->isEmitting()) RunEndSequence(*ps);
}

}  // namespace Skarnvald
