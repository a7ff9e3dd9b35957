/*
 * Relays tagged entries and exits, and turns repeated stay callbacks into delayed calls guarded by
 * flags.
 */
#include "shell/effects/TriggerEventsExtended.h"

#include "platform/physics.h"

void TriggerEventsExtended::OnTriggerEnter(platform::Collider& other) {
  if (triggerEnter && other.object().CompareTag(tagToTest)) TriggerEnterEvent.Invoke();
}

void TriggerEventsExtended::OnTriggerStay(platform::Collider&) {
  isTriggerStay = true;
  // With the default delays, a first stay at 0 s books the check for 3 s and the stay call for 10
  // s. If the flag is still up at 3 s, the next stay books another call, due about 13 s.
  if (canIntervalCalled) {
    canIntervalCalled = false;
    CallLater("CheckForInterval", timeIntervalToStartAgian);
  }
  if (canMethodScadual) {
    canMethodScadual = false;
    CallLater("callStayMethod", timeForWait);
  }
}

void TriggerEventsExtended::CheckForInterval() {
  if (!isTriggerStay) CancelCall("callStayMethod");
  canMethodScadual = true;
}

void TriggerEventsExtended::callStayMethod() {
  if (isTriggerStay && EventCallOnStayTime.ListenerCount() + EventCallOnStayTime.SceneBindingCount() > 0)
    EventCallOnStayTime.Invoke();
}

void TriggerEventsExtended::OnTriggerExit(platform::Collider& other) {
  if (!other.object().CompareTag(tagToTest)) return;
  isTriggerStay = false;
  TriggerExitEvent.Invoke();
}
