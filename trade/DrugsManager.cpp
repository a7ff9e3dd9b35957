/*
 * Keeps the player's drugs as one list of lines per place and moves grams between those lists.
 * MoveDrugItem is the main path: it checks the request, adds to the target, books a supplier
 * pick-up, takes from the source, then refreshes totals, panel and listeners. Each line also
 * records the batches it was built from, which lets an unfinished delivery box be emptied back to
 * where its grams came from. The room queries read cached totals, so code that changes a counted
 * list must call UpdateCapacity or adjust the totals itself.
 */
#include "trade/DrugsManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"

namespace {

// Capacity counts grams of all drugs together, so 10 of one and 15 of another fill 25 of a place.
int Sum(const std::vector<SellableDrug>& list) {
  int total = 0;
  for (const SellableDrug& d : list) total += d.quantity;
  return total;
}

const SellableDrug* FirstLineOf(const std::vector<SellableDrug>& list, DrugType d) {
  for (const SellableDrug& line : list)
    if (line.drugType == d) return &line;
  return nullptr;
}

}  // namespace

void DrugsManager::OnFirstRun() {
  allPlayerDrugs.Clear();
  soldDrugsPlayerDrugs.Clear();
  // A pocket holds two basic portions. This overwrites a value set earlier, so the limit is
  // changed through basicItemQuantity.
  maxPocketCapecity = 2 * basicItemQuantity;
  UpdateCapacity();
}

// ---- queries

void DrugsManager::UpdateCapacity() {
  currentBanditBagCapecity = Sum(drugInBanditBag);
  currentStorageCapecity = Sum(drugsInStorage);
  currentBagCapecity = Sum(drugsInBag);
  currentPocketCapecity_1 = Sum(drugsInPocket_1);
  currentPocketCapecity_2 = Sum(drugsInPocket_2);
}

// Only what the player carries counts: two pockets, plus the bag if there is one. The house
// storage is left out.
int DrugsManager::GetTotalStorageSpace() const {
  LevelManager* lm = LevelManager::Instance();
  bool hasBag = lm && lm->isPlayerHaveBag;
  return 2 * maxPocketCapecity + (hasBag ? maxBagCapecity : 0);
}

int DrugsManager::GetTotalReaminningStorageSpace() {
  // Sums the lists anew first, which is why this query, unlike its neighbours, isn't const.
  UpdateCapacity();
  LevelManager* lm = LevelManager::Instance();
  bool hasBag = lm && lm->isPlayerHaveBag;
  int bag = hasBag ? maxBagCapecity - currentBagCapecity : 0;
  return bag + 2 * maxPocketCapecity - currentPocketCapecity_1 - currentPocketCapecity_2;
}

// Can be negative, because MoveDrugToStorage may overfill a pocket or the bag rather than lose
// grams. Places without a limit of their own answer 0, as if full.
int DrugsManager::GetRemainingQuantityByIndex(StorageType place) const {
  switch (place) {
    case StorageType::Storage:
      return maxStorageCapecity - currentStorageCapecity;
    case StorageType::Bag:
      return maxBagCapecity - currentBagCapecity;
    case StorageType::Pocket_1:
      return maxPocketCapecity - currentPocketCapecity_1;
    case StorageType::Pocket_2:
      return maxPocketCapecity - currentPocketCapecity_2;
    case StorageType::BanditBag:
      return maxBanditBagCapecity - currentBanditBagCapecity;
    default:
      return 0;
  }
}

int DrugsManager::GetRemainingQuantityByIndex(StorageType place, DrugType drugType) const {
  // The delivery box has no fixed size. Its room is what the current client's order still lacks of
  // this drug, and 0 while the delivery panel is closed.
  if (place == StorageType::Delivery_Box) {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->isClientDeliverPanelOpen ? RemaingItemInPlacedOrder(drugType) : 0;
  }
  return GetRemainingQuantityByIndex(place);
}

int DrugsManager::GetCurrentQuantityByIndex(StorageType place, DrugType drugType) const {
  switch (place) {
    case StorageType::Storage:
      return currentStorageCapecity;
    case StorageType::Bag:
      return currentBagCapecity;
    case StorageType::Pocket_1:
      return currentPocketCapecity_1;
    case StorageType::Pocket_2:
      return currentPocketCapecity_2;
    case StorageType::BanditBag:
      return currentBanditBagCapecity;
    case StorageType::Delivery_Box: {
      LevelManager* lm = LevelManager::Instance();
      return lm && lm->isClientDeliverPanelOpen ? RemaingItemInPlacedOrder(drugType) : 0;
    }
    default:
      return 0;
  }
}

int DrugsManager::GetMaxQuantityByIndex(StorageType place, DrugType drugType) const {
  switch (place) {
    case StorageType::Storage:
      return maxStorageCapecity;
    case StorageType::Bag:
      return maxBagCapecity;
    case StorageType::Pocket_1:
    case StorageType::Pocket_2:
      return maxPocketCapecity;
    case StorageType::Delivery_Box: {
      LevelManager* lm = LevelManager::Instance();
      ClientManager* cm = ClientManager::Instance();
      // Without a client being served this is kMissingIndex, which is beyond the end of any client
      // list here and so gives 0 below.
      int client = CurrentClientIndex();
      if (!lm || !lm->isClientDeliverPanelOpen || !cm || client < 0 ||
          client >= static_cast<int>(cm->AllClients.size()))
        return 0;
      const SellableDrug* line = FirstLineOf(cm->AllClients[client].placedOrder, drugType);
      return line ? line->quantity : 0;
    }
    default:
      return 0;
  }
}

bool DrugsManager::isStorageHaveSomeThing(StorageType place) const {
  // The validity test comes first because FindPlaceByStorageType throws on a value outside the
  // enum.
  return IsValidStorageType(static_cast<int>(place)) && !FindPlaceByStorageType(place).empty();
}

// A drug without a row in the price table is worth 0, so the sums below skip it in effect instead
// of failing.
int DrugsManager::PriceOf(DrugType d, bool selling) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  int i = static_cast<int>(d);
  if (!refs || i < 0 || i >= static_cast<int>(refs->drugItems.size())) return 0;
  return selling ? refs->drugItems[i].drugSellingPrice : refs->drugItems[i].drugBuyingPrice;
}

int DrugsManager::getPlayerCarriedDrugBuyingPrice() const {
  int total = 0;
  for (const auto* list : {&drugsInBag, &drugsInPocket_1, &drugsInPocket_2})
    for (const SellableDrug& d : *list) total += d.quantity * PriceOf(d.drugType, false);
  return total;
}

int DrugsManager::getPlayerCarriedDrugSellingPrice() const {
  int total = 0;
  for (const auto* list : {&drugsInBag, &drugsInPocket_1, &drugsInPocket_2})
    for (const SellableDrug& d : *list) total += d.quantity * PriceOf(d.drugType, true);
  return total;
}

std::vector<SellableDrug>& DrugsManager::FindPlaceByStorageType(StorageType place) {
  switch (place) {
    case StorageType::Storage:
      return drugsInStorage;
    case StorageType::Bag:
      return drugsInBag;
    case StorageType::Pocket_1:
      return drugsInPocket_1;
    case StorageType::Pocket_2:
      return drugsInPocket_2;
    case StorageType::Delivery_Box:
      return drugIndeliveryBox;
    case StorageType::Supplier_Box:
      return drugInSupplierBox;
    case StorageType::Chemlab:
      return drugsInChemlab;
    case StorageType::BanditBag:
      return drugInBanditBag;
  }
  // Reached only by a number cast to StorageType that names no place. Callers holding such a
  // number test it with IsValidStorageType first.
  throw std::invalid_argument("no storage place " + std::to_string(static_cast<int>(place)));
}

const std::vector<SellableDrug>& DrugsManager::FindPlaceByStorageType(StorageType place) const {
  // The cast keeps one switch for both versions; the other overload only picks a member and
  // changes nothing.
  return const_cast<DrugsManager*>(this)->FindPlaceByStorageType(place);
}

// Finds the first line of the drug. On false the index is kMissingIndex and must not be used on
// the list.
bool DrugsManager::IsStorageHaveDrug(int& index, DrugType drugToCheck, const std::vector<SellableDrug>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].drugType == drugToCheck) {
      index = static_cast<int>(i);
      return true;
    }
  index = kMissingIndex;
  return false;
}

// Bag and pockets must have room for a whole basic portion, not just for some grams. Were
// basicItemQuantity 10, a pocket would hold 20; with 15 in it, 15 + 10 = 25 is over, so the drop
// is turned down although 5 are free. The box instead asks that the order still lacks some of the
// drug.
bool DrugsManager::CanMoveDrugToGivenPlace(StorageType placeToGo, StorageType currentPlace,
                                           DrugType drugTypeToSend) const {
  LevelManager* lm = LevelManager::Instance();
  switch (placeToGo) {
    case StorageType::Storage:
      return currentPlace != StorageType::Storage;
    case StorageType::Bag:
      return maxBagCapecity >= currentBagCapecity + basicItemQuantity && currentPlace != StorageType::Bag && lm &&
             lm->isPlayerHaveBag;
    case StorageType::Pocket_1:
      return maxPocketCapecity >= currentPocketCapecity_1 + basicItemQuantity && currentPlace != StorageType::Pocket_1;
    case StorageType::Pocket_2:
      return maxPocketCapecity >= currentPocketCapecity_2 + basicItemQuantity && currentPlace != StorageType::Pocket_2;
    case StorageType::Delivery_Box:
      return currentPlace != StorageType::Delivery_Box && lm && lm->isClientDeliverPanelOpen &&
             RemaingItemInPlacedOrder(drugTypeToSend) > 0;
    default:
      return false;
  }
}

// ---- delivery box

int DrugsManager::CurrentClientIndex() const {
  LevelManager* lm = LevelManager::Instance();
  ClientModel* figure = lm ? lm->currentClientModle.get() : nullptr;
  return figure ? figure->clientIndex : kMissingIndex;
}

// Ordered grams minus those already in the box: 30 ordered with 20 boxed leaves 10. The flag
// separates a drug that isn't in the order from one whose line is filled, since both can give 0.
int DrugsManager::RemaingItemInPlacedOrder(bool& isItemFound, int clientIndex, DrugType drugType) const {
  isItemFound = false;
  ClientManager* cm = ClientManager::Instance();
  if (!cm || clientIndex < 0 || clientIndex >= static_cast<int>(cm->AllClients.size())) return 0;
  const SellableDrug* ordered = FirstLineOf(cm->AllClients[clientIndex].placedOrder, drugType);
  if (!ordered) return 0;
  isItemFound = true;
  const SellableDrug* inBox = FirstLineOf(drugIndeliveryBox, drugType);
  return ordered->quantity - (inBox ? inBox->quantity : 0);
}

int DrugsManager::RemaingItemInPlacedOrder(int clientIndex, DrugType drugType) const {
  bool found = false;
  return RemaingItemInPlacedOrder(found, clientIndex, drugType);
}

int DrugsManager::RemaingItemInPlacedOrder(DrugType drugType) const {
  return RemaingItemInPlacedOrder(CurrentClientIndex(), drugType);
}

bool DrugsManager::isItemsCompleteForDeliver(int clientIndex) const {
  ClientManager* cm = ClientManager::Instance();
  if (!cm || clientIndex < 0 || clientIndex >= static_cast<int>(cm->AllClients.size())) return false;
  // Each ordered drug must have nothing left to add. An order without lines passes as complete,
  // while an unknown client was already turned away above.
  for (const SellableDrug& line : cm->AllClients[clientIndex].placedOrder)
    if (RemaingItemInPlacedOrder(clientIndex, line.drugType) > 0) return false;
  return true;
}

void DrugsManager::CheckForWholeOrderComplete() { CheckForWholeOrderComplete(CurrentClientIndex()); }

void DrugsManager::CheckForWholeOrderComplete(int clientIndex) {
  if (!isItemsCompleteForDeliver(clientIndex)) return;
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowDeliverButtonInDeliveryBox();
}

// Drops the boxed grams for good. They left the carried places when they were put in the box, so
// no total changes here.
void DrugsManager::OrderDeliveredToClient() { drugIndeliveryBox.clear(); }

void DrugsManager::CheckForReturnDrugsBackToPlayer() {
  // MoveDrugToStorage writes only to the pockets and the bag, so the box can be walked while it
  // runs. The box is emptied afterwards, or the grams would exist twice.
  for (const SellableDrug& line : drugIndeliveryBox) MoveDrugToStorage(line);
  drugIndeliveryBox.clear();
}

bool DrugsManager::HasBagRoomFor(int q) const {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->isPlayerHaveBag && maxBagCapecity - currentBagCapecity >= q;
}

void DrugsManager::MoveDrugToStorage(const SellableDrug& drugToMove) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAddDrugSound();
  // Adds q to the drug's line or starts a new one. The totals are raised at once because the next
  // batch is placed by them. No origin is recorded for grams put back this way.
  auto put = [&](StorageType place, int q) {
    std::vector<SellableDrug>& list = FindPlaceByStorageType(place);
    int i = 0;
    if (IsStorageHaveDrug(i, drugToMove.drugType, list))
      list[i].quantity += q;
    else
      list.push_back(SellableDrug{drugToMove.drugType, {}, q});
    if (place == StorageType::Bag) currentBagCapecity += q;
    if (place == StorageType::Pocket_1) currentPocketCapecity_1 += q;
    if (place == StorageType::Pocket_2) currentPocketCapecity_2 += q;
  };
  auto pocketFree = [&](StorageType p) {
    return maxPocketCapecity - (p == StorageType::Pocket_1 ? currentPocketCapecity_1 : currentPocketCapecity_2);
  };
  // Batches go back one at a time and are never split. With pockets of 20, a batch of 15 from a
  // Pocket_1 that has 10 free goes whole into an empty Pocket_2.
  for (const lastStorageInfo& from : drugToMove.lastStorageInfo) {
    int q = from.quanitity;
    switch (from.lastStorage) {
      case StorageType::Pocket_1:
      case StorageType::Pocket_2: {
        StorageType own = from.lastStorage;
        StorageType other = own == StorageType::Pocket_1 ? StorageType::Pocket_2 : StorageType::Pocket_1;
        if (pocketFree(own) >= q)
          put(own, q);
        else if (pocketFree(other) >= q)
          put(other, q);
        else if (HasBagRoomFor(q))
          put(StorageType::Bag, q);
        else
          put(own, q);  // over the pocket's capacity rather than into a bag that is missing or full
        break;
      }
      case StorageType::Bag:
        // Grams from the bag return there if they fit, then try Pocket_2 before Pocket_1.
        if (maxBagCapecity - currentBagCapecity >= q)
          put(StorageType::Bag, q);
        else if (pocketFree(StorageType::Pocket_2) >= q)
          put(StorageType::Pocket_2, q);
        else if (pocketFree(StorageType::Pocket_1) >= q)
          put(StorageType::Pocket_1, q);
        else
          put(StorageType::Bag, q);  // over the bag's capacity rather than lost
        break;
      default:
        platform::log::Warning("delivery box: " + std::to_string(q) + " g of " + DrugTypeName(drugToMove.drugType) +
                               " came from " + StorageTypeName(from.lastStorage) + " and cannot go back there");
        break;
    }
  }
}

// ---- supplier box

void DrugsManager::SetDataAccordingToSupplier(int supplierIndex) {
  // Emptied before the checks, so after a failed lookup the box is empty and doesn't show the
  // previous supplier's lines.
  drugInSupplierBox.clear();
  SupplierManager* sm = SupplierManager::Instance();
  if (!sm || supplierIndex < 0 || supplierIndex >= static_cast<int>(sm->suppliers.size())) {
    platform::log::Warning("pick-up box: no supplier " + std::to_string(supplierIndex));
    return;
  }
  for (const DrugsForSuplier& line : sm->suppliers[supplierIndex].requestedDrugs)
    drugInSupplierBox.push_back(SellableDrug{line.drugType, {}, line.quantity});
}

void DrugsManager::RemoveItemFromSupplierRequest(int itemIndex, int itemQuantity) {
  LevelManager* lm = LevelManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  SupplierModel* agent = lm ? lm->currentSupplierModle.get() : nullptr;
  int s = agent ? agent->supplierIndex : kMissingIndex;
  // Passing this test also proves that lm is set: without it there is no agent, and s is
  // kMissingIndex, which is out of range. The code below relies on that.
  if (!sm || s < 0 || s >= static_cast<int>(sm->suppliers.size())) {
    platform::log::Warning("pick-up booked without a supplier being served");
    return;
  }
  std::vector<DrugsForSuplier>& requested = sm->suppliers[s].requestedDrugs;
  if (itemIndex < 0 || itemIndex >= static_cast<int>(requested.size())) {
    platform::log::Warning("pick-up: supplier " + std::to_string(s) + " has no pending line " +
                           std::to_string(itemIndex));
    return;
  }
  DrugsForSuplier& line = requested[itemIndex];
  // Charged at the buying price, and before the line may be erased, since line refers into that
  // list. Taking 15 of a line of 20 leaves 5; taking all 20 leaves 0, which is below 1 and removes
  // the line.
  lm->tempMoney += itemQuantity * PriceOf(line.drugType, false);
  if (line.quantity - itemQuantity < 1)
    requested.erase(requested.begin() + itemIndex);
  else
    line.quantity -= itemQuantity;
  isPlayerReceiveItsFirstOrderFromSupplier = true;
}

// ---- moves

void DrugsManager::AddDrugItemToStoragePlace(bool isDrugFound, int itemQuantity, int drugItemIndex, DrugType drugToAdd,
                                             std::vector<SellableDrug>& list, StorageType currentStorageType) {
  if (!isDrugFound) {
    // New lines go to the front, so indexes into this list taken before the call are off by one
    // afterwards.
    list.insert(list.begin(),
                SellableDrug{drugToAdd, {lastStorageInfo{currentStorageType, itemQuantity}}, itemQuantity});
    return;
  }
  SellableDrug& line = list.at(drugItemIndex);
  // Batches are appended, so the last is the newest; RemoveDrugItemFromStoragePlace depends on
  // that order when it trims.
  line.lastStorageInfo.push_back(lastStorageInfo{currentStorageType, itemQuantity});
  line.quantity += itemQuantity;
}

void DrugsManager::RemoveDrugItemFromStoragePlace(bool isDrugFound, int itemQuantity, int drugItemIndex,
                                                  DrugType drugToRemove, std::vector<SellableDrug>& list) {
  (void)drugToRemove;
  // A drug that wasn't found or an index outside the list changes nothing.
  if (!isDrugFound || drugItemIndex < 0 || drugItemIndex >= static_cast<int>(list.size())) return;
  SellableDrug& line = list[drugItemIndex];
  line.quantity -= itemQuantity;
  if (line.quantity <= 0) {
    list.erase(list.begin() + drugItemIndex);
    return;
  }
  // The grams that left take their batches with them, the latest first, so that the origins never add up to more
  // than the line holds.
  int over = -line.quantity;
  for (const ::lastStorageInfo& from : line.lastStorageInfo) over += from.quanitity;
  // For batches of 20 and then 10, taking 15 leaves a quantity of 15 and over = 30 - 15 = 15. The
  // newest batch gives its 10 and is dropped, the older gives 5 and keeps 15. If over is negative,
  // some grams have no recorded origin, and no batch is trimmed.
  while (over > 0 && !line.lastStorageInfo.empty()) {
    ::lastStorageInfo& latest = line.lastStorageInfo.back();
    int taken = std::min(over, latest.quanitity);
    latest.quanitity -= taken;
    over -= taken;
    if (latest.quanitity <= 0) line.lastStorageInfo.pop_back();
  }
}

void DrugsManager::MoveDrugItem(StorageType movePlace, StorageType currentPlace, DrugType drugType, int drugQuantity) {
  // Only logs. The early exits return through it, while the cut further down calls it and goes on;
  // as drugQuantity is captured by reference, the log there still shows the amount asked for.
  auto refuse = [&](const std::string& why) {
    platform::log::Warning("move of " + std::to_string(drugQuantity) + " g " + DrugTypeName(drugType) + " from " +
                           StorageTypeName(currentPlace) + " to " + StorageTypeName(movePlace) + " refused: " + why);
  };
  if (!IsValidStorageType(static_cast<int>(movePlace)) || !IsValidStorageType(static_cast<int>(currentPlace)))
    return refuse("no such place");
  // Source and target are therefore different lists, so adding to the target can't shift
  // sourceIndex or move the source line.
  if (movePlace == currentPlace) return refuse("same place");
  if (drugQuantity <= 0) return refuse("no grams");
  std::vector<SellableDrug>& source = FindPlaceByStorageType(currentPlace);
  int sourceIndex = 0;
  if (!IsStorageHaveDrug(sourceIndex, drugType, source)) return refuse("the source holds none");
  // Asking for 50 from a line of 30 moves 30. The cut comes before anything is added, so a move
  // creates no grams.
  if (drugQuantity > source[sourceIndex].quantity) {
    refuse("cut to the " + std::to_string(source[sourceIndex].quantity) + " g the source holds");
    drugQuantity = source[sourceIndex].quantity;
  }

  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAddDrugSound();
  std::vector<SellableDrug>& target = FindPlaceByStorageType(movePlace);
  int targetIndex = 0;
  bool found = IsStorageHaveDrug(targetIndex, drugType, target);
  AddDrugItemToStoragePlace(found, drugQuantity, targetIndex, drugType, target, currentPlace);

  LevelManager* lm = LevelManager::Instance();
  // Box line i and the supplier's pending line i are the same line: the box was filled from them in order and
  // both lose a line at the same moment.
  if (currentPlace == StorageType::Supplier_Box && lm && lm->isSupplierDeliverPanelOpen)
    RemoveItemFromSupplierRequest(sourceIndex, drugQuantity);
  RemoveDrugItemFromStoragePlace(true, drugQuantity, sourceIndex, drugType, source);
  // Totals come before the panel refresh, the order check and the event, so that room queries made
  // from those already count the move.
  UpdateCapacity();
  if (!lm || !lm->isbackButtonPressedFromClientDelivryPanel) UpdateUIData();
  // The box must hold something, as an order without lines would otherwise count as complete and
  // bring up the deliver button.
  if (lm && lm->isClientDeliverPanelOpen && !drugIndeliveryBox.empty()) CheckForWholeOrderComplete();
  EventManager::CallDrugTransactionHappens();
}

void DrugsManager::UpdateUIData() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // The flags are tried in this order and the first one set decides, so at most one panel is
  // refreshed. The number passed on tells which one it is.
  if (lm->isDrawerOpen)
    lm->OnDrugDrawerClickFromPlayerHouse(0);
  else if (lm->isInventoryPanelOpen)
    lm->OnDrugDrawerClickFromPlayerHouse(1);
  else if (lm->isClientDeliverPanelOpen)
    lm->OnDrugDrawerClickFromPlayerHouse(2);
  else if (lm->isSupplierDeliverPanelOpen)
    lm->OnDrugDrawerClickFromPlayerHouse(3);
}

void DrugsManager::RemovedPlayerCarriedData() {
  drugsInBag.clear();
  drugsInPocket_1.clear();
  drugsInPocket_2.clear();
  // The lists were changed directly, so without this the room queries would go on counting the
  // grams just removed.
  UpdateCapacity();
}
