#pragma once
// The one pool of effect instances of the run, held by the battle manager: a sub-pool
// (VfxPoolObject) per effect type, the instances handed out and not yet given back, and
// the walks that gather them all after a fight or a match and shrink the sub-pools.
// Its node is inactive, so an idle instance (under it) is hidden; an instance shows once
// a controller re-parents it under an active node.
//
// A process-wide manager (first instance wins) on a child node of the battle manager's
// content. Every continuation is called exactly once, also when an instance cannot be
// made (with none, the error logged). The walks go one instance and one sub-pool at a
// time. Main loop only.
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "battle/battle_engine.h"
#include "battle/i_vfx_pool.h"
#include "engine/core/object.h"
#include "engine/core/singleton.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class VFX;
class VfxPoolObject;

class VfxPool : public engine::Singleton<VfxPool>, public IVfxPool {
 public:
  using EffectType = AddressConfig::EffectType;
  using Entry = std::pair<EffectType, engine::Weak<VFX>>;

  // --- hand-out and return
  // Calls back with an instance placed under the pool (at once when one is idle), or none.
  void Take(EffectType type, std::function<void(VFX*)> callback);
  void Give(EffectType type, VFX* effect, std::function<void()> callback);

  // --- IVfxPool
  void InitialPrewarming() override;
  void RetrieveAll(std::function<void()> callback) override;
  void CleanAllToMinimum(std::function<void()> callback) override { CleanAllPools(true, std::move(callback)); }

  // Outside the buy round: everything is gathered and cut back to one instance (or the
  // minimum) before `callback`; in the buy round only `callback`.
  void RetrieveAndCleanAll(BattleEngine::State state, std::function<void()> callback);
  void CleanAll(std::function<void()> callback) { CleanAllPools(false, std::move(callback)); }
  // One sub-pool, as the walks clean each; a type without one only calls back.
  void Clean(EffectType type, std::function<void()> callback) { CleanPool(type, false, std::move(callback)); }
  void CleanToMinimum(EffectType type, std::function<void()> callback) { CleanPool(type, true, std::move(callback)); }
  void Prewarm(EffectType type, int startSize, int minimumSize);
  VfxPoolObject* GetOrCreatePoolObject(EffectType type);

  // --- state
  bool IsPoolPrewarmed(EffectType type) const { return Pools_.count(static_cast<int>(type)) != 0; }
  // Null when the type has no sub-pool.
  VfxPoolObject* PoolOf(EffectType type) const;
  const std::vector<int>& PoolIndexes() const { return PoolIndexes_; }
  const std::vector<Entry>& OutOfPoolObjects() const { return OutOfPoolObjects_; }
  std::size_t RetrieveQueueSize() const { return RetrieveQueue_.size(); }

  static void RegisterComponentType();

 protected:
  void OnInstanceAwake() override;

 private:
  void GiveEntry(EffectType type, const engine::Weak<VFX>& effect, std::function<void()> callback);
  void RemoveOutOfPool(EffectType type, const engine::Weak<VFX>& effect);
  bool IsQueuedForRetrieval(const engine::Weak<VFX>& effect) const;
  void ContinueRetrieval();
  void CleanAllPools(bool toMinimum, std::function<void()> callback);
  // Sizes the sub-pool and releases it when it is left with none; `done` says whether it was.
  void CleanPool(EffectType type, bool toMinimum, std::function<void()> callback);
  void SizeAndRelease(int type, bool toMinimum, std::function<void(bool released)> done);
  void ContinueCleaning(std::size_t index, bool toMinimum, std::function<void()> callback);

  std::map<int, VfxPoolObject*> Pools_;
  std::vector<int> PoolIndexes_;
  std::vector<Entry> OutOfPoolObjects_;
  std::deque<Entry> RetrieveQueue_;
  std::vector<std::function<void()>> retrieveCallbacks_;
  bool retrieving_ = false;
};

}  // namespace Skarnvald
