// A supplier's order page: the rows, plus and minus with their step and maximum, holding a button, the running
// total, and the checks of the buy button.
#include "darkweb_fixture.h"
#include "platform/device.h"
#include "story/FreeTipsManager.h"

namespace {

using trade_testing::DarkWebCity;
using D = DrugType;
using S = StorageType;
using Status = ClientOrderStatus;

class OrderPanel : public DarkWebCity {
 protected:
  // The page of a supplier, signed in at a level.
  void OpenPage(int supplier, int level = 1) {
    lm->SetLevelNumber(level);
    SignIn();
    if (supplier != 0) Tap(ContactRow(sm->suppliers[supplier].name));
  }
  // The order row of a drug on the open page.
  int RowOf(int supplier, D drug) {
    const auto& rows = sm->suppliers[supplier].drugItemForSuply;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (rows[i].drugType == drug) return i;
    return -1;
  }
  void PressTrigger(Obj* button, bool down) {
    auto* t = button->GetComponent<platform::PointerTrigger>();
    platform::PointerData d{};
    if (down)
      t->onDown.Invoke(d);
    else
      t->onUp.Invoke(d);
  }
  int Wallet(int cash) { return pm->totalPlayerMoney = cash; }
};

TEST_F(OrderPanel, RowsShowTheUnlockedDrugsWithCapitalisedNames) {
  auto shownNames = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
      if (Shown(OrderRow(i))) names.push_back(TextOf(Child(OrderRow(i), 5)));
    return names;
  };
  OpenPage(0, 2);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Marijuana", "Bath Salts"}));
  Leave();

  OpenPage(1, 6);
  EXPECT_EQ(TextOf(Child(OrderPage(), 1)), "Frost");
  EXPECT_EQ(TextOf(Child(OrderPage(), 2)), sm->suppliers[1].discription);
  EXPECT_EQ(SpriteOf(Child(OrderPage(), 0)), sm->suppliers[1].pic);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Blue Ice", "Molly", "Fentanyl"}));
  EXPECT_EQ(SpriteOf(Child(OrderRow(0), 0)), "drug_blueice");
  EXPECT_EQ(TextOf(Child(OrderRow(0), 1)), "0g");
  EXPECT_EQ(TextOf(Child(OrderRow(0), 2)), "0c");
  Leave();

  OpenPage(2, 8);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Cocaine", "Dmt Powder"})) << "Ketamine is still locked";
}

// The step grows with the level: 1 g to level 3, then level / 2.
TEST_F(OrderPanel, PlusAndMinusStepByTheLevel) {
  const int steps[] = {1, 1, 1, 2, 2, 3, 3, 4, 4};
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    OpenPage(0, level);
    Tap(Plus(0));
    EXPECT_EQ(Grams(0, D::Marijuana), steps[level - 1]);
    EXPECT_EQ(lm->_drugQuantityMultiplier, steps[level - 1]);
    EXPECT_EQ(TextOf(Child(OrderRow(0), 2)), std::to_string(10 * steps[level - 1]) + "c");
    Leave();
  }
}

TEST_F(OrderPanel, PlusStopsAtTheMaximumAndMinusNeverGoesBelowNothing) {
  OpenPage(0, 4);
  ASSERT_EQ(lm->MaxOrderFromSupplier(), 40);
  for (int i = 0; i < 20; ++i) Tap(Plus(0));
  EXPECT_EQ(Grams(0, D::Marijuana), 40);
  EXPECT_EQ(OrderMessage(), "");
  int clicks = Plays("buttonClick_DarkWeb");
  platform::Device& device = engine->GetSystem<platform::Device>();
  int vibrations = device.vibrations();
  Tap(Plus(0));
  EXPECT_EQ(Grams(0, D::Marijuana), 40) << "the 21st press is refused";
  EXPECT_EQ(OrderMessage(), lm->maxQuantityReachedText);
  EXPECT_EQ(device.vibrations(), vibrations + 1) << "the phone shakes once";
  EXPECT_EQ(TotalText(), "Total: 400c");
  EXPECT_EQ(Plays("buttonClick_DarkWeb"), clicks + 1);
  Wait(5.1);
  EXPECT_EQ(OrderMessage(), "");

  // Minus takes at most what the row holds, and the total falls by exactly that row's price.
  Leave();
  OpenPage(0, 4);
  Tap(Plus(0));
  Tap(Plus(0));
  sm->suppliers[0].drugItemForSuply[0].quantity = 3;  // an odd amount, as a cart leaves it
  sm->suppliers[0].totalDrugMoney = 30;
  Tap(Minus(0));
  EXPECT_EQ(Grams(0, D::Marijuana), 1);
  EXPECT_EQ(TotalText(), "Total: 10c");
  Tap(Minus(0));
  EXPECT_EQ(Grams(0, D::Marijuana), 0);
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 0);
  EXPECT_EQ(TotalText(), "") << "the total group hides at 0";
  Tap(Minus(0));
  EXPECT_EQ(Grams(0, D::Marijuana), 0);
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 0) << "never negative";
  EXPECT_EQ(TextOf(Child(OrderRow(0), 1)), "0g");
}

// At level 4 a step is 2 g: held 0.95 s, the steps at 0.5, 0.6, 0.7, 0.8 and 0.9 s add 10 g.
TEST_F(OrderPanel, HoldingPlusRepeatsTheStepButNotDuringTheTutorial) {
  OpenPage(0, 4);
  PressTrigger(Plus(0), true);
  Wait(0.45);
  EXPECT_EQ(Grams(0, D::Marijuana), 0) << "nothing before half a second";
  Wait(0.5);
  EXPECT_EQ(Grams(0, D::Marijuana), 10);
  PressTrigger(Plus(0), false);
  Wait(0.5);
  EXPECT_EQ(Grams(0, D::Marijuana), 10) << "letting go stops it";
  EXPECT_FALSE(lm->isQuantityRunning);

  // A quick tap and then a hold: the hold repeats from its own press, ten steps in 1.45 s.
  PressTrigger(Minus(0), true);
  Wait(0.2);
  PressTrigger(Minus(0), false);
  Wait(0.1);
  PressTrigger(Plus(0), true);
  Wait(0.45);
  EXPECT_EQ(Grams(0, D::Marijuana), 10) << "the tap's repeat does not step for the hold";
  Wait(1.0);
  EXPECT_EQ(Grams(0, D::Marijuana), 30);
  PressTrigger(Plus(0), false);
  Wait(0.5);
  EXPECT_FALSE(lm->isQuantityRunning);

  Leave();
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  SignIn();
  Tap(ContactRow("Smokey"));
  PressTrigger(Plus(0), true);
  Wait(2);
  PressTrigger(Plus(0), false);
  Plus(0)->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(Grams(0, D::Marijuana), 2) << "only the click's own step on release";
}

// Cash must cover this page and what the other placed orders will cost; grams must fit bag and pockets.
TEST_F(OrderPanel, BuyChecksCashThenGramsThenCapacityThenFreeSpace) {
  struct Case {
    const char* what;
    int cash;
    int grams;            // of Marijuana at 10 each, on supplier 0's page
    int carried;          // grams already in the bag
    std::string message;  // "" when the order is placed
    const char* event;
  };
  // Another supplier holds a placed order of 4 g Blue Ice at 25 each. Bag and pockets hold 30 + 2 x 4 grams.
  const std::string reserved = "You don't have enough cash.\n <size=50%>100 reserved for your previously placed order";
  const std::vector<Case> cases = {
      {"cash covers page and reserve", 140, 4, 0, "", "GP_SO_LN4_placed"},
      {"one short of page and reserve", 139, 4, 0, reserved, "GP_SO_LN4_less_cash"},
      {"short of the page itself", 39, 4, 0, "You don't have enough cash.", "GP_SO_LN4_less_cash"},
      {"nothing chosen", 1000, 0, 0, "Choose how many grams you want first.", nullptr},
      {"more than bag and pockets hold", 1000, 36, 0, "too much", "GP_SO_LN4_less_bag_space"},
      {"exactly the free space", 1000, 20, 14, "", "GP_SO_LN4_placed"},
      {"two grams over the free space", 1000, 22, 14, "make room", "GP_SO_LN4_less_bag_space"},
  };
  lm->textForInsufficientStorageInDarkWeb = "too much";
  lm->textForMakeStorageEmptyInDarkWeb = "make room";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s : {0, 1}) {
      sm->suppliers[s].requestedDrugs.clear();
      sm->suppliers[s].isSupplierHaveDrugsForDelivery = false;
      sm->suppliers[s].isOrderSent = false;
    }
    Put(S::Bag, c.carried ? std::vector<SellableDrug>{Line(D::Heroin, c.carried)} : std::vector<SellableDrug>{});
    OpenPage(0, 4);
    Order(1, {{D::Blue_ice, 4}});
    Wallet(c.cash);
    for (int g = 0; g < c.grams; g += 2) Tap(Plus(0));
    engine->GetSystem<platform::Analytics>().events().ClearRecorded();
    Tap(BuyButton());
    bool placed = sm->suppliers[0].isSupplierHaveDrugsForDelivery;
    if (c.message.empty()) {
      EXPECT_TRUE(placed);
      EXPECT_EQ(DialogMessage(), "Order Placed!\n <size=40>Go and collect your order from supplier.");
    } else {
      EXPECT_FALSE(placed);
      EXPECT_EQ(DialogMessage(), c.message);
      EXPECT_EQ(Grams(0, D::Marijuana), c.grams) << "a refused buy keeps the rows";
    }
    if (c.event) {
      EXPECT_TRUE(Sent(c.event)) << c.event;
    }
    EXPECT_EQ(pm->totalPlayerMoney, c.cash) << "nothing is paid here";
    EXPECT_FALSE(lm->quanitityOnSupplierOrder);
    CloseDialog();
    Leave();
    Wait(0.5);
  }
}

TEST_F(OrderPanel, TheCashDialogOffersTheStoreAndOkayAndRemembersWhereCashRanShort) {
  NoRewardedVideos();
  OpenPage(0, 4);
  Wallet(5);
  Tap(Plus(0));
  int errors = Plays("errorSound");
  Tap(BuyButton());
  EXPECT_EQ(DialogMessage(), "You don't have enough cash.");
  EXPECT_EQ(lm->lackOfCashLastCall, "Darkweb");
  EXPECT_EQ(Plays("errorSound"), errors + 1);
  EXPECT_FALSE(DialogButtonShown(1)) << "no video is ready to pay the cash";
  EXPECT_TRUE(DialogButtonShown(0));
  EXPECT_TRUE(DialogButtonShown(2));
  Tap(Child(Child(Child(Child(refs->ConfirmationDialog.get(), 0), 0), 1), 0));
  EXPECT_EQ(DialogMessage(), "");
}

// Level 4 with the 60 g bag; another supplier holds a placed 30 g Blue Ice order (750 reserved).
TEST_F(OrderPanel, TheReservedAmountOfAnotherOrderCountsAgainstTheCash) {
  dm->maxBagCapecity = 60;
  Order(1, {{D::Blue_ice, 30}});
  for (int cash : {849, 850}) {
    SCOPED_TRACE(cash);
    OpenPage(0, 4);
    Wallet(cash);
    sm->suppliers[0].drugItemForSuply[RowOf(0, D::Marijuana)].quantity = 0;
    for (int i = 0; i < 5; ++i) Tap(Plus(0));
    Tap(BuyButton());
    if (cash == 849) {
      EXPECT_EQ(DialogMessage(),
                "You don't have enough cash.\n <size=50%>750 reserved for your previously placed order");
      EXPECT_FALSE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
    } else {
      EXPECT_TRUE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
      ASSERT_EQ(sm->suppliers[0].requestedDrugs.size(), 1u);
      EXPECT_EQ(sm->suppliers[0].requestedDrugs[0].quantity, 10);
      EXPECT_TRUE(DialogButtonShown(3)) << "the instant-collect video, outside the tutorial";
    }
    CloseDialog();
    Leave();
    Wait(0.5);
  }

  // During the tutorial the order-placed dialog offers no video.
  sm->suppliers[0].requestedDrugs.clear();
  sm->suppliers[0].isSupplierHaveDrugsForDelivery = false;
  sm->suppliers[0].isOrderSent = false;
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  lm->SetLevelNumber(4);
  SignIn();
  Tap(ContactRow("Smokey"));
  Tap(Plus(0));
  Tap(BuyButton());
  EXPECT_TRUE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
  EXPECT_FALSE(DialogButtonShown(3));
}

// Up to showFreeTipsUntillLevel an order must serve the waiting client orders.
TEST_F(OrderPanel, EarlyOrdersMustServeTheWaitingClients) {
  ASSERT_EQ(refs->showFreeTipsUntillLevel, 2);
  Client a;
  a.placedOrder = {Line(D::Marijuana, 6), Line(D::Bath_salts, 2)};
  Client b;
  b.placedOrder = {Line(D::Marijuana, 3)};
  Client c;
  c.placedOrder = {Line(D::Marijuana, 3)};
  const std::vector<Client> waiting = {a, b, c};
  Put(S::Storage, {Line(D::Marijuana, 1)});
  FreeTipsManager* tips = FreeTipsManager::Instance();
  tips->isTutorialCompleted = true;

  struct Case {
    const char* what;
    int marijuana, bathSalts;
    bool placed;
    bool clientsWaiting = true;
  };
  // Needed: 3 g Marijuana (the smallest below the level's 4 g) and 2 g Bath Salts. One gram is in the drawer.
  const std::vector<Case> cases = {
      {"serves both", 2, 2, true},
      {"too little of a needed drug", 2, 1, false},
      {"a needed drug left out is fine", 2, 0, true},
      {"one gram short with the drawer", 1, 2, false},
      {"a needed drug's row at 0 g is skipped", 0, 2, true},
      // Placed, but it serves no one: the tips do not count it.
      {"no order waits for these drugs", 2, 1, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cm->newClientOrderList = k.clientsWaiting ? waiting : std::vector<Client>{};
    OpenPage(0, 2);
    auto& rows = sm->suppliers[0].drugItemForSuply;
    rows[RowOf(0, D::Marijuana)].quantity = k.marijuana;
    rows[RowOf(0, D::Bath_salts)].quantity = k.bathSalts;
    sm->suppliers[0].totalDrugMoney = 10 * k.marijuana + 15 * k.bathSalts;
    tips->isOrderPlaced = false;
    lm->OnBuyBtnClickFromSupllierOderPanel();
    EXPECT_EQ(sm->suppliers[0].isSupplierHaveDrugsForDelivery, k.placed);
    EXPECT_EQ(Shown(refs->policeBribePanel.get()), !k.placed) << "a refused order says why in the tip";
    EXPECT_EQ(tips->isOrderPlaced, k.placed && k.clientsWaiting);
    lm->HideNewLookConfigrationPanel();
    sm->suppliers[0].requestedDrugs.clear();
    sm->suppliers[0].isSupplierHaveDrugsForDelivery = false;
    CloseDialog();
    Leave();
    Wait(0.5);
    sm->suppliers[0].isOrderSent = false;
  }

  // Past the early levels the same short order is placed.
  OpenPage(0, 3);
  sm->suppliers[0].drugItemForSuply[RowOf(0, D::Bath_salts)].quantity = 1;
  sm->suppliers[0].totalDrugMoney = 15;
  lm->OnBuyBtnClickFromSupllierOderPanel();
  EXPECT_TRUE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
}

TEST_F(OrderPanel, ABuyReopensTheScreenWhoseSignInShipsTheOrderAndLocksItsPage) {
  OpenPage(1, 4);
  Tap(Plus(0));
  int correct = Plays("correctPanelSound");
  Tap(BuyButton());
  EXPECT_EQ(Plays("correctPanelSound"), correct + 1);
  EXPECT_TRUE(sm->suppliers[1].isSupplierHaveDrugsForDelivery);
  EXPECT_FALSE(sm->suppliers[1].isOrderSent);
  EXPECT_TRUE(Plus(0)->GetComponent<platform::Button>()->interactable) << "refreshed, editable until shipped";
  Wait(0.2);
  EXPECT_TRUE(sm->suppliers[1].isOrderSent);
  EXPECT_EQ(TextOf(Child(OrderPage(), 1)), "Smokey") << "the sign-in pressed the first supplier";
  CloseDialog();
  Tap(ContactRow("Frost"));
  EXPECT_FALSE(Plus(0)->GetComponent<platform::Button>()->interactable);
  EXPECT_TRUE(Shown(Child(OrderPage(), 8)));
  EXPECT_FALSE(Shown(BuyButton()));
}

// A placed but not yet shipped order that already holds the maximum of every unlocked drug locks the page too.
TEST_F(OrderPanel, AFullPlacedOrderLocksThePage) {
  SignIn();
  Order(0, {{D::Marijuana, lm->MaxOrderFromSupplier()}});
  ASSERT_FALSE(sm->suppliers[0].isOrderSent);
  lm->OnSupplierButtonClick(*ContactRow("Smokey"), 0, false);
  EXPECT_FALSE(Plus(0)->GetComponent<platform::Button>()->interactable);
  EXPECT_TRUE(Shown(Child(OrderPage(), 8)));
  EXPECT_FALSE(Shown(BuyButton()));
}

}  // namespace
