#pragma once
// The cross-promotion feed and its panel.
#include "shell/Singleton.h"

class HouseAdServerData : public Singleton<HouseAdServerData> {
 public:
  // Shows the panel with a loaded entry and answers true; with none loaded it answers false. The feed comes with the
  // online services, so nothing is ever loaded yet.
  bool ShowHouseAd() { return false; }
};
