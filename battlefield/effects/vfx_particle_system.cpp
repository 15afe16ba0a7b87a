/*
 * Plays a template's particle systems and times their way back to the pool. Play on a non-looping
 * effect arms a timer that ends in Stop, and Stop arms the fade timer that ends in ReleaseNow;
 * StopAndClear skips both. CleanUp reads stopCalled_ to choose the timer, so callers set that flag
 * first.
 */
#include "battlefield/effects/vfx_particle_system.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {

// Exchanges the template's pointers for the copy's own systems; otherwise a clone would play and
// stop those of the template.
void VFX_ParticleSystem::OnCloned(const engine::CloneMap& map) {
  mainParticleSystem = map.Remap(mainParticleSystem);
  loopParticleSystem = map.Remap(loopParticleSystem);
  endParticleSystem = map.Remap(endParticleSystem);
}

void VFX_ParticleSystem::Start() {
  if (node()) childrenParticleSystems_ = node()->GetComponentsInChildren<engine::ParticleSystem>(true);
}

void VFX_ParticleSystem::Play() {
  // Left set from an earlier play, the flag would make CleanUp arm the short fade instead of the
  // full running time.
  stopCalled_ = false;
  if (mainParticleSystem) mainParticleSystem->Play(true);
  // With cleanUpTime 5 and particleFadeoutTimer 1, the effect stops emitting after 5 s and returns
  // after 6 s. A looping effect arms nothing and plays until it is stopped.
  if (!isLoopingEffect) CleanUp(false);
}

void VFX_ParticleSystem::ForEachSystem(void (*fn)(engine::ParticleSystem&)) {
  for (engine::ParticleSystem* s : {mainParticleSystem, loopParticleSystem, endParticleSystem})
    if (s) fn(*s);
}

void VFX_ParticleSystem::Stop() {
  stopCalled_ = true;
  ForEachSystem([](engine::ParticleSystem& s) { s.Stop(true, engine::ParticleSystemStopBehavior::StopEmitting); });
  CleanUp(false);
}

void VFX_ParticleSystem::StopAndClear() {
  stopCalled_ = true;
  ForEachSystem(
      [](engine::ParticleSystem& s) { s.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear); });
  CleanUp(true);
}

void VFX_ParticleSystem::ReleaseNow() {
  // With AutoReleaseWhenDone off, even StopAndClear leaves the instance out of the pool until
  // something else returns it.
  if (!node() || IsDestroying() || !AutoReleaseWhenDone) return;
  stopCalled_ = false;
  // An early Stop leaves the cleanUpTime timer pending; cancelling both here keeps it from firing
  // on an instance that has gone back.
  StopTimers();
  ReturnToPool();
}

void VFX_ParticleSystem::CleanUp(bool instant) {
  if (instant) {
    ReleaseNow();
    return;
  }
  engine::Weak<VFX_ParticleSystem> self(this);
  if (stopCalled_) {
    // A second Stop restarts the fade: the earlier timer must not return it a second time.
    engine::Tweens::Cancel(tweenID_);
    tweenID_ = engine::Tweens::DelayedCall(this, particleFadeoutTimer, [self] {
                 if (VFX_ParticleSystem* me = self.Get()) me->ReleaseNow();
               }).id();
    return;
  }
  // Playing again before the time is up starts the full cleanUpTime anew.
  engine::Tweens::Cancel(tweenIDUntilParticleStop_);
  tweenIDUntilParticleStop_ = engine::Tweens::DelayedCall(this, cleanUpTime, [self] {
                                if (VFX_ParticleSystem* me = self.Get()) me->Stop();
                              }).id();
}

void VFX_ParticleSystem::StopTimers() {
  engine::Tweens::Cancel(tweenID_);
  engine::Tweens::Cancel(tweenIDUntilParticleStop_);
  tweenID_ = 0;
  tweenIDUntilParticleStop_ = 0;
}

void VFX_ParticleSystem::OnDestroy() {
  StopTimers();
  VFX::OnDestroy();
}

void VFX_ParticleSystem::SetSizeScale(float scale) {
  if (node()) node()->SetLocalScale({scale, scale, scale});
}

// The child list is filled in Start, so a call before that reaches the main system only.
void VFX_ParticleSystem::SetTimeScale(float scale) {
  if (mainParticleSystem) mainParticleSystem->simulationSpeed = scale;
  for (engine::ParticleSystem* s : childrenParticleSystems_)
    if (s) s->simulationSpeed = scale;
}

void VFX_ParticleSystem::RegisterComponentType() {
  auto builder = engine::ComponentRegistry::Instance().Register<VFX_ParticleSystem>("VFX_ParticleSystem");
  AddBaseFields(builder)
      .Field("mainParticleSystem", &VFX_ParticleSystem::mainParticleSystem)
      .Field("loopParticleSystem", &VFX_ParticleSystem::loopParticleSystem)
      .Field("endParticleSystem", &VFX_ParticleSystem::endParticleSystem)
      .Field("AutoReleaseWhenDone", &VFX_ParticleSystem::AutoReleaseWhenDone);
}

}  // namespace Skarnvald
