// The level-up after a delivery: the level and the count at the target, the new-drug panel shown once the screen is
// free, its next button, the level labels, and the labels refreshed when the panel is skipped for a dead player.
#include <functional>
#include <string>

#include "shell/ExtentionMethods.h"
#include "shell/GameManager.h"
#include "shell/MobileManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "trade_loop_fixture.h"

namespace {

using trade_testing::TradeLoop;
using D = DrugType;

class LevelUp : public TradeLoop {
 protected:
  // A client's order of 4 g Marijuana is delivered, as the deliver button reports it.
  void Deliver() {
    int c = AddActiveClient("Rico", {Line(D::Marijuana, 4)});
    std::vector<SellableDrug> order = cm->AllClients[c].placedOrder;
    EventManager::CallClientOrderComplete(order, c, 0);
  }
  // The roster stands one delivery short of the level's target (or at it, for the level test run alone).
  void OneShortOfTheTarget(int level) {
    lm->_globalLevelNumber = level;
    cm->currentCompleteOrders = lm->OrdersToCompleteLevel(level) - 1;
  }
  void LevelTestAtTheTarget(int level) {
    OneShortOfTheTarget(level);
    ++cm->currentCompleteOrders;
    lm->CheckForLevelIncrease();
  }
  Obj* Content() { return Child(refs->newDrugunlockPanel, 0); }
  Obj* Next() { return Child(Content(), 6); }
  bool PanelShown() { return Shown(refs->newDrugunlockPanel); }
  struct Shows {
    std::string icon, name, description, buying, selling;
    bool operator==(const Shows&) const = default;
  };
  Shows PanelShows() {
    return {SpriteOf(Child(Content(), 1)), TextOf(Child(Content(), 2)), TextOf(Child(Content(), 3)),
            TextOf(Child(Child(Content(), 4), 0)), TextOf(Child(Child(Content(), 5), 0))};
  }
  std::string LevelLabel() { return TextOf(refs->gameLevel.at(0).get()); }
  // Steps until the panel shows; false when it did not within the time. Remembers the save of the frame before.
  bool WaitForPanel(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !PanelShown(); ++i) {
      saveBeforePanel_ = SaveBytes();
      engine->Step();
    }
    return PanelShown();
  }
  std::string saveBeforePanel_;
  // The next button grows and takes its click a second after the panel shows.
  void PressNext() {
    Wait(1.6);
    Tap(Next());
  }
};

// The threshold delivery raises the level and restarts the count; one short of it changes nothing.
TEST_F(LevelUp, TheDeliveryThatReachesTheTargetRaisesTheLevelAndRestartsTheCount) {
  struct Case {
    int level, target;
  };
  for (Case c : {Case{1, 2}, Case{2, 6}, Case{3, 12}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(lm->OrdersToCompleteLevel(c.level), c.target);
    lm->_globalLevelNumber = c.level;
    cm->currentCompleteOrders = c.target - 2;
    Deliver();
    EXPECT_EQ(lm->_globalLevelNumber, c.level);
    EXPECT_EQ(cm->currentCompleteOrders, c.target - 1);
    Deliver();
    EXPECT_EQ(lm->_globalLevelNumber, c.level + 1);
    EXPECT_EQ(cm->currentCompleteOrders, 0) << "the new level counts from 0";
    ASSERT_TRUE(WaitForPanel(15));
    PressNext();
    Settle();
    EXPECT_FALSE(PanelShown());
  }
}

// Level 2 with 5 deliveries: the sixth brings level 3, its pay comes once, and the panel presents Heroin.
TEST_F(LevelUp, TheSixthDeliveryAtLevelTwoUnlocksHeroinAndPaysOnce) {
  OneShortOfTheTarget(2);
  int cash = pm->totalPlayerMoney, rp = lm->totalNumberExperience(), rpOfTheOrder = lm->RPOnEachOrder();
  Deliver();
  EXPECT_EQ(lm->_globalLevelNumber, 3);
  EXPECT_EQ(cm->currentCompleteOrders, 0);
  ASSERT_TRUE(WaitForPanel(15));
  EXPECT_NE(SaveBytes(), saveBeforePanel_) << "the game is saved as the panel shows";
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerLevel\":3"), std::string::npos);
  EXPECT_EQ(PanelShows(), (Shows{"drug_heroin", "Heroin", refs->DrugsDiscription[2], "20", "40"}));
  EXPECT_FALSE(Shown(refs->PlayerContol)) << "controls hidden while it shows";
  EXPECT_EQ(Plays("newDrugUnlockSound"), 1);
  PressNext();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Shown(refs->PlayerContol)) << "controls back";
  EXPECT_EQ(LevelLabel(), "3");
  EXPECT_EQ(Sent("Level__3_unlocked"), 1);
  Settle();
  Wait(6);
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, cash + 4 * 20);
  EXPECT_EQ(lm->totalNumberExperience(), rp + rpOfTheOrder);
}

// The panel waits while anything holds the screen and shows at the first poll after it is free.
TEST_F(LevelUp, ThePanelWaitsForAFreeScreen) {
  TutorialManager& tutorial = *TutorialManager::Instance();
  struct Blocker {
    const char* what;
    std::function<void(bool)> set;
  };
  std::vector<Blocker> blockers = {
      {"full tutorial", [&](bool on) { tutorial.isFullTutorialIsRunning = on; }},
      {"story mission", [](bool on) { MissionManager::Instance()->isMissionStarted = on; }},
      {"gangster job", [](bool on) { GangstersManager::Instance()->isMissionStarted = on; }},
      {"quest", [](bool on) { QuestsManager::Instance()->isQuestStarted = on; }},
      {"controls hidden", [this](bool on) { refs->PlayerContol->SetActive(!on); }},
      {"dark web", [this](bool on) { lm->isDarkWebPanelOpen = on; }},
      {"inventory", [this](bool on) { refs->inventoryPanel->SetActive(on); }},
      {"dialog", [this](bool on) { refs->policeBribePanel->SetActive(on); }},
      {"reward grant", [this](bool on) { refs->rewardAnimationPanel->SetActive(on); }},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.what);
    b.set(true);
    LevelTestAtTheTarget(lm->levelNumber());
    Wait(3);
    EXPECT_FALSE(PanelShown());
    b.set(false);
    engine->Step(7);  // one poll
    EXPECT_TRUE(PanelShown()) << "shown at the first poll after the screen is free";
    PressNext();
  }
}

// Two level-ups in quick succession each show the panel, for the level current when it shows, one after the other.
TEST_F(LevelUp, TwoQuickLevelUpsShowThePanelTwiceForTheLevelReached) {
  LevelTestAtTheTarget(1);
  LevelTestAtTheTarget(2);
  EXPECT_EQ(lm->_globalLevelNumber, 3);
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE("panel " + std::to_string(shown + 1));
    ASSERT_TRUE(WaitForPanel(2));
    EXPECT_EQ(PanelShows().name, "Heroin");
    PressNext();
  }
  Wait(2);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Sent("Level__3_unlocked"), 2);
}

// Past the last level the target raises the number again and presents the last drug of the table again.
TEST_F(LevelUp, PastTheLastLevelTheLastDrugIsPresentedAgain) {
  int last = refs->maximumLevels;
  LevelTestAtTheTarget(last);
  EXPECT_EQ(lm->_globalLevelNumber, last + 1);
  ASSERT_TRUE(WaitForPanel(2));
  EXPECT_EQ(PanelShows().name, ExtentionMethods::CapitalizeName(DrugTypeName(refs->drugItems.back().drugType), '_'));
  PressNext();
  EXPECT_EQ(LevelLabel(), std::to_string(last));
}

// A level reached while the player is dead shows no panel, but the level labels still follow it.
TEST_F(LevelUp, ASkippedPanelStillRefreshesTheLevelLabels) {
  lm->UpdateGameLevel();
  EXPECT_EQ(LevelLabel(), "1");
  lm->isPlayerAlive = false;
  LevelTestAtTheTarget(1);
  Wait(1);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(LevelLabel(), "2");
  EXPECT_TRUE(Shown(refs->PlayerContol)) << "the controls were not taken";
  lm->isPlayerAlive = true;
  Wait(2);
  EXPECT_FALSE(PanelShown()) << "that level's panel is not shown later";
}

// The level-up pre-empts a phone notice of priority 50 or more; a lower one stays.
TEST_F(LevelUp, TheLevelUpHidesAPhoneNoticeOfPriorityFiftyOrMore) {
  MobileManager& phone = *MobileManager::Instance();
  for (int priority : {49, 50}) {
    SCOPED_TRACE("priority " + std::to_string(priority));
    phone.isMobileNotificationisShowing = true;
    phone.lastPriority = priority;
    LevelTestAtTheTarget(lm->levelNumber());
    EXPECT_EQ(phone.isMobileNotificationisShowing, priority < 50);
    ASSERT_TRUE(WaitForPanel(2));
    PressNext();
  }
}

// The open gates show, with the east or west form by the district; the closed ones hide.
TEST_F(LevelUp, TheGatesOpenInTheFormOfTheCurrentDistrict) {
  for (int city : {1, 2}) {
    SCOPED_TRACE("district " + std::to_string(city));
    GameManager::Instance().CityIndex = city;
    refs->doorLockedThings[0]->SetActive(true);
    refs->doorUnlockedThings[0]->SetActive(false);
    Deliver();
    EXPECT_FALSE(refs->doorLockedThings[0]->activeSelf());
    Obj* open = refs->doorUnlockedThings[0].get();
    EXPECT_TRUE(open->activeSelf());
    EXPECT_EQ(Child(open, 0)->activeSelf(), city == 1);
    EXPECT_EQ(Child(open, 1)->activeSelf(), city != 1);
  }
}

}  // namespace

namespace {

// The rating prompt is asked for half a second after the deliveries 1, 4 and 9, then at every eighth; it waits for
// the screen to be free and shows nothing by itself.
TEST_F(LevelUp, TheRatingPromptIsAskedForAtTheScheduledDeliveries) {
  struct Case {
    int totalAfter;
    bool asked;
  };
  lm->_globalLevelNumber = 9;
  const Case cases[] = {{1, true}, {2, false}, {4, true}, {8, false}, {9, true}, {15, false}, {16, true}, {24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delivery " + std::to_string(c.totalAfter));
    cm->totalCompleteOrders = c.totalAfter;
    cm->currentCompleteOrders = 0;
    lm->CheckForLevelIncrease();
    EXPECT_EQ(lm->IsCallPending("ShowRatingDialog"), c.asked);
    Wait(0.6);
    EXPECT_FALSE(lm->IsCallPending("ShowRatingDialog"));
  }
}

}  // namespace
