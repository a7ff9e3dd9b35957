#pragma once
// The client roster and its orders.
#include <vector>

#include "shell/Singleton.h"
#include "trade/Client.h"

class ClientManager : public Singleton<ClientManager> {
 public:
  std::vector<Client> AllClients;
  int totalCompleteOrders = 0;
  int currentCompleteOrders = 0;
};
