/*
 * Turns second counts and time points into texts and answers questions about elapsed time, new
 * accounts and Christmas. Current time is read through the replaceable Now, mostly by way of
 * NowSeconds, whose fraction is kept until a result is cut to whole seconds. Calendar fields come
 * from LocalTm or UtcTm, depending on the method. The only state besides the clock is the cached
 * Christmas answer, which does not follow later clock changes.
 */
#include "app/startup/date_and_time_helper.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "game/helpers/text_helper.h"
#include "online/data_manager.h"

namespace Skarnvald {

namespace {

// Both flags belong together: the answer means nothing until the first one is true.
bool hasCheckedForChristmas = false;
bool _isChristmas = false;

// Seconds since the epoch as a double, so differences truncate towards zero.
double NowSeconds() { return std::chrono::duration<double>(DateAndTimeHelper::Now().time_since_epoch()).count(); }

// The _r form fills a caller-owned struct, so calls do not share the static buffer of plain
// localtime.
std::tm LocalTm(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm UtcTm(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// Floor differs from a plain cast before the epoch: -0.25 becomes -1, the second that contains it,
// rather than 0.
std::time_t NowTimeT() { return static_cast<std::time_t>(std::floor(NowSeconds())); }

}  // namespace

std::function<DateAndTimeHelper::TimePoint()> DateAndTimeHelper::Now = [] { return Clock::now(); };

void DateAndTimeHelper::ResetClock() {
  Now = [] { return Clock::now(); };
}

// The fraction is dropped first, so 59.9 gives "0:59". 3661 splits into 1, 1 and 1 and gives
// "1:01:01", while 600 has no hour and gives "10:00".
std::string DateAndTimeHelper::SecondsToHours(double secondsLeft) {
  if (secondsLeft <= 0) return "0";
  auto total = static_cast<std::int64_t>(secondsLeft);
  std::int64_t h = total / HOUR_IN_SECONDS;
  std::int64_t m = (total % HOUR_IN_SECONDS) / MINUTE_IN_SECONDS;
  std::int64_t s = total % MINUTE_IN_SECONDS;
  if (h >= 1) return fmt::format("{}:{:02}:{:02}", h, m, s);
  return fmt::format("{}:{:02}", m, s);
}

std::string DateAndTimeHelper::SecondsToHoursOnly(double secondsLeft) {
  if (secondsLeft <= 0) return "0";
  return std::to_string(static_cast<std::int64_t>(secondsLeft) / HOUR_IN_SECONDS);
}

// Whole hours are removed first: 3700 leaves 100 seconds, hence "1".
std::string DateAndTimeHelper::SecondsToMinutesOnly(double secondsLeft) {
  if (secondsLeft <= 0) return "0";
  return std::to_string((static_cast<std::int64_t>(secondsLeft) % HOUR_IN_SECONDS) / MINUTE_IN_SECONDS);
}

std::string DateAndTimeHelper::TranslatedMonthNameFromDateTime(TimePoint, bool) { return {}; }

std::int64_t DateAndTimeHelper::CurrentDateTimeInSeconds() { return static_cast<std::int64_t>(NowSeconds()); }

// The subtraction is done in doubles and truncated at the end: a target 100 seconds ahead of a
// clock at .25 gives 99.75, hence 99.
std::int64_t DateAndTimeHelper::TimeDifferenceDates(std::int64_t startDateInSeconds) {
  return static_cast<std::int64_t>(static_cast<double>(startDateInSeconds) - NowSeconds());
}

std::int64_t DateAndTimeHelper::TimeLapsedFromDateTimeInSeconds(TimePoint fromTime) {
  return static_cast<std::int64_t>(std::chrono::duration<double>(Now() - fromTime).count());
}

std::int64_t DateAndTimeHelper::DaysLapsedSinceDate(std::int64_t firstDateInSeconds, bool checkIfNextDay) {
  const double now = NowSeconds();
  // Counts full 24-hour periods, so a time two hours ago gives 0 even if midnight lay between.
  auto days = static_cast<std::int64_t>((now - static_cast<double>(firstDateInSeconds)) / DAY_IN_SECONDS);
  if (days > 0 || !checkIfNextDay) return days;
  // With no full day elapsed, a differing UTC day of the month shows that midnight was crossed:
  // from 23:00 to 01:00 counts as 1.
  std::tm first = UtcTm(static_cast<std::time_t>(firstDateInSeconds));
  std::tm today = UtcTm(NowTimeT());
  return first.tm_mday != today.tm_mday ? 1 : days;
}

std::int64_t DateAndTimeHelper::TimeUntilEndOfTodayInSeconds() {
  const double now = NowSeconds();
  std::tm end = LocalTm(static_cast<std::time_t>(std::floor(now)));
  end.tm_hour = 23;
  end.tm_min = 59;
  end.tm_sec = 59;
  // Lets mktime work out daylight saving for the end of the day, which can differ from the present
  // moment when the clocks change today.
  end.tm_isdst = -1;
  std::time_t endT = std::mktime(&end);
  // In the last second of the day the difference is a negative fraction, which truncates to 0.
  return static_cast<std::int64_t>(static_cast<double>(endT) - now);
}

std::string DateAndTimeHelper::TimeConverter(std::int64_t seconds, int timeConversionSelected,
                                             bool capitalizeMonthLetters) {
  const auto t = static_cast<std::time_t>(seconds);
  const std::tm tm = LocalTm(t);
  // The month is an empty text, so the formats below keep their separators around nothing: option
  // 5 on the first of a month gives "1. ".
  const std::string month = TranslatedMonthNameFromDateTime(Clock::from_time_t(t), true);
  const int year = tm.tm_year + 1900;
  const std::string hourMinute = fmt::format("{:02}:{:02}", tm.tm_hour, tm.tm_min);
  std::string text;
  switch (timeConversionSelected) {
    case 1: text = hourMinute; break;
    case 2: text = std::to_string(tm.tm_mday); break;
    case 3:
    case 4: text = month; break;
    case 5:
    case 6: text = fmt::format("{}. {}", tm.tm_mday, month); break;
    case 7: text = fmt::format("{}. {} {}", tm.tm_mday, month, year); break;
    case 8: text = fmt::format("{}. {} {:02}", tm.tm_mday, month, year % 100); break;
    case 9: text = fmt::format("{} - {}. {} 20{:02}", hourMinute, tm.tm_mday, month, year % 100); break;
    // Returns before the capitalizing step, so an unknown option gives an empty text either way.
    default: return {};
  }
  if (capitalizeMonthLetters && !text.empty()) {
    // First character upper case, the rest lower case (UTF-8 aware).
    std::string lower = TextHelper::ToLower(text);
    // Extends the first character over its UTF-8 continuation bytes, those of the form 10xxxxxx,
    // so a multi-byte letter is not cut in two.
    std::size_t firstLen = 1;
    while (firstLen < lower.size() && (static_cast<unsigned char>(lower[firstLen]) & 0xC0) == 0x80) ++firstLen;
    text = TextHelper::ToUpper(lower.substr(0, firstLen)) + lower.substr(firstLen);
  }
  return text;
}

bool DateAndTimeHelper::IsChristmas() {
  if (!hasCheckedForChristmas) {
    std::tm tm = LocalTm(NowTimeT());
    // tm_mon counts from 0, so 11 is December.
    _isChristmas = tm.tm_mon == 11 && (tm.tm_mday == 24 || tm.tm_mday == 25);
    hasCheckedForChristmas = true;
  }
  return _isChristmas;
}

void DateAndTimeHelper::ResetChristmasCacheForTests() {
  hasCheckedForChristmas = false;
  _isChristmas = false;
}

// Unknown values get the same half hour as option 0.
std::int64_t DateAndTimeHelper::GetNewUserTimeSpanInSeconds(int timeSpan) {
  switch (timeSpan) {
    case 0: return 1800;
    case 1: return 3600;
    case 2: return 14400;
    // 90 hours, which is longer than the one and two days that follow; the spans do not rise with
    // the option number.
    case 3: return 324000;
    case 4: return 86400;
    case 5: return 172800;
    case 6: return 604800;
    case 7: return 1209600;
    default: return 1800;
  }
}

bool DateAndTimeHelper::IsNewUser(NewUserTimeSpan timeSpan) { return IsNewUser(timeSpan, DataManager::CreatedDate()); }

bool DateAndTimeHelper::IsNewUser(NewUserTimeSpan timeSpan, std::int64_t createdDateInSeconds) {
  // The limit is inclusive, and a creation date in the future gives a negative age, which also
  // counts as new.
  return CurrentDateTimeInSeconds() - createdDateInSeconds <= GetNewUserTimeSpanInSeconds(timeSpan);
}

}  // namespace Skarnvald
