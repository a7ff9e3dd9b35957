#pragma once
// A climbable edge: when the player's body walks into its volume with enough climbing, the climb collider is switched
// on and the jump button becomes the use button; without enough climbing the button stays the jump button.
#include "platform/fps_body.h"
#include "platform/physics.h"

class EdgeClimbTriggerActivate : public platform::Component {
 public:
  platform::Ref<platform::FirstPersonBody> player;
  int climbHight = 0;                               // the climbing the edge needs
  platform::Ref<platform::BoxCollider> triggerToActivate;  // the climb itself, off until a player may climb

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};
