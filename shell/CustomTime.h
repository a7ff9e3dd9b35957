#pragma once
// A wall-clock stamp of five integers, as the saves keep it.
#include "platform/json.h"

struct CustomTime {
  int date = 0;
  int hour = 0;
  int min = 0;
  int year = 0;
  int month = 0;
};

template <>
struct platform::JsonFields<CustomTime> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("date", &CustomTime::date), platform::Field("hour", &CustomTime::hour),
                      platform::Field("min", &CustomTime::min), platform::Field("year", &CustomTime::year),
                      platform::Field("month", &CustomTime::month));
};
