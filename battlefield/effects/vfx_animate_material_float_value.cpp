/*
 * Runs one shader value from its start to its end and then returns the effect to the pool. Play
 * makes sure the material is held, replaces a running tween and starts a new one whose updates
 * write the value. The tween's end and Stop both lead to CleanUp, which cancels the tween before
 * the return.
 */
#include "battlefield/effects/vfx_animate_material_float_value.h"

#include "engine/content/component_registry.h"
#include "engine/scene3d/renderer.h"

namespace Skarnvald {

void VFX_AnimateMaterialFloatValue::Awake() { TakeMaterial(); }

void VFX_AnimateMaterialFloatValue::TakeMaterial() {
  // Once a material is held this does nothing, so the reset to 0 is not repeated on later plays.
  if (currentMaterial_ || !objectRenderer) return;
  currentMaterial_ = objectRenderer->sharedMaterial();
  if (currentMaterial_) currentMaterial_->SetFloat(shaderProperty, 0);
}

void VFX_AnimateMaterialFloatValue::Play() {
  // An instance played before it was ever shown has not woken yet.
  TakeMaterial();
  StopTweens();
  // The callbacks hold the component weakly: one that runs after its destruction finds null and
  // does nothing.
  engine::Weak<VFX_AnimateMaterialFloatValue> self(this);
  tweenID_ = engine::Tweens::Value(this, fromValue, toValue, animationDuration)
                 .SetEase(easeType)
                 .OnUpdate([self](float value) {
                   VFX_AnimateMaterialFloatValue* me = self.Get();
                   if (me && me->currentMaterial_) me->currentMaterial_->SetFloat(me->shaderProperty, value);
                 })
                 .OnComplete([self] {
                   if (VFX_AnimateMaterialFloatValue* me = self.Get()) me->CleanUp();
                 })
                 .id();
}

void VFX_AnimateMaterialFloatValue::CleanUp() {
  StopTweens();
  ReturnToPool();
}

void VFX_AnimateMaterialFloatValue::StopTweens() {
  engine::Tweens::Cancel(tweenID_);
  // An id of 0 means that no tween is held, so a repeated call has nothing left to cancel.
  tweenID_ = 0;
}

void VFX_AnimateMaterialFloatValue::OnDestroy() {
  StopTweens();
  VFX::OnDestroy();
}

void VFX_AnimateMaterialFloatValue::RegisterComponentType() {
  auto builder =
      engine::ComponentRegistry::Instance().Register<VFX_AnimateMaterialFloatValue>("VFX_AnimateMaterialFloatValue");
  AddBaseFields(builder)
      .Field("objectRenderer", &VFX_AnimateMaterialFloatValue::objectRenderer)
      .Field("shaderProperty", &VFX_AnimateMaterialFloatValue::shaderProperty)
      .Field("fromValue", &VFX_AnimateMaterialFloatValue::fromValue)
      .Field("toValue", &VFX_AnimateMaterialFloatValue::toValue)
      .Field("animationDuration", &VFX_AnimateMaterialFloatValue::animationDuration);
}

}  // namespace Skarnvald
