/*
 * Passes trigger callbacks for the "Player" tag on to their events, each behind its own switch; by
 * default enter and exit pass and stay does not.
 */
#include "shell/effects/TrrigerEvents.h"

#include "platform/physics.h"

namespace {
bool IsPlayer(const platform::Collider& c) { return c.object().CompareTag("Player"); }
}  // namespace

void TrrigerEvents::OnTriggerEnter(platform::Collider& other) {
  if (triggerEnter && IsPlayer(other)) TriggerEnterEvent.Invoke();
}

void TrrigerEvents::OnTriggerExit(platform::Collider& other) {
  if (triggerExit && IsPlayer(other)) TriggerExitEvent.Invoke();
}

void TrrigerEvents::OnTriggerStay(platform::Collider& other) {
  if (triggerStay && IsPlayer(other)) TriggerStayEvent.Invoke();
}
