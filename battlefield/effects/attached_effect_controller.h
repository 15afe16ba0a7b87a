#pragma once
// The most common general effect: one particle effect shown on the unit the play names
// (a buff or debuff glow, a stun mark, a heal, a trait burst). Which effect it plays, and
// whether the unit's death and OnStop stop it, are settings of the configured controller;
// a stun also puts the unit into its stunned animation. The placed variant lays the effect on
// the target's board cell (under the play's holder, the owner's board) instead.
// Main loop only.
#include <memory>
#include <vector>

#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/vfx.h"
#include "engine/core/object.h"

namespace Skarnvald {

class BoardUnit;

class AttachedEffectController : public PlayCopyable<AttachedEffectController> {
 public:
  // --- settings
  EffectType effectType = EffectType::NONE;
  bool stopOnUnitDeath = true;
  bool stopOnStop = true;
  bool playStunAnimation = false;
  // Laid on the target's board cell under the holder instead of attached to the unit.
  bool placeOnTargetCell = false;

  std::vector<EffectType> EffectTypesToLoad() const override { return {effectType}; }
  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override;
  void OnStop() override;
  bool IsPlaying() const override { return pendingRequests_ > 0 || static_cast<bool>(vfx_); }

  // The instance of this play while it is out of the pool for it.
  VFX* vfx() const { return vfx_.Get(); }

  AttachedEffectController() = default;
  // A copy carries the settings only.
  AttachedEffectController(const AttachedEffectController& other);

 private:
  void StopEffect();

  VfxRef vfx_;
};

// A configured controller whose play shows nothing (its effect is not made by the client).
class NoEffectController : public PlayCopyable<NoEffectController> {
 public:
  std::vector<EffectType> EffectTypesToLoad() const override { return {}; }
};

}  // namespace Skarnvald
