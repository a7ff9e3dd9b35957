#pragma once
// On a row of the weapon panel: a click tells the weapon HUD which row the finger chose.
#include "platform/object.h"

class OnClick : public platform::Component {
 public:
  void OnPointerClick();
};
