// The wallet accessors and the HUD counters that count up to it, one value per frame, ending in a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "city_fixture.h"
#include "shell/EventManager.h"
#include "shell/SoundManager.h"

namespace {

using testing_support::CityTest;

// Checks how cash, gems and RP reach their HUD labels, and what a count leaves behind in the
// wallet and the save file. A test changes the amount, starts the count with the matching update
// call or through AddRemoveMoney, and steps frames until the running flag falls. The parameterised
// suite traces the label frame by frame. The later tests cover saves, sounds, changes in
// mid-count, floors, overflow and the RP goal.
enum class Counter { Cash, Gems, Rp };

// The step is how much the label moves in a frame, and frames is the change divided by the step,
// rounded up: 67 in steps of 2 takes 34.
struct CountCase {
  Counter counter;
  int change;
  int step;
  int frames;
};

class CountUps : public CityTest, public testing::WithParamInterface<CountCase> {
 protected:
  // Labels may carry thousands separators, which stoll would stop at: 12,345 would read as 12.
  static long long Number(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return std::stoll(s);
  }
};

TEST_P(CountUps, StepsFromTheShownValueOnePerFrameThenShowTheNewValue) {
  const CountCase& c = GetParam();
  EnterCity();
  LevelManager& lm = Lm();
  std::function<std::string()> label;
  std::function<bool()> running;
  switch (c.counter) {
    case Counter::Cash:
      lm.playerMoney(c.change);
      lm.UpDatePlayerMoney();
      label = [&] { return CashLabel(); };
      running = [&] { return lm._isMoneyEffectRunning; };
      break;
    case Counter::Gems:
      Wallet().totalPlayerGems = c.change;
      lm.UpdateGems();
      label = [&] { return GemsLabel(); };
      running = [&] { return lm.isGemEffectRunning; };
      break;
    case Counter::Rp:
      lm.totalNumberExperience(c.change);
      lm.UpdatePlayerRp();
      label = [&] { return RpLabel(); };
      running = [&] { return lm._isRpEffectRunning; };
      break;
  }
  // Read after the count has started but before any frame, so entry 0 is still the old value, 0.
  std::vector<long long> shown{Number(label())};
  int frames = 0;
  // The limit of 200 frames turns a count that never ends into a failure instead of a hang.
  while (running() && frames < 200) {
    engine->Step();
    ++frames;
    shown.push_back(Number(label()));
  }
  EXPECT_EQ(frames, c.frames);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.frames) + 1);
  // The last frame is left out because it lands on the target instead of a multiple of the step:
  // 1000 in steps of 30 shows 990 after 33 frames and then 1000, not 1020.
  for (int k = 0; k < c.frames; ++k) ASSERT_EQ(shown[k], static_cast<long long>(k) * c.step) << "frame " << k;
  EXPECT_EQ(shown.back(), c.change);
}

// The cash and gems steps fit 3 percent of the change, cut to a whole number and at least 1: 66
// gives 1.98 and so 1, 67 gives 2.01 and so 2. For 2000000 the cash step is 50000, below the 60000
// that 3 percent would give. The RP steps fit 2 percent, so 149 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CountUps,
    testing::Values(CountCase{Counter::Cash, 1, 1, 1}, CountCase{Counter::Cash, 33, 1, 33},
                    CountCase{Counter::Cash, 66, 1, 66}, CountCase{Counter::Cash, 67, 2, 34},
                    CountCase{Counter::Cash, 1000, 30, 34}, CountCase{Counter::Cash, 2000000, 50000, 40},
                    CountCase{Counter::Gems, 20, 1, 20}, CountCase{Counter::Gems, 1000, 30, 34},
                    CountCase{Counter::Rp, 1, 1, 1}, CountCase{Counter::Rp, 99, 1, 99},
                    CountCase{Counter::Rp, 149, 2, 75}, CountCase{Counter::Rp, 1000, 20, 50},
                    CountCase{Counter::Rp, 2000000, 40000, 50}));

class WalletCounters : public CityTest {};

TEST_F(WalletCounters, ALoadedGameCountsUpSilentlySavesTwiceAndAStorePurchaseCountsDownWithSound) {
  LoadGame(12345, 40, 1000);
  StepCounting(120);
  for (auto* labels : {&Refs().playerMoney, &Refs().playerGems, &Refs().playerRp})
    ASSERT_FALSE(labels->empty());
  EXPECT_EQ(CashLabel(), "12,345");
  EXPECT_EQ(GemsLabel(), "40");
  EXPECT_EQ(RpLabel(), "1000");
  EXPECT_EQ(TextOf(&Refs().rPTextParent->transform().GetChild(1).object()), "+1000 RP");
  EXPECT_FLOAT_EQ(RpFill(), 0.5f) << "goal 2000 after a load with 1000";
  EXPECT_EQ(saves_, 2) << "the cash and the gems count-ups";
  EXPECT_EQ(Plays("cashAddSound"), 0);
  EXPECT_EQ(Plays("gemAddSound"), 0);

  // The setter alone starts no count; the update call after it does. The label then falls from
  // 12,345 to 10,345 well within the 60 frames.
  Lm().playerMoney(Lm().playerMoney() - 2000);
  Lm().UpDatePlayerMoney();
  EXPECT_EQ(Plays("cashAddSound"), 1);
  EXPECT_TRUE(SoundManager::Instance()->cashAddSound->isPlaying());
  StepCounting(60);
  EXPECT_EQ(CashLabel(), "10,345");
  EXPECT_EQ(saves_, 3);
  EXPECT_FALSE(SoundManager::Instance()->cashAddSound->isPlaying()) << "stopped at the end";
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\":10345"), std::string::npos);
}

TEST_F(WalletCounters, AChangeDuringACountDoesNotRestartItAndTheCountEndsOnTheWallet) {
  EnterCity();
  LevelManager& lm = Lm();
  lm.AddRemoveMoney(1000, false, false);
  StepCounting(5);
  std::string mid = CashLabel();
  EXPECT_EQ(mid, "150") << "steps of 30 from 0";
  // The count under way keeps its step and its length but ends on the wallet as it then stands.
  // Started for 1000, it shows 990 after 33 frames and jumps to 1,500 on the 34th.
  lm.AddRemoveMoney(500, false, false);
  StepCounting(1);
  EXPECT_EQ(CashLabel(), "180") << "not restarted";
  int frames = 6;
  while (lm._isMoneyEffectRunning && frames < 100) {
    StepCounting(1);
    ++frames;
  }
  EXPECT_EQ(frames, 34);
  EXPECT_EQ(CashLabel(), "1,500");
  EXPECT_EQ(lm._lastMoneyValue, 1500);
}

TEST_F(WalletCounters, OnlyTheCashAndGemsCountsSaveAndAnUnchangedCashSavesAtOnce) {
  EnterCity();
  LevelManager& lm = Lm();
  // Both the counter and the remembered file content are reset here, so that saves made while
  // entering the city do not count.
  saves_ = 0;
  lastSave_ = files().ReadAll("Brimvalesto.Quellar").value_or("");
  lm.AddRp(150);
  StepCounting(120);
  EXPECT_EQ(RpLabel(), "150");
  EXPECT_EQ(saves_, 0) << "an RP count does not save";
  Wallet().totalPlayerGems = 7;
  lm.UpdateGems();
  StepCounting(20);
  EXPECT_EQ(saves_, 1);
  lm.UpDatePlayerMoney();
  // No frame passes after the update call, so the save has to be looked for by hand.
  CountSave();
  EXPECT_EQ(saves_, 2) << "nothing to count: labels written and saved in the call";
}

TEST_F(WalletCounters, NegativeGemsAreFlooredWhenTheirCountStarts) {
  EnterCity();
  Wallet().totalPlayerGems = 30;
  Lm().UpdateGems();
  StepCounting(40);
  Wallet().totalPlayerGems = -12;
  Lm().UpdateGems();
  // The wallet is already 0 before a frame has run; the label then counts down from 30 to 0.
  EXPECT_EQ(Wallet().totalPlayerGems, 0);
  StepCounting(40);
  EXPECT_EQ(GemsLabel(), "00");
  EXPECT_EQ(Lm().lastGemAmount, 0);
}

TEST_F(WalletCounters, TakingMoreCashThanThereIsLeavesNoneAndNoListenerSeesLess) {
  EnterCity();
  LevelManager& lm = Lm();
  lm.playerMoney(300);
  std::vector<int> seen;
  int token = 0;
  // The address of token identifies the listener. The probe holds references to locals of this
  // test, so it must be removed before they go out of scope.
  EventManager::PlayerMoneyChanged.Add(&token, "probe", [&] { seen.push_back(lm.playerMoney()); });
  lm.AddRemoveMoney(500, true, false);
  // With true as the last argument the event is left to the caller, so the probe sees just the 0
  // left by the call before, where 300 minus 500 was floored.
  lm.AddRemoveMoney(40, false, true);
  EventManager::PlayerMoneyChanged.Remove(&token, "probe");
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(lm.playerMoney(), 40) << "raised later by the caller";
  // 40 plus INT_MAX would overflow an int, so the sum is held at the maximum.
  lm.AddRemoveMoney(INT_MAX, false, true);
  EXPECT_EQ(lm.playerMoney(), INT_MAX) << "held at the largest amount";
  lm.BuyMoney();
  EXPECT_EQ(lm.playerMoney(), INT_MAX);
  lm.playerMoney(-20);
  EXPECT_EQ(lm.playerMoney(), -20) << "the setter itself does not floor";
  lm.UpDatePlayerMoney(-20);
  EXPECT_EQ(CashLabel(), "00");
}

TEST_F(WalletCounters, LabelsUseTheGroupedFormatAndTheRpBarItsOwnText) {
  EnterCity();
  LevelManager& lm = Lm();
  struct Case {
    int value;
    const char* cash;
  };
  // Amounts are padded to two digits and grouped by thousands, and a negative one shows as 00.
  for (Case c : std::vector<Case>{{0, "00"}, {5, "05"}, {12345, "12,345"}, {1234567, "1,234,567"}, {-5, "00"}}) {
    lm.UpDatePlayerMoney(c.value);
    EXPECT_EQ(CashLabel(), c.cash) << c.value;
  }
  lm.UpdateGemsText(12345);
  EXPECT_EQ(GemsLabel(), "12,345");
  lm.UpDatePlayerRp(1000);
  EXPECT_EQ(RpLabel(), "1000");
  EXPECT_EQ(TextOf(&Refs().rPTextParent->transform().GetChild(1).object()), "+1000 RP");
  EXPECT_EQ(TextOf(&Refs().rPTextForBikeHUD->transform().GetChild(1).object()), "+1000 RP");
  lm.ApplyValueToRpBar(1.7f);
  EXPECT_FLOAT_EQ(RpFill(), 1);
}

TEST_F(WalletCounters, TheRpGoalDoublesOncePerReadWhenReached) {
  EnterCity();
  LevelManager& lm = Lm();
  // Reading targetRp has a side effect: if the total has reached the goal, the goal doubles, once
  // per read. At 300 it becomes 600 and stays, since 300 is below it; at 5000 two reads give 1200
  // and then 2400.
  lm._lastRpTarget = 300;
  lm.totalNumberExperience(100);
  EXPECT_EQ(lm.targetRp(), 300);
  lm.totalNumberExperience(300);
  EXPECT_EQ(lm.targetRp(), 600);
  EXPECT_EQ(lm.targetRp(), 600);
  lm.totalNumberExperience(5000);
  EXPECT_EQ(lm.targetRp(), 1200);
  EXPECT_EQ(lm.targetRp(), 2400);
  lm.totalNumberExperience(INT_MAX);
  // From 2400, 19 doublings reach 1258291200 and a 20th would pass INT_MAX, so 40 reads are enough
  // to hit the limit.
  for (int i = 0; i < 40; ++i) lm.targetRp();
  EXPECT_GT(lm.targetRp(), 0) << "never doubled past the largest number";
  lm.totalNumberExperience(-50);
  EXPECT_EQ(lm.totalNumberExperience(), 0);
  // The collective total keeps the raw -50, while the getter and the wallet are floored at 0.
  EXPECT_EQ(lm.collectiveNumberExperience, -50);
  EXPECT_EQ(Wallet().totalPlayerRP, 0);
}

TEST_F(WalletCounters, AGameLoadedWithLittleRpStartsItsBarAtTheFirstGoal) {
  LoadGame(0, 0, 100);
  StepCounting(120);
  EXPECT_EQ(Lm()._lastRpTarget, 300);
  EXPECT_NEAR(RpFill(), 100.0f / 300, 1e-6);
}

}  // namespace
