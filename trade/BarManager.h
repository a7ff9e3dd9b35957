#pragma once
#include "shell/Singleton.h"
#include "trade/Property.h"

// The bar: a commercial property with a bartender to hire.
class BarManager : public CommercialProperty {
 public:
  static BarManager* Instance() {
    if (!instance_) instance_ = platform::engine().FindFirst<BarManager>();
    return instance_.get();
  }
  int currentDay = 0;
  bool isBarTenderHeired = false;

 private:
  static inline platform::Ref<BarManager> instance_;
};
