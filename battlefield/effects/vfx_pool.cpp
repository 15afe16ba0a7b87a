/*
 * Hands out effect instances by type and takes them back, with one sub-pool per type created on
 * first use. Take records each instance in OutOfPoolObjects_, and Give removes that entry and
 * passes the instance to its sub-pool. RetrieveAll queues what is still out and gives it back one
 * by one, while the cleaning methods resize the sub-pools and drop the empty ones. Sub-pools may
 * answer later, so the longer jobs run as a Walk and hold the pool weakly.
 */
#include "battlefield/effects/vfx_pool.h"

#include <algorithm>
#include <memory>

#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_pool_object.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {

// Runs a walk step by step without growing the stack when its steps complete at once:
// `step(next)` returns false when nothing is left, else calls `next` once, now or later.
class Walk : public std::enable_shared_from_this<Walk> {
 public:
  using Step = std::function<bool(std::function<void()> next)>;
  explicit Walk(Step step) : step_(std::move(step)) {}

  // Three steps that complete at once are three turns of this loop at the same stack depth. A step
  // that completes later lets Run return, and its Completed then calls Run again.
  void Run() {
    auto self = shared_from_this();
    running_ = true;
    do {
      // Set before the step because the step may call Completed before it returns.
      pending_ = true;
      completedAtOnce_ = false;
      // The callback handed to the step owns the walk, which keeps it alive after its creator has
      // returned.
      if (!step_([self] { self->Completed(); })) break;
    } while (completedAtOnce_);
    running_ = false;
  }

 private:
  void Completed() {
    // A second call for the same step finds nothing pending and is ignored, so it cannot advance
    // the walk twice.
    if (!pending_) return;
    pending_ = false;
    if (running_)
      completedAtOnce_ = true;
    else
      Run();
  }

  Step step_;
  bool running_ = false;
  bool pending_ = false;
  bool completedAtOnce_ = false;
};

}  // namespace

void VfxPool::OnInstanceAwake() {
  // Idle instances live below this node and stay hidden.
  node()->SetActive(false);
}

VfxPoolObject* VfxPool::PoolOf(EffectType type) const {
  auto it = Pools_.find(static_cast<int>(type));
  return it == Pools_.end() ? nullptr : it->second;
}

VfxPoolObject* VfxPool::GetOrCreatePoolObject(EffectType type) {
  if (VfxPoolObject* existing = PoolOf(type)) return existing;
  engine::Node* holder = engine::Node::Create("[VFX Pool Object] - " + EffectTypeName(type), node());
  auto* pool = holder->AddComponent<VfxPoolObject>();
  pool->ResetPool(type);
  // Pools_ and PoolIndexes_ hold the same types and must change together, here and in
  // SizeAndRelease. The list gives CleanAllPools positions to walk by.
  Pools_[static_cast<int>(type)] = pool;
  PoolIndexes_.push_back(static_cast<int>(type));
  return pool;
}

// The callback may run after Take has returned, and gets null when no instance could be had or the
// pool is gone.
void VfxPool::Take(EffectType type, std::function<void(VFX*)> callback) {
  engine::Weak<VfxPool> self(this);
  GetOrCreatePoolObject(type)->Request([self, type, callback = std::move(callback)](VFX* vfx) {
    VfxPool* me = self.Get();
    if (!me || !vfx) {
      if (!vfx) engine::Log::Error("[VFXPool] no instance of " + EffectTypeName(type) + " could be handed out");
      if (callback) callback(nullptr);
      return;
    }
    vfx->type = type;
    // Marking clears OnComplete, so it comes before the callback, in which the caller may set its
    // own. The entry is also recorded first, so that a callback that gives the instance straight
    // back finds it listed.
    vfx->MarkHandedOut();
    me->OutOfPoolObjects_.emplace_back(type, engine::Weak<VFX>(vfx));
    if (callback) callback(vfx);
  });
}

void VfxPool::Give(EffectType type, VFX* effect, std::function<void()> callback) {
  GiveEntry(type, engine::Weak<VFX>(effect), std::move(callback));
}

void VfxPool::RemoveOutOfPool(EffectType type, const engine::Weak<VFX>& effect) {
  auto it = std::find_if(OutOfPoolObjects_.begin(), OutOfPoolObjects_.end(),
                         [&](const Entry& e) { return e.first == type && e.second == effect; });
  if (it != OutOfPoolObjects_.end()) OutOfPoolObjects_.erase(it);
}

bool VfxPool::IsQueuedForRetrieval(const engine::Weak<VFX>& effect) const {
  return std::any_of(RetrieveQueue_.begin(), RetrieveQueue_.end(), [&](const Entry& e) { return e.second == effect; });
}

void VfxPool::GiveEntry(EffectType type, const engine::Weak<VFX>& effect, std::function<void()> callback) {
  VfxPoolObject* pool = GetOrCreatePoolObject(type);
  VFX* vfx = effect.Get();
  // A destroyed instance cannot be returned, so a new one is created and put into the sub-pool in
  // its place, and the old entry is dropped. The caller's callback still runs if that fails.
  if (!vfx || vfx->IsDestroying()) {
    Util::LogWarning("[VFXPool Warning] Give already destroyed vfx, type: " + EffectTypeName(type));
    engine::Weak<VfxPool> self(this);
    engine::Weak<VfxPoolObject> sub(pool);
    pool->CreateInstance([self, sub, type, effect, callback = std::move(callback)](VFX* replacement) {
      VfxPool* me = self.Get();
      if (me) me->RemoveOutOfPool(type, effect);
      VfxPoolObject* p = sub.Get();
      if (!me || !p || !replacement) {
        if (callback) callback();
        return;
      }
      p->Recieve(engine::Weak<VFX>(replacement), callback);
    });
    return;
  }
  const bool queued = IsQueuedForRetrieval(effect);
  if (!vfx->isOutOfPool() && !queued) {
    // Already back: taking it twice would hand one instance to two plays.
    Util::LogWarning("[VFXPool Warning] Give of an instance already in the pool ignored, type: " +
                     EffectTypeName(type));
    if (callback) callback();
    return;
  }
  if (type == EffectType::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP && vfx->OnComplete) {
    auto complete = vfx->OnComplete;
    complete();
  }
  // Below the pool's inactive node the effect is hidden at once, even when the rest of the return
  // is left to the queue.
  vfx->SetParent(node());
  // A retrieval already has this instance in its queue and will finish the return. Doing it here
  // as well would pass the instance to the sub-pool twice.
  if (queued) {
    if (callback) callback();
    return;
  }
  RemoveOutOfPool(type, effect);
  pool->Recieve(effect, std::move(callback));
}

// While a retrieval is running, a further call only adds its callback and the entries not yet
// queued. All waiting callbacks run when the queue is empty, which can be before this method
// returns.
void VfxPool::RetrieveAll(std::function<void()> callback) {
  if (callback) retrieveCallbacks_.push_back(std::move(callback));
  for (const Entry& e : OutOfPoolObjects_)
    if (!IsQueuedForRetrieval(e.second)) RetrieveQueue_.push_back(e);
  if (retrieving_) return;
  retrieving_ = true;
  ContinueRetrieval();
}

void VfxPool::ContinueRetrieval() {
  engine::Weak<VfxPool> self(this);
  auto walk = std::make_shared<Walk>([self](std::function<void()> next) {
    VfxPool* me = self.Get();
    if (!me) return false;
    if (me->RetrieveQueue_.empty()) {
      // The flag is cleared and the callbacks are moved out before they run, so that one of them
      // may start a new retrieval.
      me->retrieving_ = false;
      auto callbacks = std::move(me->retrieveCallbacks_);
      me->retrieveCallbacks_.clear();
      for (auto& cb : callbacks) cb();
      return false;
    }
    Entry e = me->RetrieveQueue_.front();
    // Removed from the queue before the return: GiveEntry would otherwise take it for still queued
    // and never pass it to the sub-pool.
    me->RetrieveQueue_.pop_front();
    me->GiveEntry(e.first, e.second, std::move(next));
    return true;
  });
  walk->Run();
}

void VfxPool::RetrieveAndCleanAll(BattleEngine::State state, std::function<void()> callback) {
  // In the buy round nothing is retrieved or cleaned, and the callback runs at once.
  if (state == BattleEngine::State::BUY_ROUND) {
    if (callback) callback();
    return;
  }
  engine::Weak<VfxPool> self(this);
  RetrieveAll([self, callback = std::move(callback)]() mutable {
    if (VfxPool* me = self.Get())
      me->CleanAll(std::move(callback));
    else if (callback)
      callback();
  });
}

void VfxPool::CleanAllPools(bool toMinimum, std::function<void()> callback) {
  engine::Weak<VfxPool> self(this);
  // Shared because sizing can finish after this method has returned. With types {4, 7, 9} and only
  // 7 released, the index goes 0, 1, 1, 2 and no type is skipped.
  auto index = std::make_shared<std::size_t>(0);
  auto walk = std::make_shared<Walk>([self, index, toMinimum, callback](std::function<void()> next) {
    VfxPool* me = self.Get();
    if (!me || *index >= me->PoolIndexes_.size()) {
      if (callback) callback();
      return false;
    }
    const int type = me->PoolIndexes_[*index];
    me->SizeAndRelease(type, toMinimum, [index, next = std::move(next)](bool released) {
      // After a release the next sub-pool moves into this place: the index stays.
      if (!released) ++*index;
      next();
    });
    return true;
  });
  walk->Run();
}

void VfxPool::SizeAndRelease(int type, bool toMinimum, std::function<void(bool)> done) {
  // The type must already have a sub-pool, since a lookup with [] would insert a null one.
  // CleanPool checks for it, and CleanAllPools takes its types from PoolIndexes_.
  VfxPoolObject* pool = Pools_[type];
  engine::Weak<VfxPool> self(this);
  auto afterSizing = [self, type, done = std::move(done)] {
    VfxPool* p = self.Get();
    if (!p) return;
    // Looked up again because the sub-pool may have been released by the time the sizing
    // completes.
    VfxPoolObject* sub = p->PoolOf(static_cast<EffectType>(type));
    const bool release = sub && sub->GetTotalPoolCount() == 0;
    if (release) {
      p->Pools_.erase(type);
      std::erase(p->PoolIndexes_, type);
      engine::Destroy(sub->node());
    }
    done(release);
  };
  if (toMinimum)
    pool->SetPoolSize(0, std::move(afterSizing));
  else
    pool->SizePool(std::move(afterSizing));
}

void VfxPool::CleanPool(EffectType type, bool toMinimum, std::function<void()> callback) {
  if (!PoolOf(type)) {
    if (callback) callback();
    return;
  }
  SizeAndRelease(static_cast<int>(type), toMinimum, [callback = std::move(callback)](bool) {
    if (callback) callback();
  });
}

void VfxPool::Prewarm(EffectType type, int startSize, int minimumSize) {
  VfxPoolObject* pool = GetOrCreatePoolObject(type);
  // A minimumSize of zero or less leaves the sub-pool's present minimum as it is.
  if (minimumSize > 0) pool->SetMinimumPoolSize(minimumSize);
  pool->SetPoolSize(startSize);
}

// Asks for 15 instances over five types, each with a minimum equal to its starting size.
void VfxPool::InitialPrewarming() {
  Prewarm(EffectType::GENERAL_LEVEL_UP, 1, 1);
  Prewarm(EffectType::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE, 1, 1);
  Prewarm(EffectType::GENERAL_MAGIC_PROJECTILE, 5, 5);
  Prewarm(EffectType::GENERAL_ARROW, 5, 5);
  Prewarm(EffectType::GENERAL_BULLET, 3, 3);
}

void VfxPool::RegisterComponentType() { engine::ComponentRegistry::Instance().Register<VfxPool>("VfxPool"); }

}  // namespace Skarnvald
