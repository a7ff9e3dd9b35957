#pragma once
// The city of a new game with the real trade tables, and small helpers to seed and read the drug places.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/ui.h"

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
    OwnTheBag();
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

  // ---- the screens as the player sees them, and a finger
  using Obj = platform::Object;

  static Obj* Child(Obj* o, int i) {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  }
  static Obj* Child(const platform::Ref<Obj>& o, int i) { return Child(o.get(), i); }
  static std::string TextOf(Obj* o) {
    auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static bool Shown(Obj* o) { return o && o->activeInHierarchy(); }
  static bool Shown(const platform::Ref<Obj>& o) { return Shown(o.get()); }
  static std::string SpriteOf(Obj* o) {
    auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
    return image ? image->sprite.name : "<none>";
  }

  void Wait(double seconds) { engine->StepSeconds(seconds); }
  // Taps like a finger, then lets a frame pass; a refused tap fails the test with its reason.
  void Tap(Obj* o) {
    ASSERT_NE(o, nullptr);
    platform::ui::TapResult r = platform::ui::Tap(*o);
    ASSERT_TRUE(r.clicked) << r.reason;
    engine->Step();
  }

  // The confirmation dialog's message while it is shown, else "".
  std::string DialogMessage() {
    Obj* dialog = refs->ConfirmationDialog.get();
    return Shown(dialog) && Shown(Child(dialog, 0)) ? TextOf(Child(Child(Child(dialog, 0), 0), 0)) : "";
  }
  void CloseDialog() { refs->ConfirmationDialog->SetActive(false); }
  bool DialogButtonShown(int i) {
    return Shown(Child(Child(Child(Child(refs->ConfirmationDialog.get(), 0), 0), 1), i));
  }

  static int Plays(const std::string& clip) { return platform::AudioRecorder::Count(clip); }
  std::vector<std::string> Events() { return engine->GetSystem<platform::Analytics>().events().RecordedNames(); }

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
