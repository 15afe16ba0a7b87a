#pragma once
// Makes the unit invisible for the play's duration: its model's skinned meshes are
// switched off while the shadow effect plays, and switched on again when the duration has
// run, when the unit dies, when the play is discarded, or when the effect goes back to the
// pool for any reason (a retrieval gathering it early included). A unit without skinned
// meshes gets nothing. Main loop only.
#include <vector>

#include "battlefield/effects/general_effect_play.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Skarnvald {

class Gnashcrown_ShadowStep_EffectController
    : public PlayCopyable<Gnashcrown_ShadowStep_EffectController, GeneralEffectPlay> {
 public:
  using Meshes = std::vector<engine::Weak<engine::SkinnedMeshRenderer>>;

  Gnashcrown_ShadowStep_EffectController() = default;
  Gnashcrown_ShadowStep_EffectController(const Gnashcrown_ShadowStep_EffectController& other) : PlayCopyable(other) {}
  ~Gnashcrown_ShadowStep_EffectController() override { SetVisible(); }

  void OnGeneralEffectPlay(const SpellEffectInfo& info) override;
  void OnUnitDeath() override { SetVisible(); }
  void OnStop() override { SetVisible(); }
  bool IsPlaying() const override { return pendingRequests_ > 0 || static_cast<bool>(gnashcrownInvisibleVFX); }

  // Ends the invisibility: the timer cancelled, the effect stopped, the meshes on again.
  void SetVisible() { SetVisible(false); }

  // The skinned meshes of the unit's model (under its rotation holder).
  static Meshes UnitSkinnedMeshes(const BoardUnit& unit);

  // --- per play
  VfxRef gnashcrownInvisibleVFX;
  engine::TweenId tweenID = 0;
  Meshes meshesToToggle;

 private:
  // From the instance's return: it is on its way back already and is not stopped.
  void SetVisible(bool returning);
};

}  // namespace Skarnvald
