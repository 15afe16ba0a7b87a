/*
 * Hides a unit by disabling its skinned mesh renderers while the effect lasts. The arrival handler
 * records and disables them and starts the timer. The timer, the effect's OnComplete and the
 * play's end hooks all lead to SetVisible(bool), which empties the play's state, so a repeated
 * call finds nothing to undo.
 */
#include "battlefield/effects/gnashcrown_shadow_step_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"

namespace Skarnvald {

using Self = Gnashcrown_ShadowStep_EffectController;

Gnashcrown_ShadowStep_EffectController::Meshes Gnashcrown_ShadowStep_EffectController::UnitSkinnedMeshes(
    const BoardUnit& unit) {
  Meshes meshes;
  // The model is loaded under the rotation holder; the effects on the unit are not.
  if (!unit.rotationHolder) return meshes;
  for (engine::SkinnedMeshRenderer* r : unit.rotationHolder->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    meshes.emplace_back(r);
  return meshes;
}

void Gnashcrown_ShadowStep_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  BoardUnit* target = AsBoardUnit(info.GeneralEffectTarget);
  // Checked before the request, so a unit with nothing to hide takes no instance from the pool.
  if (!target || UnitSkinnedMeshes(*target).empty()) return;
  SetTarget(target);
  const float duration = info.Duration;
  Take<Self>(effectType, [duration](Self& me, VFX* vfx, BoardUnit& unit) {
    me.gnashcrownInvisibleVFX = VfxRef(vfx);
    std::weak_ptr<GeneralEffectController> self = me.weak_from_this();
    // Held weakly, as the effect can outlast the play that set this callback.
    vfx->OnComplete = [self] {
      if (auto play = std::static_pointer_cast<Self>(self.lock())) play->SetVisible(true);
    };
    AttachTo(vfx, unit);
    // Gathered afresh, since the model may have changed while the request was pending.
    me.meshesToToggle = UnitSkinnedMeshes(unit);
    for (const auto& mesh : me.meshesToToggle)
      if (auto* r = mesh.Get()) r->SetEnabled(false);
    me.tweenID = me.StartTimer<Self>(duration, [](Self& play) {
      play.tweenID = 0;
      play.SetVisible();
    });
    vfx->Play();
  });
}

void Gnashcrown_ShadowStep_EffectController::SetVisible(bool returning) {
  CancelTimer(tweenID);
  // The member is emptied before Stop, so an OnComplete run from inside it finds no effect to stop
  // again.
  VfxRef effect = gnashcrownInvisibleVFX;
  gnashcrownInvisibleVFX = VfxRef();
  if (VFX* vfx = effect.Get(); vfx && !returning) vfx->Stop();
  // Dropped once shown: a later play on the same unit hides them again on its own.
  Meshes meshes = std::move(meshesToToggle);
  meshesToToggle.clear();
  for (const auto& mesh : meshes)
    if (auto* r = mesh.Get()) r->SetEnabled(true);
}

}  // namespace Skarnvald
