#pragma once
// A HUD button that only says whether a finger holds it.
#include "platform/object.h"

class FixedButton : public platform::Component {
 public:
  bool Pressed = false;

  // Bound to the button's pointer events.
  void PointerDown() { Pressed = true; }
  void PointerUp() { Pressed = false; }
};
