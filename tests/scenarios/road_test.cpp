// The road of a client order played from the menu, as a player types it at the terminal: a new game, the first
// supplier order and pick-up, the orders that follow it, a delivery paid in cash and RP, a save and a reload, the
// deliveries that raise the level and unlock the next drug, and a client who waits in vain.
#include "road_fixture.h"
#include "world/PoliceManager.h"

namespace {

using scenario_testing::Road;

class TheRoad : public Road {
 protected:
  int BuyingPrice() { return ReferanceManager::Instance()->drugItems[0].drugBuyingPrice; }

  // The first part of the road, to the first delivery and its save.
  void FirstDeliveryAndSave() {
    StartNewGame();
    if (HasFatalFailure()) return;
    Do("wait 20");
    EXPECT_TRUE(cm().AllClients.empty()) << "no orders before the first pick-up";

    OrderFromSmokey(8);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SupplierManager::Instance()->suppliers[0].isOrderSent);
    PickUpFromSmokey();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Cash(), 500 - 8 * BuyingPrice()) << "charged when the box closed";
    EXPECT_EQ(Grams(dm().drugsInPocket_1), 4);
    EXPECT_EQ(Grams(dm().drugsInPocket_2), 4);
    EXPECT_FALSE(SupplierManager::Instance()->suppliers[0].isOrderSent);

    Do("wait 10");
    ASSERT_FALSE(cm().AllClients.empty()) << "the first pick-up starts the orders";
    first_ = FirstWithNewOrder();
    ASSERT_FALSE(first_.empty());
    const Client& client = cm().AllClients[Index(first_)];
    grams_ = Grams(client.placedOrder);
    ASSERT_EQ(client.placedOrder.size(), 1u);
    ASSERT_EQ(client.placedOrder[0].drugType, DrugType::Marijuana);
    ASSERT_LE(grams_, 8);

    Accept({first_});
    if (HasFatalFailure()) return;
    EXPECT_EQ(cm().AllClients[Index(first_)].clientOrderStatus, ClientOrderStatus::ActiveOrder);
    EXPECT_EQ(cm().allGeneratedClients.size(), 1u) << "the client stands waiting";

    cashBefore_ = Cash();
    rpPerOrder_ = lm().RPOnEachOrder();
    Deliver(first_);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Cash(), cashBefore_ + grams_ * SellingPrice(DrugType::Marijuana)) << "quantity times selling price";
    EXPECT_EQ(Rp(), rpPerOrder_);
    EXPECT_EQ(Carried(), 8 - grams_);
    EXPECT_EQ(cm().AllClients[Index(first_)].clientOrderStatus, ClientOrderStatus::ClosedOrder);
    EXPECT_EQ(cm().totalCompleteOrders, 1);
    EXPECT_EQ(Hud(), "Cash " + std::to_string(Cash()) + " | RP " + std::to_string(Rp()) + " | Gems 00 | Level 1");
    Do("save");
  }

  std::string first_;
  int grams_ = 0, cashBefore_ = 0, rpPerOrder_ = 0;
};

TEST_F(TheRoad, FromTheMenuThroughTheFirstDeliveryToTheSavedGameAndOnToTheNextDrug) {
  FirstDeliveryAndSave();
  if (HasFatalFailure()) return;
  int cash = Cash(), rp = Rp(), pocket2 = Grams(dm().drugsInPocket_2), pocket = Grams(dm().drugsInPocket_1);

  ContinueAfterRelaunch();
  if (HasFatalFailure()) return;
  Do("wait 5");
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(Rp(), rp);
  EXPECT_EQ(lm().levelNumber(), 1);
  EXPECT_EQ(Grams(dm().drugsInPocket_2), pocket2);
  EXPECT_EQ(Grams(dm().drugsInPocket_1), pocket);
  EXPECT_EQ(cm().totalCompleteOrders, 1);
  ASSERT_GE(Index(first_), 0);
  EXPECT_NE(cm().AllClients[Index(first_)].clientOrderStatus, ClientOrderStatus::ActiveOrder);
  EXPECT_EQ(Hud(), "Cash " + std::to_string(cash) + " | RP " + std::to_string(rp) + " | Gems 00 | Level 1");

  // The second delivery of level 1 completes it: level 2, and Bath Salts is the new drug.
  std::string second = FirstWithNewOrder();
  ASSERT_FALSE(second.empty());
  int grams = Grams(cm().AllClients[Index(second)].placedOrder);
  ASSERT_LE(grams, Carried());
  Accept({second});
  if (HasFatalFailure()) return;
  int cashBefore = Cash(), rpBefore = Rp(), rpPerOrder = lm().RPOnEachOrder();
  Deliver(second);
  if (HasFatalFailure()) return;
  Do("wait 2");
  EXPECT_EQ(Cash(), cashBefore + grams * SellingPrice(DrugType::Marijuana));
  EXPECT_EQ(Rp(), rpBefore + rpPerOrder) << "the RP of the level the order was delivered at";
  EXPECT_EQ(lm().levelNumber(), 2);
  std::string unlock = Screen();
  EXPECT_TRUE(Has(unlock, "== New drug unlock panel\n  NEW DRUG UNLOCKED\n  Bath Salts")) << unlock;
  Do("tap Next");
  Do("wait 1");
  EXPECT_FALSE(Has(Screen(), "New drug unlock panel"));
  EXPECT_EQ(Hud(), "Cash " + std::to_string(Cash()) + " | RP " + std::to_string(Rp()) + " | Gems 00 | Level 2");

  // Smokey now sells the new drug too.
  Play({"goto Laptop", "use", "tap Smokey"});
  EXPECT_TRUE(Has(Screen(), "] Bath Salts")) << Screen();
  Do("tap Exit");
}

TEST_F(TheRoad, AClientLeftWaitingCancelsTheOrderWithTheRpPenalty) {
  FirstDeliveryAndSave();
  if (HasFatalFailure()) return;
  // The police's one-time hint was seen before: its dialog would stand the game still while the client waits.
  engine->prefs().SetInt("isConfigrationDialogShown", 1);
  ContinueAfterRelaunch();
  if (HasFatalFailure()) return;
  // Nor may a search of the delivery end in a bust: this client's wait is the matter here.
  PoliceManager::Instance()->TogglePolice(false);
  Do("wait 5");
  // Two orders accepted: one served (which also raises the level), the other left waiting.
  std::vector<std::string> names;
  int grams = 0;
  for (const Client& c : cm().AllClients)
    if (c.clientOrderStatus == ClientOrderStatus::NewOrder && names.size() < 2) {
      names.push_back(c.name);
      grams += Grams(c.placedOrder);
    }
  ASSERT_EQ(names.size(), 2u);
  ASSERT_LE(grams, Carried());
  Accept(names);
  if (HasFatalFailure()) return;
  const std::string& waiting = names[1];
  Deliver(names[0]);
  if (HasFatalFailure()) return;
  // The second delivery's skill pop-up shows first; the new level's panel follows it and takes Next a second later.
  Play({"wait 3", "tap Next", "wait 1"});
  ASSERT_EQ(lm().levelNumber(), 2);
  ASSERT_EQ(cm().AllClients[Index(waiting)].clientOrderStatus, ClientOrderStatus::ActiveOrder);
  int rp = Rp(), penalty = lm().RPOnEachOrderCancle(), cash = Cash(), carried = Carried();
  ASSERT_GT(rp + penalty, 0) << "enough RP to see the whole penalty";

  Do("wait 270");
  EXPECT_EQ(cm().AllClients[Index(waiting)].clientOrderStatus, ClientOrderStatus::ActiveOrder) << "still waiting";
  Do("wait 30");
  EXPECT_EQ(cm().AllClients[Index(waiting)].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  Do("wait 6");
  EXPECT_EQ(Rp(), rp + penalty);
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(Carried(), carried) << "the drugs stay with the player";
  EXPECT_EQ(cm().totalCompleteOrders, 2);
  EXPECT_EQ(Hud(), "Cash " + std::to_string(cash) + " | RP " + std::to_string(rp + penalty) + " | Gems 00 | Level 2");
}

}  // namespace
