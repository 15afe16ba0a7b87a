/*
 * Feeds made-up time points to FrameClock, so no test has to wait. The parameterised test passes
 * each step on to a headless world and measures what a component's countdown loses; the others
 * check the result of Tick directly.
 */
#include "engine/core/frame_clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A countdown as the match's timers run it: scaled seconds of the world.
class Countdown : public Component {
 public:
  double remaining = 20;

 protected:
  void Update() override { remaining -= Time::deltaTime(); }
};

struct StallCase {
  const char* name;
  FrameClock::Clock::duration frame;
  double advance;  // seconds the countdown loses over that frame
};

class FrameClockStall : public ::testing::TestWithParam<StallCase> {};

TEST_P(FrameClockStall, CountdownFollowsRealTimeUpToTheCap) {
  const StallCase& c = GetParam();
  HeadlessHarness h;
  Node* node = Node::Create("Countdown");
  auto* countdown = node->AddComponent<Countdown>();
  FrameClock clock;
  // Tick uses only differences between time points, so the starting hour is arbitrary.
  auto now = FrameClock::Clock::time_point{} + 1h;
  // The first Tick has no earlier time to measure from and returns 1/60. This frame sets the
  // baseline, so the countdown is read after it.
  h.world().Frame(static_cast<float>(clock.Tick(now, 1.0 / 60)));
  const double before = countdown->remaining;
  now += c.frame;
  h.world().Frame(static_cast<float>(clock.Tick(now, 1.0 / 60)));
  // For the 5 s stall the step is capped, so the countdown loses about 0.333 s; the tolerance
  // absorbs the conversion to float.
  EXPECT_NEAR(before - countdown->remaining, c.advance, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameClockStall,
                         ::testing::Values(StallCase{"Smooth", 16ms, 0.016}, StallCase{"Slow", 100ms, 0.1},
                                           StallCase{"Stall", 5s, FrameClock::kDefaultCap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClock, FixedStepIgnoresRealTime) {
  FrameClock clock(1.0 / 60);
  auto now = FrameClock::Clock::time_point{} + 1h;
  // The fixed step also replaces the first step of 0.5.
  EXPECT_DOUBLE_EQ(clock.Tick(now, 0.5), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.Tick(now + 2s, 0.5), 1.0 / 60);
  EXPECT_TRUE(clock.fixed());
}

TEST(FrameClock, ClockGoingBackwardsAdvancesNothing) {
  FrameClock clock;
  auto now = FrameClock::Clock::time_point{} + 1h;
  clock.Tick(now, 0.01);
  // The difference is -1 s, which the clamp raises to 0.
  EXPECT_DOUBLE_EQ(clock.Tick(now - 1s, 0.01), 0.0);
}

}  // namespace
}  // namespace engine
