/*
 * Hands idle effects out from the front of a queue and takes them back at its end, making new ones
 * when the queue is empty. Creation may finish later, so the continuations hold only a weak
 * reference to the sub-pool and check it before touching it. Apart from ResetPool, only Grow and
 * Shrink change the owned count: an instance going out or coming back leaves it alone, and so does
 * the replacement for a destroyed one. Target sizes are compared with that count, not with the
 * queue's length.
 */
#include "battlefield/effects/vfx_pool_object.h"

#include <algorithm>
#include <utility>

#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/vfx.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"

namespace Skarnvald {

void VfxPoolObject::ResetPool(EffectType t) {
  type = t;
  poolQueue_.clear();
  poolCounter_ = 0;
  requestCounter_ = 0;
  autoResizeCounter_ = 0;
  minimumPoolCount = 0;
}

void VfxPoolObject::CreateInstance(std::function<void(VFX*)> done) {
  EffectManager* effects = EffectManager::Instance();
  if (!effects) {
    engine::Log::Error("[VFXPoolObject] no effect manager: cannot create an instance of " + EffectTypeName(type));
    done(nullptr);
    return;
  }
  engine::Weak<VfxPoolObject> self(this);
  const EffectType t = type;
  effects->InstantiateVFX(type, node(), [self, t, done = std::move(done)](VFX* vfx) {
    if (vfx) vfx->type = t;
    // The sub-pool went while the instance was on its way: nobody will own it.
    if (vfx && !self.IsAlive()) {
      engine::Destroy(vfx->node());
      vfx = nullptr;
    }
    done(vfx);
  });
}

void VfxPoolObject::Request(std::function<void(VFX*)> callback) {
  if (!poolQueue_.empty()) {
    // Counted only on this path, so a request that has to grow first counts once, when it
    // re-enters here: the first request on an empty sub-pool leaves requests 1 and auto-resizes 1.
    ++requestCounter_;
    VFX* vfx = poolQueue_.front().Get();
    poolQueue_.pop_front();
    if (vfx && !vfx->IsDestroying()) {
      vfx->OnRequestFromPool();
      callback(vfx);
      return;
    }
    Util::LogWarning("[VFXPoolObject Warning] Request already destroyed vfx, type: " + EffectTypeName(type));
    // The lost instance is still part of poolCounter_, so its replacement is not counted again.
    CreateInstance(std::move(callback));
    return;
  }
  engine::Weak<VfxPoolObject> self(this);
  Grow(1, [self, callback = std::move(callback)](bool grew) mutable {
    VfxPoolObject* me = self.Get();
    if (!me || !grew) {
      callback(nullptr);
      return;
    }
    ++me->autoResizeCounter_;
    me->Request(std::move(callback));
  });
}

void VfxPoolObject::Enqueue(VFX* vfx) {
  vfx->MarkReturned();
  poolQueue_.emplace_back(vfx);
}

void VfxPoolObject::Recieve(const engine::Weak<VFX>& effect, std::function<void()> callback) {
  VFX* vfx = effect.Get();
  if (!vfx || vfx->IsDestroying()) {
    Util::LogWarning("[VFXPoolObject Warning] Recieved already destroyed vfx, type: " + EffectTypeName(type));
    engine::Weak<VfxPoolObject> self(this);
    CreateInstance([self](VFX* replacement) {
      VfxPoolObject* me = self.Get();
      if (!me || !replacement) return;
      replacement->OnReturnToPool();
      me->Enqueue(replacement);
    });
    if (callback) callback();
    return;
  }
  vfx->SetParent(node());
  vfx->node()->SetLocalPosition(standardPosition);
  vfx->node()->SetLocalRotation(standardRotation);
  vfx->node()->SetLocalScale(standardScale);
  vfx->type = type;
  vfx->OnReturnToPool();
  Enqueue(vfx);
  if (callback) callback();
}

// Makes one instance, then calls itself for the rest. A failure ends the chain with false and
// keeps those already made.
void VfxPoolObject::Grow(int n, std::function<void(bool)> done) {
  if (n <= 0) {
    done(true);
    return;
  }
  engine::Weak<VfxPoolObject> self(this);
  CreateInstance([self, n, done = std::move(done)](VFX* vfx) mutable {
    VfxPoolObject* me = self.Get();
    if (!me || !vfx) {
      done(false);
      return;
    }
    // The first instance sets the pose that Recieve puts back on returning ones. A sub-pool that
    // was cut to 0 reads it afresh.
    if (me->poolCounter_ == 0) {
      me->standardPosition = vfx->node()->localPosition();
      me->standardRotation = vfx->node()->localRotation();
      me->standardScale = vfx->node()->localScale();
    }
    me->Enqueue(vfx);
    ++me->poolCounter_;
    if (n > 1)
      me->Grow(n - 1, std::move(done));
    else
      done(true);
  });
}

// With 7 owned, 3 of them idle, and a target of 1, n is 6, but the loop ends after 3 and leaves a
// count of 4.
void VfxPoolObject::Shrink(int n) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // Only idle instances can go; instances still out keep their count.
  for (int i = 0; i < n && !poolQueue_.empty(); ++i) {
    VFX* vfx = poolQueue_.front().Get();
    poolQueue_.pop_front();
    if (vfx && !vfx->IsDestroying()) {
      vfx->OnRequestFromPool();
      if (!store || !store->ReleaseInstance(vfx->node())) engine::Destroy(vfx->node());
    } else {
      Util::LogWarning("[VFXPoolObject Warning] RemovedFromQueue already destroyed vfx type: " + EffectTypeName(type));
    }
    // A destroyed entry was counted too, so it lowers the count like a live one.
    --poolCounter_;
  }
}

void VfxPoolObject::SetPoolSize(int size, std::function<void()> done) {
  if (minimumPoolCount > 0 && size < minimumPoolCount) size = minimumPoolCount;
  if (size > poolCounter_) {
    // The result of Grow is ignored: `done` runs even when fewer instances than asked for could be
    // made.
    Grow(size - poolCounter_, [done = std::move(done)](bool) {
      if (done) done();
    });
    return;
  }
  if (size < poolCounter_) Shrink(poolCounter_ - size);
  if (done) done();
}

void VfxPoolObject::SizePool(std::function<void()> done) { SetPoolSize(GetAutoSizedPoolCount(), std::move(done)); }

int VfxPoolObject::GetAutoSizedPoolCount() const {
  // A used sub-pool with a minimum of 5 gets 1 raised to 5; an unused one without a minimum gets
  // 0.
  const int size = requestCounter_ > 0 ? 1 : 0;
  return minimumPoolCount > 0 && size < minimumPoolCount ? minimumPoolCount : size;
}

void VfxPoolObject::ShrinkPool(int times) {
  if (times <= 0) return;
  const int floor = std::max(minimumPoolCount, 0);
  // With 5 owned and a minimum of 2, at most 3 can go, so times = 10 cuts 3.
  Shrink(std::min(times, std::max(poolCounter_ - floor, 0)));
}

void VfxPoolObject::Release(std::function<void()> done) {
  if (poolCounter_ > 0) {
    SetPoolSize(0, std::move(done));
    return;
  }
  if (done) done();
}

}  // namespace Skarnvald
