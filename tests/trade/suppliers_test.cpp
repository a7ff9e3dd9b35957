// Suppliers: placing and reserving orders, shipping the agents, the pick-up gates, how a visit ends, the 300 s wait
// and the agent leaving.
#include "city_trade_fixture.h"
#include "platform/nav.h"
#include "shell/EventManager.h"

namespace {

using trade_testing::TradeCity;
using D = DrugType;
using S = StorageType;

// Fixture for the supplier tests: an order is placed with Order, sent out with Ship, opened with
// OpenBox, and the visit is then closed from the box. Leaving and Pending read how it ended from
// two sides, the agent's behaviour and the supplier's order flags.
class Suppliers : public TradeCity {
 protected:
  void SetUp() override {
    TradeCity::SetUp();
    pm->totalPlayerMoney = 1000;
    // DialogMessage returns an empty string for a closed dialog, so this text must not be empty,
    // or a closed dialog would pass for the storage warning.
    lm->textForMakeStorageEmptyInDarkWeb = "Make room in your bag and pockets first (store some drugs at home).";
    EventManager::SupplierOrderRecived.Add(this, "count", [this](int s) { ++received[s]; });
  }
  // Ships the placed orders and lets the agents run their first frame; the player stands 3 m from the point.
  void Ship(int nearSupplier = 0) {
    // nearSupplier decides just where the player stands; ShipClientOrder sends out the pending
    // orders of the other suppliers too. At 3 m the player is inside the ten metres that keep a
    // leaving agent visible.
    PlacePlayer(refs->supplierPoints[nearSupplier]->transform().position() + platform::Vector3{3, 0, 0});
    sm->ShipClientOrder();
    engine->Step();
  }
  // A failed ASSERT leaves this helper, not the calling test, so the test goes on with the box
  // closed.
  void OpenBox(int supplier) {
    Agent(supplier).PickUpItem();
    ASSERT_TRUE(lm->isSupplierDeliverPanelOpen);
  }
  // Three signs must hold together: the agent heads for its hide point, can no longer be used, and
  // has a hide attempt scheduled.
  bool Leaving(int supplier) {
    SupplierModel& a = Agent(supplier);
    return a._goToHidePoint && AgentObject(supplier).tag == "Untagged" && a.IsCallPending("HideSupplierModel");
  }
  // Placing sets the delivery flag and shipping sets the sent flag, so a finished or cancelled
  // visit must have cleared both.
  bool Pending(int supplier) {
    return sm->suppliers[supplier].isOrderSent || sm->suppliers[supplier].isSupplierHaveDrugsForDelivery;
  }
  // The message of the confirmation dialog while it shows.
  std::string DialogMessage() {
    platform::Object* dialog = refs->ConfirmationDialog.get();
    if (!dialog || !dialog->activeInHierarchy()) return "";
    // The text sits three levels down, the first child at each level; a change to the dialog's
    // layout must be followed here.
    auto* text = dialog->transform().GetChild(0).GetChild(0).GetChild(0).object().GetComponent<platform::Text>();
    return text ? text->text : "";
  }
  // Order-received events counted by supplier index. Comparing the whole map also catches an event
  // raised for a supplier that should have none.
  std::map<int, int> received;
};

TEST_F(Suppliers, PlacingTurnsTheComposedRowsIntoThePendingOrder) {
  Supplier& s = sm->suppliers[0];
  sm->PlaceOrderToSupplier(0);
  EXPECT_FALSE(s.isSupplierHaveDrugsForDelivery) << "all rows at 0 g";
  EXPECT_TRUE(s.requestedDrugs.empty());

  s.drugItemForSuply[0].quantity = 4;
  s.drugItemForSuply[0].totalPrice = 40;
  // This row's total price is left at 0 and the pending line is expected to show 0 as well:
  // placing takes the row's own price and does not work one out from the grams. Row 1 stays at 0 g
  // and is skipped, so row 2 becomes the second line.
  s.drugItemForSuply[2].quantity = 2;
  s.totalDrugMoney = 80;
  sm->PlaceOrderToSupplier(0);
  ASSERT_EQ(s.requestedDrugs.size(), 2u);
  EXPECT_EQ(s.requestedDrugs[0].drugType, D::Marijuana);
  EXPECT_EQ(s.requestedDrugs[1].drugType, D::Heroin);
  EXPECT_EQ(s.requestedDrugs[1].quantity, 2);
  EXPECT_EQ(s.requestedDrugs[1].totalPrice, 0);
  EXPECT_TRUE(s.isSupplierHaveDrugsForDelivery);
  EXPECT_FALSE(s.isOrderSent);
  EXPECT_EQ(sm->GetTotalSupplierQuanitity(0), 0) << "the page starts over";
  EXPECT_EQ(s.totalDrugMoney, 0);

  Order(0, {{D::Bath_salts, 3}});
  ASSERT_EQ(s.requestedDrugs.size(), 1u) << "placing again replaces the pending lines";
  EXPECT_EQ(s.requestedDrugs[0].drugType, D::Bath_salts);
}

TEST_F(Suppliers, OtherSuppliersPendingOrdersReserveGramsAndCost) {
  Order(0, {{D::Marijuana, 6}, {D::Heroin, 2}});
  Order(1, {{D::Blue_ice, 4}});
  // Added directly with a price of 0, so the expected cost can come only from grams times the
  // buying price: 4 * 25 + 3 * 10 = 130.
  sm->suppliers[1].requestedDrugs.push_back(DrugsForSuplier{D::Marijuana, 3, 0});
  EXPECT_EQ(sm->GetTotalAquiredSpace(0), 7) << "supplier 1's lines only";
  EXPECT_EQ(sm->GetTotalPriceOfAcquiredDrugs(0), 4 * 25 + 3 * 10);
  EXPECT_EQ(sm->GetTotalAquiredSpace(1), 8);
  // The summary is rebuilt for the supplier asked about last. After the call for supplier 1 it
  // holds supplier 0's 6 g alone; after the call for supplier 2 it holds 6 + 3 = 9 g, hence 90.
  const DrugsForSuplier* marijuana = dm->allDrugsToSupply.Find(D::Marijuana);
  ASSERT_NE(marijuana, nullptr);
  EXPECT_EQ(marijuana->quantity, 6);
  EXPECT_EQ(marijuana->totalPrice, 60);
  EXPECT_EQ(sm->GetTotalAquiredSpace(2), 15);
  EXPECT_EQ(dm->allDrugsToSupply.Find(D::Marijuana)->totalPrice, 90) << "grams of both at the buying price";

  // The lines stay in the list, so the drop from 15 g to 8 g shows that the delivery flag decides
  // what is reserved, not the presence of lines.
  sm->suppliers[1].isSupplierHaveDrugsForDelivery = false;  // its visit ended with lines left over
  EXPECT_EQ(sm->GetTotalAquiredSpace(2), 8);
}

TEST_F(Suppliers, TheBuyButtonHidesOnlyWhenEveryUnlockedLineIsFull) {
  lm->_globalLevelNumber = 1;  // 8 g per row; only Marijuana unlocked
  EXPECT_FALSE(sm->CanHideBuyDrugButton(0)) << "no pending order";
  Order(0, {{D::Marijuana, 8}, {D::Heroin, 3}});
  EXPECT_TRUE(sm->CanHideBuyDrugButton(0)) << "the locked heroin line does not count";
  Order(0, {{D::Marijuana, 7}});
  EXPECT_FALSE(sm->CanHideBuyDrugButton(0));
  lm->_globalLevelNumber = 3;  // 32 g; Marijuana to Heroin unlocked
  // Both lines stand at the 32 g limit although the order has no line for the unlocked drug
  // between them, so fullness is judged on the lines ordered. Below, 30 g in one line is enough to
  // keep the button.
  Order(0, {{D::Marijuana, 32}, {D::Heroin, 32}});
  EXPECT_TRUE(sm->CanHideBuyDrugButton(sm->suppliers[0]));
  Order(0, {{D::Marijuana, 32}, {D::Heroin, 30}});
  EXPECT_FALSE(sm->CanHideBuyDrugButton(sm->suppliers[0]));
}

TEST_F(Suppliers, ShippingSendsEachPendingAgentToItsMeetingPoint) {
  Order(0, {{D::Marijuana, 6}});
  Order(2, {{D::Cocaine, 2}});
  Ship();
  for (int s : {0, 2}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(AgentObject(s).activeSelf());
    EXPECT_TRUE(sm->suppliers[s].isOrderSent);
    EXPECT_EQ(AgentObject(s).transform().position(), refs->supplierPoints[s]->transform().position());
    EXPECT_EQ(AgentObject(s).tag, "Usable");
    EXPECT_EQ(Agent(s).supplierIndex, s);
  }
  EXPECT_FALSE(AgentObject(1).activeSelf());
  EXPECT_TRUE(sm->isSupplierWaiting());
  // The lookup goes from an agent's scene object back to its supplier index; an object that is no
  // agent, such as the player, gives kMissingIndex.
  EXPECT_EQ(sm->FindSupplierIndex(&AgentObject(2)), 2);
  EXPECT_EQ(sm->FindSupplierIndex(refs->FirstPersonPlayer.get()), kMissingIndex);
}

// One row of the pick-up table: the state before the player uses the agent, then the three
// outcomes expected.
struct Gate {
  const char* what;
  int grams;        // pending Marijuana (10 a gram)
  int carriedFree;  // free grams in bag and pockets
  int cash, uncharged;
  bool opens, storageDialog, fundsDialog;
};

TEST_F(Suppliers, ThePickUpBoxOpensOnlyWithRoomForTheWholeOrderAndCashForItAndForEarlierPickUps) {
  const Gate gates[] = {
      {"nothing pending", 0, 38, 1000, 0, false, false, false},
      {"8 g free for 10 g", 10, 8, 1000, 0, false, true, false},
      {"exactly 10 g free", 10, 10, 1000, 0, true, false, false},
      {"cash below the cost", 10, 38, 99, 0, false, false, true},
      {"cash exactly the cost", 10, 38, 100, 0, true, false, false},
      {"an uncharged pick-up cost counts too", 10, 38, 150, 60, false, false, true},
      {"cash covers both", 10, 38, 160, 60, true, false, false},
      {"room is tested before cash", 10, 8, 0, 0, false, true, false},
  };
  // This order serves to get the agent out to its point. The loop then rewrites the pending lines
  // in place, so the agent need not be shipped again for each row.
  Order(0, {{D::Marijuana, 2}});
  Ship();
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.what);
    log_.Clear();
    // The dialog, the panel flag and the last lack-of-cash call outlive a row; without this reset
    // an earlier result would count for the next one.
    refs->ConfirmationDialog->SetActive(false);
    lm->isSupplierDeliverPanelOpen = false;
    lm->lackOfCashLastCall.clear();
    lm->tempMoney = g.uncharged;
    pm->totalPlayerMoney = g.cash;
    // The load goes into the bag alone. With 10 g free it is 28 g, leaving 2 g in the bag and 8 g
    // in the pockets, so the row passes only if the room of both is added up.
    int carried = 38 - g.carriedFree;  // of bag 30 and pockets 8
    Put(S::Bag, carried ? std::vector<SellableDrug>{Line(D::Molly, carried)} : std::vector<SellableDrug>{});
    sm->suppliers[0].requestedDrugs.clear();
    // At 10 a gram, 10 g cost 100. With 60 still uncharged the player needs 160, so 150 is refused
    // and 160 is accepted.
    if (g.grams) sm->suppliers[0].requestedDrugs.push_back(DrugsForSuplier{D::Marijuana, g.grams, 0});
    sm->suppliers[0].isSupplierHaveDrugsForDelivery = g.grams > 0;
    Agent(0).PickUpItem();
    EXPECT_EQ(lm->isSupplierDeliverPanelOpen, g.opens);
    EXPECT_EQ(DialogMessage() == lm->textForMakeStorageEmptyInDarkWeb, g.storageDialog);
    EXPECT_EQ(lm->lackOfCashLastCall == "Darkweb", g.fundsDialog);
    if (g.opens) {
      EXPECT_EQ(In(S::Supplier_Box), (trade_testing::Grams{{D::Marijuana, g.grams}}));
      EXPECT_EQ(lm->currentSupplierModle.get(), &Agent(0));
    }
  }
}

TEST_F(Suppliers, TakingEverythingOrPressingDoneEndsTheVisitAtOnce) {
  Order(0, {{D::Marijuana, 4}});
  Order(1, {{D::Blue_ice, 6}, {D::Molly, 2}});
  Ship();
  OpenBox(0);
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Marijuana, 4);
  CloseBoxWithBack(Agent(0));
  EXPECT_TRUE(Leaving(0)) << "nothing left: it walks off";
  EXPECT_FALSE(Pending(0));
  EXPECT_FALSE(Agent(0)._isTimerRunning);

  OpenBox(1);
  dm->MoveDrugItem(S::Bag, S::Supplier_Box, D::Blue_ice, 2);
  lm->isSupplierDeliverPanelOpen = false;
  // The true argument stands for pressing done: the agent leaves at once although lines remain,
  // where closing with back would start the wait.
  Agent(1).StartTimerForUncompleteDrugOrder(true);
  EXPECT_TRUE(Leaving(1)) << "done with lines left";
  EXPECT_FALSE(Pending(1));
  ASSERT_EQ(sm->suppliers[1].requestedDrugs.size(), 2u) << "the lines not taken stay";
  EXPECT_EQ(sm->suppliers[1].requestedDrugs[0].quantity, 4);
  EXPECT_EQ(received, (std::map<int, int>{{0, 1}, {1, 1}}));
}

TEST_F(Suppliers, APartialPickUpWaitsOnceForFiveMinutesWithAReminderEachMinute) {
  Order(0, {{D::Marijuana, 6}});
  Ship();
  OpenBox(0);
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Marijuana, 2);
  CloseBoxWithBack(Agent(0));
  SupplierModel& agent = Agent(0);
  EXPECT_TRUE(agent._isTimerRunning);
  EXPECT_FALSE(Leaving(0));
  // These 30 s and the 30.1 s below make up the first minute, the extra 0.1 s putting each reading
  // just after a tick. Had the second closing restarted the wait, the first reading would not be
  // down to 240 yet.
  engine->StepSeconds(30);
  OpenBox(0);
  CloseBoxWithBack(agent);  // closing again does not start the wait over
  EXPECT_EQ(received[0], 1) << "raised once per visit";
  // Far beyond ten metres, so the hide at the end of the wait succeeds at its first attempt.
  PlacePlayer({500, 0, 500});
  std::vector<int> left;
  for (int minute = 1; minute <= 4; ++minute) {
    engine->StepSeconds(minute == 1 ? 30.1 : 60);
    left.push_back(agent._waitTime);
  }
  EXPECT_EQ(left, (std::vector<int>{240, 180, 120, 60}));
  EXPECT_TRUE(AgentObject(0).activeSelf());
  engine->StepSeconds(60);
  EXPECT_FALSE(AgentObject(0).activeSelf()) << "hidden right after the fifth reminder";
}

TEST_F(Suppliers, AfterTheWaitTheOrderIsCancelledAndNotShippedAgain) {
  lm->_globalLevelNumber = 4;
  Order(0, {{D::Marijuana, 6}});
  Order(1, {{D::Blue_ice, 10}});
  Ship(1);
  for (int s : {0, 1}) {
    EXPECT_TRUE(AgentObject(s).activeSelf());
    EXPECT_TRUE(sm->suppliers[s].isOrderSent);
  }
  OpenBox(1);
  dm->MoveDrugItem(S::Bag, S::Supplier_Box, D::Blue_ice, 5);
  CloseBoxWithBack(Agent(1));
  // 12 m is just past the ten-metre limit, so the agent can vanish as soon as the 300 s are over.
  PlacePlayer(refs->supplierPoints[1]->transform().position() + platform::Vector3{12, 0, 0});
  engine->StepSeconds(301);
  EXPECT_FALSE(AgentObject(1).activeSelf());
  EXPECT_FALSE(Pending(1)) << "cancelled, as the reminders warned";
  EXPECT_TRUE(AgentObject(0).activeSelf()) << "the other agent still waits";
  // Shipping again with no new order shows that the cancelled one is no longer picked up.
  sm->ShipClientOrder();
  engine->Step();
  EXPECT_FALSE(AgentObject(1).activeSelf()) << "not sent out again unasked";
}

TEST_F(Suppliers, AnAgentHidesOnlyOnceThePlayerIsMoreThanTenMetresAway) {
  Order(0, {{D::Marijuana, 2}});
  Ship();
  platform::Vector3 start = AgentObject(0).transform().position();
  OpenBox(0);
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Marijuana, 2);
  CloseBoxWithBack(Agent(0));
  // Measured before the walk, as the later check compares the remaining distance with this one.
  float toHide = platform::Vector3::Distance(start, Agent(0)._target);
  // The player follows the agent closely.
  for (int i = 0; i < 40 * 60; ++i) {
    PlacePlayer(AgentObject(0).transform().position() + platform::Vector3{2, 0, 0});
    engine->Step();
  }
  EXPECT_TRUE(AgentObject(0).activeSelf());
  EXPECT_LT(platform::Vector3::Distance(AgentObject(0).transform().position(), Agent(0)._target), toHide)
      << "it walks towards its hide point";
  EXPECT_TRUE(Agent(0).IsCallPending("HideSupplierModel")) << "tries again every 15 s";
  // Well away, on the side it walks away from.
  platform::Vector3 at = AgentObject(0).transform().position();
  // The player is put on the far side from the hide point, so the agent's walking widens the 11 m
  // gap. The height is dropped to keep the offset level, and an agent already at its target gives
  // a zero vector, hence the fixed direction as fallback.
  platform::Vector3 away = at - Agent(0)._target;
  away.y = 0;
  PlacePlayer(at + (away.SqrLength() > 1e-6f ? away.Normalized() : platform::Vector3{1, 0, 0}) * 11.0f);
  // Slightly more than one 15 s interval, so one retry falls within it wherever the cycle stands.
  engine->StepSeconds(15.1);
  EXPECT_FALSE(AgentObject(0).activeSelf());
}

TEST_F(Suppliers, ShippingToAnAgentStillWalkingOffStartsAFreshVisit) {
  Order(0, {{D::Marijuana, 2}});
  Ship();
  OpenBox(0);
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Marijuana, 2);
  CloseBoxWithBack(Agent(0));
  // Long enough for the agent to leave its point, yet short of the 15 s hide attempt, which must
  // still be pending when the new order ships.
  engine->StepSeconds(5);
  ASSERT_TRUE(Leaving(0));
  Order(0, {{D::Heroin, 2}});
  Ship();
  SupplierModel& agent = Agent(0);
  EXPECT_EQ(AgentObject(0).tag, "Usable");
  EXPECT_FALSE(agent._goToHidePoint);
  EXPECT_FALSE(agent.IsCallPending("HideSupplierModel"));
  EXPECT_EQ(AgentObject(0).transform().position(), refs->supplierPoints[0]->transform().position());
  // With the player far off, distance cannot keep the agent visible; if the first visit's hide
  // call had survived, it would fire within these 20 s.
  PlacePlayer({500, 0, 500});
  engine->StepSeconds(20);
  EXPECT_TRUE(AgentObject(0).activeSelf()) << "the old hide does not fire";
  EXPECT_EQ(AgentObject(0).transform().position(), refs->supplierPoints[0]->transform().position()) << "it waits";
  OpenBox(0);
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Heroin, 2);
  CloseBoxWithBack(agent);
  EXPECT_EQ(received[0], 2) << "one event per visit";
}

TEST_F(Suppliers, AFailedBribeCancelsTheWaitingAgentsOnly) {
  Order(0, {{D::Marijuana, 2}});
  Ship();
  Order(1, {{D::Blue_ice, 2}});  // placed after the exit: not shipped yet
  // At 30 m the player does not hold the agent back, so the first hide attempt after the
  // cancellation succeeds.
  PlacePlayer(refs->supplierPoints[0]->transform().position() + platform::Vector3{-30, 0, 0});
  sm->cancelOrderDueToPolice();
  EXPECT_FALSE(Pending(0));
  EXPECT_TRUE(Leaving(0));
  EXPECT_TRUE(sm->suppliers[1].isSupplierHaveDrugsForDelivery) << "an unshipped order survives";
  EXPECT_FALSE(sm->CanHideBuyDrugButton(0)) << "the page is editable again";
  engine->StepSeconds(15.1);
  EXPECT_FALSE(AgentObject(0).activeSelf());
}

}  // namespace
