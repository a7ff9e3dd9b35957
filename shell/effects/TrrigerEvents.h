#pragma once
// Raises the scene-wired listeners when the "Player" body enters, leaves or stays in this trigger volume.
#include "platform/object.h"
#include "platform/ui.h"

class TrrigerEvents : public platform::Component {
 public:
  platform::UiEvent<> TriggerEnterEvent;
  platform::UiEvent<> TriggerExitEvent;
  platform::UiEvent<> TriggerStayEvent;
  bool triggerEnter = true;
  bool triggerExit = true;
  bool triggerStay = false;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
};
