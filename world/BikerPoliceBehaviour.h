#pragma once
// A police bike riding its loop; an officer on foot sends the nearest one after a player escaping on a bike. The
// riding itself comes with the biker police.
#include "platform/object.h"
#include "world/BikerPoliceManager.h"

class BikerPoliceBehaviour : public platform::Component {
 public:
  PoliceGenralStates bikerPoliceState = PoliceGenralStates::Wondering;
};
