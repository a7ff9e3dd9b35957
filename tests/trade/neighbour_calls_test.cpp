// What the trade screens ask of the parts of the game around them: the store's tabs, the police, the quests, the
// touch controls and the laptop's glow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "darkweb_fixture.h"
#include "mapstore/ShopManager.h"
#include "shell/GameManager.h"
#include "shell/effects/AnimateGlow.h"
#include "story/QuestsManager.h"
#include "trade/SupplierModel.h"
#include "world/PoliceManager.h"
#include "world/RunBtnManager.h"

namespace {

using trade_testing::DarkWebCity;

class NeighbourCalls : public DarkWebCity {
 protected:
  Obj* DialogButton(int i) { return Child(Child(Child(Child(refs->ConfirmationDialog.get(), 0), 0), 1), i); }
};

// The order page's get-credits and upgrade-bag buttons lead to the store, remembering that it was opened from the
// dark web; the okay button only closes. Either way the dialog is gone.
TEST_F(NeighbourCalls, TheOrderPagesRefusalButtonsLeadToTheStoresTabs) {
  struct Case {
    const char* what;
    bool shortOfCash;  // else short of room
    int button;        // 0 okay, 2 the store's button
    int storeOpenIndex;
  };
  const std::vector<Case> cases = {
      {"no cash, get credits", true, 2, 2},
      {"no cash, okay", true, 0, 50},
      {"no room, upgrade bag", false, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm->storeOpenIndex = 50;
    sm->suppliers[0].requestedDrugs.clear();
    sm->suppliers[0].isSupplierHaveDrugsForDelivery = false;
    Put(StorageType::Bag, c.shortOfCash ? std::vector<SellableDrug>{} : std::vector<SellableDrug>{Line(DrugType::Heroin, 30)});
    Put(StorageType::Pocket_1, c.shortOfCash ? std::vector<SellableDrug>{} : std::vector<SellableDrug>{Line(DrugType::Heroin, 4)});
    Put(StorageType::Pocket_2, c.shortOfCash ? std::vector<SellableDrug>{} : std::vector<SellableDrug>{Line(DrugType::Heroin, 4)});
    pm->totalPlayerMoney = c.shortOfCash ? 0 : 1000;
    SignIn();
    Tap(Plus(0));
    Tap(BuyButton());
    ASSERT_NE(DialogMessage(), "");
    ASSERT_TRUE(DialogButtonShown(c.button));
    Tap(DialogButton(c.button));
    EXPECT_FALSE(Shown(refs->ConfirmationDialog.get()));
    EXPECT_EQ(lm->storeOpenIndex, c.storeOpenIndex);
    Leave();
    Wait(0.5);
  }
}

// The order-placed dialog's video asks to collect the order of the supplier whose page built it: his pick-up box is
// filled, and the player leaves the dark web.
TEST_F(NeighbourCalls, TheInstantCollectVideoFillsThatSuppliersBox) {
  pm->totalPlayerMoney = 1000;
  SignIn();
  Tap(Plus(0));
  Tap(Plus(0));
  Tap(BuyButton());
  ASSERT_TRUE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
  ASSERT_TRUE(DialogButtonShown(3));
  lm->_currentSpplierIndex = 1;  // whatever page is current by the time of the click
  Tap(Child(DialogButton(3), 0));
  EXPECT_FALSE(lm->isDarkWebPanelOpen);
  int grams = 0;
  for (const SellableDrug& line : dm->drugInSupplierBox) grams += line.quantity;
  int ordered = 0;
  for (const auto& line : sm->suppliers[0].requestedDrugs) ordered += line.quantity;
  EXPECT_GT(ordered, 0);
  EXPECT_EQ(grams, ordered);
}

// The upgrade-bag button of the inventory's storage message takes the inventory away for the store.
TEST_F(NeighbourCalls, TheUpgradeBagButtonHidesTheInventory) {
  lm->InventoryBtnClick();
  ASSERT_TRUE(Shown(refs->inventoryPanel.get()));
  lm->ConfigueMassageForInfo("Storage full");
  Tap(DialogButton(2));
  EXPECT_EQ(lm->storeOpenIndex, 50) << "not opened from the dark web";
  EXPECT_FALSE(Shown(refs->inventoryPanel.get()));
  EXPECT_FALSE(Shown(refs->ConfirmationDialog.get()));
}

// After a delivery the police come on with more than two deliveries in the level, above level 1; the delivery that
// raises the level starts the count again, so it never switches them on.
TEST_F(NeighbourCalls, ThePoliceComeOnAfterTheThirdDeliveryAboveLevelOne) {
  struct Case {
    int level, deliveries;
    bool on;
  };
  const std::vector<Case> cases = {
      {1, 2, false}, {2, 2, false}, {2, 3, true}, {3, 5, true}, {3, lm->OrdersToCompleteLevel(3), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.deliveries));
    lm->SetLevelNumber(c.level);
    refs->EasternNPCs[2]->SetActive(false);
    cm->currentCompleteOrders = c.deliveries;
    lm->CheckForLevelIncrease();
    EXPECT_EQ(refs->EasternNPCs[2]->activeSelf(), c.on) << "the east's police on foot";
  }
}

TEST_F(NeighbourCalls, TheLeaveQuestAlertsYesLeavesTheQuest) {
  QuestsManager::Instance()->isQuestStarted = true;
  lm->LeaveQuestAlert();
  Tap(DialogButton(1));  // no
  EXPECT_TRUE(QuestsManager::Instance()->isQuestStarted);
  lm->LeaveQuestAlert();
  Tap(DialogButton(0));  // yes
  EXPECT_FALSE(QuestsManager::Instance()->isQuestStarted);
  EXPECT_FALSE(Shown(refs->ConfirmationDialog.get()));
}

// Near a supplier's agent the player stops auto-running, once a visit.
TEST_F(NeighbourCalls, ReachingASupplierStopsAutoRun) {
  RunBtnManager& run = *RunBtnManager::Instance();
  SupplierModel& agent = *sm->suppliers[0].supplierModel->GetComponent<SupplierModel>();
  run.isRunning = run.isSprinting = true;
  agent.TogglePlayerInrange(true);
  EXPECT_FALSE(run.isRunning);
  agent.TogglePlayerInrange(false);
  run.isRunning = true;
  agent.TogglePlayerInrange(true);
  EXPECT_TRUE(run.isRunning) << "only the first entry of a visit";
}

// The laptop glows from the start of play until the tablet is owned, at the next minimap pass.
TEST_F(NeighbourCalls, TheLaptopGlowsUntilTheTabletIsOwned) {
  ShopManager& shop = *ShopManager::Instance();
  shop.shopItems.resize(ShopManager::kDrawerRow + 1);
  GameManager::Instance().isCountinueButtonpressed = true;
  lm->LoadGamePlay();
  engine->Step();
  EXPECT_TRUE(AnimateGlow::IsOn(*refs->playerLaptop));
  shop.shopItems[ShopManager::kTabletRow].isBaughted = true;
  lm->CheckForMiniMapVisibility();
  engine->Step();
  EXPECT_FALSE(AnimateGlow::IsOn(*refs->playerLaptop));
}

}  // namespace
