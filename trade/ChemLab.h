#pragma once
#include "shell/Singleton.h"
#include "trade/Property.h"

// The chem lab: a commercial property with a chemist to hire.
class ChemLab : public CommercialProperty {
 public:
  static ChemLab* Instance() {
    if (!instance_) instance_ = platform::engine().FindFirst<ChemLab>();
    return instance_.get();
  }
  bool isChemistHeired = false;

 private:
  static inline platform::Ref<ChemLab> instance_;
};
