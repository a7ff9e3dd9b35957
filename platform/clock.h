#pragma once
// Wall-clock stamps, injected so that tests fix the date and time.
#include <compare>

namespace platform {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // Member order makes the default comparison chronological for valid stamps.
  auto operator<=>(const LocalDateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
 public:
  LocalDateTime Now() const override;
};

// A set time that moves only when told. Out-of-range fields are normalised (month 13 is January of the next year).
class FixedClock : public Clock {
 public:
  FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  LocalDateTime Now() const override { return now_; }
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void AdvanceSeconds(long seconds);  // negative goes back

 private:
  LocalDateTime now_;
};

// 28 to 31 days by the Gregorian leap rule; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// Seconds since 1970-01-01 00:00:00 as if the stamp were UTC, proleptic Gregorian. Out-of-range fields carry over.
long long ToEpochSeconds(const LocalDateTime& t);
LocalDateTime FromEpochSeconds(long long seconds);

}  // namespace platform
