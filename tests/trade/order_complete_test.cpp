// The order-complete screen: its count-up and flight, the one credit at its end, a second request while one runs,
// the free-spin milestone, and pay that is still due when the app pauses or quits.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "shell/EventManager.h"
#include "trade_loop_fixture.h"
#include "world/CharacterSkills.h"

namespace {

using trade_testing::TradeLoop;
using D = DrugType;
using S = StorageType;

// Counts the money-changed and RP-changed events raised while it lives.
struct Raised {
  int money = 0, rp = 0;
  Raised() {
    EventManager::PlayerMoneyChanged.Add(this, "Count", [this] { ++money; });
    EventManager::PlayerRpChanged.Add(this, "Count", [this] { ++rp; });
  }
  ~Raised() {
    EventManager::PlayerMoneyChanged.Remove(this, "Count");
    EventManager::PlayerRpChanged.Remove(this, "Count");
  }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;
};

class OrderComplete : public TradeLoop {
 protected:
  void Wallet(int cash, int rp) {
    pm->totalPlayerMoney = cash;
    lm->totalNumberExperience(rp);
    lm->UpDatePlayerMoney();
    lm->UpdatePlayerRp();
    Settle();
  }
  double Now() { return engine->time().time(); }
  Obj* Declined() { return Child(Child(Content(), 0), 0); }
  platform::Text* RpLabel() { return Child(Content(), 3)->GetComponent<platform::Text>(); }
  float X(int child) { return Child(Content(), child)->GetComponent<platform::RectTransform>()->anchoredPosition.x; }
  // A client's order of 4 g Marijuana (80 cash, 40 RP at level 1) delivered through the box.
  void Deliver() {
    Put(S::Bag, {Line(D::Marijuana, 4)});
    ClientServed({Line(D::Marijuana, 4)});
    DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
    ASSERT_EQ(ActionLabel(), "Deliver");
    Tap(ActionButton());
  }
  // Takes 4 g Marijuana (40 cash) out of supplier 0's pick-up box; the box stays open.
  void TakeFromPickUpBox() {
    SupplierWaits({{D::Marijuana, 4}});
    Agent(0).PickUpItem();
    DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
    ASSERT_EQ(lm->tempMoney, 40);
  }
};

// Collapses repeats: the values a label showed, in order.
void Note(std::vector<std::string>& seen, const std::string& text) {
  if (seen.empty() || seen.back() != text) seen.push_back(text);
}

// A delivery worth 1250 cash and 40 RP.
TEST_F(OrderComplete, BothRowsCountUpFlyAndTheWalletChangesOnceAtTheEnd) {
  Wallet(500, 0);
  Raised raised;
  std::string bytes = SaveBytes();
  double start = Now();
  lm->ShowClientOrderComplete(1250, 40);
  EXPECT_TRUE(lm->_isRespectAnimationRunning);
  double panelAt = -1, walletAt = -1;
  int saves = 0;
  std::vector<std::string> cash, rp;
  while (Now() - start < 6) {
    engine->Step();
    if (panelAt < 0 && Shown(refs->levelClearPanel)) panelAt = Now() - start;
    if (walletAt < 0 && pm->totalPlayerMoney != 500) {
      walletAt = Now() - start;
      EXPECT_EQ(raised.money, 1) << "raised with the change";
    }
    Note(cash, CashText());
    Note(rp, RpText());
    if (SaveBytes() != bytes) {
      ++saves;
      bytes = SaveBytes();
    }
  }
  EXPECT_NEAR(panelAt, 0.2, 0.05);
  EXPECT_NEAR(walletAt, 4.32, 0.05);
  EXPECT_EQ(pm->totalPlayerMoney, 1750);
  EXPECT_EQ(lm->totalNumberExperience(), 40);
  EXPECT_EQ(raised.money, 1);
  EXPECT_EQ(raised.rp, 1);
  Settle();
  EXPECT_EQ(saves, 1) << "the HUD's cash count saves once at its end";

  // The cash row counts in steps of trunc(0.03 x 1250) = 37 per frame, then shows the amount.
  std::vector<std::string> expected = {"", "0"};
  for (int v = 0; v < 1250; v += 37) expected.push_back("+ " + std::to_string(v));
  expected.push_back("+ 1250");
  EXPECT_EQ(cash, expected);
  // The RP row counts one a frame, on into the exit (whose "+ 40" it overwrites), and ends it.
  std::vector<std::string> counted;
  for (const std::string& t : rp)
    if (t.ends_with(" RP")) Note(counted, t);
  ASSERT_EQ(counted.size(), 41u);
  EXPECT_EQ(counted.front(), "+ 0 RP");
  EXPECT_EQ(counted[17], "+ 17 RP");
  EXPECT_EQ(RpText(), "+ 40 RP");
  EXPECT_EQ(RpLabel()->color, platform::Color::White());
  EXPECT_FALSE(Shown(refs->levelClearPanel));

  EXPECT_FALSE(lm->_isRespectAnimationRunning);
  lm->GiveRewardToPlayer(100, 0, 0, RewardType::Reward);
  EXPECT_TRUE(lm->_isRespectAnimationRunning) << "a grant plays at once again";
  EXPECT_TRUE(lm->pendingRewards.empty());
}

// A decline at level 1: the RP row alone, red, to "- 50 RP"; RP never goes below 0.
TEST_F(OrderComplete, ADeclineShowsARedRpRowAndItsMarkAndTakesTheRpDownToZeroAtMost) {
  Wallet(500, 30);
  ASSERT_EQ(lm->RPOnEachOrderCancle(), -50);
  lm->isOrdeDeclinerFromClient = true;
  lm->ShowClientOrderComplete(0, lm->RPOnEachOrderCancle());
  Wait(0.5);
  EXPECT_TRUE(Shown(Declined())) << "the client ended the deal himself";
  EXPECT_FLOAT_EQ(X(3), 0) << "a single row stands in the middle";
  Wait(0.9);
  EXPECT_EQ(RpLabel()->color, platform::Color::Red());
  EXPECT_FALSE(lm->isOrdeDeclinerFromClient) << "cleared once the exit starts";
  Wait(1.5);
  EXPECT_EQ(RpText(), "- 50 RP");
  Settle();
  EXPECT_EQ(lm->totalNumberExperience(), 0);
  EXPECT_EQ(pm->totalPlayerMoney, 500);
  Wait(1.5);
  EXPECT_FALSE(Shown(Declined()));
}

struct ExitCase {
  const char* what;
  int cash;
  std::function<void(LevelManager&)> start;
  int nextPresses;  // presses of the screen's next button once it shows
  int cashAtEnd;
  std::string cashText;
};

// The exit credits the amounts once, floors the cash at 0 and raises both events, even for nothing.
TEST_F(OrderComplete, TheExitCreditsExactlyOnceFlooredAtZeroAndAlwaysRaisesTheEvents) {
  const ExitCase cases[] = {
      {"a pick-up cost of 300 with 200 cash", 200, [](LevelManager& l) { l.StartOrderCompleteEffect(-300, 0); }, 0, 0,
       "- 300"},
      {"nothing to pay: the title alone", 200, [](LevelManager& l) { l.ShowClientOrderComplete(0, 0); }, 0, 200, "0"},
      {"next pressed three times", 200, [](LevelManager& l) { l.ShowClientOrderComplete(100, 0); }, 3, 300,
       "+ 100"},
  };
  for (const ExitCase& k : cases) {
    SCOPED_TRACE(k.what);
    Wallet(k.cash, 0);
    lm->NextButtonClickFromClientOrderCompletePanel();  // no screen: nothing happens
    Raised raised;
    k.start(*lm);
    EXPECT_TRUE(lm->_isRespectAnimationRunning) << "taken at the start";
    Wait(0.5);
    EXPECT_TRUE(Shown(refs->levelClearPanel));
    for (int i = 0; i < k.nextPresses; ++i) {
      lm->NextButtonClickFromClientOrderCompletePanel();
      engine->Step();
    }
    Settle();
    Wait(1);
    EXPECT_EQ(pm->totalPlayerMoney, k.cashAtEnd);
    EXPECT_EQ(CashText(), k.cashText);
    EXPECT_EQ(raised.money, 1);
    EXPECT_EQ(raised.rp, 1);
    EXPECT_FALSE(lm->_isRespectAnimationRunning);
  }
}

struct BusyCase {
  const char* what;
  std::function<void()> start;  // starts the animation that runs
  int cash, rp;                 // what it credits at its end
  bool orderScreen;             // it is the order-complete screen
};

// A request while a screen or a grant runs goes into the wallet at once (floored at 0) and raises nothing; the
// running one still credits its own amounts once.
TEST_F(OrderComplete, ARequestWhileAnotherAnimationRunsIsCreditedAtOnceWithoutScreenOrEvents) {
  const BusyCase cases[] = {
      {"an order-complete screen", [this] { lm->ShowClientOrderComplete(100, 40); }, 100, 40, true},
      {"a reward grant", [this] { lm->GiveRewardToPlayer(100, 0, 0, RewardType::Reward); }, 100, 0, false},
      // The pick-up charge starts its screen directly, while the closing inventory still hides it.
      {"a pick-up charge that has not shown yet",
       [this] {
         TakeFromPickUpBox();
         Tap(ActionButton());
         ASSERT_FALSE(Shown(refs->levelClearPanel));
       },
       -40, 0, true},
  };
  for (const BusyCase& k : cases) {
    SCOPED_TRACE(k.what);
    Put(S::Bag, {});
    Wallet(500, 100);
    Raised raised;
    k.start();
    ASSERT_TRUE(lm->_isRespectAnimationRunning);
    lm->ShowClientOrderComplete(-1000, -1000);
    EXPECT_EQ(pm->totalPlayerMoney, 0);
    EXPECT_EQ(lm->totalNumberExperience(), 0);
    lm->ShowClientOrderComplete(80, 40);
    EXPECT_EQ(pm->totalPlayerMoney, 80);
    EXPECT_EQ(lm->totalNumberExperience(), 40);
    EXPECT_EQ(raised.money + raised.rp, 0) << "no events for an at-once credit";
    Settle();
    EXPECT_EQ(pm->totalPlayerMoney, 80 + k.cash);
    EXPECT_EQ(lm->totalNumberExperience(), 40 + k.rp);
    EXPECT_EQ(raised.money, 1) << "only the running one raises";
    if (k.orderScreen) {
      EXPECT_EQ(CashText(), k.cash < 0 ? "- 40" : "+ 100") << "the screen kept its own amounts";
    }
    Settle();
  }
}

TEST_F(OrderComplete, WhileThePlayerIsDeadTheAmountsGoInAtOnceAndLaterScreensPlay) {
  Wallet(500, 0);
  lm->isPlayerAlive = false;
  lm->ShowClientOrderComplete(100, 40);
  engine->Step();
  EXPECT_EQ(pm->totalPlayerMoney, 600);
  EXPECT_EQ(lm->totalNumberExperience(), 40);
  EXPECT_FALSE(lm->_isRespectAnimationRunning);
  Wait(0.5);
  EXPECT_FALSE(Shown(refs->levelClearPanel));
  lm->isPlayerAlive = true;
  Settle();
  lm->ShowClientOrderComplete(100, 0);
  Wait(0.5);
  EXPECT_TRUE(Shown(refs->levelClearPanel));
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, 700);
}

// With the defaults (4, then every 16) the free spins come at the 4th, 20th and 36th completed order.
TEST_F(OrderComplete, AFreeSpinComesAtTheFourthOrderAndThenEverySixteenth) {
  ASSERT_EQ(lm->lastSpinCount, 0);
  ASSERT_FALSE(lm->isFreeSpinAvailable);
  std::vector<int> spinsAt;
  for (int n = 1; n <= 40; ++n) {
    cm->totalCompleteOrders = n;
    int before = lm->lastSpinCount;
    lm->ShowClientOrderComplete(10, 1);  // after the first, each is credited at once while the first screen runs
    if (lm->lastSpinCount != before) spinsAt.push_back(n);
    if (n == 4) {
      EXPECT_TRUE(lm->isFreeSpinAvailable);
      lm->isFreeSpinAvailable = false;  // the wheel takes its spin
    }
    if (n == 19) {
      EXPECT_FALSE(lm->isFreeSpinAvailable);
    }
  }
  EXPECT_EQ(spinsAt, (std::vector<int>{4, 20, 36}));
  EXPECT_TRUE(lm->isFreeSpinAvailable);
  EXPECT_EQ(lm->lastSpinCount, 3);
}

// The free spin of a delivery comes as well when a pause credited its pay before its screen, and is saved with it.
TEST_F(OrderComplete, TheFourthDeliveryGivesItsFreeSpinAlsoWhenAPauseCreditedItsPayFirst) {
  for (bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "paused before the screen" : "the screen shows");
    Wallet(500, 0);
    cm->AllClients.clear();
    cm->totalCompleteOrders = 3;
    cm->currentCompleteOrders = 0;  // no level-up panel in the way
    lm->lastSpinCount = 0;
    lm->isFreeSpinAvailable = false;
    Deliver();
    Wait(0.2);
    if (pause) {
      engine->SendAppPause(true);
      EXPECT_TRUE(lm->isFreeSpinAvailable);
      EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"lastSpinCount\":1"), std::string::npos);
      engine->SendAppPause(false);
    }
    Settle();
    EXPECT_EQ(cm->totalCompleteOrders, 4);
    EXPECT_TRUE(lm->isFreeSpinAvailable);
    EXPECT_EQ(lm->lastSpinCount, 1) << "one spin for the one delivery";
    EXPECT_EQ(pm->totalPlayerMoney, 580);
  }
}

// Sums at the ends of the int range are clamped as the wallet's own are, a row shows the size of INT_MIN, and
// counting up to INT_MAX ends on it.
TEST_F(OrderComplete, WalletSumsAtTheEndsOfTheIntRangeAreClamped) {
  struct Case {
    const char* what;
    int cash, rp;                 // the wallet before
    std::function<void()> start;  // the screen, and what comes during it
    int costOnScreen;             // CostNotYetCharged while the screen runs
    std::string cashText;         // the cash row once counted
    int cashAtEnd, rpAtEnd;
  };
  const Case cases[] = {
      {"the screen's credit", INT_MAX - 5, INT_MAX - 5, [this] { lm->ShowClientOrderComplete(100, 100); }, 0, "+ 100",
       INT_MAX, INT_MAX},
      {"a credit at once while a screen runs", INT_MAX - 5, INT_MAX - 5,
       [this] {
         lm->ShowClientOrderComplete(0, 0);
         lm->ShowClientOrderComplete(100, 100);
         EXPECT_EQ(pm->totalPlayerMoney, INT_MAX);
       },
       0, "0", INT_MAX, INT_MAX},
      {"a charge of INT_MIN", 500, 0, [this] { lm->StartOrderCompleteEffect(INT_MIN, 0); }, INT_MAX, "- 2147483648",
       0, 0},
      {"a count up to INT_MAX", 0, 0, [this] { lm->ShowClientOrderComplete(INT_MAX, 0); }, 0, "+ 2147483647", INT_MAX,
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The HUD counters would take minutes over such spans; only the wallet is read here.
    pm->totalPlayerMoney = k.cash;
    lm->totalNumberExperience(k.rp);
    k.start();
    Wait(1);
    EXPECT_EQ(lm->CostNotYetCharged(), k.costOnScreen);
    Wait(2);
    EXPECT_EQ(CashText(), k.cashText);
    for (int i = 0; i < 60 * 5 && lm->_isRespectAnimationRunning; ++i) engine->Step();
    EXPECT_EQ(pm->totalPlayerMoney, k.cashAtEnd);
    EXPECT_EQ(lm->totalNumberExperience(), k.rpAtEnd);
  }
}

// Pay that is due but not yet in the wallet when the app pauses is credited then, once, and saved.
TEST_F(OrderComplete, PayDueWhenTheAppPausesIsCreditedThenAndOnlyOnce) {
  struct Moment {
    const char* what;
    double after;  // seconds after the deliver button
    bool owed;     // the pay is not in the wallet yet
  };
  const Moment moments[] = {
      {"before the delivery's screen starts", 0.2, true},
      {"while the rows count", 2.5, true},
      {"while the rows fly to the counters", 4.0, true},
      {"after the wallet changed", 6.0, false},
  };
  // A skill pop-up of one moment's delivery would hold back the next one's screen.
  CharacterSkills::Instance()->_limitedStamina = false;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    Wallet(500, 0);
    cm->AllClients.clear();
    cm->totalCompleteOrders = cm->currentCompleteOrders = 0;  // no level-up panel in the way
    Deliver();
    Wait(m.after);
    std::string bytes = SaveBytes();
    engine->SendAppPause(true);
    EXPECT_EQ(pm->totalPlayerMoney, 580);
    EXPECT_EQ(lm->totalNumberExperience(), 40);
    if (m.owed) {
      EXPECT_NE(SaveBytes(), bytes) << "saved with the pay";
    } else {
      EXPECT_EQ(SaveBytes(), bytes) << "nothing owed: nothing written";
    }
    engine->SendAppPause(false);
    Settle();
    EXPECT_EQ(pm->totalPlayerMoney, 580);
    EXPECT_EQ(lm->totalNumberExperience(), 40);
  }

  // A pick-up cost taken while the box is open is charged by the pause, and not again by the close.
  Wallet(500, 0);
  TakeFromPickUpBox();
  std::string bytes = SaveBytes();
  engine->SendAppPause(true);
  EXPECT_EQ(pm->totalPlayerMoney, 460);
  EXPECT_NE(SaveBytes(), bytes) << "saved with the charge";
  EXPECT_EQ(lm->tempMoney, 0);
  engine->SendAppPause(false);
  Tap(ActionButton());
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, 460);
}

TEST_F(OrderComplete, QuittingDuringTheCountUpLosesNothing) {
  Wallet(500, 0);
  Deliver();
  Wait(2.5);
  ASSERT_TRUE(lm->_isRespectAnimationRunning);
  engine->SendAppQuit();
  ContinueSavedGame();
  EXPECT_EQ(pm->totalPlayerMoney, 580);
  EXPECT_EQ(lm->totalNumberExperience(), 40);
  EXPECT_EQ(cm->totalCompleteOrders, 1);
}

}  // namespace
