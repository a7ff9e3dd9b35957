#pragma once
// The city in play after the tutorial, with the dark-web screen at hand: open it, read the contact list and the
// pages as the player sees them, and tap like a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_trade_fixture.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/richtext.h"
#include "platform/ui.h"
#include "shell/MobileManager.h"
#include "story/TutorialManager.h"
#include "support/leave_tutorial.h"

namespace trade_testing {

class DarkWebCity : public TradeCity {
 protected:
  void SetUp() override {
    TradeCity::SetUp();
    lm->LoadGamePlay();
    engine->Step();
    testing_support::LeaveTutorial();
    pm->totalPlayerMoney = 1000;
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
  }

 public:
  int AddClient(const std::string& name, ClientOrderStatus status, std::vector<SellableDrug> order,
                ClientType type = ClientType::Normal) {
    Client c;
    c.name = name;
    c.clientOrderStatus = status;
    c.clientType = type;
    c.placedOrder = std::move(order);
    cm->AllClients.push_back(c);
    return static_cast<int>(cm->AllClients.size()) - 1;
  }

  // The laptop opened, signed in and the home page up.
  void SignIn() {
    lm->OnLaptopClickFromPlayerHouse();
    Wait(2.3);
    ASSERT_TRUE(lm->isDarkWebPanelOpen);
    ASSERT_TRUE(Shown(refs->darkWebHomePanel.get()));
  }
  void Leave() { lm->ExitButtonClickFromDarkWebHomePanel(); }

  Obj* Contacts() { return refs->darkWebClientsContent.get(); }
  // What the list reads, in order: each shown child's first label (headers read as they are written).
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (platform::Transform* t : Contacts()->transform().children()) {
      Obj& o = t->object();
      if (!o.activeSelf()) continue;
      out.push_back(o.GetComponent<platform::Text>() ? platform::richtext::Plain(TextOf(&o)) : TextOf(Child(&o, 0)));
    }
    return out;
  }
  // The shown contact row with this name label.
  Obj* ContactRow(const std::string& name) {
    for (platform::Transform* t : Contacts()->transform().children())
      if (t->object().activeSelf() && TextOf(Child(&t->object(), 0)) == name) return &t->object();
    return nullptr;
  }

  Obj* OrderPage() { return refs->darkWebOrderPanel.get(); }
  Obj* ChatPage() { return refs->darkWebChatPanel.get(); }
  Obj* OrderRow(int i) { return Child(refs->darkWebOrderItemParentPanel.get(), i); }
  Obj* Plus(int i) { return Child(OrderRow(i), 3); }
  Obj* Minus(int i) { return Child(OrderRow(i), 4); }
  Obj* BuyButton() { return Child(OrderPage(), 5); }
  std::string OrderMessage() { return Shown(Child(OrderPage(), 7)) ? TextOf(Child(OrderPage(), 7)) : ""; }
  std::string TotalText() {
    return Shown(Child(OrderPage(), 6)) ? TextOf(refs->darkWebSupplierTotalPriceInOrderPanel.get()) : "";
  }
  Obj* ChatRowAt(int i) { return Child(refs->darkWebChatPerent.get(), i); }
  // The chat row that holds the request: the last shown one.
  Obj* RequestRow() {
    Obj* last = nullptr;
    for (platform::Transform* t : refs->darkWebChatPerent->transform().children())
      if (t->object().activeSelf()) last = &t->object();
    return last;
  }

  bool Sent(const std::string& name) {
    auto names = Events();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  int Grams(int supplier, DrugType d) {
    for (const DrugsForSuplier& row : sm->suppliers[supplier].drugItemForSuply)
      if (row.drugType == d) return row.quantity;
    return -1;
  }
};

}  // namespace trade_testing
