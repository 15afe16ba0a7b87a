// The projectile shot of a ranged attack on the client's effect templates: where it starts,
// how long it flies, how each class ends it on arrival, and when nothing is shot at all.
#include "battlefield/effects/units/unit_effect_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "battlefield/unit_controller.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {
namespace {

using T = AddressConfig::EffectType;
using UT = Unit::UnitType;
constexpr float kFrame = 1.0f / 60.0f;

class ProjectileShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.SetFrameTime(kFrame);
    ASSERT_TRUE(testing::StartEffects(harness, true));
    board = engine::Node::Create("Board")->AddComponent<BattleBoard>();
    board->effectHolder = engine::Node::Create("Effect Holder", board->node());
    board->IsBoardShownInFocus = true;
    // The orb is left to be made on request: a case needs a hand-out that comes later.
    for (T type : {T::GENERAL_ARROW, T::GENERAL_BULLET, T::GENERAL_MAGIC_PROJECTILE, T::GENERAL_GUN_FIRE_EFFECT})
      Prewarm(type);
    target = UnitAt("Target", {1, 0, 4});
  }

  void Prewarm(T type) {
    VfxPool::Instance()->Prewarm(type, kPrewarmed, 0);
    ASSERT_TRUE(harness.StepUntil([type] { return testing::CountsOf(type).idle == kPrewarmed; }, 200));
  }
  BoardUnit* UnitAt(const char* name, engine::Vector3 tile) {
    engine::Node* n = engine::Node::Create(name, board->node());
    n->SetLocalPosition(tile);
    return n->AddComponent<BoardUnit>();
  }
  // A shooter of `type` standing at (1, 0, 1) facing north (toward the target).
  UnitEffectController* Shooter(UT type) {
    BoardUnit* unit = UnitAt("Shooter", {1, 0, 1});
    UnitController* model = engine::Node::Create("Unit Model", unit->node())->AddComponent<UnitController>();
    auto* controller = dynamic_cast<UnitEffectController*>(UnitEffectCatalogue::Equip(*model, type));
    EXPECT_NE(controller, nullptr);
    caster = unit;
    return controller;
  }
  std::shared_ptr<SpellEffectInfo> Info(BoardUnit* at, float timePerTile) {
    auto info = std::make_shared<SpellEffectInfo>();
    info->CasterBoardUnit = caster;
    info->ProjectileTimeInSeconds = timePerTile;
    info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(at, "t1", 500));
    return info;
  }
  void Fire(UnitEffectController* c, const std::shared_ptr<SpellEffectInfo>& info) {
    c->SetBattleBoard(board);
    c->OnProjectileFire(info);
  }
  static engine::Vector3 Aim(BoardUnit* unit) {
    return unit->node()->localPosition() + unit->GetProjectileTargetOffset();
  }
  static std::size_t OutOfPool() { return VfxPool::Instance()->OutOfPoolObjects().size(); }
  // Frames until `ref` has gone back to the pool, or -1.
  int FramesUntilReturned(const VfxRef& ref, int limit = 600) {
    for (int frame = 0; frame < limit; ++frame) {
      if (!ref) return frame;
      harness.StepFrame();
    }
    return -1;
  }

  static constexpr int kPrewarmed = 3;
  engine::HeadlessHarness harness;
  BattleBoard* board = nullptr;
  BoardUnit* target = nullptr;
  BoardUnit* caster = nullptr;
};

TEST_F(ProjectileShotTest, AShotFliesOneTilePerProjectileTimeFromTheSpawnNodeToAboveTheTarget) {
  for (float timePerTile : {0.1f, 0.25f, 0.5f}) {
    SCOPED_TRACE(::testing::Message() << "time per tile " << timePerTile);
    UnitEffectController* c = Shooter(UT::ORLUM_RUNEMASTER);
    const engine::Vector3 start = c->projectileSpawnObj.Get()->position();
    Fire(c, Info(target, timePerTile));
    VFX* shot = c->vfxProjectile();
    ASSERT_NE(shot, nullptr) << "an idle instance is handed over at once";
    EXPECT_EQ(shot->type, T::GENERAL_MAGIC_PROJECTILE);
    EXPECT_EQ(shot->node()->parent(), board->effectHolder) << "stays under the holder, not the unit";
    EXPECT_TRUE(shot->isFlying());
    // The flight takes its first step as it starts: one frame along the way from the spawn node.
    const float step = kFrame / timePerTile;
    EXPECT_NEAR((shot->node()->position() - start).magnitude(), step, 1e-3f);

    const engine::Vector3 end = Aim(target);
    const float expected = ((end - start).magnitude() - 0.1f) * timePerTile;
    const VfxRef ref(shot);
    // Halfway through, on the line between both, and the shooter's later steps do not move it.
    const int half = int(std::lround(expected / 2 / kFrame));
    harness.StepFrames(half);
    caster->node()->SetLocalPosition({3, 0, 1});
    const float flown = (shot->node()->position() - start).magnitude();
    EXPECT_NEAR(flown, float(half + 1) * step, 1e-2f);
    EXPECT_NEAR((shot->node()->position() - start).magnitude() + (end - shot->node()->position()).magnitude(),
                (end - start).magnitude(), 1e-3f);
    const int rest = FramesUntilReturned(ref);
    ASSERT_GE(rest, 0) << "never arrived";
    const float took = float(half + rest) * kFrame;
    EXPECT_NEAR(took, expected, 2.5f * kFrame);
    engine::Destroy(caster->node());
    harness.StepFrame();
  }
}

TEST_F(ProjectileShotTest, EachClassEndsItsShotOnArrivalAsItsProjectileSays) {
  Prewarm(T::GENERAL_ZAPWRIGHT_ORB);
  struct Case {
    UT type;
    T projectile;
    bool releasedOnArrival;
  };
  for (const Case& c :
       {Case{UT::ORLUM_RUNEMASTER, T::GENERAL_MAGIC_PROJECTILE, true}, Case{UT::SERPESSA, T::GENERAL_ARROW, true},
        Case{UT::AEROLANT, T::GENERAL_BULLET, true}, Case{UT::ZAPWRIGHT_ACOLYTE, T::GENERAL_ZAPWRIGHT_ORB, false}}) {
    SCOPED_TRACE(::testing::Message() << "unit type " << int(c.type));
    UnitEffectController* shooter = Shooter(c.type);
    Fire(shooter, Info(target, 0.2f));
    auto* shot = dynamic_cast<VFX_ParticleSystem*>(shooter->vfxProjectile());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->type, c.projectile);
    const VfxRef ref(shot);
    ASSERT_TRUE(harness.StepUntil([&] { return !shot->isFlying(); }, 200));
    if (c.releasedOnArrival) {
      EXPECT_FALSE(ref) << "back in the pool in the frame it arrived";
      EXPECT_EQ(testing::CountsOf(c.projectile).idle, kPrewarmed);
    } else {
      ASSERT_TRUE(ref) << "the burst plays out first";
      EXPECT_FALSE(shot->mainParticleSystem->isEmitting());
      EXPECT_EQ(shot->mainParticleSystem->particleCount(), 0) << "the flight's particles are cleared";
      ASSERT_NE(shot->endParticleSystem, nullptr);
      EXPECT_TRUE(shot->endParticleSystem->node()->activeInHierarchy());
      EXPECT_TRUE(shot->endParticleSystem->isPlaying());
      // It ends by its own clean-up.
      EXPECT_GE(FramesUntilReturned(ref, int((shot->cleanUpTime + shot->particleFadeoutTimer + 1) / kFrame)), 0);
    }
    engine::Destroy(caster->node());
    harness.StepFrame();
  }
}

TEST_F(ProjectileShotTest, TwoShotsInFlightEndEachOnItsOwnArrival) {
  UnitEffectController* c = Shooter(UT::NEREVAI_WAVEBINDER);
  Fire(c, Info(target, 0.3f));
  const VfxRef first(c->vfxProjectile());
  harness.StepFrames(12);
  Fire(c, Info(target, 0.3f));
  const VfxRef second(c->vfxProjectile());
  ASSERT_TRUE(first && second);
  ASSERT_NE(first.Get(), second.Get());
  ASSERT_GE(FramesUntilReturned(first), 0);
  ASSERT_TRUE(second) << "the later shot is not cut short by the earlier one's arrival";
  EXPECT_TRUE(second.Get()->isFlying());
  const int more = FramesUntilReturned(second);
  EXPECT_NEAR(more, 12, 2) << "it arrives as much later as it was fired";
}

TEST_F(ProjectileShotTest, ArrowsPointWhereTheUnitFacesAndMagicKeepsItsPoolRotation) {
  board->node()->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
  UnitEffectController* archer = Shooter(UT::KESTRANE);
  // Turned toward the other board.
  caster->node()->SetLocalEulerAngles({0, 180, 0});
  Fire(archer, Info(target, 0.3f));
  ASSERT_NE(archer->vfxProjectile(), nullptr);
  EXPECT_TRUE(engine::Quaternion::Approximately(archer->vfxProjectile()->node()->rotation(), archer->node()->rotation(),
                                                1e-3f));

  UnitEffectController* mage = Shooter(UT::ROTCANTOR);
  caster->node()->SetLocalEulerAngles({0, 180, 0});
  Fire(mage, Info(target, 0.3f));
  ASSERT_NE(mage->vfxProjectile(), nullptr);
  EXPECT_TRUE(engine::Quaternion::Approximately(mage->vfxProjectile()->node()->localRotation(),
                                                engine::Quaternion::identity(), 1e-3f));
  EXPECT_FALSE(
      engine::Quaternion::Approximately(mage->vfxProjectile()->node()->rotation(), mage->node()->rotation(), 1e-2f));
}

TEST_F(ProjectileShotTest, NothingIsShotWithoutSpawnNodeTargetOrAnAllowedBoard) {
  struct Case {
    const char* what;
    bool clearSpawn, noTargets, nullTarget, outOfFocus, offScreen, noBoard;
  };
  for (const Case& c : {Case{"no spawn node", true, false, false, false, true, false},
                        Case{"no targets", false, true, false, false, true, false},
                        Case{"an empty first target", false, false, true, false, true, false},
                        Case{"out of focus, off-screen effects off", false, false, false, true, false, false},
                        Case{"no board", false, false, false, false, true, true}}) {
    SCOPED_TRACE(c.what);
    UnitEffectController* shooter = Shooter(UT::GOREBANNER);
    if (c.clearSpawn) shooter->projectileSpawnObj = {};
    shooter->instantiateVFXWhenOffScreen = c.offScreen;
    board->IsBoardShownInFocus = !c.outOfFocus;
    auto info = Info(target, 0.2f);
    if (c.noTargets) info->Targets.clear();
    if (c.nullTarget) info->Targets.front().reset();
    const std::size_t before = OutOfPool();
    shooter->SetBattleBoard(c.noBoard ? nullptr : board);
    shooter->OnProjectileFire(info);
    harness.StepFrames(3);
    EXPECT_EQ(OutOfPool(), before);
    EXPECT_EQ(shooter->vfxProjectile(), nullptr);
    board->IsBoardShownInFocus = true;
    engine::Destroy(caster->node());
    harness.StepFrame();
  }
  // Out of focus with the default setting the effect is still made.
  UnitEffectController* shooter = Shooter(UT::GOREBANNER);
  board->IsBoardShownInFocus = false;
  Fire(shooter, Info(target, 0.2f));
  EXPECT_NE(shooter->vfxProjectile(), nullptr);
}

TEST_F(ProjectileShotTest, AShotWithoutItsTargetStaysAtTheSpawnNodeAndAVanishedTargetEndsTheFlight) {
  UnitEffectController* c = Shooter(UT::HERDCALLER_SHAMAN);
  const engine::Vector3 start = c->projectileSpawnObj.Get()->position();
  Fire(c, Info(nullptr, 0.2f));
  VFX* still = c->vfxProjectile();
  ASSERT_NE(still, nullptr) << "placed and played all the same";
  harness.StepFrames(30);
  EXPECT_TRUE(engine::Vector3::Approximately(still->node()->position(), start, 1e-4f));
  EXPECT_FALSE(still->isFlying());

  Fire(c, Info(target, 0.2f));
  const VfxRef flying(c->vfxProjectile());
  harness.StepFrames(5);
  engine::Destroy(target->node());
  harness.StepFrames(60);
  ASSERT_TRUE(flying) << "no arrival action for a vanished target";
  EXPECT_FALSE(flying.Get()->isFlying());
}

TEST_F(ProjectileShotTest, AShotWithoutItsTargetEndsByItsOwnCleanUp) {
  for (UT type : {UT::HERDCALLER_SHAMAN, UT::SERPESSA, UT::AEROLANT}) {
    SCOPED_TRACE(int(type));
    UnitEffectController* c = Shooter(type);
    Fire(c, Info(nullptr, 0.2f));
    auto* shot = dynamic_cast<VFX_ParticleSystem*>(c->vfxProjectile());
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->isLoopingEffect) << "a shot does not loop";
    const VfxRef ref(shot);
    const int frames = FramesUntilReturned(ref, int((shot->cleanUpTime + shot->particleFadeoutTimer + 1) / kFrame));
    EXPECT_GE(frames, int(shot->cleanUpTime / kFrame)) << "not before its clean-up time";
    EXPECT_GE(frames, 0) << "back in the pool by itself";
    engine::Destroy(caster->node());
    harness.StepFrame();
  }
}

TEST_F(ProjectileShotTest, TheAdmiralsMuzzleFlashShowsAtTheGunEvenWhenTheTargetVanishes) {
  UnitEffectController* admiral = Shooter(UT::AEROLANT_ADMIRAL);
  engine::Node* gun = admiral->gunFireSpot.Get();
  ASSERT_NE(gun, nullptr);
  gun->SetLocalEulerAngles({0, 90, 0});
  Fire(admiral, Info(nullptr, 0.2f));
  VFX* flash = admiral->vfxGunFire();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->type, T::GENERAL_GUN_FIRE_EFFECT);
  EXPECT_TRUE(engine::Vector3::Approximately(flash->node()->position(), gun->position(), 1e-4f));
  EXPECT_TRUE(engine::Quaternion::Approximately(flash->node()->rotation(), gun->rotation(), 1e-3f));
  ASSERT_NE(admiral->vfxProjectile(), nullptr);
  EXPECT_FALSE(engine::Quaternion::Approximately(admiral->vfxProjectile()->node()->rotation(), gun->rotation(), 1e-2f))
      << "the bullet does not take the gun's rotation";
}

TEST_F(ProjectileShotTest, AnInstanceThatArrivesAfterTheModelIsGoneGoesBackUnplayed) {
  UnitEffectController* zapwright = Shooter(UT::ZAPWRIGHT_ACOLYTE);
  ASSERT_EQ(testing::CountsOf(T::GENERAL_ZAPWRIGHT_ORB).total, -1) << "the orb is made on request";
  Fire(zapwright, Info(target, 0.2f));
  EXPECT_EQ(zapwright->vfxProjectile(), nullptr) << "the pool is still making it";
  engine::Destroy(caster->node());
  EXPECT_TRUE(harness.StepUntil([] { return testing::CountsOf(T::GENERAL_ZAPWRIGHT_ORB).idle == 1; }, 600));
  EXPECT_EQ(testing::CountsOf(T::GENERAL_ZAPWRIGHT_ORB), (testing::PoolCounts{1, 1}));
  EXPECT_EQ(OutOfPool(), 0u);
}

}  // namespace
}  // namespace Skarnvald
