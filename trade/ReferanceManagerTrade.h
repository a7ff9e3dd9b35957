#pragma once
// ReferanceManager, drug-trade part: the drug and level tables and the trade screens.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "trade/SellableDrug.h"

struct ActiveNonActiveClientsLimits {
  int newOrderClientsLimit = 0;
  int maxActiveClients = 0;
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

  ObjRef playerLaptop;
  ObjRef playerDrawer;
  ObjRef bagScrollerInInventory;
};
