#pragma once
// A CPU-simulated particle system: one cycle of `duration` seconds (repeated while
// `loop`), emitting `rateOverTime` particles a second plus bursts, each particle flying
// from the emitter's shape with a start speed, size, colour and lifetime under gravity.
// Play/Stop/Clear act on the system and, by default, on every particle system below its
// node (its child systems). Stop with StopEmitting lets the living particles finish;
// StopEmittingAndClear removes them at once. Time runs at the world's scaled frame time
// times `simulationSpeed`. Random choices come from a source seeded from the engine's
// shared random at Play (or from `randomSeed` when `useAutoRandomSeed` is false), so
// a seeded test run repeats exactly. Drawn as additive camera-facing quads. Main loop only.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene3d/renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShape { Point = 0, Sphere = 1, Cone = 2 };
inline constexpr EnumEntry<ParticleSystemShape> kParticleSystemShapeEntries[] = {
    SKV_ENUM_ENTRY(ParticleSystemShape, Point), SKV_ENUM_ENTRY(ParticleSystemShape, Sphere),
    SKV_ENUM_ENTRY(ParticleSystemShape, Cone)};
constexpr std::span<const EnumEntry<ParticleSystemShape>> EnumEntries(ParticleSystemShape) {
  return kParticleSystemShapeEntries;
}
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
inline constexpr EnumEntry<ParticleSystemSimulationSpace> kParticleSystemSimulationSpaceEntries[] = {
    SKV_ENUM_ENTRY(ParticleSystemSimulationSpace, Local), SKV_ENUM_ENTRY(ParticleSystemSimulationSpace, World)};
constexpr std::span<const EnumEntry<ParticleSystemSimulationSpace>> EnumEntries(ParticleSystemSimulationSpace) {
  return kParticleSystemSimulationSpaceEntries;
}

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
};

class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
 public:
  RendererKind kind() const override { return RendererKind::Particles; }
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  // --- settings (read from templates)
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 2;
  float startSpeed = 2;
  float startSize = 0.3f;
  Color startColor = Color::white();
  // Alpha at the end of a particle's life (1: no fade).
  float endAlpha = 0;
  // Size at the end of a particle's life, as a factor of its start size.
  float endSizeFactor = 1;
  float gravityModifier = 0;
  float simulationSpeed = 1;
  int maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleSystemShape shape = ParticleSystemShape::Cone;
  float shapeRadius = 0.2f;
  float shapeAngle = 25;  // cone half angle, degrees
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  // --- control
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits at once, whatever the state.
  void Emit(int count);
  // Runs the simulation by `seconds` (what Update does with the frame time).
  void Simulate(float seconds);

  // --- state
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool IsAlive(bool withChildren = true) const;
  float time() const { return time_; }  // within the current cycle
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;
  // Particles emitted since the last Play (all cycles).
  std::int64_t emittedCount() const { return emitted_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Systems(bool withChildren);
  void EmitOne();

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  float emitDebt_ = 0;
  std::size_t nextBurst_ = 0;
  std::int64_t emitted_ = 0;
};

}  // namespace engine
