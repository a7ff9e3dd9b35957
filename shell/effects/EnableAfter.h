#pragma once
// Switches objects on after a countdown in real seconds, so a stopped game clock does not hold it; switches them off
// again when disabled.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

class EnableAfter : public platform::Component {
 public:
  int time = 5;
  int timer = 0;
  std::vector<platform::Ref<platform::Object>> objectsToEnable;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Routine PlayTimer();
  platform::RoutineHandle running_;
};
