/*
 * Raises Event for a use action, or logs an error when it has neither listeners nor scene
 * bindings.
 */
#include "shell/effects/ActionReceiver.h"

#include "platform/log.h"

void ActionReceiver::PickUpItem() {
  if (Event.ListenerCount() + Event.SceneBindingCount() == 0) {
    platform::log::Error("ActionReceiver is Not Configured");
    return;
  }
  Event.Invoke();
}
