#pragma once
// Coins above the unit, one per level of the play (as many as the effect has). At the
// unit's death or on OnStop the effect stops and its object is hidden. Main loop only.
#include <vector>

#include "battlefield/effects/general_effect_play.h"

namespace engine {
class ParticleSystem;
}

namespace Skarnvald {

class Glory_Seeler_EffectController : public PlayCopyable<Glory_Seeler_EffectController, GeneralEffectPlay> {
 public:
  Glory_Seeler_EffectController() = default;
  Glory_Seeler_EffectController(const Glory_Seeler_EffectController& other) : PlayCopyable(other) {}

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { Hide(); }
  void OnStop() override { Hide(); }
  bool IsPlaying() const override { return pendingRequests_ > 0 || static_cast<bool>(gloryVFX); }

  // --- per play
  VfxRef gloryVFX;
  std::vector<engine::Weak<engine::ParticleSystem>> coins;

 private:
  void Hide();
};

}  // namespace Skarnvald
