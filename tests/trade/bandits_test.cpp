// The bandits: their status rows saved and restored, a counting that no screen starts yet, and the bandit figure's
// hits and death.
#include <gtest/gtest.h>

#include <string>

#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "property_fixture.h"
#include "shell/EventManager.h"
#include "trade/BanditModel.h"
#include "trade/BanditsManager.h"

namespace {

using platform::Vector3;
using trade_testing::PropertyCity;

class Bandits : public PropertyCity {
 protected:
  BanditsManager& Bm() { return *BanditsManager::Instance(); }
  // Only the completion event is raised, 2 g an order; no client is served and no stock is moved
  // here.
  void Deliveries(int n) {
    for (int i = 0; i < n; ++i) EventManager::CallClientOrderComplete({Line(DrugType::Marijuana, 2)}, 0, 0);
  }
  // The log covers the whole test, so callers compare the count before and after a step.
  int DayLogLines() {
    int n = 0;
    for (const auto& line : log_.lines()) n += line.text.find("hoursUnCollectedDay ") != std::string::npos;
    return n;
  }
  // One text for all rows, to compare states in one go: unlocked, hired, 7 orders and the year
  // 2023 give "11/7/2023 ". Of the time only the year is included.
  static std::string Rows(const BanditsManager& bm) {
    std::string s;
    for (const Bandit& b : bm.Bandits)
      s += std::to_string(b.BanditStatus.isUnLocked) + std::to_string(b.BanditStatus.isHired) + "/" +
           std::to_string(b.BanditProfitStatus.ordersCompletedAfterProfitRecived) + "/" +
           std::to_string(b.BanditProfitStatus.LastProfitShareTime.year) + " ";
    return s;
  }
};

TEST_F(Bandits, StatusRowsSurviveASaveAndDeliveriesChangeNothingWhileNoScreenStartsTheCounting) {
  ASSERT_GE(Bm().Bandits.size(), 2u);
  // The saved year 2023 differs from the fixed clock's 2024, so a row stamped anew after loading
  // would show up in the comparison.
  LoadSave(R"("banditsStatus":[{"isUnLocked":true,"isHired":true},{"isUnLocked":false,"isHired":false}],
              "banditsProfitStatus":[{"LastProfitShareTime":{"date":3,"hour":9,"min":30,"year":2023,"month":5},
              "ordersCompletedAfterProfitRecived":7},{"LastProfitShareTime":{},"ordersCompletedAfterProfitRecived":0}])");
  const Bandit& first = Bm().Bandits[0];
  EXPECT_TRUE(first.BanditStatus.isUnLocked && first.BanditStatus.isHired);
  EXPECT_EQ(first.BanditProfitStatus.ordersCompletedAfterProfitRecived, 7);
  EXPECT_EQ(first.BanditProfitStatus.LastProfitShareTime.year, 2023);
  EXPECT_FALSE(Bm().Bandits[1].BanditStatus.isUnLocked);
  const std::string loaded = Rows(Bm());

  const int logged = DayLogLines();
  // The first bandit loaded with 7 orders, so 10 more would make 17, past the fifteen that end a
  // day, and 31 s passes a 30 s check. A running count could not stay hidden.
  Deliveries(10);
  Wait(31);
  EXPECT_EQ(Rows(Bm()), loaded);
  EXPECT_FALSE(Bm().canStartCalculatingProfit);
  EXPECT_EQ(DayLogLines(), logged) << "nothing counts, nothing is logged";

  ASSERT_TRUE(lm->saveGameInternally());
  lm->OnRestartBtnClick();
  engine->Step(3);
  // The manager is looked up again because the restart replaces the city; the reference first must
  // not be used from here on.
  EXPECT_EQ(Rows(*BanditsManager::Instance()), loaded);
}

TEST_F(Bandits, OnceCountingRunsADayEndsAfterFifteenOrdersOrTheGameTimeSpan) {
  BanditsManager& bm = Bm();
  Bandit& first = bm.Bandits[0];
  first.BanditStatus = {true, true};
  // 100 s is longer than the 96 s span, so a span measured from the start of play would already be
  // over at the hire.
  Wait(100);  // some play before the hire
  bm.CheckBanditHired();
  EXPECT_TRUE(bm.canStartCalculatingProfit);
  EXPECT_TRUE(first.isStartUpProfitChecked);
  EXPECT_FALSE(first.isProfitRedayToCollect) << "the span starts at the hire, not at the start of play";

  // Fourteen orders stop one short of the limit, and the next one reaches it without waiting for a
  // timed check.
  Deliveries(14);
  EXPECT_FALSE(first.isProfitRedayToCollect);
  Deliveries(1);
  EXPECT_TRUE(first.isProfitRedayToCollect);
  EXPECT_FALSE(bm.Bandits[1].isProfitRedayToCollect) << "not hired";

  // Collecting starts the next day: the flag and the orders are cleared and the time is stamped
  // from the fixed clock, in 2024.
  bm.CollectProfit(0);
  EXPECT_FALSE(first.isProfitRedayToCollect);
  EXPECT_EQ(first.BanditProfitStatus.ordersCompletedAfterProfitRecived, 0);
  EXPECT_EQ(first.BanditProfitStatus.LastProfitShareTime.year, 2024);
  // With a check every 30 s, the one at about 90 s finds the 96 s span unfinished and the one at
  // about 120 s finds it over; 90 + 31 = 121 s reaches that one.
  Wait(90);
  EXPECT_FALSE(first.isProfitRedayToCollect);
  Wait(31);  // past 96 s, at the next 30 s check
  EXPECT_TRUE(first.isProfitRedayToCollect);
}

TEST_F(Bandits, TheFirstCheckAfterARealDayMakesTheDayReadyAndClearsTheOrders) {
  BanditsManager& bm = Bm();
  Bandit& first = bm.Bandits[0];
  first.BanditStatus = {true, true};
  // Thirty hours is more than one real day and less than two. The 9 orders are below fifteen, so
  // the day can be ready only because of the time, and being above zero they show that the check
  // clears them.
  first.BanditProfitStatus.LastProfitShareTime = HoursAgo(30);
  first.BanditProfitStatus.ordersCompletedAfterProfitRecived = 9;
  bm.CheckBanditHired();
  EXPECT_TRUE(first.isProfitRedayToCollect);
  EXPECT_EQ(first.hoursUnCollectedDay, 1);
  EXPECT_EQ(first.BanditProfitStatus.ordersCompletedAfterProfitRecived, 0);
}

TEST_F(Bandits, AFigureBleedsAtEveryHitAndDiesOnceItsHealthIsGone) {
  Obj& o = engine->CreateObject("Bandit");
  o.transform().SetPosition({5, 0, 5});
  // The agent, collider, map marker and model child are in place before the BanditModel is added,
  // and the two steps below let it start up before its tag and marker colour are read.
  o.AddComponent<platform::NavAgent>();
  o.AddComponent<platform::CapsuleCollider>();
  o.AddComponent<platform::MapItem>();
  engine->CreateObject("Model", &o.transform());
  BanditModel& bandit = o.AddComponent<BanditModel>();
  engine->Step(2);
  EXPECT_EQ(o.tag, "Usable");
  EXPECT_EQ(bandit._MiniMapItem->color, platform::Color::Green());

  // Health goes 60, 20, -20 and then stays at -20. Each hit lands 1 m higher than the last, so the
  // blood has to move every time, even for the fourth hit on the dead figure.
  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    Vector3 at{5, 1.0f + hit, 5};
    bandit.Take_Damage(at, 40);
    EXPECT_TRUE(refs->bloodParticle->activeSelf());
    EXPECT_EQ(refs->bloodParticle->transform().position(), at);
    EXPECT_EQ(bandit._isDie, hit >= 3);
    EXPECT_EQ(bandit.health, hit < 3 ? 100 - 40 * hit : -20) << "a dead figure takes no more damage";
  }
  EXPECT_FALSE(o.GetComponent<platform::CapsuleCollider>()->enabled());
  EXPECT_FALSE(o.GetComponent<platform::NavAgent>()->enabled());
  // The marker may be gone already or still on its way out; both count as removed.
  EXPECT_TRUE(!bandit._MiniMapItem || bandit._MiniMapItem->removing());
  // 29 s and then 30.5 s after the death lie on either side of the 30 s delay.
  Wait(29);
  EXPECT_TRUE(o.activeSelf());
  Wait(1.5);
  EXPECT_FALSE(o.activeSelf()) << "hidden 30 s after its death";
}

}  // namespace
