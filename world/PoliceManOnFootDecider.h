#pragma once
// On each police bike: whether its rider is off the bike, and the rider on foot.
#include "platform/object.h"
#include "shell/BasicCheractor.h"

class PoliceManOnFootDecider : public BasicCheractor {
 public:
  bool canGetOffBikeNow = false;
  bool playerInRange = false;
  bool isPoliceManOnFoot = false;
  platform::Ref<platform::Object> PoliceManOnFoot;
  platform::Ref<platform::Object> PoliceManOnBike;

  // Hits on the bike and its rider come with the biker police.
  void Take_Damage(platform::Vector3 point, int damage) override {}
};
