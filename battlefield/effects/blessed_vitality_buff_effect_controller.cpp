/*
 * Requests a buff effect for the target and, when that request was made and the duration is
 * positive, starts a timer that requests the end effect. Ending the play early cancels the timer
 * and stops the buff.
 */
#include "battlefield/effects/blessed_vitality_buff_effect_controller.h"

#include "battlefield/battlefield_cast.h"

namespace Skarnvald {

using Self = BlessedVitality_Buff_EffectController;

void BlessedVitality_Buff_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  const bool requested = Take<Self>(effectType, [](Self& me, VFX* vfx, BoardUnit& unit) {
    me.vitalityBuffVFX = VfxRef(vfx);
    AttachTo(vfx, unit);
    vfx->Play();
  });
  // The timer runs from the request, whether or not the buff has arrived yet.
  if (!requested || info.Duration <= 0) return;
  tweenID = StartTimer<Self>(info.Duration, [](Self& me) {
    me.tweenID = 0;
    me.Take<Self>(me.followUpType, [](Self& play, VFX* vfx, BoardUnit& unit) {
      play.vitalityBuffEndVFX = VfxRef(vfx);
      AttachTo(vfx, unit);
      vfx->Play();
    });
  });
}

void BlessedVitality_Buff_EffectController::EndBuff() {
  CancelTimer(tweenID);
  // The end effect, once started, ends by itself.
  if (VFX* vfx = vitalityBuffVFX.Get()) vfx->Stop();
}

bool BlessedVitality_Buff_EffectController::IsPlaying() const {
  // Pending requests count because neither effect link is set until its instance arrives.
  return pendingRequests_ > 0 || vitalityBuffVFX || vitalityBuffEndVFX || TimerRunning(tweenID);
}

}  // namespace Skarnvald
