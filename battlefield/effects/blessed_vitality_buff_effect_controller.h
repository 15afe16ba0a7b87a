#pragma once
// A buff on the unit that closes with an end effect once the play's duration has run; a
// duration of zero or less plays no end effect. The buff itself is left to its own timer
// when the end effect starts. Main loop only.
#include "battlefield/effects/general_effect_play.h"

namespace Skarnvald {

class BlessedVitality_Buff_EffectController
    : public PlayCopyable<BlessedVitality_Buff_EffectController, GeneralEffectPlay> {
 public:
  BlessedVitality_Buff_EffectController() = default;
  BlessedVitality_Buff_EffectController(const BlessedVitality_Buff_EffectController& other) : PlayCopyable(other) {}
  ~BlessedVitality_Buff_EffectController() override { CancelTimer(tweenID); }

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { EndBuff(); }
  void OnStop() override { EndBuff(); }
  bool IsPlaying() const override;

  // --- per play
  VfxRef vitalityBuffVFX;
  VfxRef vitalityBuffEndVFX;
  engine::TweenId tweenID = 0;

 private:
  void EndBuff();
};

}  // namespace Skarnvald
