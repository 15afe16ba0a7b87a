/*
 * Hides a unit's model node behind a frog that belongs to the effect instance, and swaps them back
 * when a timer fires or the play ends early. Nothing is hidden until the instance arrives. The
 * weak link to the model node also records that this play has hidden it, which the destructor
 * relies on.
 */
#include "battlefield/effects/boon_of_mutation_debuff_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/frog_mutation.h"
#include "engine/core/node.h"

namespace Skarnvald {

using Self = BoonOfMutation_Debuff_EffectController;

BoonOfMutation_Debuff_EffectController::~BoonOfMutation_Debuff_EffectController() {
  CancelTimer(tweenID);
  if (unitObj.IsAlive()) ShowModel(true);
}

void BoonOfMutation_Debuff_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  const float duration = info.Duration;
  Take<Self>(effectType, [duration](Self& me, VFX* vfx, BoardUnit& unit) {
    me.boonVFX = VfxRef(vfx);
    AttachTo(vfx, unit);
    // Set before ShowModel, which hides the model through this link.
    me.unitObj = engine::Weak<engine::Node>(unit.rotationHolder);
    me.ShowModel(false);
    vfx->Play();
    // Started on arrival, so the duration counts from the moment the frog shows.
    me.tweenID = me.StartTimer<Self>(duration, [](Self& play) {
      play.tweenID = 0;
      play.ChangeBack();
    });
  });
}

void BoonOfMutation_Debuff_EffectController::ShowModel(bool model) {
  if (engine::Node* obj = unitObj.Get()) obj->SetActive(model);
  // Dropping the link makes a later call harmless to the model: a stop after the timer has fired
  // no longer touches a node that another play may have hidden.
  if (model) unitObj.Reset();
  VFX* vfx = boonVFX.Get();
  FrogMutation* frog = vfx ? vfx->node()->GetComponent<FrogMutation>() : nullptr;
  if (engine::Node* frogObj = frog ? frog->frogObj.Get() : nullptr) frogObj->SetActive(!model);
}

void BoonOfMutation_Debuff_EffectController::ChangeBack() {
  if (VFX* vfx = boonVFX.Get()) vfx->Play();
  ShowModel(true);
}

void BoonOfMutation_Debuff_EffectController::ChangeBackEarly() {
  CancelTimer(tweenID);
  if (VFX* vfx = boonVFX.Get()) vfx->Stop();
  ChangeBack();
}

}  // namespace Skarnvald
