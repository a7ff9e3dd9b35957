#pragma once
// The player's bikes.
#include "shell/Singleton.h"

class BikeManager : public Singleton<BikeManager> {
 public:
  bool isPlayeronBike = false;
};
