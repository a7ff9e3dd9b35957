#pragma once
// A trigger volume that raises its scene-bound listeners when a collider of the authored tag and layer enters or
// leaves it: on a client figure, the player's approach shows the figure and greets.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

class ClientEvents : public platform::Component {
 public:
  // The layer number the other object must be on.
  int _layerCheck = 0;
  // The tag the other object must carry.
  std::string _tagCheck = "Usable";
  platform::UiEvent<> TriggerEnterClient;
  platform::UiEvent<> TriggerExitClient;
  bool triggerEnter = true;
  bool triggerExit = true;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  bool Matches(const platform::Collider& other) const;
};
