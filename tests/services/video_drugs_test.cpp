// The video grants of drugs: how a line goes into the bag and the pockets, the drugs video for a client's chat, the
// instant collection of a supplier's order with its cost, and the pick-up box's cash check beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards_fixture.h"

namespace {

using rewards_testing::RewardsCity;

TEST(DrugPlacementRule, ALineFillsTheBagThenPocketOneThenPocketTwo) {
  struct Case {
    int quantity, bag, pocket1, pocket2;
    DrugPlacement placed;
  };
  const std::vector<Case> cases = {
      {30, 20, 5, 5, {20, 5, 5, 0}},   // exactly what there is room for
      {12, 0, 50, 9, {0, 12, 0, 0}},   // no bag room: pocket 1 takes all, pocket 2 untouched
      {21, 20, 5, 5, {20, 1, 0, 0}},   // one unit left after the bag
      {40, 20, 5, 5, {20, 5, 5, 10}},  // what does not fit is left
      {5, -3, 0, 0, {0, 0, 0, 5}},     // an over-full bag takes nothing
      {0, 20, 5, 5, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " into " + std::to_string(c.bag) + "/" + std::to_string(c.pocket1) +
                 "/" + std::to_string(c.pocket2));
    DrugPlacement p = LevelManagerServices::PlaceDrugLine(c.quantity, c.bag, c.pocket1, c.pocket2);
    EXPECT_EQ(p.toBag, c.placed.toBag);
    EXPECT_EQ(p.toPocket1, c.placed.toPocket1);
    EXPECT_EQ(p.toPocket2, c.placed.toPocket2);
    EXPECT_EQ(p.left, c.placed.left);
  }
}

class DrugVideos : public RewardsCity {
 protected:
  void SetUp() override {
    RewardsCity::SetUp();
    // A bag with room 20 and pockets with room 5 each.
    lm->isPlayerHaveBag = true;
    dm->maxBagCapecity = 20;
    dm->maxPocketCapecity = 5;
    Put(StorageType::Bag, {});
    Put(StorageType::Pocket_1, {});
    Put(StorageType::Pocket_2, {});
    ASSERT_TRUE(WaitForAd());
  }
  int BuyingPrice(DrugType d) { return refs->drugItems[static_cast<int>(d)].drugBuyingPrice; }
  // Watches the ad, then lets the icon fly to each place.
  void WatchAndPlace() {
    WatchToTheEnd();
    Wait(8);
  }
};

TEST_F(DrugVideos, ADrugsVideoPutsWhatFitsIntoBagAndPocketsSavesAndOpensTheDarkWebAgain) {
  Rewards().PlayVideoForDrugs(DrugType::Heroin, 30);
  WatchToTheEnd();
  Wait(0.6);
  EXPECT_TRUE(Shown(refs->inventoryPanel)) << "the inventory shows the drugs arrive";
  EXPECT_FALSE(Shown(BackButton())) << "no closing it while they are placed";
  Wait(8);
  EXPECT_EQ(In(StorageType::Bag), (trade_testing::Grams{{DrugType::Heroin, 20}}));
  EXPECT_EQ(In(StorageType::Pocket_1), (trade_testing::Grams{{DrugType::Heroin, 5}}));
  EXPECT_EQ(In(StorageType::Pocket_2), (trade_testing::Grams{{DrugType::Heroin, 5}}));
  EXPECT_TRUE(dm->drugInSupplierBox.empty());
  EXPECT_TRUE(Shown(BackButton()));
  EXPECT_TRUE(lm->isDarkWebPanelOpen);
  std::string saved = DecryptFile("Brimvalesto.Quellar");
  // Each line remembers it came from the supplier box (5).
  for (const char* line : {"\"drugsInBag\":[{\"drugType\":2,\"lastStorageInfo\":[{\"lastStorage\":5,\"quanitity\":20}],"
                           "\"quantity\":20}]",
                           "\"drugsInPocket_2\":[{\"drugType\":2,\"lastStorageInfo\":[{\"lastStorage\":5,\"quanitity\":5}],"
                           "\"quantity\":5}]"})
    EXPECT_NE(saved.find(line), std::string::npos) << saved;
}

TEST_F(DrugVideos, WithoutABagTheDrugsGoIntoThePocketsOnly) {
  lm->isPlayerHaveBag = false;
  Rewards().PlayVideoForDrugs(DrugType::Marijuana, 12);
  WatchAndPlace();
  EXPECT_EQ(Total(StorageType::Bag), 0);
  EXPECT_EQ(Total(StorageType::Pocket_1), 5);
  EXPECT_EQ(Total(StorageType::Pocket_2), 5);
}

TEST_F(DrugVideos, ADrugsVideoClosedEarlyGivesNothing) {
  Rewards().PlayVideoForDrugs(DrugType::Heroin, 30);
  CloseHalfWay();
  Wait(8);
  EXPECT_EQ(Total(StorageType::Bag) + Total(StorageType::Pocket_1) + Total(StorageType::Pocket_2), 0);
  EXPECT_FALSE(Shown(refs->inventoryPanel));
}

// Two lines, the second fitting in part: exactly the placed grams are charged, the rest is lost with the order.
class InstantCollect : public DrugVideos {
 protected:
  void SetUp() override {
    DrugVideos::SetUp();
    pm->totalPlayerMoney = 5000;
    lm->UpDatePlayerMoney();
    Settle();
    Supplier& s = sm->suppliers[0];
    s.requestedDrugs = {{DrugType::Marijuana, 10, 0}, {DrugType::Bath_salts, 30, 0}};
    s.isOrderSent = true;
    s.isSupplierHaveDrugsForDelivery = true;
    AgentObject(0).SetActive(true);
    cost_ = 10 * BuyingPrice(DrugType::Marijuana) + 20 * BuyingPrice(DrugType::Bath_salts);
  }
  int cost_ = 0;
};

TEST_F(InstantCollect, ThePlacedGramsAreChargedAndTheOrderEnds) {
  Rewards().PlayVideoForInstantCollect(0);
  EXPECT_EQ(dm->drugInSupplierBox.size(), 2u) << "the box is filled with the order when the video is asked for";
  WatchToTheEnd();
  Wait(12);
  EXPECT_EQ(In(StorageType::Bag), (trade_testing::Grams{{DrugType::Marijuana, 10}, {DrugType::Bath_salts, 10}}));
  EXPECT_EQ(In(StorageType::Pocket_1), (trade_testing::Grams{{DrugType::Bath_salts, 5}}));
  EXPECT_EQ(In(StorageType::Pocket_2), (trade_testing::Grams{{DrugType::Bath_salts, 5}}));
  EXPECT_TRUE(sm->suppliers[0].requestedDrugs.empty());
  EXPECT_FALSE(sm->suppliers[0].isSupplierHaveDrugsForDelivery) << "the agent's visit ended";
  EXPECT_TRUE(dm->drugInSupplierBox.empty());
  EXPECT_EQ(Sent("GP_SO_LN1_Inst_Coll_Dru_Fr_S_RV"), 1);
  // The cost's screen comes once the player has closed the inventory; a save meanwhile counts it paid.
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\":" + std::to_string(5000 - cost_)),
            std::string::npos);
  Tap(BackButton());
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, 5000 - cost_);
  EXPECT_EQ(lm->tempMoney, 0);
}

// An animation still running when the grant ends: the cost waits for it, a save meanwhile already counts it paid.
TEST_F(InstantCollect, ACostArrivingDuringAnAnimationIsChargedOnceItEnds) {
  Rewards().PlayVideoForInstantCollect(0);
  WatchToTheEnd();
  lm->_isRespectAnimationRunning = true;  // a reward animation runs all along the placing
  Wait(12);
  EXPECT_EQ(lm->tempMoney, cost_);
  EXPECT_EQ(pm->totalPlayerMoney, 5000);
  std::string saved = DecryptFile("Brimvalesto.Quellar");
  EXPECT_NE(saved.find("\"playerMoney\":" + std::to_string(5000 - cost_)), std::string::npos) << saved;
  lm->_isRespectAnimationRunning = false;
  Wait(0.2);
  Tap(BackButton());
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, 5000 - cost_);
  EXPECT_EQ(lm->tempMoney, 0);
}

// The pick-up box opens only when the cash covers its order and whatever cost is still owed, a cost still counting
// on the order-complete screen included.
TEST_F(InstantCollect, APickUpNeedsCashForItsOrderAndForACostStillOnTheScreen) {
  struct Case {
    int cash, onScreen;
    bool opens;
  };
  sm->suppliers[0].requestedDrugs = {{DrugType::Marijuana, 6, 0}};
  int order = 6 * BuyingPrice(DrugType::Marijuana);
  const std::vector<Case> cases = {{order, 0, true}, {order, order, false}, {2 * order, order, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cash) + " cash, " + std::to_string(c.onScreen) + " on screen");
    Settle();
    pm->totalPlayerMoney = c.cash;
    if (c.onScreen > 0) {
      lm->StartOrderCompleteEffect(-c.onScreen, 0);
      engine->Step();
      ASSERT_EQ(lm->CostNotYetCharged(), c.onScreen);
    }
    Agent(0).PickUpItem();
    EXPECT_EQ(lm->isSupplierDeliverPanelOpen, c.opens);
    if (c.opens) {
      CloseBoxWithBack(Agent(0));
      refs->inventoryPanel->SetActive(false);
      sm->suppliers[0].requestedDrugs = {{DrugType::Marijuana, 6, 0}};
      sm->suppliers[0].isSupplierHaveDrugsForDelivery = true;
    } else {
      EXPECT_EQ(DialogMessage(), "You don't have enough cash.");
      CloseDialog();
    }
    Settle();
  }
}

}  // namespace
