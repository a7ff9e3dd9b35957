// The shell obeys the flags of missions, quests and cut-scenes, and shows its objective hints through the panel.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "story/CutSceneManager.h"
#include "story/InstructionManager.h"
#include "story/QuestsManager.h"

namespace {

using testing_support::CityTest;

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
  InstructionManager* im = InstructionManager::Instance();
  engine->StepSeconds(2.7);
  EXPECT_EQ(im->lastInstructionIndex, 4) << "carrying nothing: the hint to order stock";
  im->lastInstructionIndex = InstructionManager::kNoIndex;
  QuestsManager::Instance()->isQuestStarted = true;
  engine->StepSeconds(8.1);
  EXPECT_EQ(im->lastInstructionIndex, InstructionManager::kNoIndex) << "quiet during a quest";
}

}  // namespace
