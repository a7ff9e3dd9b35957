// The bar, the chem lab and the hideout: how each starts operating, the 30 s readiness check with its marker, the
// staff's collect dialogs, the chem lab's batch, the hideout's laptop and door, and the staff walking.
#include <gtest/gtest.h>

#include <string>

#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "property_fixture.h"
#include "shell/EventManager.h"
#include "shell/effects/ActionReceiver.h"
#include "story/CutSceneManager.h"
#include "trade/BarTender.h"
#include "trade/Chemist.h"
#include "trade/FollowPlayer.h"
#include "world/Door.h"

namespace {

using trade_testing::PropertyCity;

class Staff : public PropertyCity {
 protected:
  Obj* Guests() { return Child(refs->barPeopleParent, 0); }
  Obj& BarTenderFigure() { return *refs->barTenderFollowing; }
  Obj& ChemistFigure() { return *refs->chemistAtChemlab; }
  // The player's use action on a figure.
  void Use(Obj& figure) { figure.GetComponent<ActionReceiver>()->PickUpItem(); }
  std::string SaveBytes() { return files().ReadAll("Brimvalesto.Quellar").value_or(""); }
  // A bar bought and hired with one day's RP earned since the hire.
  void BarWithADay(int profit, int rent) {
    Buy(kBarRow);
    EventManager::CallBarTenderHeired();
    Bar().profitAmounts = {profit};
    Bar().RentAmountToBePaid = rent;
    SetRp(Bar().lastRpOnMoneyRecived + 600);
  }
  // A chem lab bought, its chemist hired and a day's RP earned since the hire (whose mission reward counts from the
  // hire), at level 3 (8 g an order line), and the readiness check run twice: its first run counts only real days.
  void LabWithADay() {
    lm->_globalLevelNumber = 3;
    SetRp(1200);
    Buy(kChemLabRow);
    Lab().profitAmounts = {300};
    Lab().RentAmountToBePaid = 100;
    EventManager::CallChemistHeired();
    Settle();
    SetRp(Lab().lastRpOnMoneyRecived + 600);  // 40 RP an order below level 4
    Wait(30.5);
    // The hire completed the lab's mission, whose effect shows on the full map; the player closes it.
    EXPECT_TRUE(lm->IsMapZoomed());
    lm->OnBackButtonClickOnMapInformationPanel();
  }
  void BagRoom(int grams) {
    dm->maxBagCapecity = grams;
    Put(StorageType::Bag, {});
  }
};

TEST_F(Staff, ABarBoughtBeforeItsMissionEarnsNothingUntilTheBartenderIsHired) {
  Buy(kBarRow);
  EXPECT_FALSE(Bar().isBarTenderHeired);
  EXPECT_FALSE(Bar().canStartCalculatingMoney);
  EXPECT_FALSE(Shown(Guests()));
  EXPECT_FALSE(Shown(Bar().sellBoard));
  SetRp(600);
  Bar().CheckRPForMoneyIsRedayToCollecttion();
  EXPECT_FALSE(Bar().isMoneyRedayForCollect) << "not operating: the RP changes are not looked at";

  const std::string before = SaveBytes();
  clock_.AdvanceSeconds(3600);
  EventManager::CallBarTenderHeired();
  EXPECT_TRUE(Bar().isBarTenderHeired);
  EXPECT_TRUE(Bar().canStartCalculatingMoney);
  EXPECT_TRUE(Shown(Guests()));
  EXPECT_EQ(Bar().LastMoneyGivenTime.hour, 15) << "the day starts at the hire";
  EXPECT_NE(SaveBytes(), before) << "the hire is saved";

  // The readiness check runs at once and then every 30 s; a day earned by RP lights the marker at the next one.
  SetRp(Bar().lastRpOnMoneyRecived + 600);
  EXPECT_FALSE(Shown(Bar().moneyCollectPoint));
  Wait(30.5);
  EXPECT_TRUE(Bar().isMoneyRedayForCollect);
  Wait(30);
  EXPECT_TRUE(Shown(Bar().moneyCollectPoint));
}

TEST_F(Staff, OnPurchaseTheStaffIsHiredExactlyWhenItsMissionIsCompleted) {
  struct Case {
    const char* what;
    bool rows, completed, saved, hired;
  };
  const Case cases[] = {
      {"mission completed", true, true, false, true},
      {"mission not completed: a saved hire does not stand", true, false, true, false},
      {"no mission rows in the scene: the saved state stands", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refs->missionIngredients.clear();
    if (c.rows) refs->missionIngredients.resize(4);
    for (int row : {1, 3})
      if (c.rows) refs->missionIngredients[row].missionStatus.isMissionCompleted = c.completed;
    Bar().isBarTenderHeired = Lab().isChemistHeired = c.saved;
    Buy(kBarRow);
    Buy(kChemLabRow);
    EXPECT_EQ(Bar().isBarTenderHeired, c.hired);
    EXPECT_EQ(Shown(Guests()), c.hired);
    EXPECT_EQ(Lab().isChemistHeired, c.hired);
    EXPECT_EQ(Shown(&ChemistFigure()), c.hired);
  }
}

// A bar whose hints are counted.
class CountingBar : public BarManager {
 public:
  void MoneyReadyToCollect() override { ++hints; }
  int hints = 0;
};

TEST_F(Staff, EveryHiredStateCallKeepsOneReadinessCheck) {
  Obj& o = engine->CreateObject("SecondBar");
  CountingBar& bar = o.AddComponent<CountingBar>();
  engine->Step();
  bar.isBarTenderHeired = true;
  bar.profitAmounts = {100};
  bar.isProfitAble = true;
  bar.lastRpOnMoneyRecived = 1000;
  SetRp(1000);
  // The first run's delayed call, the hire and the bought action each apply the hired state.
  bar.CheckBarTenderHeired();
  bar.CheckBarTenderHeired();
  bar.CheckBarTenderHeired();
  SetRp(1600);
  Wait(61);
  // At 30 s the day is found ready (one hint), at 60 s the marker and the hint again: two, not six.
  EXPECT_EQ(bar.hints, 2);
}

TEST_F(Staff, TheBartenderOffersTheNetOnlyWhenTheProfitExceedsTheRent) {
  Buy(kBarRow);
  EventManager::CallBarTenderHeired();
  const int errors = Plays("errorSound");
  Use(BarTenderFigure());
  EXPECT_EQ(NewLookMessage(), BarTender::kDayNotEnded);
  EXPECT_EQ(Plays("errorSound"), errors + 1);
  TapNewLookOkay();
  EXPECT_FALSE(Shown(NewLook()));

  BarWithADay(500, 120);
  Bar().moneyCollectPoint->SetActive(true);
  Settle();
  const int cash = Cash();
  Use(BarTenderFigure());
  const BarTender& staff = *BarTenderFigure().GetComponent<BarTender>();
  EXPECT_EQ(NewLookMessage(), staff.Massage + " 380");
  EXPECT_EQ(NewLookTitle(), staff.TitleText);
  TapNewLookOkay();
  EXPECT_FALSE(Shown(Bar().moneyCollectPoint));
  EXPECT_EQ(Bar().totalUnCollectedDays, 0);
  Settle();
  EXPECT_EQ(Cash(), cash + 380) << "paid once";
}

TEST_F(Staff, TheChemistSharesTheBatchOnceTheLabsDayIsReady) {
  EXPECT_FALSE(Shown(&ChemistFigure())) << "not in the lab before the hire";
  LabWithADay();
  EXPECT_TRUE(Shown(&ChemistFigure()));
  ASSERT_TRUE(Lab().isMoneyRedayForCollect);
  BagRoom(10);
  Settle();
  const int cash = Cash();

  Use(ChemistFigure());
  EXPECT_EQ(NewLookMessage(), "Total production: 16g \nYour share: 8g");
  EXPECT_EQ(NewLookTitle(), Chemist::kTitle);
  TapNewLookOkay();
  Settle();
  EXPECT_EQ(Cash(), cash + 200);
  ASSERT_EQ(dm->drugsInBag.size(), 1u);
  EXPECT_EQ(dm->drugsInBag[0].drugType, DrugType::Blue_ice);
  EXPECT_EQ(dm->drugsInBag[0].quantity, 8);
  ASSERT_FALSE(dm->drugsInBag[0].lastStorageInfo.empty());
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[0].lastStorage, StorageType::Chemlab);
  EXPECT_TRUE(dm->drugsInChemlab.empty());
  EXPECT_FALSE(Shown(Lab().moneyCollectPoint));
  EXPECT_EQ(Lab().totalUnCollectedDays, 0);

  Use(ChemistFigure());
  EXPECT_EQ(NewLookMessage(), Chemist::kNotAvailable);
}

TEST_F(Staff, TheLabsBatchComesOnlyWithAPaidCollect) {
  LabWithADay();
  Settle();
  {
    SCOPED_TRACE("too little room in the bag");
    BagRoom(5);
    EXPECT_FALSE(Lab().CollectAmount());
    EXPECT_EQ(DialogMessage(), lm->textForInsufficientStorageInDarkWeb);
    CloseDialog();
  }
  {
    SCOPED_TRACE("rent the cash cannot cover");
    BagRoom(10);
    Lab().RentAmountToBePaid = 100000;
    pm->totalPlayerMoney = 0;
    EXPECT_FALSE(Lab().CollectAmount());
  }
  Settle();
  EXPECT_TRUE(dm->drugsInBag.empty());
  EXPECT_TRUE(Lab().isMoneyRedayForCollect);
  EXPECT_EQ(Lab().totalUnCollectedDays, 1) << "the day waits for a collect that pays";
}

TEST_F(Staff, TheHideoutShowsItsLaptopOnceOneIsBoughtAndItsDoorOnlyWithItsMission) {
  Shop().shopItems.resize(ShopManager::kHideoutLaptopRow + 1);
  refs->missionIngredients.resize(4);
  Obj* door = Child(Hide().prpertyMainDoor, 0);
  ASSERT_TRUE(door && door->GetComponent<Door>());
  Buy(kHideOutRow);
  EXPECT_TRUE(Hide().canStartCalculatingMoney) << "operating from the purchase";
  EXPECT_FALSE(Shown(Hide().laptop));
  EXPECT_NE(door->tag, "Usable") << "its mission has not started";
  Shop().shopItems[ShopManager::kHideoutLaptopRow].isBaughted = true;
  Hide().LaptopBaughted();
  EXPECT_TRUE(Shown(Hide().laptop));

  // Bought again, as at the next load, with the laptop owned and the mission under way.
  Hide().laptop->SetActive(false);
  refs->missionIngredients[2].isMissionStarted = true;
  Buy(kHideOutRow);
  EXPECT_TRUE(Shown(Hide().laptop));
  EXPECT_EQ(door->tag, "Usable");
}

TEST_F(Staff, AStaffFigureStandsNearItsDestinationWhileThePlayerIsCloseAndWalksOnWhenHeLeaves) {
  Buy(kBarRow);
  EventManager::CallBarTenderHeired();
  Obj& figure = BarTenderFigure();
  FollowPlayer& walk = *figure.GetComponent<FollowPlayer>();
  figure.transform().SetPosition(walk.destination->transform().position() + platform::Vector3{2.5f, 0, 0});
  platform::Collider& player = *refs->FirstPersonPlayer->GetComponent<platform::CapsuleCollider>();

  walk.OnTriggerEnter(player);
  engine->Step(2);
  EXPECT_TRUE(walk.agent->isStopped);
  EXPECT_FALSE(walk.animator->GetBool("isWalking"));

  walk.OnTriggerExit(player);
  engine->Step(2);
  EXPECT_FALSE(walk.agent->isStopped);
  EXPECT_TRUE(walk.animator->GetBool("isWalking"));
  EXPECT_EQ(walk.agent->destination(), walk.destination->transform().position());

  CutSceneManager::Instance()->isCutSceneRunning = true;
  engine->Step(2);
  EXPECT_FALSE(walk.bodyMesh->enabled()) << "hidden while a cut-scene plays";
  CutSceneManager::Instance()->isCutSceneRunning = false;
  engine->Step(2);
  EXPECT_TRUE(walk.bodyMesh->enabled());
}

}  // namespace
