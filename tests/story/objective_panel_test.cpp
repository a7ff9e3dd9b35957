// The objective panel: its table of texts, the gates, the phone notice that makes way, the swap, the automatic
// re-show and the HUD's task button.
#include <gtest/gtest.h>

#include "story_fixture.h"

namespace {

using testing_support::StoryTest;

// Gives the scene known icon numbers and colours and clears the phone's notices, so that whatever
// reaches the panel was asked for by the test. The tests follow a request through its stages: the
// gates, the notice it may push aside, the delayed change of text and the panel's slide.
class ObjectivePanel : public StoryTest {
 protected:
  void SetUp() override {
    InPlay(100, 0, 0);
    // Only what a test asks for reaches the panel: carrying nothing, the shell's hint waits for the tablet guide.
    TutorialManager::Instance()->isTableRVTutorialRunning = true;
    // Each place gets a different icon number, so a text built with the wrong place's icon cannot
    // match: the house must give Map Atlas 2_3 and the supplier Map Atlas 2_7.
    Refs().mapIndex_house = 3;
    Refs().mapIndex_supplier = 7;
    Refs().mapIndex_informar = 12;
    Refs().mapIndex_hideOut = 5;
    // These must be set before a text is first read, because the table keeps the strings it built.
    Lm().buyableItemsColorCode = "FF0000";
    Lm().baughtedItemsColorCode = "00FF00";
    Lm().clientsItemsColorCode = "0000FF";
    // The new orders' notices of the continued game go first.
    engine->StepSeconds(4);
    Phone().HideMobileView();
    engine->StepSeconds(0.1);
  }
  bool PanelIn() {
    auto* rect = Refs().instructionPanel->GetComponent<platform::RectTransform>();
    // An exact comparison, so it holds only when the slide has reached its end and not while the
    // panel is still moving.
    return rect->anchoredPosition.x == Refs().showPosition_instructionPanel.x;
  }
};

struct TextCase {
  int index;
  const char* text;
};

TEST_F(ObjectivePanel, TheTableBuildsEachTextWithTheSceneIconsAndColours) {
  const TextCase cases[] = {
      {0, "Supplier is waiting! Look for the  <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_7\" color=#FF0000>  sign on "
          "the map"},
      {3, "Go to gas shop  <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_1\">  on map and buy a backpack"},
      {4, "Place orders from dark web in your apartment <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_3\" color=#00FF00> "
          "and collect drugs from suppliers <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_7\" color=#FF0000>"},
      {14, "Follow <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_12\"> on map, and snatch documents from informer before "
           "he reaches police station"},
      {29, "Go to your HideOut! Look for the  <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_5\" color=#00FF00>  sign on "
           "the map"},
      {43, " Hurry up! Open the door and steal drugs"},
      {48, "Use gun to shoot the camera\u2019s and eliminate guards"},
      {49, "Access DarkWeb from your tablet using button below"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Objectives().GetInstructionByIndex(c.index), c.text);
  }
  for (int i = 0; i < InstructionManager::kTextCount; ++i)
    EXPECT_NE(Objectives().GetInstructionByIndex(i), InstructionManager::kNoText) << i;
  // The same index past the end gives two answers: GetInstruction returns its end marker, while
  // GetInstructionByIndex returns the default text, as it does for -1.
  EXPECT_EQ(Objectives().GetInstruction(50), InstructionManager::kEnd);
  EXPECT_EQ(Objectives().GetInstructionByIndex(50), InstructionManager::kNoText);
  EXPECT_EQ(Objectives().GetInstructionByIndex(-1), InstructionManager::kNoText);

  // Built once: a later change of the scene's icons leaves the stored texts as they were.
  Refs().mapIndex_house = 9;
  // The closing quote is part of the search, so that the number has to be exactly 3 and not merely
  // begin with it.
  EXPECT_NE(Objectives().GetInstructionByIndex(4).find("Map Atlas 2_3\""), std::string::npos);
}

TEST_F(ObjectivePanel, ARequestPushesALowerNoticeAsideSwapsTheTextAndTheTaskButtonTogglesIt) {
  ShowNotice(100);
  // A lower number ranks higher: this request at 50 displaces the notice at 100, and would not
  // displace one at 10.
  Objectives().ShowInstruction(7, 50, false);
  EXPECT_FALSE(Phone().isMobileNotificationisShowing) << "a priority-100 notice makes way at once";
  EXPECT_FALSE(Objectives().isInstctionisShowing);
  // The two waits bracket the half second between hiding the notice and changing the text: nothing
  // at 0.45 s, done by 0.55 s.
  engine->StepSeconds(0.45);
  EXPECT_EQ(Objectives().lastInstructionIndex, InstructionManager::kNoIndex) << "half a second behind the hide";
  engine->StepSeconds(0.1);
  EXPECT_EQ(Objectives().lastInstructionIndex, 7);
  EXPECT_NE(ObjectiveText().find("Clients are waiting at"), std::string::npos);
  EXPECT_TRUE(Objectives().isInstctionisShowing);
  engine->StepSeconds(0.6);
  EXPECT_TRUE(PanelIn());

  Objectives().ShowAndHideInstructionPanel();
  EXPECT_EQ(Count("GS_Task_Minimised"), 1);
  EXPECT_FALSE(Objectives().isInstctionisShowing);
  // Stops just short of the automatic return: 29.5 s is too early, and the next 0.6 s brings the
  // total to 30.1.
  engine->StepSeconds(29.5);
  EXPECT_FALSE(Objectives().isInstctionisShowing);
  engine->StepSeconds(0.6);
  EXPECT_TRUE(Objectives().isInstctionisShowing) << "back by itself 30 s after the hide";

  // The first press hides the panel and the second brings it back, so a single Maximised event is
  // counted for the pair.
  Objectives().ShowAndHideInstructionPanel();
  Objectives().ShowAndHideInstructionPanel();
  EXPECT_EQ(Count("GS_Task_Maximised"), 1);
  EXPECT_TRUE(Objectives().isInstctionisShowing);
}

TEST_F(ObjectivePanel, TheTextLastShownIsNotShownAgainButStillMovesALowerNotice) {
  Objectives().ShowInstruction(7, 50, false);
  engine->StepSeconds(0.6);
  Objectives().ShowAndHideInstructionPanel();
  ShowNotice(100);
  // Moving the notice and showing the text are decided apart: the repeated index 7 is dropped, yet
  // the notice at 100 has already gone.
  Objectives().ShowInstruction(7, 50, false);
  EXPECT_FALSE(Phone().isMobileNotificationisShowing);
  engine->StepSeconds(1);
  EXPECT_FALSE(Objectives().isInstctionisShowing) << "the repeat is dropped: the panel stays out";

  ShowNotice(10);
  Objectives().ShowInstruction(8, 50, false);
  EXPECT_TRUE(Phone().isMobileNotificationisShowing) << "a higher-ranked notice stays";
}

TEST_F(ObjectivePanel, WhileANoticeShowsTheTextChangesButThePanelStaysOutUntilTheReShowAfterTheBar) {
  ShowNotice(10);
  Objectives().ShowInstruction(8, 50, false);
  engine->StepSeconds(0.6);
  EXPECT_NE(ObjectiveText().find("Accept the client orders"), std::string::npos);
  EXPECT_FALSE(Objectives().isInstctionisShowing);
  // The index is recorded only for a text shown by its own request, so one changed behind a notice
  // does not count as last shown.
  EXPECT_EQ(Objectives().lastInstructionIndex, InstructionManager::kNoIndex);
  Phone().HideMobileView();
  engine->StepSeconds(30);
  EXPECT_TRUE(Objectives().isInstctionisShowing) << "the re-show of the hide";

  // Hideable: the text changes quietly.
  Objectives().ShowAndHideInstructionPanel();
  Objectives().ShowInstruction(9, 50, true);
  engine->StepSeconds(0.6);
  EXPECT_NE(ObjectiveText().find("bribe the cops"), std::string::npos);
  EXPECT_FALSE(Objectives().isInstctionisShowing);
  // Still unset although the panel came back in between: the automatic return shows the panel
  // without recording an index.
  EXPECT_EQ(Objectives().lastInstructionIndex, InstructionManager::kNoIndex);
}

TEST_F(ObjectivePanel, TheGatesAdmitOnlyTheRunningMissionsTextsAndTheInformersAtTheTopPriority) {
  Missions().isMissionStarted = true;
  Missions().isBarMissionRunning = true;
  Missions().BarTenderMissionInstructions = {18, 19};
  // Index 7 is outside the running bar mission's list and is dropped, whatever its priority; 18 is
  // in the list and passes.
  Objectives().ShowInstruction(7, 100, false);
  engine->StepSeconds(0.6);
  EXPECT_EQ(Objectives().lastInstructionIndex, InstructionManager::kNoIndex) << "not the bar mission's";
  Objectives().ShowInstruction(18, 49, false);
  engine->StepSeconds(0.6);
  EXPECT_EQ(Objectives().lastInstructionIndex, 18);

  // The phone keeps its notices to itself while a mission runs: this one comes first.
  Missions().isBarMissionRunning = false;
  Missions().isMissionStarted = false;
  ShowNotice(10);
  Missions().isMissionStarted = true;
  Missions().isInformarMissionRunning = true;
  // Index 7 is put in the mission's list but left out of the panel's own list below, so its
  // refusal must come from that second list.
  Missions().InformarMissionInstructions = {13, 14, 7};
  Objectives().mission_1_Instructions = {13, 14};
  Objectives().ShowInstruction(7, 100, false);
  EXPECT_TRUE(Phone().isMobileNotificationisShowing) << "outside the informer's list: dropped before the phone";
  // At 100 this would lose to the notice ranked 10; it wins because the informer's listed texts
  // are shown at priority 0.
  Objectives().ShowInstruction(14, 100, false);
  EXPECT_FALSE(Phone().isMobileNotificationisShowing) << "inside it: shown at priority 0";

  // Nothing running: every index passes, an unknown one shows the default.
  Missions().isInformarMissionRunning = false;
  Missions().isMissionStarted = false;
  Objectives().ShowInstruction(50, 100, false);
  engine->StepSeconds(0.6);
  EXPECT_EQ(ObjectiveText(), InstructionManager::kNoText);
}

TEST_F(ObjectivePanel, ADelayedShowOnlyCancelsWhileThePanelIsIn) {
  Objectives().ShowInstruction(8, 50, false);
  engine->StepSeconds(0.6);
  ASSERT_TRUE(Objectives().isInstctionisShowing);
  // With the panel in, this call leaves no show pending. The hide that follows arms the 30 s
  // return, and the second call puts a 3 s one in its place.
  Objectives().ShowInstructionAfterDely(3);
  Objectives().HideInstctionPanel();
  Objectives().ShowInstructionAfterDely(3);
  engine->StepSeconds(3.1);
  EXPECT_TRUE(Objectives().isInstctionisShowing) << "the 3 s show replaced the 30 s one";
}

}  // namespace
