#pragma once
// A city gate between the districts: the player (or the ridden bike) entering it swings its wings open, is carried
// to the other district's side and the district switches.
#include "platform/object.h"
#include "platform/routine.h"

class CityDoor : public platform::Component {
 public:
  platform::Ref<platform::Object> leftDoor;
  platform::Ref<platform::Object> rightDoor;
  float rotaionOpen = 90;   // yaw of an open wing, degrees
  float rotaionClosed = 0;  // yaw of a closed wing
  platform::Ref<platform::Object> PlayerPositionPatch1;  // where the mover comes out in the east
  platform::Ref<platform::Object> PlayerPositionPatch2;  // and in the west
  platform::Ref<platform::Object> _player;               // the object being carried

  // Restarts the gate routine.
  void PickUpItem();
  void OnTriggerEnter(platform::Collider& other) override;
  PLATFORM_METHODS(CityDoor, Component, {"PickUpItem", &CityDoor::PickUpItem})

  // Whether a wing's yaw reads as the given one, allowing for the rounding of angles read back from a rotation.
  static bool YawReached(const platform::Object& wing, float yaw);

 private:
  platform::Routine OpenDoor();
  platform::RoutineHandle routine_;
};
