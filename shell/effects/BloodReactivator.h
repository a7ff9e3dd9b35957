#pragma once
// The blood effect of a hit: switching every shown part of it off and on again plays its particles from the start.
#include "platform/math.h"
#include "platform/object.h"

class BloodReactivator : public platform::Component {
 public:
  // Every active object of the subtree, this one first, is deactivated and activated again.
  void PlayBlood();
};

// Moves the scene's blood effect to where a figure was hit and plays it there.
void SplashBloodAt(platform::Vector3 point);
