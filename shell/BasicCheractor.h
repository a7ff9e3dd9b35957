#pragma once
// Base of the characters that can be hurt.
#include "platform/math.h"
#include "platform/object.h"

class BasicCheractor : public platform::Component {
 public:
  int health = 100;
  virtual void Take_Damage(platform::Vector3 point, int damage) = 0;
};
