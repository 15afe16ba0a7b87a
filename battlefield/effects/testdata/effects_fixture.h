#pragma once
// The effect service started on the client's content (every effect template and the
// general effect configuration) and the effect pool, for tests with a headless world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battlefield/battlefield_components.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/effects/vfx_pool_object.h"
#include "engine/content/content_store.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald::testing {

// Adds the client's catalogue when `addCatalogue`, makes the pool and runs the effect
// manager's start; returns false (with a test failure) when it does not finish.
inline bool StartEffects(engine::HeadlessHarness& harness, bool addCatalogue) {
  engine::RegisterScene3dComponents();
  BattlefieldComponents::RegisterComponentTypes();
  if (addCatalogue) {
    const char* src = std::getenv("SKV_SOURCE_DIR");
    std::string error;
    auto& store = engine::ContentStore::Of(harness.world());
    if (!store.AddCatalogue(std::filesystem::path(src ? src : ".") / "content/catalogue.json", &error)) {
      ADD_FAILURE() << error;
      return false;
    }
  }
  VfxPool::GetOrCreate("VFX Pool");
  EffectManager* effects = EffectManager::GetOrCreate("Effect Manager");
  bool done = false;
  effects->StartRoutine(effects->Init([&done] { done = true; }));
  const bool finished = harness.StepUntil([&done] { return done; }, 600);
  EXPECT_TRUE(finished) << "the effect manager's start did not finish";
  return finished;
}

// Counts of one sub-pool: owned, idle; -1, -1 when the type has none.
struct PoolCounts {
  int total = -1;
  int idle = -1;
  bool operator==(const PoolCounts&) const = default;
};
inline PoolCounts CountsOf(AddressConfig::EffectType type) {
  VfxPoolObject* sub = VfxPool::Instance() ? VfxPool::Instance()->PoolOf(type) : nullptr;
  if (!sub) return {};
  return {sub->GetTotalPoolCount(), sub->GetAvailablePoolCount()};
}
inline std::ostream& operator<<(std::ostream& out, const PoolCounts& c) {
  return out << "{total " << c.total << ", idle " << c.idle << "}";
}

}  // namespace Skarnvald::testing
