#pragma once
// The suppliers: their order rows, pending orders and the agents that meet the player at the meeting points.
#include <string>
#include <vector>

#include "platform/object.h"
#include "shell/Singleton.h"
#include "trade/Supplier.h"

class SupplierManager : public Singleton<SupplierManager> {
 public:
  // The authored list; a supplier's position is its index everywhere.
  std::vector<Supplier> suppliers;
  std::string textOnOrderAccepted;

  void OnFirstRun() override;

  // Some agent has been sent out and waits at its meeting point.
  bool isSupplierWaiting() const;
  // Clears the order being composed; drug types, pending lines and flags stay.
  void ResetDrugItems(int _supplierIndex);
  // Grams and cost of the order being composed.
  int GetTotalSupplierQuanitity(int _currentSupplierIndex) const;
  static int GetTotalSupplierQuanitity(const Supplier& s);
  int GetTotalSupplierPrice(int _currentSupplierIndex) const;
  static int GetTotalSupplierPrice(const Supplier& s);
  bool checkForMinimumQuantity_FreeTip(int _currentSupplierIndex, int _minvalue, int _drugIndex) const;
  // Turns the composed rows into the pending order (replacing one placed earlier).
  void PlaceOrderToSupplier(int _supplierIndex);
  // Rebuilds DrugsManager::allDrugsToSupply from the pending orders of every other supplier.
  void CalculateAllDrugsToSupply(int _currentSupplier);
  // Grams and cost those other pending orders reserve.
  int GetTotalAquiredSpace(int _currentSupplier);
  int GetTotalPriceOfAcquiredDrugs(int _currentSupplier);
  // Sends the agent of every supplier with a pending order to its meeting point.
  void ShipClientOrder();
  void SendSupplierAgentToGiveDrugs(int _supplierIndex);
  // True when every pending line of an unlocked drug already holds the most a row may hold.
  bool CanHideBuyDrugButton(int _supplierIndex) const;
  static bool CanHideBuyDrugButton(const Supplier& s);
  // The supplier whose agent is that object, or 2147483647.
  int FindSupplierIndex(const platform::Object* _objectToFind) const;
  bool IsSupplierHaveRemainingItems(int _supplierIndex) const;
  // A failed bribe: every waiting agent's order is cancelled and the agent walks off.
  void cancelOrderDueToPolice();

 private:
  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(suppliers.size()); }
};
