// The story missions' shared flow and the informer mission: the objective gate, the per-second checker, the
// documents pinned on the board, the completion effect with its reward, and the failure.
#include <gtest/gtest.h>

#include "platform/fps_body.h"
#include "platform/render.h"
#include "shell/EventManager.h"
#include "shell/effects/AnimateGlow.h"
#include "story_fixture.h"
#include "world/PoliceManager.h"

namespace {

using testing_support::StoryTest;

// Brings the game to a quiet state with the first police pair shown and the second hidden, so a
// test can tell which officers a mission put aside and which it brought back. The helpers read the
// police, the look limit and the board straight from the scene, and StartInformer runs the mission
// up to its checker's first request.
class MissionFlow : public StoryTest {
 protected:
  void SetUp() override {
    InPlay(0, 0, 0);
    // Past the first run's second look at the board and the new orders' notices.
    engine->StepSeconds(5.5);
    Phone().HideMobileView();
    engine->StepSeconds(0.1);
    // The first pair walks; the second is off duty at this level.
    for (auto& officer : Police().policeGroup[0].PoliceMan) officer->SetActive(true);
  }
  PoliceManager& Police() { return *PoliceManager::Instance(); }
  // Looks at the second group alone: showing both groups at the end of a mission would pass
  // InformerPoliceShown but be caught here.
  bool OffDutyPairShown() {
    for (auto& officer : Police().policeGroup[1].PoliceMan)
      if (officer->activeSelf()) return true;
    return false;
  }
  float LookLimit() { return Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()->minimumLookAngle; }
  bool InformerPoliceShown() {
    bool any = false;
    // Bounded by the group count as well as by 2, and empty officer slots are skipped, so a scene
    // with fewer police still gives an answer.
    for (int g = 0; g < 2 && g < static_cast<int>(PoliceManager::Instance()->policeGroup.size()); ++g)
      for (auto& officer : PoliceManager::Instance()->policeGroup[g].PoliceMan)
        if (officer && officer->activeSelf()) any = true;
    return any;
  }
  platform::Object& Board() { return *Refs().board; }
  std::string BoardTexture() { return Board().GetComponent<platform::Renderer>()->material().mainTexture; }
  // Started from the map, past the checker's first five seconds.
  void StartInformer() {
    Missions().StartInformerMission();
    // The checker waits 5 s before its first tick; the extra 0.7 s leaves its first text already
    // asked for when a test goes on.
    engine->StepSeconds(5.7);
  }
};

TEST_F(MissionFlow, TheRunningMissionsListDecidesTheObjectiveTextsHideoutFirst) {
  EXPECT_TRUE(Missions().canShowInstruction(7)) << "no mission runs";
  Missions().isMissionStarted = true;
  EXPECT_TRUE(Missions().canShowInstruction(7)) << "started with no mission's flag";
  // The two lists share no index, so each answer shows which list was consulted: 14 passes while
  // the informer runs alone, and 21 takes over once the hideout's flag is up too.
  Missions().HideOutMissionInstructions = {21};
  Missions().InformarMissionInstructions = {14};
  Missions().isInformarMissionRunning = true;
  EXPECT_TRUE(Missions().canShowInstruction(14));
  EXPECT_FALSE(Missions().canShowInstruction(21));
  Missions().isHideOutMissionRunning = true;
  EXPECT_TRUE(Missions().canShowInstruction(21));
  EXPECT_FALSE(Missions().canShowInstruction(14));
}

TEST_F(MissionFlow, TheInformerStartsPutsThePoliceAsideAndItsCheckerAsksAgainEverySeventeenSecondsOrWhenHidden) {
  // Without officers on show beforehand, finding them hidden after the start would prove nothing.
  ASSERT_TRUE(InformerPoliceShown());
  Missions().StartInformerMission();
  EXPECT_TRUE(Missions().isMissionStarted);
  EXPECT_TRUE(Row(0).isMissionStarted);
  EXPECT_FALSE(InformerPoliceShown());
  EXPECT_EQ(LookLimit(), -45);
  EXPECT_TRUE(Refs().infarmar == nullptr || Refs().infarmar->activeSelf());
  EXPECT_EQ(Count("Mission_1_started_Map"), 1);
  engine->StepSeconds(4.9);
  EXPECT_EQ(Missions().missionInstructionIndex, 0) << "the checker waits 5 s";
  engine->StepSeconds(0.8);
  EXPECT_EQ(Missions().missionInstructionIndex, 14);
  EXPECT_NE(ObjectiveText().find("snatch documents"), std::string::npos);

  // Another text of the mission takes the panel; the checker's comes back at its 17th tick.
  Objectives().ShowInstruction(15, 50, false);
  // Ten seconds is short of the 17 ticks between repeats, so text 15 still stands; the next 8 s
  // bring the total to 18 and the checker's own text back.
  engine->StepSeconds(10);
  EXPECT_NE(ObjectiveText().find("access the board"), std::string::npos);
  engine->StepSeconds(8);
  EXPECT_NE(ObjectiveText().find("snatch documents"), std::string::npos);

  // With the panel hidden it asks at the next tick.
  Objectives().ShowInstruction(15, 50, false);
  // Gives the requested text time to get in, since the panel has to be showing for the toggle
  // below to hide it.
  engine->StepSeconds(0.6);
  Objectives().ShowAndHideInstructionPanel();
  // Far shorter than the 17 tick repeat, so the text can be back only because the checker saw the
  // panel hidden.
  engine->StepSeconds(1.7);
  EXPECT_NE(ObjectiveText().find("snatch documents"), std::string::npos);
  EXPECT_TRUE(Objectives().isInstctionisShowing);
}

TEST_F(MissionFlow, PickingUpTheDocumentsPinsThemAtOnceAndDismissingTheBoardCompletesWithTheReward) {
  StartInformer();
  Missions().DocumentsPicked();
  EXPECT_TRUE(Missions().isPaperPastedOnboard);
  EXPECT_EQ(BoardTexture(), Refs().boardTexture[1].name);
  EXPECT_TRUE(Board().transform().GetChild(0).object().activeSelf());
  EXPECT_EQ(Count("T_M1_DocumentsOnBoard"), 1);
  engine->StepSeconds(1.5);
  EXPECT_EQ(Objectives().lastInstructionIndex, 15) << "straight to the board's text, not to 13";

  // Read before the completion, because the reward is counted up over time and is compared only
  // after SettleCounters.
  int rp = Wallet().totalPlayerRP, gems = Wallet().totalPlayerGems;
  Missions().OnDarkwebExit();
  EXPECT_TRUE(Row(0).missionStatus.isMissionCompleted);
  EXPECT_FALSE(Missions().isMissionStarted);
  EXPECT_EQ(Count("Mission_1_completed_Map"), 1);
  Missions().OnDarkwebExit();
  EXPECT_EQ(Count("Mission_1_completed_Map"), 1) << "a later dismissal does nothing more";

  // The completion runs in stages, timed from the dismissal: the panel is up at 1.5 s, gone by 4.3
  // s with the police back and the reward running, and the look limit returns from -45 to -17 by
  // 5.4 s.
  engine->StepSeconds(1.5);
  EXPECT_TRUE(Refs().missionCompletePanel->activeSelf());
  EXPECT_FALSE(InformerPoliceShown());
  engine->StepSeconds(2.8);
  EXPECT_FALSE(Refs().missionCompletePanel->activeSelf());
  EXPECT_TRUE(Lm()._isRespectAnimationRunning) << "the reward grant runs";
  EXPECT_TRUE(InformerPoliceShown()) << "the officers the mission put aside are back";
  EXPECT_FALSE(OffDutyPairShown()) << "and only those";
  EXPECT_EQ(LookLimit(), -45);
  engine->StepSeconds(1.1);
  EXPECT_EQ(LookLimit(), -17);
  engine->StepSeconds(4);
  SettleCounters();
  EXPECT_EQ(Wallet().totalPlayerRP, rp + 60);
  EXPECT_EQ(Wallet().totalPlayerGems, gems + 5);
  EXPECT_EQ(Missions().missionInstructionIndex, 0);
}

TEST_F(MissionFlow, AMissionStartedFromTheListReturnsToTheMainMenuWhenItCompletes) {
  // A quest index of 0 marks mission 0 as picked from the list. The start uses it up, leaving 50,
  // and the events then end in MainMenu instead of Map.
  Lm().missionQuestIndex = 0;
  StartInformer();
  EXPECT_TRUE(Lm().isMissionFromHome);
  EXPECT_EQ(Lm().missionQuestIndex, 50);
  EXPECT_EQ(Count("Mission_1_started_MainMenu"), 1);
  Missions().DocumentsPicked();
  Missions().OnDarkwebExit();
  EXPECT_EQ(Count("Mission_1_completed_MainMenu"), 1);
  engine->StepSeconds(6);
  EXPECT_FALSE(Lm().isMissionFromHome);
  // The mission list shows again over the map, and its close returns to the main menu it was opened from.
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Missions);
  Lm().closeQuestsPanel();
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_TRUE(Refs().mainMenuPanel->activeSelf());
}

TEST_F(MissionFlow, AFailedInformerLeavesThePoliceAsideAndTheRowUnpaidUntilTheNextCompletion) {
  // Both flags are set by hand so that the failure's effect shows: it clears the active flag and
  // leaves the unlocked one.
  Row(0).missionStatus.isMissionActive = true;
  Row(0).missionStatus.isMissionUnLocked = true;
  StartInformer();
  Missions().InformerMissionFailed();
  EXPECT_FALSE(Missions().isMissionStarted);
  EXPECT_FALSE(Missions().isInformarMissionRunning);
  EXPECT_FALSE(Row(0).missionStatus.isMissionActive);
  EXPECT_TRUE(Row(0).missionStatus.isMissionFailed);
  EXPECT_TRUE(Row(0).missionStatus.isMissionUnLocked);
  EXPECT_EQ(Count("Mission_1_failed_Map"), 1);
  EXPECT_EQ(Count("T_M1_InformerReachedPolice"), 1);
  // Two seconds cover at least one tick of the checker, which is where isInformarMissionStarted
  // drops; the failure itself clears only the running flags.
  engine->StepSeconds(2);
  EXPECT_FALSE(InformerPoliceShown());
  EXPECT_EQ(LookLimit(), -45);
  EXPECT_FALSE(Missions().isInformarMissionStarted) << "the checker ended at its next tick";
}

TEST_F(MissionFlow, ALevelIncreaseAppliesTheBoardAtOnceAndAgainFiveSecondsLater) {
  // The board follows these flags: pasted selects texture 1, and not pasted selects texture 0 and
  // hides the board's first child.
  Missions().isPaperPastedOnboard = true;
  Missions().isPaperSnatch = true;
  EventManager::CallPlayerLevelIncrease();
  EXPECT_EQ(BoardTexture(), Refs().boardTexture[1].name);
  EXPECT_EQ(Board().tag, "Usable");
  // Changing the flag between the two passes makes the second one visible: texture 1 still stands
  // at 4.9 s, and texture 0 replaces it by 5.1 s.
  Missions().isPaperPastedOnboard = false;
  engine->StepSeconds(4.9);
  EXPECT_EQ(BoardTexture(), Refs().boardTexture[1].name);
  engine->StepSeconds(0.2);
  EXPECT_EQ(BoardTexture(), Refs().boardTexture[0].name);
  EXPECT_FALSE(Board().transform().GetChild(0).object().activeSelf());
}

}  // namespace
