// The developer panel: its buttons add gems, RP and cash and move the level only when the settings switch it on.
#include <gtest/gtest.h>

#include <string>

#include "shell/GameTest.h"
#include "shell/MobileManager.h"
#include "story/TutorialManager.h"
#include "shell/city_fixture.h"
#include "trade/ClientManager.h"

namespace {

using testing_support::CityTest;

// Drives the developer panel in a loaded city with its setting off and on, and compares the
// wallet, level, labels and save count before and after. A test calls Enter first, because the
// panel is reached through the level manager that the city provides. Some checks tap the real
// buttons and others call the handlers directly, so a handler is also tested when its button is
// hidden.
class DeveloperPanel : public CityTest {
 protected:
  void Enter(bool developer) {
    // The setting is stored before the city is entered, so the panel starts up with it.
    engine->settings().Set("developer_panel", developer);
    EnterCity();
  }
  ::GameTest& Panel() { return *Lm().GameTestScript; }
  bool AnyButtonShown() {
    for (auto& b : Panel().Buttons)
      if (b->activeSelf()) return true;
    return false;
  }
  // The deliveries label has no reference of its own here: it is the third child of the level
  // display's parent, so reordering those children breaks this lookup.
  std::string Deliveries() { return TextOf(&Panel().LevelDisplayIpad->transform().parent()->GetChild(2).object()); }
};

TEST_F(DeveloperPanel, OffItsButtonsStayHiddenAndItsHandlersDoNothing) {
  Enter(false);
  ASSERT_TRUE(Lm().GameTestScript);
  EXPECT_FALSE(AnyButtonShown());
  // An explicit request to show the buttons must not override the setting.
  Panel().EnableButtons();
  EXPECT_FALSE(AnyButtonShown());
  const int cash = Wallet().totalPlayerMoney, gems = Wallet().totalPlayerGems, rp = Lm().totalNumberExperience();
  const int level = Lm().levelNumber();
  Panel().AddMoney();
  Panel().AddGems();
  Panel().AddRP();
  Panel().IncreaseLevel();
  Panel().updateDeliveriesData();
  // Sixty counting steps give a wrongly started count-up time to change the wallet or save the
  // game.
  StepCounting(60);
  EXPECT_EQ(Wallet().totalPlayerMoney, cash);
  EXPECT_EQ(Wallet().totalPlayerGems, gems);
  EXPECT_EQ(Lm().totalNumberExperience(), rp);
  EXPECT_EQ(Lm().levelNumber(), level);
  EXPECT_EQ(Deliveries(), "");
  EXPECT_EQ(saves_, 0);
}

TEST_F(DeveloperPanel, OnItsCashButtonCountsUpAndSavesAndItsCurrencyButtonsAdd) {
  Enter(true);
  EXPECT_TRUE(AnyButtonShown());
  ASSERT_TRUE(platform::ui::Tap(Obj("DevCash")));
  // The wallet holds the full amount straight after the tap; the label reaches "1,000" after the
  // counters have run.
  EXPECT_EQ(Wallet().totalPlayerMoney, 1000);
  SettleCounters();
  StepCounting();
  EXPECT_EQ(CashLabel(), "1,000");
  EXPECT_GE(saves_, 1) << "the end of the count-up saves";
  Panel().AddGems();
  EXPECT_EQ(Wallet().totalPlayerGems, 20);
  const int rp = Lm().totalNumberExperience();
  Panel().AddRP();
  EXPECT_EQ(Lm().totalNumberExperience(), rp + 100);
}

TEST_F(DeveloperPanel, TheLevelStaysBetweenOneAndTheLastAndEveryLabelFollows) {
  Enter(true);
  const int last = Refs().maximumLevels;
  struct Case {
    int from;
    bool up;
    int to;
  };
  // The first two cases push against the limits and must stay put; the other two move one level
  // within them. The level is set directly each time, so the cases do not depend on one another.
  for (Case c : {Case{1, false, 1}, Case{last, true, last}, Case{2, true, 3}, Case{3, false, 2}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up" : " down"));
    Lm().SetLevelNumber(c.from);
    if (c.up)
      Panel().IncreaseLevel();
    else
      Panel().DecreaseLevel();
    EXPECT_EQ(Lm().levelNumber(), c.to);
    EXPECT_EQ(TextOf(Panel().LevelDisplayIpad), std::to_string(c.to));
    EXPECT_EQ(TextOf(Refs().gameLevel[0]), std::to_string(c.to));
  }
}

TEST_F(DeveloperPanel, TheDeliveriesButtonShowsTheCompletedOrdersBesideTheLevel) {
  Enter(true);
  ClientManager::Instance()->totalCompleteOrders = 3;
  ASSERT_TRUE(platform::ui::Tap(Obj("DevDeliveries")));
  EXPECT_EQ(Deliveries(), "TD = 3");
}

// Hidden while the phone rings with a mission call, shown again once it is answered or turned down.
TEST_F(DeveloperPanel, ThePhonesMissionCallHidesTheButtonsUntilItIsAnswered) {
  Enter(true);
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  MobileManager& phone = *MobileManager::Instance();
  phone.ShowMobileOnMissionCall();
  EXPECT_FALSE(AnyButtonShown());
  phone.rejectMissionCall();
  EXPECT_TRUE(AnyButtonShown());
  // A second call checks that rejecting the first left the panel able to hide again, and that
  // accepting brings the buttons back as well.
  phone.ShowMobileOnMissionCall();
  EXPECT_FALSE(AnyButtonShown());
  phone.AcceptMissionCall();
  EXPECT_TRUE(AnyButtonShown());
}

}  // namespace
