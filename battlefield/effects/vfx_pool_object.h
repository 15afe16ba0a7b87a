#pragma once
// The effect pool's queue of idle instances of one effect type, on a child node of the
// pool. It counts every instance it owns (idle and handed out), replaces destroyed ones
// one for one, and grows and shrinks one instance at a time through the effect manager.
//
// Owned by the VfxPool for as long as it owns instances. Every continuation is called
// exactly once: with none when an instance cannot be made (the error is logged).
// Main loop only.
#include <deque>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class VFX;

class VfxPoolObject : public engine::Component {
 public:
  using EffectType = AddressConfig::EffectType;

  EffectType type = EffectType::NONE;
  int minimumPoolCount = 0;
  engine::Vector3 standardPosition;
  engine::Quaternion standardRotation;
  engine::Vector3 standardScale = engine::Vector3::one();

  // Empty queue, counters and minimum 0.
  void ResetPool(EffectType t);
  // An instance (at once when one is idle), or none when none could be made.
  void Request(std::function<void(VFX*)> callback);
  // Takes the instance back into the queue; a destroyed one is replaced.
  void Recieve(const engine::Weak<VFX>& effect, std::function<void()> callback);
  // Grows or shrinks to `size` (never below the minimum), then calls `done`.
  void SetPoolSize(int size, std::function<void()> done = nullptr);
  // One instance when it has served a request, else none (or the minimum).
  void SizePool(std::function<void()> done = nullptr);
  void SizePool(int size, std::function<void()> done = nullptr) { SetPoolSize(size, std::move(done)); }
  // Cuts `times` idle instances, never below the minimum.
  void ShrinkPool(int times);
  // Down to none (or the minimum) when it owns instances.
  void Release(std::function<void()> done = nullptr);
  // The size a clean not to the minimum leaves.
  int GetAutoSizedPoolCount() const;
  void SetMinimumPoolSize(int size) { minimumPoolCount = size; }
  // A new instance of the type under this node, or none.
  void CreateInstance(std::function<void(VFX*)> done);

  int GetAvailablePoolCount() const { return static_cast<int>(poolQueue_.size()); }
  int GetTotalPoolCount() const { return poolCounter_; }
  int GetRequestCount() const { return requestCounter_; }
  int GetAutoResizeCount() const { return autoResizeCounter_; }
  void ResetRequestCounter() { requestCounter_ = 0; }
  void ResetAutoResizeCounter() { autoResizeCounter_ = 0; }

 private:
  void Grow(int n, std::function<void(bool)> done);
  void Shrink(int n);
  void Enqueue(VFX* vfx);

  std::deque<engine::Weak<VFX>> poolQueue_;
  int poolCounter_ = 0;
  int requestCounter_ = 0;
  int autoResizeCounter_ = 0;
};

}  // namespace Skarnvald
