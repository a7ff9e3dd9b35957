#pragma once
// A trigger relay for a chosen tag, with an event for a body still inside after `timeForWait` seconds of game time.
// Any staying body, whatever its tag, keeps the stay flag up, and only a tagged body leaving clears it; the interval
// check that lets the stay timer be scheduled again runs once in the component's life. The police bump rule is
// tuned on exactly this, so it stays as it is.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

class TriggerEventsExtended : public platform::Component {
 public:
  platform::UiEvent<> TriggerEnterEvent;
  platform::UiEvent<> TriggerExitEvent;
  platform::UiEvent<> EventCallOnStayTime;
  bool triggerEnter = true;
  bool triggerExit = true;
  std::string tagToTest = "Player";
  float timeForWait = 10;
  float timeIntervalToStartAgian = 3;
  bool isTriggerStay = false;
  bool canIntervalCalled = true;
  bool canMethodScadual = true;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  // Called by name after their delays.
  void CheckForInterval();
  void callStayMethod();

  PLATFORM_METHODS(TriggerEventsExtended, platform::Component, {"CheckForInterval", &TriggerEventsExtended::CheckForInterval},
                   {"callStayMethod", &TriggerEventsExtended::callStayMethod})
};
