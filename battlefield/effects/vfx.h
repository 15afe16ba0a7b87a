#pragma once
// The component at the root of every effect template: knows its effect type, flies to a
// unit and gives itself back to the effect pool. Subclasses play what the template holds
// (particles, a material value); the controllers only call these operations.
//
// Instances belong to the effect pool for the life of the run: a controller holds one
// only between its hand-out and its return, and reaches it through a VfxRef so that an
// instance gone back to the pool (and perhaps handed to another play) is no longer touched.
// Main loop only.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class BoardUnit;

class VFX : public engine::Cloneable<VFX> {
 public:
  using EffectType = AddressConfig::EffectType;

  // Settings of the template.
  float scaleDefault = 1.5f;
  bool isLoopingEffect = false;
  float cleanUpTime = 5;
  float particleFadeoutTimer = 1;

  // Invoked when the instance goes back to the pool; cleared when it is handed out again.
  std::function<void()> OnComplete;
  // Set by the pool on every hand-out and return.
  EffectType type = EffectType::NONE;

  virtual void Play() {}
  virtual void Stop() {}
  virtual void StopAndClear() {}
  virtual void OnRequestFromPool() {}
  virtual void OnReturnToPool() {}

  // Re-parents under `parent` keeping the local position, rotation and scale.
  void SetParent(engine::Node* parent);
  void MoveTowards(BoardUnit* target, float timePerTile, std::function<void()> onArrival = nullptr);
  void StopMovingTowards();
  bool isFlying() const { return static_cast<bool>(flight_) && flight_.IsRunning(); }
  // Back to the effect pool of the battle manager (OnComplete first); nothing when gone.
  void ReturnToPool();
  VFX* Cast(EffectType t) {
    type = t;
    return this;
  }
  void SetBoardPosition(engine::Vector2 p);

  // --- hand-out state, kept by the pool
  bool isOutOfPool() const { return outOfPool_; }
  // Moves on with every hand-out: a holder of an older count holds a finished play.
  std::uint32_t handOutCount() const { return handOutCount_; }
  void MarkHandedOut() {
    outOfPool_ = true;
    ++handOutCount_;
    OnComplete = nullptr;
  }
  void MarkReturned() { outOfPool_ = false; }

  static void RegisterComponentType();
  // The template settings above, for the registration of a subclass.
  template <typename Builder>
  static Builder& AddBaseFields(Builder& builder) {
    return builder.Field("scaleDefault", &VFX::scaleDefault)
        .Field("isLoopingEffect", &VFX::isLoopingEffect)
        .Field("cleanUpTime", &VFX::cleanUpTime)
        .Field("particleFadeoutTimer", &VFX::particleFadeoutTimer);
  }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine MoveTowardsTarget(engine::Weak<BoardUnit> target, float timePerTile, std::function<void()> callback);

  engine::RoutineRef flight_;
  bool outOfPool_ = false;
  std::uint32_t handOutCount_ = 0;
};

// A play's hold on one handed-out instance: alive only while the instance is still out of
// the pool for the hand-out it was taken with.
class VfxRef {
 public:
  VfxRef() = default;
  explicit VfxRef(VFX* vfx) : vfx_(vfx), count_(vfx ? vfx->handOutCount() : 0) {}
  VFX* Get() const {
    VFX* v = vfx_.Get();
    return v && v->isOutOfPool() && v->handOutCount() == count_ ? v : nullptr;
  }
  template <typename T>
  T* As() const {
    return dynamic_cast<T*>(Get());
  }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { vfx_.Reset(); }

 private:
  engine::Weak<VFX> vfx_;
  std::uint32_t count_ = 0;
};

}  // namespace Skarnvald
