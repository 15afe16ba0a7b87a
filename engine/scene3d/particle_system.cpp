/*
 * Advances particles on the CPU. Play seeds the random source, rewinds the cycle clock and turns
 * emission on; Update then passes the frame time to Simulate, which uses up the start delay, ages
 * and moves the living, and turns the time left into EmitOne calls. playing_ means the simulation
 * runs and emitting_ that it still makes new particles, so a stopped system keeps running until
 * its last particle dies.
 */
#include "engine/scene3d/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

// Copies the settings only: particles, clock and flags keep their defaults, so a copy begins empty
// and not playing. A new setting has to be added to this list to survive cloning.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem, Renderer>(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      endAlpha(other.endAlpha),
      endSizeFactor(other.endSizeFactor),
      gravityModifier(other.gravityModifier),
      simulationSpeed(other.simulationSpeed),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      shapeAngle(other.shapeAngle),
      simulationSpace(other.simulationSpace),
      useAutoRandomSeed(other.useAutoRandomSeed),
      randomSeed(other.randomSeed) {}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
  if (!withChildren || !node()) return {this};
  std::vector<ParticleSystem*> all = node()->GetComponentsInChildren<ParticleSystem>(true);
  // The system itself first even if its node holds others.
  std::erase(all, this);
  all.insert(all.begin(), this);
  return all;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Systems(withChildren)) {
    // Resuming keeps the clock, the delay and emitting_ as they were, so a system that was already
    // finishing when paused goes on finishing without new particles.
    if (ps->paused_) {
      ps->paused_ = false;
      ps->playing_ = true;
      continue;
    }
    if (ps->playing_ && ps->emitting_) continue;  // already playing: carries on
    // Simulate looks only at the next burst in the list, so an unsorted early burst would wait
    // behind a later one.
    std::stable_sort(ps->bursts.begin(), ps->bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    ps->random_.Seed(ps->useAutoRandomSeed ? Random::Shared().NextU64() : ps->randomSeed);
    ps->playing_ = true;
    ps->emitting_ = true;
    ps->time_ = 0;
    ps->delayLeft_ = ps->startDelay;
    ps->emitDebt_ = 0;
    ps->nextBurst_ = 0;
    ps->emitted_ = 0;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* ps : Systems(withChildren)) {
    ps->emitting_ = false;
    ps->paused_ = false;
    // With particles left and no clearing, playing_ stays true, because Simulate does nothing
    // without it and they would freeze.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      ps->particles_.clear();
      ps->playing_ = false;
    } else if (ps->particles_.empty()) {
      ps->playing_ = false;
    }
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Systems(withChildren))
    if (ps->playing_) {
      ps->playing_ = false;
      ps->paused_ = true;
    }
}

// Leaves the flags and the clock alone, so an emitting system fills up again.
void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Systems(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A paused system counts only through its particles, since isEmitting() needs playing_.
  auto alive = [](const ParticleSystem& ps) { return ps.isEmitting() || !ps.particles_.empty(); };
  if (!withChildren || !node()) return alive(*this);
  for (const ParticleSystem* ps : node()->GetComponentsInChildren<ParticleSystem>(true))
    if (alive(*ps)) return true;
  return false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSystemSimulationSpace::World || !node()) return p.position;
  return node()->TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the request is dropped, not queued, and does not count in emitted_.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vector3 dir = Vector3::forward();
  Vector3 offset;
  switch (shape) {
    case ParticleSystemShape::Point: {
      dir = Vector3{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)}.normalized();
      // A draw close to the zero vector may have no usable direction, so it falls back to up.
      if (dir.sqrMagnitude() < 1e-6f) dir = Vector3::up();
      break;
    }
    case ParticleSystemShape::Sphere: {
      dir = Vector3{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)}.normalized();
      if (dir.sqrMagnitude() < 1e-6f) dir = Vector3::up();
      offset = dir * (shapeRadius * random_.value());
      break;
    }
    case ParticleSystemShape::Cone: {
      // Around the emitter's +Z: a point on the base disc, leaning out by the cone angle.
      const float a = random_.Range(0.0f, 2 * math::kPi);
      // The square root spreads points evenly over the disc's area; a plain uniform radius would
      // crowd the centre.
      const float r = std::sqrt(random_.value());
      const Vector3 radial{std::cos(a) * r, std::sin(a) * r, 0};
      offset = radial * shapeRadius;
      const float lean = std::tan(shapeAngle * math::kDeg2Rad);
      // The lean grows with the distance from the axis: at 25 degrees a rim particle tilts by the
      // full angle, one at half radius by about 13, and one at the centre flies straight.
      dir = (Vector3::forward() + radial * lean).normalized();
      break;
    }
  }
  const bool world = simulationSpace == ParticleSystemSimulationSpace::World && node();
  // World space fixes the position at birth, so a moving emitter leaves its particles behind;
  // local positions follow the node through WorldPosition.
  p.position = world ? node()->TransformPoint(offset) : offset;
  p.velocity = (world ? node()->TransformDirection(dir) : dir) * startSpeed;
  p.lifetime = std::max(0.01f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::Simulate(float seconds) {
  if (!playing_ || seconds <= 0) return;
  float dt = seconds * simulationSpeed;
  if (delayLeft_ > 0) {
    // Only the part of the step beyond the delay counts: with 0.03 left and a step of 0.05, the
    // system runs for 0.02.
    const float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    dt -= used;
  }
  // Age and move the living first, so a particle born this step starts at its origin.
  const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
  // One pass: the living move up over the dead, in their order. Each one is read whole
  // and written whole (a narrow store read back wide stalls the copy).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so the move already uses this step's gravity; swapping the
    // two lines changes every path.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (emitting_ && dt > 0) {
    float remaining = dt;
    while (remaining > 0 && emitting_) {
      // A step is cut at the end of the cycle, and the rest goes to the next one: at time 0.98 of
      // a 1 second loop, 0.05 splits into 0.02 and 0.03.
      const float step = std::min(remaining, std::max(0.0f, duration - time_));
      const float cycleStart = time_;
      time_ += step;
      remaining -= step;
      emitDebt_ += rateOverTime * step;
      // The fraction carries over to later frames: at 10 a second, a step of 0.05 owes 0.5, so one
      // particle comes every second step.
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= float(n);
      Emit(n);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
        // A burst timed before this slice, such as one added late to the list, is passed over
        // rather than fired late.
        if (bursts[nextBurst_].time >= cycleStart || cycleStart == 0) Emit(bursts[nextBurst_].count);
        ++nextBurst_;
      }
      if (time_ >= duration) {
        if (loop) {
          time_ = 0;
          nextBurst_ = 0;
          // A cycle without length uses up no time, so without this exit the loop would never end.
          if (duration <= 0) break;
        } else {
          emitting_ = false;
        }
      }
      if (step <= 0 && !loop) break;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
