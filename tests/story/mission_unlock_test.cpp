// The story missions' records: the unlock pass, the cash a mission needs, the unlock panel and its cool-downs, and
// the table's checks.
#include <gtest/gtest.h>

#include "platform/json.h"
#include "platform/settings.h"
#include "shell/EventManager.h"
#include "story/MissionStartPanel.h"
#include "story/MissionTables.h"
#include "story_fixture.h"
#include "trade/TradeTables.h"

namespace {

using testing_support::StoryTest;

// Sets the RP and reruns the unlock pass through Rp, then reads the rows and the unlock panel to
// see what was offered. Pause events are recorded in order, so a test can check both that an offer
// paused play and that a button resumed it.
class MissionUnlock : public StoryTest {
 protected:
  void SetUp() override {
    InPlay(5000, 50, 0);
    // The offers the load's wallet counts asked for are over.
    engine->StepSeconds(1.5);
    // The handler captures this fixture, so it must be removed under the same owner and name
    // before the fixture goes away.
    EventManager::TogglePause.Add(this, "Spy", [this](bool p) { pauses.push_back(p); });
  }
  void TearDown() override {
    EventManager::TogglePause.Remove(this, "Spy");
    StoryTest::TearDown();
  }
  void Rp(int rp) {
    // The RP is set first because the pass judges the rows by the current total.
    Lm().totalNumberExperience(rp);
    Missions().CheckForMissions();
  }
  platform::Object& Panel() { return *Refs().missionUnlockPanel; }
  // The buttons sit under the panel's first child and are taken by index, so their order in the
  // scene matters.
  platform::Button& PanelButton(int i) {
    return *Panel().transform().GetChild(0).GetChild(i).object().GetComponent<platform::Button>();
  }
  std::vector<bool> pauses;
};

TEST_F(MissionUnlock, NothingUnlocksAtTwentyRpAndEveryRowWhosePrerequisitesAreDoneAboveIt) {
  // The limit is exclusive: 20 RP unlocks nothing, while 21 unlocks the row without prerequisites.
  Rp(20);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Row(i).missionStatus.isMissionUnLocked) << i;
  EXPECT_FALSE(Row(0).missionActivatorOnMap->activeSelf());

  Rp(21);
  EXPECT_TRUE(Row(0).missionStatus.isMissionUnLocked) << "no prerequisites";
  EXPECT_FALSE(Row(1).missionStatus.isMissionUnLocked) << "waits for the informer";
  EXPECT_TRUE(Row(0).missionActivatorOnMap->activeSelf());
  EXPECT_FALSE(Row(0).missionStatus.isMissionReadyToStart) << "it asks for 80 RP";

  // With rows 0 and 1 completed, 35 RP is enough to unlock rows 1 and 2. Being unlocked is
  // separate from being ready to start, which also needs the row's own requirements.
  Row(0).missionStatus.isMissionCompleted = true;
  Row(1).missionStatus.isMissionCompleted = true;
  Row(1).missionStatus.isMissionReadyToStart = false;
  Rp(35);
  EXPECT_TRUE(Row(1).missionStatus.isMissionUnLocked);
  EXPECT_TRUE(Row(2).missionStatus.isMissionUnLocked);
  EXPECT_FALSE(Row(3).missionStatus.isMissionUnLocked);
  EXPECT_FALSE(Row(1).missionStatus.isMissionReadyToStart) << "a completed row keeps its flag";
  EXPECT_FALSE(Row(0).missionStatus.isMissionReadyToStart) << "a completed row keeps its flag";
}

TEST_F(MissionUnlock, TheCashOfAMissionIncludesItsPropertyUntilItIsOwned) {
  AddProperties(1000);
  ASSERT_EQ(Row(1).requirdItems[1].requirementType, RequirementType::Cash);
  // The row's own 200 plus the unowned property's 1,000 makes 1,200; once the property is bought
  // the sum falls back to 200.
  EXPECT_EQ(Row(1).RequirdItemsQuanitity(1), 200 + 1000);
  EXPECT_EQ(Row(1).RequirdItemsQuanitity(0), 120) << "an RP row is its own amount";

  Row(0).missionStatus.isMissionCompleted = true;
  // Chosen between the two sums: 1,100 would cover the 200 alone but not the 1,200.
  Wallet().totalPlayerMoney = 1100;
  Rp(150);
  EXPECT_FALSE(Row(1).missionStatus.isMissionReadyToStart) << "1,100 does not cover the bar";
  BuyProperty(0);
  EXPECT_EQ(Row(1).RequirdItemsQuanitity(1), 200);
  // The ready flag is worked out in the unlock pass, so buying the property shows in it only after
  // another pass.
  Rp(150);
  EXPECT_TRUE(Row(1).missionStatus.isMissionReadyToStart);
}

TEST_F(MissionUnlock, BeforeTheFirstCallTheRoutineArmsTheCallInsteadOfThePanel) {
  Rp(90);
  Missions().CheckForMissionUnlockPanel();
  // The two waits bracket the routine's delay of about a second: nothing has happened at 0.9 s,
  // and the call is armed by 1.1 s.
  engine->StepSeconds(0.9);
  EXPECT_FALSE(Lm().isIpadCallOpen);
  engine->StepSeconds(0.2);
  EXPECT_TRUE(Lm().isIpadCallOpen);
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_FALSE(Row(0).missionStatus.isMissionStartPanelShown);
}

TEST_F(MissionUnlock, OnceTheCallPlayedThePanelOffersTheMissionOnceWithItsRewardAndPausesPlay) {
  Rp(90);
  // This flag alone decides between ringing the call and showing the panel, so setting it stands
  // for a call that has been played.
  Row(0).isMissionCallShown = true;
  Missions().CheckForMissionUnlockPanel();
  engine->StepSeconds(1.1);
  ASSERT_TRUE(Panel().activeSelf());
  auto& texts = *Panel().GetComponent<MissionStartPanel>();
  EXPECT_EQ(TextOf(texts.infoText), Row(0).missionStartInfoText);
  EXPECT_EQ(TextOf(texts.rpText), "60");
  EXPECT_EQ(TextOf(texts.gemsText), "5");
  EXPECT_TRUE(Row(0).missionStatus.isMissionStartPanelShown);
  ASSERT_FALSE(pauses.empty());
  EXPECT_TRUE(pauses.back());
  PanelButton(2).onClick.Invoke();
  EXPECT_FALSE(pauses.back()) << "either button resumes play";
  EXPECT_FALSE(Panel().activeSelf());

  // The next row is due, but not within two minutes of the last offer.
  Row(0).missionStatus.isMissionCompleted = true;
  Rp(150);
  Missions().CheckForMissionUnlockPanel();
  // Longer than the routine's delay of about a second, so a closed panel means the offer was held
  // back and not merely still to come.
  engine->StepSeconds(2);
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_FALSE(Row(1).missionStatus.isMissionStartPanelShown);
  // Together with the 2 s above this passes the two minutes, but the offer still has to be asked
  // for again.
  engine->StepSeconds(120);
  Missions().CheckForMissionUnlockPanel();
  engine->StepSeconds(1.1);
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_TRUE(Row(1).missionStatus.isMissionStartPanelShown);
  // Two offers have been made by now, so handlers that piled up would count 2 here; scene bindings
  // are counted apart from these listeners.
  for (int b : {1, 2}) EXPECT_EQ(PanelButton(b).onClick.ListenerCount(), 1u) << "replaced at each offer, never added";
  EXPECT_EQ(PanelButton(1).onClick.SceneBindingCount(), 1u) << "what the scene binds stays";
}

TEST_F(MissionUnlock, AMissionOfferedOnceIsNotOfferedAgainAfterAReload) {
  Rp(90);
  Row(0).isMissionCallShown = true;
  Missions().CheckForMissionUnlockPanel();
  engine->StepSeconds(1.1);
  ASSERT_TRUE(Row(0).missionStatus.isMissionStartPanelShown);
  // The offered flag has to go through the save, the restart and the load, because it is what
  // stops a second offer for the same mission.
  ASSERT_TRUE(Lm().saveGameInternally());
  Lm().OnRestartBtnClick();
  engine->Step();
  Lm().LoadGamePlay();
  engine->StepSeconds(1);
  EXPECT_TRUE(Row(0).missionStatus.isMissionStartPanelShown);
  MissionManager::Instance()->CheckForMissionUnlockPanel();
  engine->StepSeconds(1.5);
  EXPECT_FALSE(Refs().missionUnlockPanel->activeSelf());
}

TEST_F(MissionUnlock, WhilePlayIsBlockedOneOfferWaitsAndItShowsOnceTheScreenIsClear) {
  Rp(90);
  Row(0).isMissionCallShown = true;
  Lm().OnPauseBtnClick();
  engine->Step();
  // Counted after the pause has settled, so any growth comes from the ten requests below and not
  // from opening the menu.
  std::size_t before = engine->RoutineCount();
  for (int i = 0; i < 10; ++i) Missions().CheckForMissionUnlockPanel();
  EXPECT_LE(engine->RoutineCount(), before + 1) << "every wallet count asks again: one offer waits";
  // Well past the offer's usual delay of about a second: the waiting routine holds on while the
  // menu is open instead of giving up.
  engine->StepSeconds(5);
  EXPECT_FALSE(Panel().activeSelf()) << "the main menu is open";
  Lm().OnResumeBtnClick();
  engine->StepSeconds(1.1);
  EXPECT_TRUE(Panel().activeSelf());
}

TEST_F(MissionUnlock, TheRoomOfferLooksAtRpOnlyAndHoldsTheNextOfferForAHundredSeconds) {
  Rp(90);
  // With no gems at all the room's offer still comes, and it shows within the call itself, with no
  // delay to step through.
  Wallet().totalPlayerGems = 0;
  Missions().PlayerEnterInRoom();
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_TRUE(pauses.empty()) << "no pause with the room's offer";
  // Hidden directly, without a button press, so that the next check sees only whether a new offer
  // opens it.
  Panel().SetActive(false);
  Row(0).missionStatus.isMissionCompleted = true;
  Rp(150);
  Missions().PlayerEnterInRoom();
  EXPECT_FALSE(Panel().activeSelf());
  engine->StepSeconds(100.5);
  Missions().PlayerEnterInRoom();
  EXPECT_TRUE(Panel().activeSelf());
}

// One broken variant of the table: the patch is applied to the second mission, and the message is
// a fragment that the error text must contain.
struct TableCase {
  const char* what;
  const char* patch;  // a JSON object merged into mission 1
  const char* message;
};

TEST(MissionTablesCheck, ARowThatBreaksWhatTheMissionsRelyOnIsAnErrorNamingIt) {
  const TableCase cases[] = {
      {"no RP row first", R"({"requirements": [{"type": "Cash", "quantity": 1}]})", "mission 1: the first requirement"},
      {"two cash rows",
       R"({"requirements": [{"type": "RP"}, {"type": "Cash"}, {"type": "Cash"}]})", "exactly one Cash"},
      {"gems as a requirement", R"({"requirements": [{"type": "RP"}, {"type": "Gems"}]})", "startPrice"},
      {"an unknown kind", R"({"requirements": [{"type": "Fame"}]})", "type must be"},
      {"a prerequisite of itself", R"({"prerequisites": [1]})", "prerequisite 1"},
      {"a renamed row", R"({"name": "Bar"})", "\"Bar Operating\""},
  };
  // The real table is the starting point, so each case differs from valid data only by its own
  // patch.
  platform::Json base = ReadTableDocument(platform::SourceDataFolder(), "missions.json");
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one patch from carrying over into the next.
    platform::Json doc = base;
    // A merge patch replaces arrays whole, so a patched requirements list stands alone instead of
    // being joined to the row's own entries; keys the patch leaves out stay as they were.
    doc["missions"][1].merge_patch(*platform::ParseJson<platform::Json>(c.patch));
    try {
      ReadMissionTables(doc);
      // Reached only when the reader throws nothing, which turns silent acceptance into a failure.
      ADD_FAILURE() << "accepted";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("missions.json"), std::string::npos) << e.what();
    }
  }
  // The untouched table still reads as four missions, so the errors above come from the patches.
  EXPECT_EQ(ReadMissionTables(base).missions.size(), 4u);
}

}  // namespace
