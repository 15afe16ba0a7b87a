#pragma once
// An effect that drives one value of its template's material over time (the board
// placement's ground ripple) and gives itself back when the value has run. The material is
// the template's shared one, not a copy: every instance shows the same value at once.
// Main loop only.
#include <string>

#include "battlefield/effects/vfx.h"
#include "engine/core/ease.h"
#include "engine/core/tween.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/renderer.h"

namespace Skarnvald {

class VFX_AnimateMaterialFloatValue : public engine::Cloneable<VFX_AnimateMaterialFloatValue, VFX> {
 public:
  // Settings of the template; the material is the renderer's shared one.
  engine::Renderer* objectRenderer = nullptr;
  std::string shaderProperty = "_AnimationSlider";
  float fromValue = 0;
  float toValue = 1;
  float animationDuration = 1;
  engine::Ease easeType = engine::Ease::Linear;

  void Play() override;
  void Stop() override { CleanUp(); }
  void CleanUp();

  engine::Material* CurrentMaterial() const { return currentMaterial_.get(); }
  bool isAnimating() const { return engine::Tweens::IsRunning(tweenID_); }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override { objectRenderer = map.Remap(objectRenderer); }

 private:
  void StopTweens();
  void TakeMaterial();

  engine::MaterialPtr currentMaterial_;
  engine::TweenId tweenID_ = 0;
};

}  // namespace Skarnvald
