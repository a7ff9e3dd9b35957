#include "shell/TimeManager.h"

#include "platform/clock.h"

CustomTime TimeManager::GetCurrentTime() {
  platform::LocalDateTime now = platform::engine().clock().Now();
  CustomTime t;
  t.date = now.day;
  t.hour = now.hour;
  t.min = now.minute;
  t.year = now.year;
  t.month = now.month;
  return t;
}
