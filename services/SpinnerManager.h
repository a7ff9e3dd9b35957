#pragma once
// The lucky wheel.
#include "shell/Singleton.h"

class SpinnerManager : public Singleton<SpinnerManager> {
 public:
  // The end of a wheel grant hides the wheel's reward button; the button comes with the wheel itself.
  void HiderewardButton() {}
};
