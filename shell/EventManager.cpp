/*
 * Tests and empties the hub's event lists, and has them emptied on a process-state reset. Both
 * functions name every list by hand, so an event added to the hub must be added to each of them.
 */
#include "shell/EventManager.h"

#include "platform/scene.h"

namespace {
// The comma expression lets the registration run while this constant is initialised, with true as
// its value.
const bool kResetRegistered = (platform::ProcessState::OnReset([] { EventManager::ClearAll(); }), true);
}

bool EventManager::AllEmpty() {
  (void)kResetRegistered;
  return TogglePause.empty() && CrimeHappen.empty() && InformCrimeToPolice.empty() && PlayerMoneyChanged.empty() &&
         PlayerRpChanged.empty() && PlayerGemsChanged.empty() && PlayerLevelIncrease.empty() &&
         SupplierOrderRecived.empty() && ControlStop.empty() && ClientOrderComplete.empty() &&
         DrugTransactionHappens.empty() && DocumentPinnedOnBoard.empty() && InformarKilled.empty() &&
         BarTenderHeired.empty() && ChemistHeired.empty() && OpeningPhone.empty() &&
         PlayerEnterExitFromRoom.empty() && PlayerEnterExitFromHouse.empty() && BikeBaughted.empty();
}

// Also drops the handlers of components that are still alive; they hear nothing more until they
// subscribe again.
void EventManager::ClearAll() {
  TogglePause.Clear();
  CrimeHappen.Clear();
  InformCrimeToPolice.Clear();
  PlayerMoneyChanged.Clear();
  PlayerRpChanged.Clear();
  PlayerGemsChanged.Clear();
  PlayerLevelIncrease.Clear();
  SupplierOrderRecived.Clear();
  ControlStop.Clear();
  ClientOrderComplete.Clear();
  DrugTransactionHappens.Clear();
  DocumentPinnedOnBoard.Clear();
  InformarKilled.Clear();
  BarTenderHeired.Clear();
  ChemistHeired.Clear();
  OpeningPhone.Clear();
  PlayerEnterExitFromRoom.Clear();
  PlayerEnterExitFromHouse.Clear();
  BikeBaughted.Clear();
}
