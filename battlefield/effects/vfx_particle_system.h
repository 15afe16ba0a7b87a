#pragma once
// An effect that plays the particle systems of its template and gives itself back to the
// pool when done: a non-looping one stops emitting `cleanUpTime` after Play, a stopped one
// returns `particleFadeoutTimer` later (its particles fade meanwhile), StopAndClear returns
// at once. Both timers are delayed calls owned by this component, cancelled by id on every
// hand-out, return and destruction. Main loop only.
#include <vector>

#include "battlefield/effects/vfx.h"
#include "engine/core/tween.h"

namespace engine {
class ParticleSystem;
}

namespace Skarnvald {

class VFX_ParticleSystem : public engine::Cloneable<VFX_ParticleSystem, VFX> {
 public:
  // Settings of the template; loop and end systems may be absent.
  engine::ParticleSystem* mainParticleSystem = nullptr;
  engine::ParticleSystem* loopParticleSystem = nullptr;
  engine::ParticleSystem* endParticleSystem = nullptr;
  bool AutoReleaseWhenDone = true;

  void Play() override;
  void Stop() override;
  void StopAndClear() override;
  void OnRequestFromPool() override { StopTimers(); }
  void OnReturnToPool() override { StopTimers(); }
  void CleanUp(bool instant);
  void SetSizeScale(float scale);
  void SetTimeScale(float scale);

  bool stopCalled() const { return stopCalled_; }
  const std::vector<engine::ParticleSystem*>& childrenParticleSystems() const { return childrenParticleSystems_; }

  static void RegisterComponentType();

 protected:
  void OnEnable() override { SetSizeScale(scaleDefault); }
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void StopTimers();
  void ReleaseNow();
  void ForEachSystem(void (*fn)(engine::ParticleSystem&));

  std::vector<engine::ParticleSystem*> childrenParticleSystems_;
  engine::TweenId tweenID_ = 0;
  engine::TweenId tweenIDUntilParticleStop_ = 0;
  bool stopCalled_ = false;
};

}  // namespace Skarnvald
