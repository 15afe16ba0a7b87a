/*
 * Tests starting, stopping, emission counts, repeatability and motion of the particle system. Most
 * tests let the harness advance time, so that Update drives the simulation as in a running world;
 * the last one calls Simulate itself to control the exact step. Expected counts follow from rate,
 * duration and burst times.
 */
#include "engine/scene3d/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem* MakeSystem(const char* name, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    auto* ps = n->AddComponent<ParticleSystem>();
    // Off, so that a test can finish its settings before it starts the system itself.
    ps->playOnAwake = false;
    return ps;
  }
  HeadlessHarness h{0.05f};
};

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildSystemsUnlessAskedNotTo) {
  ParticleSystem* main = MakeSystem("Main");
  ParticleSystem* child = MakeSystem("Sparks", main->node());
  ParticleSystem* grandchild = MakeSystem("Smoke", child->node());
  main->Play();
  for (ParticleSystem* ps : {main, child, grandchild}) EXPECT_TRUE(ps->isPlaying()) << ps->node()->name();
  main->Stop(false);
  EXPECT_FALSE(main->isEmitting());
  EXPECT_TRUE(child->isEmitting());
  main->Stop();
  EXPECT_FALSE(child->isEmitting());
  EXPECT_FALSE(grandchild->isEmitting());
  // No time has passed, so the child holds no particles and the earlier Stop ended it fully; this
  // is a fresh start for it alone.
  child->Play(false);
  EXPECT_TRUE(child->isEmitting());
  EXPECT_FALSE(grandchild->isEmitting());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndStopAndClearRemovesThem) {
  ParticleSystem* main = MakeSystem("Main");
  ParticleSystem* child = MakeSystem("Child", main->node());
  for (ParticleSystem* ps : {main, child}) {
    // At 40 a second, half a second gives about 20 particles, and with a lifetime of 1 second none
    // has died by then, well clear of the bound of 10.
    ps->rateOverTime = 40;
    ps->startLifetime = 1;
  }
  main->Play();
  h.StepSeconds(0.5);
  const int alive = main->particleCount();
  EXPECT_GT(alive, 10);
  EXPECT_GT(child->particleCount(), 10);

  main->Stop(true, ParticleSystemStopBehavior::StopEmitting);
  EXPECT_EQ(main->particleCount(), alive);
  EXPECT_TRUE(main->isPlaying());  // still alive while its particles are
  EXPECT_FALSE(main->isEmitting());
  // The oldest particles are now about 0.8 seconds old, still short of their lifetime of 1.
  h.StepSeconds(0.3);
  EXPECT_GT(main->particleCount(), 0);
  EXPECT_LE(main->particleCount(), alive);
  // This outlasts even the youngest particle, after which Simulate clears playing_ and isStopped()
  // can turn true.
  h.StepSeconds(1.0);
  EXPECT_EQ(main->particleCount(), 0);
  EXPECT_TRUE(main->isStopped());

  main->Play();
  h.StepSeconds(0.5);
  main->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(main->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_TRUE(main->isStopped());
  EXPECT_FALSE(main->IsAlive());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsForItsDurationAtItsRateAndSpeed) {
  // The expected count is the rate times the simulated time, capped by the duration: the third
  // case gives 20 * min(1, 0.5 * 2) = 20, the last 10 * min(2, 2 * 0.5) = 10.
  struct Case {
    float duration, rate, simulationSpeed, stepSeconds;
    bool emittingAfter;
    int emitted;
  };
  const std::vector<Case> cases = {
      {1.0f, 20, 1, 0.5f, true, 10},
      {1.0f, 20, 1, 1.2f, false, 20},
      {1.0f, 20, 2, 0.5f, false, 20},  // twice as fast: done in half the time
      {2.0f, 10, 0.5f, 2.0f, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " speed " << c.simulationSpeed << " after "
                                    << c.stepSeconds);
    ParticleSystem* ps = MakeSystem("Burst");
    ps->loop = false;
    ps->duration = c.duration;
    ps->rateOverTime = c.rate;
    ps->startLifetime = 10;
    ps->simulationSpeed = c.simulationSpeed;
    ps->Play();
    h.StepSeconds(c.stepSeconds);
    EXPECT_EQ(ps->isEmitting(), c.emittingAfter);
    // One particle of slack covers the fraction still owed and rounding in the summed steps.
    EXPECT_NEAR(double(ps->emittedCount()), c.emitted, 1.0);
    Destroy(ps->node());
    h.StepFrame();
  }
}

TEST_F(ParticleSystemTest, LoopsRepeatBurstsEachCycle) {
  ParticleSystem* ps = MakeSystem("Loop");
  ps->duration = 1;
  ps->rateOverTime = 0;
  ps->startLifetime = 0.2f;
  // In 3.2 seconds of 1 second cycles the burst fires at 0.5, 1.5 and 2.5, giving 3 * 7 = 21; the
  // next would come at 3.5. The rate of zero keeps other particles out of the count.
  ps->bursts = {{0.5f, 7}};
  ps->Play();
  h.StepSeconds(3.2);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->emittedCount(), 21);
}

TEST_F(ParticleSystemTest, SeedingTheSharedRandomRepeatsTheRun) {
  auto run = [&] {
    // Play takes its seed from the shared random, so the same shared state gives the system the
    // same seed in both runs.
    Random::InitState(1234);
    ParticleSystem* ps = MakeSystem("Seeded");
    ps->shape = ParticleSystemShape::Sphere;
    ps->Play();
    h.StepSeconds(0.5);
    std::vector<Vector3> positions;
    for (const Particle& p : ps->particles()) positions.push_back(p.position);
    Destroy(ps->node());
    h.StepFrame();
    return positions;
  };
  const auto a = run();
  const auto b = run();
  // Two empty runs would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheEmitterAlongItsForwardAndFall) {
  ParticleSystem* ps = MakeSystem("Fountain");
  ps->node()->SetPosition({1, 2, 3});
  ps->node()->SetRotation(Quaternion::Euler(-90, 0, 0));  // forward is up
  // No angle and no radius take the randomness out of the cone: the particle starts at the node
  // and flies exactly along its forward.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = 4;
  ps->gravityModifier = 1;
  ps->startLifetime = 5;
  // Emit works before Play, and Play keeps existing particles. With one alive, Stop leaves the
  // system playing, so the particle still moves.
  ps->Emit(1);
  ps->Play();
  ps->Stop(false);  // keep the one particle, emit no more
  ASSERT_EQ(ps->particleCount(), 1);
  h.StepSeconds(0.2);
  const Particle& p = ps->particles().front();
  EXPECT_NEAR(p.position.x, 1, 1e-3);
  // The start speed alone would lift it by 0.8 to 2.8; gravity takes back roughly 0.2 to 0.25,
  // which leaves it just above 2.5.
  EXPECT_GT(p.position.y, 2.5f);      // rose
  // 0.2 seconds of gravity take about 1.96 off the speed of 4, leaving about 2.04.
  EXPECT_LT(p.velocity.y, 4 - 1.5f);  // gravity slows it
}

// Particles of mixed lifetimes die out of order: the ones left keep theirs, each moved by
// the step, and one that dies exactly at its lifetime is gone.
TEST_F(ParticleSystemTest, ParticlesDyingInTheMiddleLeaveTheRestInOrder) {
  ParticleSystem* ps = MakeSystem("Mixed");
  ps->shape = ParticleSystemShape::Point;
  ps->gravityModifier = 1;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  // Lifetimes in emission order; 0.25 and 0.5 die in the two steps below.
  const float lifetimes[] = {2, 0.25f, 2, 0.5f, 0.25f, 2, 2, 0.5f};
  for (float life : lifetimes) {
    ps->startLifetime = life;
    ps->Emit(1);
  }
  ps->Play();
  ps->Stop(false);  // emits no more; the particles carry on
  // A quarter is exact in binary, so ages reach 0.25 and 0.5 exactly and the test hits the
  // boundary where age equals lifetime.
  const float step = 0.25f;
  std::vector<Particle> expected(ps->particles().begin(), ps->particles().end());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<Particle> next;
    // A plain model of the same step, with survivors copied to a new list, to compare with the
    // in-place compaction in Simulate. It must apply gravity before the move, as Simulate does.
    for (Particle p : expected) {
      p.age += step;
      if (p.age >= p.lifetime) continue;
      p.velocity += Vector3{0, -9.81f, 0} * step;
      p.position += p.velocity * step;
      next.push_back(p);
    }
    expected = next;
    ps->Simulate(step);
    ASSERT_EQ(ps->particleCount(), int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(ps->particles()[i].lifetime, expected[i].lifetime) << i;
      EXPECT_FLOAT_EQ(ps->particles()[i].age, expected[i].age) << i;
      EXPECT_EQ(ps->particles()[i].position, expected[i].position) << i;
    }
  }
  // Of the eight, two die in each round, which leaves the four with a lifetime of 2.
  EXPECT_EQ(ps->particleCount(), 4);
}

}  // namespace
}  // namespace engine
