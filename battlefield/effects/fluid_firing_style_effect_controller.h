#pragma once
// Arrows circling the unit, one per target of the play (up to four), on the unit's
// rotating model node so they turn with it. Main loop only.
#include <vector>

#include "battlefield/effects/general_effect_play.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class FluidFiringStyle_EffectController : public PlayCopyable<FluidFiringStyle_EffectController, GeneralEffectPlay> {
 public:
  static constexpr std::size_t ARROW_COUNT = 4;

  FluidFiringStyle_EffectController() = default;
  FluidFiringStyle_EffectController(const FluidFiringStyle_EffectController& other) : PlayCopyable(other) {}

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { StopArrows(); }
  void OnStop() override { StopArrows(); }
  bool IsPlaying() const override { return pendingRequests_ > 0 || static_cast<bool>(fluidVFX); }

  // Which of the four arrows a target count shows: 1 to 3 targets arrows 1 up to the
  // count, any other count all four.
  static std::vector<bool> ArrowsShownFor(int targetCount);

  // --- per play
  VfxRef fluidVFX;
  std::vector<engine::Weak<engine::Node>> Arrows;

 private:
  void StopArrows();
};

}  // namespace Skarnvald
