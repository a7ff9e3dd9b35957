/*
 * Converts between calendar stamps and a running count of seconds, without any time zone, and
 * supplies the clocks. FixedClock passes each stamp it is given through both conversions, so what
 * it holds is normalised; SystemClock reads local time and skips them. Both directions count years
 * from March, which puts the leap day at the end of the year.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {
constexpr long long kSecondsPerDay = 86400;

// Plain division rounds toward zero, which is wrong before 1970: second -1 must fall on day -1,
// not day 0.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1970-01-01 to the first of the given month (1..12), counted in 400-year eras of 146097 days.
long long DaysFromCivil(long long y, long long m) {
  // January and February belong to the year that began the previous March.
  y -= m <= 2;
  long long era = FloorDiv(y, 400);
  long long yoe = y - era * 400;                               // [0, 399]
  long long mp = (m + 9) % 12;                                 // March = 0
  // Gives the month starts without a table: April (1) is day 31, May (2) is day 61.
  long long doy = (153 * mp + 2) / 5;                          // day of year of the 1st, from March 1
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;       // [0, 146096]
  // The shift makes 1970-01-01 day 0: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}
}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

long long ToEpochSeconds(const LocalDateTime& t) {
  // Only the month needs normalising, since days and smaller units simply add up. Month 0 becomes
  // December of the year before.
  long long months = static_cast<long long>(t.month) - 1;
  long long year = t.year + FloorDiv(months, 12);
  long long month = months - FloorDiv(months, 12) * 12 + 1;
  long long days = DaysFromCivil(year, month) + (static_cast<long long>(t.day) - 1);
  return days * kSecondsPerDay + static_cast<long long>(t.hour) * 3600 + static_cast<long long>(t.minute) * 60 +
         t.second;
}

LocalDateTime FromEpochSeconds(long long seconds) {
  long long days = FloorDiv(seconds, kSecondsPerDay);
  long long rest = seconds - days * kSecondsPerDay;
  // The inverse of DaysFromCivil.
  long long z = days + 719468;
  long long era = FloorDiv(z, 146097);
  long long doe = z - era * 146097;
  // Takes out the leap days before dividing, or the last day of an era, 146096, would give year
  // 400 instead of 399.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long day = doy - (153 * mp + 2) / 5 + 1;
  long long month = mp < 10 ? mp + 3 : mp - 9;
  long long year = yoe + era * 400 + (month <= 2);
  return {static_cast<int>(year),          static_cast<int>(month),
          static_cast<int>(day),           static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

LocalDateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          // A leap second shows as the last second of the minute.
          local.tm_sec > 59 ? 59 : local.tm_sec};
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
  Set(year, month, day, hour, minute, second);
}

void FixedClock::Set(int year, int month, int day, int hour, int minute, int second) {
  // The round trip turns 31 February 2023 into 3 March.
  now_ = FromEpochSeconds(ToEpochSeconds({year, month, day, hour, minute, second}));
}

void FixedClock::AdvanceSeconds(long seconds) { now_ = FromEpochSeconds(ToEpochSeconds(now_) + seconds); }

}  // namespace platform
