#pragma once
// Where every gram of the player's drugs lies: the storage drawer at home, the bag, two pockets, and the boxes used
// when buying from a supplier and delivering to a client. Quantities are whole grams.
#include <vector>

#include "shell/Singleton.h"
#include "trade/DrugMap.h"
#include "trade/SellableDrug.h"
#include "trade/Supplier.h"

class DrugsManager : public Singleton<DrugsManager> {
 public:
  // ---- the player's own stock (saved)
  std::vector<SellableDrug> drugsInStorage;
  std::vector<SellableDrug> drugsInBag;
  std::vector<SellableDrug> drugsInPocket_1;
  std::vector<SellableDrug> drugsInPocket_2;
  // ---- transient places (not saved)
  std::vector<SellableDrug> drugIndeliveryBox;
  std::vector<SellableDrug> drugInSupplierBox;
  std::vector<SellableDrug> drugsInChemlab;
  std::vector<SellableDrug> drugInBanditBag;

  // Grams and cost per drug reserved by the pending orders of the other suppliers (rebuilt by SupplierManager).
  DrugMap<DrugsForSuplier> allDrugsToSupply;
  // Grams per drug over storage, bag and pockets, and grams promised to accepted orders (the dark-web summary).
  DrugMap<int> allPlayerDrugs;
  DrugMap<int> soldDrugsPlayerDrugs;

  // No client orders are generated before the first pick-up from a supplier; a loaded game counts as past it.
  bool isPlayerReceiveItsFirstOrderFromSupplier = false;
  // Replaced by the store with the largest bought bag (0 without one).
  int maxBagCapecity = 30;
  // The unit of the move rules: a place must have room for this many grams to accept a move.
  int basicItemQuantity = 2;
  int maxStorageCapecity = 500;
  int maxBanditBagCapecity = 0;
  // 2 x basicItemQuantity once the component runs.
  int maxPocketCapecity = 1;
  // Grams held per place: a cache of the sums of the lists.
  int currentBagCapecity = 0;
  int currentStorageCapecity = 0;
  int currentPocketCapecity_1 = 0;
  int currentPocketCapecity_2 = 0;
  int currentBanditBagCapecity = 0;

  void OnFirstRun() override;

  // ---- queries
  void UpdateCapacity();
  // Capacity of bag (when owned) and pockets.
  int GetTotalStorageSpace() const;
  // Free grams of bag (when owned) and pockets.
  int GetTotalReaminningStorageSpace();
  // Free grams of a place; for the delivery box, the grams of the drug the current client still lacks.
  int GetRemainingQuantityByIndex(StorageType place) const;
  int GetRemainingQuantityByIndex(StorageType place, DrugType drugType) const;
  // Grams held by a place (all drugs); for the delivery box, the grams of the drug the client still lacks.
  int GetCurrentQuantityByIndex(StorageType place, DrugType drugType) const;
  // Capacity of a place; for the delivery box, the grams of the drug in the client's order.
  int GetMaxQuantityByIndex(StorageType place, DrugType drugType) const;
  bool isStorageHaveSomeThing(StorageType place) const;
  // The value of what bag and pockets hold, at buying and at selling prices.
  int getPlayerCarriedDrugBuyingPrice() const;
  int getPlayerCarriedDrugSellingPrice() const;
  std::vector<SellableDrug>& FindPlaceByStorageType(StorageType place);
  const std::vector<SellableDrug>& FindPlaceByStorageType(StorageType place) const;
  // True and the index of the first line of the drug; false and 2147483647 when the list has none.
  static bool IsStorageHaveDrug(int& index, DrugType drugToCheck, const std::vector<SellableDrug>& list);
  // Whether the inventory may start a move of the drug from currentPlace to placeToGo.
  bool CanMoveDrugToGivenPlace(StorageType placeToGo, StorageType currentPlace, DrugType drugTypeToSend) const;

  // ---- delivery box (the current client is LevelManager::currentClientModle)
  // Grams of the drug the client's order still lacks in the delivery box; 0 (and isItemFound false) when the
  // order has no such line.
  int RemaingItemInPlacedOrder(bool& isItemFound, int clientIndex, DrugType drugType) const;
  int RemaingItemInPlacedOrder(int clientIndex, DrugType drugType) const;
  int RemaingItemInPlacedOrder(DrugType drugType) const;
  bool isItemsCompleteForDeliver(int clientIndex) const;
  void CheckForWholeOrderComplete();
  void CheckForWholeOrderComplete(int clientIndex);
  // The delivered grams now belong to the client.
  void OrderDeliveredToClient();
  // The box was closed without delivering: every line goes back to bag and pockets.
  void CheckForReturnDrugsBackToPlayer();
  void MoveDrugToStorage(const SellableDrug& drugToMove);
  // Whether the owned bag has room for q grams; false without a bag.
  bool HasBagRoomFor(int q) const;

  // ---- supplier box
  // Fills the pick-up box with the supplier's pending lines.
  void SetDataAccordingToSupplier(int supplierIndex);
  // Books grams taken out of the pick-up box against the pending line at the same index and into tempMoney.
  void RemoveItemFromSupplierRequest(int itemIndex, int itemQuantity);

  // ---- moves
  static void AddDrugItemToStoragePlace(bool isDrugFound, int itemQuantity, int drugItemIndex, DrugType drugToAdd,
                                        std::vector<SellableDrug>& drugListToAdd, StorageType currentStorageType);
  static void RemoveDrugItemFromStoragePlace(bool isDrugFound, int itemQuantity, int drugItemIndex,
                                             DrugType drugToRemove, std::vector<SellableDrug>& drugListToRemove);
  // The one move operation. A source without the drug refuses the move (logged); a quantity above what the
  // source holds is cut to it, so grams are never created.
  void MoveDrugItem(StorageType movePlace, StorageType currentPlace, DrugType drugType, int drugQuantity);
  // Re-draws the open inventory view.
  void UpdateUIData();
  // A failed bribe: bag and pockets are emptied.
  void RemovedPlayerCarriedData();

 private:
  int PriceOf(DrugType d, bool selling) const;
  int CurrentClientIndex() const;
};
