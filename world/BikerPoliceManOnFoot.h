#pragma once
// The rider of a police bike on foot. The chase on foot comes with the biker police; after a revive the rider is only
// set back to normal.
#include "shell/BasicCheractor.h"
#include "world/BikerPoliceManager.h"

class BikerPoliceManOnFoot : public BasicCheractor {
 public:
  PoliceGenralStates policeState = PoliceGenralStates::Wondering;

  void SetPoliceNormal() { policeState = PoliceGenralStates::Wondering; }
  // Hits on the bike and its rider come with the biker police.
  void Take_Damage(platform::Vector3 point, int damage) override {}
};
