#pragma once
// The city of a new game with the real trade tables, and small helpers to seed and read the drug places.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "support/game_fixture.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"

namespace trade_testing {

using Grams = std::map<DrugType, int>;

class TradeCity : public testing_support::GameTest {
 protected:
  void SetUp() override {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    Bind();
  }

 public:
  // Looks the managers up again (after a reload of the city).
  void Bind() {
    lm = LevelManager::Instance();
    refs = ReferanceManager::Instance();
    dm = DrugsManager::Instance();
    cm = ClientManager::Instance();
    sm = SupplierManager::Instance();
    pm = ProgressManager::Instance();
    ASSERT_TRUE(lm && refs && dm && cm && sm && pm);
  }

  static SellableDrug Line(DrugType d, int q) { return SellableDrug{d, {}, q}; }
  static Grams Sum(const std::vector<SellableDrug>& list) {
    Grams g;
    for (const SellableDrug& l : list) g[l.drugType] += l.quantity;
    return g;
  }
  Grams In(StorageType place) { return Sum(dm->FindPlaceByStorageType(place)); }
  int Total(StorageType place) {
    int t = 0;
    for (auto& [d, q] : In(place)) t += q;
    return t;
  }
  void Put(StorageType place, std::vector<SellableDrug> lines) {
    dm->FindPlaceByStorageType(place) = std::move(lines);
    dm->UpdateCapacity();
  }

  // A roster entry with an accepted order and a figure of it as the client being served.
  int AddActiveClient(const std::string& name, std::vector<SellableDrug> order) {
    Client c;
    c.name = name;
    c.clientOrderStatus = ClientOrderStatus::ActiveOrder;
    c.placedOrder = std::move(order);
    cm->AllClients.push_back(c);
    return static_cast<int>(cm->AllClients.size()) - 1;
  }
  ClientModel& ServeClient(int clientIndex) {
    platform::Object& o = engine->CreateObject("Figure" + std::to_string(clientIndex));
    ClientModel& figure = o.AddComponent<ClientModel>();
    figure.clientIndex = clientIndex;
    lm->currentClientModle = &figure;
    lm->isClientDeliverPanelOpen = true;
    return figure;
  }

  SupplierModel& Agent(int supplier) { return *sm->suppliers[supplier].supplierModel->GetComponent<SupplierModel>(); }
  platform::Object& AgentObject(int supplier) { return *sm->suppliers[supplier].supplierModel; }
  // Composes and places an order of these rows (drug, grams) with a supplier.
  void Order(int supplier, const std::vector<std::pair<DrugType, int>>& rows) {
    for (auto& [drug, grams] : rows)
      for (DrugsForSuplier& row : sm->suppliers[supplier].drugItemForSuply)
        if (row.drugType == drug) row.quantity = grams;
    sm->PlaceOrderToSupplier(supplier);
  }
  void PlacePlayer(platform::Vector3 p) { refs->FirstPersonPlayer->transform().SetPosition(p); }
  // The box closes as the inventory's back button closes it.
  void CloseBoxWithBack(SupplierModel& agent) {
    agent.StartTimerForUncompleteDrugOrder(false);
    lm->isSupplierDeliverPanelOpen = false;
    lm->isbackButtonPressedFromClientDelivryPanel = true;
  }

  LevelManager* lm = nullptr;
  ReferanceManager* refs = nullptr;
  DrugsManager* dm = nullptr;
  ClientManager* cm = nullptr;
  SupplierManager* sm = nullptr;
  ProgressManager* pm = nullptr;
};

}  // namespace trade_testing
