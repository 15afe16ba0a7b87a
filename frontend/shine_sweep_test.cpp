// The shine loop of the statue pages on its own: the wait, the jump to the start, the
// eased slide after a short pause, the next round counted from the slide's end, a restart
// that leaves one loop, and a loop that ends with its page.
#include "frontend/shine_sweep.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

constexpr float kAway = 400;

class ShineSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = engine::Node::Create("Page");
    shine = engine::Node::Create("Shine", page);
    shine->SetLocalPosition({kAway, 7, 0});
    sweep = page->AddComponent<ShineSweep>();
  }
  float X() const { return shine->localPosition().x; }
  // Steps until the shine leaves where the test put it; the seconds that took.
  double SecondsUntilMoved() {
    const double start = harness.world().time();
    EXPECT_TRUE(harness.StepUntil([&] { return X() != kAway; }, 2000));
    return harness.world().time() - start;
  }

  engine::HeadlessHarness harness;
  engine::Node* page = nullptr;
  engine::Node* shine = nullptr;
  ShineSweep* sweep = nullptr;
};

TEST_F(ShineSweepTest, EachRoundWaitsJumpsToTheStartAndSlidesEasedToTheEnd) {
  struct Case {
    const char* name;
    float from, to;
  };
  // The help hub's landscape and portrait sweeps and the collection hub's.
  for (const Case& c : {Case{"help landscape", -15, 15}, Case{"help portrait", -25, 25}, Case{"collection", 13, 40}}) {
    SCOPED_TRACE(c.name);
    shine->SetLocalPosition({kAway, 7, 0});
    sweep->Begin(engine::Weak<engine::Node>(shine), c.from, c.to);
    EXPECT_NE(sweep->PendingCall(), 0u);
    EXPECT_NEAR(SecondsUntilMoved(), ShineSweep::INTERVAL, 0.05);
    EXPECT_FLOAT_EQ(X(), c.from);
    EXPECT_FLOAT_EQ(shine->localPosition().y, 7) << "only x moves";
    harness.StepSeconds(ShineSweep::SWEEP_DELAY - 0.02);
    EXPECT_FLOAT_EQ(X(), c.from) << "a short pause before the slide";
    harness.StepSeconds(0.02 + ShineSweep::SWEEP_SECONDS / 2);
    // Ease-out: past the middle at half time, not yet at the end.
    EXPECT_GT((X() - c.from) / (c.to - c.from), 0.6f);
    EXPECT_LT((X() - c.from) / (c.to - c.from), 1.0f);
    harness.StepSeconds(ShineSweep::SWEEP_SECONDS / 2 + 0.05);
    EXPECT_FLOAT_EQ(X(), c.to);
    // The next round counts from the slide's end.
    shine->SetLocalPosition({kAway, 7, 0});
    EXPECT_NEAR(SecondsUntilMoved(), ShineSweep::INTERVAL - 0.05, 0.06);
    EXPECT_FLOAT_EQ(X(), c.from);
    harness.StepSeconds(1);
  }
}

TEST_F(ShineSweepTest, BeginningAgainLeavesOneLoop) {
  sweep->Begin(engine::Weak<engine::Node>(shine), -15, 15);
  const engine::TweenId first = sweep->PendingCall();
  harness.StepSeconds(3);
  sweep->Begin(engine::Weak<engine::Node>(shine), -25, 25);
  EXPECT_FALSE(engine::Tweens::IsRunning(first));
  // Seven seconds from the second start, not from the first.
  EXPECT_NEAR(SecondsUntilMoved(), ShineSweep::INTERVAL, 0.05);
  EXPECT_FLOAT_EQ(X(), -25);
}

TEST_F(ShineSweepTest, AMissingShineWaitsForTheNextRound) {
  sweep->Begin(engine::Weak<engine::Node>(), -15, 15);
  const engine::TweenId first = sweep->PendingCall();
  harness.StepSeconds(ShineSweep::INTERVAL + 0.1);
  EXPECT_NE(sweep->PendingCall(), first);
  EXPECT_TRUE(engine::Tweens::IsRunning(sweep->PendingCall()));
  EXPECT_FLOAT_EQ(X(), kAway);
}

TEST_F(ShineSweepTest, TheLoopEndsWithItsPage) {
  // The shine outside the page, so only the loop could still move it.
  engine::Node* outside = engine::Node::Create("Outside Shine");
  outside->SetLocalPosition({kAway, 0, 0});
  sweep->Begin(engine::Weak<engine::Node>(outside), -15, 15);
  const engine::TweenId pending = sweep->PendingCall();
  harness.StepSeconds(2);
  engine::Destroy(page);
  harness.StepFrame();
  EXPECT_FALSE(engine::Tweens::IsRunning(pending));
  harness.StepSeconds(ShineSweep::INTERVAL + 1);
  EXPECT_FLOAT_EQ(outside->localPosition().x, kAway);
}

}  // namespace
}  // namespace Skarnvald
