// The lucky wheel: where a draw stops it and what each sector pays, the turn, the free spin on the delivery schedule,
// the gems and video spins, and spins asked for while it turns or pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "rewards_fixture.h"
#include "trade/ClientManager.h"

namespace {

using rewards_testing::RewardsCity;

// Up to r = 85 the pick chooses among five common stops; 86 to 90 stop at 2025, 91 to 95 at 1935
// and from 96 at 2115, whatever the pick. The cases sit on both sides of these borders.
TEST(WheelDraw, TheDrawDecidesTheStopAndTheStopThePrize) {
  struct Case {
    int r, pick;
    float final;
    int sector;
    // The numbers are cash, RP and gems. Sector 3 pays all three, sectors 5, 6 and 7 pay double of
    // one kind, and sector 1 pays nothing.
    WheelPrize prize;  // with video cash 100, RP per order 40, video gems 2
  };
  const std::vector<Case> cases = {
      {1, 0, 1845, 1, {}},             {85, 1, 1890, 2, {0, 40, 0}},   {50, 2, 1980, 4, {0, 0, 2}},
      {10, 3, 2070, 6, {200, 0, 0}},   {85, 4, 2160, 0, {100, 0, 0}},  {86, 4, 2025, 5, {0, 80, 0}},
      {90, 0, 2025, 5, {0, 80, 0}},    {91, 0, 1935, 3, {100, 40, 2}}, {95, 3, 1935, 3, {100, 40, 2}},
      {96, 0, 2115, 7, {0, 0, 4}},     {99, 2, 2115, 7, {0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("r " + std::to_string(c.r) + ", pick " + std::to_string(c.pick));
    float final = SpinnerManager::FinalAngleFor(c.r, c.pick);
    EXPECT_EQ(final, c.final);
    // A stop includes five or six whole turns, which the remainder removes. Sectors are 45 degrees
    // apart: 2025 - 1800 = 225, and 225 / 45 = 5.
    int sector = SpinnerManager::SectorOf(std::fmod(final, 360.0f));
    EXPECT_EQ(sector, c.sector);
    EXPECT_EQ(SpinnerManager::PrizeOf(sector, 100, 40, 2), c.prize);
  }
  EXPECT_EQ(SpinnerManager::SectorOf(100), -1) << "between sectors: no prize";
}

TEST(WheelDraw, TheTurnEasesFromItsStartToExactlyItsStop) {
  EXPECT_FLOAT_EQ(SpinnerManager::RotationAt(135, 2115, 0), 135);
  // The way from 135 to 2115 is 1980, so half the time gives 135 + 990 = 1125. An even turn would
  // reach 100 at a tenth of the way from 0 to 1000; the easing stays below that.
  EXPECT_FLOAT_EQ(SpinnerManager::RotationAt(135, 2115, 0.5f), 1125);
  EXPECT_FLOAT_EQ(SpinnerManager::RotationAt(135, 2115, 1), 2115);
  EXPECT_LT(SpinnerManager::RotationAt(0, 1000, 0.1f), 100) << "slow at first";
}

class LuckyWheel : public RewardsCity {
 protected:
  void SetUp() override {
    RewardsCity::SetUp();
    // This replaces the wheel's random source after the base SetUp() has run. Queued values are
    // taken in order and clamped to the range asked for, so a wrong one does not fail by itself;
    // an empty queue gives the lowest value.
    Wheel().draw = [this](int lo, int hi) {
      if (draws_.empty()) return lo;
      int v = draws_.front();
      draws_.pop_front();
      return std::clamp(v, lo, hi);
    };
    lm->OpenMainMenu();
    engine->Step();
  }
  // The next draws: r, then the pick among the common angles when r is 85 or less.
  void Draws(std::vector<int> v) { draws_.assign(v.begin(), v.end()); }
  Obj* Screen() { return refs->luckyWheelPanel.get(); }
  // Children are found by position in the panel: 1 is the wheel with its sectors, 3 the video spin
  // and 6 the way back. The free and gems spins have named constants.
  Obj* Button(int child) { return Child(Screen(), child); }
  bool Interactable(int child) { return Button(child)->GetComponent<platform::Button>()->interactable; }
  Obj* MenuEntry() { return Child(refs->mainMenuPanel, 3); }
  void OpenFromMainMenu() { Tap(MenuEntry()); }
  // The wheel's messages show in the map's own dialog, over which the wheel stands.
  Obj* MapDialog() { return Child(refs->missionInformationPanel, lm->confimationPanelOnMapIndex); }
  // A hidden dialog gives an empty string, so text left in it from an earlier message is not taken
  // for a new one.
  std::string MapDialogMessage() { return Shown(MapDialog()) ? TextOf(Child(Child(MapDialog(), 0), 0)) : ""; }
  std::deque<int> draws_;
};

TEST_F(LuckyWheel, TheMainMenuOpensItWithItsLabelsAndBackReturnsThere) {
  OpenFromMainMenu();
  EXPECT_TRUE(Shown(Screen()));
  EXPECT_FALSE(Shown(refs->mainMenuPanel));
  EXPECT_EQ(lm->currentMapScreen, MapScreens::Lucky_Wheel);
  EXPECT_EQ(lm->luckyWheelOpenIndex, 1);
  EXPECT_EQ(Sent("Nav_MM_LuckyWheel_Opened"), 1);
  int cash = lm->videoRewardMoneyAmount(), rp = lm->RPOnEachOrder();
  Obj* circle = Child(Screen(), 1);
  std::vector<std::string> labels;
  for (int i = 0; i < 8; ++i) labels.push_back(TextOf(Child(Child(circle, i), 1)));
  EXPECT_EQ(labels, (std::vector<std::string>{std::to_string(cash), "0", std::to_string(rp), std::to_string(cash), "2",
                                              std::to_string(2 * rp), std::to_string(2 * cash), "4"}));
  // Sector 3 pays three things and has three labels: cash at child 1, gems at child 3 and RP at
  // child 5.
  EXPECT_EQ(TextOf(Child(Child(circle, 3), 3)), "2");
  EXPECT_EQ(TextOf(Child(Child(circle, 3), 5)), std::to_string(rp));
  Tap(Button(6));
  EXPECT_FALSE(Shown(Screen()));
  EXPECT_TRUE(Shown(refs->mainMenuPanel));
  EXPECT_EQ(lm->currentMapScreen, MapScreens::Map);
  EXPECT_EQ(lm->luckyWheelOpenIndex, 50);
}

// Four deliveries give the first free spin; r = 86 stops it on double RP, paid through the shared grant.
TEST_F(LuckyWheel, AFreeSpinOnTheDeliveryScheduleStopsAndPaysItsSector) {
  // The order count is set directly, so the schedule has to be checked by hand; the frame stepped
  // below lets the main menu pick up its mark.
  cm->totalCompleteOrders = 4;
  lm->CheckForFreeSpin();
  ASSERT_TRUE(lm->isFreeSpinAvailable);
  engine->Step();
  EXPECT_TRUE(Shown(Child(MenuEntry(), 0))) << "the main menu marks the free spin";
  OpenFromMainMenu();
  EXPECT_TRUE(Interactable(SpinnerManager::kFreeSpinButton));
  EXPECT_FALSE(Interactable(SpinnerManager::kGemsSpinButton)) << "no paying while a spin is free";
  int rp = pm->totalPlayerRP;
  Draws({86});
  Tap(Button(SpinnerManager::kFreeSpinButton));
  EXPECT_FALSE(lm->isFreeSpinAvailable);
  EXPECT_TRUE(Wheel()._isStarted);
  Wait(SpinnerManager::kTurnSeconds + 0.1);
  EXPECT_FLOAT_EQ(Wheel().rotationZ, 2025) << "it ends exactly at its stop";
  // The stop without its whole turns, 2025 - 1800 = 225, is kept as the start of the next spin.
  EXPECT_FLOAT_EQ(Wheel()._startAngle, 225);
  EXPECT_TRUE(Shown(Wheel().rewardBtn.get()));
  EXPECT_EQ(TextOf(Child(Wheel().rewardBtn.get(), 0)), std::to_string(2 * lm->RPOnEachOrder()));
  Wait(0.5 + 3.4);
  Settle();
  EXPECT_EQ(pm->totalPlayerRP - rp, 2 * lm->RPOnEachOrder());
  EXPECT_EQ(Sent("LuckyWheel_Spin_Free"), 1);
  // The save file is read back, since the fields in memory would not show that the used spin was
  // stored.
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"lastSpinCount\":1"), std::string::npos);
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"isFreeSpinAvailable\":false"), std::string::npos);
  EXPECT_FALSE(Shown(Child(MenuEntry(), 0)));
  Tap(Button(6));
  EXPECT_TRUE(Shown(refs->mainMenuPanel));
}

TEST_F(LuckyWheel, EachSpinStartsWhereTheLastStoppedAndTheEmptySectorPaysNothing) {
  OpenFromMainMenu();
  // Three spins cost six gems, so ten are enough without counting on a prize.
  pm->totalPlayerGems = 10;
  struct Case {
    std::vector<int> draw;
    float start, stop;
    // This tells only whether the reward panel shows. It is false for 1935 too, although sector 3
    // pays cash, RP and gems.
    bool panel;
  };
  // The stops chain: 2160 is six whole turns, so the second spin starts at 0; 1935 - 1800 = 135
  // starts the third, which ends on sector 1, the empty one.
  const std::vector<Case> cases = {{{1, 4}, 0, 2160, true}, {{91}, 0, 1935, false}, {{5, 0}, 135, 1845, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stop));
    EXPECT_FLOAT_EQ(Wheel()._startAngle, c.start);
    Draws(c.draw);
    int cash = pm->totalPlayerMoney, gems = pm->totalPlayerGems;
    Tap(Button(SpinnerManager::kGemsSpinButton));
    EXPECT_EQ(pm->totalPlayerGems, gems - 2) << "taken at once";
    Wait(SpinnerManager::kTurnSeconds + 0.1);
    EXPECT_FLOAT_EQ(Wheel().rotationZ, c.stop);
    EXPECT_EQ(Shown(Wheel().rewardBtn.get()), c.panel);
    Wait(4);
    Settle();
    EXPECT_TRUE(Interactable(SpinnerManager::kGemsSpinButton)) << "the buttons come back";
    // Only the empty sector is checked for its amounts. The gems were noted before the tap, so
    // just the price of 2 may be missing.
    if (c.stop == 1845) {
      EXPECT_EQ(pm->totalPlayerMoney, cash);
      EXPECT_EQ(pm->totalPlayerGems, gems - 2);
    }
  }
}

TEST_F(LuckyWheel, AGemsSpinNeedsTwoGemsAndASpinWhileTurningIsIgnored) {
  OpenFromMainMenu();
  pm->totalPlayerGems = 1;
  // Sounds made on the way to the wheel are dropped, so the count covers this tap alone.
  platform::AudioRecorder::Clear();
  Tap(Button(SpinnerManager::kGemsSpinButton));
  EXPECT_FALSE(Wheel()._isStarted);
  EXPECT_EQ(pm->totalPlayerGems, 1);
  EXPECT_EQ(Plays("errorSound"), 1);
  EXPECT_EQ(MapDialogMessage(), "Insufficient Gems! ");
  Tap(Child(Child(MapDialog(), 0), 2));  // the player closes the message before the next tap
  EXPECT_FALSE(Shown(MapDialog()));

  pm->totalPlayerGems = 2;
  // 96 is above 85 and takes no pick. The 1 and 0 stay queued for a second spin, which would end
  // at another stop if it were wrongly let through.
  Draws({96, 1, 0});
  Tap(Button(SpinnerManager::kGemsSpinButton));
  EXPECT_EQ(pm->totalPlayerGems, 0);
  EXPECT_EQ(Sent("LuckyWheel_Spin_Gems"), 1);
  Wait(1);
  float z = Wheel().rotationZ;
  // A free spin is made available and the methods are called directly, past the buttons, so that
  // only the wheel's own state can turn these requests away.
  lm->isFreeSpinAvailable = true;
  Wheel().TurnWheelWithButton();
  Wheel().TurnWheelWithRewardedAd();
  EXPECT_EQ(Sent("LuckyWheel_Spin_Free"), 0) << "ignored while it turns";
  EXPECT_FALSE(Ads().isVideoRequestPending());
  Wait(0.5);
  EXPECT_GT(Wheel().rotationZ, z) << "the first turn goes on";
  Wait(SpinnerManager::kTurnSeconds);
  EXPECT_FLOAT_EQ(Wheel().rotationZ, 2115);
  // The turn is over but its prize is not yet paid, and the wheel still refuses a spin in that
  // time.
  Wheel().TurnWheelWithButton();
  EXPECT_EQ(Sent("LuckyWheel_Spin_Free"), 0) << "ignored while it pays";
  Wait(4);
  Settle();
  // The price left 0 gems, so the whole amount comes from sector 7, which pays twice the video
  // gems.
  EXPECT_EQ(pm->totalPlayerGems, 2 * lm->videoRewardGemsAmount()) << "the first spin's four gems";
}

TEST_F(LuckyWheel, AVideoSpinTurnsOnlyForAWatchedVideo) {
  OpenFromMainMenu();
  ASSERT_TRUE(WaitForAd());
  Tap(Button(3));
  // The wheel is busy from the moment the video is asked for, before any turn starts. A video
  // closed early must release it again, or no further spin could begin.
  EXPECT_TRUE(Wheel().isBusy());
  CloseHalfWay();
  Wait(1);
  EXPECT_FALSE(Wheel()._isStarted);
  EXPECT_FALSE(Wheel().isBusy());
  ASSERT_TRUE(WaitForAd()) << "the next ad is asked for";
  // The free spin is set here so that the check below can see the watched video use it up.
  lm->isFreeSpinAvailable = true;
  Draws({50, 0});
  Tap(Button(3));
  WatchToTheEnd();
  EXPECT_TRUE(Wheel()._isStarted);
  EXPECT_FALSE(lm->isFreeSpinAvailable) << "a video spin uses up the free one";
  EXPECT_EQ(Sent("LuckyWheel_Spin_RV"), 1);
  EXPECT_TRUE(WaitForAd());
}

}  // namespace
