#pragma once
// The drug stock: the storage drawer at home, the bag and two pockets.
#include <vector>

#include "shell/Singleton.h"
#include "trade/SellableDrug.h"

class DrugsManager : public Singleton<DrugsManager> {
 public:
  std::vector<SellableDrug> drugsInStorage;
  std::vector<SellableDrug> drugsInBag;
  std::vector<SellableDrug> drugsInPocket_1;
  std::vector<SellableDrug> drugsInPocket_2;
  int maxBagCapecity = 0;
  // No client orders are generated before the first pick-up from a supplier; a loaded game counts as past it.
  bool isPlayerReceiveItsFirstOrderFromSupplier = false;
};
