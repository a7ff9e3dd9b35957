// The shell obeys the flags of missions, quests and cut-scenes, and shows its objective hints through the panel.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "story/CutSceneManager.h"
#include "story/InstructionManager.h"
#include "story/QuestsManager.h"

namespace {

using testing_support::CityTest;

// Drives a loaded city through the cut-scene and quest flags and checks what the shell then
// allows. The flags are set by hand on the story singletons, so no cut-scene or quest has to play.
// Both tests first show the unblocked state, which proves that the later silence or refusal comes
// from the flag.
class StoryFlags : public CityTest {};

TEST_F(StoryFlags, ACutSceneCountsAsAPopUpAndKeepsThePhoneAway) {
  LoadGame(100, 0, 0);
  Lm().LoadGamePlay();
  engine->Step();
  ASSERT_FALSE(Lm().IsAnyPopUpVisible());
  ASSERT_TRUE(Lm().canShowMobile());
  CutSceneManager::Instance()->isCutSceneRunning = true;
  EXPECT_TRUE(Lm().IsAnyPopUpVisible());
  EXPECT_FALSE(Lm().canShowMobile());
}

TEST_F(StoryFlags, ObjectiveHintsReachThePanelOnlyWhenNoStoryRuns) {
  LoadGame(100, 0, 0);
  Lm().LoadGamePlay();
  platform::Text& label = *Refs().instructionPanel->transform().GetChild(0).object().GetComponent<platform::Text>();
  engine->StepSeconds(2.7);
  EXPECT_NE(label.text.find("Place orders from dark web"), std::string::npos) << "carrying nothing: the hint to order stock";
  // Emptied by hand, so that a hint written during the following 8.1 s would show.
  label.SetText("");
  QuestsManager::Instance()->isQuestStarted = true;
  engine->StepSeconds(8.1);
  EXPECT_EQ(label.text, "") << "quiet during a quest";
}

}  // namespace
