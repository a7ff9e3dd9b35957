#pragma once
// Wall-clock stamps and the time passed since one, for per-day profits. Seconds are dropped on both sides, so a
// stamp taken at 10:00:59 and a check at 10:01:00 are one minute apart.
#include <chrono>
#include <string>

#include "shell/CustomTime.h"
#include "shell/Singleton.h"

class TimeManager : public Singleton<TimeManager> {
 public:
  // The engine clock's local date and time, to the minute.
  static CustomTime GetCurrentTime();
  // "HH:mm" of the engine clock.
  static std::string GetCurrentTimeInString();
  // Now minus the stamp; zero for an empty stamp, and for one whose fields cannot be a date (a damaged save),
  // which is logged. Negative when the device clock was set back.
  static std::chrono::seconds TimePassed(const CustomTime& LastTime);
  static double TimePassedInSeconds(const CustomTime& LastTime);
  // Whole and part days: 36 hours give 1.5.
  static double TimePassedInDays(const CustomTime& LastTime);
  // "5/6/2024    -14:5": plain numbers, no leading zeros.
  static std::string ToString(const CustomTime& date);
  // Month 1..12, a day that month has, hour 0..23, minute 0..59.
  static bool IsValidStamp(const CustomTime& t);
};
