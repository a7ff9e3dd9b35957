#pragma once
// Wall-clock stamps for per-day profits.
#include "shell/CustomTime.h"
#include "shell/Singleton.h"

class TimeManager : public Singleton<TimeManager> {
 public:
  // The engine clock's local date and time as a stamp.
  static CustomTime GetCurrentTime();
};
