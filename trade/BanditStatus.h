/*
 * Holds two plain structs of saved bandit data, one for the unlocked and hired flags and one for
 * profit sharing, and lists their members for the JSON code.
 */
#pragma once
// The saved state of a bandit row.
#include "platform/json.h"
#include "shell/CustomTime.h"

struct BanditStatus {
  bool isUnLocked = false;
  bool isHired = false;
};

struct BanditProfitStatus {
  CustomTime LastProfitShareTime;
  int ordersCompletedAfterProfitRecived = 0;
};

template <>
struct platform::JsonFields<BanditStatus> {
  static constexpr auto fields = std::make_tuple(platform::Field("isUnLocked", &BanditStatus::isUnLocked),
                                                 platform::Field("isHired", &BanditStatus::isHired));
};

template <>
struct platform::JsonFields<BanditProfitStatus> {
  // The strings are the keys in the saved data, so their spelling must stay as it is for existing
  // values to be found.
  static constexpr auto fields = std::make_tuple(
      platform::Field("LastProfitShareTime", &BanditProfitStatus::LastProfitShareTime),
      platform::Field("ordersCompletedAfterProfitRecived", &BanditProfitStatus::ordersCompletedAfterProfitRecived));
};
