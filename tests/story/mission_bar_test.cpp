// The mission bar on the map and the start of a story mission: what the bar shows, the start test with a dialog for
// the first unmet requirement, and the price charged once.
#include <gtest/gtest.h>

#include "story_fixture.h"
#include "trade/DrugsManager.h"

namespace {

using testing_support::StoryTest;

// Fixture for the mission bar. Tests set the wallet and the mission rows, open the bar for a row,
// read its children through Part by index path, and start missions through the button that shows.
// Child 3 holds the requirement slots and child 4 the start group, where {4, 0} is the plain
// button and {4, 1} the one with a price.
class MissionBar : public StoryTest {
 protected:
  // The informer's row starts out completed, so a test that starts his mission must clear that
  // flag first.
  void SetUp() override {
    InPlay(0, 0, 0);
    engine->StepSeconds(1.5);
    Row(0).missionStatus.isMissionCompleted = true;
  }
  void Wallet3(int cash, int gems, int rp) {
    Wallet().totalPlayerMoney = cash;
    Wallet().totalPlayerGems = gems;
    Lm().totalNumberExperience(rp);
  }
  platform::Object& Bar() { return *Refs().missionBar; }
  // Walks down from the bar one child index at a time: {3, 0, 1, 2} is child 3, its child 0, that
  // one's child 1, then child 2. An empty path gives the bar itself.
  platform::Object& Part(std::initializer_list<int> path) {
    platform::Transform* t = &Bar().transform();
    for (int i : path) t = &t->GetChild(i);
    return t->object();
  }
  // Over another screen of the map, back first and a second's wait.
  void OpenBar(int row) {
    Lm().ShowMapMissionOverlay(row);
    engine->StepSeconds(1.6);
  }
  // The button a finger finds in the start group.
  void PressStart() {
    // The two buttons are told apart by their own active flag, the plain one first. If neither is
    // active the test is marked failed but runs on.
    for (int b : {0, 1})
      if (Part({4, b}).activeSelf()) return Part({4, b}).GetComponent<platform::Button>()->onClick.Invoke();
    ADD_FAILURE() << "no start button shows";
  }
  // The informer at a price, as the bar mission is.
  void PriceTheInformer(int gems) {
    RequirdItem& start = Row(0).requirdItemsToStartMissoin[0];
    start.RequirdItemQuanitity = gems;
    start.canUseImage = start.canUseText = true;
  }
};

TEST_F(MissionBar, TheBarShowsTheMissionItsRequirementsWithTickOrCrossAndItsPrice) {
  AddProperties(1000);
  Wallet3(500, 10, 150);
  OpenBar(1);
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Mission_Details);
  EXPECT_EQ(TextOf(&Part({0, 0})), "BAR OPERATING");
  EXPECT_EQ(TextOf(&Part({0, 1})), "HARBOUR STREET");
  EXPECT_EQ(TextOf(&Part({2})), Row(1).missionBriefingText);
  EXPECT_EQ(TextOf(&Part({3, 0, 0, 2})), "120");
  EXPECT_EQ(TextOf(&Part({3, 0, 1, 2})), "1200") << "the bar's price counts until the bar is owned";
  // Sprite 0 marks a requirement that is met and sprite 1 one that is not.
  auto status = [&](int k) { return Part({3, 0, k}).GetComponent<platform::Image>()->sprite; };
  EXPECT_EQ(status(0), Refs().requirdItemStatus[0]) << "150 RP of 120";
  EXPECT_EQ(status(1), Refs().requirdItemStatus[1]) << "500 cash of 1,200";
  EXPECT_FALSE(Part({3, 0, 2}).activeSelf());
  EXPECT_FALSE(Part({4, 0}).activeSelf());
  EXPECT_TRUE(Part({4, 1}).activeSelf());
  EXPECT_EQ(TextOf(&Part({4, 1, 0})), "START");
  EXPECT_EQ(TextOf(&Part({4, 1, 1, 1})), "5");

  // A text-and-amount row that comes to nothing has no slot; a completed mission neither rows nor a button.
  Row(1).requirdItems[1].RequirdItemQuanitity = 0;
  // Both parts of the cash row have to go: its own amount is now 0, and owning the bar takes the
  // bar's price out.
  BuyProperty(0);
  OpenBar(1);
  EXPECT_TRUE(Part({3, 0, 0}).activeSelf());
  EXPECT_FALSE(Part({3, 0, 1}).activeSelf());
  Row(1).missionStatus.isMissionCompleted = true;
  OpenBar(1);
  EXPECT_FALSE(Part({3}).activeSelf());
  EXPECT_FALSE(Part({4}).activeSelf());
}

struct StartCase {
  const char* what;
  int row;
  int cash, gems, rp;
  const char* message;  // empty: the mission starts
  const char* event;    // the analytics name, if any
};

TEST_F(MissionBar, TheFirstUnmetRequirementDecidesTheMessageAndNothingChanges) {
  // The second case lacks both RP and cash and expects the RP message, which fixes the order of
  // those two tests. An empty event name skips the analytics check.
  const StartCase cases[] = {
      {"bar without gems", 1, 5000, 0, 150, "Insufficient Gems! ", "Mission2_Icon_Clicked_LessGems_Map"},
      {"bar short of RP and cash", 1, 0, 10, 0, "Insufficient RP!\n\nIncrease your RP by buying and selling more drugs!",
       "Mission2_Icon_Clicked_LessRP_Map"},
      {"bar short of cash", 1, 100, 10, 150, "Insufficient Money! ", "Mission2_Icon_Clicked_LessCash_Map"},
      {"hideout short of carrying space", 2, 50000, 50, 500, "Insufficient Storage!", ""},
      {"chem lab without the pistol", 3, 50000, 50, 500, "You have to buy required ammunition from dark web!", ""},
      {"informer short of RP", 0, 0, 0, 0, "Insufficient RP!\n\nIncrease your RP by buying and selling more drugs!",
       "Mission1_Icon_Clicked_LessRP_Map"},
  };
  Row(1).missionStatus.isMissionCompleted = Row(2).missionStatus.isMissionCompleted = false;
  // With no room in the bag, the hideout case fails on storage although its cash, gems and RP are
  // ample.
  if (DrugsManager* dm = DrugsManager::Instance()) dm->maxBagCapecity = 0;
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a count of 1 can only come from this case's click.
    engine->GetSystem<platform::Analytics>().events().ClearRecorded();
    // The informer counts as done except in the case that starts his own mission.
    Row(0).missionStatus.isMissionCompleted = c.row != 0;
    Wallet3(c.cash, c.gems, c.rp);
    Lm().OnMissionStartButtonCilck(c.row);
    EXPECT_EQ(MapDialogMessage(), c.message);
    if (*c.event) {
      EXPECT_EQ(Count(c.event), 1);
    }
    EXPECT_FALSE(Missions().isMissionStarted);
    EXPECT_FALSE(Row(c.row).missionStatus.isMissionActive);
    EXPECT_EQ(Wallet().totalPlayerGems, c.gems);
    Lm().HideConfirmationPanelOnMapStore();
  }
  // Left by the third case, the one short of cash; row 1 goes by the name Mission_2.
  EXPECT_EQ(Lm().lackOfCashLastCall, "Mission_2");
}

TEST_F(MissionBar, StartingChargesTheGemsAtOnceEvenBehindARunningRewardAndOnlyOnce) {
  AddProperties(1000);
  BuyProperty(0);
  Wallet3(5000, 12, 150);
  Lm().GiveRewardToPlayer(100, 0, 0, true);
  // The charge below proves something only while the reward is still running.
  ASSERT_TRUE(Lm()._isRespectAnimationRunning);
  OpenBar(1);
  PressStart();
  // 12 gems less the price of 5.
  EXPECT_EQ(Wallet().totalPlayerGems, 7) << "not left waiting behind the reward";
  EXPECT_TRUE(Row(1).missionStatus.isMissionActive);
  EXPECT_TRUE(Missions().isBarMissionRunning);
  EXPECT_EQ(Count("Mission2_Icon_Clicked_CanStart_Map"), 1);
  EXPECT_EQ(Count("Mission_2_started_Map"), 1);
  EXPECT_FALSE(Bar().activeSelf()) << "the bar goes with the start";
  engine->StepSeconds(6);
  SettleCounters();
  EXPECT_EQ(Wallet().totalPlayerGems, 7) << "the reward moved no gems";
  EXPECT_EQ(GemsLabel(), "07");

  // Abandoned (a reload) and started again: the paid row shows the plain button and costs nothing.
  Missions().isBarMissionRunning = Missions().isMissionStarted = false;
  // Only the running flags were cleared. The row's isMissionActive is still set, unlike after a
  // failure, where it is cleared and the price comes back.
  OpenBar(1);
  EXPECT_TRUE(Part({4, 0}).activeSelf());
  EXPECT_FALSE(Part({4, 1}).activeSelf());
  PressStart();
  EXPECT_EQ(Wallet().totalPlayerGems, 7);
  EXPECT_TRUE(Missions().isBarMissionRunning);

  // With a mission running the button only asks to finish it.
  OpenBar(2);
  PressStart();
  EXPECT_EQ(MapDialogMessage(), "Complete Mission first.");
  EXPECT_FALSE(Missions().isHideOutMissionRunning);
}

TEST_F(MissionBar, AFailedInformerShowsItsPriceAgainAndStartingItAgainChargesAndReportsTheReplay) {
  PriceTheInformer(3);
  Row(0).missionStatus.isMissionCompleted = false;
  Wallet3(0, 10, 100);
  OpenBar(0);
  PressStart();
  ASSERT_TRUE(Missions().isInformarMissionRunning);
  EXPECT_EQ(Wallet().totalPlayerGems, 7);
  EXPECT_EQ(Count("T_M1_Replayed"), 0);

  // Failing clears the active flag and sets the failed one; the second start swaps them back and
  // charges again, so the gems go 10, 7, 4.
  Missions().InformerMissionFailed();
  EXPECT_FALSE(Row(0).missionStatus.isMissionActive);
  EXPECT_TRUE(Row(0).missionStatus.isMissionFailed);
  OpenBar(0);
  EXPECT_FALSE(Part({4, 0}).activeSelf());
  EXPECT_TRUE(Part({4, 1}).activeSelf()) << "unpaid again: the price shows with the button";
  EXPECT_EQ(TextOf(&Part({4, 1, 1, 1})), "3");
  PressStart();
  EXPECT_EQ(Wallet().totalPlayerGems, 4);
  EXPECT_EQ(Count("T_M1_Replayed"), 1);
  EXPECT_FALSE(Row(0).missionStatus.isMissionFailed);
  EXPECT_TRUE(Row(0).missionStatus.isMissionActive);
}

}  // namespace
