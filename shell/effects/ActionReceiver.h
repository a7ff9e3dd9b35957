#pragma once
// Receives the player's use action, sent by name to the aimed object and its parents, and raises its listeners.
#include "platform/object.h"
#include "platform/ui.h"

class ActionReceiver : public platform::Component {
 public:
  platform::UiEvent<> Event;

  void PickUpItem();

  PLATFORM_METHODS(ActionReceiver, platform::Component, {"PickUpItem", &ActionReceiver::PickUpItem})
};
