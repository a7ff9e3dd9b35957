#pragma once
// ReferanceManager, drug-trade part: the drug and level tables, the city points of the trade and the trade screens.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "trade/SellableDrug.h"

struct ActiveNonActiveClientsLimits {
  int newOrderClientsLimit = 0;
  int maxActiveClients = 0;
};

// A client area of the city: area i serves level i + 1; the positions of its points are where clients stand.
struct ClientAria {
  platform::Ref<platform::Object> aria;
  std::vector<platform::Ref<platform::Object>> ariaPoints;
};

class ReferanceManagerTrade {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  std::vector<DrugItem> drugItems;
  std::vector<std::string> DrugsDiscription;
  int maximumLevels = 9;
  int difficultyMultiplyer = 1;
  std::vector<int> maximumOrderGeneration, maximumItemTypeOrder, customerMaxOrderQuantity;
  std::vector<platform::Vector2> normalBagRange, basicWorthRange;
  std::vector<ActiveNonActiveClientsLimits> activeNonActiveClientsLimits;

  // ---- city points
  std::vector<ClientAria> clientGenrationArias;
  ObjRef ClientAriasParent;
  // Where clients and supplier agents walk off to; its children are the hide points.
  ObjRef clientsHidePointsParent;
  // One meeting point per supplier index.
  std::vector<ObjRef> supplierPoints;
  // Minimap atlas index of the supplier agents' icon.
  int mapIndex_supplier = 0;

  ObjRef playerLaptop;
  ObjRef playerDrawer;
  ObjRef bagScrollerInInventory;
};
