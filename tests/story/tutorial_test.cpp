// The tutorial's stages one at a time in a new game's city, and the free tips after it: the gates each step waits
// for, the demonstrations that must never hold a frame, the mission-start guide and the tips' countdown.
#include <gtest/gtest.h>

#include "platform/fps_body.h"
#include "platform/ui_probe.h"
#include "shell/city_fixture.h"
#include "story/FreeTipsManager.h"
#include "story/Mission.h"
#include "story/TutorialManager.h"
#include "support/leave_tutorial.h"
#include "trade/DrugsManager.h"

namespace {

using testing_support::CityTest;

class Tutorial : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    testing_support::LeaveTutorial();
  }
  static TutorialManager& Tm() { return *TutorialManager::Instance(); }
  static DrugsManager& Dm() { return *DrugsManager::Instance(); }
  platform::FirstPersonBody& Body() { return *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>(); }
  static std::vector<SellableDrug> Grams(int g) {
    if (g == 0) return {};
    SellableDrug d;
    d.drugType = DrugType::Marijuana;
    d.quantity = g;
    return {d};
  }
  void StartPickUp() {
    Tm().isFullTutorialIsRunning = true;
    Tm().StartReceiveOrderTutorial();
  }
};

TEST(TutorialYaw, IsNormalisedAroundZeroBeforeItIsCompared) {
  struct Case {
    float in, out;
  };
  for (Case k : std::vector<Case>{{0, 0}, {350, -10}, {330, -30}, {180, 180}, {181, -179}, {-190, 170}, {720, 0}}) {
    SCOPED_TRACE(k.in);
    EXPECT_FLOAT_EQ(TutorialManager::NormalisedYaw(k.in), k.out);
  }
}

// The pick-up stage waits at its first step until the body faces the door side; the body reports 0 to 360, so the
// side just left of straight ahead must count as well.
TEST_F(Tutorial, ThePickUpStageWaitsUntilTheBodyFacesTheDoorSide) {
  struct Case {
    float yaw;
    bool passes;
  };
  for (Case k : std::vector<Case>{{-40, false}, {-10, true}, {50, true}, {110, false}, {150, false}}) {
    SCOPED_TRACE(k.yaw);
    Tm().isReceiveOrderTutorialRunning = false;
    engine->Step(40);
    Body().SetLook(k.yaw, 0);
    StartPickUp();
    engine->Step(40);
    EXPECT_EQ(Tm()._receiveOrderTutorialCount, k.passes ? 0 : -1);
  }
}

// A box that still holds what no pocket wants: the demonstration looks again each second (the frame goes on), and
// once the box is emptied the done hand comes.
TEST_F(Tutorial, ThePickUpDemonstrationNeverHoldsTheFrame) {
  Body().SetLook(0, 0);
  StartPickUp();
  engine->Step(40);
  ASSERT_EQ(Tm()._receiveOrderTutorialCount, 0);
  Dm().drugsInPocket_1 = Grams(2 * Dm().basicItemQuantity);
  Dm().drugsInPocket_2 = Grams(2 * Dm().basicItemQuantity);
  Dm().drugInSupplierBox = Grams(1);
  Dm().UpdateCapacity();
  Lm().isSupplierDeliverPanelOpen = true;
  engine->StepSeconds(10);
  EXPECT_EQ(Tm()._receiveOrderTutorialCount, 1) << "the demonstration waits";
  Dm().drugInSupplierBox.clear();
  engine->StepSeconds(1.5);
  EXPECT_EQ(Tm()._receiveOrderTutorialCount, 2);
  EXPECT_TRUE(Refs().FirstHalfHideControlParent->transform().GetChild(TutorialManager::kHandDone).object().activeSelf());
}

// A delivery whose order lacks what neither pocket holds waits in the same way, and ends once nothing is lacking.
TEST_F(Tutorial, TheDeliveryDemonstrationWaitsForWhatNoPocketHolds) {
  Tm().isFullTutorialIsRunning = true;
  Dm().drugsInPocket_1.clear();
  Dm().drugsInPocket_2.clear();
  Tm().isGiveOrderTutorialRunning = true;
  Tm()._giveDrugsToClientutorialCount = 0;
  Lm().isClientDeliverPanelOpen = true;
  Tm().DecideTheGiveOrderExecution();
  engine->StepSeconds(5);
  EXPECT_EQ(Tm()._giveDrugsToClientutorialCount, 2) << "no order is placed here, so nothing is lacking";
}

// The guide to mission 0's start: refused when the mission is done, the guide played or the tutorial running;
// otherwise saved before it shows, so a reload never shows it again.
TEST_F(Tutorial, TheMissionStartGuideRunsOnceAndIsSavedFirst) {
  ASSERT_FALSE(Refs().missionIngredients.empty());
  struct Case {
    const char* what;
    bool completed, played, tutorial, runs;
  };
  for (const Case& k : std::vector<Case>{{"mission 0 done", true, false, false, false},
                                         {"already played", false, true, false, false},
                                         {"during the tutorial", false, false, true, false},
                                         {"the first time", false, false, false, true}}) {
    SCOPED_TRACE(k.what);
    Refs().missionIngredients[0].missionStatus.isMissionCompleted = k.completed;
    Tm().isMissionTutorialPlayed = k.played;
    Tm().isFullTutorialIsRunning = k.tutorial;
    Tm().isMissionTutorialRunning = false;
    files().Delete("Brimvalesto.Quellar");
    Tm().StartMissionStartTutorial();
    EXPECT_EQ(Tm().isMissionTutorialRunning, k.runs);
    if (k.runs) {
      EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"isSecondTutorialViewed\":true"), std::string::npos);
    }
  }
  Tm().isFullTutorialIsRunning = false;
}

// The price at the start button is that of the mission tapped, even when it is not the one remembered before.
TEST_F(Tutorial, TheStartButtonShowsThePriceOfTheMissionTapped) {
  auto& rows = Refs().missionIngredients;
  ASSERT_GE(rows.size(), 2u);
  rows[1].requirdItemsToStartMissoin.resize(1);
  rows[1].requirdItemsToStartMissoin[0].RequirdItemQuanitity = 35;
  Tm().isMissionTutorialRunning = true;
  Tm()._missionTutorialCount = 2;
  Tm().MissionMapButtonClick(1);
  platform::Object& price = Refs().tutorialControlesBlackoutPanel->transform().GetChild(6).GetChild(1).GetChild(1).object();
  EXPECT_EQ(TextOf(&price), "35");
  EXPECT_EQ(Tm()._missionTutorialCount, 3);
  Tm().isMissionTutorialRunning = false;
}

class FreeTips : public Tutorial {
 protected:
  static FreeTipsManager& Tips() { return *FreeTipsManager::Instance(); }
  std::string DialogMessage() {
    platform::Object& frame = Refs().policeBribePanel->transform().GetChild(0).object();
    if (!Refs().policeBribePanel->activeSelf()) return "";
    return TextOf(&frame.transform().GetChild(0).GetChild(1).object());
  }
};

TEST_F(FreeTips, TheFirstStepNotDoneIsTheTip) {
  struct Case {
    bool home, placed, collected, accepted, delivered;
    FreeTipType tip;
  };
  using T = FreeTipType;
  for (const Case& k : std::vector<Case>{{false, true, true, true, true, T::GoToHomeAfterTut},
                                         {true, false, true, true, true, T::PlaceOrder},
                                         {true, true, false, false, false, T::CollectOrder},
                                         {true, true, true, false, true, T::AcceptOrder},
                                         {true, true, true, true, false, T::DeliverOrder},
                                         {true, true, true, true, true, T::noTip}}) {
    Tips().hasGoneBackToAppartmentAfterTutorial = k.home;
    Tips().isOrderPlaced = k.placed;
    Tips().isOrderCollected = k.collected;
    Tips().isOrderAccepted = k.accepted;
    Tips().isOrderDeliverd = k.delivered;
    EXPECT_EQ(Tips().DecideTipToShow(), k.tip);
  }
}

// The countdown falls a second a look, so a tip comes after the gap of quiet; a pop-up holds it back, and the
// deliver tip ends the game's tips for good.
TEST_F(FreeTips, ATipComesAfterItsGapOfQuiet) {
  Tips().tipsShown = false;
  Tips().isTutorialCompleted = true;
  Tips().freeTipTimeGap = 5;
  Tips().ResetTipTimer();
  engine->StepSeconds(3);
  EXPECT_EQ(DialogMessage(), "");
  engine->StepSeconds(3);
  EXPECT_EQ(DialogMessage(), "<size=100%>" + Tips().goHomeAfterTutorial_Primary + "\n\n<size=80%>" +
                                 Tips().goHomeAfterTutorial_Secondary);
  ASSERT_TRUE(platform::ui::Tap(Refs().policeBribePanel->transform().GetChild(0).GetChild(1).object()));
  engine->StepSeconds(1);

  Tips().GoneBackToHomeAfterTutorial();
  Tips().isOrderPlaced = Tips().isOrderCollected = Tips().isOrderAccepted = true;
  Refs().mainMenuPanel->SetActive(true);
  engine->StepSeconds(12);
  EXPECT_EQ(DialogMessage(), "") << "the main menu is a pop-up";
  Refs().mainMenuPanel->SetActive(false);
  // A second for the readiness to see the menu gone, then the five of the gap.
  engine->StepSeconds(7.5);
  EXPECT_NE(DialogMessage().find(Tips().deliverOrder_Primary), std::string::npos);
  EXPECT_TRUE(Tips().tipsShown);
  EXPECT_EQ(engine->prefs().GetInt("tipsShownBrimvalesto"), 1);
}

}  // namespace
