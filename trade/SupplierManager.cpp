/*
 * Keeps each supplier's order in two stages: the rows being composed and the pending lines copied
 * from them. PlaceOrderToSupplier makes the copy and clears the rows, and ShipClientOrder then
 * sends an agent to the meeting point of each supplier with goods to deliver. Two flags carry the
 * state: isSupplierHaveDrugsForDelivery is set when an order is placed, isOrderSent once the agent
 * is out. The space and price queries add up the pending lines of the other suppliers in a table
 * shared through DrugsManager, rebuilding it on each call.
 */
#include "trade/SupplierManager.h"

#include "platform/log.h"
#include "platform/nav.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierModel.h"

namespace {

// A missing table or a drug outside it counts as price 0, so the totals still add up.
int BuyingPrice(DrugType d) {
  ReferanceManager* refs = ReferanceManager::Instance();
  int i = static_cast<int>(d);
  return refs && i >= 0 && i < static_cast<int>(refs->drugItems.size()) ? refs->drugItems[i].drugBuyingPrice : 0;
}

}  // namespace

void SupplierManager::OnFirstRun() {
  for (int i = 0; i < static_cast<int>(suppliers.size()); ++i) ResetDrugItems(i);
}

bool SupplierManager::isSupplierWaiting() const {
  for (const Supplier& s : suppliers)
    if (s.isOrderSent) return true;
  return false;
}

// Clears only the composed rows and their sum. The pending lines stay, which is why
// PlaceOrderToSupplier can call this right after copying.
void SupplierManager::ResetDrugItems(int i) {
  if (!Valid(i)) return;
  for (DrugsForSuplier& row : suppliers[i].drugItemForSuply) {
    row.quantity = 0;
    row.totalPrice = 0;
  }
  suppliers[i].totalDrugMoney = 0;
}

int SupplierManager::GetTotalSupplierQuanitity(int i) const {
  return Valid(i) ? GetTotalSupplierQuanitity(suppliers[i]) : 0;
}

int SupplierManager::GetTotalSupplierQuanitity(const Supplier& s) {
  int total = 0;
  for (const DrugsForSuplier& row : s.drugItemForSuply) total += row.quantity;
  return total;
}

int SupplierManager::GetTotalSupplierPrice(int i) const { return Valid(i) ? GetTotalSupplierPrice(suppliers[i]) : 0; }

int SupplierManager::GetTotalSupplierPrice(const Supplier& s) {
  int total = 0;
  for (const DrugsForSuplier& row : s.drugItemForSuply) total += row.totalPrice;
  return total;
}

// _drugIndex is a position in this supplier's own rows, not a DrugType. A row holding exactly the
// minimum passes.
bool SupplierManager::checkForMinimumQuantity_FreeTip(int i, int _minvalue, int _drugIndex) const {
  if (!Valid(i) || _drugIndex < 0 || _drugIndex >= static_cast<int>(suppliers[i].drugItemForSuply.size())) return false;
  return suppliers[i].drugItemForSuply[_drugIndex].quantity >= _minvalue;
}

void SupplierManager::PlaceOrderToSupplier(int i) {
  if (!Valid(i)) return;
  Supplier& s = suppliers[i];
  s.requestedDrugs.clear();
  // Stays false when every row is 0, so an empty order is never shipped. Whatever was still
  // pending from before is replaced.
  s.isSupplierHaveDrugsForDelivery = false;
  for (const DrugsForSuplier& row : s.drugItemForSuply) {
    if (row.quantity <= 0) continue;
    // The line's price is left at 0 because CalculateAllDrugsToSupply works prices out from the
    // drug table.
    s.requestedDrugs.push_back(DrugsForSuplier{row.drugType, row.quantity, 0});
    s.isSupplierHaveDrugsForDelivery = true;
  }
  ResetDrugItems(i);
}

// Sums the pending grams per drug over all suppliers except current; an index that matches no
// supplier leaves none out. With current 1, 20 g at supplier 0 and 30 g of the same drug at
// supplier 2 give 50 g, and at a buying price of 5 a total of 250.
void SupplierManager::CalculateAllDrugsToSupply(int current) {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return;
  dm->allDrugsToSupply.Clear();
  for (int i = 0; i < static_cast<int>(suppliers.size()); ++i) {
    // Lines left behind by a finished or cancelled order reserve nothing.
    if (i == current || !suppliers[i].isSupplierHaveDrugsForDelivery) continue;
    for (const DrugsForSuplier& line : suppliers[i].requestedDrugs) {
      DrugsForSuplier& total = dm->allDrugsToSupply[line.drugType];
      total.drugType = line.drugType;
      total.quantity += line.quantity;
      // Recomputed from the running quantity, not added, so several lines of one drug are not
      // priced twice.
      total.totalPrice = total.quantity * BuyingPrice(line.drugType);
    }
  }
}

int SupplierManager::GetTotalAquiredSpace(int current) {
  CalculateAllDrugsToSupply(current);
  DrugsManager* dm = DrugsManager::Instance();
  int total = 0;
  if (dm)
    for (const auto& entry : dm->allDrugsToSupply) total += entry.second.quantity;
  return total;
}

int SupplierManager::GetTotalPriceOfAcquiredDrugs(int current) {
  CalculateAllDrugsToSupply(current);
  DrugsManager* dm = DrugsManager::Instance();
  int total = 0;
  if (dm)
    for (const auto& entry : dm->allDrugsToSupply) total += entry.second.totalPrice;
  return total;
}

void SupplierManager::ShipClientOrder() {
  for (int i = 0; i < static_cast<int>(suppliers.size()); ++i)
    if (suppliers[i].isSupplierHaveDrugsForDelivery) SendSupplierAgentToGiveDrugs(i);
}

void SupplierManager::SendSupplierAgentToGiveDrugs(int i) {
  if (!Valid(i)) return;
  Supplier& s = suppliers[i];
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* agent = s.supplierModel.get();
  platform::Object* point =
      refs && i < static_cast<int>(refs->supplierPoints.size()) ? refs->supplierPoints[i].get() : nullptr;
  // Returns before isOrderSent is set, so the order stays pending and does not count as waiting.
  if (!agent || !point) {
    platform::log::Warning("supplier " + s.name + " has no agent or meeting point");
    return;
  }
  platform::Vector3 where = point->transform().position();
  platform::NavAgent* nav = agent->GetComponent<platform::NavAgent>();
  // An enabled nav agent keeps its own position and has to be warped; otherwise the transform is
  // set directly. Either way the figure is in place before it is activated below.
  if (nav && nav->isActiveAndEnabled())
    nav->Warp(where);
  else
    agent->transform().SetPosition(where);
  SupplierModel* model = agent->GetComponent<SupplierModel>();
  if (!agent->activeSelf()) {
    agent->SetActive(true);  // its enable hook starts the visit
  } else if (model && (model->_goToHidePoint || model->IsCallPending("HideSupplierModel"))) {
    // Still walking off from the last visit: it must not hide itself in a moment, and must be usable again.
    model->CancelCall("HideSupplierModel");
    // Old routines must stop before BeginVisit, or this would also end what the new visit starts.
    model->StopAllRoutines();
    model->BeginVisit();
  }
  s.isOrderSent = true;
}

bool SupplierManager::CanHideBuyDrugButton(int i) const { return Valid(i) && CanHideBuyDrugButton(suppliers[i]); }

// True when each pending line of an unlocked drug is exactly at the order limit. With a limit of
// 100, lines of 100 and 100 give true, 100 and 60 false, unless the 60 is of a drug still locked
// at this level.
bool SupplierManager::CanHideBuyDrugButton(const Supplier& s) {
  if (!s.isSupplierHaveDrugsForDelivery) return false;
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs) return false;
  int unlockedUpTo = lm->GetDifficultyLevel();
  int most = lm->MaxOrderFromSupplier();
  for (const DrugsForSuplier& line : s.requestedDrugs) {
    int d = static_cast<int>(line.drugType);
    bool unlocked =
        d >= 0 && d < static_cast<int>(refs->drugItems.size()) && refs->drugItems[d].difficultyLevel <= unlockedUpTo;
    if (unlocked && line.quantity != most) return false;
  }
  return true;
}

int SupplierManager::FindSupplierIndex(const platform::Object* obj) const {
  // Without this test a null object would match the first supplier that has no agent.
  if (!obj) return kMissingIndex;
  for (int i = 0; i < static_cast<int>(suppliers.size()); ++i)
    if (suppliers[i].supplierModel.get() == obj) return i;
  return kMissingIndex;
}

bool SupplierManager::IsSupplierHaveRemainingItems(int i) const {
  // Looks at the lines, not the flags; cancelOrderDueToPolice clears the flags but leaves the
  // lines.
  return Valid(i) && !suppliers[i].requestedDrugs.empty();
}

void SupplierManager::cancelOrderDueToPolice() {
  for (Supplier& s : suppliers) {
    // Only orders already on their way are cancelled; one that is placed but not yet sent stays
    // pending.
    if (!s.isOrderSent || !s.isSupplierHaveDrugsForDelivery) continue;
    s.isOrderSent = false;
    s.isSupplierHaveDrugsForDelivery = false;
    platform::Object* agent = s.supplierModel.get();
    SupplierModel* model = agent ? agent->GetComponent<SupplierModel>() : nullptr;
    // The flags are already cleared when the agent is told, and an inactive agent is left alone.
    if (model && agent->activeInHierarchy()) model->cancelOrder();
  }
}
