#pragma once
// Events fired from authored animation clips by index.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

class AnimationEvents : public platform::Component {
 public:
  std::vector<platform::UiEvent<>> Event;

  void Send_Event(int i);
};
