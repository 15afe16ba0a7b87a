#pragma once
// Time texts and time arithmetic. "Now" comes from a replaceable clock so tests can
// pin it; local-time conversions follow the process time zone (TZ).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Skarnvald {

class DateAndTimeHelper {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;

  static constexpr std::int64_t MINUTE_IN_SECONDS = 60;
  static constexpr std::int64_t HOUR_IN_SECONDS = 3600;
  static constexpr std::int64_t DAY_IN_SECONDS = 86400;

  enum class TimeConvertOptionsEnum {
    TimeToday = 1,
    DayNumber = 2,
    MonthOnly = 3,
    MonthAbbrOnly = 4,
    DateMonth = 5,
    DateMonthAbbr = 6,
    DateMonthAbbrYear = 7,
    DateMonthAbbrYearAbbar = 8,
    HourMinuteDateMonthYear = 9,
  };

  enum class NewUserTimeSpan {
    NEWER_THAN_MINUTES_30 = 0,
    NEWER_THAN_HOUR_1 = 1,
    NEWER_THAN_HOUR_4 = 2,
    NEWER_THAN_HOUR_90 = 3,
    NEWER_THAN_DAYS_1 = 4,
    NEWER_THAN_DAYS_2 = 5,
    NEWER_THAN_DAYS_7 = 6,
    NEWER_THAN_DAYS_14 = 7,
  };

  // The clock every operation reads; the system clock unless replaced.
  static std::function<TimePoint()> Now;
  static void ResetClock();

  // "h:mm:ss", or "m:ss" under an hour; "0" for zero or less.
  static std::string SecondsToHours(double secondsLeft);
  static std::string SecondsToHoursOnly(double secondsLeft);
  // Minutes within the hour.
  static std::string SecondsToMinutesOnly(double secondsLeft);

  // Month names are not localized here: always empty.
  static std::string TranslatedMonthNameFromDateTime(TimePoint date, bool isAbbreviated);

  static std::int64_t CurrentDateTimeInSeconds();
  // Seconds from now until `startDateInSeconds` after the epoch (negative when past).
  static std::int64_t TimeDifferenceDates(std::int64_t startDateInSeconds);
  static std::int64_t TimeLapsedFromDateTimeInSeconds(TimePoint fromTime);
  static std::int64_t DaysLapsedSinceDate(std::int64_t firstDateInSeconds, bool checkIfNextDay);
  // Seconds from now to 23:59:59 of today, local time.
  static std::int64_t TimeUntilEndOfTodayInSeconds();

  static std::string TimeConverter(std::int64_t seconds, int timeConversionSelected, bool capitalizeMonthLetters);
  static std::string TimeConverter(std::int64_t seconds, TimeConvertOptionsEnum option, bool capitalizeMonthLetters) {
    return TimeConverter(seconds, static_cast<int>(option), capitalizeMonthLetters);
  }

  // 24 or 25 December, local time; decided at the first read and kept for the run.
  static bool IsChristmas();
  static void ResetChristmasCacheForTests();

  static std::int64_t GetNewUserTimeSpanInSeconds(int timeSpan);
  static std::int64_t GetNewUserTimeSpanInSeconds(NewUserTimeSpan timeSpan) {
    return GetNewUserTimeSpanInSeconds(static_cast<int>(timeSpan));
  }
  // The signed-in account (DataManager::CreatedDate) is at most the span old.
  static bool IsNewUser(NewUserTimeSpan timeSpan);
  // The same for an account created `createdDateInSeconds` after the epoch.
  static bool IsNewUser(NewUserTimeSpan timeSpan, std::int64_t createdDateInSeconds);
};

}  // namespace Skarnvald
