/*
 * Runs both timers on a fake UI, stepping frames by hand and checking the label text and how often
 * the handlers fire. The countdown tests cover text options, the single end, application pauses
 * and a missing label. The count-up test checks the formatter first, then the minute jump and the
 * skipped frame. Pause lengths come from a replaced wall clock, so no test waits in real time.
 */
#include "app/widgets/countdown.h"

#include <gtest/gtest.h>

#include "app/widgets/countup.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::UiFixture;

struct Timer {
  engine::Label* label;
  Countdown* countdown;
};

// The label goes on the node first, so it is there when the countdown's Awake looks for it.
Timer MakeCountdown(UiFixture& f) {
  engine::Node* n = engine::Canvas::CreateRectNode("Timer", f.canvas);
  auto* label = n->AddComponent<engine::Label>();
  return {label, n->AddComponent<Countdown>()};
}

TEST(Countdown, FirstFrameTexts) {
  struct Case {
    const char* name;
    float seconds;
    bool leadingZeros, hideSeconds, dontShowDays;
    const char* text;
  };
  // After one frame a little under 65 s is left, and the added second brings the shown value back
  // to 65. With the seconds hidden the minute keeps its splitter, hence "1:".
  const Case cases[] = {
      {"default", 65, false, false, false, "1:5"},
      {"leading zeros", 65, true, false, false, "01:05"},
      {"hide seconds", 65, false, true, false, "1:"},
      {"days dropped, not folded", 3 * 86400 + 2 * 3600, true, false, true, "02:00:00"},
      {"days shown", 3 * 86400 + 2 * 3600, true, false, false, "03 02:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    Timer t = MakeCountdown(f);
    t.countdown->LeadingZeros = c.leadingZeros;
    t.countdown->HideSeconds = c.hideSeconds;
    t.countdown->dontShowDays = c.dontShowDays;
    t.countdown->ResetSeconds(c.seconds)->Play();
    f.h.StepFrame();
    EXPECT_EQ(t.label->text(), c.text);
  }
}

TEST(Countdown, CountsDownEndsOnceAndShowsTheZeroText) {
  UiFixture f;
  Timer t = MakeCountdown(f);
  int updates = 0, ends = 0;
  t.countdown->OnCountdownUpdate = [&](float) { ++updates; };
  t.countdown->OnCountdownEnd = [&](float) { ++ends; };
  t.countdown->ResetSeconds(65)->SetPreText("in ")->SetPostText("!")->Play();
  // About 59.5 s are left, shown as 60.5 rounded down: one minute and an unpadded 0. The whole
  // seconds 1 to 5 were crossed, which makes five updates.
  f.h.StepSeconds(5.5);
  EXPECT_EQ(t.label->text(), "in 1:0!");
  EXPECT_EQ(updates, 5);
  t.countdown->Pause();
  f.h.StepSeconds(2);
  EXPECT_EQ(updates, 5);
  // The 5.5 s already gone still count, so about half a second is left and the end falls inside
  // the next step.
  t.countdown->SetSeconds(6)->Play();
  f.h.StepSeconds(1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(t.countdown->hitZero());
  f.h.StepFrame();
  EXPECT_EQ(t.label->text(), "We're done!");
  // The time runs on below zero here, and the end must not be raised again.
  f.h.StepSeconds(2);
  EXPECT_EQ(ends, 1);
}

TEST(Countdown, PauseAddsTheWallClockTimeAndAResumeWithoutPauseAddsNone) {
  UiFixture f;
  Timer t = MakeCountdown(f);
  auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
  // Now is shared by every countdown and the replacement refers to a local variable, so the old
  // clock has to be back before the test returns.
  const auto saved = Countdown::Now;
  Countdown::Now = [&] { return now; };
  // Play is not called, so no frame time mixes with the 2.5 s of the pause.
  t.countdown->ResetSeconds(100);
  f.h.world().SetApplicationPaused(false);  // no pause before it
  EXPECT_EQ(t.countdown->timeGoneBy(), 0);
  f.h.world().SetApplicationPaused(true);
  now += std::chrono::milliseconds(2500);
  f.h.world().SetApplicationPaused(false);
  EXPECT_FLOAT_EQ(t.countdown->timeGoneBy(), 2.5f);
  // The first resume cleared the stored pause time, so this one has nothing to add.
  f.h.world().SetApplicationPaused(false);
  EXPECT_FLOAT_EQ(t.countdown->timeGoneBy(), 2.5f);
  Countdown::Now = saved;
}

TEST(Countdown, WithoutALabelItStillEnds) {
  UiFixture f;
  auto* c = engine::Canvas::CreateRectNode("Bare", f.canvas)->AddComponent<Countdown>();
  int ends = 0;
  c->OnCountdownEnd = [&](float) { ++ends; };
  c->ResetSeconds(0.5f)->Play();
  f.h.StepSeconds(1);
  EXPECT_EQ(ends, 1);
}

TEST(Countup, MinutesKeepCountingAndJumpToTheNextMinute) {
  UiFixture f;
  engine::Node* n = engine::Canvas::CreateRectNode("Up", f.canvas);
  auto* label = n->AddComponent<engine::Label>();
  auto* up = n->AddComponent<Countup>();
  // 3700 s is 61 minutes and 40 seconds; the minutes do not roll over into hours.
  EXPECT_EQ(up->SecondsToTimeString(3700), "61:40");
  EXPECT_EQ(up->SecondsToTimeString(5), "05");
  up->ShowMinutesOnZero = true;
  EXPECT_EQ(up->SecondsToTimeString(5), "00:05");
  up->hideOnZero = false;
  EXPECT_EQ(up->SecondsToTimeString(5), "00 00:00:05");

  up->ResetSeconds(59.9f);
  up->JumpToNextMinute();
  EXPECT_FLOAT_EQ(up->timeGoneBy(), 60);
  // From exactly 60 the jump goes a full minute further, to 120.
  up->JumpToNextMinute();
  EXPECT_FLOAT_EQ(up->timeGoneBy(), 120);
  EXPECT_EQ(label->text(), "00 00:02:00");

  // After a reset the first frame is skipped.
  int updates = 0;
  up->OnCountupUpdate = [&](float) { ++updates; };
  up->ResetSeconds(10)->Play();
  f.h.StepFrame();
  EXPECT_FLOAT_EQ(up->timeGoneBy(), 10);
  // Slightly more than a second takes the time from 10 past 11, which is one whole second crossed.
  f.h.StepSeconds(1.05);
  EXPECT_EQ(updates, 1);
  EXPECT_GT(up->timeGoneBy(), 11);
}

}  // namespace
}  // namespace Skarnvald
