#pragma once
// Turns the unit into a frog for the play's duration: the unit's model is hidden and the
// effect's frog shown, and when the duration has run (or the unit dies) the effect bursts
// again, the model comes back and the frog goes. A play discarded while the model is
// hidden gives the model back, so a unit reused in a later fight is never left invisible.
// Main loop only.
#include "battlefield/effects/general_effect_play.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BoonOfMutation_Debuff_EffectController
    : public PlayCopyable<BoonOfMutation_Debuff_EffectController, GeneralEffectPlay> {
 public:
  BoonOfMutation_Debuff_EffectController() = default;
  BoonOfMutation_Debuff_EffectController(const BoonOfMutation_Debuff_EffectController& other) : PlayCopyable(other) {}
  ~BoonOfMutation_Debuff_EffectController() override;

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { ChangeBackEarly(); }
  void OnStop() override { ChangeBackEarly(); }
  bool IsPlaying() const override { return pendingRequests_ > 0 || boonVFX || TimerRunning(tweenID); }

  // --- per play
  VfxRef boonVFX;
  // The target's rotating model node, hidden while the frog shows.
  engine::Weak<engine::Node> unitObj;
  engine::TweenId tweenID = 0;

 private:
  void ChangeBackEarly();
  // The burst again, the model back, the frog away.
  void ChangeBack();
  void ShowModel(bool model);
};

}  // namespace Skarnvald
