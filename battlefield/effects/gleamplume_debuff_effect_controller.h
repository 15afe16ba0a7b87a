#pragma once
// A debuff on the unit whose main particles are cut off after the play's duration (or at
// the unit's death) and give way to the effect's end particles. The instance is never
// stopped here: it ends by its own timer or goes back with the next retrieval.
// Main loop only.
#include "battlefield/effects/general_effect_play.h"

namespace Skarnvald {

class VFX_ParticleSystem;

class Gleamplume_Debuff_EffectController : public PlayCopyable<Gleamplume_Debuff_EffectController, GeneralEffectPlay> {
 public:
  Gleamplume_Debuff_EffectController() = default;
  Gleamplume_Debuff_EffectController(const Gleamplume_Debuff_EffectController& other) : PlayCopyable(other) {}
  ~Gleamplume_Debuff_EffectController() override { CancelTimer(tweenId); }

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { EndEarly(); }
  void OnStop() override { EndEarly(); }
  bool IsPlaying() const override { return pendingRequests_ > 0 || gleamplumeVFX || TimerRunning(tweenId); }

  // --- per play
  VfxRef gleamplumeVFX;
  engine::TweenId tweenId = 0;

  // Main particles cleared and hidden, end particles played.
  static void RunEndSequence(VFX_ParticleSystem& vfx);

 private:
  void EndEarly();
};

}  // namespace Skarnvald
