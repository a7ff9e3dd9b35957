/*
 * Checks calendar arithmetic, stamp ordering and the clocks against known dates. Tables pin month
 * lengths and epoch seconds in both directions, then a long walk compares the epoch conversions
 * with DaysInMonth, so an error in just one of them shows as a disagreement. The FixedClock tests
 * set a stamp, move it or give it out-of-range fields, and read the result through Now. The last
 * test reads the machine's own clock, so it checks ranges instead of exact values.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {

// Failure messages show stamps as dates instead of bytes.
void PrintTo(const LocalDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
}

namespace {

// Century years are the telling cases: 1900 and 2100 are not leap years, while 2000 is, because
// 400 divides it. Months 0 and 13 expect 0 days.
TEST(Clock, DaysInMonth) {
  struct Case { int year, month, days; };
  const Case cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2100, 2, 28},
                        {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30}, {2023, 12, 31}, {2023, 0, 0},
                        {2023, 13, 0}};
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Clock, EpochSecondsOfKnownStamps) {
  struct Case { LocalDateTime t; long long seconds; };
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{1969, 12, 31, 23, 59, 59}, -1},
      {{2000, 3, 1, 0, 0, 0}, 951868800},
      {{2024, 2, 29, 12, 34, 56}, 1709210096},
      {{2038, 1, 19, 3, 14, 8}, 2147483648LL},
      {{1600, 1, 1, 0, 0, 0}, -11676096000LL},
      {{1, 1, 1, 0, 0, 0}, -62135596800LL},
      {{9999, 12, 31, 23, 59, 59}, 253402300799LL},
  };
  // Each row is checked both ways. Seconds before 1970 must still split into a valid time of day:
  // -1 becomes 23:59:59 of the day before, which division rounding toward zero would get wrong.
  for (const Case& c : cases) {
    EXPECT_EQ(ToEpochSeconds(c.t), c.seconds) << c.t.year;
    EXPECT_EQ(FromEpochSeconds(c.seconds), c.t) << c.seconds;
  }
}

// Walks the calendar one day at a time by DaysInMonth across 800 years, on both sides of 1970 and across the
// 400-year cycle, and checks that the epoch conversions agree with it.
TEST(Clock, EpochConversionsFollowTheCalendarDayByDay) {
  LocalDateTime day{1601, 1, 1, 0, 0, 0};
  long long seconds = ToEpochSeconds(day);
  while (day.year < 2401) {
    ASSERT_EQ(FromEpochSeconds(seconds), day);
    ASSERT_EQ(ToEpochSeconds(day), seconds);
    LocalDateTime last{day.year, day.month, day.day, 23, 59, 59};
    // 86399 is 23 * 3600 + 59 * 60 + 59, the last second before the date may change.
    ASSERT_EQ(FromEpochSeconds(seconds + 86399), last);
    seconds += 86400;
    if (++day.day > DaysInMonth(day.year, day.month)) {
      day.day = 1;
      if (++day.month > 12) {
        day.month = 1;
        ++day.year;
      }
    }
  }
}

TEST(Clock, AdvanceRollsEveryField) {
  struct Case { LocalDateTime start; long seconds; LocalDateTime end; };
  const Case cases[] = {
      {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
      {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
      {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
      {{2024, 1, 31, 10, 30, 0}, 90 * 60, {2024, 1, 31, 12, 0, 0}},
      {{2024, 1, 1, 0, 0, 0}, 366L * 86400, {2025, 1, 1, 0, 0, 0}},
      {{2023, 1, 1, 0, 0, 0}, 365L * 86400, {2024, 1, 1, 0, 0, 0}},
      {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
      {{2024, 5, 6, 7, 8, 9}, 0, {2024, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    FixedClock clock(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute, c.start.second);
    clock.AdvanceSeconds(c.seconds);
    EXPECT_EQ(clock.Now(), c.end) << c.start.year << "-" << c.start.month << "-" << c.start.day << " + " << c.seconds;
  }
}

TEST(Clock, FixedClockNormalisesOutOfRangeFields) {
  FixedClock clock(2023, 13, 1);
  EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
  // 30 February 2024 carries to 1 March, and hour 24 then carries to 2 March.
  clock.Set(2024, 2, 30, 24, 0, 0);
  EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 3, 2, 0, 0, 0}));
  clock.Set(2024, 1, 1, 0, 0, -1);
  EXPECT_EQ(clock.Now(), (LocalDateTime{2023, 12, 31, 23, 59, 59}));
}

TEST(Clock, StampsCompareChronologically) {
  // The day falls from 31 to 1 between a and b, so comparing days before months would fail.
  LocalDateTime a{2024, 1, 31, 23, 59, 59}, b{2024, 2, 1, 0, 0, 0}, c{2024, 2, 1, 0, 0, 1};
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_GT(c, a);
  EXPECT_EQ(b, (LocalDateTime{2024, 2, 1, 0, 0, 0}));
  EXPECT_NE(a, b);
}

TEST(Clock, SystemClockGivesAValidStamp) {
  LocalDateTime now = SystemClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  // This bounds the month as well: DaysInMonth gives 0 for month 13, and no day passes both this
  // check and the one for at least 1.
  EXPECT_LE(now.day, DaysInMonth(now.year, now.month));
  EXPECT_GE(now.day, 1);
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.minute, 60);
  EXPECT_LT(now.second, 60);
}

}  // namespace
}  // namespace platform
