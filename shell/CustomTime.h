#pragma once
// A wall-clock stamp of five integers, as the saves keep it. A stamp whose date is 0 was never set.
#include "platform/json.h"

struct CustomTime {
  int date = 0;
  int hour = 0;
  int min = 0;
  int year = 0;
  int month = 0;

  CustomTime() = default;
  CustomTime(int _year, int _month, int _date, int _hour, int _min)
      : date(_date), hour(_hour), min(_min), year(_year), month(_month) {}
};

template <>
struct platform::JsonFields<CustomTime> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("date", &CustomTime::date), platform::Field("hour", &CustomTime::hour),
                      platform::Field("min", &CustomTime::min), platform::Field("year", &CustomTime::year),
                      platform::Field("month", &CustomTime::month));
};
