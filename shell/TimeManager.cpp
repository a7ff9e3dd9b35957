/*
 * Reads the engine clock as minute-precise stamps and measures the time since a saved one.
 * TimePassed screens the stamp, then subtracts epoch seconds; the seconds and days variants only
 * convert its result. No state is kept between calls.
 */
#include "shell/TimeManager.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/log.h"

CustomTime TimeManager::GetCurrentTime() {
  platform::LocalDateTime now = platform::engine().clock().Now();
  return CustomTime(now.year, now.month, now.day, now.hour, now.minute);
}

std::string TimeManager::GetCurrentTimeInString() {
  CustomTime now = GetCurrentTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", now.hour, now.min);
  return buf;
}

bool TimeManager::IsValidStamp(const CustomTime& t) {
  // The month is tested before DaysInMonth is called, so that call only ever gets a month from 1
  // to 12.
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.date >= 1 &&
         t.date <= platform::DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.min >= 0 &&
         t.min <= 59;
}

std::chrono::seconds TimeManager::TimePassed(const CustomTime& LastTime) {
  // Day 0 marks a stamp that was never set. It is tested before IsValidStamp, which would reject
  // it too and log a warning.
  if (LastTime.date == 0) return std::chrono::seconds(0);
  if (!IsValidStamp(LastTime)) {
    platform::log::Warning("a saved time stamp is not a date (" + ToString(LastTime) + "): counted as never set");
    return std::chrono::seconds(0);
  }
  CustomTime now = GetCurrentTime();
  platform::LocalDateTime a{now.year, now.month, now.date, now.hour, now.min, 0};
  platform::LocalDateTime b{LastTime.year, LastTime.month, LastTime.date, LastTime.hour, LastTime.min, 0};
  // A stamp of 10:00 checked at 12:30 the same day gives 9000.
  return std::chrono::seconds(platform::ToEpochSeconds(a) - platform::ToEpochSeconds(b));
}

double TimeManager::TimePassedInSeconds(const CustomTime& LastTime) {
  return static_cast<double>(TimePassed(LastTime).count());
}

double TimeManager::TimePassedInDays(const CustomTime& LastTime) { return TimePassedInSeconds(LastTime) / 86400.0; }

std::string TimeManager::ToString(const CustomTime& date) {
  return std::to_string(date.date) + "/" + std::to_string(date.month) + "/" + std::to_string(date.year) + "    -" +
         std::to_string(date.hour) + ":" + std::to_string(date.min);
}
