#pragma once
#include "platform/object.h"
#include "trade/Property.h"

// The hideout: a commercial property that needs a laptop.
class HideOut : public CommercialProperty {
 public:
  // The main door object; the Door that opens it is on its parent.
  platform::Ref<platform::Object> prpertyMainDoor;
  // The laptop in the hideout; shown once one is bought.
  platform::Ref<platform::Object> laptop;
  void LaptopBaughted() {
    if (laptop) laptop->SetActive(true);
  }
};
