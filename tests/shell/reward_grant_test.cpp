// The reward grant: its panel, the counting rows and their flights, the wallet changed only at the end, grants that
// wait their turn behind a running animation, and the dead player's grant that goes in at once.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "shell/EventManager.h"

namespace {

using platform::Object;
using testing_support::CityTest;

class RewardGrant : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    Wallet().totalPlayerGems = 10;
    Lm().UpdateGems();
    SettleCounters();
    EventManager::PlayerMoneyChanged.Add(this, "test", [this] { raised_.push_back("money"); });
    EventManager::PlayerRpChanged.Add(this, "test", [this] { raised_.push_back("rp"); });
    EventManager::PlayerGemsChanged.Add(this, "test", [this] { raised_.push_back("gems"); });
  }
  void TearDown() override {
    EventManager::PlayerMoneyChanged.Remove(this, "test");
    EventManager::PlayerRpChanged.Remove(this, "test");
    EventManager::PlayerGemsChanged.Remove(this, "test");
    CityTest::TearDown();
  }

  static Object* Child(Object* o, int i) {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  }
  Object* Panel() { return Refs().rewardAnimationPanel.get(); }
  Object* Title() { return Child(Child(Panel(), 0), 0); }
  Object* Rows() { return Child(Child(Panel(), 0), 1); }
  Object* Row(int i) { return Child(Rows(), i); }  // 0 cash, 1 gems, 2 RP
  bool PanelShown() { return Panel()->activeInHierarchy(); }
  std::vector<bool> RowsShown() { return {Row(0)->activeSelf(), Row(1)->activeSelf(), Row(2)->activeSelf()}; }
  std::string RowText(int i) { return Row(i)->GetComponent<platform::Text>()->text; }
  platform::Color RowColour(int i) { return Row(i)->GetComponent<platform::Text>()->color; }
  platform::Vector2 Anchor(Object* o) { return o->GetComponent<platform::RectTransform>()->anchoredPosition; }
  std::string TitleSprite() { return Title()->GetComponent<platform::Image>()->sprite.name; }

  // Game time since the grant under test was made.
  void Grant(int cash, int rp, int gems, RewardType type) {
    Lm().GiveRewardToPlayer(cash, rp, gems, type);
    elapsed_ = 0;
  }
  void To(double t) {
    engine->StepSeconds(t - elapsed_);
    elapsed_ = t;
  }
  // Lets the running grant (and any waiting one) end and the counters settle.
  void Finish() {
    for (int i = 0; i < 60 * 40 && (Lm()._isRespectAnimationRunning || !Lm().pendingRewards.empty()); ++i)
      engine->Step();
    SettleCounters();
  }
  struct Purse {
    int cash, rp, gems;
    bool operator==(const Purse&) const = default;
  };
  Purse Now() { return {Wallet().totalPlayerMoney, Lm().totalNumberExperience(), Wallet().totalPlayerGems}; }

  double elapsed_ = 0;
  std::vector<std::string> raised_;
};

TEST_F(RewardGrant, PanelRowsAndWalletFollowTheTimeLine) {
  Grant(1000, 40, -3, RewardType::Mission);
  EXPECT_TRUE(Lm()._isRespectAnimationRunning);
  To(0.05);
  EXPECT_FALSE(PanelShown());
  To(0.15);
  ASSERT_TRUE(PanelShown()) << "shown at 0.1 s";
  EXPECT_EQ(TitleSprite(), "mission_title");
  EXPECT_TRUE(Title()->activeSelf());
  EXPECT_EQ(RowText(0), "+0");
  EXPECT_EQ(Anchor(Rows()).y, Refs().rewardAnimationTextStartPosition.y) << "rows wait below";
  To(1.65);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, true}));
  To(2.05);
  EXPECT_EQ(RowText(0), "+0") << "counting starts at 2.1 s";
  EXPECT_EQ(Anchor(Title()).y, Refs().rewardAnimationRewardStopPosition.y) << "title dropped in at 1.8 s";
  To(2.15);
  EXPECT_EQ(Anchor(Rows()).y, Refs().rewardAnimationTextStopPosition.y) << "rows dropped in from 1.6 s";
  To(3.3);
  EXPECT_EQ(Anchor(Title()).y, Refs().rewardAnimationRewardExitPosition.y) << "title left from 2.2 s";
  To(3.55);
  EXPECT_EQ(RowText(0), "+ 1000");
  EXPECT_EQ(RowText(1), "- 3");
  EXPECT_EQ(RowText(2), "+ 40");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Now(), (Purse{0, 0, 10})) << "nothing changes before the panel hides";
  To(3.65);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Now(), (Purse{1000, 40, 7}));
  EXPECT_TRUE(raised_.empty());
  EXPECT_EQ(CashLabel(), "00") << "the counters wait for the events";
  To(4.05);
  EXPECT_TRUE(raised_.empty());
  To(4.15);
  EXPECT_EQ(raised_, (std::vector<std::string>{"money", "rp", "gems"}));
  EXPECT_FALSE(Lm()._isRespectAnimationRunning);
  saves_ = 0;
  SettleCounters();
  CountSave();
  EXPECT_EQ(CashLabel(), "1,000");
  EXPECT_EQ(GemsLabel(), "07");
  EXPECT_EQ(RpLabel(), "40");
  EXPECT_GE(saves_, 1) << "the cash and gems count-ups save at their ends";
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\":1000"), std::string::npos);
}

// Each non-zero amount counts on its row, one value per frame, in its colour, and ends on the exact amount.
TEST_F(RewardGrant, RowsCountInTheirColourAndEndOnTheExactAmount) {
  Grant(1000, 40, -3, RewardType::Reward);
  To(1.9);
  std::vector<std::string> shown[3];
  for (int frame = 0; frame < 80; ++frame) {
    engine->Step();
    for (int i = 0; i < 3; ++i)
      if (shown[i].empty() || shown[i].back() != RowText(i)) shown[i].push_back(RowText(i));
  }
  elapsed_ = 1.9 + 80.0 / 60;
  std::vector<std::string> cash = {"+0"};
  for (int v = 0; v < 1000; v += 30) cash.push_back("+ " + std::to_string(v));
  cash.push_back("+ 1000");
  std::vector<std::string> rp = {"+0"};
  for (int v = 0; v < 40; ++v) rp.push_back("+ " + std::to_string(v));
  rp.push_back("+ 40");
  EXPECT_EQ(shown[0], cash) << "steps of 30, 34 frames";
  EXPECT_EQ(shown[1], (std::vector<std::string>{"+0", "- 0", "- 1", "- 2", "- 3"}));
  EXPECT_EQ(shown[2], rp);
  EXPECT_EQ(RowColour(0), platform::Color::White());
  EXPECT_EQ(RowColour(1), platform::Color::Red()) << "a charge is red";
  EXPECT_EQ(RowColour(2), platform::Color::White());
  Finish();
  EXPECT_EQ(Now(), (Purse{1000, 40, 7}));
}

// Only the rows of non-zero amounts show; a grant of nothing shows the title alone and still raises the events.
TEST_F(RewardGrant, OnlyTheRowsOfNonZeroAmountsShow) {
  struct Case {
    int cash, rp, gems;
    std::vector<bool> rows;
  };
  for (const Case& c : {Case{250, 0, 0, {true, false, false}}, Case{0, 0, 2, {false, true, false}},
                        Case{0, 30, 0, {false, false, true}}, Case{0, 0, 0, {false, false, false}}}) {
    SCOPED_TRACE(testing::Message() << c.cash << " cash, " << c.rp << " RP, " << c.gems << " gems");
    Purse before = Now();
    raised_.clear();
    Grant(c.cash, c.rp, c.gems, RewardType::Quests);
    To(1.7);
    EXPECT_EQ(RowsShown(), c.rows);
    EXPECT_TRUE(Title()->activeSelf());
    EXPECT_EQ(TitleSprite(), "quest_title");
    Finish();
    EXPECT_EQ(Now(), (Purse{before.cash + c.cash, before.rp + c.rp, before.gems + c.gems}));
    EXPECT_EQ(raised_, (std::vector<std::string>{"money", "rp", "gems"}));
  }
}

// The rows fly to the counters of the screen the player is on: the wheel's top bar, the dark web, or the HUD.
TEST_F(RewardGrant, RowsFlyToTheCountersOfTheCurrentScreen) {
  const UiResourceLocations& at = Refs().locations;
  platform::Vector2 rpTopBar{Refs().rpTopBarPos.x, Refs().rpTopBarPos.y};
  struct Case {
    const char* screen;
    bool wheel, darkWeb;
    platform::Vector2 cash, gems, rp;
  };
  for (const Case& c :
       {Case{"wheel", true, false, at.spinMapScreenTopBar.moneyPosition, at.spinMapScreenTopBar.gemsPosition,
             at.spinMapScreenTopBar.rpPosition},
        Case{"wheel over the dark web", true, true, at.spinMapScreenTopBar.moneyPosition,
             at.spinMapScreenTopBar.gemsPosition, at.spinMapScreenTopBar.rpPosition},
        Case{"dark web", false, true, at.darkWeb.moneyPosition, at.mapScreenTopBar.gemsPosition, rpTopBar},
        Case{"city", false, false, at.Normal.moneyPosition, at.mapScreenTopBar.gemsPosition, rpTopBar}}) {
    SCOPED_TRACE(c.screen);
    Lm().isDarkWebPanelOpen = c.darkWeb;
    Lm().isFreeSpinReward = c.wheel;
    Grant(100, 10, 1, RewardType::Reward);
    To(6.5);  // flights end 4.5 s after the exit's first step
    EXPECT_EQ(Anchor(Row(0)), c.cash);
    EXPECT_EQ(Anchor(Row(1)), c.gems);
    EXPECT_EQ(Anchor(Row(2)), c.rp);
    EXPECT_FALSE(Lm()._isRespectAnimationRunning);
    Lm().isDarkWebPanelOpen = false;
  }
}

// A wheel grant keeps its rows at the wheel's place, shows no title, and is done 0.3 s sooner.
TEST_F(RewardGrant, AWheelGrantHasItsOwnLayoutAndEndsSooner) {
  Lm().isFreeSpinReward = true;
  Grant(500, 0, 0, RewardType::Reward);
  EXPECT_FALSE(Lm().isFreeSpinReward) << "the flag belongs to this grant alone";
  To(0.15);
  EXPECT_FALSE(Title()->activeSelf());
  EXPECT_EQ(Anchor(Rows()).x, Refs().spinRewardAnimationTextStartPosition.x);
  EXPECT_EQ(Anchor(Rows()).y, Refs().spinRewardAnimationTextStartPosition.y);
  To(1.65);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Anchor(Rows()).y, Refs().spinRewardAnimationTextStartPosition.y) << "the rows stay where they are";
  To(3.25);
  EXPECT_EQ(Wallet().totalPlayerMoney, 0);
  To(3.35);
  EXPECT_EQ(Wallet().totalPlayerMoney, 500);
  To(3.85);
  EXPECT_EQ(raised_.size(), 3u);
  EXPECT_FALSE(Lm()._isRespectAnimationRunning);
}

// Grants made while one runs wait and play after it, in order, each with its own title and layout.
TEST_F(RewardGrant, GrantsDuringAnAnimationWaitAndPlayInOrderWithTheirOwnSettings) {
  Lm().isFreeSpinReward = true;
  Grant(100, 0, 0, RewardType::Reward);  // the wheel's
  To(1.0);
  Lm().GiveRewardToPlayer(0, 50, 0, RewardType::Quests);
  Lm().GiveRewardToPlayer(0, 0, -2, RewardType::Mission);
  EXPECT_EQ(Lm().pendingRewards.size(), 2u);
  EXPECT_FALSE(Lm().isFreeSpinReward);
  EXPECT_EQ(Now(), (Purse{0, 0, 10})) << "nothing goes in early";

  To(3.35);
  EXPECT_EQ(Now(), (Purse{100, 0, 10}));
  To(3.75);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Lm().pendingRewards.size(), 2u);
  To(3.85);
  EXPECT_EQ(raised_.size(), 3u) << "the wheel grant ended at 3.8 s";
  EXPECT_EQ(Lm().pendingRewards.size(), 1u) << "the quest grant started";
  To(4.0);
  ASSERT_TRUE(PanelShown());
  EXPECT_TRUE(Title()->activeSelf()) << "the ordinary layout, not the wheel's";
  EXPECT_EQ(TitleSprite(), "quest_title");
  EXPECT_EQ(Anchor(Rows()).y, Refs().rewardAnimationTextStartPosition.y);
  To(3.8 + 3.65);
  EXPECT_EQ(Now(), (Purse{100, 50, 10}));
  To(3.8 + 4.1 + 0.15);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(TitleSprite(), "mission_title");
  EXPECT_TRUE(Lm().pendingRewards.empty());
  Finish();
  EXPECT_EQ(Now(), (Purse{100, 50, 8}));
  EXPECT_EQ(raised_.size(), 9u) << "three events per grant";
  EXPECT_FALSE(Lm().isFreeSpinReward);
}

// A grant during the order-complete screen waits for the screen's end; both amounts go in once.
TEST_F(RewardGrant, AGrantDuringTheOrderCompleteScreenPlaysAfterIt) {
  Lm().ShowClientOrderComplete(80, 40);
  EXPECT_TRUE(Lm()._isRespectAnimationRunning);
  Grant(0, 0, 5, RewardType::Reward);
  EXPECT_EQ(Lm().pendingRewards.size(), 1u);
  To(1.0);
  EXPECT_TRUE(Refs().levelClearPanel->activeInHierarchy());
  EXPECT_FALSE(PanelShown());
  int frames = 0;
  while (!PanelShown() && frames < 60 * 8) {
    engine->Step();
    ++frames;
  }
  ASSERT_TRUE(PanelShown()) << "the grant plays once the screen has ended";
  EXPECT_FALSE(Refs().levelClearPanel->activeInHierarchy());
  EXPECT_EQ(Now(), (Purse{80, 40, 10})) << "the screen credited its order";
  Finish();
  EXPECT_EQ(Now(), (Purse{80, 40, 15}));
}

// While the player is dead a grant goes straight into the wallet, the counters show it and their end saves it.
TEST_F(RewardGrant, ADeadPlayersGrantGoesInAtOnceAndIsSaved) {
  Lm().isPlayerAlive = false;
  Grant(500, 20, 4, RewardType::Reward);
  EXPECT_EQ(Now(), (Purse{500, 20, 14}));
  EXPECT_FALSE(Lm()._isRespectAnimationRunning);
  saves_ = 0;
  for (int i = 0; i < 120; ++i) {
    StepCounting();
    ASSERT_FALSE(PanelShown());
  }
  EXPECT_TRUE(raised_.empty()) << "no events";
  EXPECT_EQ(CashLabel(), "500");
  EXPECT_EQ(GemsLabel(), "14");
  EXPECT_EQ(RpLabel(), "20");
  EXPECT_GE(saves_, 1);
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\":500"), std::string::npos);

  // Revived, the next grant animates.
  Lm().isPlayerAlive = true;
  Grant(10, 0, 0, RewardType::Reward);
  To(0.15);
  EXPECT_TRUE(PanelShown());
  Finish();
  EXPECT_EQ(Wallet().totalPlayerMoney, 510);
}

// Grants waiting when the player dies go in at once, all of them, as the running animation ends.
TEST_F(RewardGrant, WaitingGrantsGoInAtOnceWhenTheirTurnComesAfterDeath) {
  Grant(100, 0, 0, RewardType::Reward);
  Lm().GiveRewardToPlayer(0, 10, 0, RewardType::Reward);
  Lm().GiveRewardToPlayer(0, 0, 3, RewardType::Reward);
  To(2.0);
  Lm().isPlayerAlive = false;
  To(4.2);
  EXPECT_TRUE(Lm().pendingRewards.empty());
  EXPECT_FALSE(Lm()._isRespectAnimationRunning);
  EXPECT_EQ(Now(), (Purse{100, 10, 13}));
  SettleCounters();
  EXPECT_EQ(GemsLabel(), "13");
}

// Sums at the ends of the int range are clamped as the wallet's own are, alive or dead, and a row shows the size of
// INT_MIN. The HUD counters would take minutes over such spans; only the wallet and the rows are read.
TEST_F(RewardGrant, WalletSumsAtTheEndsOfTheIntRangeAreClamped) {
  struct Case {
    const char* what;
    bool alive;
    Purse before;
    int cash, rp, gems;
    Purse after;
    std::string rpRow;  // "" when the panel does not show
  };
  const Case cases[] = {
      {"a grant past the top", true, {INT_MAX - 5, INT_MAX - 5, INT_MAX - 5}, 100, 100, 100,
       {INT_MAX, INT_MAX, INT_MAX}, "+ 100"},
      {"a dead player's grant past the top", false, {INT_MAX - 5, INT_MAX - 5, INT_MAX - 5}, 100, 100, 100,
       {INT_MAX, INT_MAX, INT_MAX}, ""},
      {"a charge of INT_MIN", true, {100, 40, 10}, 0, INT_MIN, 0, {100, 0, 10}, "- 2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wallet().totalPlayerMoney = c.before.cash;
    Lm().totalNumberExperience(c.before.rp);
    Wallet().totalPlayerGems = c.before.gems;
    Lm().isPlayerAlive = c.alive;
    Grant(c.cash, c.rp, c.gems, RewardType::Reward);
    To(3.0);
    if (!c.rpRow.empty()) {
      EXPECT_EQ(RowText(2), c.rpRow);
    }
    for (int i = 0; i < 60 * 3 && Lm()._isRespectAnimationRunning; ++i) engine->Step();
    EXPECT_EQ(Now(), c.after);
  }
}

// Pausing the app credits the running grant and every waiting one at once, and saves; none is credited twice.
TEST_F(RewardGrant, PausingTheAppCreditsRunningAndWaitingGrantsOnce) {
  Grant(100, 0, 0, RewardType::Reward);
  Lm().GiveRewardToPlayer(0, 10, 5, RewardType::Quests);
  To(2.0);
  std::string before = files().ReadAll("Brimvalesto.Quellar").value_or("");
  engine->SendAppPause(true);
  EXPECT_EQ(Now(), (Purse{100, 10, 15}));
  EXPECT_NE(files().ReadAll("Brimvalesto.Quellar").value_or(""), before) << "saved with the grants";
  engine->SendAppPause(false);
  Finish();
  EXPECT_EQ(Now(), (Purse{100, 10, 15}));
  EXPECT_EQ(GemsLabel(), "15") << "the counters show what was credited";
  EXPECT_EQ(raised_.size(), 3u) << "the credited waiting grant does not play";
}

}  // namespace
