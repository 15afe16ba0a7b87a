/*
 * Checks the time texts and arithmetic with a pinned clock and a chosen time zone, so results do
 * not depend on the machine. The fixture sets UTC and a moment a quarter second past kNow before
 * each test, and afterwards restores the zone, the system clock and the Christmas cache. The
 * quarter second makes the truncation of fractions visible. Single tests move the clock or zone
 * when they need another date or local time.
 */
#include "app/startup/date_and_time_helper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using H = DateAndTimeHelper;

// 2024-03-10 01:00:00 UTC
constexpr std::int64_t kNow = 1710032400;

class DateAndTimeHelperTest : public ::testing::Test {
 protected:
  // hadTz_ is kept apart from the saved text because an unset TZ and an empty one are different
  // settings and both must be restored as they were.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    SetTz("UTC0");
    SetNow(kNow, 0.25);
  }
  // Clock, Christmas answer and zone are process-wide, so anything left behind would leak into
  // later tests.
  void TearDown() override {
    H::ResetClock();
    H::ResetChristmasCacheForTests();
    if (hadTz_)
      ::setenv("TZ", savedTz_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  // tzset is needed after the change, because localtime_r is not required to read TZ again by
  // itself.
  static void SetTz(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  static void SetNow(std::int64_t seconds, double fraction = 0.0) {
    // The explicit cast is required, as a duration in double seconds does not convert implicitly
    // to the clock's integer ticks.
    auto t = H::Clock::from_time_t(static_cast<std::time_t>(seconds)) +
             std::chrono::duration_cast<H::Clock::duration>(std::chrono::duration<double>(fraction));
    // The time is captured by value, so the clock stands still until it is set again.
    H::Now = [t] { return t; };
  }
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(DateAndTimeHelperTest, SecondsTexts) {
  struct Case {
    double seconds;
    const char* hours;
    const char* hoursOnly;
    const char* minutesOnly;
  } cases[] = {
      {0, "0", "0", "0"},          {-5, "0", "0", "0"},
      {59, "0:59", "0", "0"},      {61, "1:01", "0", "1"},
      {600, "10:00", "0", "10"},   {3661, "1:01:01", "1", "1"},
      {3700, "1:01:40", "1", "1"}, {36000, "10:00:00", "10", "0"},
      {59.9, "0:59", "0", "0"},
  };
  // The table covers zero and negative input, both sides of a minute, the switch to the hour
  // format and a dropped fraction.
  for (const auto& c : cases) {
    EXPECT_EQ(H::SecondsToHours(c.seconds), c.hours) << c.seconds;
    EXPECT_EQ(H::SecondsToHoursOnly(c.seconds), c.hoursOnly) << c.seconds;
    EXPECT_EQ(H::SecondsToMinutesOnly(c.seconds), c.minutesOnly) << c.seconds;
  }
}

TEST_F(DateAndTimeHelperTest, DifferencesFromTheInjectedNow) {
  EXPECT_EQ(H::CurrentDateTimeInSeconds(), kNow);
  EXPECT_EQ(H::TimeDifferenceDates(kNow + 100), 99);  // 99.75 s, fraction dropped
  // The exact difference is -100.25, and truncating towards zero gives -100; rounding down would
  // give -101.
  EXPECT_EQ(H::TimeDifferenceDates(kNow - 100), -100);
  EXPECT_EQ(H::TimeLapsedFromDateTimeInSeconds(H::Clock::from_time_t(kNow - 30)), 30);
}

TEST_F(DateAndTimeHelperTest, DaysLapsedAcrossMidnight) {
  // two hours ago lies on the previous UTC date (now is 01:00)
  EXPECT_EQ(H::DaysLapsedSinceDate(kNow - 2 * 3600, true), 1);
  EXPECT_EQ(H::DaysLapsedSinceDate(kNow - 2 * 3600, false), 0);
  // half an hour ago is the same date
  EXPECT_EQ(H::DaysLapsedSinceDate(kNow - 1800, true), 0);
  // Three full days and five seconds: the day count is already above zero, so the date comparison
  // is not reached.
  EXPECT_EQ(H::DaysLapsedSinceDate(kNow - 3 * 86400 - 5, true), 3);
}

TEST_F(DateAndTimeHelperTest, EndOfTodayInLocalTime) {
  // 01:00:00.25 UTC: 22:59:58 left until 23:59:59
  EXPECT_EQ(H::TimeUntilEndOfTodayInSeconds(), 23 * 3600 - 2);
  // In TZ strings the number counts hours west of UTC, so EST5 is five hours behind and JST-9
  // further down is nine ahead.
  SetTz("EST5");  // 20:00 of the day before
  // From 20:00:00.25 to 23:59:59 is 3:59:58.75, cut to 14398 seconds.
  EXPECT_EQ(H::TimeUntilEndOfTodayInSeconds(), 4 * 3600 - 2);
}

TEST_F(DateAndTimeHelperTest, TimeConverterOptions) {
  const std::int64_t t = 1709290500;  // 2024-03-01 10:55 UTC
  EXPECT_EQ(H::TimeConverter(t, 1, false), "10:55");
  EXPECT_EQ(H::TimeConverter(t, 2, false), "1");
  EXPECT_EQ(H::TimeConverter(t, 3, false), "");
  EXPECT_EQ(H::TimeConverter(t, 4, true), "");
  EXPECT_EQ(H::TimeConverter(t, 5, false), "1. ");
  // The two spaces stand around the empty month name.
  EXPECT_EQ(H::TimeConverter(t, 7, false), "1.  2024");
  EXPECT_EQ(H::TimeConverter(t, 8, false), "1.  24");
  EXPECT_EQ(H::TimeConverter(t, H::TimeConvertOptionsEnum::HourMinuteDateMonthYear, false), "10:55 - 1.  2024");
  // Values just outside 1 to 9 and a negative one must give nothing, with or without capitalizing.
  for (int option : {0, 10, -1}) {
    EXPECT_EQ(H::TimeConverter(t, option, false), "") << option;
    EXPECT_EQ(H::TimeConverter(t, option, true), "") << option;
  }
  SetTz("JST-9");  // local time: 19:55
  EXPECT_EQ(H::TimeConverter(t, 1, false), "19:55");
}

TEST_F(DateAndTimeHelperTest, ChristmasIsDecidedOnce) {
  SetNow(1735084800);  // 2024-12-25 00:00 UTC
  EXPECT_TRUE(H::IsChristmas());
  // Now a day in March, so a true answer can only come from the cache.
  SetNow(kNow);
  EXPECT_TRUE(H::IsChristmas());  // kept for the run
  H::ResetChristmasCacheForTests();
  EXPECT_FALSE(H::IsChristmas());
}

TEST_F(DateAndTimeHelperTest, NewUserSpans) {
  EXPECT_EQ(H::GetNewUserTimeSpanInSeconds(H::NewUserTimeSpan::NEWER_THAN_HOUR_90), 324000);
  EXPECT_EQ(H::GetNewUserTimeSpanInSeconds(H::NewUserTimeSpan::NEWER_THAN_DAYS_14), 1209600);
  // One past the last option and one before the first, both answered with the half-hour default.
  EXPECT_EQ(H::GetNewUserTimeSpanInSeconds(8), 1800);
  EXPECT_EQ(H::GetNewUserTimeSpanInSeconds(-1), 1800);
  // Exactly one hour old still counts as new; one second more does not.
  EXPECT_TRUE(H::IsNewUser(H::NewUserTimeSpan::NEWER_THAN_HOUR_1, kNow - 3600));
  EXPECT_FALSE(H::IsNewUser(H::NewUserTimeSpan::NEWER_THAN_HOUR_1, kNow - 3601));
  // The creation date is shared state of DataManager, so it is saved here and put back at the end.
  const std::int64_t saved = DataManager::CreatedDate();
  DataManager::CreatedDate(kNow - 1000);
  EXPECT_TRUE(H::IsNewUser(H::NewUserTimeSpan::NEWER_THAN_MINUTES_30));
  // The half-hour span is 1800 seconds, so an age of 1000 lies inside it and 2000 outside.
  DataManager::CreatedDate(kNow - 2000);
  EXPECT_FALSE(H::IsNewUser(H::NewUserTimeSpan::NEWER_THAN_MINUTES_30));
  DataManager::CreatedDate(saved);
}

}  // namespace
}  // namespace Skarnvald
