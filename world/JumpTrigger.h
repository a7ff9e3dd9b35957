#pragma once
// A jump pad: a player with enough climbing who steps on it jumps higher from then on.
#include "platform/fps_body.h"
#include "platform/physics.h"

class JumpTrigger : public platform::Component {
 public:
  platform::Ref<platform::FirstPersonBody> player;
  float _jumpHight = 0;  // the jump speed given
  int _climbHight = 0;   // the climbing needed

  void OnTriggerEnter(platform::Collider& other) override;
};
