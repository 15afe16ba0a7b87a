// The analytics and attribution wrappers over the engine's recording sinks, driven by
// the headless clock: the first-session timers and the event shapes.
#include "online/velkor_analytics.h"

#include <gtest/gtest.h>

#include "engine/services/analytics_sink.h"
#include "engine/services/attribution_sink.h"
#include "engine/testing/headless_harness.h"
#include "online/velkor_apps_flyer.h"

namespace Skarnvald {
namespace {

// The sinks are process-wide, so events left by one test would show up in the next. SetUp empties
// both before each test, and the component is reset on either side of the run.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AnalyticsSink::Default().Clear();
    engine::AttributionSink::Default().Clear();
    Velkor_Analytics::ResetForTests();
    // A quarter second has an exact binary form, so adding up frames gathers no rounding error
    // near the session marks.
    harness.SetFrameTime(0.25f);
  }
  void TearDown() override { Velkor_Analytics::ResetForTests(); }
  std::vector<std::string> RichEvents() {
    std::vector<std::string> names;
    for (const auto& e : engine::AttributionSink::Default().events()) names.push_back(e.name);
    return names;
  }
  engine::HeadlessHarness harness;
};

TEST_F(AnalyticsTest, ASignupStartsTheAttributionSessionTimerOnGameTime) {
  Velkor_Analytics* analytics = Velkor_Analytics::Instance();
  analytics->Init(false);
  ASSERT_TRUE(engine::AttributionSink::Default().started());
  analytics->LogApsFlyerEvent("signup", {{"userId", "42"}});
  EXPECT_EQ(RichEvents(), (std::vector<std::string>{"signup"}));
  // One second short of three minutes. The next step brings the total to 180.5 seconds, and the
  // two of 120 bring it to 300.5 and 420.5, each just past a mark.
  harness.StepSeconds(179);
  EXPECT_EQ(RichEvents().size(), 1u);
  harness.StepSeconds(1.5);
  // ASSERT rather than EXPECT, because the next line indexes the second event.
  ASSERT_EQ(RichEvents(), (std::vector<std::string>{"signup", "Session3"}));
  const auto& values = engine::AttributionSink::Default().events()[1].values;
  EXPECT_EQ(values.at("userId"), "42");
  // The signup gave no clubId. The value still arrives as an empty string, and at() would throw if
  // the key were absent.
  EXPECT_EQ(values.at("clubId"), "");
  harness.StepSeconds(120);
  harness.StepSeconds(120);
  EXPECT_EQ(RichEvents(), (std::vector<std::string>{"signup", "Session3", "Session5", "Session7"}));
}

TEST_F(AnalyticsTest, TheAnalyticsSessionTimerSendsThreeEventsOnTheRealClock) {
  Velkor_Analytics* analytics = Velkor_Analytics::Instance();
  analytics->SetFirstSession();
  engine::Time::SetTimeScale(0);  // game time stands still; the real clock goes on
  // 425 seconds lies just past the seven-minute mark at 420.
  harness.StepSeconds(425);
  // The time scale is global, so it has to go back to 1 or later tests would run with game time
  // stopped.
  engine::Time::SetTimeScale(1);
  std::vector<std::string> names;
  for (const auto& e : engine::AnalyticsSink::Default().events()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"3_min_session", "5_min_session", "7_min_session"}));
}

TEST_F(AnalyticsTest, AttributionEventsBecomeAnalyticsEventsWithTheirParametersInOrder) {
  Velkor_Analytics* analytics = Velkor_Analytics::Instance();
  // The keys are out of alphabetical order: passing through a std::map would turn z, a, m into a,
  // m, z and fail the comparison below.
  analytics->LogFirebaseFromAppsFlyerEvent("purchase", {{"z", "1"}, {"a", "2"}, {"m", "3"}});
  analytics->LogFirebaseFromAppsFlyerEvent("empty", {});
  analytics->LogFirebaseAcheivementEvent("big_spender");
  const auto& events = engine::AnalyticsSink::Default().events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].parameters, (engine::AnalyticsSink::Parameters{{"z", "1"}, {"a", "2"}, {"m", "3"}}));
  EXPECT_TRUE(events[1].parameters.empty());
  EXPECT_EQ(events[2].name, "unlock_achievement");
  EXPECT_EQ(events[2].parameters, (engine::AnalyticsSink::Parameters{{"achievement_id", "big_spender"}}));
}

}  // namespace
}  // namespace Skarnvald
