#pragma once
// A random on/off blink of an image while the phone is up, its colour now and then drawn anew from a gradient.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class BlinkEffect : public platform::Component {
 public:
  float time = 0;  // the current on and off period, in seconds
  platform::Color effectColor = platform::Color::White();
  platform::Gradient gradient;

  void OnFirstRun() override;

 private:
  platform::Routine blinkEffect();
};
