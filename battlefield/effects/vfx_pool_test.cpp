// The effect pool over the client's effect templates: hand-outs, returns, the timers of a
// particle effect, and the counts per type across a match's moments.
#include "battlefield/effects/vfx_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

using Type = AddressConfig::EffectType;
using testing::CountsOf;
using testing::PoolCounts;

// Each test gets its own harness, stepping 0.05 s a frame, and an active stage node to park taken
// effects on. PoolCounts reads {total owned, idle}, so {3, 0} means three owned and all of them
// handed out; a type without a sub-pool compares equal to the empty PoolCounts.
class VfxPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::StartEffects(harness, true));
    pool = VfxPool::Instance();
    ASSERT_NE(pool, nullptr);
    stage = engine::Node::Create("Stage");
  }

  // Takes an instance, stepping frames until it arrives; parks it on the stage.
  VFX* TakeNow(Type type) {
    VFX* got = nullptr;
    bool called = false;
    pool->Take(type, [&](VFX* v) {
      got = v;
      called = true;
    });
    // An idle instance has already set `called` inside Take; one that must be created needs
    // frames, and the limit keeps a lost callback from hanging the test.
    EXPECT_TRUE(harness.StepUntil([&] { return called; }, 100));
    // Off the pool's inactive node, the instance can be active in the hierarchy.
    if (got) got->SetParent(stage);
    return got;
  }
  bool Idle(VFX* v) const { return v && !v->isOutOfPool(); }

  engine::HeadlessHarness harness{0.05f};
  VfxPool* pool = nullptr;
  engine::Node* stage = nullptr;
};

TEST_F(VfxPoolTest, TakingFromAnEmptySubPoolMakesOneInstanceAndAnIdleOneIsHandedOutAtOnce) {
  VFX* first = TakeNow(Type::GENERAL_STUN);
  ASSERT_NE(first, nullptr);
  VfxPoolObject* sub = pool->PoolOf(Type::GENERAL_STUN);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetTotalPoolCount(), 1);
  // The empty queue made Request grow by one and then run again on the filled queue, so a single
  // Take raises both counters to 1.
  EXPECT_EQ(sub->GetAutoResizeCount(), 1);
  EXPECT_EQ(sub->GetRequestCount(), 1);
  EXPECT_EQ(first->type, Type::GENERAL_STUN);
  EXPECT_EQ(pool->OutOfPoolObjects().size(), 1u);
  EXPECT_EQ(first->node()->parent()->name(), "Stage");

  // No frame is stepped before the checks that follow, so StopAndClear has to return the instance
  // within the call, without a fade-out.
  first->StopAndClear();
  EXPECT_TRUE(Idle(first));
  EXPECT_EQ(first->node()->parent(), sub->node());
  EXPECT_FALSE(first->node()->activeInHierarchy()) << "idle instances are hidden under the pool";
  bool atOnce = false;
  pool->Take(Type::GENERAL_STUN, [&](VFX* v) { atOnce = v == first; });
  EXPECT_TRUE(atOnce) << "an idle instance is handed out inside Take";
  // Reuse raises only the request count; the owned total stays at 1.
  EXPECT_EQ(sub->GetTotalPoolCount(), 1);
  EXPECT_EQ(sub->GetRequestCount(), 2);
}

TEST_F(VfxPoolTest, ANonLoopingEffectIsBackInThePoolAfterItsCleanUpTimeAndTheFadeOut) {
  auto* vfx = dynamic_cast<VFX_ParticleSystem*>(TakeNow(Type::GENERAL_HEAL_INSTANT));
  ASSERT_NE(vfx, nullptr);
  ASSERT_FALSE(vfx->isLoopingEffect);
  // Set before Play to fix the timeline: emission ends at 5 s and the return follows at 6 s. The
  // steps below look just before and just after each moment, at 4.9, 5.1, 5.9 and 6.1 s, which
  // leaves 0.1 s, or two frames, on either side.
  vfx->cleanUpTime = 5;
  vfx->particleFadeoutTimer = 1;
  vfx->Play();
  ASSERT_NE(vfx->mainParticleSystem, nullptr);
  EXPECT_TRUE(vfx->mainParticleSystem->isPlaying());
  harness.StepSeconds(4.9);
  EXPECT_TRUE(vfx->mainParticleSystem->isEmitting()) << "still playing before its clean-up time";
  harness.StepSeconds(0.2);
  EXPECT_FALSE(vfx->mainParticleSystem->isEmitting()) << "stops emitting at its clean-up time";
  EXPECT_TRUE(vfx->isOutOfPool()) << "the particles fade first";
  harness.StepSeconds(0.8);
  EXPECT_TRUE(vfx->isOutOfPool());
  harness.StepSeconds(0.2);
  EXPECT_TRUE(Idle(vfx)) << "back 6 s after Play";
  EXPECT_TRUE(pool->OutOfPoolObjects().empty());
}

TEST_F(VfxPoolTest, StopTwiceWithinTheFadeOutReturnsTheInstanceOnce) {
  VFX* vfx = TakeNow(Type::GENERAL_STUN);
  ASSERT_NE(vfx, nullptr);
  int completions = 0;
  vfx->OnComplete = [&] { ++completions; };
  vfx->Play();
  vfx->Stop();
  harness.StepSeconds(0.5);
  // The second Stop falls into the fade-out begun by the first. It must neither start another
  // return nor run OnComplete again.
  vfx->Stop();
  harness.StepSeconds(2.0);
  EXPECT_TRUE(Idle(vfx));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{1, 1}));
  // A return of an instance already back is refused: the queue never holds it twice.
  vfx->ReturnToPool();
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{1, 1}));
}

TEST_F(VfxPoolTest, GivingBackADestroyedInstanceKeepsTheCountWithAFreshIdleOne) {
  VFX* vfx = TakeNow(Type::GENERAL_HEAL);
  ASSERT_NE(vfx, nullptr);
  engine::Destroy(stage);  // the unit model it sat on went
  // Gives the destruction a frame to take effect, so the pool's weak reference no longer leads to
  // a usable instance.
  harness.StepFrame();
  bool called = false;
  pool->RetrieveAll([&] { called = true; });
  ASSERT_TRUE(harness.StepUntil([&] { return called; }, 100));
  EXPECT_TRUE(pool->OutOfPoolObjects().empty());
  // Recieve replaces the lost instance without touching the owned count, so the total stays 1 and
  // the replacement is the idle one.
  EXPECT_EQ(CountsOf(Type::GENERAL_HEAL), (PoolCounts{1, 1}));
}

TEST_F(VfxPoolTest, AnEffectTypeWithoutTemplateEndsItsRequestWithNoneAndAnError) {
  // With no addresses left, the effect manager cannot find a template for the type.
  EffectManager::Instance()->EffectAddresses.clear();
  bool called = false;
  // A non-null marker that is never dereferenced: only a callback that really passes null can turn
  // `got` into null.
  VFX* got = reinterpret_cast<VFX*>(1);
  pool->Take(Type::GENERAL_FIRE, [&](VFX* v) {
    called = true;
    got = v;
  });
  // No frame is stepped, so the failure has to be reported inside Take.
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(harness.LogContains("VFX GENERAL_FIRE with address 'VFX/Fire_VFX' not found."));
  // A failed request must not leave an entry behind, or a later gathering would try to return an
  // instance that never existed.
  EXPECT_TRUE(pool->OutOfPoolObjects().empty());
}

TEST_F(VfxPoolTest, ThePoolPrewarmsGrowsGathersAfterTheFightAndShrinksWhenTheMatchIsLeft) {
  struct Moment {
    const char* name;
    std::vector<std::pair<Type, PoolCounts>> counts;
  };
  auto check = [&](const Moment& m) {
    SCOPED_TRACE(m.name);
    for (const auto& [type, want] : m.counts) {
      SCOPED_TRACE(EffectTypeName(type));
      EXPECT_EQ(CountsOf(type), want);
    }
  };
  // Runs an operation that takes a completion and steps frames until it is called. It serves
  // operations that finish at once as well as those that need frames.
  auto wait = [&](auto op) {
    bool called = false;
    op([&] { called = true; });
    ASSERT_TRUE(harness.StepUntil([&] { return called; }, 300));
  };

  pool->InitialPrewarming();
  ASSERT_TRUE(harness.StepUntil(
      [&] { return CountsOf(Type::GENERAL_ARROW).total == 5 && CountsOf(Type::GENERAL_MAGIC_PROJECTILE).total == 5; },
      300));
  check({"match start",
         {{Type::GENERAL_LEVEL_UP, {1, 1}},
          {Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE, {1, 1}},
          {Type::GENERAL_MAGIC_PROJECTILE, {5, 5}},
          {Type::GENERAL_ARROW, {5, 5}},
          {Type::GENERAL_BULLET, {3, 3}},
          {Type::GENERAL_STUN, {}}}});
  // Only the five prewarmed types have a sub-pool; asking for the counts of the stun did not
  // create one.
  EXPECT_EQ(pool->PoolIndexes().size(), 5u);

  // The fight: three stuns at once, seven arrows (two more than prewarmed), one heal.
  std::vector<VFX*> out;
  for (int i = 0; i < 3; ++i) out.push_back(TakeNow(Type::GENERAL_STUN));
  // The first five arrows come from the idle queue and the last two are grown, which makes 7 owned
  // and 0 idle.
  for (int i = 0; i < 7; ++i) out.push_back(TakeNow(Type::GENERAL_ARROW));
  out.push_back(TakeNow(Type::GENERAL_HEAL));
  for (VFX* v : out) ASSERT_NE(v, nullptr);
  for (VFX* v : out) v->Play();
  check({"during the fight",
         {{Type::GENERAL_STUN, {3, 0}},
          {Type::GENERAL_ARROW, {7, 0}},
          {Type::GENERAL_HEAL, {1, 0}},
          {Type::GENERAL_LEVEL_UP, {1, 1}}}});
  // 3 stuns, 7 arrows and 1 heal are out.
  EXPECT_EQ(pool->OutOfPoolObjects().size(), 11u);

  // The buy round keeps everything as it is.
  wait([&](auto done) { pool->RetrieveAndCleanAll(BattleEngine::State::BUY_ROUND, done); });
  EXPECT_EQ(pool->OutOfPoolObjects().size(), 11u);

  // After the fight: everything gathered, used sub-pools cut to one (or their minimum).
  wait([&](auto done) { pool->RetrieveAndCleanAll(BattleEngine::State::ROUND_END, done); });
  EXPECT_TRUE(pool->OutOfPoolObjects().empty());
  for (VFX* v : out) EXPECT_FALSE(v->node()->activeInHierarchy());
  // Each size is 1 for a type that served a request and 0 otherwise, raised to the minimum. The
  // stuns go from 3 to 1 and the arrows from 7 to their minimum of 5. The level-up and the bullets
  // were never requested, so their 0 is raised to 1 and 3.
  check({"after the fight",
         {{Type::GENERAL_STUN, {1, 1}},
          {Type::GENERAL_ARROW, {5, 5}},
          {Type::GENERAL_HEAL, {1, 1}},
          {Type::GENERAL_LEVEL_UP, {1, 1}},
          {Type::GENERAL_BULLET, {3, 3}}}});

  // Leaving the match: gathered and cut to the minimum; sub-pools without one go.
  TakeNow(Type::GENERAL_HEAL)->Play();
  // Gathering has to come before the clean, because Shrink can only cut idle instances. With the
  // heal still out, its count would stay at 1 and its sub-pool could not be released.
  wait([&](auto done) { pool->RetrieveAll(done); });
  wait([&](auto done) { pool->CleanAllToMinimum(done); });
  check({"match left",
         {{Type::GENERAL_STUN, {}},
          {Type::GENERAL_HEAL, {}},
          {Type::GENERAL_ARROW, {5, 5}},
          {Type::GENERAL_MAGIC_PROJECTILE, {5, 5}},
          {Type::GENERAL_BULLET, {3, 3}},
          {Type::GENERAL_LEVEL_UP, {1, 1}},
          {Type::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE, {1, 1}}}});
  // The stun and heal sub-pools had no minimum and are gone, which leaves the five that were
  // prewarmed.
  EXPECT_EQ(pool->PoolIndexes().size(), 5u);

  // The next match's prewarming finds the sizes it asks for.
  pool->InitialPrewarming();
  // Checked without stepping a frame: the arrows are already at 5, so nothing has to be created.
  EXPECT_EQ(CountsOf(Type::GENERAL_ARROW), (PoolCounts{5, 5}));
}

TEST_F(VfxPoolTest, ReturningTheShadowStepRunsItsCompletionAlsoWhenGathered) {
  VFX* vfx = TakeNow(Type::GENERAL_FACTION_GNASHCROWN_SHADOW_STEP);
  ASSERT_NE(vfx, nullptr);
  int shown = 0;
  vfx->OnComplete = [&] { ++shown; };
  bool called = false;
  pool->RetrieveAll([&] { called = true; });
  // A live instance is taken back without waiting for a frame, and its completion runs although
  // the effect was never played or stopped.
  EXPECT_TRUE(called);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Idle(vfx));
}

TEST_F(VfxPoolTest, AnInstanceThatReturnsByItselfDuringARetrievalIsReceivedOnce) {
  VFX* lost = TakeNow(Type::GENERAL_HEAL);
  VFX* fading = TakeNow(Type::GENERAL_STUN);
  ASSERT_NE(lost, nullptr);
  ASSERT_NE(fading, nullptr);
  engine::Destroy(lost->node());
  harness.StepFrame();
  bool called = false;
  pool->RetrieveAll([&] { called = true; });
  // The lost one's replacement is on its way: the walk waits with the stun still queued.
  ASSERT_FALSE(called);
  EXPECT_EQ(pool->RetrieveQueueSize(), 1u);
  // The stun comes back on its own while the retrieval still has it queued.
  fading->ReturnToPool();
  ASSERT_TRUE(harness.StepUntil([&] { return called; }, 100));
  // Enqueue appends without looking for duplicates, so receiving the stun a second time would show
  // as {1, 2}.
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{1, 1}));
  EXPECT_EQ(CountsOf(Type::GENERAL_HEAL), (PoolCounts{1, 1}));
  EXPECT_TRUE(pool->OutOfPoolObjects().empty());
  EXPECT_TRUE(Idle(fading));
}

TEST_F(VfxPoolTest, CleaningReleasesAdjacentUnusedSubPoolsAndCutsUsedOnesToOne) {
  // Fire and poison are prewarmed one after the other and never requested, so both are released in
  // the same walk. Removing the first moves the second into its place in the index list, and a
  // walk that stepped on regardless would pass over it.
  pool->Prewarm(Type::GENERAL_FIRE, 2, 0);
  pool->Prewarm(Type::GENERAL_POISON, 2, 0);
  pool->Prewarm(Type::GENERAL_HEAL, 4, 0);
  ASSERT_TRUE(harness.StepUntil([&] { return CountsOf(Type::GENERAL_HEAL).total == 4; }, 100));
  // One request is enough to mark the heal sub-pool as used, so it is cut from 4 to 1 instead of
  // being released.
  TakeNow(Type::GENERAL_HEAL)->StopAndClear();
  bool called = false;
  pool->CleanAll([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(CountsOf(Type::GENERAL_FIRE), PoolCounts{});
  EXPECT_EQ(CountsOf(Type::GENERAL_POISON), PoolCounts{});
  EXPECT_EQ(CountsOf(Type::GENERAL_HEAL), (PoolCounts{1, 1}));
  EXPECT_EQ(pool->PoolIndexes(), std::vector<int>{int(Type::GENERAL_HEAL)});
}

// The operations on one sub-pool that the walks do to all of them.
TEST_F(VfxPoolTest, OneSubPoolIsCleanedShrunkAndReleasedOnItsOwn) {
  // Four owned after serving requests: cleaned to one, the other type untouched.
  std::vector<VFX*> taken;
  // All four are taken before any is returned, so each has to be created; returning them in
  // between would reuse a single instance.
  for (int i = 0; i < 4; ++i) taken.push_back(TakeNow(Type::GENERAL_HEAL));
  for (VFX* v : taken) v->ReturnToPool();
  pool->Prewarm(Type::GENERAL_STUN, 3, 0);
  ASSERT_TRUE(harness.StepUntil([] { return CountsOf(Type::GENERAL_STUN).idle == 3; }, 200));
  VfxPoolObject* heal = pool->PoolOf(Type::GENERAL_HEAL);
  EXPECT_EQ(heal->GetAutoSizedPoolCount(), 1);
  EXPECT_EQ(pool->PoolOf(Type::GENERAL_STUN)->GetAutoSizedPoolCount(), 0) << "never asked for";
  bool done = false;
  // The request count is 4, but the size left is still 1, so three idle instances go.
  pool->Clean(Type::GENERAL_HEAL, [&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(CountsOf(Type::GENERAL_HEAL), (PoolCounts{1, 1}));
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{3, 3}));

  // Cleaned to the minimum, a sub-pool without one is released; with one it keeps it.
  done = false;
  // The heal sub-pool has no minimum, so its last instance goes, and the sub-pool with it.
  pool->CleanToMinimum(Type::GENERAL_HEAL, [&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(pool->PoolOf(Type::GENERAL_HEAL), nullptr);
  EXPECT_EQ(std::count(pool->PoolIndexes().begin(), pool->PoolIndexes().end(), int(Type::GENERAL_HEAL)), 0);
  pool->PoolOf(Type::GENERAL_STUN)->SetMinimumPoolSize(2);
  // The minimum of 2 stops the cut from 3 at 2. A null callback is accepted.
  pool->CleanToMinimum(Type::GENERAL_STUN, nullptr);
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{2, 2}));
  done = false;
  pool->Clean(Type::GENERAL_FIRE, [&done] { done = true; });
  EXPECT_TRUE(done) << "a type without a sub-pool only calls back";
  EXPECT_EQ(pool->PoolOf(Type::GENERAL_FIRE), nullptr);

  // Shrinking and releasing never cut below the minimum.
  VfxPoolObject* stun = pool->PoolOf(Type::GENERAL_STUN);
  // Grows from 2 to 5, which gives the cases below something to cut.
  stun->SizePool(5);
  ASSERT_TRUE(harness.StepUntil([] { return CountsOf(Type::GENERAL_STUN).idle == 5; }, 200));
  struct Case {
    int shrink;
    int left;
  };
  // The cases run in order on the same sub-pool: 5 less 1 is 4, then 0 and -2 change nothing, and
  // 10 is limited to the 2 above the minimum.
  for (const Case& c : {Case{1, 4}, Case{0, 4}, Case{-2, 4}, Case{10, 2}}) {
    SCOPED_TRACE(c.shrink);
    stun->ShrinkPool(c.shrink);
    EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{c.left, c.left}));
  }
  // Release goes through SetPoolSize, which would otherwise hold the sub-pool at 2.
  stun->SetMinimumPoolSize(0);
  done = false;
  stun->Release([&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(CountsOf(Type::GENERAL_STUN), (PoolCounts{0, 0}));
}

}  // namespace
}  // namespace Skarnvald
