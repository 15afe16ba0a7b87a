#pragma once
// Two effects on the unit, the second taken once the first has arrived: the blood charge
// and the blood on the ground under it. OnStop stops the charge; the ground effect and a
// death leave both to their own timers. Main loop only.
#include "battlefield/effects/general_effect_play.h"

namespace Skarnvald {

class FieryAnvil_EffectController : public PlayCopyable<FieryAnvil_EffectController, GeneralEffectPlay> {
 public:
  FieryAnvil_EffectController() = default;
  FieryAnvil_EffectController(const FieryAnvil_EffectController& other) : PlayCopyable(other) {}

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnStop() override;
  bool IsPlaying() const override { return pendingRequests_ > 0 || vfxBloodCharge || vfxBloodGround; }

  // --- per play
  VfxRef vfxBloodCharge;
  VfxRef vfxBloodGround;
};

}  // namespace Skarnvald
