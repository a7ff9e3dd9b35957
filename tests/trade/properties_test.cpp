// Properties and their profit: the day count by the wall clock and by RP, profit and rent of the waiting days, and
// the three collects through the reward grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "property_fixture.h"
#include "services/AdManager.h"

namespace {

using trade_testing::PropertyCity;

// Builds stand-alone properties with chosen profits and rent, then moves the RP and the collect
// stamp to make days pass. At 40 RP an order, fifteen orders or 600 RP make one day, and 300 RP,
// half a day, open collect-now.
class Properties : public PropertyCity {
 protected:
  // A commercial property of its own, outside the store's rows, at RP 1000 (40 RP an order at level 1).
  CommercialProperty& Make(std::vector<int> profits, int rent) {
    Obj& o = engine->CreateObject("TestProperty");
    o.SetActive(false);
    CommercialProperty& p = o.AddComponent<CommercialProperty>();
    p.propertyName = "TestProperty";
    p.profitAmounts = std::move(profits);
    // Read from the member, since the parameter has already been moved from. An empty list makes a
    // property that only owes rent.
    p.isProfitAble = !p.profitAmounts.empty();
    p.RentAmountToBePaid = rent;
    p.isRented = rent > 0;
    // The property's mark and the player's RP both start at 1000, so nothing is earned yet and a
    // later SetRp(kRp + 600) is exactly one day.
    p.lastRpOnMoneyRecived = kRp;
    SetRp(kRp);
    return p;
  }
  // The count after a load: the first one counts real days, later ones the RP.
  static void CountAsAfterALoad(CommercialProperty& p) {
    p.CalculateUnCollectedAmountDays();
    p.CalculateUnCollectedAmountDays();
  }
  // An ad ready to show, so that a request for a video is seen as the ad manager's pending one.
  void AdReady() {
    // Steps at most 300 frames for the ad to load. The assertion below ends this helper but not
    // the test that called it.
    for (int i = 0; i < 5 * 60 && !AdManager::Instance()->isRewardedVideoLoaded(); ++i) engine->Step();
    ASSERT_TRUE(AdManager::Instance()->isRewardedVideoLoaded());
  }
  // The player closes the ad early: the request ends and grants nothing (its grant goes to a store row, which this
  // property is not).
  void CloseTheAd() {
    engine->GetSystem<platform::Ads>().CloseShowingAd();
    Wait(1);
  }
  static constexpr int kRp = 1000;
};

// Two sources add up: the wall clock gives at most one day, on the first count after a load, and
// the RP gives one day for each full 600. So 48 hours with 600 RP are 1 + 1 = 2 days, while 599 RP
// alone are none.
TEST_F(Properties, DaysComeFromOneRealDayPerLoadAndFromFifteenOrdersOfRp) {
  struct Case {
    const char* what;
    long hoursAgo;  // -1: never collected
    int rpSince;
    int days;
    bool collectNow;
  };
  const Case cases[] = {
      {"never collected, no RP", -1, 0, 0, false},
      {"never collected: a stamp of 0 earns no real day", -1, 599, 0, true},
      {"never collected, fifteen orders' RP", -1, 600, 1, true},
      {"two real days count as one", 48, 0, 1, false},
      {"two real days and the RP day", 48, 600, 2, true},
      {"less than a day", 23, 299, 0, false},
      {"collect-now opens at half a day's RP", 23, 300, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommercialProperty& p = Make({100, 200, 300}, 30);
    // For -1 the stamp keeps its initial value, which stands for a property that was never
    // collected.
    if (c.hoursAgo >= 0) p.LastMoneyGivenTime = HoursAgo(c.hoursAgo);
    SetRp(kRp + c.rpSince);
    CountAsAfterALoad(p);
    EXPECT_EQ(p.totalUnCollectedDays, c.days);
    EXPECT_EQ(p.isCollectableNow, c.collectNow);
    // Counting again must change nothing, or merely looking at a property would keep adding the
    // real day.
    p.CalculateUnCollectedAmountDays();
    EXPECT_EQ(p.totalUnCollectedDays, c.days) << "a later count adds no real day";
    platform::Destroy(p.object());
  }
}

// Profit adds one entry per waiting day from the start index and wraps at the end of the list:
// from index 2, two days are 300 and then 100. Rent is the daily amount times the days, here 2 x
// 50 = 100.
TEST_F(Properties, ProfitIsTheCyclicSumFromTheRandomStartAndRentIsPerDay) {
  struct Case {
    const char* what;
    std::vector<int> profits;
    int rent;
    int start;
    bool twoDays;
    int profit, rentDue;
  };
  const Case cases[] = {
      {"one day from the start", {100, 200, 300}, 50, 1, false, 200, 50},
      {"two days wrap round", {100, 200, 300}, 50, 2, true, 300 + 100, 100},
      {"no rent owed", {100, 200, 300}, 0, 0, true, 100 + 200, 0},
      {"a property without profit only owes rent", {}, 40, 0, true, 0, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommercialProperty& p = Make(c.profits, c.rent);
    p.rendomProfitIndex = c.start;
    // The 600 RP below give every case one day; a stamp 30 hours old adds the second.
    if (c.twoDays) p.LastMoneyGivenTime = HoursAgo(30);
    SetRp(kRp + 600);
    p.CalculateUnCollectedAmountDays();
    EXPECT_EQ(p.unCollectedAmont(), c.profit);
    EXPECT_EQ(p.rentAmount(), c.rentDue);
    platform::Destroy(p.object());
  }
}

// A bar operating for two real days with the RP of fifteen orders since: both days are paid, once, through the
// reward grant; the new period starts at once and survives a reload.
TEST_F(Properties, ALoadedBarPaysTwoDaysOnceAndAReloadFindsNoneWaiting) {
  // The first entry of each saved list belongs to the bar. Its RP mark of 1000 against a total of
  // 1600 is one day, and the stamp of 48 hours ago is the other.
  CustomTime before = HoursAgo(48);
  LoadSave(R"("baughtedPropertyItems":[true,false,false],"isBarTenderHeired":true,"totalNumberExperience":1600,
              "collectiveNumberExperience":1600,"lastRpOnMoneyRecived":[1000,0,0],"LastMoneyGivenTime":[)" +
           platform::ToJson(before).dump() + R"(,{},{}])");
  Settle();
  BarManager& bar = Bar();
  ASSERT_TRUE(bar.isPropertyBaughted);
  EXPECT_EQ(bar.lastRpOnMoneyRecived, 1000) << "restored from the save";
  // Replaced after the load, so that the sums rest on known numbers: 200 + 300 profit less 2 x 50
  // rent is the 400 paid below.
  bar.profitAmounts = {100, 200, 300};
  bar.rendomProfitIndex = 1;
  bar.RentAmountToBePaid = 50;
  EXPECT_EQ(bar.unCollectedAmont(), 200 + 300);
  EXPECT_EQ(bar.rentAmount(), 100);
  const int cash = Cash();

  EXPECT_TRUE(bar.CollectAmount());
  EXPECT_EQ(bar.totalUnCollectedDays, 0);
  // Moves on by the number of days paid, and must survive the reload below along with the stamp
  // and the RP mark.
  EXPECT_EQ(bar.currentDay, 2);
  EXPECT_EQ(bar.lastRpOnMoneyRecived, 1600);
  EXPECT_EQ(bar.LastMoneyGivenTime.hour, TimeManager::GetCurrentTime().hour);
  EXPECT_EQ(bar.LastMoneyGivenTime.date, TimeManager::GetCurrentTime().date);
  Settle();
  EXPECT_EQ(Cash(), cash + 400);

  ASSERT_TRUE(lm->saveGameInternally());
  lm->OnRestartBtnClick();
  engine->Step(3);
  // From here the test calls Bar() afresh and no longer uses the reference taken before the
  // restart.
  Bind();
  EXPECT_EQ(Bar().totalUnCollectedDays, 0) << "the stamp of the collect came back: no real day since";
  EXPECT_EQ(Bar().lastRpOnMoneyRecived, 1600);
  EXPECT_EQ(Bar().currentDay, 2);
}

// A collect may charge the player when rent exceeds profit, but never below 0 cash. The refusal
// must leave the days and the RP mark alone, so that the same day can be collected later.
TEST_F(Properties, ACollectTheCashCannotCoverIsRefusedAndKeepsTheDays) {
  CommercialProperty& p = Make({100}, 150);
  SetRp(kRp + 600);
  pm->totalPlayerMoney = 30;
  EXPECT_FALSE(p.CollectAmount()) << "100 - 150 + 30 is below 0";
  EXPECT_EQ(p.totalUnCollectedDays, 1);
  EXPECT_EQ(p.lastRpOnMoneyRecived, kRp);
  Settle();
  EXPECT_EQ(Cash(), 30);

  // 100 - 150 + 50 is exactly 0, which is still enough.
  pm->totalPlayerMoney = 50;
  EXPECT_TRUE(p.CollectAmount());
  Settle();
  EXPECT_EQ(Cash(), 0) << "the 50 the rent exceeds the profit by is charged";
  EXPECT_EQ(p.totalUnCollectedDays, 0);
}

// 500 RP are short of the 600 for a day. Moving the mark here would throw them away; with it kept,
// 100 more RP complete the day.
TEST_F(Properties, ACollectWithNoDayReadyPaysNothingAndKeepsTheRpEarnedSoFar) {
  CommercialProperty& p = Make({100}, 0);
  SetRp(kRp + 500);
  const int cash = Cash();
  EXPECT_FALSE(p.CollectAmount());
  EXPECT_EQ(p.lastRpOnMoneyRecived, kRp);
  EXPECT_FALSE(lm->_isRespectAnimationRunning);
  EXPECT_EQ(Cash(), cash);
}

TEST_F(Properties, ACollectDuringAnotherAnimationIsPaidWhenThatEnds) {
  CommercialProperty& p = Make({250}, 50);
  SetRp(kRp + 600);
  Settle();
  const int cash = Cash();
  // The collect must neither be lost nor paid twice: it returns true and clears the days at once,
  // while its cash, 250 - 50 = 200, arrives after the 10 of this reward.
  lm->GiveRewardToPlayer(10, 0, 0, false);  // another animation runs
  ASSERT_TRUE(lm->_isRespectAnimationRunning);
  EXPECT_TRUE(p.CollectAmount());
  EXPECT_EQ(p.totalUnCollectedDays, 0);
  Settle();
  EXPECT_EQ(Cash(), cash + 10 + 200);
}

// The net decides: 300 - 100 = 200 is doubled to 400, while 100 - 150 = -50 is charged once if the
// cash covers it. With 20 in cash it would end at -30, so nothing happens.
TEST_F(Properties, VideoCollectsDoubleOnlyAPositiveNet) {
  struct Case {
    const char* what;
    std::vector<int> profits;
    int rent;
    int cash;
    bool offered;
    int paid;  // cash change
  };
  const Case cases[] = {
      {"profit above the rent is doubled", {300}, 100, 0, true, 400},
      {"a loss is charged once, not doubled", {100}, 150, 100, false, -50},
      {"a loss the cash cannot cover is refused", {100}, 150, 20, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommercialProperty& p = Make(c.profits, c.rent);
    SetRp(kRp + 600);
    p.CalculateUnCollectedAmountDays();  // the load's count
    p.CheckForMoneyIsRedayForCollecttion();
    ASSERT_TRUE(p.isMoneyRedayForCollect);
    Settle();
    pm->totalPlayerMoney = c.cash;
    AdReady();
    EXPECT_EQ(p.Show2xProfitVideo(0), c.offered);
    EXPECT_EQ(AdManager::Instance()->isVideoRequestPending(), c.offered) << "the video is asked for only when offered";
    if (c.offered) CloseTheAd();
    // Also called when no video was offered, which shows that the collect itself handles a loss
    // and does not rely on the offer check.
    p.Collect2xAmount();  // as the watched video's grant does
    Settle();
    EXPECT_EQ(Cash(), c.cash + c.paid);
    platform::Destroy(p.object());
  }
}

TEST_F(Properties, CollectNowPaysTwiceHalfTheNextDayAndIsOfferedOnlyWhenThatIsPositive) {
  CommercialProperty& p = Make({500, 101}, 30);
  p.rendomProfitIndex = 0;
  SetRp(kRp + 300);
  CountAsAfterALoad(p);
  ASSERT_TRUE(p.isCollectableNow);
  // Half of the 101 that follows the start entry, rounded down; the rent is half of 30. The net of
  // 35 is paid twice, which gives the 70 below.
  EXPECT_EQ(p._CollectNowMoney, 50);
  EXPECT_EQ(p._CollectNowRent, 15);
  Settle();
  const int cash = Cash();
  EXPECT_TRUE(p.ShowCollectNowVideo(0));
  p.CollectProfitNow();
  Settle();
  EXPECT_EQ(Cash(), cash + 70);
  EXPECT_FALSE(p.isCollectableNow);
  // The mark moves up to the current RP, so the half day just paid cannot be collected again.
  EXPECT_EQ(p.lastRpOnMoneyRecived, kRp + 300);

  // Make also sets the RP back to 1000, so this property earns its half day anew.
  CommercialProperty& poor = Make({20, 20}, 30);
  SetRp(kRp + 300);
  CountAsAfterALoad(poor);
  EXPECT_FALSE(poor.isCollectableNow) << "10 - 15 would cost the player";
  EXPECT_FALSE(poor.ShowCollectNowVideo(0));
  // Called without the offer, to show that the collect refuses a negative net by itself and leaves
  // the RP mark where it was.
  poor.CollectProfitNow();
  EXPECT_EQ(poor.lastRpOnMoneyRecived, kRp) << "nothing collected";
}

TEST_F(Properties, ABoughtPropertyRunsItsActionAndTakesTheBoughtColour) {
  lm->baughtedItemsColor = platform::Color::Green();
  HideOut& hideout = Hide();
  // Taken before the purchase, so that the check afterwards looks at the same board: buying
  // switches it off.
  platform::Object* board = hideout.sellBoard.get();
  ASSERT_TRUE(board && board->activeSelf());
  Buy(kHideOutRow);
  EXPECT_TRUE(hideout.isPropertyBaughted);
  EXPECT_FALSE(board->activeSelf());
  EXPECT_EQ(hideout.mapIconPoint->GetComponent<platform::MapItem>()->color, platform::Color::Green());
}

}  // namespace
