#pragma once
// A police bike's obstacle ray: something ahead within `rayLength` stops the bike dead until the way is clear.
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"

class CheckIfAgentIsInCorrectPosition : public platform::Component {
 public:
  float rayLength = 4;
  platform::LayerMask mask = platform::kAllLayers;
  // Where the ray starts, in the bike's space: ahead of its own body.
  platform::Vector3 rayOrigin{0, 0.8f, 1.2f};
  bool _isPaused = false;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void TogglePause(bool isPaused) { _isPaused = isPaused; }

 private:
  platform::RunState<bool> subscribed_;
};
