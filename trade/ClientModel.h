#pragma once
// A client figure placed in the city for an accepted order. The roster and the delivery box read which client it
// is and mark its order finished; the figure's walk, reactions and wait timer live with the figure itself.
#include <string>

#include "shell/BasicCheractor.h"

class ClientModel : public BasicCheractor {
 public:
  // The client's position in ClientManager::AllClients.
  int clientIndex = 2147483647;
  // Its position among the active clients when it was placed.
  int selectedClientIndex = 0;
  // Delivered, declined or cancelled by the police: the figure can no longer be used.
  bool isOrderdeliverd = false;
  // Its standing-point key ("area_point").
  std::string standingLocation;

  void Take_Damage(platform::Vector3 point, int damage) override {
    (void)point;
    (void)damage;
  }
};
