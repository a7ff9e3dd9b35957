#pragma once
// The player's bikes.
#include "platform/object.h"
#include "shell/Singleton.h"

class BikeManager : public Singleton<BikeManager> {
 public:
  bool isPlayeronBike = false;
  // The bike the player rides; its rigid body's speed is how fast the player gets away.
  platform::Ref<platform::Object> CurrentDrivenBike;

  // The ridden bike's speed; 0 without one.
  float CurrentDrivenBikeSpeed() const;
  // Puts the player off the ridden bike; the riding itself comes with the bikes.
  void PlayerGetoutFromBike() { isPlayeronBike = false; }
};
