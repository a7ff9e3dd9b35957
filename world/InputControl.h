#pragma once
// The touch input mapping of the player body.
#include "platform/object.h"

class InputControl : public platform::Component {
 public:
  // The sprint button is held.
  bool sprintHold = false;

  // Lets go of the on-screen fire button; the button comes with the touch controls.
  void ReleaseFireButton() {}
};
