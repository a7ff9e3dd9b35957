/*
 * Invokes the event at the index an animation passes, logging an error for an index outside the
 * list.
 */
#include "shell/effects/AnimationEvents.h"

#include "platform/log.h"

void AnimationEvents::Send_Event(int i) {
  if (i < 0 || i >= static_cast<int>(Event.size())) {
    platform::log::Error("animation sent wrong index");
    return;
  }
  Event[static_cast<std::size_t>(i)].Invoke();
}
