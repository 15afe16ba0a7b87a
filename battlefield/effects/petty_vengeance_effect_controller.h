#pragma once
// The burst of a unit that takes revenge as it dies, with the effect's running horrors.
// OnStop stops it; a death leaves it to its own timer. Main loop only.
#include "battlefield/effects/general_effect_play.h"

namespace Skarnvald {

class Petty_Vengeance_EffectController : public PlayCopyable<Petty_Vengeance_EffectController, GeneralEffectPlay> {
 public:
  Petty_Vengeance_EffectController() = default;
  Petty_Vengeance_EffectController(const Petty_Vengeance_EffectController& other) : PlayCopyable(other) {}

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnStop() override;
  bool IsPlaying() const override { return pendingRequests_ > 0 || static_cast<bool>(vfxPettyVengence); }

  // --- per play
  VfxRef vfxPettyVengence;
};

}  // namespace Skarnvald
