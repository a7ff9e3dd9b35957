#pragma once
// ReferanceManager, city-map part.
#include <vector>

#include "platform/object.h"

class ReferanceManagerMapStore {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  ObjRef miniMapPrent;
  ObjRef missionInformationPanel;
  ObjRef mapLockedDistrict;
  std::vector<ObjRef> cityTextIndicatorOnMap;
};
